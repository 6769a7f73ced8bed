// The entry editor on the real window over a real dictionary: what each mode shows, where the
// controls go, which fields the rights lock, the menu commands while editing, the memo texts
// and the return to reading.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/modules.h"
#include "app/verbaro.h"
#include "controls/quillet.h"
#include "controls/quilletvw.h"
#include "i18n/language_switch.h"
#include "mainwindow/editor/logic/attachment_row.h"
#include "mainwindow/editor/logic/entry_editor_layout.h"
#include "mainwindow/frmmain.h"
#include "support/control_overlaps.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

// The controls whose places differ between two records, with both places.
std::string moved(const QMap<QString, QRect> &now, const QMap<QString, QRect> &before) {
    QStringList out;
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const QString &name : before.keys() + now.keys())
        if (now.value(name) != before.value(name))
            out << name + ": " + text(now.value(name)) + " was " + text(before.value(name));
    out.removeDuplicates();
    return out.join(QStringLiteral("; ")).toStdString();
}

class EntryEditorWindow : public ::testing::Test {
protected:
    EntryEditorWindow() { i18n::SwitchLanguage(app, 1); }
    void SetUp() override {
        const QString path = testsupport::makeDictionary(
            dir.path(), QStringLiteral("t.dico"),
            {{QStringLiteral("banane"), QStringLiteral("<img src='t_img/b.png'>jaune"),
              QStringLiteral(" \n "), QStringLiteral("n"), 2, 1},
             {QStringLiteral("cerise"), QStringLiteral("rouge"), QString(), QString(), 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        w.resize(1000, 700);
        w.show();
        w.DicoRead();
        w.RefreshDico(1);
        w.ListeMots()->selectRow(1);  // banane
        w.AfficheDef();
    }
    QWidget *c(const char *name) const { return w.controlNamed(QLatin1String(name)); }
    bool shown(const char *name) const { return c(name)->isVisible(); }
    void edit(QAction *command) {
        command->setEnabled(true);
        command->trigger();
    }

    testsupport::TempFolder dir;
    Verbaro app;
    frmmain w;
};

TEST_F(EntryEditorWindow, EachModeShowsItsHeadingButtonsAndTexts) {
    app.Redacteur = true;
    const struct {
        QAction *command;
        const char *colour;
        const QString *heading;
        const char *extra;  // the button beside save, or null
    } modes[] = {
        {w.MIEdit(), "#df7a24", &app.Str_ModificationFiche, "BoutonSaveAndNext"},
        {w.MIInsert(), "#36738e", &app.Str_NouvelleFiche, nullptr},
        {w.MIDuplicate(), "#ff0000", &app.Str_DepuisDuplication, "BoutonDuplicateAgain"},
    };
    // The commands that stay usable while editing keep their state.
    QList<QAction *> usable = {w.MIQuit(),
                               w.MIAbout(),
                               w.MISommaire(),
                               w.MIVerbaroOnline(),
                               w.MIDicosDisposSurLeWeb(),
                               w.MnuTableCaracteres()};
    for (QAction *item : usable) item->setEnabled(true);
    for (const auto &m : modes) {
        SCOPED_TRACE(m.colour);
        edit(m.command);
        auto *heading = qobject_cast<QLabel *>(c("LabelInfoAjout"));
        EXPECT_TRUE(heading->isVisible());
        EXPECT_EQ(heading->text(), m.heading->toUpper());
        EXPECT_EQ(heading->palette().color(QPalette::WindowText).name(), QLatin1String(m.colour));
        for (const char *name : {"ListeMots", "BarreIcones", "BottomBar", "HTMLDef", "BarreABC"})
            EXPECT_FALSE(shown(name)) << name;
        for (const char *name :
             {"ChampMot", "MemoDef", "MemoRef", "MemoNotes", "ChampTag", "BoutonEnregistrer", "BoutonAnnuler",
              "BarreOutilsHTML", "ImgWellFit", "CheckVisible"})
            EXPECT_TRUE(shown(name)) << name;
        for (const char *name : {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"})
            EXPECT_FALSE(shown(name)) << name;
        if (m.extra) {
            EXPECT_TRUE(shown(m.extra)) << m.extra;
            EXPECT_TRUE(c(m.extra)->isEnabled()) << m.extra;
        }
        // Menu commands off while editing; the few that stay usable do.
        for (QAction *item : {w.MINew(), w.MIEdit(), w.MIDelete(), w.MIRedacteur(), w.MIBackup(), w.MINext()})
            EXPECT_FALSE(item->isEnabled()) << qPrintable(item->objectName());
        for (QAction *item : usable) EXPECT_TRUE(item->isEnabled()) << qPrintable(item->objectName());
        // Every opening starts with empty histories.
        EXPECT_TRUE(w.MemoDefUndo.isEmpty());
        EXPECT_TRUE(w.ChampTagRedo.isEmpty());
        w.AssigneUndo(mainwindow::FieldDef);
        w.AssigneRedo(mainwindow::FieldTag);
        EXPECT_TRUE(w.cssHTMLref.endsWith(QStringLiteral("red} </style><!--fin_entete-->")));
        qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click();
        EXPECT_FALSE(shown("MemoDef"));
        EXPECT_TRUE(shown("ListeMots"));
    }
}

TEST_F(EntryEditorWindow, ControlsStandWhereTheLayoutPutsThem) {
    app.Redacteur = false;
    app.Dico_Modifier = true;
    app.Dico_Ref = false;
    app.Dico_Def = app.Dico_Notes = true;
    app.Dico_TagsEnCouleur = true;
    app.Dico_Tag = true;
    edit(w.MIEdit());
    mainwindow::entryeditor::LayoutInput in;
    in.width = w.contentWidth();
    in.height = w.contentHeight();
    in.memoDefHeight = c("MemoDef")->height();
    in.memoRefHeight = c("MemoRef")->height();
    in.memoNotesHeight = c("MemoNotes")->height();
    in.stripHeight = c("BarreOutilsHTML")->height();
    in.captionHeight = c("LabelDef")->height();
    in.tagsInColour = true;
    in.extra = true;
    const mainwindow::entryeditor::Layout at = mainwindow::entryeditor::layout(in);
    const struct {
        const char *name;
        QRect expected;
    } places[] = {
        {"ChampMot", at.champMot},
        {"MemoDef", at.memoDef},
        {"MemoRef", at.memoRef},
        {"MemoNotes", at.memoNotes},
        {"ImgWellFit", at.imgWellFit},
        {"ChampTag", at.champTag},
        {"BarreOutilsHTML", at.strip},
        {"MemoDefHTML", at.pane},
        {"MemoNotesHTML", at.pane},
        {"BoutonEnregistrer", at.saveButton},
        {"BoutonAnnuler", at.cancelButton},
        {"BoutonSaveAndNext", at.extraButton},
        {"GroupBoxTags", at.groupBoxTags},
        {"BoutonRechercherDef", at.findDef},
        {"BoutonInsererimageDef", at.pictureDef},
        {"BoutonRemplacerNotes", at.replaceNotes},
    };
    for (const auto &p : places) EXPECT_EQ(c(p.name)->geometry(), p.expected) << p.name;
    EXPECT_TRUE(shown("BoutonRechercherNotes"));
    EXPECT_FALSE(shown("BoutonRechercherRef"));  // the references' option is off
    for (const auto &[name, place] : mainwindow::attachmentrow::editorRow(w.contentWidth()).buttons)
        EXPECT_EQ(c(name)->geometry(), place) << name;
    EXPECT_EQ(c("JoueSon")->geometry(), QRect(w.contentWidth() - 41, 0, 40, 34));
    // The tag colour buttons: 30 wide and touching, in a frame 274 wide.
    for (int n = 2; n <= 9; ++n) {
        QWidget *prev = c(qPrintable(QStringLiteral("PickColorTag%1").arg(n - 1)));
        QWidget *button = c(qPrintable(QStringLiteral("PickColorTag%1").arg(n)));
        EXPECT_EQ(button->width(), 30);
        EXPECT_EQ(button->x(), prev->x() + 30);
    }
    EXPECT_TRUE(qobject_cast<QGroupBox *>(c("GroupBoxTags"))->title().startsWith(QLatin1Char(' ')));
    // Outside editor mode the visible flag is neither shown nor changeable.
    EXPECT_FALSE(shown("CheckVisible"));
    EXPECT_FALSE(c("CheckVisible")->isEnabled());
    // The memo fields take the dictionary's colours and fonts.
    EXPECT_EQ(c("MemoNotes")->palette().color(QPalette::Base), Modules::StrToColor(app.Dico_NotesBackGround));
    EXPECT_EQ(c("MemoDef")->font().pixelSize(), app.Dico_DefFontSize);
}

TEST_F(EntryEditorWindow, RightsLockFieldsOnlyWhenModifyingOutsideEditorMode) {
    const struct {
        bool redacteur;
        QAction *command;
        bool mot, def, ref, notes, tag;  // the dictionary's rights
        bool expected[5];                // enabled: headword, definition, references, notes, tag
    } cases[] = {
        {false, w.MIEdit(), false, true, false, false, false, {false, true, false, false, false}},
        {true, w.MIEdit(), false, false, false, false, false, {true, true, true, true, true}},
        {false, w.MIInsert(), false, false, false, false, false, {true, true, true, true, true}},
        {false, w.MIDuplicate(), false, false, false, false, false, {true, true, true, true, true}},
    };
    for (const auto &k : cases) {
        app.Redacteur = k.redacteur;
        app.Dico_Ajouter = app.Dico_Modifier = true;
        app.Dico_Mot = k.mot;
        app.Dico_Def = k.def;
        app.Dico_Ref = k.ref;
        app.Dico_Notes = k.notes;
        app.Dico_Tag = k.tag;
        app.Dico_TagsEnCouleur = true;
        edit(k.command);
        const char *fields[] = {"ChampMot", "MemoDef", "MemoRef", "MemoNotes", "ChampTag"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(c(fields[i])->isEnabled(), k.expected[i]) << fields[i] << " " << k.redacteur;
            EXPECT_TRUE(shown(fields[i])) << fields[i];  // locked is disabled, not hidden
        }
        EXPECT_EQ(c("MemoRefHTML")->isEnabled(), k.expected[2]);
        EXPECT_EQ(shown("GroupBoxTags"), k.expected[4]);
        qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click();
    }
}

TEST_F(EntryEditorWindow, LeavingTheEditorPutsBackWhatReadingShowsAndTheNextEntryStartsFrom) {
    app.Redacteur = true;
    app.Dico_TagsEnCouleur = true;
    app.Dico_TagOptionsBG = 0;
    // A narrow window: the editor narrows the tag colour buttons and shortens the definition.
    w.resize(800, 650);
    w.DicoRead();
    w.ListeMots()->selectRow(1);  // banane, a row before the last: save-and-next is shown
    w.AfficheDef();
    QStringList tagFrame = {QStringLiteral("GroupBoxTags")};
    for (int n = 1; n <= 9; ++n) tagFrame << QStringLiteral("PickColorTag%1").arg(n);
    // The places of the shown controls and of the tag colour frame, hidden or not.
    const auto places = [&] {
        QMap<QString, QRect> out;
        for (const QString &name : w.controlNames())
            if (c(qPrintable(name))->isVisible() || tagFrame.contains(name))
                out.insert(name, c(qPrintable(name))->geometry());
        return out;
    };
    // The search by tag shows the frame beside its value field.
    const auto tagSearchPlaces = [&] {
        w.control<QRadioButton>(QStringLiteral("RadioParTag"))->click();
        EXPECT_TRUE(shown("GroupBoxTags"));
        const QMap<QString, QRect> out = places();
        w.control<QRadioButton>(QStringLiteral("RadioCommencantPar"))->click();
        return out;
    };
    const QMap<QString, QRect> reading = places(), tagSearch = tagSearchPlaces();
    QMap<QString, QRect> firstEditor;
    // Cancel, save, and cancel again after a save.
    for (const char *leaveBy : {"BoutonAnnuler", "BoutonEnregistrer", "BoutonAnnuler"}) {
        SCOPED_TRACE(leaveBy);
        edit(w.MIEdit());
        ASSERT_TRUE(shown("GroupBoxTags"));
        ASSERT_TRUE(shown("BoutonSaveAndNext"));
        EXPECT_EQ(c("PickColorTag2")->width(), 30);
        // Every entry at the same size puts the editor's controls at the same places.
        if (firstEditor.isEmpty())
            firstEditor = places();
        else
            EXPECT_EQ(moved(places(), firstEditor), "");
        qobject_cast<QPushButton *>(c(leaveBy))->click();
        ASSERT_TRUE(shown("ListeMots"));
        EXPECT_EQ(moved(places(), reading), "");
        EXPECT_EQ(moved(tagSearchPlaces(), tagSearch), "");
    }
    // In this window the definition gave up height to the tag row, and only while editing.
    EXPECT_LT(firstEditor.value(QStringLiteral("MemoDef")).height(), w.MemoDef()->height());
}

TEST_F(EntryEditorWindow, ResizingWhileEditingLaysOutAsEnteringAtTheNewSize) {
    app.Redacteur = true;
    app.Dico_TagsEnCouleur = true;
    app.Dico_TagOptionsBG = 0;
    const auto places = [&] {
        QMap<QString, QRect> out;
        for (const QString &name : w.controlNames())
            if (c(qPrintable(name))->isVisible()) out.insert(name, c(qPrintable(name))->geometry());
        return out;
    };
    // banane, a row before the last: save-and-next stands beside save.
    const auto modifyAt = [&](int width) {
        w.resize(width, 650);
        w.DicoRead();
        w.ListeMots()->selectRow(1);
        w.AfficheDef();
        edit(w.MIEdit());
    };
    const auto cancel = [&] { qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click(); };
    QMap<QString, QRect> entered[2];
    const int widths[] = {800, 1280};
    for (int i = 0; i < 2; ++i) {
        modifyAt(widths[i]);
        entered[i] = places();
        cancel();
    }
    // In the narrow window the definition gave up height to lift the tag row.
    ASSERT_LT(entered[0].value(QStringLiteral("MemoDef")).height(),
              entered[1].value(QStringLiteral("MemoDef")).height());
    for (int from = 0; from < 2; ++from) {
        const int to = 1 - from;
        SCOPED_TRACE(widths[from]);
        modifyAt(widths[from]);
        w.resize(widths[to], 650);
        ASSERT_EQ(w.contentWidth(), widths[to]);
        const QStringList overlaps = testsupport::overlappingControls(w);
        EXPECT_TRUE(overlaps.isEmpty()) << qPrintable(overlaps.join(", "));
        EXPECT_EQ(moved(places(), entered[to]), "");
        // And back: as entered.
        w.resize(widths[from], 650);
        EXPECT_EQ(moved(places(), entered[from]), "");
        cancel();
    }
}

TEST_F(EntryEditorWindow, MemoTextsArePreparedByMode) {
    app.Redacteur = true;
    // The shown entry's definition holds its picture link in the file form.
    EXPECT_TRUE(w.MemoDef()->toPlainText().startsWith(QStringLiteral("<img src='file://")))
        << qPrintable(w.MemoDef()->toPlainText());
    edit(w.MIEdit());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("<img src='t_img/b.png'>jaune"));
    EXPECT_EQ(w.MemoRef()->toPlainText(), QStringLiteral(" \n "));  // blank: kept as it is
    EXPECT_EQ(w.fieldText(mainwindow::FieldTag), QStringLiteral("2"));
    qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click();
    edit(w.MIInsert());
    for (QPlainTextEdit *memo : {w.MemoDef(), w.MemoRef(), w.MemoNotes()})
        EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(app.ImgFileNameProv.isEmpty());
}

// In every interface language, in a narrow and a wide window, each of the editor's buttons shows
// its whole caption in the width the layout gives it.
// The editor's buttons, field captions and check boxes and the search bar's searched-field
// boxes show their whole caption inside the window, in every language at both widths.
TEST_F(EntryEditorWindow, CaptionsFitInEveryLanguage) {
    app.Redacteur = true;
    // A caption fits its control, and the control lies inside the window.
    const auto expectWhole = [this](const char *name) {
        QWidget *control = c(name);
        if (!control->isVisible()) return;
        if (auto *label = qobject_cast<QLabel *>(control))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << name << " is cut: " << label->text().toStdString();
        else
            EXPECT_LE(control->sizeHint().width(), control->width())
                << name << " is cut: " << qobject_cast<QAbstractButton *>(control)->text().toStdString();
        EXPECT_TRUE(w.rect().contains(QRect(control->mapTo(&w, QPoint(0, 0)), control->size())))
            << name << " reaches past the window";
    };
    for (const i18n::TableFile &table : i18n::TableFiles()) {
        for (qint64 code : table.codes) {
            i18n::SwitchLanguage(app, code);
            app.Langue = code;
            w.Traduis();
            for (int width : {800, 1280}) {
                w.resize(width, 700);
                for (QAction *command : {w.MIEdit(), w.MIDuplicate(), w.MIInsert()}) {
                    SCOPED_TRACE(QStringLiteral("%1 (%2) at %3 px, %4")
                                     .arg(table.name)
                                     .arg(code)
                                     .arg(width)
                                     .arg(command->objectName())
                                     .toStdString());
                    w.ListeMots()->selectRow(1);  // banane, a row before the last
                    w.AfficheDef();
                    edit(command);
                    int checked = 0;
                    for (const char *name : {"BoutonEnregistrer", "BoutonAnnuler", "BoutonSaveAndNext",
                                             "BoutonDuplicateAgain"}) {
                        auto *button = qobject_cast<QPushButton *>(c(name));
                        if (!button->isVisible()) continue;
                        ++checked;
                        EXPECT_FALSE(button->text().isEmpty()) << name;
                        EXPECT_LE(button->sizeHint().width(), button->width())
                            << name << " is cut: " << button->text().toStdString();
                        EXPECT_TRUE(w.rect().contains(QRect(button->mapTo(&w, QPoint(0, 0)), button->size())))
                            << name;
                    }
                    EXPECT_EQ(checked, command == w.MIInsert() ? 2 : 3);
                    ASSERT_TRUE(shown("LabelNotes"));
                    for (const char *name : {"LabelMot", "LabelDef", "LabelRef", "LabelNotes", "LabelTag",
                                             "CheckVisible", "PushButtonVisuel", "PushButtonTexte"})
                        expectWhole(name);
                    qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click();
                    ASSERT_TRUE(shown("ListeMots"));
                    for (const char *name :
                         {"CheckMots", "CheckDefinitions", "CheckReferences", "CheckNotes"})
                        expectWhole(name);
                }
            }
        }
    }
}

}  // namespace

// In visual mode the entry's picture stands beside the definition pane's top and stays there
// when the window grows or shrinks; back in text mode it stands under the definition again and
// follows the window's bottom edge.
TEST_F(EntryEditorWindow, ThePicturePreviewKeepsToThePanesTopAcrossAResize) {
    Quilletvw::setResourcesFolder(testsupport::binaryDir());
    app.Redacteur = true;
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'b.png' WHERE mot = 'banane'"),
                    {testsupport::pictureBytes(120, 90, Qt::yellow)});
    w.ListeMots()->selectRow(1);
    w.AfficheDef();
    edit(w.MIEdit());
    ASSERT_TRUE(w.DeleteImage()->isEnabled());
    app.MemoFocus = mainwindow::FieldDef;
    w.ModeVisuel();
    ASSERT_TRUE(shown("ImgWellFit"));
    const int paneTop = w.MemoDefHTML()->y();
    EXPECT_EQ(w.ImgWellFit()->y(), w.MemoDef()->y());
    for (const int height : {800, 600, 700}) {
        w.resize(1000, height);
        ASSERT_EQ(w.height(), height);
        EXPECT_EQ(w.MemoDefHTML()->y(), paneTop) << height;
        EXPECT_EQ(w.ImgWellFit()->y(), paneTop) << height;
        EXPECT_EQ(w.MemoDefHTML()->width(), w.contentWidth() - w.ImgWellFit()->width()) << height;
    }

    w.ModeTexte();
    EXPECT_EQ(w.ImgWellFit()->y(), w.MemoRef()->y());
    const int fromBottom = w.contentHeight() - w.ImgWellFit()->y();
    w.resize(1000, 780);
    EXPECT_EQ(w.contentHeight() - w.ImgWellFit()->y(), fromBottom);
    qobject_cast<QPushButton *>(c("BoutonAnnuler"))->click();
}
