// The main window over a dictionary with one damaged page in one entry: every intact entry is
// listed, the damaged one marked, the damage told once per opening naming that entry, in plain
// words whatever the damage; the editor password gives its rights (restore, export, save under
// another name) while the writes into the file are refused with the damage as the reason.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "dictionary/file/open_state.h"
#include "mainwindow/list_window_fixture.h"
#include "mainwindow/logic/entry_commands.h"
#include "properties/creerdico.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "support/box_reader.h"
#include "support/modal_script.h"
#include "support/viewer_window.h"

using testsupport::PromptAnswers;

namespace {

class DamagedDictionaryWindow : public ::testing::Test {
protected:
    DamagedDictionaryWindow() { i18n::SwitchLanguage(app, 1); }
    void SetUp() override {
        path = testsupport::makeDamagedSample(dir.path(), QStringLiteral("Lexique.dico"));
        ASSERT_FALSE(path.isEmpty());
    }
    void openWindow() {
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        w.resize(900, 600);
        w.show();
        w.RefreshDico(1);
    }
    int damageTold(const PromptAnswers &answers) const {
        int n = 0;
        for (const QString &m : answers.messages) n += m.contains(app.Msg_DicoEndommage);
        return n;
    }
    testsupport::TempFolder dir;
    Verbaro app;
    testsupport::RecordingWindow w;
    QString path;
};

TEST_F(DamagedDictionaryWindow, EveryIntactEntryIsListedTheDamagedOneMarkedAndTheDamageToldOnce) {
    PromptAnswers answers;
    openWindow();
    // Every row but the hidden entries, outside editor mode; the damaged entry among them.
    const qint64 lost = app.DB->scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")).toLongLong();
    const qint64 rows =
        app.DB
            ->scalar(QStringLiteral(
                         "SELECT count(*) FROM Verbaro WHERE ID = ? OR tag IS 2147483647 OR visible = 1"),
                     {lost})
            .toLongLong();
    ASSERT_EQ(w.listModel()->rowCount(), rows);
    const QString damaged = QString::fromLatin1(testsupport::kDamagedHeadword);
    int marked = 0;
    for (int r = 0; r < rows; ++r) {
        const QString shown =
            w.listModel()
                ->data(w.listModel()->index(r, mainwindow::EntryListModel::HeadwordColumn), Qt::DisplayRole)
                .toString();
        if (shown.startsWith(QChar(0x26A0))) {
            ++marked;
            EXPECT_TRUE(shown.endsWith(damaged)) << shown.toStdString();
        }
    }
    EXPECT_EQ(marked, 1);
    ASSERT_EQ(damageTold(answers), 1) << answers.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.messages.last().contains(app.Msg_EntreesIlisibles + QLatin1Char(' ') + damaged));

    // Filled again, and after the damaged entry's row was read again: not told again.
    w.RefreshDico(1);
    EXPECT_THROW(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = ?"), {damaged}),
                 platform::DatabaseError);
    w.RefreshDico(1);
    EXPECT_EQ(damageTold(answers), 1);
    EXPECT_EQ(w.listModel()->rowCount(), rows);

    // The entry commands: the damage is the reason.
    const int before = int(answers.messages.size());
    app.Redacteur = true;  // as a dictionary free of rights would be
    w._MIInsert_Action();
    EXPECT_NE(w.saveMode(), mainwindow::entrycommands::kSaveInsert);
    ASSERT_EQ(answers.messages.size(), before + 1) << answers.messages.join(QLatin1Char('\n')).toStdString();
    for (int i = before; i < answers.messages.size(); ++i) {
        EXPECT_TRUE(answers.messages[i].contains(app.Msg_DicoEndommage)) << answers.messages[i].toStdString();
        EXPECT_FALSE(answers.messages[i].contains(app.Msg_FonctionInterdite));
    }
}

// Whatever the damage, the window lists what the engine reads and tells the damage once, in
// the program's words: no box shows the engine's statement.
class DamageKinds : public ::testing::TestWithParam<testsupport::Damage> {
protected:
    DamageKinds() { i18n::SwitchLanguage(app, 1); }
    testsupport::TempFolder dir;
    Verbaro app;
    testsupport::RecordingWindow w;
};

