// The entry editor's actions on the real window over a real dictionary: undo and redo in the
// five fields, find in a field, a pasted address made into a link, a picture from disk put into
// the pictures folder, and the cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/verbaro.h"
#include "dictionary/attachments/pending_attachments.h"
#include "mainwindow/editor_window_fixture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/temp_folder.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

using mainwindow::FieldDef;
using mainwindow::FieldMot;
using mainwindow::FieldNotes;
using mainwindow::FieldRef;
using mainwindow::FieldTag;

// Starts a test with a two-entry dictionary and "banane" selected but the editor still closed. A
// test that needs the fields opens them itself, with ModifieDef() or the insert menu, so the state
// right after opening can be checked too.
class EditorActions : public testsupport::EditorWindowTest {
protected:
    void SetUp() override {
        openForEditing({{QStringLiteral("banane"), QStringLiteral("jaune"), QStringLiteral("r"),
                         QStringLiteral("n"), 2, 1},
                        {QStringLiteral("cerise"), QStringLiteral("rouge"), QString(), QString(), 0, 1}});
        select(QStringLiteral("banane"));
    }
    // The caret position (or selection start) of a field's control.
    qint64 caret(qint64 field) {
        // FieldNotes has no case of its own: it falls to the default, so a number outside the five
        // fields would also read the notes. Pass only the five constants.
        switch (field) {
            case FieldMot:
                return w.ChampMot()->cursorPosition();
            case FieldTag:
                return w.control<QLineEdit>(QStringLiteral("ChampTag"))->cursorPosition();
            case FieldDef:
                return w.MemoDef()->textCursor().position();
            case FieldRef:
                return w.MemoRef()->textCursor().position();
            default:
                return w.MemoNotes()->textCursor().position();
        }
    }

    // The selection of a text area: start and length.
    static std::pair<int, int> selection(QPlainTextEdit *memo) {
        // selectionStart() is the lower end whichever way the selection was made, so the pair does
        // not depend on direction: positions 5 to 11 give {5, 6}, and a bare caret gives a length
        // of 0.
        const QTextCursor c = memo->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
};

// Takes each field through the same script and compares the text, the caret and both stacks after
// the steps. snapshots() lists the newest first, which the expected lists below rely on.
TEST_F(EditorActions, UndoAndRedoWalkEachFieldsOwnHistory) {
    w.ModifieDef();
    ASSERT_TRUE(w.MemoDef()->isVisible());
    const qint64 fields[] = {FieldMot, FieldDef, FieldRef, FieldNotes, FieldTag};
    // Right after the opening there is nothing to undo or redo anywhere.
    for (qint64 f : fields) {
        // The text is read back after both calls because an undo or redo on an empty stack must
        // not blank the field.
        const QString before = w.fieldText(f);
        w.AnnuleSaisie(f);
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), before) << f;
    }
    // The focus is parked in one field before the loop, so that the check after it shows whether
    // working on another field's history pulled the focus away.
    w.MemoRef()->setFocus();
    for (qint64 f : fields) {
        SCOPED_TRACE(f);
        // The tag field puts back text that is not a number, so it gets digits where the other
        // fields get words.
        const QString first = f == FieldTag ? QStringLiteral("12") : QStringLiteral("un");
        const QString second = f == FieldTag ? QStringLiteral("123") : QStringLiteral("un deux");
        const QString third = f == FieldTag ? QStringLiteral("7") : QStringLiteral("trois");
        w.setFieldText(f, first);
        // AssigneUndo() stores the field's present text, so it is called before the change it
        // should protect. After both calls the undo stack is {un, un}.
        w.AssigneUndo(f);
        w.AssigneUndo(f);  // two equal snapshots are two steps
        w.setFieldText(f, second);
        // The undo first puts the present text, "un deux", on the redo stack, then takes "un" off
        // the undo stack. That leaves one snapshot on each side.
        w.AnnuleSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_EQ(caret(f), first.size());
        EXPECT_EQ(w.undoStackOf(f)->snapshots(), QStringList{first});
        EXPECT_EQ(w.redoStackOf(f)->snapshots(), QStringList{second});
        // This step swaps "un" for an equal "un": the text looks unchanged, but the undo stack is
        // now empty and the redo stack holds {un, un deux}.
        w.AnnuleSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_TRUE(w.undoStackOf(f)->isEmpty());
        // An undo with an empty stack must not add to the redo stack either, or the two redo steps
        // below would not end with it empty.
        w.AnnuleSaisie(f);  // nothing left
        EXPECT_EQ(w.fieldText(f), first);

        // An edit after the undo keeps the redo history.
        w.AssigneUndo(f);
        w.setFieldText(f, third);
        // The redo saves "trois" for undo before it puts "un" back, so the undo stack goes from
        // {un} to {trois, un}. The next redo adds "un" in front and shows "un deux".
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_EQ(caret(f), first.size());
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), second);
        EXPECT_TRUE(w.redoStackOf(f)->isEmpty());
        EXPECT_EQ(w.undoStackOf(f)->snapshots(), (QStringList{first, third, first}));
    }
    // The other fields' histories are their own; neither step moved the focus.
    EXPECT_TRUE(w.MemoRef()->hasFocus());

    // Numbers outside the five fields change nothing.
    const QString def = w.fieldText(FieldDef);
    // 0 and 6 lie just outside the field numbers, and 10 and -1 further off. The calls cover both
    // the storing and the stepping functions, since each has to cope with a number that has no
    // stack.
    for (qint64 f : {0, 6, 10, -1}) {
        w.AssigneUndo(f);
        w.AssigneRedo(f);
        w.AssigneUndoLess(f);
        w.AssigneRedoLess(f);
        w.AnnuleSaisie(f);
        w.RefaisSaisie(f);
    }
    EXPECT_EQ(w.fieldText(FieldDef), def);
    // The count is still the three snapshots left by the loop, {un, trois, un}, so none of the
    // stray calls fell through to the definition's stack.
    EXPECT_EQ(w.MemoDefUndo.size(), 3);

    // Dropping the newest snapshot by hand, as the find-and-replace window does after a run.
    w.AssigneUndoLess(FieldDef);
    EXPECT_EQ(w.MemoDefUndo.snapshots(), (QStringList{"trois", "un"}));
    // The redo stack is empty at this point, so storing one snapshot and dropping it must leave it
    // empty again.
    w.AssigneRedo(FieldDef);
    w.AssigneRedoLess(FieldDef);
    EXPECT_TRUE(w.MemoDefRedo.isEmpty());

    // Opening the editor again starts every history afresh.
    w.ActionBoutonAnnuler();
    // The definition still has two undo snapshots when the editor closes. Without them the
    // emptiness checks after reopening would prove nothing for that field.
    ASSERT_FALSE(w.MemoDef()->isVisible());
    w.ModifieDef();
    for (qint64 f : fields) {
        EXPECT_TRUE(w.undoStackOf(f)->isEmpty()) << f;
        EXPECT_TRUE(w.redoStackOf(f)->isEmpty()) << f;
    }
}

