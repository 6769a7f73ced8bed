// The main window as built: its design settings and every control under its name and kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <cerrno>
#include <cstring>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "support/box_reader.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace {
// Every control in creation order, with the toolkit class it must be.
const struct {
    const char *name;
    // Compared with the class name in the control's meta object, so it must be the exact class
    // with its namespace; a base class does not match.
    const char *className;
} kControls[] = {
    {"ChampMot", "QLineEdit"},
    {"MemoDef", "QPlainTextEdit"},
    {"MemoRef", "QPlainTextEdit"},
    {"LabelInfoAjout", "QLabel"},
    {"LabelRef", "QLabel"},
    {"LabelNotes", "QLabel"},
    {"LabelTag", "QLabel"},
    {"MemoNotes", "QPlainTextEdit"},
    {"BarreABC", "mainwindow::SegmentedBar"},
    {"OpenImage", "QToolButton"},
    {"DeleteImage", "QToolButton"},
    {"OpenSon", "QToolButton"},
    {"DeleteSon", "QToolButton"},
    {"JoueSon", "QToolButton"},
    {"ArretSon", "QToolButton"},
    {"AffichePDF", "QToolButton"},
    {"CheckVisible", "QCheckBox"},
    {"SaveImage", "QToolButton"},
    {"DeletePDF", "QToolButton"},
    {"OpenPDF", "QToolButton"},
    {"SaveSon", "QToolButton"},
    {"SavePDF", "QToolButton"},
    {"ChampTag", "QLineEdit"},
    {"GroupBoxTags", "QGroupBox"},
    {"PickColorTag9", "QToolButton"},
    {"PickColorTag3", "QToolButton"},
    {"PickColorTag8", "QToolButton"},
    {"PickColorTag7", "QToolButton"},
    {"PickColorTag6", "QToolButton"},
    {"PickColorTag2", "QToolButton"},
    {"PickColorTag5", "QToolButton"},
    {"PickColorTag1", "QToolButton"},
    {"PickColorTag4", "QToolButton"},
    {"LabelDef", "QLabel"},
    {"BottomBar", "QFrame"},
    {"LabelTermes", "QLabel"},
    {"LabelParmi", "QLabel"},
    {"CheckNotes", "QCheckBox"},
    {"RadioContenant", "QRadioButton"},
    {"CheckReferences", "QCheckBox"},
    {"RadioIdentiques", "QRadioButton"},
    {"CheckDefinitions", "QCheckBox"},
    {"CheckMots", "QCheckBox"},
    {"RadioCommencantPar", "QRadioButton"},
    {"LabelVersion", "QLabel"},
    {"CanvasVerbaro", "QLabel"},
    {"TextFieldTag", "QLineEdit"},
    {"RadioParTag", "QRadioButton"},
    {"ComboBoxTag", "QComboBox"},
    {"LeTag", "QLabel"},
    {"BarreIcones", "QFrame"},
    {"ChampChercher", "QLineEdit"},
    {"BoutonChercher", "QToolButton"},
    {"BoutonRefresh", "QToolButton"},
    {"BoutonNouveau", "QToolButton"},
    {"BoutonOuvrir", "QToolButton"},
    {"BoutonSauver", "QToolButton"},
    {"BoutonImprimer", "QToolButton"},
    {"BoutonNaviguer", "QToolButton"},
    {"BoutonConfigurer", "QToolButton"},
    {"BoutonFirst", "QToolButton"},
    {"BoutonPrevious", "QToolButton"},
    {"BoutonNext", "QToolButton"},
    {"BoutonLast", "QToolButton"},
    {"BoutonAjouter", "QToolButton"},
    {"BoutonDupliquer", "QToolButton"},
    {"BoutonModifier", "QToolButton"},
    {"BoutonSupprimer", "QToolButton"},
    {"BoutonFindInDef", "QToolButton"},
    {"BoutonRechargerDef", "QToolButton"},
    {"HTMLDef", "platform::HTMLViewer"},
    {"BoutonAnnuler", "QPushButton"},
    {"BoutonEnregistrer", "QPushButton"},
    {"BarreOutilsHTML", "QFrame"},
    {"PushButtonVisuel", "QPushButton"},
    {"PushButtonTexte", "QPushButton"},
    {"RadioEditNotes", "QRadioButton"},
    {"RadioEditRef", "QRadioButton"},
    {"RadioEditDef", "QRadioButton"},
    {"TextFieldDefautHTML", "QLineEdit"},
    {"LabelInfoModeVisuel", "QLabel"},
    {"PopupBalises", "QComboBox"},
    {"LabelMot", "QLabel"},
    {"BoutonSaveAndNext", "QPushButton"},
    {"BoutonDuplicateAgain", "QPushButton"},
    {"ListeMots", "QTableView"},
    {"UpDownListeMots", "controls::UpDownArrows"},
    {"ImgWell", "QLabel"},
    {"BoutonRechercherDef", "QToolButton"},
    {"BoutonRemplacerDef", "QToolButton"},
    {"BoutonRechercherRef", "QToolButton"},
    {"BoutonRechercherNotes", "QToolButton"},
    {"BoutonRemplacerRef", "QToolButton"},
    {"BoutonRemplacerNotes", "QToolButton"},
    {"BoutonInsererligneDef", "QToolButton"},
    {"BoutonInsererimageDef", "QToolButton"},
    {"ImgWellFit", "QLabel"},
    {"MemoNotesHTML", "Quillet"},
    {"MemoRefHTML", "Quillet"},
    {"MemoDefHTML", "Quillet"},
    {"GroupBoxProgression", "QGroupBox"},
    {"ProgressionBar", "QProgressBar"},
    {"Gauge", "controls::DialixCtl"},
    {"ProgressSansPourcentage", "QProgressBar"},
};

