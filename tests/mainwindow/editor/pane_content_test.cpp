// Every way out of a field's rich-text pane that reads the field, through the real window over
// a real dictionary file with the real editor page: the keys typed last, whose content messages
// are still on their way from the page, reach the field and the stored entry; an answer the
// page no longer owes changes nothing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <functional>

#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/editor_window_fixture.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "support/box_reader.h"
#include "support/editor_page.h"
#include "support/prompt_answers.h"
#include "support/stopped_process.h"
#include "support/wait_until.h"

namespace {

QByteArray jpeg() {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

class PaneContent : public testsupport::EditorWindowTest {
protected:
    void SetUp() override {
        Quilletvw::setResourcesFolder(testsupport::binaryDir());
        QDir().mkpath(platform::specialFolder(platform::SpecialFolder::Pictures));
        std::vector<dico::EntryValues> entries;
        for (const char *word : {"abricot", "banane", "cerise", "datte", "figue", "goyave", "kiwi", "mangue"})
            entries.push_back({QLatin1String(word), QStringLiteral("fruit"), QString(), QString(), 0, 1});
        openForEditing(entries);
        app.Dico_Image = app.Dico_Son = app.Dico_PDF = true;
    }

    bool editing() const { return w.controlNamed(QStringLiteral("BoutonAnnuler"))->isVisible(); }
    QString storedDef(const QString &headword) const {
        return app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = ?"), {headword}).toString();
    }
    QPushButton *button(const char *name) { return w.control<QPushButton>(QLatin1String(name)); }

    // The definition of the listed entry open in its pane by the command, the editor ready.
    void openInPane(const QString &headword, QAction *command) {
        select(headword);
        command->trigger();
        ASSERT_TRUE(editing());
        app.MemoFocus = mainwindow::FieldDef;
        w.ModeVisuel();
        ASSERT_TRUE(testsupport::waitForEditorPage(w.MemoDefHTML()));
        // How long the page may take is not what these tests are about.
        w.MemoDefHTML()->Quilletvw1()->wholeContentWaitMs = kSlowWaitMs;
    }
    // Types at the end of the pane once the page has stopped sending its content: the page
    // holds the keys, the field does not, as when their messages are still on their way.
    void typeHeldBack(Quillet *pane, const QString &typed) {
        ASSERT_TRUE(testsupport::typeWithContentHeldBack(pane, typed));
        ASSERT_FALSE(w.MemoDef()->toPlainText().contains(typed));
    }
};

}  // namespace

// Each way that leaves the pane or reads its field, pressed at once after the keys: what was
// typed is in the field it reads, and so in the entry stored.
TEST_F(PaneContent, EveryWayOutOfThePaneKeepsTheLastKeys) {
    const QString picture = dir.file("photo.jpg");
    QImage(80, 60, QImage::Format_RGB32).save(picture, "JPG");
    enum class Then { Nothing, Save, Cancel };
    const struct {
        const char *headword;
        bool duplicate;
        std::function<void()> press;
        std::function<bool()> done;
        Then then;
        const char *storedAs;
    } cases[] = {
        {"abricot", false, [&] { button("BoutonEnregistrer")->click(); }, [&] { return !editing(); },
         Then::Nothing, "abricot"},
        {"banane", false, [&] { button("BoutonSaveAndNext")->click(); },
         [&] { return editing() && w.ChampMot()->text() == "cerise"; }, Then::Cancel, "banane"},
        {"cerise", true, [&] { button("BoutonDuplicateAgain")->click(); },
         [&] { return !storedDef("cerise (duplicata)").isEmpty() && editing(); }, Then::Cancel,
         "cerise (duplicata)"},
        // Ctrl+S in the headword, answered Yes.
        {"datte", false,
         [&] {
             testsupport::PromptAnswers answers({QStringLiteral("2")});
             QTest::keyClick(w.ChampMot(), Qt::Key_S, Qt::ControlModifier);
         },
         [&] { return !editing(); }, Then::Nothing, "datte"},
        // The field buttons: the references shown, the definition keeps its keys.
        {"figue", false, [&] { w.RadioEditRef()->click(); }, [&] { return w.MemoRefHTML()->isVisible(); },
         Then::Save, "figue"},
        // A picture attached in visual mode: the fields go to text mode and the pane is loaded
        // again from its field.
        {"goyave", false,
         [&] {
             testsupport::PromptAnswers answers({picture});
             w.OpenImage()->click();
             ASSERT_TRUE(
                 waitUntil([&] { return answers.allUsed() && w.DeleteImage()->isVisible(); }, kSlowWaitMs));
         },
         [&] { return w.MemoDefHTML()->isVisible(); }, Then::Save, "goyave"},
        // The picture removed in visual mode: the pane is loaded again from its field.
        {"kiwi", false,
         [&] {
             ASSERT_TRUE(w.DeleteImage()->isVisible());
             w.DeleteImage()->click();
         },
         [&] { return !w.DeleteImage()->isVisible(); }, Then::Save, "kiwi"},
    };
    ASSERT_EQ(
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'kiwi.jpg' WHERE mot = 'kiwi'"),
                        {jpeg()}),
        1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headword);
        openInPane(QLatin1String(c.headword), c.duplicate ? w.MIDuplicate() : w.MIEdit());
        const QString typed = QStringLiteral("tape") + QLatin1String(c.headword);
        typeHeldBack(w.MemoDefHTML(), typed);
        c.press();
        ASSERT_TRUE(waitUntil(c.done, kSlowWaitMs));
        if (c.then == Then::Save) {
            EXPECT_TRUE(w.MemoDef()->toPlainText().contains(typed)) << qPrintable(w.MemoDef()->toPlainText());
            button("BoutonEnregistrer")->click();
            ASSERT_TRUE(waitUntil([&] { return !editing(); }, kSlowWaitMs));
        } else if (c.then == Then::Cancel) {
            button("BoutonAnnuler")->click();
        }
        ASSERT_FALSE(editing());
        EXPECT_TRUE(storedDef(QLatin1String(c.storedAs)).contains(typed))
            << qPrintable(storedDef(QLatin1String(c.storedAs)));
    }
    EXPECT_FALSE(app.SaveDefFromVisual);
}