TEST_P(DamageKinds, TheListHoldsWhatReadsAndTheDamageIsToldOnceInPlainWords) {
    const QString path = testsupport::makeDamagedCopy(GetParam(), dir.path(), QStringLiteral("Lexique.dico"));
    const QString whole =
        testsupport::makeUndamagedCopy(GetParam(), dir.path(), QStringLiteral("whole.dico"));
    ASSERT_FALSE(path.isEmpty());
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, whole);
    PromptAnswers answers;
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    w.resize(900, 600);
    w.show();
    app.Redacteur = true;  // every row listed
    w.RefreshDico(1);
    w.RefreshDico(1);
    QList<qint64> listed;
    for (int r = 0; r < w.listModel()->rowCount(); ++r) listed << w.listModel()->idAt(r);
    std::sort(listed.begin(), listed.end());
    QList<qint64> expected = engine.whole + engine.idOnly;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    int told = 0;
    for (const QString &m : answers.messages) {
        told += m.contains(app.Msg_DicoEndommage);
        EXPECT_FALSE(m.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) << m.toStdString();
        EXPECT_FALSE(m.contains(app.Msg_OperationImpossible)) << m.toStdString();
    }
    EXPECT_TRUE(app.DB->damageMet());
    EXPECT_EQ(told, 1) << answers.messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamageKinds,
                         ::testing::Values(testsupport::Damage::SampleLastPage,
                                           testsupport::Damage::OverflowFirst,
                                           testsupport::Damage::OverflowMiddle,
                                           testsupport::Damage::OverflowLast, testsupport::Damage::EntryLeaf,
                                           testsupport::Damage::LeafBeforeLast,
                                           testsupport::Damage::TreeLoop),
                         [](const ::testing::TestParamInfo<testsupport::Damage> &info) {
                             QString name = QString::fromLatin1(testsupport::damageName(info.param));
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
                             return name.toStdString();
                         });

// With the editor password a damaged dictionary is the editor's: its intact entries are
// exported, it is saved under another name (the copy said to hold the damage) and a whole
// backup is restored over it, while a new entry is refused for the damage.
TEST_F(DamagedDictionaryWindow, TheEditorPasswordGivesItsRightsWritesStayRefused) {
    path = testsupport::makeDamagedCopy(testsupport::Damage::OverflowLast, dir.path(),
                                        QStringLiteral("Endommage.dico"));
    const QString backup = testsupport::makeUndamagedCopy(testsupport::Damage::OverflowLast, dir.path(),
                                                          QStringLiteral("Lexique_backup.dico"));
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, backup);
    ASSERT_EQ(engine.idOnly.size(), 1);
    PromptAnswers opening;
    openWindow();
    ASSERT_TRUE(app.DB->damageMet());
    app.Dico_Libre = false;
    ASSERT_FALSE(app.Dico_PassRedacteur.isEmpty());
    {
        PromptAnswers answers({app.Dico_PassRedacteur});
        w._MIRedacteur_Action();
        EXPECT_TRUE(app.Redacteur);
        EXPECT_EQ(answers.prompts.size(), 1);
    }
    {  // A write into the file: refused, the damage its reason.
        PromptAnswers answers;
        w._MIInsert_Action();
        EXPECT_NE(w.saveMode(), mainwindow::entrycommands::kSaveInsert);
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_DicoEndommage)) << answers.messages[0].toStdString();
    }
    {  // The export writes every intact entry.
        const QString csv = dir.file(QStringLiteral("intact.csv"));
        testsupport::Script script(
            {testsupport::Script::button(1), testsupport::Script::file(csv), testsupport::Script::ok()});
        w._Exportercedico_Action();
        EXPECT_TRUE(script.done());
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("\r\n"), engine.whole.size() - 1);
        for (const QString &seen : script.seen)
            EXPECT_FALSE(seen.contains(app.Msg_FonctionInterdite)) << seen.toStdString();
    }
    {  // Saved under another name: the copy holds the damage, and says so.
        const QString copy = dir.file(QStringLiteral("copie.dico"));
        PromptAnswers answers({copy, QStringLiteral("2")});
        w._MISauverSous_Action();
        EXPECT_TRUE(QFile::exists(copy));
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_TRUE(answers.questions[0].contains(app.Msg_CopieGardeDommage))
            << answers.questions[0].toStdString();
        // Its title too: no "Copy successful." above the damage.
        EXPECT_TRUE(answers.questions[0].startsWith(app.Msg_CopieFaiteEndommagee + QLatin1Char('|')))
            << answers.questions[0].toStdString();
        EXPECT_NE(app.Msg_CopieFaiteEndommagee, app.Msg_CopieReussie);
    }
    {  // A whole backup restored over it: the dictionary is whole, every entry listed.
        PromptAnswers answers({QStringLiteral("1"), backup});
        w._MIRecuperer_Action();
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_OperationReussie))
            << answers.messages[0].toStdString();
        ASSERT_TRUE(app.DB);
        EXPECT_FALSE(app.DB->damageMet());
        const testsupport::RowsReadOneByOne after = testsupport::readOneByOne(path, backup);
        EXPECT_EQ(after.whole, after.all);
    }
}