// Gives each test a newly built window that has not been shown yet. Tests that depend on real
// visibility or layout call show() themselves. app comes before w, so it is there before the
// window is built and outlives it.
class MainWindowBuilt : public ::testing::Test {
protected:
    Verbaro app;
    frmmain w;
};
}  // namespace

TEST_F(MainWindowBuilt, HoldsEveryControlUnderItsNameAndKindInCreationOrder) {
    // Ties the table to the number of controls, so an entry lost from the table is noticed even
    // though the loop below would still pass.
    ASSERT_EQ(std::size(kControls), 104u);
    QStringList expectedOrder;
    for (const auto &c : kControls) {
        expectedOrder << QString::fromLatin1(c.name);
        // findChild searches the whole tree of children, so it also finds controls that sit inside
        // a bar or a group box, such as the colour buttons in GroupBoxTags.
        QWidget *found = w.findChild<QWidget *>(QString::fromLatin1(c.name));
        // Stops the test here, because the next line goes through the pointer.
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_STREQ(found->metaObject()->className(), c.className) << c.name;
        // The window's own lookup by name must lead to the same object as Qt's search through the
        // children, not to a second control with that name.
        EXPECT_EQ(w.controlNamed(QString::fromLatin1(c.name)), found) << c.name;
    }
    // controlNames() has to follow the order of the table, so a control created at another point
    // fails here even if its name and class are right.
    EXPECT_EQ(w.controlNames(), expectedOrder);
    // The accessors reach the same objects.
    EXPECT_EQ(w.ListeMots(), w.findChild<QTableView *>(QStringLiteral("ListeMots")));
    EXPECT_EQ(w.MemoDefHTML(), w.findChild<QWidget *>(QStringLiteral("MemoDefHTML")));
    EXPECT_EQ(w.control<QLineEdit>(QStringLiteral("ListeMots")), nullptr);  // wrong kind
}

TEST_F(MainWindowBuilt, HasItsDesignSizeTitleAndLimits) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verbaro 3"));
    EXPECT_EQ(w.minimumSize(), QSize(800, 430));
    EXPECT_EQ(w.width(), 800);
    // The design height of 600 belongs to the central widget. For the window itself only the width
    // is compared, since its height also depends on the menu bar.
    EXPECT_EQ(w.centralWidget()->size(), QSize(800, 600));
    ASSERT_NE(w.menuBar(), nullptr);
    // The window is not shown, so isVisible() would be false; isVisibleTo tells whether the bar
    // would appear once the window does.
    EXPECT_TRUE(w.menuBar()->isVisibleTo(&w));
    // A window constructed directly, without instance(), is also the one that existing() returns.
    EXPECT_EQ(frmmain::existing(), &w);
}

