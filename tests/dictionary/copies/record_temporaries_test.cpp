// The new files that the whole-file writer leaves beside the copies' records are taken up one
// way, the writer's own: a new file whose writer lives (another instance of the program, in the
// middle of its write) stays whatever its bytes, and one whose writer is gone goes, on each road
// that takes them up (a restore's recovery, a rotation, the copies' recovery).
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/copies/restore.h"
#include "dictionary/copies/restore_plan.h"
#include "platform/record_secret.h"
#include "support/killed_writer.h"
#include "support/test_support.h"

using testsupport::newFilesBeside;

TEST(RecordTemporaries, ALiveWritersNewFileStaysAndAGoneWritersIsTakenUp) {
    ASSERT_FALSE(platform::recordSecret().isEmpty());  // the writers' names are keyed
    const struct Road {
        const char *what;
        std::function<QString(const QString &folder)> record;
        QByteArray bytes;  // the record's first bytes
        std::function<void(const QString &folder)> takeUp;
    } roads[] = {
        {"a restore's recovery",
         [](const QString &folder) { return dico::restoreMarkerPath(QDir(folder).filePath("Lexique.dico")); },
         "verbaro restore marker 2\nphase=",
         [](const QString &folder) {
             dico::recoverInterruptedRestore(QDir(folder).filePath("Lexique.dico"));
         }},
        {"a rotation",
         [](const QString &folder) {
             return dico::CopyRecords(folder, QDir(folder).filePath("Lexique.dico")).path();
         },
         "verbaro backup copies 3\n",
         [](const QString &folder) {
             dico::CopyRecords(folder, QDir(folder).filePath("Lexique.dico")).removeWriterTemporaries();
         }},
        {"the copies' recovery",
         [](const QString &folder) { return QDir(folder).filePath("X.dico.record-0123456789ab"); },
         "verbaro copy record\ncopy=0123456789ab\n",
         [](const QString &folder) { dico::recoverUnfinishedCopies(folder, QByteArray("key")); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        testsupport::TempFolder dir;
        const QString record = road.record(dir.path());
        {
            testsupport::ForkedChild writer([&](testsupport::ForkedChild &child) {
                return testsupport::writeAndWait(child, record, road.bytes);
            });
            ASSERT_EQ(writer.heard(), 'w');
            const QStringList live = newFilesBeside(record);
            ASSERT_EQ(live.size(), 1) << qPrintable(live.join(' '));
            road.takeUp(dir.path());
            EXPECT_EQ(newFilesBeside(record), live) << "a live writer's new file stays";
            writer.tell('f');
            EXPECT_EQ(writer.wait(), 0);
            EXPECT_EQ(testsupport::fileBytes(record), road.bytes) << "the writer ends its write";
            EXPECT_TRUE(newFilesBeside(record).isEmpty());
        }
        {
            ASSERT_FALSE(testsupport::leftByAKilledWriter(record, road.bytes).isEmpty());
            road.takeUp(dir.path());
            EXPECT_TRUE(newFilesBeside(record).isEmpty()) << "a gone writer's new file is taken up";
            EXPECT_EQ(testsupport::fileBytes(record), road.bytes) << "the record stays";
        }
    }
}
