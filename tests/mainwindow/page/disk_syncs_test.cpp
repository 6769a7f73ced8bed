// Showing an entry writes its throwaway pages and copies (the browser, PDF and print pages, the
// picture, sound and PDF copies) whole but without waiting for the disk: the interface thread
// makes no sync of its own while it shows entries, while a file of the user's is still synced.
// This program's own fsync and fdatasync count the calls made on the thread that counts
// (support/sync_count.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>

#include "dictionary/attachments/attachment_files.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"
#include "support/sync_count.h"
#include "support/viewer_window.h"

namespace {

class DiskSyncs : public testsupport::ViewerWindowTest {
protected:
    void SetUp() override {
        openDictionaryFile(QStringLiteral("syncs.dico"), {{"chat", "<p>Un chat.</p>", "une note", "", 0, 1},
                                                          {"chien", "<p>Un chien.</p>", "", "", 0, 1}});
        for (const char *headword : {"chat", "chien"}) {
            app.DB->execute(
                "UPDATE Verbaro SET img = ?, imgname = 'photo.png', son = ?, sonname = 'cri.wav', pdf = ?, "
                "pdfname = 'doc.pdf' WHERE mot = ?",
                {testsupport::pictureBytes(300, 200, Qt::darkGreen), testsupport::wavSound(2000),
                 testsupport::pdfDocument(QStringLiteral("doc")), QString::fromLatin1(headword)});
        }
        app.Dico_JouerSonAuto = false;
        showWindow();
    }
};

}  // namespace

TEST_F(DiskSyncs, ShowingAnEntrySyncsNothingToTheDisk) {
    // The count sees the syncs of a file of the user's, written whole.
    {
        testsupport::SyncCount syncs;
        ASSERT_TRUE(platform::writeWholeFile(dir.file(QStringLiteral("notes.txt")), QByteArray("notes")));
        EXPECT_GE(syncs.count(), 2);  // the file, then its folder
    }
    // Shown the first time (every copy written as its command asks), then again (the pages
    // written again).
    for (const char *headword : {"chat", "chien", "chat"}) {
        SCOPED_TRACE(headword);
        const qint64 id = idOf(QString::fromLatin1(headword));
        testsupport::SyncCount syncs;
        ASSERT_TRUE(showEntry(QString::fromLatin1(headword)));
        w.writePageCopies();
        EXPECT_EQ(syncs.count(), 0);
        for (const char *extension : {"html", "htm", "jpg", "wav", "pdf"}) {
            EXPECT_TRUE(
                QFileInfo(platform::tempFilePath(Verbaro::AssigneTempName(QLatin1String(extension), id)))
                    .isFile())
                << extension;
        }
        EXPECT_TRUE(QFileInfo(platform::tempFilePath(Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), id)))
                        .isFile());
    }
}