// The notes hold the word at 0, 16 and 32, once in capitals, so the expected positions also show
// that case is ignored. Line breaks count as one character each.
TEST_F(EditorActions, FindNextAndPreviousSelectInTheFieldAndNeverWrap) {
    w.ModifieDef();
    QPlainTextEdit *notes = w.MemoNotes();
    notes->setPlainText(QStringLiteral("Chat, chien.\nUn CHAT noir\net un chat."));
    // The definition contains the same word, so a search that reached beyond the notes would have
    // something to find there.
    w.MemoDef()->setPlainText(QStringLiteral("chat"));
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(11, QTextCursor::KeepAnchor);  // " chien"
    notes->setTextCursor(cursor);
    {
        testsupport::PromptAnswers answers({QStringLiteral("chat")});
        w.BoutonRechercherNotes()->click();
        EXPECT_EQ(answers.prompts, QStringList{app.StrTip_ChampChercher});
    }
    // The search starts at the beginning, whatever was selected.
    EXPECT_EQ(selection(notes), std::make_pair(0, 4));
    EXPECT_EQ(w.focusWidget(), notes);  // the window may not be active again yet
    EXPECT_TRUE(w.FindSearchTextNotes && w.MenuContextuelNotesSuivant);
    // The counter is the rank of the selected occurrence, starting at 1. It goes up with next and
    // down with previous, as the later checks for 3 and 2 show.
    EXPECT_EQ(w.OrdreOccurenceNotes, 1);
    EXPECT_FALSE(w.FindSearchTextDef);  // the other fields keep their own state

    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));
    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(32, 4));
    EXPECT_EQ(w.OrdreOccurenceNotes, 3);
    {
        testsupport::PromptAnswers answers;
        w.NextOccurenceNotes();  // no wrap-around: the box, and next is no longer offered
        EXPECT_EQ(answers.messages,
                  QStringList{app.Str_Information + QLatin1Char('|') + app.Msg_AucuneOccurence});
    }
    EXPECT_EQ(selection(notes), std::make_pair(32, 4));
    EXPECT_FALSE(w.MenuContextuelNotesSuivant);
    // Going back starts from the selection that the failed search left in place, so it finds 16
    // rather than 32 again, and next is offered once more.
    w.PreviousOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));
    EXPECT_EQ(w.OrdreOccurenceNotes, 2);
    EXPECT_TRUE(w.MenuContextuelNotesSuivant && w.MenuContextuelNotesPrecedent);
    w.PreviousOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(0, 4));
    EXPECT_FALSE(w.MenuContextuelNotesPrecedent);

    // With the caret moved just before an occurrence, next selects that one.
    cursor.setPosition(15);
    notes->setTextCursor(cursor);
    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));

    // A cancelled prompt clears the field's search quietly.
    {
        // A null string stands for a cancelled prompt, here and in the file dialogs further down.
        testsupport::PromptAnswers answers({QString()});
        w.ChercheOccurenceNotes();
        EXPECT_TRUE(answers.messages.isEmpty());
    }
    EXPECT_TRUE(w.searchTextNotes.isEmpty());
    EXPECT_FALSE(w.MenuContextuelNotesSuivant || w.MenuContextuelNotesPrecedent || w.FindSearchTextNotes);
}

