// The main window over a dictionary with one damaged page in one entry: every intact entry is
// listed, the damaged one marked, the damage told once per opening naming that entry, and
// editor mode and the entry commands refused with the damage as the reason.
#include <QAction>

#include "mainwindow/list_window_fixture.h"
#include "mainwindow/logic/entry_commands.h"
#include "platform/database.h"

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

    // Editor mode and the entry commands: the damage is the reason, no password is asked.
    const int before = int(answers.messages.size());
    w._MIRedacteur_Action();
    EXPECT_FALSE(app.Redacteur);
    EXPECT_TRUE(answers.prompts.isEmpty());
    w._AfficheInvisibles_Action();
    EXPECT_FALSE(app.Redacteur);
    EXPECT_TRUE(answers.prompts.isEmpty());
    app.Redacteur = true;  // as a dictionary free of rights would be
    w._MIInsert_Action();
    EXPECT_NE(w.saveMode(), mainwindow::entrycommands::kSaveInsert);
    ASSERT_EQ(answers.messages.size(), before + 3) << answers.messages.join(QLatin1Char('\n')).toStdString();
    for (int i = before; i < answers.messages.size(); ++i) {
        EXPECT_TRUE(answers.messages[i].contains(app.Msg_DicoEndommage)) << answers.messages[i].toStdString();
        EXPECT_FALSE(answers.messages[i].contains(app.Msg_FonctionInterdite));
    }
}

}  // namespace
