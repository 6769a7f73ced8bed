/*
 * Proves files and folder trees by reading them: a file by its size and checksum, a folder by a
 * sorted list with one entry for each item below it. The checks work by comparison: fileProven and
 * picturesProven make a fresh proof and hold it against the one given. addProof turns a CopyProof
 * into lines of a working record, and proofOf rebuilds it, giving nothing at all when one of its
 * lines does not read. The text helpers come in pairs, a writer and a reader, so a change of
 * format has to be made in both.
 */
#include "dictionary/copies/copy_proof.h"

#include <QCryptographicHash>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace dico {

namespace {

const QString kFileKey = QStringLiteral("proof-file");
const QString kPicturesKey = QStringLiteral("proof-pictures");
const QString kPictureKey = QStringLiteral("proof-picture");
const QString kReplacesKey = QStringLiteral("proof-replaces");
const QString kReplacesPicturesKey = QStringLiteral("proof-replaces-pictures");

QString fileProofText(const FileProof &proof) {
    return QStringLiteral("%1 %2").arg(proof.size).arg(QString::fromLatin1(proof.checksum));
}

// Only lower-case digits pass, the form toHex writes for the 32 bytes of a SHA-256. Checksums are
// compared as bytes, so the same value in capitals would never equal a fresh one.
bool isChecksum(const QByteArray &text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<FileProof> fileProofFrom(const QString &text) {
    // Empty parts are kept by the split, so a doubled or trailing space gives a third part and the
    // text is refused.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2) return {};
    FileProof proof;
    bool ok = false;
    proof.size = parts[0].toLongLong(&ok);
    proof.checksum = parts[1].toLatin1();
    if (!ok || proof.size < 0 || !isChecksum(proof.checksum)) return {};
    return proof;
}

char kindLetter(PictureProof::Kind kind) {
    switch (kind) {
        case PictureProof::Kind::File:
            return 'f';
        case PictureProof::Kind::Folder:
            return 'd';
        case PictureProof::Kind::Link:
            return 'l';
    }
    return 'f';
}

// "<kind> <size> <checksum or -> <name, percent-encoded>": any byte of a name survives.
QString pictureText(const PictureProof &p) {
    // The encoding leaves no space in a name, which is what lets pictureFrom count on four parts:
    // the file "a b/c.png" ends its line as "a%20b%2Fc.png", and a folder "a b" gives "d 0 -
    // a%20b". The name is filled in last, since a later arg() could take its "%20" for a place
    // marker.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1Char(kindLetter(p.kind)))
        .arg(p.size)
        .arg(p.checksum.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(p.checksum),
             QString::fromLatin1(p.name.toPercentEncoding()));
}

std::optional<PictureProof> pictureFrom(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4 || parts[0].size() != 1 || parts[3].isEmpty()) return {};
    PictureProof p;
    const char letter = parts[0][0].toLatin1();
    if (letter == 'f')
        p.kind = PictureProof::Kind::File;
    else if (letter == 'd')
        p.kind = PictureProof::Kind::Folder;
    else if (letter == 'l')
        p.kind = PictureProof::Kind::Link;
    else
        return {};
    bool ok = false;
    p.size = parts[1].toLongLong(&ok);
    if (!ok || p.size < 0) return {};
    // A folder must read exactly as provePictures makes one, with no checksum and size 0; anything
    // else could never equal a fresh proof.
    if (p.kind == PictureProof::Kind::Folder) {
        if (parts[2] != QLatin1String("-") || p.size != 0) return {};
    } else {
        p.checksum = parts[2].toLatin1();
        if (!isChecksum(p.checksum)) return {};
    }
    p.name = QByteArray::fromPercentEncoding(parts[3].toLatin1());
    // A path under the folder: never absolute, never through "..".
    const QList<QByteArray> pieces = p.name.split('/');
    // An absolute "/a" splits into "" and "a" and fails on the empty piece, as do "a//b" and "a/".
    // The test comes after the decoding, so a ".." written as "%2E%2E" is caught as well.
    for (const QByteArray &piece : pieces)
        if (piece.isEmpty() || piece == "." || piece == "..") return {};
    return p;
}

std::function<void(const fs::path &)> &proofReadHook() {
    static std::function<void(const fs::path &)> hook;
    return hook;
}

QByteArray sha256(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

}  // namespace

std::optional<FileProof> proveFile(const QString &path) {
    if (path.isEmpty()) return {};
    return proveFile(platform::fsPath(path));
}

std::optional<FileProof> proveFile(const fs::path &path) {
    const platform::FileIdentity before = platform::fileIdentity(path);
    FileProof proof;
    proof.checksum = platform::fileChecksum(path);
    if (proofReadHook()) proofReadHook()(path);
    // Written while it was read: no proof of either state.
    if (proof.checksum.isEmpty() || platform::fileIdentity(path) != before) return {};
    // The identity was the same before and after the reading, so this size belongs to the bytes
    // the checksum was taken from.
    proof.size = before.size;
    return proof;
}

void setProofReadHook(std::function<void(const fs::path &)> hook) { proofReadHook() = std::move(hook); }

std::optional<PicturesProof> provePictures(const QString &folder) {
    if (!platform::isPlainFolder(folder)) return {};
    PicturesProof proof;
    const fs::path root = platform::fsPath(folder);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        if (ec) return {};
        std::error_code kindError;
        // Looks at the item itself, not at what it points to: a link to a folder is recorded as a
        // link, and the iterator, by default, does not descend into it.
        const fs::file_status st = it->symlink_status(kindError);
        if (kindError) return {};
        PictureProof item;
        // Names are relative to the folder, so its proof still holds once the folder is renamed or
        // moved.
        item.name = QByteArray::fromStdString(it->path().lexically_relative(root).native());
        if (fs::is_directory(st)) {
            item.kind = PictureProof::Kind::Folder;
        } else if (fs::is_symlink(st)) {
            item.kind = PictureProof::Kind::Link;
            const QByteArray target =
                QByteArray::fromStdString(fs::read_symlink(it->path(), kindError).native());
            if (kindError) return {};
            item.size = target.size();
            item.checksum = sha256(target);
        } else if (fs::is_regular_file(st)) {
            const std::optional<FileProof> file = proveFile(it->path());
            if (!file) return {};
            item.size = file->size;
            item.checksum = file->checksum;
        } else {
            return {};  // a FIFO, a socket or a device is no picture
        }
        proof.push_back(std::move(item));
        platform::handControlBack();
    }
    // An iterator that fails to open or to advance becomes the end iterator, and the loop just
    // stops. Without this test a list cut short would pass for the whole tree.
    if (ec) return {};
    // Directory order is unspecified, while proofs are compared entry by entry and proofOf demands
    // ascending names. By bytes a folder comes before its contents, though not always directly:
    // "a", "a.png", "a/b.png".
    std::sort(proof.begin(), proof.end(),
              [](const PictureProof &a, const PictureProof &b) { return a.name < b.name; });
    return proof;
}