TEST_F(MainWindowBuilt, ShowsOnlyTheDesignVisibleControls) {
    // isVisible() is true only when the control and each of its parents are shown, so the window
    // has to be shown first. For the same reason a control counts as hidden below when it is its
    // bar or group box that is hidden.
    w.show();
    const char *hidden[] = {"MemoDef",
                            "MemoRef",
                            "MemoNotes",
                            "LabelInfoAjout",
                            "LabelMot",
                            "LabelDef",
                            "BarreABC",
                            "GroupBoxTags",
                            "LabelTermes",
                            "CheckMots",
                            "RadioCommencantPar",
                            "ComboBoxTag",
                            "LeTag",
                            "HTMLDef",
                            "ListeMots",
                            "ImgWell",
                            "BoutonAnnuler",
                            "BoutonEnregistrer",
                            "BoutonSaveAndNext",
                            "BarreOutilsHTML",
                            "BoutonRechercherDef",
                            "GroupBoxProgression"};
    for (const char *name : hidden)
        EXPECT_FALSE(w.controlNamed(QString::fromLatin1(name))->isVisible()) << name;
    const char *shown[] = {"ChampMot",      "ChampTag",        "CheckVisible", "OpenImage",     "JoueSon",
                           "ArretSon",      "BottomBar",       "LabelVersion", "CanvasVerbaro", "BarreIcones",
                           "ChampChercher", "BoutonSupprimer", "ImgWellFit",   "MemoDefHTML"};
    for (const char *name : shown)
        EXPECT_TRUE(w.controlNamed(QString::fromLatin1(name))->isVisible()) << name;
    // The definition pane is among the controls shown above and yet disabled: visibility and the
    // enabled state are set independently.
    EXPECT_FALSE(w.MemoDefHTML()->isEnabled());
    EXPECT_FALSE(w.control<QPushButton>(QStringLiteral("BoutonSaveAndNext"))->isEnabled());
    EXPECT_FALSE(w.PushButtonVisuel()->isEnabled());
    EXPECT_EQ(w.LabelVersion()->text(), QStringLiteral("Version 3"));
}

TEST_F(MainWindowBuilt, SetsTheDesignValuesOfTheSearchOptionsAndLists) {
    EXPECT_TRUE(w.control<QRadioButton>(QStringLiteral("RadioCommencantPar"))->isChecked());
    EXPECT_TRUE(w.control<QCheckBox>(QStringLiteral("CheckMots"))->isChecked());
    // The negated "or" requires all three boxes to be unchecked; a single checked one fails the
    // line.
    EXPECT_FALSE(w.control<QCheckBox>(QStringLiteral("CheckDefinitions"))->isChecked() ||
                 w.control<QCheckBox>(QStringLiteral("CheckReferences"))->isChecked() ||
                 w.control<QCheckBox>(QStringLiteral("CheckNotes"))->isChecked());
    EXPECT_TRUE(w.CheckVisible()->isChecked());
    // The operators are collected by index, so their order in the list is checked as well as their
    // text.
    QStringList ops;
    for (int i = 0; i < w.ComboBoxTag()->count(); ++i) ops << w.ComboBoxTag()->itemText(i);
    EXPECT_EQ(ops, (QStringList{"=", "<>", "<", "<=", ">", ">="}));
    EXPECT_EQ(w.ComboBoxTag()->currentText(), "=");

    // Choosing one radio button of the bar clears the others without any handler.
    w.control<QRadioButton>(QStringLiteral("RadioIdentiques"))->setChecked(true);
    EXPECT_FALSE(w.control<QRadioButton>(QStringLiteral("RadioCommencantPar"))->isChecked());
    // The three edit buttons exclude each other as a group of their own, apart from the search
    // buttons.
    w.RadioEditRef()->setChecked(true);
    EXPECT_FALSE(w.RadioEditDef()->isChecked() || w.RadioEditNotes()->isChecked());

    EXPECT_EQ(w.ProgressionBar()->maximum(), 100);
    // A progress bar with both minimum and maximum at 0 shows a busy indicator instead of a
    // percentage.
    EXPECT_EQ(w.ProgressSansPourcentage()->maximum(), 0);
    EXPECT_TRUE(w.OpenImage()->isCheckable());
    EXPECT_TRUE(w.SaveImage()->isCheckable());
    EXPECT_FALSE(w.OpenSon()->isCheckable());
}

