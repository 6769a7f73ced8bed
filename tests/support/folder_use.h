#pragma once
// The bytes a folder and everything under it hold on disk (blocks, not apparent sizes: a sparse
// file counts what it holds), links counted themselves, never followed. For the tests and
// benchmarks that bound what a piece of work writes into a folder.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testsupport {

inline qint64 folderUse(const QString &folder) {
    qint64 used = 0;
    for (const QFileInfo &item :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(item.filePath()).constData(), &st) != 0) continue;
        used += qint64(st.st_blocks) * 512;
        if (S_ISDIR(st.st_mode)) used += folderUse(item.filePath());
    }
    return used;
}

}  // namespace testsupport
