// Adding, modifying, duplicating and deleting entries through the real window over a real
// dictionary file: the editor's save button and the delete command, the refusals that keep the
// editor open, and the list that shows the result as a refill would.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/verbaro.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/restore.h"
#include "dictionary/entries/entry_save.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/alphabet_listing.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"
#include "support/during_transaction.h"
#include "support/list_rows.h"
#include "support/wait_until.h"

namespace {

class EntrySavesWindow : public ::testing::Test {
protected:
    EntrySavesWindow() { i18n::SwitchLanguage(app, 1); }

    void open(bool editorMode = true) {
        open({{QStringLiteral("banane"), QStringLiteral("fruit jaune"), QString(), QString(), 2, 1},
              {QStringLiteral("cerise"), QStringLiteral("fruit rouge"), QString(), QString(), 0, 1},
              {QStringLiteral("abricot"), QStringLiteral("fruit orange"), QString(), QString(), 0, 1}},
             1, editorMode);
    }
    void open(const std::vector<dico::EntryValues> &entries, qint64 langue, bool editorMode = true) {
        const QString path =
            testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"), entries, langue);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        app.Redacteur = editorMode;
        w.resize(1000, 700);
        w.show();
        w.DicoRead();
        w.RefreshDico(1);
    }
    QStringList listed() const {
        QStringList out;
        for (int r = 0; r < w.listModel()->rowCount(); ++r) out << w.listModel()->entry(r).headword;
        return out;
    }
    QString selectedWord() const {
        const QModelIndexList rows = w.ListeMots()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : w.listModel()->entry(rows.first().row()).headword;
    }
    void select(const QString &headword) {
        const int row = listed().indexOf(headword);
        ASSERT_GE(row, 0) << qPrintable(headword);
        w.ListeMots()->selectRow(row);
        w.AfficheDef();
    }
    qint64 idOf(const QString &mot) const {
        return app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = ?"), {mot}).toLongLong();
    }
    int rowCount() const { return app.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro")).toInt(); }
    QString heading() const { return w.listModel()->heading(mainwindow::EntryListModel::HeadwordColumn); }
    void save() { w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click(); }
    // Opens the editor on the entry listed under the headword, renames it and saves it.
    void rename(const QString &headword, const QString &newHeadword) {
        select(headword);
        w.MIEdit()->trigger();
        ASSERT_TRUE(editing());
        w.ChampMot()->setText(newHeadword);
        save();
        ASSERT_FALSE(editing());
    }
    void add(const QString &headword) {
        w.MIInsert()->trigger();
        ASSERT_TRUE(editing());
        w.ChampMot()->setText(headword);
        w.MemoDef()->setPlainText(QStringLiteral("d"));
        save();
        ASSERT_FALSE(editing());
    }
    bool editing() const { return w.MemoDef()->isVisible(); }
    static bool pending(const char *name) {
        return QFile::exists(platform::tempFilePath(QString::fromLatin1(name)));
    }
    static void touchPending(const char *name, const QByteArray &bytes) {
        QFile f(platform::tempFilePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    testsupport::TempFolder dir;
    Verbaro app;
    frmmain w;
};

TEST_F(EntrySavesWindow, AddStoresTheEntryAndShowsItSelectedInTheList) {
    open();
    const int before = rowCount();
    w.MIInsert()->trigger();
    ASSERT_TRUE(editing());
    w.ChampMot()->setText(QStringLiteral("  datte\n"));
    w.MemoDef()->setPlainText(QStringLiteral("fruit\nbrun"));
    w.setFieldText(mainwindow::FieldTag, QStringLiteral("4"));
    app.SoundFileNameProv = QStringLiteral("datte.wav");
    touchPending("verbaro3temp.wav", QByteArray(2345, 'w'));
    save();

    EXPECT_FALSE(editing());
    EXPECT_EQ(rowCount(), before + 1);
    const qint64 id = idOf(QStringLiteral("datte"));
    ASSERT_GT(id, 1);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE ID = ?"), {id}).toString(),
              QStringLiteral("fruit<br />brun"));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT tag FROM Verbaro WHERE ID = ?"), {id}).toLongLong(), 4);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT son FROM Verbaro WHERE ID = ?"), {id}).toByteArray(),
              QByteArray(2345, 'w'));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT sonname FROM Verbaro WHERE ID = ?"), {id}).toString(),
              QStringLiteral("datte.wav"));
    EXPECT_EQ(app.CurrentID, id);
    EXPECT_EQ(selectedWord(), QStringLiteral("datte"));
    EXPECT_EQ(listed().mid(1), QStringList({"abricot", "banane", "cerise", "datte"}));
    EXPECT_TRUE(heading().contains(QStringLiteral("4"))) << qPrintable(heading());
    EXPECT_TRUE(app.DicoModified);
    EXPECT_FALSE(pending("verbaro3temp.wav"));  // a completed save removes the pending files
}