TEST_F(MainWindowBuilt, AlphabetBarHasThirtyThreeSegmentsOfTwentyTwoPixels) {
    mainwindow::SegmentedBar *bar = w.BarreABC();
    // The loop below reads 33 titles by index, so a different count stops the test here.
    ASSERT_EQ(bar->segmentCount(), 33);
    QString titles;
    for (int i = 0; i < 33; ++i) {
        // Joining the titles lets one comparison check both the signs and their order: 26 letters
        // and 7 other signs make 33.
        titles += bar->title(i);
        EXPECT_EQ(bar->segmentWidth(i), 22);
        EXPECT_TRUE(bar->isSegmentEnabled(i));
    }
    EXPECT_EQ(titles, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ|¤§&-_*"));
    // -1 stands for no segment selected, the state before the first click.
    EXPECT_EQ(bar->selectedIndex(), -1);
    // 33 segments of 22 pixels give 726, so there is no gap or border between them.
    EXPECT_EQ(bar->width(), 33 * 22);
    bar->click(31);
    EXPECT_EQ(bar->selectedIndex(), 31);
    // Segment 2 is C. The selection moves from 31 to 2, since one index holds it.
    bar->click(2);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_TRUE(w.BarreABCisON());
    w.show();
    // The bar is hidden by design, and Qt holds back the resize event of a hidden widget until it
    // is shown, so the bar is shown before its height is changed.
    bar->show();
    bar->resize(bar->width(), 0);  // a bar made flat takes its segments with it
    EXPECT_EQ(bar->findChildren<QToolButton *>().first()->height(), 0);
}

TEST_F(MainWindowBuilt, TagColourButtonsReadOneToNineFromLeftToRight) {
    // Starts below 0, so a first button placed at x = 0 still passes.
    int previousLeft = -1;
    for (int n = 1; n <= 9; ++n) {
        auto *b = w.control<QToolButton>(QStringLiteral("PickColorTag%1").arg(n));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::number(n));
        // x() is relative to the parent, so the comparison below means something only because the
        // nine buttons share this group box. Their left-to-right order also differs from their
        // creation order, which starts with 9, 3, 8.
        EXPECT_EQ(b->parentWidget(), w.control<QGroupBox>(QStringLiteral("GroupBoxTags")));
        EXPECT_GT(b->x(), previousLeft);
        previousLeft = b->x();
    }
    EXPECT_EQ(w.control<QToolButton>(QStringLiteral("PickColorTag1"))->palette().color(QPalette::Button),
              QColor("#B7F4B7"));
}

