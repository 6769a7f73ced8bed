#pragma once
// A whole write of a file in another process (another instance of the program), stopped in the
// middle of its write: while it waits there it holds its new file beside the file as live work;
// one that ends there is a program killed while it wrote, its new file left beside the file.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/record_secret.h"
#include "platform/whole_file.h"
#include "support/forked_child.h"

namespace testsupport {

// The child's work: writes `bytes` into the new file of a whole write of `path`, says 'w', and
// waits; told 'f' it finishes the write (its exit status 0 when it did), told anything else (or
// left) it ends there.
inline int writeAndWait(ForkedChild &child, const QString &path, const QByteArray &bytes) {
    const platform::WholeWrite written =
        platform::writeWholeFile(path, [&](QFileDevice &out, platform::WholeWrite &) {
            if (out.write(bytes) != bytes.size() || !out.flush()) return false;
            child.say('w');
            char word = 0;
            if (::read(child.wordsFromTest(), &word, 1) != 1 || word != 'f') ::_exit(0);
            return true;
        });
    return written.ok ? 0 : 1;
}

// The files beside `path` named as its writers' new files are ("<name>." and six more).
inline QStringList newFilesBeside(const QString &path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
}

// What a writer of `path` killed once `bytes` were in its new file left beside it: the new
// file's path (empty when it left none, or more than one new file lies there). A record's writer
// signs it, so that the user's secret is there before it writes: its new file's name is keyed.
inline QString leftByAKilledWriter(const QString &path, const QByteArray &bytes) {
    if (platform::recordSecret().isEmpty()) return {};
    {
        ForkedChild writer([&](ForkedChild &child) { return writeAndWait(child, path, bytes); });
        if (writer.heard() != 'w') return {};
        writer.tell('k');
        writer.wait();
    }
    const QStringList left = newFilesBeside(path);
    return left.size() == 1 ? QFileInfo(path).dir().filePath(left.first()) : QString();
}

}  // namespace testsupport
