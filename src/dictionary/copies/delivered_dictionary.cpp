/*
 * Turns a marker file and the dictionary it names into an installed copy, or into the Outcome that
 * tells why there is none. installDeliveredDictionary first runs its checks in a fixed order, each
 * ending the call with its own Outcome, and only then copies the dictionary, copies its pictures,
 * writes the record and deletes the delivered files, in that order. The record ties the calls
 * together: remember writes a line under the cleaned program folder and the delivered name, and
 * alreadyInstalled looks for that same pair at a later call. Nothing is kept in memory between
 * calls.
 */
#include "dictionary/copies/delivered_dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/copies/file_copy.h"
#include "platform/small_records.h"

namespace dico {
namespace {

using Outcome = DeliveredInstall::Outcome;

const QLatin1String kExtension(".dico");

// The first line of the marker, trimmed; null when it cannot be read.
QString firstLine(const QString &markerPath) {
    QFile file(markerPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString line = QString::fromUtf8(file.readLine());
    // trimmed() does not take a byte order mark for white space, so one left here would become
    // part of the file name.
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    return line.trimmed();
}

// A plain ".dico" file name: no folder part, not only the extension.
bool qualifies(const QString &name) {
    if (name.size() <= kExtension.size() || !name.endsWith(kExtension, Qt::CaseInsensitive)) return false;
    // Both separators and the colon are refused on every platform, so the name joined to the
    // program's folder stays directly inside it.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    return name != QLatin1String(".") && name != QLatin1String("..");
}

bool isFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The folder the dictionary goes to: the dictionaries folder when it exists, else documents,
// else the desktop.
QString destinationFolder(const DeliveredPlaces &places) {
    for (const QString &folder : {places.dicosPath, places.documents, places.desktop})
        if (!Verbaro::TestePath(folder).isEmpty() && isFolder(folder)) return QDir::cleanPath(folder);
    return {};
}

// Canonical paths see through links and "..". A folder that does not exist has an empty one, so
// two missing folders do not count as the same.
bool sameFolder(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// "Name.dico", then "Name (2).dico", "Name (3).dico"... the first whose file and pictures
// folder are both free.
QString freeName(const QString &folder, const QString &name, bool *renamed) {
    // Cut by length, not by text, so the extension keeps its letter case: "Birds.DICO" is followed
    // by "Birds (2).DICO". The name must have passed qualifies.
    const QString base = name.left(name.size() - kExtension.size());
    const QString extension = name.right(kExtension.size());
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString stem = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        // One number must suit both: with no "Birds.dico" but a "Birds_img" in the folder, the
        // copy becomes "Birds (2).dico".
        if (!QFileInfo::exists(dir.filePath(stem + extension)) &&
            !QFileInfo::exists(dir.filePath(stem + QStringLiteral("_img")))) {
            *renamed = n > 1;
            return stem + extension;
        }
    }
}

// ---- The record of installations: one "installed" line each, program folder, name and
// installed path, each percent-encoded, separated by spaces.

struct RecordLine {
    // `name` is the delivered name, even when the copy was installed under a numbered one; only
    // `installedPath` shows the latter.
    QString programFolder, name, installedPath;
};

const QString kRecordKind = QStringLiteral("verbaro delivered dictionaries");
const QString kInstalledKey = QStringLiteral("installed");

// A space becomes "%20", so the spaces left in a line are separators only. The result is plain
// ASCII, which Latin-1 carries without loss.
QString encoded(const QString &text) { return QString::fromLatin1(text.toUtf8().toPercentEncoding()); }
QString decoded(const QString &text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1()));
}

// A record that cannot be read counts as one with no installations, and a line without exactly
// three parts is passed over.
QList<RecordLine> readRecord(const QString &recordFile) {
    QList<RecordLine> lines;
    if (recordFile.isEmpty()) return lines;
    const platform::RecordRead read = platform::readWorkingRecord(recordFile, kRecordKind);
    if (read.status != platform::RecordRead::Status::Read) return lines;
    for (const QString &line : read.record.all(kInstalledKey)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 3) lines.append({decoded(parts[0]), decoded(parts[1]), decoded(parts[2])});
    }
    return lines;
}

// The installed copy must still be a file: once the user deletes or moves it, the delivered
// dictionary can be installed again.
bool alreadyInstalled(const DeliveredPlaces &places, const QString &name) {
    const QString folder = QDir::cleanPath(places.programFolder);
    for (const RecordLine &line : readRecord(places.recordFile))
        if (line.programFolder == folder && line.name == name && QFileInfo(line.installedPath).isFile())
            return true;
    return false;
}

