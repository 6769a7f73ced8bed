/*
 * Pins the stored text form of a dictionary's options: 68 values in a fixed order, so a value's
 * position alone says which option it is. Options go from the application object into a record,
 * and a record is split, converted and put back into the options; a record that is too short has
 * its remaining options reset to defaults and is then written back to the dictionary. The early
 * tests work in memory on one step each, the later ones run the same steps through real dictionary
 * files. The last test feeds random records to check that reading and rebuilding settle at once.
 */
#include "dictionary/file/properties_record.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "dictionary/file/dico_opening.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using PropertiesRecord = testsupport::DictionaryTest;

namespace {

// The option texts of a fresh application object reset from 0: the defaults.
QStringList defaultTexts() {
    // Tests that compare against these texts must call setFrenchTexts on their own object too, so
    // that both sides are reset under the same language texts.
    Verbaro defaults;
    testsupport::setFrenchTexts(defaults);
    resetOptions(defaults, 0);
    QStringList out;
    for (int i = 0; i < kOptionCount; ++i) out << optionText(defaults, i);
    return out;
}

// Position i in the list is option i, the same order as in the record, so the result compares
// directly with a list of record values.
QStringList optionTexts(const Verbaro &app) {
    QStringList out;
    for (int i = 0; i < kOptionCount; ++i) out << optionText(app, i);
    return out;
}

}  // namespace

TEST_F(PropertiesRecord, BuiltRecordHas68ValuesJoinedByCrLf) {
    resetOptions(app, 0);
    // Set after the reset, which would put 40 back. It shows up below as value 65 and proves that
    // a negative number is written with its sign.
    app.Dico_Left = -1;
    AssigneProprietesDuDico(app);
    const QString record = app.ProprietesDico;
    // 68 values need 67 separators. The same count for bare LF shows that no value brings a line
    // end of its own, and a trailing CR LF would split into a 69th, empty value.
    EXPECT_EQ(record.count(QStringLiteral("\r\n")), 67);
    EXPECT_EQ(record.count(QLatin1Char('\n')), 67);
    EXPECT_FALSE(record.endsWith(QStringLiteral("\r\n")));
    const QStringList v = record.split(QStringLiteral("\r\n"));
    // An ASSERT, because the indexes below run up to 67 and need the whole list.
    ASSERT_EQ(v.size(), 68);
    EXPECT_EQ(v[0], QStringLiteral("Non renseigné"));
    EXPECT_EQ(v[3], QStringLiteral("False"));
    EXPECT_EQ(v[4], QStringLiteral("kalvetro"));
    EXPECT_EQ(v[8], QStringLiteral("True"));
    EXPECT_EQ(v[13], QStringLiteral("Arial"));
    EXPECT_EQ(v[15], QStringLiteral("#800080"));
    EXPECT_EQ(v[44], QStringLiteral("#B7F4B7"));
    EXPECT_EQ(v[55], QStringLiteral("1"));
    EXPECT_EQ(v[57], QStringLiteral("220"));
    EXPECT_EQ(v[59], QStringLiteral("1100"));
    // An empty option still takes its place in the record; leaving it out would shift each later
    // value by one position.
    EXPECT_EQ(v[61], QString());
    EXPECT_EQ(v[65], QStringLiteral("-1"));
    EXPECT_EQ(v[67], QStringLiteral("False"));
}

TEST_F(PropertiesRecord, RecordRoundTripsThroughTheReaderWithCrLfLfOrCr) {
    const QStringList values = testsupport::distinctRecordValues();
    for (const QString &lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        // A fresh object for each line end, so that options left by the previous pass cannot
        // satisfy the checks.
        Verbaro app;
        const RecordReading r =
            readPropertiesRecord(app, values.join(lineEnd), QStringLiteral("<p>desc</p>"));
        EXPECT_EQ(r.missingIndex, -1);
        EXPECT_FALSE(r.needsWriteBack());
        EXPECT_EQ(optionTexts(app), values);
        EXPECT_EQ(app.Dico_Description, QStringLiteral("<p>desc</p>"));
        // Rebuilding writes CR LF whichever line end was read. A record with LF or CR alone is
        // still not due for writing back, so the file keeps its own line ends.
        EXPECT_EQ(buildPropertiesRecord(app), values.join(QStringLiteral("\r\n")));
    }
}

