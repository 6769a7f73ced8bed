// The entry list of the main window over a real dictionary: the whole list and its count, the
// hidden and visible listings, the return to the whole list, navigation, width and the
// toolbar's backup button.
#include <QAction>
#include <QDir>
#include <QHeaderView>

#include "dictionary/file/properties_record.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "properties/creerdico.h"

using testsupport::ListWindowTest;
using testsupport::PromptAnswers;

namespace {

const QString kAbout = QStringLiteral("À PROPOS DE CE DICO...");

std::vector<dico::EntryValues> entries() {
    return {
        {"zèbre", "rayé", "", "", 2, 1},
        {"arbre", "plante", "", "", 0, 1},
        {"Maison", "logis", "", "", 5, 1},
        {"caché", "masqué", "", "", 3, 0},
        {"nul", "sans visibilité", "", "", 3, QVariant()},
        {"étoile", "astre", "", "", 1, 1},
    };
}

class EntryListFill : public ListWindowTest {
protected:
    void SetUp() override { open(entries()); }
    qint64 idOf(const QString &word) const {
        for (int r = 0; r < w.listModel()->rowCount(); ++r)
            if (w.listModel()->entry(r).headword == word) return w.listModel()->idAt(r);
        return -1;
    }
};

}  // namespace

TEST_F(EntryListFill, WholeListShowsThePropertiesRowThenTheVisibleEntriesInSortKeyOrder) {
    EXPECT_EQ(listed(), (QStringList{kAbout, "arbre", "étoile", "Maison", "zèbre"}));
    EXPECT_EQ(w.listModel()->idAt(0), 1);
    EXPECT_EQ(w.listModel()->entry(3).tag, 5);
    EXPECT_EQ(heading(), QStringLiteral("     4 entrées"));
    EXPECT_EQ(app.NombreEntrees, 4);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_TRUE(app.LastRequete.isEmpty());

    // Editor mode lists hidden entries too, an empty visibility among them.
    app.Redacteur = true;
    w.RemplitFullListe();
    EXPECT_EQ(listed(), (QStringList{kAbout, "arbre", "caché", "étoile", "Maison", "nul", "zèbre"}));
    EXPECT_EQ(heading(), QStringLiteral("     6 entrées"));
}

TEST_F(EntryListFill, NarrowedListsCountTheirEntriesAgainstTheWholeList) {
    struct Case {
        QString text;
        QString heading;
    } cases[] = {
        {"xyz", "          0 entrée / 4"},
        {"arb", "          1 entrée / 4"},
        {"", "          4 entrées / 4"},  // every headword: the properties row is not counted
    };
    for (const Case &k : cases) {
        w.ChampChercher()->setText(k.text);
        c<QToolButton>("BoutonChercher")->click();
        EXPECT_EQ(heading(), k.heading) << k.text.toStdString();
    }
}

TEST_F(EntryListFill, VisibleAndHiddenListingsAndTheEditorPassword) {
    w.AfficheVisibles()->trigger();
    EXPECT_EQ(listed(), (QStringList{"arbre", "étoile", "Maison", "zèbre"}));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(heading(), QStringLiteral("          4 entrées / 4"));

    // Cancelled: editor mode stays off and the list as it was.
    {
        PromptAnswers answers({QString()});
        w.AfficheInvisibles()->trigger();
        EXPECT_EQ(answers.prompts, QStringList{app.Msg_EnterPass});
    }
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(listed(), (QStringList{"arbre", "étoile", "Maison", "zèbre"}));

    // A wrong password (letter case counts) is refused and asked again.
    {
        PromptAnswers answers({QStringLiteral("KALVETRO"), app.Dico_PassRedacteur});
        w.AfficheInvisibles()->trigger();
        EXPECT_EQ(answers.prompts.size(), 2);
        EXPECT_EQ(answers.messages, QStringList{app.Str_Attention + "|" + app.Msg_WrongPass});
    }
    EXPECT_TRUE(app.Redacteur);
    EXPECT_EQ(listed(), (QStringList{"caché", "nul"}));
    EXPECT_TRUE(w.AfficheVisibles()->isEnabled());

    // A dictionary free of rights lists its hidden entries without a password.
    Verbaro::EnModeAdmin(false);
    app.Dico_Libre = true;
    w.RefreshDico(1);
    w.AfficheInvisibles()->trigger();
    EXPECT_TRUE(app.Redacteur);
    EXPECT_EQ(listed(), (QStringList{"caché", "nul"}));
}

