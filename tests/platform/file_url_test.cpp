// The one form of local file and folder addresses.
#include "platform/file_url.h"

#include <gtest/gtest.h>

#include "app/print_qstring.h"

// Checks over one table that a path gives the same percent-encoded address as a file and as a
// folder, apart from the folder's single closing slash. Dot segments are resolved first, and an
// empty path gives an empty address for both.
TEST(FileUrl, OneFormForFilesAndFolders) {
    const struct {
        QString path, file, folder;
    } cases[] = {
        {"/home/a b/x.htm", "file:///home/a%20b/x.htm", "file:///home/a%20b/x.htm/"},
        {"/tmp/../tmp/x", "file:///tmp/x", "file:///tmp/x/"},
        {"/home/u/Dicos/", "file:///home/u/Dicos", "file:///home/u/Dicos/"},
        {"/d/\u00e9t\u00e9 #1/%", "file:///d/%C3%A9t%C3%A9%20%231/%25",
         "file:///d/%C3%A9t%C3%A9%20%231/%25/"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(platform::fileUrl(c.path), c.file) << qPrintable(c.path);  // never "file:////"
        EXPECT_EQ(platform::folderUrl(c.path), c.folder) << qPrintable(c.path);
    }
}