// Of the entries `ids` of the whole file `path`, the first (or the last) shown outside editor
// mode: its ID and headword (0 when none is).
std::pair<qint64, QString> shownEntry(const QString &path, const QList<qint64> &ids, bool last) {
    Verbaro scratch;
    platform::Database db;
    db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
    std::pair<qint64, QString> shown{0, QString()};
    for (const qint64 id : ids) {
        platform::Statement st =
            db.prepare(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ? AND visible = 1 AND tag <> ?"));
        st.bind(1, id).bind(2, dico::kPropertiesRowTag);
        if (!st.step()) continue;
        shown = {id, st.text(0)};
        if (!last) break;
    }
    return shown;
}

// Damage where the properties row lies, the dictionary opened as the Open command opens it in
// the window with its real viewer: the damage is told once, saying that its own settings could
// not be read; every row the engine reads one by one but the properties row is listed, and an
// entry is shown; editor mode is refused, the default password opening nothing; a whole backup
// is restored with the backup's own editor password.
class DamagedPropertiesWindow : public ::testing::TestWithParam<testsupport::Damage> {
protected:
    DamagedPropertiesWindow() { i18n::SwitchLanguage(app, 1); }
    testsupport::TempFolder dir;
    Verbaro app;
};

TEST_P(DamagedPropertiesWindow, TheIntactEntriesAreListedAndShownAndABackupIsRestoredWithItsOwnPassword) {
    const QString path = testsupport::makeDamagedCopy(GetParam(), dir.path(), QStringLiteral("Lexique.dico"));
    const QString backup =
        testsupport::makeUndamagedCopy(GetParam(), dir.path(), QStringLiteral("Lexique_backup.dico"));
    ASSERT_FALSE(path.isEmpty());
    const QString password = QStringLiteral("mot-de-passe-de-la-copie");
    ASSERT_NO_FATAL_FAILURE(testsupport::storeEditorPassword(app, backup, password));
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, backup);
    QList<qint64> expected = engine.whole + engine.idOnly;
    expected.removeAll(dico::kPropertiesRowId);
    std::sort(expected.begin(), expected.end());
    // An entry that reads whole and is shown outside editor mode, with its headword.
    const auto [shownId, headword] = shownEntry(backup, engine.whole, false);
    ASSERT_NE(shownId, 0);

    frmmain w;
    w.resize(1000, 700);
    w.show();
    {
        testsupport::BoxReader boxes;
        w.OpenThisOne(path, QString(), false);
        ASSERT_TRUE(app.DB) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        int told = 0;
        for (const QString &text : boxes.texts) {
            if (!text.contains(app.Msg_DicoEndommage)) continue;
            ++told;
            EXPECT_TRUE(text.contains(app.Msg_ReglagesIlisibles)) << text.toStdString();
        }
        EXPECT_EQ(told, 1) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(dico::settingsUnread(app));
    EXPECT_FALSE(app.Redacteur);

    app.Redacteur = true;  // every row listed
    w.RefreshDico(1);
    QList<qint64> listed;
    for (int r = 0; r < w.listModel()->rowCount(); ++r) listed << w.listModel()->idAt(r);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    app.Redacteur = false;
    w.RefreshDico(shownId);

    {  // An intact entry shown by the viewer, as a click in the list shows it.
        testsupport::BoxReader boxes;
        ASSERT_TRUE(testsupport::selectEntryRow(w, shownId));
        w.AfficheDef();
        EXPECT_EQ(app.CurrentID, shownId);
        EXPECT_TRUE(waitUntil([&] { return testsupport::headwordInViewer(w) == headword; }, kSlowWaitMs))
            << headword.toStdString();
        EXPECT_EQ(boxes.count, 0) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    }
    {  // Editor mode: no password of its own is known; nothing is asked.
        testsupport::PromptAnswers answers;
        w._MIRedacteur_Action();
        EXPECT_FALSE(app.Redacteur);
        EXPECT_TRUE(answers.prompts.isEmpty());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_ReglagesIlisibles))
            << answers.messages[0].toStdString();
    }
    {  // Neither deleting nor the title and options can be had: each box says what can be done.
        testsupport::PromptAnswers answers;
        w._MISupprimerDico_Action();
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_SupprimerDicoIlisible)) << answers.messages[0].toStdString();
        EXPECT_TRUE(answers.messages[0].contains(QDir::toNativeSeparators(dir.path())))
            << answers.messages[0].toStdString();
        EXPECT_FALSE(answers.messages[0].contains(app.Msg_FonctionInterdite));
        EXPECT_TRUE(QFileInfo::exists(path));
        w._MIModifierProprietes_Action();
        ASSERT_EQ(answers.messages.size(), 2);
        EXPECT_TRUE(answers.messages[1].contains(app.Msg_ProprietesIlisibles)) << answers.messages[1].toStdString();
        EXPECT_FALSE(answers.messages[1].contains(app.Msg_AllezSurAPropos));
        EXPECT_EQ(properties::openCreerdico(), nullptr);
    }
    {  // The restore asks the backup's own password: the default one is wrong.
        testsupport::PromptAnswers answers(
            {QStringLiteral("1"), backup, app.PassRedacteurParDefaut, password});
        w._MIRecuperer_Action();
        ASSERT_EQ(answers.prompts.size(), 2);
        EXPECT_TRUE(answers.prompts[0].contains(QStringLiteral("Lexique_backup.dico")))
            << answers.prompts[0].toStdString();
        ASSERT_EQ(answers.messages.size(), 2) << answers.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_WrongPass)) << answers.messages[0].toStdString();
        EXPECT_TRUE(answers.messages[1].contains(app.Msg_OperationReussie))
            << answers.messages[1].toStdString();
    }
    ASSERT_TRUE(app.DB);
    EXPECT_FALSE(app.DB->damageMet());
    EXPECT_FALSE(dico::settingsUnread(app));
    EXPECT_EQ(app.Dico_PassRedacteur, password);
    const testsupport::RowsReadOneByOne after = testsupport::readOneByOne(path, backup);
    EXPECT_EQ(after.whole, after.all);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPropertiesWindow, testsupport::propertiesRowDamages(),
                         testsupport::damageTestName);

