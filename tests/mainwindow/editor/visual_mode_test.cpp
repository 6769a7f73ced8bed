// The visual and text modes of the entry editor's long fields on the real window, with the
// real editor in its panes: the switch there and back, the field choice under the rights, the
// panes' content mirrored into the text areas, and the falls back to text mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "mainwindow/frmmain.h"
#include "support/box_reader.h"
#include "support/editor_page.h"
#include "support/stopped_process.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

const QString kHeader = "<!--debut_entete--><style>p { font-family: 'Arial'; }</style><!--fin_entete-->";

class VisualMode : public ::testing::Test {
protected:
    void SetUp() override {
        Quilletvw::setResourcesFolder(testsupport::binaryDir());
        w.resize(900, 700);
        // The entry editor hides the panes until a field is shown in one.
        for (const char *pane : {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"})
            w.controlNamed(QLatin1String(pane))->hide();
        w.show();
        app.Redacteur = true;
        w.cssHTMLdef = kHeader;
        w.cssHTMLref = kHeader;
        w.cssHTMLnotes = kHeader;
        // The entry editor lays the panes over the fields; here they get room of their own.
        for (const char *pane : {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"}) {
            w.controlNamed(QLatin1String(pane))->setEnabled(true);
            w.PlaceControl(QLatin1String(pane), QRect(0, 120, 900, 450));
        }
        QApplication::processEvents();
        // The definition is the field being edited (set once the shown window has given the
        // focus to its first field, which records that field).
        app.MemoFocus = 2;
    }

    // Waits until the pane's latest page holds a ready editor.
    void waitForEditor(Quillet *pane) { ASSERT_TRUE(testsupport::waitForEditorPage(pane)); }

    Verbaro app;
    frmmain w;
};

}  // namespace

TEST_F(VisualMode, VisualModeAndBackKeepTheFieldsText) {
    const QString text = "Un <b>mot</b> &amp; \u0416\nDeuxi\u00e8me ligne";
    w.MemoDef()->setPlainText(text);
    w.MemoRef()->setPlainText("R\u00e9f");
    w.ModeVisuel();
    EXPECT_TRUE(w.MemoDef()->isHidden());
    EXPECT_TRUE(w.MemoRef()->isHidden());
    EXPECT_FALSE(w.MemoDefHTML()->isHidden());
    EXPECT_TRUE(w.RadioEditDef()->isChecked());
    EXPECT_TRUE(w.PushButtonTexte()->isEnabled());
    EXPECT_FALSE(w.PushButtonVisuel()->isEnabled());
    EXPECT_EQ(app.cssHTML, kHeader);
    EXPECT_EQ(w.MemoDef()->toPlainText(), kHeader + text);
    EXPECT_EQ(w.htmlStringUndoDEF, kHeader + "Un <b>mot</b> &amp; \u0416<br />Deuxi\u00e8me ligne");
    EXPECT_EQ(w.MemoDefHTML()->Quilletvw1()->ckToolbar, "toolbar_small.js");
    EXPECT_EQ(w.TextFieldDefautHTML()->text(),
              app.Dico_DefFontName + " " + QString::number(app.Dico_DefFontSize));
    waitForEditor(w.MemoDefHTML());

    // What the pane reports is mirrored into the text area at once; the whole content, when
    // asked for, is cleaned there.
    QSignalSpy whole(w.MemoDefHTML(), &Quillet::wholeContent);
    w.MemoDefHTML()->ExecuteJS();
    ASSERT_TRUE(whole.wait(20000));
    EXPECT_EQ(w.htmlStringUndoDEF, whole.at(0).at(0).toString());
    // The editor's own normalisation: the text in a paragraph, the header's style element
    // with its type; the clean-up takes the header out and gives the line back.
    EXPECT_EQ(w.htmlStringUndoDEF,
              "<!--debut_entete--><style type=\"text/css\">p { font-family: 'Arial'; }</style>"
              "<!--fin_entete--><p>Un <b>mot</b> &amp; \u0416<br />Deuxi\u00e8me ligne</p>");
    const QString normalised = "<p>Un <b>mot</b> &amp; \u0416\nDeuxi\u00e8me ligne</p>";
    EXPECT_TRUE(waitUntil([&] { return w.MemoDef()->toPlainText() == normalised; }))
        << qPrintable(w.MemoDef()->toPlainText());

    w.ModeTexte();
    EXPECT_FALSE(w.MemoDef()->isHidden());
    EXPECT_TRUE(w.MemoDefHTML()->isHidden());
    EXPECT_FALSE(w.PushButtonTexte()->isEnabled());
    EXPECT_EQ(w.MemoDef()->toPlainText(), normalised);

    // A second round trip changes nothing more.
    w.ModeVisuel();
    waitForEditor(w.MemoDefHTML());
    w.MemoDefHTML()->ExecuteJS();
    ASSERT_TRUE(whole.wait(20000));
    w.ModeTexte();
    EXPECT_EQ(w.MemoDef()->toPlainText(), normalised);
    EXPECT_EQ(w.MemoRef()->toPlainText(), "R\u00e9f");
}

TEST_F(VisualMode, FieldChoiceFollowsTheRights) {
    const struct {
        const char *name;
        bool def, ref, notes;
        qint64 focus;
        qint64 focusAfter;
        bool visual;
    } cases[] = {
        {"definition barred", false, true, true, 2, 3, true},
        {"references and notes barred", true, false, false, 3, 1, false},
        {"headword focused", true, true, true, 1, 1, false},
    };
    for (const auto &c : cases) {
        app.Redacteur = false;
        w.ValeurNouveau = 0;
        app.Dico_Def = c.def;
        app.Dico_Ref = c.ref;
        app.Dico_Notes = c.notes;
        app.MemoFocus = c.focus;
        w.ModeVisuel();
        // Back in text mode the definition's text area takes the focus; its focus handler,
        // when a focus event comes, makes it the field being edited.
        if (c.visual)
            EXPECT_EQ(app.MemoFocus, c.focusAfter) << c.name;
        else
            EXPECT_TRUE(app.MemoFocus == c.focusAfter || app.MemoFocus == 2) << c.name;
        EXPECT_EQ(w.RadioEditDef()->isEnabled(), c.def) << c.name;
        EXPECT_EQ(w.RadioEditRef()->isEnabled(), c.ref) << c.name;
        EXPECT_EQ(w.RadioEditNotes()->isEnabled(), c.notes) << c.name;
        EXPECT_EQ(w.MemoDef()->isHidden(), c.visual) << c.name;
        EXPECT_EQ(app.cssHTML.isEmpty(), !c.visual) << c.name;
        w.ModeTexte();
    }
}

TEST_F(VisualMode, AnEditorThatCannotStartGivesTheFieldBackWithAMessage) {
    testsupport::TempFolder empty;
    Quilletvw::setResourcesFolder(empty.path());
    w.MemoDef()->setPlainText("<p>texte</p>");
    testsupport::BoxReader boxes;
    w.ModeVisuel();
    ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, 20000));
    EXPECT_TRUE(boxes.text.contains("'ckeditor' subfolder not found in application folder"));
    EXPECT_FALSE(w.MemoDef()->isHidden());
    EXPECT_TRUE(w.MemoDefHTML()->isHidden());
    EXPECT_EQ(w.MemoDef()->toPlainText(), "<p>texte</p>");
}