TEST_F(MainWindowBuilt, MenuBarHoldsEveryItemWithItsHiddenOnes) {
    const char *items[] = {
        "MnuDicos",     "MINew",   "MIOPen",         "MIHistoriqueDico", "MIViderHistorique", "MIImporter",
        "MnuImportCSV", "MIQuit",  "MnuDefinitions", "MIEffacerFavoris", "MnuNavigation",     "MIRecharger",
        "MnuOutils",    "MITools", "MnuAide",        "MIAbout"};
    for (const char *name : items) EXPECT_NE(w.menuItemNamed(QString::fromLatin1(name)), nullptr) << name;
    // The parent shows how the items are nested: MnuImportCSV lies in MIImporter, which lies in
    // MnuDicos.
    EXPECT_EQ(w.MnuImportCSV()->parent(), w.MIImporter());
    EXPECT_EQ(w.MIImporter()->parent(), w.MnuDicos());
    EXPECT_EQ(w.MIViderHistorique()->parent(), w.MIHistoriqueDico());
    // An action keeps its own visible flag, so this can be read without showing the window.
    for (QAction *hidden : {w.MIRecharger(), w.MIImprimer(), w.MICreerRequete(), w.MIViderHistorique(),
                            w.UntitledSeparator14(), w.MIDistribuerCeDico()})
        EXPECT_FALSE(hidden->isVisible()) << qPrintable(hidden->objectName());
    EXPECT_TRUE(w.MINew()->isVisible());
    EXPECT_TRUE(w.UntitledSeparator0()->isSeparator());
    // On macOS Qt uses these roles to move the quit, preferences and about items into the
    // application menu.
    EXPECT_EQ(w.MIQuit()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(w.MITools()->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(w.MIAbout()->menuRole(), QAction::AboutRole);
    // Five top-level menus, in bar order.
    QStringList top;
    for (QAction *a : w.menuBar()->actions()) top << a->objectName();
    EXPECT_EQ(top, (QStringList{"MnuDicos", "MnuDefinitions", "MnuNavigation", "MnuOutils", "MnuAide"}));
}

// Uses no fixture, because a window built by the fixture would already be the existing one and the
// first instance() call has to create it.
TEST(MainWindowInstance, OneWindowUntilItIsClosedThenANewOne) {
    Verbaro app;
    // A settings file: no first-start language question while the window opens.
    Verbaro::ValeursParDefaut();
    ASSERT_TRUE(Verbaro::WriteSettingsFile(Verbaro::SettingsFilePath()));
    // Precondition of the test: no window is left over from an earlier one.
    ASSERT_EQ(frmmain::existing(), nullptr);
    frmmain *first = frmmain::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // A second call while the window is open returns the same object and creates nothing.
    EXPECT_EQ(frmmain::instance(), first);
    EXPECT_EQ(frmmain::existing(), first);
    // A QPointer becomes null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<frmmain> gone = first;
    first->close();  // the window is deleted once closed
    // The window is deleted through a posted event. No event loop is running here, so such events
    // have to be delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(frmmain::existing(), nullptr);
    frmmain *second = frmmain::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    // This window is not closed, so it has to be deleted by hand, while app still exists.
    delete second;
}

// Quitting with the configuration folder on a full disk: the box says that the settings could
// not be kept and why, and the settings file as it was stays for the next start.
TEST(MainWindowQuit, OnAFullDiskTheSettingsFileAsItWasStaysAndTheBoxSaysWhy) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    // The configuration folder on the small disk for this test only.
    const struct ConfigOnDisk {
        // Member initializers run before the constructor body, so the earlier value is read before
        // the variable is overwritten.
        QByteArray old = qgetenv("XDG_CONFIG_HOME");
        explicit ConfigOnDisk(const QString &path) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(path)); }
        // Runs also when an ASSERT leaves the test early. config is declared after disk, so the
        // variable is put back before disk is destroyed.
        ~ConfigOnDisk() { qputenv("XDG_CONFIG_HOME", old); }
    } config(disk.path());
    {
        // Created after the variable was changed, so its settings path lies on the small disk. The
        // inner block makes sure that the window and app are gone before the variable is put back.
        Verbaro app;
        Verbaro::ValeursParDefaut();
        app.Langue = 2;
        // An empty result is taken as success; with any other the texts compared below could not
        // be relied on.
        ASSERT_TRUE(i18n::SwitchLanguage(app, 2).empty());
        ASSERT_TRUE(Verbaro::WriteSettingsFile(Verbaro::SettingsFilePath()));
        // The bytes are kept before the disk is filled. The order matters: the file must first be
        // written in full, and only the write on closing may run out of space.
        const QByteArray old = testsupport::fileBytes(Verbaro::SettingsFilePath());
        disk.fill();
        frmmain w;
        w.resize(1000, 700);
        w.show();
        // Created after the window is shown, so a count of 1 refers to the closing alone.
        testsupport::BoxReader box;
        // Settings that cannot be saved do not hold the window open: the close is still accepted.
        EXPECT_TRUE(w.close());
        EXPECT_EQ(box.count, 1);
        EXPECT_EQ(box.title, app.Str_Attention);
        // The text is the message, an empty line, the path of the settings file and, on the next
        // line, the reason, which here is the full disk.
        EXPECT_EQ(box.text, app.Msg_ParametresNonEnregistres + "\r\n\r\n" + Verbaro::SettingsFilePath() +
                                '\n' + app.Msg_DisquePlein)
            << qPrintable(box.text);
        EXPECT_TRUE(testsupport::fileBytes(Verbaro::SettingsFilePath()) == old);
    }
}

