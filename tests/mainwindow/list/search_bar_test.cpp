// The search bar of the main window over a real dictionary, driven through its controls: the
// options and their rules, every search mode and field, typed quotes and wildcards, the keys
// and type-ahead of the search field, and the search prompt of the menu.
#include "mainwindow/list_window_fixture.h"

using testsupport::ListWindowTest;
using testsupport::PromptAnswers;

namespace {

// Each option gives a different answer for "chat".
std::vector<dico::EntryValues> entries() {
    return {
        {"chat", "Petit félin", "", "", 3, 1},
        {"Chaton", "Jeune chat", "voir chat", "", 5, 1},
        {"achat", "Action d'acheter", "", "chat perché", 12, 1},
        {"l'eau", "liquide", "", "", 0, 1},
        {"50%", "moitié", "", "", 7, 1},
        {"50x", "cinquante fois", "", "", 7, 1},
        {"ch_t", "mot", "", "", 0, 1},
        {"chut", "silence", "", "", 0, 1},
        {"a\\b", "barre", "", "", 1, 1},
        {"chat caché", "masqué", "", "", 3, 0},
    };
}

class SearchBar : public ListWindowTest {
protected:
    void SetUp() override { open(entries()); }

    enum Mode { Starting, Identical, Containing };
    enum Field { Words = 1, Defs = 2, Refs = 4, Notes = 8 };

    // Sets the options by clicking them as a user does, types the text and clicks search.
    void search(Mode mode, int fields, const QString &text) {
        const char *radios[] = {"RadioCommencantPar", "RadioIdentiques", "RadioContenant"};
        c<QRadioButton>(radios[mode])->click();
        const char *boxes[] = {"CheckMots", "CheckDefinitions", "CheckReferences", "CheckNotes"};
        for (int f = 0; f < 4; ++f) {
            QCheckBox *box = c<QCheckBox>(boxes[f]);
            if (box->isChecked() != bool(fields & (1 << f))) box->click();
        }
        w.ChampChercher()->clear();
        type(w.ChampChercher(), text);
        c<QToolButton>("BoutonChercher")->click();
    }
    QStringList checked() const {
        QStringList out;
        for (const char *b : {"CheckMots", "CheckDefinitions", "CheckReferences", "CheckNotes"})
            if (c<QCheckBox>(b)->isChecked()) out << QString::fromLatin1(b);
        return out;
    }
};

}  // namespace

TEST_F(SearchBar, EveryModeAndFieldGivesItsOwnAnswer) {
    struct Case {
        Mode mode;
        int fields;
        QString text;
        QStringList expected;
    } cases[] = {
        {Starting, Words, "chat", {"chat", "Chaton"}},
        {Starting, Words, "CHAT", {"chat", "Chaton"}},  // letter case ignored
        {Identical, Words, "chat", {"chat"}},
        {Containing, Words, "chat", {"achat", "chat", "Chaton"}},
        {Starting, Defs, "jeune", {"Chaton"}},
        {Containing, Defs, "chat", {"Chaton"}},
        {Containing, Refs, "chat", {"Chaton"}},
        {Containing, Notes, "chat", {"achat"}},
        {Identical, Notes, "chat perché", {"achat"}},
        {Containing, Words | Defs | Refs | Notes, "chat", {"achat", "chat", "Chaton"}},
        {Containing, Defs | Notes, "chat", {"achat", "Chaton"}},
        // Quotes and wildcards mean themselves.
        {Containing, Words, "'", {"l'eau"}},
        {Identical, Words, "l'eau", {"l'eau"}},
        {Containing, Words, "%", {"50%"}},
        {Identical, Words, "50%", {"50%"}},
        {Starting, Words, "50_", {}},
        {Identical, Words, "ch_t", {"ch_t"}},
        {Containing, Words, "\\", {"a\\b"}},
        {Containing, Words, "''", {}},
    };
    for (const Case &k : cases) {
        search(k.mode, k.fields, k.text);
        EXPECT_EQ(listed(), k.expected) << k.mode << " " << k.fields << " " << k.text.toStdString();
        EXPECT_EQ(selectedRow(), k.expected.isEmpty() ? -1 : 0);
        EXPECT_FALSE(app.LastRequete.args.isEmpty()) << "the text is bound, not written into the SQL";
        // Every refill replays the stored clause with its values.
        w.RemplitListe(QString(), true, app.LastRequete, true);
        EXPECT_EQ(listed(), k.expected) << "replayed: " << k.text.toStdString();
    }
}

TEST_F(SearchBar, StartingWithKeepsOneFieldAndTheOtherModesAny) {
    // Under "starting with", ticking a box unticks the others.
    c<QCheckBox>("CheckDefinitions")->click();
    EXPECT_EQ(checked(), QStringList{"CheckDefinitions"});
    c<QCheckBox>("CheckDefinitions")->click();  // unticking leaves none
    EXPECT_TRUE(checked().isEmpty());

    // Under "containing" the boxes are independent; back to "starting with" keeps the first.
    c<QRadioButton>("RadioContenant")->click();
    c<QCheckBox>("CheckReferences")->click();
    c<QCheckBox>("CheckNotes")->click();
    EXPECT_EQ(checked(), (QStringList{"CheckReferences", "CheckNotes"}));
    c<QRadioButton>("RadioCommencantPar")->click();
    EXPECT_EQ(checked(), QStringList{"CheckReferences"});
}