// Writes the whole record anew, leaving out the old line of the same folder and name, so that each
// such pair keeps one line.
void remember(const DeliveredPlaces &places, const QString &name, const QString &installedPath) {
    if (places.recordFile.isEmpty()) return;
    const QString folder = QDir::cleanPath(places.programFolder);
    platform::WorkingRecord record{kRecordKind, {}};
    const auto add = [&](const QString &programFolder, const QString &installed, const QString &path) {
        record.add(kInstalledKey, QStringList{encoded(programFolder), encoded(installed), encoded(path)}.join(
                                      QLatin1Char(' ')));
    };
    for (const RecordLine &line : readRecord(places.recordFile))
        if (line.programFolder != folder || line.name != name)
            add(line.programFolder, line.name, line.installedPath);
    add(folder, name, installedPath);
    QDir().mkpath(QFileInfo(places.recordFile).absolutePath());
    // A record that cannot be written leaves the one before: the dictionary is offered again.
    platform::writeWorkingRecord(places.recordFile, record);
}

}  // namespace

bool DeliveredInstall::editorModeOn() const {
    // Without a default case the compiler can warn when a new Outcome is given no answer here.
    switch (outcome) {
        case Outcome::NoMarker:
        case Outcome::BadMarker:
        case Outcome::Absent:
        case Outcome::AlreadyInstalled:
        case Outcome::NoDestination:
        case Outcome::PicturesFailed:
            return true;
        case Outcome::NotAFile:
        case Outcome::SameFolder:
        case Outcome::CopyFailed:
        case Outcome::Installed:
            return false;
    }
    return false;
}

// An empty result switches the record off: readRecord then finds no lines and remember writes
// nothing.
QString deliveredRecordPath() {
    const QString settings = Verbaro::SettingsFilePath();
    if (settings.isEmpty()) return {};
    return QFileInfo(settings).dir().filePath(QStringLiteral("delivered.cfg"));
}

DeliveredInstall installDeliveredDictionary(const DeliveredPlaces &places) {
    DeliveredInstall result;
    const QDir program(places.programFolder);
    const QString marker = program.filePath(QString::fromLatin1(kBundleMarker));
    const QFileInfo markerInfo(marker);
    // An empty folder path would make QDir mean the current directory, whose marker is not this
    // program's.
    if (places.programFolder.isEmpty() || !markerInfo.exists() || markerInfo.isDir()) return result;

    result.name = firstLine(marker);
    if (!qualifies(result.name)) {
        result.name.clear();
        QFile::remove(marker);  // a failure is of no consequence: the next start says the same
        result.outcome = Outcome::BadMarker;
        return result;
    }
    result.picturesName = result.name.left(result.name.size() - kExtension.size()) + QStringLiteral("_img");
    const QString source = program.filePath(result.name);
    const QFileInfo sourceInfo(source);
    // Asked before isFile(), which is false for a missing item too and would report it as
    // NotAFile.
    if (!sourceInfo.exists()) {
        result.outcome = Outcome::Absent;
        return result;
    }
    if (!sourceInfo.isFile()) {
        result.outcome = Outcome::NotAFile;
        return result;
    }
    if (alreadyInstalled(places, result.name)) {
        result.outcome = Outcome::AlreadyInstalled;
        return result;
    }
    const QString folder = destinationFolder(places);
    if (folder.isEmpty()) {
        result.outcome = Outcome::NoDestination;
        return result;
    }
    // Without this check the source would occupy its own name, and a "(2)" copy would be made
    // beside it.
    if (sameFolder(folder, places.programFolder)) {
        result.outcome = Outcome::SameFolder;
        return result;
    }

    const QString installedName = freeName(folder, result.name, &result.renamed);
    const QString destination = QDir(folder).filePath(installedName);
    if (!dico::CopyFileOrFolder(source, destination)) {
        // freeName found nothing under this name, so a file there now is the unfinished copy.
        QFile::remove(destination);
        result.outcome = Outcome::CopyFailed;
        return result;
    }
    const QString pictures = program.filePath(result.picturesName);
    const bool withPictures = isFolder(pictures);
    if (withPictures) {
        // Follows the installed name, not the delivered one: "Birds (2).dico" gets "Birds
        // (2)_img".
        const QString picturesCopy =
            installedName.left(installedName.size() - kExtension.size()) + QStringLiteral("_img");
        if (!dico::copyPicturesFolder(pictures, folder, picturesCopy)) {
            // Both names were free before: what is there now is this copy's, half done.
            QDir(QDir(folder).filePath(picturesCopy)).removeRecursively();
            QFile::remove(destination);
            result.outcome = Outcome::PicturesFailed;
            return result;
        }
    }

    result.outcome = Outcome::Installed;
    result.installedPath = QDir::toNativeSeparators(destination);
    // Recorded before the deletions, so that delivered files which cannot be deleted are
    // recognised at the next start.
    remember(places, result.name, result.installedPath);
    bool removed = QFile::remove(marker);
    // The deletion stands to the left of && so that it is tried even when an earlier one failed.
    removed = QFile::remove(source) && removed;
    if (withPictures) removed = QDir(pictures).removeRecursively() && removed;
    result.leftInPlace = !removed;
    return result;
}

}  // namespace dico