TEST_F(EntrySavesWindow, RefusedSavesKeepTheEditorThePendingFilesAndTheDictionary) {
    open();
    const struct {
        const char *headword;
        const char *tag;
        const char *message;  // the start of the box's "title|message"
    } cases[] = {
        {"banane", "", "Enregistrer cette définition|"},
        {"  \n ", "", "Erreur|"},
        {"! à propos de ce dico...", "", "Erreur|"},
        {"figue", "1234567890", "Tag|"},
    };
    for (const auto &c : cases) {
        w.MIInsert()->trigger();
        ASSERT_TRUE(editing());
        touchPending("verbaro3temp.pdf", "pdf bytes");
        app.pdfFileNameProv = QStringLiteral("doc.pdf");
        w.ChampMot()->setText(QString::fromUtf8(c.headword));
        w.setFieldText(mainwindow::FieldTag, QString::fromLatin1(c.tag));
        const int before = rowCount();
        {
            testsupport::PromptAnswers answers;
            save();
            ASSERT_EQ(answers.messages.size(), 1) << c.headword;
            EXPECT_TRUE(answers.messages.first().startsWith(QString::fromUtf8(c.message)))
                << qPrintable(answers.messages.first());
        }
        EXPECT_TRUE(editing()) << c.headword;
        EXPECT_EQ(rowCount(), before) << c.headword;
        EXPECT_TRUE(pending("verbaro3temp.pdf")) << c.headword;
        EXPECT_EQ(w.ChampMot()->text(), QString::fromUtf8(c.headword));
        w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
        EXPECT_FALSE(editing());
        EXPECT_FALSE(pending("verbaro3temp.pdf"));
    }
}

// Another instance of the program restores a backup copy over the dictionary while this window
// adds an entry: the save finds the file replaced under its connection. The box says that the
// dictionary was replaced by another window or program, that nothing was saved, that the changes
// are kept and to open it again; the editor keeps what was typed, and the restored file is left
// as it was restored.
TEST_F(EntrySavesWindow, ASaveAfterAnotherInstanceRestoredSaysSoAndKeepsTheEdit) {
    open();
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    const dico::BackupOutcome backup = dico::makeBackupCopy(app);
    ASSERT_TRUE(backup.ok());
    w.MIInsert()->trigger();
    ASSERT_TRUE(editing());
    w.ChampMot()->setText(QStringLiteral("datte"));
    w.MemoDef()->setPlainText(QStringLiteral("fruit brun"));
    {
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        ASSERT_TRUE(testsupport::openDictionary(other, app.DicoPathName));
        ASSERT_EQ(dico::restoreBackup(other, QDir::fromNativeSeparators(backup.copyPath)).result,
                  dico::RestoreOutcome::Result::Restored);
    }
    const QByteArray restored = testsupport::fileBytes(app.DicoPathName);
    {
        testsupport::PromptAnswers answers;
        save();
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_EQ(answers.messages.first().toStdString(),
                  (app.Msg_ErreurDB + QLatin1Char('|') + app.Msg_DicoRemplace + QLatin1Char('\n') +
                   app.LabelColon(app.Str_Fichier) + QDir::toNativeSeparators(app.DicoPathName))
                      .toStdString());
    }
    EXPECT_TRUE(editing());
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("datte"));
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("fruit brun"));
    EXPECT_EQ(testsupport::fileBytes(app.DicoPathName), restored) << "nothing written into the restored file";
    w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
}