TEST_F(PropertiesRecord, SplittingEndsAValueAtCrLfLfOrALoneCr) {
    // An empty text gives no value at all, where QString::split would give one empty value; the
    // reader can thus tell that even the first option is missing.
    const struct {
        const char *stored;
        QStringList values;
    } cases[] = {
        {"", {}},
        {"Titre", {"Titre"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {" a \r b ", {" a ", " b "}},  // blanks stay
        {"a\r\n", {"a", ""}},          // a final line end: one more, empty, value
        {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},    // LF, then CR: two line ends
        {"a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitPropertiesRecord(QString::fromLatin1(c.stored)), c.values) << c.stored;
}

TEST_F(PropertiesRecord, ValueConversions) {
    // Each text goes through both conversions, so a row gives both results: "1" is false as a flag
    // but 1 as an integer.
    struct Case {
        const char *text;
        bool flag;
        qint64 integer;
    };
    // A flag is true only for the word True, in any letter case and without blanks around it. An
    // integer is read from the leading number and cut toward zero, so "-3.9" gives -3 and not -4,
    // "42px" gives 42 and "1e3" gives 1000. Text without a leading number gives 0, and a number
    // too large stops at the highest 64-bit value.
    const Case cases[] = {
        {"True", true, 0},   {"true", true, 0},    {"TRUE", true, 0},
        {" True", false, 0}, {"1", false, 1},      {"yes", false, 0},
        {"", false, 0},      {"14.9", false, 14},  {"-2.5", false, -2},
        {"12.7", false, 12}, {"-3.9", false, -3},  {"abc", false, 0},
        {"42px", false, 42}, {"1e3", false, 1000}, {"99999999999999999999", false, 9223372036854775807LL},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Verbaro::StrToBool(QString::fromUtf8(c.text)), c.flag) << c.text;
        EXPECT_EQ(recordInteger(QString::fromUtf8(c.text)), c.integer) << c.text;
    }
    // Blanks stay; a colour that is no colour stays as it is.
    QStringList values = testsupport::distinctRecordValues();
    // Positions 0, 15 and 3 are the title, a colour and a flag. "peut-être" is not the word True,
    // so the flag reads as false instead of stopping the reading.
    values[0] = QStringLiteral(" Titre ");
    values[15] = QStringLiteral("bleu");
    values[3] = QStringLiteral("peut-être");
    readPropertiesRecord(app, values.join(QStringLiteral("\r\n")), QString());
    EXPECT_EQ(app.Dico_Titre, QStringLiteral(" Titre "));
    EXPECT_EQ(app.Dico_MotFontColor, QStringLiteral("bleu"));
    EXPECT_FALSE(app.Dico_OptionPlus);
}

TEST_F(PropertiesRecord, ResetFromAPositionNeverChangesAnOptionBelowIt) {
    const QStringList defaults = defaultTexts();
    const QStringList values = testsupport::distinctRecordValues();
    // The range goes past both ends: -1 resets as 0 does, while 68 and 69 touch no option. The
    // description and the default query are not among the 68 values, but are reset along with
    // positions 3 and 55. From 4, for example, options 0 to 3 and the description stay, while the
    // query goes back to its default; from 56 the query stays as well.
    for (int from = -1; from <= 69; ++from) {
        Verbaro app;
        testsupport::setFrenchTexts(app);
        readPropertiesRecord(app, values.join(QStringLiteral("\n")), QStringLiteral("desc"));
        app.RequeteParDefaut = QStringLiteral("ORDER BY ID");
        resetOptions(app, from);
        for (int i = 0; i < kOptionCount; ++i)
            EXPECT_EQ(optionText(app, i), i >= from ? defaults[i] : values[i])
                << "from " << from << " option " << i;
        EXPECT_EQ(app.Dico_Description, from <= 3 ? QStringLiteral("&nbsp;") : QStringLiteral("desc"))
            << from;
        EXPECT_EQ(app.RequeteParDefaut, from <= 55
                                            ? QStringLiteral("ORDER BY mot_ascii COLLATE NOCASE ASC, ID")
                                            : QStringLiteral("ORDER BY ID"))
            << from;
    }
}

TEST_F(PropertiesRecord, ResetUsesTheProgramSettingsOfTheMoment) {
    // These settings must be in place before the reset, which takes the language, width and editor
    // password from them at the time of the call.
    app.Langue = 3;
    app.Largeur = 1280;
    app.PassRedacteurParDefaut = QStringLiteral("autre");
    resetOptions(app, 0);
    EXPECT_EQ(app.Dico_Langue, 3);
    EXPECT_EQ(app.Dico_Width, 1280);
    EXPECT_EQ(app.Dico_Left, 40);
    EXPECT_EQ(app.Dico_PassRedacteur, QStringLiteral("autre"));
    EXPECT_FALSE(app.Dico_PassObligatoire);
    EXPECT_FALSE(app.Dico_SaveSize);
}

// Records of every length the reader knows, and broken ones, opened from real files.
TEST_F(PropertiesRecord, OpeningUpgradesOrRepairsShortRecordsAndLeavesLongOnesAlone) {
    struct Case {
        int count;       // values stored (0: an empty text)
        int missing;     // the index the message names, or -1
        int resetFrom;   // first option given its default, or -1
        bool rewritten;  // the file holds a new 68-value record afterwards
    };
    // Lengths 53, 54, 55, 56, 61 and 65 are accepted as short records: nothing is reported missing
    // and the rest gets defaults. With 61 values, options 0 to 60 come from the file and 61 to 67
    // are defaults. Length 57 and lengths 0 to 4 are completed in the same way, but the first
    // absent index is reported. From 68 up, nothing is reset or written.
    const Case cases[] = {
        {53, -1, 53, true}, {54, -1, 54, true},  {55, -1, 55, true},  {56, -1, 56, true},  {61, -1, 61, true},
        {65, -1, 65, true}, {68, -1, -1, false}, {69, -1, -1, false}, {70, -1, -1, false}, {57, 57, 57, true},
        {4, 4, 4, true},    {3, 3, 3, true},     {2, 2, 2, true},     {1, 1, 1, true},     {0, 0, 0, true},
    };
    const QStringList defaults = defaultTexts();
    QStringList values = testsupport::distinctRecordValues();
    values[58] = QStringLiteral("False");  // no window geometry to correct the read values
    const QString model = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("model.dico"));
    // Lets go of the model's database before the loop copies its file.
    app.DB.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        Verbaro app;  // a fresh application object for each file
        testsupport::setFrenchTexts(app);
        const QString path = dir.file(QStringLiteral("v%1.dico").arg(c.count));
        ASSERT_TRUE(QFile::copy(model, path));
        // mid() stops at the 68 values there are, so counts 69 and 70 are filled up with surplus
        // texts; count 0 leaves an empty list, which joins into an empty text.
        QStringList stored = values.mid(0, c.count);
        while (stored.size() < c.count) stored << QStringLiteral("en trop");
        const QString storedText = stored.join(QStringLiteral("\r\n"));
        testsupport::storeNotes(app, path, storedText);
        // What the dictionary open before left in the options.
        app.Dico_Titre = QStringLiteral("ancien titre");
        app.Dico_Auteur = QStringLiteral("ancien auteur");
        app.Dico_Licence = QStringLiteral("anciens droits");

        Connection connection = connectDictionary(path, keyText(app));
        // An ASSERT, because the connection is then moved into installDictionary and must be a
        // usable one.
        ASSERT_EQ(connection.status, Connection::Status::Connected);
        const OpenedDictionary opened = installDictionary(app, path, std::move(connection));
        EXPECT_EQ(opened.reading.missingIndex, c.missing);
        EXPECT_EQ(opened.reading.resetFrom, c.resetFrom);
        EXPECT_EQ(opened.recordWritten, c.rewritten);
        EXPECT_EQ(opened.linkColoursDue, c.missing < 0);
        for (int i = 0; i < kOptionCount; ++i) {
            // With 70 values, qMin gives 68 and all options come from the file; with 57, options
            // 57 to 67 must be defaults. The old title set above would show here if an option were
            // neither read nor reset.
            const bool readBack = i < qMin(c.count, 68) && (c.resetFrom < 0 || i < c.resetFrom);
            EXPECT_EQ(optionText(app, i), readBack ? values[i] : defaults[i]) << "option " << i;
        }
        // The description survives a broken record of 4 values but not one of 3, the same limit as
        // in the reset test above.
        EXPECT_EQ(app.Dico_Description,
                  c.count <= 3 ? QStringLiteral("&nbsp;") : QStringLiteral("Un dico<br />d'essai"));
        const QString after = testsupport::storedNotes(app, path);
        if (c.rewritten) {
            EXPECT_EQ(after.split(QStringLiteral("\r\n")).size(), 68);
            EXPECT_EQ(after, buildPropertiesRecord(app));
        } else {
            // A long record stays as stored, surplus values included.
            EXPECT_EQ(after, storedText);
        }
    }
}

TEST_F(PropertiesRecord, WriteBackNeedsAnOpenDictionary) {
    // The write comes last: the options are reset and the record is built before the missing
    // database makes it throw.
    EXPECT_THROW(ReinitialiseOptionsDico(app, 0), platform::DatabaseError);
    EXPECT_FALSE(app.ProprietesDico.isEmpty());  // the options and the record stay in memory
}

TEST_F(PropertiesRecord, ResetFrom68OrMoreStillWritesTheRecord) {
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.Dico_Titre = QStringLiteral("Nouveau titre");
    // 68 is one past the last option, so nothing is reset and the call only saves what was changed
    // in memory.
    ReinitialiseOptionsDico(app, 68);
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Nouveau titre"));
    EXPECT_TRUE(testsupport::storedNotes(app, path).startsWith(QStringLiteral("Nouveau titre\r\n")));
}

// Whatever a record holds, reading it gives 68 options whose record reads back the same.
TEST_F(PropertiesRecord, AnyStoredTextReadsIntoAStableRecord) {
    // A fixed seed gives the same rounds on each run, so a failing one can be repeated.
    QRandomGenerator random(20261217);
    const QStringList pieces = {QStringLiteral("True"),
                                QStringLiteral("false"),
                                QStringLiteral("-12.75"),
                                QStringLiteral("1e308"),
                                QStringLiteral("#zz"),
                                QStringLiteral("é\u0000à"),
                                QStringLiteral(" "),
                                QString(),
                                QStringLiteral("99999999999999999999999")};
    for (int round = 0; round < 500; ++round) {
        QStringList values;
        // 0 to 79 values, on both sides of the 68 that make a record complete. No piece holds a
        // line end, so joining cannot add values.
        const int count = int(random.bounded(80));
        for (int i = 0; i < count; ++i) values << pieces.at(int(random.bounded(pieces.size())));
        const QString lineEnds[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
        const QString stored = values.join(lineEnds[random.bounded(3)]);
        const RecordReading r = readPropertiesRecord(app, stored, QStringLiteral("d"));
        EXPECT_EQ(r.needsWriteBack(), count < 68) << count;
        const QString built = buildPropertiesRecord(app);
        ASSERT_EQ(splitPropertiesRecord(built).size(), 68);
        Verbaro again;
        // The built record is compared with its own rebuild and not with the stored text, which
        // may legitimately differ: "false" in a flag's place comes back as "False". The fresh
        // object shows that the record alone carries the options.
        EXPECT_FALSE(readPropertiesRecord(again, built, QString()).needsWriteBack());
        EXPECT_EQ(buildPropertiesRecord(again), built);
    }
}