// Positions 5 to 13 cover "aussi", the line break and "la", eight characters in all. The selection
// spans two lines on purpose.
TEST_F(EditorActions, TheReplaceButtonHandsOverTheFieldAndItsSelection) {
    w.ModifieDef();
    w.MemoRef()->setPlainText(QStringLiteral("voir aussi\nla suite"));
    QTextCursor cursor = w.MemoRef()->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    w.MemoRef()->setTextCursor(cursor);
    // A leftover value is set first, so the check fails if the button does not write the
    // selection.
    app.MemoSelText = QStringLiteral("old");
    w.BoutonRemplacerRef()->click();
    // QTextCursor::selectedText() gives a line break as U+2029, while a plain newline is expected
    // here, so the text handed over must have been converted. left(8) leaves whatever follows the
    // selection unchecked.
    EXPECT_EQ(app.MemoSelText.left(8), QStringLiteral("aussi\nla"));
}

// The address has an ampersand and quotes because they are treated differently in the two places.
// The ampersand becomes &amp; in both, but a quote becomes %27 only inside href, where a bare one
// would end the single-quoted attribute. Answer 2 also changes the scheme to exts in both places.
TEST_F(EditorActions, APastedAddressBecomesTheLinkTheUserChooses) {
    const QString address = QStringLiteral("https://exemple.org/a?b=1&c='x'");
    const struct {
        const char *answer;
        QString expected;
    } cases[] = {
        {"1",
         QStringLiteral(
             "<a href='https://exemple.org/a?b=1&amp;c=%27x%27'>https://exemple.org/a?b=1&amp;c='x'</a>")},
        {"2", QStringLiteral(
                  "<a href='exts://exemple.org/a?b=1&amp;c=%27x%27'>exts://exemple.org/a?b=1&amp;c='x'</a>")},
        {"3", address},
        {"close", address},
    };
    for (const auto &c : cases) {
        testsupport::PromptAnswers answers({QString::fromLatin1(c.answer)});
        EXPECT_EQ(w.FaisLienSiNecessaire(address), c.expected) << c.answer;
        EXPECT_EQ(answers.questions,
                  QStringList{app.Msg_FaireLien + QLatin1Char('|') + app.Msg_InfoCopieLien});
    }
    // A text that is not one address is pasted without a question.
    testsupport::PromptAnswers none;
    // The trailing line break alone is enough to make this more than one address, and it must come
    // back intact.
    EXPECT_EQ(w.FaisLienSiNecessaire(QStringLiteral("http://a.org\n")), QStringLiteral("http://a.org\n"));
    EXPECT_TRUE(none.questions.isEmpty());
}

QString writePicture(const QString &path, int width, int height, QColor colour) {
    testsupport::writeFile(path, testsupport::pictureBytes(width, height, colour));
    return path;
}