// Quitting in the middle of an edit, answered Yes: the edit is given up and the dictionary is
// closed as on any quit, so the run's decrypted pages do not outlive the program.
TEST_F(EntrySavesWindow, QuittingDuringAnEditClosesTheDictionaryAndRemovesTheRunsPages) {
    open();
    app.Session = QStringLiteral("s1");
    select(QStringLiteral("cerise"));
    w.MIEdit()->trigger();
    ASSERT_TRUE(editing());
    const QString page = platform::tempFilePath(QStringLiteral("verbaro3temp_s1_2.html"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>fruit rouge</p>");
    f.close();
    w.ChampMot()->setText(QStringLiteral("griotte"));
    {
        testsupport::PromptAnswers answers({QStringLiteral("2")});  // Yes, the second button
        EXPECT_TRUE(w.close());
        ASSERT_EQ(answers.questions.size(), 1);
    }
    EXPECT_FALSE(w.MIClose()->isEnabled());  // the window is in its no-dictionary state
    EXPECT_FALSE(QFile::exists(page));
    // The edit was given up, not saved.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro WHERE mot = 'griotte'")).toInt(),
              0);
}

// A click of the left button, posted as the window system would deliver it.
void postClick(QWidget *target) {
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// While a multi-megabyte sound is copied into the entry, the window repaints its progress box;
// a second click on Save, a click on Cancel and on the sound's remove button, and a request to
// close the window arrive then. The one save stores every byte of the sound and ends the editor;
// the clicks are dropped and the close is carried out once the entry is stored.
TEST_F(EntrySavesWindow, InputDuringASoundCopyWaitsForTheOneSave) {
    open();
    select(QStringLiteral("cerise"));
    const qint64 id = app.CurrentID;
    w.MIEdit()->trigger();
    ASSERT_TRUE(editing());
    w.MemoDef()->setPlainText(QStringLiteral("fruit rouge, à noyau"));
    const QByteArray sound = testsupport::patternedBytes(3'000'000);
    testsupport::pendSound(app, w, dir.file(QStringLiteral("chant.wav")), sound);
    w.DeleteSon()->setEnabled(true);
    w.DeleteSon()->show();

    testsupport::DuringTransaction input(app, [&] {
        postClick(w.control<QPushButton>(QStringLiteral("BoutonEnregistrer")));
        postClick(w.control<QPushButton>(QStringLiteral("BoutonAnnuler")));
        postClick(w.DeleteSon());
        QCoreApplication::postEvent(&w, new QCloseEvent);
    });
    testsupport::PromptAnswers answers;
    save();
    EXPECT_TRUE(input.fired);
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join('\n'));
    EXPECT_TRUE(answers.questions.isEmpty()) << qPrintable(answers.questions.join('\n'));
    EXPECT_FALSE(editing());
    ASSERT_NE(app.DB, nullptr);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT son FROM Verbaro WHERE ID = ?"), {id}).toByteArray(),
              sound);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT sonname FROM Verbaro WHERE ID = ?"), {id}).toString(),
              QStringLiteral("chant.wav"));

    // The close asked during the save follows it: the window closes, the dictionary with it.
    ASSERT_TRUE(waitUntil([&] { return !w.isVisible(); }));
    EXPECT_FALSE(w.MIClose()->isEnabled());
    platform::Database file;
    file.open(dir.file(QStringLiteral("t.dico")), dico::keyText(app));
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT son FROM Verbaro WHERE ID = ?"), {id}).toByteArray(), sound);
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT def FROM Verbaro WHERE ID = ?"), {id}).toString(),
              QStringLiteral("fruit rouge, à noyau"));
}

// An entry whose visible flag is NULL shows the visible box unticked, and a modification or a
// duplicate keeps NULL unless the box is ticked.
TEST_F(EntrySavesWindow, ANullVisibleFlagShowsHiddenAndStaysNullUnlessTicked) {
    open();
    QCheckBox *visibleBox = w.CheckVisible();
    const struct {
        bool duplicate;
        bool tick;
        QVariant stored;  // the saved row's flag
    } cases[] = {
        {false, false, QVariant()},
        {false, true, 1},
        {true, false, QVariant()},
        {true, true, 1},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET visible = NULL WHERE mot = 'cerise'"));
        select(QStringLiteral("cerise"));
        EXPECT_FALSE(visibleBox->isChecked());
        (c.duplicate ? w.MIDuplicate() : w.MIEdit())->trigger();
        ASSERT_TRUE(editing());
        EXPECT_FALSE(visibleBox->isChecked());
        ASSERT_TRUE(visibleBox->isEnabled());
        if (c.duplicate) w.ChampMot()->setText(QStringLiteral("cerise %1").arg(++n));
        w.MemoDef()->setPlainText(QStringLiteral("fruit rouge %1").arg(n));
        if (c.tick) QTest::mouseClick(visibleBox, Qt::LeftButton, {}, QPoint(5, visibleBox->height() / 2));
        EXPECT_EQ(visibleBox->isChecked(), c.tick);
        save();
        ASSERT_FALSE(editing());
        const QVariant stored =
            app.DB->scalar(QStringLiteral("SELECT visible FROM Verbaro WHERE ID = ?"), {app.CurrentID});
        EXPECT_EQ(stored.isNull() ? -1 : stored.toInt(), c.stored.isNull() ? -1 : c.stored.toInt());
        EXPECT_EQ(visibleBox->isChecked(), c.tick);  // the saved entry is shown as stored
        select(QStringLiteral("cerise"));
    }
}