// Saved as soon as the pane is shown, before its editor has started: nothing can have been
// typed in it, and the save is made at once.
TEST_F(PaneContent, ASaveBeforeTheEditorStartsIsMadeAtOnce) {
    select(QStringLiteral("banane"));
    w.MIEdit()->trigger();
    w.ChampMot()->setText(QStringLiteral("bananes"));
    app.MemoFocus = mainwindow::FieldDef;
    w.ModeVisuel();
    ASSERT_FALSE(w.MemoDefHTML()->editorStarted());
    button("BoutonEnregistrer")->click();
    EXPECT_FALSE(editing());
    EXPECT_EQ(storedDef(QStringLiteral("bananes")), QStringLiteral("fruit"));
}

// A page that gives no answer: the save waits only a while, and what is pressed meanwhile is
// dropped; then the field goes back to text mode with its last content, the user is told, and
// nothing is stored.
TEST_F(PaneContent, ASaveThePageDoesNotAnswerStoresNothing) {
    openInPane(QStringLiteral("banane"), w.MIEdit());
    Quillet *pane = w.MemoDefHTML();
    pane->Quilletvw1()->wholeContentWaitMs = 1000;
    w.ChampMot()->setText(QStringLiteral("bananes"));
    testsupport::BoxReader boxes;
    {
        testsupport::StoppedProcess stopped(pane->Quilletvw1()->page()->renderProcessPid());
        button("BoutonEnregistrer")->click();
        button("BoutonEnregistrer")->click();
        EXPECT_TRUE(editing());
        // Another field chosen meanwhile is not: its button does not stay checked.
        w.RadioEditRef()->click();
        EXPECT_TRUE(w.RadioEditDef()->isChecked());
        EXPECT_FALSE(w.RadioEditRef()->isChecked());
        ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, kSlowWaitMs));
    }
    EXPECT_TRUE(boxes.text.contains("unable to get CkEditor content")) << qPrintable(boxes.text);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("fruit"));
    ASSERT_TRUE(testsupport::evaluateInEditor(pane, "1").isValid());  // the page answers again
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(storedDef(QStringLiteral("bananes")), QString());
}

// The edit is cancelled while the page is slow to answer, and the next entry is opened in the
// same pane: the late answer belongs to the page gone, and changes neither the new field nor
// what the user does next.
TEST_F(PaneContent, TheAnswerOfAPageGoneReachesNoOne) {
    openInPane(QStringLiteral("banane"), w.MIEdit());
    Quillet *pane = w.MemoDefHTML();
    typeHeldBack(pane, QStringLiteral("perdu"));
    testsupport::BoxReader boxes;
    {
        testsupport::StoppedProcess stopped(pane->Quilletvw1()->page()->renderProcessPid());
        button("BoutonEnregistrer")->click();
        button("BoutonAnnuler")->click();
        ASSERT_FALSE(editing());
        select(QStringLiteral("cerise"));
        w.MIEdit()->trigger();
        w.ChampMot()->setText(QStringLiteral("cerises"));
        w.ModeVisuel();
    }
    ASSERT_TRUE(testsupport::waitForEditorPage(pane));
    ASSERT_TRUE(testsupport::evaluateInEditor(pane, "1").isValid());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.MemoDef()->toPlainText().contains("perdu")) << qPrintable(w.MemoDef()->toPlainText());
    button("BoutonEnregistrer")->click();
    ASSERT_TRUE(waitUntil([&] { return !editing(); }, kSlowWaitMs));
    EXPECT_EQ(storedDef(QStringLiteral("cerises")), QStringLiteral("<p>fruit</p>"));
    EXPECT_EQ(storedDef(QStringLiteral("banane")), QStringLiteral("fruit"));
    EXPECT_EQ(boxes.count, 0);
}
