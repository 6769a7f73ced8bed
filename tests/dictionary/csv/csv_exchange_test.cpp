// The CSV exchange file: the exact bytes the writer makes, and how the reader cuts texts from
// this program and from other tools into records and fields.
#include "dictionary/csv/csv_exchange.h"

#include <gtest/gtest.h>

using csvx::Entry;

namespace {

QStringList fieldsOf(const QString &text, qsizetype index) {
    return csvx::recordFields(csvx::cutRecords(text), index);
}

}  // namespace

TEST(CsvExchange, RecordsKeepTheFormatByteForByte) {
    struct Case {
        Entry entry;
        const char *record;
    } cases[] = {
        {{"mot", "<p>déf</p>", "réf", "notes", 1234567},
         "\"mot\",\"<p>déf</p>\",\"réf\",\"notes\",\"1234567\""},
        {{"vide", "", "", "", 0}, "\"vide\",\"\",\"\",\"\",\"0\""},
        {{"neg", "a, b \"c\"", "", "", -5}, "\"neg\",\"a, b \"c\"\",\"\",\"\",\"-5\""},
    };
    QStringList records;
    for (const Case &c : cases) {
        EXPECT_EQ(csvx::recordText(c.entry), QString::fromUtf8(c.record));
        records << csvx::recordText(c.entry);
    }
    const QByteArray bytes = csvx::fileBytes(records);
    EXPECT_TRUE(bytes.endsWith("\"-5\"\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csvx::fileBytes({}), QByteArray("\r\n"));
}

TEST(CsvExchange, ReaderCutsRecordsWhateverTheLineEnds) {
    // Three records tagged 5, 6 and 7, the second with a two-line definition.
    const QString body = QStringLiteral(
        "\"a\",\"d1\",\"r\",\"n\",\"5\"#\"b\",\"l1#l2\",\"\",\"\",\"6\"#\"c\",\"\",\"\",\"\",\"7\"#");
    for (const char *end : {"\r\n", "\n", "\r"}) {
        QString text = body;
        text.replace(QLatin1Char('#'), QString::fromLatin1(end));
        const csvx::RecordList list = csvx::cutRecords(text);
        ASSERT_EQ(list.size(), 3) << "line end " << QByteArray(end).toHex().constData();
        EXPECT_EQ(csvx::recordFields(list, 0), (QStringList{"a", "d1", "r", "n", "5"}));
        EXPECT_EQ(csvx::recordFields(list, 1),
                  (QStringList{"b", QStringLiteral("l1") + end + "l2", "", "", "6"}));
        EXPECT_EQ(csvx::recordFields(list, 2), (QStringList{"c", "", "", "", "7"}));
    }
}

TEST(CsvExchange, ReaderEdgeCases) {
    // One record, both first and last, with and without its final line end.
    EXPECT_EQ(fieldsOf("\"seul\",\"d\",\"r\",\"n\",\"0\"\r\n", 0), (QStringList{"seul", "d", "r", "n", "0"}));
    EXPECT_EQ(fieldsOf("\"seul\",\"d\",\"r\",\"n\",\"0\"", 0), (QStringList{"seul", "d", "r", "n", "0"}));
    // The headword keeps its blanks here; storage trims them.
    EXPECT_EQ(fieldsOf("\" mot \",\"\",\"\",\"\",\"1\"\r\n", 0).first(), " mot ");
    // Four and six fields are given as they are, for the import to refuse.
    EXPECT_EQ(fieldsOf("\"a\",\"b\",\"c\",\"4\"\r\n", 0).size(), 4);
    EXPECT_EQ(fieldsOf("\"a\",\"b\",\"x\",\"c\",\"d\",\"4\"\r\n", 0).size(), 6);
    // Blank texts hold no record.
    for (const char *blank : {"", "\r\n", "  \n"})
        EXPECT_EQ(csvx::cutRecords(QString::fromLatin1(blank)).size(), 0);
}

TEST(CsvExchange, DecodingDropsTheByteOrderMarkAndRefusesWhatIsNotText) {
    EXPECT_EQ(csvx::decodeFile("\xEF\xBB\xBF\"m\xC3\xA9t\",\"\",\"\",\"\",\"0\"\r\n"),
              QStringLiteral("\"mét\",\"\",\"\",\"\",\"0\"\r\n"));
    EXPECT_EQ(csvx::decodeFile(""), QString());
    EXPECT_FALSE(csvx::decodeFile("\"caf\xE9\",\"\"").has_value());  // Latin-1, not UTF-8
    EXPECT_FALSE(csvx::decodeFile(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)).has_value());
}

TEST(CsvExchange, TagRule) {
    struct Case {
        const char *text;
        std::optional<qint64> value;
    } cases[] = {
        {"0", 0},           {"42", 42},         {"-5", -5},
        {"2.7", 2},         {"-2.7", -2},       {" 12 ", 12},
        {"1\r\n2", 12},     {"+3", 3},          {"2147483646", 2147483646},
        {"2147483647", {}}, {"9999999999", {}}, {"", {}},
        {"abc", {}},        {"1e5", {}},        {"4a", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(csvx::tagValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(CsvExchange, EntriesThatCannotBeReadBackAreTold) {
    struct Case {
        Entry entry;
        bool readsBack;
    } cases[] = {
        {{"mot", "<p>a, \"b\" c</p>", "r", "n", 3}, true},
        {{"mot", "", "", "", 0}, true},
        {{"mot", "a\",\"b", "", "", 0}, false},             // the field separator
        {{"mot", "a\"\r\n\"b", "", "", 0}, false},          // the record separator
        {{"mot", "", "", "fin\"", 0}, true},                // a quote before the separator is read back
        {{"mot", "", "\",", "", 0}, false},                 // but a quote and a comma at the start is not
        {{"mot", "<p>a</p>\n<p>b</p>", "", "", 0}, false},  // a line end becomes <br />
        {{" mot", "", "", "", 0}, false},                   // blanks around the headword are dropped
        {{"mot", "", "", "", 2147483648LL}, false},         // a tag the import refuses
        {{"mot", "", "", "", -5}, true},
        {{"mot", "", "", "", -9007199254740993LL}, false},  // beyond a double's exact integers
        {{"mot\t", "", "", "", 0}, false},
    };
    for (const Case &c : cases) EXPECT_EQ(csvx::readsBack(c.entry), c.readsBack) << c.entry.def.toStdString();
}