// A copy cut short (a copy or a download interrupted) opened as the Open command opens it, in
// the window with its real viewer: read-only, every row the engine reads is listed, an intact
// entry is shown, the damage is told once and saves are refused for it; the file stays as it is.
TEST(CutShortWindow, TheEntriesOfItsIntactPagesAreListedAndShownReadOnly) {
    testsupport::TempFolder dir;
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    app.BackupAuto = false;
    const testsupport::Damage cut = testsupport::Damage::CutShort;
    const QString path = testsupport::makeDamagedCopy(cut, dir.path(), QStringLiteral("Lexique.dico"));
    const QString whole = testsupport::makeUndamagedCopy(cut, dir.path(), QStringLiteral("entier.dico"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = testsupport::fileBytes(path);
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, whole);
    ASSERT_LT(engine.whole.size(), engine.all.size());
    const auto [shownId, headword] = shownEntry(whole, engine.whole, true);  // the last, near the cut
    ASSERT_NE(shownId, 0);

    frmmain w;
    w.resize(1000, 700);
    w.show();
    {
        testsupport::BoxReader boxes;
        w.OpenThisOne(path, QString(), false);
        ASSERT_TRUE(app.DB) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        int told = 0;
        for (const QString &text : boxes.texts) told += text.contains(app.Msg_DicoEndommage);
        EXPECT_EQ(told, 1) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(app.DB->isReadOnly());
    app.Redacteur = true;  // every row listed
    w.RefreshDico(1);
    QList<qint64> listed;
    for (int r = 0; r < w.listModel()->rowCount(); ++r) listed << w.listModel()->idAt(r);
    std::sort(listed.begin(), listed.end());
    QList<qint64> expected = engine.whole + engine.idOnly;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    app.Redacteur = false;
    w.RefreshDico(shownId);
    {
        testsupport::BoxReader boxes;
        ASSERT_TRUE(testsupport::selectEntryRow(w, shownId));
        w.AfficheDef();
        EXPECT_TRUE(waitUntil([&] { return testsupport::headwordInViewer(w) == headword; }, kSlowWaitMs))
            << headword.toStdString();
        EXPECT_EQ(boxes.count, 0) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    }
    {  // A save: refused for the damage.
        testsupport::PromptAnswers answers;
        app.Redacteur = true;
        w._MIInsert_Action();
        EXPECT_NE(w.saveMode(), mainwindow::entrycommands::kSaveInsert);
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_DicoEndommage)) << answers.messages[0].toStdString();
    }
    w.FermeDico();
    EXPECT_EQ(testsupport::fileBytes(path), before);
}

}  // namespace