// The size is compared first, so a file of another length is refused without being read. A failed
// proveFile gives nothing, which never equals a proof.
bool fileProven(const FileProof &proof, const QString &path) {
    return platform::isPlainFile(path) && platform::fileIdentity(path).size == proof.size &&
           proveFile(path) == proof;
}

// No pictures and an empty folder are different states: the first requires that nothing lies at
// the path, the second is an empty list and requires a plain folder with no items.
bool picturesProven(const std::optional<PicturesProof> &proof, const QString &folder) {
    if (!proof) return !platform::itemPresent(folder);
    return provePictures(folder) == proof;
}

// The proof's name is not compared with the path: the caller pairs the two. For a folder only its
// kind is tested, not its contents. An item whose status cannot be read is of none of the three
// kinds, so the answer is false.
bool pictureProven(const PictureProof &proof, const fs::path &path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    switch (proof.kind) {
        case PictureProof::Kind::Folder:
            return fs::is_directory(st);
        case PictureProof::Kind::Link: {
            if (!fs::is_symlink(st)) return false;
            const QByteArray target = QByteArray::fromStdString(fs::read_symlink(path, ec).native());
            return !ec && target.size() == proof.size && sha256(target) == proof.checksum;
        }
        case PictureProof::Kind::File:
            break;
    }
    return fs::is_regular_file(st) && proveFile(path) == FileProof{proof.size, proof.checksum};
}

const QStringList &proofKeys() {
    static const QStringList keys{kFileKey, kPicturesKey, kPictureKey, kReplacesKey, kReplacesPicturesKey};
    return keys;
}

void addProof(platform::WorkingRecord &record, const CopyProof &proof) {
    record.add(kFileKey, fileProofText(proof.file));
    // The count is written beside the items so that proofOf can notice a lost line. "none" stands
    // for no folder, "0" for an empty one.
    record.add(kPicturesKey,
               proof.pictures ? QString::number(proof.pictures->size()) : QStringLiteral("none"));
    if (proof.pictures)
        for (const PictureProof &p : *proof.pictures) record.add(kPictureKey, pictureText(p));
    record.add(kReplacesKey, proof.replacesFile.text());
    record.add(kReplacesPicturesKey, proof.replacesPictures.text());
}

std::optional<CopyProof> proofOf(const platform::WorkingRecord &record) {
    const std::optional<QString> file = record.single(kFileKey), pictures = record.single(kPicturesKey),
                                 replaces = record.single(kReplacesKey),
                                 replacesPictures = record.single(kReplacesPicturesKey);
    if (!file || !pictures || !replaces || !replacesPictures) return {};
    CopyProof proof;
    const std::optional<FileProof> fileProof = fileProofFrom(*file);
    const std::optional<platform::FileIdentity> replaced = platform::FileIdentity::fromText(*replaces);
    const std::optional<platform::FileIdentity> replacedPictures =
        platform::FileIdentity::fromText(*replacesPictures);
    // All parts must read, or there is no proof: a partly filled CopyProof would describe a copy
    // that was never made.
    if (!fileProof || !replaced || !replacedPictures) return {};
    proof.file = *fileProof;
    proof.replacesFile = *replaced;
    proof.replacesPictures = *replacedPictures;
    const QStringList items = record.all(kPictureKey);
    if (*pictures == QLatin1String("none")) {
        // Picture lines under "none" contradict it, so the record is refused rather than the lines
        // ignored.
        if (!items.isEmpty()) return {};
        return proof;
    }
    bool ok = false;
    const qsizetype count = pictures->toLongLong(&ok);
    // A count of 3 with two picture lines is refused. A negative count cannot match either, so the
    // reserve below gets the number of lines really there.
    if (!ok || count != items.size()) return {};
    PicturesProof list;
    list.reserve(size_t(count));
    for (const QString &text : items) {
        std::optional<PictureProof> p = pictureFrom(text);
        // The comparison is strict, so a repeated name fails as well as one out of order: "b"
        // after "b" is refused just like "a" after "b".
        if (!p || (!list.empty() && !(list.back().name < p->name))) return {};  // sorted, each once
        list.push_back(std::move(*p));
    }
    proof.pictures = std::move(list);
    return proof;
}

}  // namespace dico
