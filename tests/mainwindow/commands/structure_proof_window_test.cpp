// A dictionary whose pages do not hold together, in the real window: it opens and shows, the
// opening writes nothing into it, and editor mode walks it first and is refused with a box.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/structure_proof.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "support/box_reader.h"
#include "support/viewer_window.h"

namespace {

class StructureProofWindow : public testsupport::ViewerWindowTest {};

}  // namespace

// The favourites' table takes in a leaf of the entries' tree, and one favourite's entry is gone
// (the opening's tidy-up would blank it, writing into that leaf).
TEST_F(StructureProofWindow, AFileWhosePagesDoNotHoldTogetherOpensButIsNeverWritten) {
    QFile::remove(dico::structureVerdictsPath());
    std::vector<dico::EntryValues> entries;
    for (int i = 1; i <= 120; ++i)
        entries.push_back({QStringLiteral("mot%1").arg(i), QString(80, u'd'), "", "", 0, 1});
    path = testsupport::makeDictionary(dir.path(), QStringLiteral("partage.dico"), entries);
    const QByteArray key = dico::keyText(app);
    testsupport::runAsAuthor(
        path, key,
        "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, entree TEXT, id_entree "
        "TEXT);"
        "INSERT INTO favoris (position, entree, id_entree) VALUES (1, 'parti', '99999');");
    const quint32 leaf = testsupport::rightmostChild(
        testsupport::readPlainPage(path, key, int(testsupport::rootPageOf(path, key, "Verbaro"))));
    ASSERT_GT(leaf, 0u);
    testsupport::runAsAuthor(path, key,
                             "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = " +
                                 QByteArray::number(leaf) + " WHERE name = 'favoris';");
    const QByteArray before = testsupport::fileBytes(path);
    const qint64 walks = dico::structureWalksStarted();

    testsupport::BoxReader boxes;
    w.resize(1000, 700);
    w.show();
    w.OpenThisOne(path, QString(), false);
    ASSERT_TRUE(app.DB);
    EXPECT_EQ(boxes.count, 0) << boxes.text.toStdString();
    EXPECT_EQ(testsupport::fileBytes(path), before);
    EXPECT_EQ(dico::structureWalksStarted(), walks);

    app.Dico_Libre = true;  // no password asked
    w._MIRedacteur_Action();
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(dico::structureWalksStarted(), walks + 1);
    ASSERT_EQ(boxes.count, 1);
    EXPECT_TRUE(boxes.text.startsWith(app.Msg_StructureEndommagee)) << boxes.text.toStdString();
    // Asked again, the verdict stands without a second walk.
    w._MIRedacteur_Action();
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(boxes.count, 2);
    EXPECT_EQ(dico::structureWalksStarted(), walks + 1);
    w.FermeDico();
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), before);
}

// While editor mode waits for the walk, the list still holds the reader's rows (the hidden
// entries left out): the heading shows no count then, and the whole list's count after.
TEST_F(StructureProofWindow, EditorModeShowsNoPartialCountWhileTheFileIsWalked) {
    QFile::remove(dico::structureVerdictsPath());
    std::vector<dico::EntryValues> entries;
    for (int i = 1; i <= 30; ++i)
        entries.push_back(
            {QStringLiteral("mot%1").arg(i), QStringLiteral("<p>d</p>"), "", "", 0, i % 3 ? 1 : 0});
    path = testsupport::makeDictionary(dir.path(), QStringLiteral("comptes.dico"), entries);
    // Written last by another program: editor mode walks it first.
    testsupport::runAsAuthor(path, dico::keyText(app), "UPDATE Verbaro SET notes = 'n' WHERE ID = 2;");
    w.resize(1000, 700);
    w.show();
    w.OpenThisOne(path, QString(), false);
    ASSERT_TRUE(app.DB);
    const auto heading = [&] { return w.listModel()->heading(mainwindow::EntryListModel::HeadwordColumn); };
    ASSERT_TRUE(heading().contains(QStringLiteral("20 "))) << heading().toStdString();

    QStringList shownDuringTheWalk;
    dico::StructureProofShowing showing;
    showing.waitForWalk = [&](dico::StructureWalkRun &run) {
        shownDuringTheWalk << heading();
        return run.result();
    };
    dico::setStructureProofShowing(showing);
    const qint64 walks = dico::structureWalksStarted();
    app.Dico_Libre = true;  // no password asked
    w._MIRedacteur_Action();
    dico::setStructureProofShowing({});
    EXPECT_EQ(dico::structureWalksStarted(), walks + 1);
    EXPECT_TRUE(app.Redacteur);
    ASSERT_EQ(shownDuringTheWalk.size(), 1);
    EXPECT_FALSE(shownDuringTheWalk[0].contains(QRegularExpression(QStringLiteral("\\d"))))
        << shownDuringTheWalk[0].toStdString();
    EXPECT_TRUE(heading().contains(QStringLiteral("30 "))) << heading().toStdString();
}