TEST_F(EntrySavesWindow, ModifyAndDuplicateWriteTheirRowsAndListThemInOrder) {
    open();
    select(QStringLiteral("banane"));
    const qint64 banane = app.CurrentID;
    w.MIEdit()->trigger();
    ASSERT_TRUE(editing());
    w.ChampMot()->setText(QStringLiteral("zeste"));
    w.MemoDef()->setPlainText(QStringLiteral("écorce"));
    save();
    EXPECT_FALSE(editing());
    EXPECT_EQ(idOf(QStringLiteral("zeste")), banane);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT tag FROM Verbaro WHERE ID = ?"), {banane}).toLongLong(),
              2);
    EXPECT_EQ(listed().mid(1), QStringList({"abricot", "cerise", "zeste"}));
    EXPECT_EQ(selectedWord(), QStringLiteral("zeste"));
    EXPECT_EQ(app.CurrentID, banane);

    w.MIDuplicate()->trigger();
    ASSERT_TRUE(editing());
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("zeste (duplicata)"));
    save();
    const qint64 copy = idOf(QStringLiteral("zeste (duplicata)"));
    ASSERT_GT(copy, banane);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE ID = ?"), {copy}).toString(),
              QStringLiteral("écorce"));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT tag FROM Verbaro WHERE ID = ?"), {copy}).toLongLong(), 2);
    EXPECT_EQ(listed().mid(1), QStringList({"abricot", "cerise", "zeste", "zeste (duplicata)"}));
    EXPECT_EQ(app.CurrentID, copy);
}