TEST_F(SearchBar, MissingFieldOrTextIsReportedAndChangesNothing) {
    search(Containing, Words, "chat");
    const dico::ListClause clause = app.LastRequete;
    const QStringList before = listed();

    c<QCheckBox>("CheckMots")->click();
    {
        PromptAnswers answers;
        c<QToolButton>("BoutonChercher")->click();
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_EQ(answers.messages[0],
                  app.Str_Attention +
                      "|Chercher parmi mots et/ou définitions\net/ou références et/ou notes\u202F?");
    }
    EXPECT_EQ(app.LastRequete, clause);
    EXPECT_EQ(listed(), before);

    c<QCheckBox>("CheckMots")->click();
    w.ChampChercher()->clear();
    {
        PromptAnswers answers;
        c<QToolButton>("BoutonChercher")->click();
        EXPECT_EQ(answers.messages, QStringList{app.Str_Attention + "|" + app.StrTip_ChampChercher});
    }
    EXPECT_EQ(listed(), before);

    // "Starting with" and an empty text lists every headword, the properties row first.
    search(Starting, Words, QString());
    EXPECT_EQ(listed().size(), 10);
    EXPECT_EQ(w.listModel()->idAt(0), 1);
}

TEST_F(SearchBar, KeysOfTheSearchField) {
    QLineEdit *field = w.ChampChercher();
    type(field, QStringLiteral("chut"));
    key(field, Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList{"chut"});

    // Esc empties the field; the keypad's Enter on spaces returns to the whole list.
    key(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    c<QRadioButton>("RadioContenant")->click();
    type(field, QStringLiteral("  "));
    key(field, Qt::Key_Enter);
    EXPECT_TRUE(app.LastRequete.isEmpty());
    EXPECT_EQ(listed().size(), 10);
    EXPECT_TRUE(c<QRadioButton>("RadioCommencantPar")->isChecked());
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(SearchBar, TypeAheadSelectsTheFirstMatchingHeadword) {
    auto firstRowStartingWith = [this](const QString &start) {
        const QStringList words = listed();
        for (int r = 0; r < words.size(); ++r)
            if (words[r].startsWith(start, Qt::CaseInsensitive)) return r;
        return -1;
    };
    QLineEdit *field = w.ChampChercher();
    type(field, QStringLiteral("CH"));
    EXPECT_EQ(selectedRow(), firstRowStartingWith(QStringLiteral("ch")));
    type(field, QStringLiteral("AT"));
    EXPECT_EQ(selectedWord(), QStringLiteral("chat"));
    type(field, QStringLiteral("z"));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_TRUE(app.LastRequete.isEmpty());  // no query while typing

    // Under "containing", or without the words box, typing selects nothing.
    field->clear();
    w.FocusSurLaLigne(w.listModel()->idAt(3));
    c<QRadioButton>("RadioContenant")->click();
    type(field, QStringLiteral("ch"));
    EXPECT_EQ(selectedRow(), 3);
}

TEST_F(SearchBar, SearchPromptSearchesEverywhereOrChangesNothing) {
    {
        PromptAnswers answers({QString()});
        EXPECT_FALSE(w._MIRecherche_Action());
        ASSERT_EQ(answers.prompts.size(), 1);
        EXPECT_EQ(answers.prompts[0],
                  QStringLiteral(
                      "Tapez la chaine de caractères à rechercher partout (attention à≠a, é≠e...)\u00A0:"));
    }
    EXPECT_TRUE(app.LastRequete.isEmpty());
    EXPECT_TRUE(c<QRadioButton>("RadioCommencantPar")->isChecked());

    {
        PromptAnswers answers({QStringLiteral("chat")});
        EXPECT_TRUE(w._MIRecherche_Action());
    }
    EXPECT_EQ(listed(), (QStringList{"achat", "chat", "Chaton"}));
    EXPECT_TRUE(c<QRadioButton>("RadioContenant")->isChecked());
    EXPECT_EQ(checked().size(), 4);
    EXPECT_EQ(w.ChampChercher()->text(), QStringLiteral("chat"));
    EXPECT_EQ(selectedRow(), 0);
}

// The match kinds and the two row captions keep their widths in every language: a caption too
// long for its control takes a smaller font instead of being cut.
TEST_F(SearchBar, TheOptionCaptionsFitInEveryLanguage) {
    for (const i18n::TableFile &table : i18n::TableFiles()) {
        for (qint64 code : table.codes) {
            i18n::SwitchLanguage(app, code);
            app.Langue = code;
            w.Traduis();
            for (const char *name : {"LabelTermes", "LabelParmi", "RadioCommencantPar", "RadioIdentiques",
                                     "RadioContenant", "RadioParTag"}) {
                SCOPED_TRACE(QStringLiteral("%1 (%2), %3").arg(table.name).arg(code).arg(name).toStdString());
                QWidget *control = w.findChild<QWidget *>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr);
                const auto *label = qobject_cast<QLabel *>(control);
                const int needed = label ? label->fontMetrics().horizontalAdvance(label->text())
                                         : control->sizeHint().width();
                EXPECT_LE(needed, control->width());
                EXPECT_GE(QFontInfo(control->font()).pixelSize(), 9);
            }
        }
    }
}