// Runs OuvrirImageLocale() through its outcomes in sequence. The blocks share one pictures folder
// and build on each other's files, so their order matters: the replace cases need the copy made
// earlier, and the block that deletes the folder has to come last.
TEST_F(EditorActions, APictureFromDiskIsCopiedIntoThePicturesFolder) {
    w.ModifieDef();
    const QString folder = dir.file(QStringLiteral("t_img"));
    // The name has a space, an apostrophe and a capital extension, so a copy that tidied the name
    // would be noticed.
    const QString source = writePicture(dir.file(QStringLiteral("ailleurs/Ma Photo'1.PNG")), 30, 20, Qt::red);
    // The folder does not exist yet, and GetPathImg() answers with an empty string until it does,
    // rather than creating it.
    EXPECT_EQ(w.GetPathImg(), QString());
    EXPECT_FALSE(w.TesteDossierImage(w.MemoDef()));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(w.GetPathImg(), folder);
    EXPECT_TRUE(w.TesteDossierImage(w.MemoDef()));
    const QString copy = folder + QStringLiteral("/Ma Photo'1.PNG");

    {  // Cancelling the dialog: nothing at all.
        // 77 matches no picture used here, so finding it afterwards shows that a cancelled dialog
        // did not touch the recorded size.
        w.LargeurImgLocale = 77;
        testsupport::PromptAnswers answers({QString()});
        EXPECT_EQ(w.OuvrirImageLocale(), QString());
        ASSERT_EQ(answers.dialogs.size(), 1);
        EXPECT_TRUE(answers.dialogs[0].endsWith(QLatin1Char('|') + folder)) << qPrintable(answers.dialogs[0]);
        EXPECT_TRUE(answers.messages.isEmpty());
        EXPECT_EQ(w.LargeurImgLocale, 77);
    }
    {  // The picture is copied under its own name, its size recorded.
        testsupport::PromptAnswers answers({source});
        EXPECT_EQ(w.OuvrirImageLocale(), QStringLiteral("Ma Photo'1.PNG"));
        EXPECT_EQ(testsupport::fileBytes(copy), testsupport::fileBytes(source));
        EXPECT_EQ(w.LargeurImgLocale, 30);
        EXPECT_EQ(w.HauteurImgLocale, 20);
        // Hidden files are listed as well, so a temporary file left behind by the copying would
        // show up.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Ma Photo'1.PNG"});
    }
    // A picture of the same name: replaced only on the first button.
    writePicture(source, 40, 10, Qt::blue);
    // The source has just been rewritten as a 40 by 10 blue picture while the folder still holds
    // the red one. The bytes kept here tell a refused replacement from one that went through.
    const QByteArray before = testsupport::fileBytes(copy);
    for (const char *answer : {"2", "close"}) {
        testsupport::PromptAnswers answers({source, QString::fromLatin1(answer)});
        EXPECT_EQ(w.OuvrirImageLocale(), QString()) << answer;
        EXPECT_EQ(answers.questions, QStringList{app.Str_Remplacer + app.Str_Interrogation +
                                                 QLatin1Char('|') + app.Msg_ImageExiste});
        EXPECT_EQ(testsupport::fileBytes(copy), before) << answer;
    }
    {
        testsupport::PromptAnswers answers({source, QStringLiteral("1")});
        EXPECT_EQ(w.OuvrirImageLocale(), QStringLiteral("Ma Photo'1.PNG"));
        EXPECT_EQ(testsupport::fileBytes(copy), testsupport::fileBytes(source));
        EXPECT_EQ(w.LargeurImgLocale, 40);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Ma Photo'1.PNG"});
    }
    {  // A picture already in the folder is taken as it is.
        // The chosen file and its destination are the same file here, so a plain test for an
        // existing name would wrongly ask whether to replace it.
        const QString inside = writePicture(folder + QStringLiteral("/dedans.png"), 5, 6, Qt::green);
        testsupport::PromptAnswers answers({inside});
        EXPECT_EQ(w.OuvrirImageLocale(), QStringLiteral("dedans.png"));
        EXPECT_TRUE(answers.questions.isEmpty());
        EXPECT_EQ(w.HauteurImgLocale, 6);
    }
    {  // A file that is no picture: nothing is copied.
        const QString fake = dir.file(QStringLiteral("ailleurs/faux.png"));
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The extension says PNG but the content is text, so the decision has to come from reading
        // the file.
        f.write("pas une image");
        f.close();
        testsupport::PromptAnswers answers({fake});
        EXPECT_EQ(w.OuvrirImageLocale(), QString());
        EXPECT_EQ(answers.messages.size(), 1);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/faux.png")));
    }
    {  // A picture whose file is cut short or damaged after a sound header: refused, nothing copied.
        const QByteArray whole = testsupport::pictureBytes(300, 200, Qt::red, "PNG");
        QByteArray damaged = whole;
        // Overwrites 40 bytes in the middle and keeps the length, so the PNG signature and size at
        // the start stay readable. Only decoding the whole picture reveals the damage. The other
        // variant loses its last 30 bytes, which include the 12-byte end chunk.
        damaged.replace(damaged.size() / 2, 40, QByteArray(40, 'x'));
        for (const QByteArray &bytes : {whole.left(whole.size() - 30), damaged}) {
            const QString bad = dir.file(QStringLiteral("ailleurs/abimee.png"));
            testsupport::writeFile(bad, bytes);
            testsupport::PromptAnswers answers({bad});
            EXPECT_EQ(w.OuvrirImageLocale(), QString());
            ASSERT_EQ(answers.messages.size(), 1);
            EXPECT_TRUE(answers.messages[0].contains(app.Msg_OperationImpossible));
            EXPECT_TRUE(answers.messages[0].endsWith(QDir::toNativeSeparators(bad)));
            EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/abimee.png")));
        }
    }
    {  // A sub-folder bearing the picture's name.
        const QString other = writePicture(dir.file(QStringLiteral("ailleurs/sous.png")), 2, 2, Qt::black);
        // A folder already has the name the copy would take, so it can be neither written nor
        // replaced like a file. The message names the pictures folder instead of asking to
        // replace.
        ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/sous.png")));
        testsupport::PromptAnswers answers({other});
        EXPECT_EQ(w.OuvrirImageLocale(), QString());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(
            answers.messages[0].startsWith(app.Str_Attention + QLatin1Char('|') + app.Msg_ImagesLocalesDans));
        EXPECT_TRUE(answers.messages[0].endsWith(folder));
    }
    {  // The folder removed while the dialog was open.
        testsupport::PromptAnswers answers({source});
        // The hook runs before the dialog returns its choice, so the folder is there when the
        // dialog opens and gone when the copy is due. A check made only beforehand would miss
        // this.
        answers.beforeChoosing = [&] { QDir(folder).removeRecursively(); };
        EXPECT_EQ(w.OuvrirImageLocale(), QString());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_OperationImpossible));
        EXPECT_TRUE(answers.messages[0].endsWith(folder));
        EXPECT_FALSE(QFile::exists(copy));
    }
}