TEST_F(VisualMode, AContentWithALostPartRestoresTheLastCompleteOne) {
    w.MemoNotes()->setPlainText("<p>notes</p>");
    app.MemoFocus = 4;
    w.ModeVisuel();
    Quillet *pane = w.MemoNotesHTML();
    waitForEditor(pane);
    const QString loaded = w.htmlStringUndoNOTES;
    testsupport::BoxReader boxes;
    pane->Quilletvw1()->runJavaScript(
        "(function() { var send = post; post = function(m) { if (m.indexOf('ckChunk0000=') !== 0) send(m); };"
        " chunkCKE('" +
        QString(5000, QChar('n')) + "'); post = send; })()");
    ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, 20000));
    EXPECT_TRUE(boxes.text.contains("Quillet chunks incomplete"));
    EXPECT_FALSE(w.MemoNotes()->isHidden());
    EXPECT_EQ(w.htmlStringUndoNOTES, loaded);
    EXPECT_EQ(w.MemoNotes()->toPlainText(), "<p>notes</p>");
}

// A pane sent back to text mode may still report its content: the text area, edited now as
// text, keeps its own.
TEST_F(VisualMode, ALateContentFromAHiddenPaneIsIgnored) {
    w.MemoDef()->setPlainText("<p>mot</p>");
    w.ModeVisuel();
    Quillet *pane = w.MemoDefHTML();
    waitForEditor(pane);
    w.ModeTexte();
    ASSERT_TRUE(pane->isHidden());
    w.MemoDef()->setPlainText("<p>mot tap\u00e9</p>");
    QSignalSpy late(pane, &Quillet::ckDataChanged);
    pane->Quilletvw1()->runJavaScript("chunkCKE(myCKE.getData() + '<p>tard</p>')");
    ASSERT_TRUE(waitUntil(
        [&] { return !late.isEmpty() && late.last().at(0).toString().contains("<p>tard</p>"); }, 20000));
    EXPECT_EQ(w.MemoDef()->toPlainText(), "<p>mot tap\u00e9</p>");
}