TEST_F(EntryListFill, RefreshAndFocusFindTheEntryOrFallBackToTheFirstRow) {
    const qint64 maison = idOf("Maison");
    w.ChampChercher()->setText(QStringLiteral("arb"));
    c<QToolButton>("BoutonChercher")->click();
    ASSERT_EQ(listed(), QStringList{"arbre"});

    // An entry the narrowed list does not hold: back to the whole list, the entry selected.
    w.FocusSurLaLigne(maison);
    EXPECT_TRUE(app.LastRequete.isEmpty());
    EXPECT_EQ(selectedWord(), QStringLiteral("Maison"));
    w.FocusSurLaLigne(9999);
    EXPECT_EQ(selectedRow(), 0);

    // Refresh: search bar reset, the entry selected and shown; unknown IDs select row 0.
    c<QRadioButton>("RadioContenant")->click();
    c<QCheckBox>("CheckNotes")->click();
    w.ChampChercher()->setText(QStringLiteral("e"));
    const int shownBefore = w.shown;
    c<QToolButton>("BoutonChercher")->click();
    w.RefreshDico(maison);
    EXPECT_GT(w.shown, shownBefore);
    EXPECT_EQ(selectedWord(), QStringLiteral("Maison"));
    EXPECT_TRUE(w.ChampChercher()->text().isEmpty());
    EXPECT_TRUE(c<QRadioButton>("RadioCommencantPar")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("CheckMots")->isChecked());
    EXPECT_FALSE(c<QCheckBox>("CheckNotes")->isChecked());
    EXPECT_EQ(listed().size(), 5);
    w.RefreshDico(9999);
    EXPECT_EQ(selectedRow(), 0);
}

TEST_F(EntryListFill, NavigationStopsAtBothEndsAndShowsTheEntryEachTime) {
    auto *first = c<QToolButton>("BoutonFirst");
    auto *previous = c<QToolButton>("BoutonPrevious");
    auto *next = c<QToolButton>("BoutonNext");
    auto *last = c<QToolButton>("BoutonLast");
    struct Step {
        QToolButton *button;
        int row;
    } steps[] = {{last, 4}, {next, 4}, {previous, 3}, {first, 0}, {previous, 0}, {next, 1}};
    for (const Step &s : steps) {
        const int shown = w.shown;
        s.button->click();
        EXPECT_EQ(selectedRow(), s.row);
        EXPECT_EQ(w.shown, shown + 1);
        EXPECT_EQ(app.CurrentID, w.listModel()->idAt(s.row));
    }
    // With no row selected, next selects the first row.
    w.ListeMots()->selectionModel()->clearSelection();
    next->click();
    EXPECT_EQ(selectedRow(), 0);

    // A list of one row keeps it; an empty list selects nothing.
    w.ChampChercher()->setText(QStringLiteral("arb"));
    c<QToolButton>("BoutonChercher")->click();
    next->click();
    previous->click();
    EXPECT_EQ(selectedRow(), 0);
    w.ChampChercher()->setText(QStringLiteral("xyz"));
    c<QToolButton>("BoutonChercher")->click();
    first->click();
    last->click();
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(EntryListFill, DoubleClickEditsOnlyTheEntryShown) {
    app.Dico_Modifier = true;
    w.FocusSurLaLigne(idOf("Maison"));
    Q_EMIT w.ListeMots()->doubleClicked(w.listModel()->index(selectedRow(), 1));
    EXPECT_EQ(w.edited, QList<qint64>{idOf("Maison")});
    EXPECT_EQ(w.MotInitial, w.ChampMot()->text());

    // The row of arbre cannot be read: the page and CurrentID stay on Maison, nothing is edited.
    w.unreadableId = idOf("arbre");
    w.FocusSurLaLigne(idOf("arbre"));
    Q_EMIT w.ListeMots()->doubleClicked(w.listModel()->index(selectedRow(), 1));
    EXPECT_EQ(w.edited.size(), 1);

    // Without the right to modify, and on the properties row, nothing is edited.
    app.Dico_Modifier = false;
    w.unreadableId = -1;
    Q_EMIT w.ListeMots()->doubleClicked(w.listModel()->index(selectedRow(), 1));
    app.Dico_Modifier = true;
    w.FocusSurLaLigne(1);
    app.NouveauDic = true;
    Q_EMIT w.ListeMots()->doubleClicked(w.listModel()->index(0, 1));
    EXPECT_EQ(w.edited.size(), 1);
    EXPECT_FALSE(app.NouveauDic);
    // The properties row opens the dictionary's properties window instead.
    properties::creerdico *window = properties::openCreerdico();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->creating());
    window->close();
    delete window;
}

TEST_F(EntryListFill, WidthStaysWithinTheArrowsAndHalfTheWindow) {
    ASSERT_EQ(w.width(), 900);
    QTableView *list = w.ListeMots();
    w.AssigneLargeurListe(300);
    EXPECT_EQ(list->width(), 300);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(1), 300);
    EXPECT_EQ(w.HTMLDef()->x(), 301);
    EXPECT_EQ(w.HTMLDef()->width(), 600);
    w.AssigneLargeurListe(451);  // beyond half the window: only the column changes
    EXPECT_EQ(list->width(), 300);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(1), 220);

    w.AssigneLargeurListe(449);
    w.UpDownListeMots()->upButton()->click();
    EXPECT_EQ(list->width(), 450);
    w.UpDownListeMots()->upButton()->click();  // the up arrow stops at half the window
    EXPECT_EQ(list->width(), 450);
    w.AssigneLargeurListe(w.UpDownListeMots()->width() + 2);
    w.UpDownListeMots()->downButton()->click();
    w.UpDownListeMots()->downButton()->click();  // never narrower than the arrows + 1
    EXPECT_EQ(list->width(), w.UpDownListeMots()->width() + 1);
}

