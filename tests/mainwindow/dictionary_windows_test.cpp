// The properties window belongs to the dictionary it was opened on: while it is open, the main
// window's commands that open, create, close, restore or delete a dictionary close it first,
// asking when it holds changes, and do nothing when the user keeps it. Two real dictionaries.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "dictionary/properties_record.h"
#include "mainwindow/list_window_fixture.h"
#include "properties/creerdico.h"

namespace {

class PropertiesWindowGuard : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::SwitchLanguage(app, 1);
        app.Langue = 1;
        a = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"),
                                        {{QStringLiteral("mot"), {}, {}, {}}});
        b = testsupport::makeDictionary(dir.path(), QStringLiteral("b.dico"),
                                        {{QStringLiteral("mot"), {}, {}, {}}});
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        for (const auto &[path, title] : {std::pair{a, "Titre de A"}, std::pair{b, "Titre de B"}}) {
            ASSERT_TRUE(testsupport::openDictionary(other, path));
            other.Dico_Titre = QString::fromUtf8(title);
            other.Dico_Libre = false;
            other.Dico_PassRedacteur = QStringLiteral("Secret");
            dico::AssigneProprietesDuDico(other);
            dico::writePropertiesRecord(*other.DB, other.ProprietesDico);
            other.DB.reset();
        }
        w.resize(900, 600);
        w.show();
        w.OpenThisOne(a, a, false);
        ASSERT_EQ(app.DicoPathName, a);
    }
    void TearDown() override {
        if (properties::creerdico *window = properties::openCreerdico()) {
            window->close();
            delete window;
        }
    }
    // The properties of A, in editor mode; `change` types a new title.
    properties::creerdico *openProperties(bool change) {
        Verbaro::EnModeAdmin(true);
        app.NouveauDic = false;
        w.openPropertiesWindow();
        properties::creerdico *window = properties::openCreerdico();
        EXPECT_NE(window, nullptr);
        if (window && change) window->textField("TextFieldTitre")->setText(QStringLiteral("Titre changé"));
        return window;
    }
    QString storedTitle(const QString &path) {
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        EXPECT_TRUE(testsupport::openDictionary(other, path));
        const QString title = other.Dico_Titre;
        other.DB.reset();
        return title;
    }
    QString question() const {
        return Verbaro::EnleveEsperluette(app.Str_TitreOptions) + app.Str_Interrogation + QLatin1Char('|') +
               app.Msg_FermerProprietes;
    }

    testsupport::TempFolder dir;
    Verbaro app;
    testsupport::RecordingWindow w;
    QString a, b;
};

// The reproduction: with A's properties changed in the open window, opening B asks first; No
// keeps A and the window; Yes closes the window and opens B, and neither file took the other's
// properties.
TEST_F(PropertiesWindowGuard, OpeningAnotherDictionaryClosesTheWindowFirst) {
    properties::creerdico *window = openProperties(true);
    testsupport::PromptAnswers answers({QStringLiteral("2")});
    w.OpenThisOne(b, b, true);
    EXPECT_EQ(answers.questions, QStringList{question()});
    EXPECT_EQ(properties::openCreerdico(), window);
    EXPECT_EQ(app.DicoPathName, a);
    EXPECT_TRUE(app.Redacteur);

    answers.give({QStringLiteral("1")});
    w.OpenThisOne(b, b, true);
    EXPECT_EQ(answers.questions.size(), 2);
    EXPECT_EQ(properties::openCreerdico(), nullptr);
    EXPECT_EQ(app.DicoPathName, b);
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Titre de B"));
    EXPECT_EQ(storedTitle(b), QStringLiteral("Titre de B"));
    EXPECT_EQ(storedTitle(a), QStringLiteral("Titre de A"));
}

// Every command that changes the open dictionary: kept by No, the window stays and the command
// does nothing; with nothing changed in the window, it closes without a question and the
// command runs.
TEST_F(PropertiesWindowGuard, EveryDictionaryCommandLetsTheWindowGoFirst) {
    const struct {
        const char *name;
        std::function<void(frmmain &)> command;
    } commands[] = {
        {"open", [](frmmain &m) { m.OpenDico(false); }},
        {"open recent", [this](frmmain &m) { m.OpenThisOne(b, b, true); }},
        {"close", [](frmmain &m) { m._MIClose_Action(); }},
        {"create", [](frmmain &m) { m.CreateDico(); }},
        {"restore", [](frmmain &m) { m._MIRecuperer_Action(); }},
        {"delete", [](frmmain &m) { m._MISupprimerDico_Action(); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        properties::creerdico *window = openProperties(true);
        testsupport::PromptAnswers answers({QStringLiteral("2")});
        c.command(w);
        EXPECT_EQ(answers.questions, QStringList{question()});
        EXPECT_TRUE(answers.dialogs.isEmpty());
        EXPECT_EQ(properties::openCreerdico(), window);
        EXPECT_EQ(app.DicoPathName, a);
        EXPECT_TRUE(w.MIClose()->isEnabled());
        EXPECT_TRUE(QFileInfo::exists(a));
        window->close();
        delete window;
    }
    // Unchanged: no question.
    openProperties(false);
    testsupport::PromptAnswers answers;
    w._MIClose_Action();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(properties::openCreerdico(), nullptr);
    EXPECT_FALSE(w.MIClose()->isEnabled());
    w.OpenThisOne(a, a, false);
    openProperties(false);
    w.CreateDico();
    ASSERT_NE(properties::openCreerdico(), nullptr);
    EXPECT_TRUE(properties::openCreerdico()->creating());
    EXPECT_TRUE(answers.questions.isEmpty());
}

}  // namespace
