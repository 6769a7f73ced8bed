/*
 * Turns the list of recent paths into file bytes and back, and applies the two running changes,
 * putting an entry first and removing one. Loading reads the file in chunks, cuts the bytes into
 * lines, stops at the first blank line, then tests each path on disk and rewrites the file only if
 * one was dropped. Changes at run time alter App()->Favoris first, then emit FavorisChanged, then
 * write the whole list again, so a failed write is reported while the list in memory stays
 * changed.
 */
#include "dictionary/file/recent_dictionaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/config_folder.h"
#include "app/verbaro.h"
#include "platform/whole_file.h"

namespace dico {
namespace {

void setError(QString *error, const QString &text) {
    if (error) *error = text;
}

// Splits off complete lines at CR LF, LF or CR; a CR at the very end of the bytes may be the
// first half of a CR LF, so it waits for more unless the input has ended.
void takeLines(QByteArray &pending, QStringList &lines, bool atEnd, int limit) {
    // First byte not yet taken into a line. Text is decoded only once its line end is found, so a
    // UTF-8 character cut between two chunks is put together again first.
    qsizetype start = 0;
    for (qsizetype i = 0; i < pending.size() && lines.size() < limit; ++i) {
        const char c = pending[i];
        if (c != '\n' && c != '\r') continue;
        if (c == '\r' && i + 1 == pending.size() && !atEnd) break;
        lines.append(QString::fromUtf8(pending.constData() + start, i - start));
        // Steps over the LF of a pair so that it does not make an empty line: with "a\r\nb" the CR
        // is at 1, i moves to 2 and start becomes 3, at "b".
        if (c == '\r' && i + 1 < pending.size() && pending[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The unfinished tail stays in pending, and the next chunk is added behind it.
    pending.remove(0, start);
}

}  // namespace

QString recentDictionariesFilePath() { return appconfig::configFilePath(QStringLiteral("favoris.cfg")); }

void putFirst(QStringList &list, const QString &path, const QString &newPath) {
    list.removeAll(path);
    list.removeAll(newPath);
    list.prepend(newPath);
}

bool removeLast(QStringList &list, const QString &path) {
    const qsizetype at = list.lastIndexOf(path);
    if (at < 0) return false;
    list.removeAt(at);
    return true;
}

bool isOpenable(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

ReadResult readRecentFile(const QString &filePath) {
    ReadResult result;
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || !info.exists() || info.isDir()) return result;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadResult::Status::ReadError;
        result.error = file.errorString();
        return result;
    }
    // Read only as far as the lines needed: the file may be long.
    QStringList lines;
    QByteArray pending;
    bool atEnd = false;
    while (lines.size() < kMaxLinesRead && !atEnd) {
        const QByteArray chunk = file.read(4096);
        if (file.error() != QFileDevice::NoError) {
            result.status = ReadResult::Status::ReadError;
            result.error = file.errorString();
            return result;
        }
        // An empty chunk without an error marks the end. takeLines still runs once more with atEnd
        // set, which releases a CR held back at the end of the last chunk.
        atEnd = chunk.isEmpty();
        pending += chunk;
        takeLines(pending, lines, atEnd, kMaxLinesRead);
    }
    // A last line without a line end is still in pending here. When the line limit stopped the
    // loop, the bytes left over are not wanted.
    if (atEnd && !pending.isEmpty() && lines.size() < kMaxLinesRead) lines.append(QString::fromUtf8(pending));
    // A text editor may have put a byte-order mark in front of the first path.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF))) lines.first().remove(0, 1);

    result.status = ReadResult::Status::Read;
    for (const QString &line : lines) {
        // The two empty lines that writeRecentFile puts after the paths end the list here.
        if (line.trimmed().isEmpty()) break;
        result.lines.append(line);
    }
    return result;
}

bool holdsLineEnd(const QString &path) {
    return path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'));
}

bool writeRecentFile(const QString &filePath, const QStringList &paths, QString *error) {
    const Verbaro *app = App();
    if (filePath.isEmpty()) {
        setError(error, app->Msg_RaisonSansDossierConfig);
        return false;
    }
    const QFileInfo info(filePath);
    if (info.isDir()) {
        setError(error, QDir::toNativeSeparators(filePath) + QStringLiteral(": ") + app->Msg_RaisonEstUnDossier);
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        setError(error, QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(": ") + app->Msg_RaisonNonCree);
        return false;
    }
    QByteArray bytes;
    for (const QString &path : paths)
        if (!holdsLineEnd(path)) bytes += path.toUtf8() + "\r\n";
    bytes += "\r\n\r\n";  // one line for each of the two fixed items of the submenu

    const platform::WholeWrite written = platform::writeWholeFile(filePath, bytes);
    if (!written) setError(error, written.error);
    return written.ok;
}

LoadResult loadRecentDictionaries(const QString &filePath) {
    LoadResult result;
    const ReadResult read = readRecentFile(filePath);
    // Returning before the rewrite below keeps an unreadable file from being replaced by an empty
    // list.
    if (read.status == ReadResult::Status::ReadError) {
        result.ok = false;
        result.error = read.error;
        return result;
    }
    for (const QString &line : read.lines) {
        if (QFileInfo::exists(line)) {
            result.paths.append(line);
        } else {
            result.dropped = true;
        }
    }
    // With nothing dropped the file is not written and ok stays true.
    if (result.dropped) result.ok = writeRecentFile(filePath, result.paths, &result.error);
    return result;
}

}  // namespace dico

// ---- Verbaro's shared operations on the list ---------------------------------------------

bool Verbaro::UpdateFavoris(const QString &path, const QString &file, QString *error) {
    if (file.isEmpty()) {  // no file to list: nothing changes
        if (error) *error = QStringLiteral("No dictionary file");
        return false;
    }
    Verbaro *app = App();
    // One absolute, native spelling for each file lets the exact comparison in putFirst find an
    // earlier entry of it.
    const QString listed = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (dico::holdsLineEnd(listed)) {  // the list keeps one path a line: refused, nothing changes
        if (error) *error = app->Msg_CheminFinDeLigne;
        return false;
    }
    dico::putFirst(app->Favoris, path, listed);
    Q_EMIT app->FavorisChanged();
    return dico::writeRecentFile(dico::recentDictionariesFilePath(), app->Favoris, error);
}

bool Verbaro::SupprimeUnFavori(const QString &path, QString *error) {
    Verbaro *app = App();
    // An entry that is not listed counts as success, with no signal and no write.
    if (!dico::removeLast(app->Favoris, path)) return true;
    Q_EMIT app->FavorisChanged();
    return dico::writeRecentFile(dico::recentDictionariesFilePath(), app->Favoris, error);
}