TEST_F(EntryListFill, WidthPromptOnTheHeadingKeepsTheWidthInTheDictionary) {
    app.Dico_SaveListWidth = true;
    app.SaveListeWidth = false;
    {
        PromptAnswers answers({QStringLiteral("320")});
        Q_EMIT w.ListeMots()->horizontalHeader()->sectionPressed(1);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(w.ListeMots()->width(), 320);
    EXPECT_EQ(app.Dico_ListWidth, 320);
    platform::Statement st = app.DB->prepare(QStringLiteral("SELECT notes FROM Verbaro WHERE ID = 1"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(dico::splitPropertiesRecord(st.text(0)).value(57), QStringLiteral("320"));

    // Out of bounds: a message naming half the window, nothing changes.
    {
        PromptAnswers answers({QStringLiteral("600")});
        Q_EMIT w.ListeMots()->horizontalHeader()->sectionPressed(1);
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].endsWith(QStringLiteral(" (450px).")));
    }
    EXPECT_EQ(w.ListeMots()->width(), 320);
    EXPECT_EQ(app.Dico_ListWidth, 320);
    // The rows never reorder.
    EXPECT_EQ(listed(), (QStringList{kAbout, "arbre", "étoile", "Maison", "zèbre"}));

    // Remembered widths: asked whether the width becomes the default too (Yes here).
    app.SaveListeWidth = true;
    {
        PromptAnswers answers({QStringLiteral("290"), QStringLiteral("1")});
        Q_EMIT w.ListeMots()->horizontalHeader()->sectionPressed(1);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(app.ListeWidth, 290);
    EXPECT_EQ(app.Dico_ListWidth, 290);
    // A dictionary that keeps no width of its own: the width is the default at once.
    app.Dico_SaveListWidth = false;
    {
        PromptAnswers answers({QStringLiteral("250")});
        Q_EMIT w.ListeMots()->horizontalHeader()->sectionPressed(1);
    }
    EXPECT_EQ(app.ListeWidth, 250);
    EXPECT_EQ(app.Dico_ListWidth, 290);
    EXPECT_EQ(w.ListeMots()->width(), 250);
}

TEST_F(EntryListFill, BackupButtonClearsTheModifiedFlagOnlyWhenTheCopyWasMade) {
    QDir(dir.path()).mkdir(QStringLiteral("copies"));
    app.BackupPath = dir.file(QStringLiteral("copies"));
    app.DicoModified = true;
    const QString realPath = app.DicoPathName;
    app.DicoPathName = dir.file(QStringLiteral("missing.dico"));
    {
        PromptAnswers answers;
        c<QToolButton>("BoutonSauver")->click();
    }
    EXPECT_TRUE(app.DicoModified);
    app.DicoPathName = realPath;
    {
        PromptAnswers answers;
        c<QToolButton>("BoutonSauver")->click();
    }
    EXPECT_FALSE(app.DicoModified);
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::Files).size(), 1);
}

TEST_F(EntryListFill, WheelAndClickMoveTheSelectionAndShowAsTheSettingSays) {
    QTableView *list = w.ListeMots();
    auto wheel = [list](int angle) {
        QWheelEvent e(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &e);
    };
    auto click = [&](int row) {
        const QPoint p = list->visualRect(w.listModel()->index(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    };
    app.ChoixDefSansClic = false;
    int shown = w.shown;
    wheel(120);  // towards the top: already at row 0
    EXPECT_EQ(selectedRow(), 0);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(w.shown, shown);  // the page does not follow the wheel
    click(3);
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(w.shown, shown + 1);
    for (int i = 0; i < 5; ++i) wheel(-120);
    EXPECT_EQ(selectedRow(), 4);  // never below the last row

    app.ChoixDefSansClic = true;
    shown = w.shown;
    wheel(120);
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(w.shown, shown + 1);
    click(3);  // the selected row: nothing new
    EXPECT_EQ(w.shown, shown + 1);
}

TEST_F(EntryListFill, AStatementTheDatabaseRefusesIsReportedWithItsText) {
    PromptAnswers answers;
    const QString before = heading();
    w.RemplitListe(QString(), true, QStringLiteral("ORDER BY no_such_column"), true);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(app.Msg_ErreurDB + "|" + app.Msg_OperationImpossible + "\n"));
    EXPECT_TRUE(answers.messages[0].endsWith(QStringLiteral("ORDER BY no_such_column")));
    EXPECT_EQ(w.listModel()->rowCount(), 0);  // emptied, nothing added
    EXPECT_EQ(heading(), before);
    EXPECT_EQ(app.NombreEntrees, 4);
}
