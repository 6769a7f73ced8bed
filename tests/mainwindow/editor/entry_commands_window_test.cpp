// The new, modify and duplicate entry commands on the real window: the rights table (editor
// mode, the dictionary's right, the properties row), the refusal box, and what each command
// leaves in the editor when allowed.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"

namespace {

// The commands are private to the window: they are reached through their menu items.
class EntryCommandsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app.Msg_FonctionInterdite = QStringLiteral("Not allowed");
        app.Msg_DefReservee = QStringLiteral("Properties row");
        app.Str_Duplicata = QStringLiteral("(copy)");
        w.MIInsert()->setText(QStringLiteral("&Add entry"));
        w.MIEdit()->setText(QStringLiteral("&Modify entry"));
        w.MIDuplicate()->setText(QStringLiteral("&Duplicate"));
        // As in reading mode, where these items are on.
        for (QAction *item : {w.MIInsert(), w.MIEdit(), w.MIDuplicate()}) item->setEnabled(true);
        w.ChampMot()->setText(QStringLiteral("chat"));
        w.MemoDef()->setPlainText(QStringLiteral("felin"));
        w.setFieldText(mainwindow::FieldTag, QStringLiteral("9"));
        tagLabel()->setText(QStringLiteral("4"));
        app.CurrentID = 5;
    }
    QLabel *tagLabel() { return w.findChild<QLabel *>(QStringLiteral("LeTag")); }

    Verbaro app;
    frmmain w;
};

}  // namespace

TEST_F(EntryCommandsWindow, RightsDecideAndRefusalsShowTheCommandCaption) {
    enum Cmd { Add, Modify, Duplicate };
    const struct {
        Cmd command;
        bool redacteur, right, propertiesRow;
        const char *message;     // null: the editor opens
        qint64 taggedRowId = 1;  // the ID of the row whose tag label reads 2147483647
    } cases[] = {
        {Add, true, false, false, nullptr},
        {Add, false, true, false, nullptr},
        {Add, false, false, false, "Not allowed"},
        {Modify, true, false, false, nullptr},
        {Modify, false, true, false, nullptr},
        {Modify, false, false, false, "Not allowed"},
        {Modify, false, false, true, "Not allowed"},  // rights first
        {Modify, true, false, true, "Properties row"},
        {Duplicate, false, true, false, nullptr},
        {Duplicate, false, false, false, "Not allowed"},
        {Duplicate, false, true, true, "Properties row"},
        // Another row carrying the properties tag is never edited as an entry either: its page
        // does not fill the editing fields.
        {Modify, true, false, true, "Properties row", 7},
        {Duplicate, true, false, true, "Properties row", 7},
    };
    const char *titles[] = {"Add entry", "Modify entry", "Duplicate"};
    for (const auto &c : cases) {
        SetUp();
        w.setSaveMode(0);
        app.Redacteur = c.redacteur;
        app.Dico_Ajouter = c.command != Modify && c.right;
        app.Dico_Modifier = c.command == Modify && c.right;
        if (c.propertiesRow) {
            app.CurrentID = c.taggedRowId;
            tagLabel()->setText(QStringLiteral("2147483647"));
        }
        testsupport::BoxReader box;
        QAction *items[] = {w.MIInsert(), w.MIEdit(), w.MIDuplicate()};
        items[c.command]->trigger();
        const QString where =
            QStringLiteral("%1 %2 %3 %4").arg(c.command).arg(c.redacteur).arg(c.right).arg(c.propertiesRow);
        if (c.message) {
            EXPECT_EQ(box.count, 1) << qPrintable(where);
            EXPECT_EQ(box.title, QString::fromLatin1(titles[c.command])) << qPrintable(where);
            EXPECT_EQ(box.text, QString::fromLatin1(c.message)) << qPrintable(where);
            EXPECT_EQ(w.saveMode(), 0) << qPrintable(where);
            EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("chat")) << qPrintable(where);
        } else {
            EXPECT_EQ(box.count, 0) << qPrintable(where);
            EXPECT_EQ(w.saveMode(), c.command == Modify ? 101 : 100) << qPrintable(where);
            EXPECT_EQ(w.ValeurNouveau, c.command == Add      ? 1
                                       : c.command == Modify ? 0
                                                             : 2)
                << qPrintable(where);
        }
    }
}