TEST_F(MainWindowBuilt, TabGoesThroughTheFieldsInOrderAndSkipsTheTagColours) {
    // The focus chain also holds widgets that take no focus, such as labels, so these are passed
    // over to find the first one that does.
    QWidget *next = w.ChampMot()->nextInFocusChain();
    while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, w.MemoDef());
    // Walking the whole chain from the headword field meets the memos in order, then the tag field.
    QStringList reached;
    // The chain is a ring. The walk ends when the next widget is the headword field again, and the
    // limit of 400 names is a second stop.
    for (QWidget *c = w.ChampMot(); c && reached.size() < 400; c = c->nextInFocusChain()) {
        // Focus policies are bit sets: StrongFocus and WheelFocus contain the TabFocus bit, while
        // ClickFocus and NoFocus do not.
        if (c->focusPolicy() & Qt::TabFocus) reached << c->objectName();
        if (c->nextInFocusChain() == w.ChampMot()) break;
    }
    const qsizetype def = reached.indexOf(QStringLiteral("MemoDef")),
                    ref = reached.indexOf(QStringLiteral("MemoRef")),
                    notes = reached.indexOf(QStringLiteral("MemoNotes")),
                    tag = reached.indexOf(QStringLiteral("ChampTag"));
    // indexOf gives -1 for a missing name. With def at 0 or more and each index greater than the
    // one before, the other three must have been found too.
    EXPECT_TRUE(def >= 0 && def < ref && ref < notes && notes < tag)
        << qPrintable(reached.join(QLatin1Char(',')));
    for (const QString &name : reached) {
        EXPECT_FALSE(name.startsWith(QLatin1String("PickColorTag"))) << qPrintable(name);
        EXPECT_NE(name, QStringLiteral("ChampChercher"));
        EXPECT_NE(name, QStringLiteral("CheckMots"));
    }
}

TEST_F(MainWindowBuilt, TheEntryListHoldsAHundredThousandRowsAndPaintsOnlyThoseShown) {
    std::vector<mainwindow::EntryRow> rows;
    rows.reserve(100000);
    // The third value runs through 0 to 9, so the rows do not all carry the same one.
    for (int i = 1; i <= 100000; ++i) rows.push_back({i, QStringLiteral("mot %1").arg(i), i % 10, true});
    w.listModel()->setRows(std::move(rows));
    w.ListeMots()->show();
    w.show();
    EXPECT_EQ(w.ListeMots()->model()->rowCount(), 100000);
    EXPECT_TRUE(w.ListeMots()->isColumnHidden(mainwindow::EntryListModel::IdColumn));
    // findChildren counts nested widgets too, so the limit covers everything inside the table.
    EXPECT_LT(w.ListeMots()->findChildren<QWidget *>().size(), 50);  // no widget per row

    int painted = 0;
    // The lambda holds a reference to the local counter, so the hook has to be taken out again
    // before this test returns.
    frmmain::handlerTrace() = [&](const char *name) {
        // qstrcmp compares the characters; comparing the two pointers would say nothing about the
        // text.
        if (qstrcmp(name, "ListeMots_CellTextPaint") == 0) ++painted;
    };
    // Rows count from 0, so 99999 is the entry "mot 100000", the far end of the list.
    const QModelIndex last = w.listModel()->index(99999, 1);
    w.ListeMots()->setCurrentIndex(last);
    w.ListeMots()->scrollTo(last);
    // Paints the visible part at once, so the count is complete when grab() returns.
    w.ListeMots()->grab();
    frmmain::handlerTrace() = nullptr;
    // Without this line the limit below would also pass if the handler had not been called at all.
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 200);  // the rows on screen, not the whole list
    EXPECT_EQ(w.ListeMots()->currentIndex().row(), 99999);
}

// Public controls are reached by any code; private ones only by the window's own.
template <class W>
concept ReachesBoutonNouveau = requires(W &w) {
    // Access is checked when the template argument is put in, so a private accessor makes the
    // concept false instead of stopping the compilation. That works because the type is a template
    // parameter; named directly, the class would give an error.
    w.BoutonNouveau();
};
template <class W>
concept ReachesPickColorTag1 = requires(W &w) {
    w.PickColorTag1();
};
// The three accessors are joined in one requirement, so the concept fails as soon as one of them
// becomes private.
template <class W>
concept ReachesChampMotAndListeMots = requires(W &w) {
    w.ChampMot();
    w.ListeMots();
    w.MemoDefHTML();
};
// Checked at compile time: making one of these accessors public breaks the build of this test, not
// its run.
static_assert(!ReachesBoutonNouveau<frmmain>);
static_assert(!ReachesPickColorTag1<frmmain>);
static_assert(ReachesChampMotAndListeMots<frmmain>);