// Keys typed in the pane and the Text button pressed at once: the page has taken the keys, but
// the content messages they made are still on their way (held back here). The field gets all
// that was typed.
TEST_F(VisualMode, TheTextButtonKeepsWhatWasJustTypedInThePane) {
    w.MemoDef()->setPlainText("<p>mot</p>");
    w.ModeVisuel();
    Quillet *pane = w.MemoDefHTML();
    waitForEditor(pane);
    // The bound of the wait is not what this test is about: a loaded machine answers in time.
    pane->Quilletvw1()->wholeContentWaitMs = kSlowWaitMs;
    const QString typed = "abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(testsupport::typeWithContentHeldBack(pane, typed));
    w.PushButtonTexte()->click();
    ASSERT_TRUE(waitUntil([&] { return !w.MemoDef()->isHidden(); }, kSlowWaitMs));
    EXPECT_TRUE(pane->isHidden());
    EXPECT_TRUE(w.MemoDef()->toPlainText().contains(typed)) << qPrintable(w.MemoDef()->toPlainText());
}

// A page that gives no answer holds the switch only for a while, and the window takes input
// meanwhile; then the field goes to text mode with its last content and the user is told. The
// answer that comes afterwards changes nothing.
TEST_F(VisualMode, APageThatDoesNotAnswerEndsTheWaitWithAMessage) {
    w.MemoDef()->setPlainText("<p>mot</p>");
    w.ModeVisuel();
    Quillet *pane = w.MemoDefHTML();
    waitForEditor(pane);
    pane->Quilletvw1()->wholeContentWaitMs = 1000;
    const qint64 renderer = pane->Quilletvw1()->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    testsupport::BoxReader boxes;
    {
        testsupport::StoppedProcess stopped(renderer);
        w.PushButtonTexte()->click();
        w.PushButtonTexte()->click();  // pressed again while waiting: one wait, one message
        EXPECT_TRUE(w.MemoDef()->isHidden());
        w.ChampMot()->setText("a");
        QTest::keyClicks(w.ChampMot(), "b");
        EXPECT_EQ(w.ChampMot()->text(), "ab");
        ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, kSlowWaitMs));
    }
    EXPECT_TRUE(boxes.text.contains("unable to get CkEditor content")) << qPrintable(boxes.text);
    EXPECT_FALSE(w.MemoDef()->isHidden());
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(w.MemoDef()->toPlainText(), "<p>mot</p>");

    // The page answers again; its late answer to the request given up reaches no one.
    w.MemoDef()->setPlainText("<p>mot tap\u00e9</p>");
    ASSERT_EQ(testsupport::evaluateInEditor(pane, "1").toInt(), 1);
    EXPECT_EQ(w.MemoDef()->toPlainText(), "<p>mot tap\u00e9</p>");
    EXPECT_FALSE(w.MemoDef()->isHidden());
    EXPECT_EQ(boxes.count, 1);
}

TEST_F(VisualMode, AFocusedTextAreaOffersVisualModeWhenItsFieldMayBeEdited) {
    // A field is locked only outside editor mode, for a field the dictionary keeps, while an
    // existing entry is modified (mode 0).
    const struct {
        const char *memo;
        void (frmmain::*gotFocus)(QPlainTextEdit *);
        qint64 field;
        bool editorMode, fieldAllowed;
        qint64 editorKind;
        bool editable;
    } cases[] = {
        {"MemoDef", &frmmain::MemoDef_GotFocus, 2, true, false, 0, true},
        {"MemoRef", &frmmain::MemoRef_GotFocus, 3, false, false, 0, false},
        {"MemoNotes", &frmmain::MemoNotes_GotFocus, 4, false, true, 0, true},
        {"MemoDef", &frmmain::MemoDef_GotFocus, 2, false, false, 2, true},
        {"MemoDef", &frmmain::MemoDef_GotFocus, 2, false, false, 0, false},
    };
    for (const auto &c : cases) {
        auto *memo = w.control<QPlainTextEdit>(QLatin1String(c.memo));
        app.Redacteur = c.editorMode;
        app.Dico_Def = app.Dico_Ref = app.Dico_Notes = c.fieldAllowed;
        w.ValeurNouveau = c.editorKind;
        app.MemoFocus = 0;
        (w.*c.gotFocus)(memo);  // the handler of the field's focus event
        EXPECT_EQ(app.MemoFocus, c.field) << c.memo;
        EXPECT_EQ(w.PushButtonVisuel()->isEnabled(), c.editable) << c.memo;
        EXPECT_EQ(w.PopupBalises()->isEnabled(), c.editable) << c.memo;
    }
}