TEST_F(EditorActions, TheInsertButtonsWorkOnTheDefinition) {
    w.ModifieDef();
    w.MemoNotes()->setFocus();
    // Both the focus and MemoFocus point at the notes beforehand, so the button has to move both
    // to the definition.
    app.MemoFocus = FieldNotes;
    w.BoutonInsererligneDef()->click();
    EXPECT_EQ(app.MemoFocus, FieldDef);
    EXPECT_EQ(w.focusWidget(), w.MemoDef());
}

TEST_F(EditorActions, CancellingDropsWhatTheEditPreparedAndShowsTheEntryAgain) {
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew);
        if (isNew) {
            // QAction::trigger() does nothing on a disabled action, so the item is enabled by hand
            // before it is used.
            w.MIInsert()->setEnabled(true);
            w.MIInsert()->trigger();
        } else {
            w.ModifieDef();
        }
        ASSERT_TRUE(w.MemoDef()->isVisible());
        w.ChampMot()->setText(QStringLiteral("nouveau"));
        QMediaPlayer sound;
        // The player is a local of this pass, so app.SoundDef is cleared further down before the
        // player goes out of scope.
        app.SoundDef = &sound;
        app.ImgFileNameProv = QStringLiteral("a.jpg");
        app.SoundFileNameProv = QStringLiteral("b.wav");
        app.pdfFileNameProv = QStringLiteral("c.pdf");
        for (const QString &name : dico::pendingNames()) {
            QFile f(platform::tempFilePath(name));
            // Opening for writing creates an empty file, and f closes it at the end of each pass.
            // The files therefore exist and are closed when the cancel has to delete them.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
        EXPECT_FALSE(w.MemoDef()->isVisible());
        for (const QString &name : dico::pendingNames())
            EXPECT_FALSE(QFile::exists(platform::tempFilePath(name))) << qPrintable(name);
        EXPECT_TRUE(app.ImgFileNameProv.isEmpty() && app.SoundFileNameProv.isEmpty() &&
                    app.pdfFileNameProv.isEmpty());
        // A new entry's sound is forgotten; a modified entry keeps its own.
        EXPECT_EQ(app.SoundDef.isNull(), isNew);
        app.SoundDef.clear();
        EXPECT_EQ(
            app.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro WHERE mot = 'nouveau'")).toInt(), 0);
        // After a cancelled new entry too, the current entry is "banane" again, the one selected
        // before the editor opened.
        EXPECT_EQ(app.CurrentID,
                  app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'banane'")).toLongLong());
    }
}

}  // namespace
