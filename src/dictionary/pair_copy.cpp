#include "dictionary/pair_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <filesystem>
#include <optional>

#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/file_copy.h"
#include "dictionary/maintenance.h"
#include "platform/file_errors.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

std::function<void(CopyStep)> &stepHook() {
    static std::function<void(CopyStep)> hook;
    return hook;
}

void reachedCopyStep(CopyStep step) {
    if (stepHook()) stepHook()(step);
}

const QString kCopyingTag = QStringLiteral("copying");
const QString kPlacingTag = QStringLiteral("placing");
const QString kReplacedTag = QStringLiteral("replaced");

// The working suffixes of the copies running in this program now (a folder copy hands control
// back to the event loop, so an opening may come meanwhile): the recovery leaves them alone.
QSet<QString> &copiesRunning() {
    static QSet<QString> ids;
    return ids;
}

class RunningCopy {
public:
    explicit RunningCopy(const QString &id) : id_(id) { copiesRunning().insert(id_); }
    ~RunningCopy() { copiesRunning().remove(id_); }
    RunningCopy(const RunningCopy &) = delete;
    RunningCopy &operator=(const RunningCopy &) = delete;

private:
    QString id_;
};

// The names of one copy, all in the target's folder.
struct PairNames {
    QString id;
    QString file, copying, placing;                 // the target and its two working names
    QString pictures, picturesWork, picturesAside;  // its pictures folder, its copy, the one set aside
};

PairNames pairNames(const QString &target, const QString &id) {
    auto named = [&](const QString &path, const QString &tag) {
        return path + QLatin1Char('.') + tag + QLatin1Char('-') + id;
    };
    PairNames n;
    n.id = id;
    n.file = target;
    n.copying = named(target, kCopyingTag);
    n.placing = named(target, kPlacingTag);
    n.pictures = picturesFolderPath(target);
    n.picturesWork = named(n.pictures, kCopyingTag);
    n.picturesAside = named(n.pictures, kReplacedTag);
    return n;
}

// Renames `from` to `to`, which must be free.
bool move(const QString &from, const QString &to) {
    if (itemPresent(to)) return false;
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

// The pictures folder copied to its working name: the files of a pictures folder under the
// target's pictures name first, then the dictionary's over them.
bool copyPictures(const QString &pictures, const PairNames &n) {
    if (isSameOrInside(n.picturesWork, pictures)) return false;  // it would copy itself into itself
    if (itemPresent(n.pictures) && !isPlainFolder(n.pictures)) return false;
    if (!QDir().mkpath(n.picturesWork)) return false;
    if (isPlainFolder(n.pictures) && !CopyFileOrFolder(n.pictures, n.picturesWork)) return false;
    return CopyFileOrFolder(pictures, n.picturesWork);
}

// From ReadyToPlace on: the pictures folder, then the file, take their names; the folder set
// aside goes last. Each step is made only when it is not made yet, so that this finishes a copy
// cut short at any point of it. Stops at the first failure.
std::optional<PairCopyOutcome> finishPlacing(const PairNames &n) {
    using R = PairCopyOutcome::Result;
    if (isPlainFolder(n.picturesWork)) {
        if (itemPresent(n.pictures) && !move(n.pictures, n.picturesAside))
            return PairCopyOutcome{R::PicturesFailed};
        if (!move(n.picturesWork, n.pictures)) return PairCopyOutcome{R::PicturesFailed};
    }
    reachedCopyStep(CopyStep::PicturesPlaced);
    if (isPlainFile(n.placing)) {
        std::error_code ec;
        fs::rename(fsPath(n.placing), fsPath(n.file), ec);  // over a file of that name, never a folder
        if (ec) return PairCopyOutcome{R::FileFailed, platform::fileErrorCode(ec.value(), n.file)};
    }
    reachedCopyStep(CopyStep::FilePlaced);
    if (itemPresent(n.picturesAside)) deleteEntireFolder(n.picturesAside, true);
    return {};
}

// A copy that failed: its working copies go, and a pictures folder set aside comes back (or,
// when the new one took its name, goes: its files are in the new one).
void abandon(const PairNames &n) {
    for (const QString &file : {n.copying, n.placing})
        if (isPlainFile(file)) QFile::remove(file);
    if (isPlainFolder(n.picturesWork)) deleteEntireFolder(n.picturesWork, true);
    if (itemPresent(n.picturesAside) && !move(n.picturesAside, n.pictures))
        deleteEntireFolder(n.picturesAside, true);
}

}  // namespace