TEST_F(EntryCommandsWindow, ModifyTakesTheShownEntrysCopiesUnlessRefused) {
    const auto touch = [](const QString &name) {
        QFile f(platform::tempFilePath(name));
        return f.open(QIODevice::WriteOnly);
    };
    const auto exists = [](const QString &name) { return QFile::exists(platform::tempFilePath(name)); };
    app.Session = QStringLiteral("run1");
    app.SoundFileName = QStringLiteral("cri.mp3");
    ASSERT_TRUE(touch(Verbaro::AssigneTempName(QStringLiteral("jpg"), 5)));
    ASSERT_TRUE(touch(Verbaro::AssigneTempName(QStringLiteral("mp3"), 5)));
    ASSERT_TRUE(touch(QStringLiteral("verbaro3temp.pdf")));  // left from an earlier edit

    // Refused on the properties row: nothing is deleted or moved.
    app.Redacteur = true;
    app.CurrentID = 1;
    tagLabel()->setText(QStringLiteral("2147483647"));
    {
        testsupport::BoxReader box;
        w.MIEdit()->trigger();
        EXPECT_EQ(box.count, 1);
    }
    EXPECT_TRUE(exists(QStringLiteral("verbaro3temp.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("verbaro3temp.jpg")));

    app.CurrentID = 5;
    tagLabel()->setText(QStringLiteral("4"));
    w.MIEdit()->trigger();
    EXPECT_TRUE(exists(QStringLiteral("verbaro3temp.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("verbaro3temp.mp3")));
    EXPECT_FALSE(exists(QStringLiteral("verbaro3temp.wav")));
    EXPECT_FALSE(exists(QStringLiteral("verbaro3temp.pdf")));
    EXPECT_FALSE(exists(Verbaro::AssigneTempName(QStringLiteral("jpg"), 5)));
    w.SupprimeBasicTempFiles();
    EXPECT_FALSE(exists(QStringLiteral("verbaro3temp.jpg")));
}

TEST_F(EntryCommandsWindow, EachCommandPreparesTheFieldsOfItsEdit) {
    app.Redacteur = true;
    w.MIInsert()->trigger();
    for (qint64 field = 1; field <= 5; ++field) EXPECT_TRUE(w.fieldText(field).isEmpty()) << field;

    SetUp();
    w.ImgModifiee = w.SonModifie = w.PDFModifie = true;
    w.MIEdit()->trigger();
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("chat"));
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("felin"));
    EXPECT_EQ(w.fieldText(mainwindow::FieldTag), QStringLiteral("4"));  // the tag of the shown entry
    EXPECT_FALSE(w.ImgModifiee || w.SonModifie || w.PDFModifie);
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("BoutonSaveAndNext"))->isEnabled());

    SetUp();
    w.MIDuplicate()->trigger();
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("chat (copy)"));
    EXPECT_EQ(w.fieldText(mainwindow::FieldTag), QStringLiteral("4"));
}

namespace {
// A window whose editor switch leaves the headword field locked.
class LockedHeadwordWindow : public frmmain {
public:
    void DicoEdit(qint64 mode) override {
        frmmain::DicoEdit(mode);
        ChampMot()->setEnabled(false);
    }
};
}  // namespace

// The duplicate marks the headword as a copy and gives it the keyboard only where the field is
// open: a locked one keeps its text and the focus stays where it was.
TEST(DuplicateEntry, ALockedHeadwordKeepsItsTextAndTakesNoFocus) {
    Verbaro app;
    app.Redacteur = true;
    app.Str_Duplicata = QStringLiteral("(copy)");
    app.CurrentID = 5;
    LockedHeadwordWindow w;
    w.MIDuplicate()->setEnabled(true);
    w.ChampMot()->setText(QStringLiteral("chat"));
    w.findChild<QLabel *>(QStringLiteral("LeTag"))->setText(QStringLiteral("4"));
    w.show();
    w.MIDuplicate()->trigger();
    EXPECT_EQ(w.ValeurNouveau, 2);
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("chat"));
    EXPECT_NE(w.focusWidget(), w.ChampMot());
    EXPECT_EQ(w.fieldText(mainwindow::FieldTag), QStringLiteral("4"));
}
