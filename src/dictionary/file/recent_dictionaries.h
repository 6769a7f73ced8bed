#pragma once
// The list of recently opened dictionaries and its file "favoris.cfg" (in the "verbaro" folder
// of the user's configuration folder): one dictionary path a line, most recent first, UTF-8,
// CR LF after every line, the paths followed by two empty lines. The running list lives in
// App()->Favoris; Verbaro::UpdateFavoris and Verbaro::SupprimeUnFavori change it and rewrite
// the file, and the main window's opening loads it with loadRecentDictionaries.
#include <QString>
#include <QStringList>

namespace dico {

// The start-up reader takes at most this many lines; the running list and the file have no limit.
inline constexpr int kMaxLinesRead = 12;

// The file's path; empty when the system names no configuration folder.
QString recentDictionariesFilePath();

// Puts newPath first and removes every other element equal to path or to newPath (a
// hand-edited file may hold one more than once). Paths are compared exactly: file names are
// case-sensitive here.
void putFirst(QStringList &list, const QString &path, const QString &newPath);

// Removes the last element equal to path; false, with the list unchanged, when none is.
bool removeLast(QStringList &list, const QString &path);

// Whether choosing the recent entry of that path can open it: a file (not a folder) is there.
// Otherwise the user is told and the entry removed with Verbaro::SupprimeUnFavori.
bool isOpenable(const QString &path);

struct ReadResult {
    enum class Status { NoFile, Read, ReadError };
    Status status = Status::NoFile;
    QStringList lines;  // the lines before the first blank one, kMaxLinesRead at most, untrimmed
    QString error;
};

// Reads the file; CR LF, LF and CR all end a line, and a byte-order mark is skipped. NoFile when nothing, or
// a folder, is there. Never changes or deletes the file.
ReadResult readRecentFile(const QString &filePath);

// True when the path holds a line end (CR or LF), which a line of the file cannot hold.
bool holdsLineEnd(const QString &path);

// Writes the paths in the file's format, atomically: the file is either replaced whole or left
// as it was. Creates the folder first. False, with the reason in error, when it could not write
// (also when a folder stands at the file's place). A path holding a line end is left out: it is
// never written as two lines.
bool writeRecentFile(const QString &filePath, const QStringList &paths, QString *error = nullptr);

struct LoadResult {
    QStringList paths;     // the paths read that still lead to a file or a folder, in file order
    bool dropped = false;  // some path led nowhere; the file was rewritten without it
    bool ok = true;        // false when the file could not be read or rewritten
    QString error;
};

// The start-up load: reads the file, drops the paths that lead nowhere, and rewrites the file
// when it dropped one. A read error gives an empty list and leaves the file as it is; a failed
// rewrite keeps the paths read and the file as it was.
LoadResult loadRecentDictionaries(const QString &filePath);

}  // namespace dico