void setCopyStepHook(std::function<void(CopyStep)> hook) { stepHook() = std::move(hook); }

PairCopyOutcome copyDictionaryWithPictures(Verbaro &app, const QString &pictures, const QString &target) {
    using R = PairCopyOutcome::Result;
    const PairNames n = pairNames(target, workingSuffix());
    const RunningCopy running(n.id);
    const qint64 fileError = copyDictionaryFile(app, n.copying);
    if (fileError != platform::kNoFileError) return {R::FileFailed, fileError};
    reachedCopyStep(CopyStep::FileCopied);
    if (QFileInfo(pictures).isDir() && !copyPictures(pictures, n)) {
        abandon(n);
        return {R::PicturesFailed};
    }
    reachedCopyStep(CopyStep::PicturesCopied);
    std::error_code ec;
    fs::rename(fsPath(n.copying), fsPath(n.placing), ec);
    if (ec) {
        abandon(n);
        return {R::FileFailed, platform::fileErrorCode(ec.value(), n.placing)};
    }
    reachedCopyStep(CopyStep::ReadyToPlace);
    if (const std::optional<PairCopyOutcome> failure = finishPlacing(n)) {
        abandon(n);
        return *failure;
    }
    return {R::Copied};
}

QStringList recoverUnfinishedCopies(const QString &folder) {
    // "<x>.dico.copying-<id>" (and a copy of it cut short, "....copy-<id>"), "<x>.dico.placing-<id>";
    // "<x>_img.copying-<id>", "<x>_img.replaced-<id>". The id as workingSuffix writes it.
    static const QRegularExpression fileName(
        QStringLiteral("^(.+(?i:\\.dico))\\.(copying|placing)-([0-9a-f]{%1})"
                       "(\\.copy-[0-9a-f]{%1})?$")
            .arg(kWorkingSuffixLength));
    static const QRegularExpression folderName(
        QStringLiteral("^.+_img\\.(?:copying|replaced)-([0-9a-f]{%1})$").arg(kWorkingSuffixLength));
    QStringList handled;
    if (folder.trimmed().isEmpty()) return handled;
    const QDir dir(folder);
    QList<PairNames> toPlace;
    QStringList files;
    QList<std::pair<QString, QString>> folders;  // name, id
    std::error_code ec;
    for (fs::directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const QString name = QFile::decodeName(it->path().filename().c_str());
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (fs::is_regular_file(status)) {
            const QRegularExpressionMatch m = fileName.match(name);
            if (!m.hasMatch() || copiesRunning().contains(m.captured(3))) continue;
            if (m.captured(2) == kCopyingTag)
                files << name;
            else if (m.captured(4).isEmpty())
                toPlace << pairNames(dir.filePath(m.captured(1)), m.captured(3));
        } else if (fs::is_directory(status)) {
            const QRegularExpressionMatch m = folderName.match(name);
            if (m.hasMatch() && !copiesRunning().contains(m.captured(1)))
                folders.append({name, m.captured(1)});
        }
    }
    QSet<QString> kept;  // the copies that could not be put in place keep all their parts
    for (const PairNames &n : toPlace) {
        if (finishPlacing(n))
            kept.insert(n.id);
        else
            handled << QFileInfo(n.file).fileName();
    }
    for (const QString &name : files)
        if (isPlainFile(dir.filePath(name)) && QFile::remove(dir.filePath(name))) handled << name;
    for (const auto &[name, id] : folders) {
        const QString path = dir.filePath(name);
        if (!kept.contains(id) && isPlainFolder(path) &&
            deleteEntireFolder(path, true) == platform::kNoFileError)
            handled << name;
    }
    return handled;
}

}  // namespace dico