// A headword longer than a one-line field keeps by default goes through the editor whole: an
// unchanged Modify and Save stores the same row, and a duplicate keeps the whole headword.
TEST_F(EntrySavesWindow, ALongHeadwordIsStoredWhole) {
    const QString longWord(100000, QChar('x'));
    open({{longWord, QStringLiteral("<p>d</p>"), QStringLiteral("r"), QStringLiteral("n"), 7, 1},
          {QStringLiteral("banane"), QStringLiteral("fruit"), QString(), QString(), 0, 1}},
         1);
    const auto row = [&](qint64 id) {
        return app.DB
            ->scalar(QStringLiteral("SELECT hex(mot) || '|' || hex(mot_ascii) || '|' || hex(def) || '|' || "
                                    "hex(ref) || '|' || hex(notes) || '|' || tag || '|' || visible "
                                    "FROM Verbaro WHERE ID = ?"),
                     {id})
            .toString();
    };
    testsupport::BoxReader boxes;  // a refused save shows its box, answered here
    select(longWord);
    const qint64 id = app.CurrentID;
    const QString stored = row(id);
    w.MIEdit()->trigger();
    ASSERT_TRUE(editing());
    save();
    ASSERT_FALSE(editing());
    ASSERT_EQ(app.DB->scalar(QStringLiteral("SELECT length(mot) FROM Verbaro WHERE ID = ?"), {id}).toInt(),
              100000);
    EXPECT_EQ(row(id), stored);

    w.MIDuplicate()->trigger();
    ASSERT_TRUE(editing());
    save();
    ASSERT_FALSE(editing());
    EXPECT_EQ(
        app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {app.CurrentID}).toString(),
        longWord + QStringLiteral(" (duplicata)"));
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(EntrySavesWindow, DeleteRemovesTheRowOnlyOnYesAndKeepsAnActiveSearch) {
    open();
    select(QStringLiteral("cerise"));
    const int before = rowCount();
    {
        testsupport::PromptAnswers answers({QStringLiteral("2")});
        w.MIDelete()->trigger();
    }
    EXPECT_EQ(rowCount(), before);

    // A search that lists two entries: the deletion leaves the other one, with the whole
    // dictionary's count behind " / ".
    w.ChampChercher()->setText(QStringLiteral("fruit r"));
    w.findChild<QCheckBox *>(QStringLiteral("CheckDefinitions"))->setChecked(true);
    w.findChild<QCheckBox *>(QStringLiteral("CheckMots"))->setChecked(false);
    w.findChild<QRadioButton *>(QStringLiteral("RadioContenant"))->setChecked(true);
    w.findChild<QToolButton *>(QStringLiteral("BoutonChercher"))->click();
    ASSERT_EQ(listed(), QStringList({"cerise"})) << qPrintable(listed().join(','));
    {
        testsupport::PromptAnswers answers({QStringLiteral("1")});
        w.MIDelete()->trigger();
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(rowCount(), before - 1);
    EXPECT_EQ(idOf(QStringLiteral("cerise")), 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(selectedWord(), QString());
    EXPECT_EQ(app.CurrentID, 0);
    EXPECT_EQ(app.NombreEntrees, 2);
    EXPECT_TRUE(app.DicoModified);
    EXPECT_FALSE(w.MIDelete()->isEnabled());

    // Back to the whole list: deleting shows the first row and counts the entries left.
    w.RefreshDico(1);
    select(QStringLiteral("abricot"));
    {
        testsupport::PromptAnswers answers({QStringLiteral("1")});
        w.MIDelete()->trigger();
    }
    EXPECT_EQ(listed().mid(1), QStringList({"banane"}));
    EXPECT_EQ(app.NombreEntrees, 1);
    EXPECT_EQ(w.ListeMots()->selectionModel()->selectedRows().value(0).row(), 0);
}

}  // namespace

// With a letter of the alphabet bar selected, a saved entry of that letter changes its one row
// in the letter's list (the list is not filled again); an entry of another letter brings back
// the whole list.
TEST_F(EntrySavesWindow, SavesUnderASelectedLetterChangeTheOneRowOfTheLettersList) {
    open();
    w.InitialiseBarreABC(app.Dico_Langue);
    w.BarreABC()->click(1);  // B
    ASSERT_EQ(listed(), QStringList({"banane"}));
    QSignalSpy resets(w.listModel(), &QAbstractItemModel::modelReset);

    w.MIInsert()->trigger();
    w.ChampMot()->setText(QStringLiteral("Bison"));
    w.MemoDef()->setPlainText(QStringLiteral("animal"));
    save();
    EXPECT_EQ(listed(), QStringList({"banane", "Bison"}));
    EXPECT_EQ(selectedWord(), QStringLiteral("Bison"));
    EXPECT_TRUE(w.BarreABCisON());
    EXPECT_TRUE(heading().startsWith(QStringLiteral("          2 ")) &&
                heading().endsWith(QStringLiteral(" / 4")))
        << qPrintable(heading());

    select(QStringLiteral("banane"));
    w.MIEdit()->trigger();
    ASSERT_TRUE(editing());
    w.ChampMot()->setText(QStringLiteral("brugnon"));
    save();
    EXPECT_EQ(listed(), QStringList({"Bison", "brugnon"}));
    EXPECT_EQ(resets.count(), 0);

    w.MIInsert()->trigger();
    w.ChampMot()->setText(QStringLiteral("kiwi"));
    w.MemoDef()->setPlainText(QStringLiteral("fruit"));
    save();
    EXPECT_FALSE(w.BarreABCisON());
    EXPECT_EQ(listed().mid(1), QStringList({"abricot", "Bison", "brugnon", "cerise", "kiwi"}));
}

// A list filled group after group (a Japanese dictionary kana by kana, then the signs; the sign
// groups alone): a saved entry's row moves within its group or into the group of its new
// headword, leaves the list when no group lists it, and a new entry joins its group. The list
// holds what filling its groups again lists, changed in place.
TEST_F(EntrySavesWindow, SavesInAListFilledGroupByGroupKeepTheGroupsOrder) {
    std::vector<dico::EntryValues> entries;
    for (const char *word : {"かさ", "あめ", "かみ", "さくら", "-tiret", "(paren", "~fin", "mot", "漢字"})
        entries.push_back({QString::fromUtf8(word), QStringLiteral("d"), {}, {}});
    open(entries, 19);
    // The list's rows and those its groups' statements list, one after the other.
    const auto shown = [&] { return testsupport::modelRows(*w.listModel()).join(u' ').toStdString(); };
    const auto refill = [&](const std::vector<dico::ListClause> &groups) {
        return testsupport::statementRows(app, groups).join(u' ').toStdString();
    };
    const std::vector<dico::ListClause> kana = mainwindow::alphabet::japaneseGroups();
    w.RemplitListeJaponais();
    ASSERT_EQ(shown(), refill(kana));
    QSignalSpy resets(w.listModel(), &QAbstractItemModel::modelReset);

    const struct {
        const char *from;  // empty: a new entry
        const char *to;
    } kanaSaves[] = {
        {"かさ", "あさ"},   // into the first kana's group, before あめ
        {"かみ", "かあ"},   // stays in its group
        {"さくら", "zzz"},  // no group lists it: it leaves the list
        {"あめ", "~あめ"},  // into a trailing sign's group
        {"", "-abc"},       // a new entry, into the hyphen's group before -tiret
        {"", "ささ"},       // a new entry, into a kana's group that held nothing
    };
    for (const auto &c : kanaSaves) {
        SCOPED_TRACE(c.to);
        if (*c.from)
            rename(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        else
            add(QString::fromUtf8(c.to));
        EXPECT_EQ(shown(), refill(kana));
        if (listed().contains(QString::fromUtf8(c.to))) {
            EXPECT_EQ(selectedWord(), QString::fromUtf8(c.to));
        }
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_FALSE(listed().contains(QStringLiteral("zzz")));
    EXPECT_TRUE(listed().contains(QStringLiteral("ささ")));

    // The sign groups alone.
    std::vector<dico::ListClause> signs = mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII);
    for (auto &group : mainwindow::alphabet::signGroups(dico::fin_caracteres_ASCII)) signs.push_back(group);
    w.listModel()->clear();
    w.RemplitListeDebutASCII();
    w.RemplitListeFinASCII();
    ASSERT_EQ(shown(), refill(signs));
    rename(QStringLiteral("(paren"), QStringLiteral("{paren"));
    EXPECT_EQ(shown(), refill(signs));
    rename(QStringLiteral("-abc"), QStringLiteral("-zzz"));
    EXPECT_EQ(shown(), refill(signs));
    EXPECT_EQ(selectedWord(), QStringLiteral("-zzz"));

    // Groups after rows read by a statement (a search of the definitions) are listed again.
    const dico::ListClause definitions =
        *dico::textSearchClause(dico::SearchMode::Containing, {false, true, false, false}, "d", 19);
    w.RemplitListe(QString(), true, definitions, true);
    w.RemplitListeDebutASCII();
    std::vector<dico::ListClause> both = {definitions};
    for (auto &group : mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII)) both.push_back(group);
    ASSERT_EQ(shown(), refill(both));
    rename(QStringLiteral("-tiret"), QStringLiteral("!tiret"));
    EXPECT_EQ(shown(), refill(both));

    // A deletion takes every row of the entry out: here it is listed twice.
    select(QStringLiteral("!tiret"));
    {
        testsupport::PromptAnswers answers({QStringLiteral("1")});
        w.MIDelete()->trigger();
    }
    EXPECT_EQ(shown(), refill(both));
}

// The link check before a save puts the caret at the start of the field whatever it finds; a
// refused link is then selected, once its box is closed.
TEST_F(EntrySavesWindow, TheLinkCheckPutsTheCaretAtTheStartAndSelectsARefusedLink) {
    open();
    QPlainTextEdit field;
    const struct {
        const char *text;
        bool passes;
        int start, length;  // the selection afterwards
    } cases[] = {
        {"<p>un texte sans image</p>", true, 0, 0},
        {"<img src='t_img/a.jpg' />", true, 0, 0},
        {"ab <img src='file:///D:/pics/x.png' />", false, 8, 13},
        {"ab <img src=\"FILE:///D:/pics/x.png\" />", false, 8, 13},
    };
    for (const auto &c : cases) {
        field.setPlainText(QString::fromLatin1(c.text));
        field.moveCursor(QTextCursor::End);
        testsupport::PromptAnswers answers;
        EXPECT_EQ(w.TesteLienImgLocales(&field), c.passes) << c.text;
        EXPECT_EQ(answers.messages.size(), c.passes ? 0 : 1) << c.text;
        const QTextCursor cursor = field.textCursor();
        EXPECT_EQ(cursor.selectionStart(), c.start) << c.text;
        EXPECT_EQ(cursor.selectionEnd() - cursor.selectionStart(), c.length) << c.text;
        EXPECT_EQ(field.toPlainText(), QString::fromLatin1(c.text));
    }
}
