#include "dictionary/copies/copy_records.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <mutex>

#include "platform/record_secret.h"
#include "platform/small_records.h"

namespace fs = std::filesystem;

namespace dico {

using platform::readWorkingRecord;
using platform::RecordRead;
using platform::WorkingRecord;
using platform::writeWorkingRecord;

namespace {

const QString kKind = QStringLiteral("verbaro backup copies 3");
// The earlier form: its pictures deletions name no items, and are never acted on.
const QString kEarlierKind = QStringLiteral("verbaro backup copies 2");
const QString kCopyKey = QStringLiteral("copy");
const QString kDamagedKey = QStringLiteral("damaged-dictionary");
const QString kDeletingKey = QStringLiteral("deleting-pictures");
const QString kDeletingItemKey = QStringLiteral("deleting-item");

QString verdictText(CopyVerdict v) {
    switch (v) {
        case CopyVerdict::Whole:
            return QStringLiteral("whole");
        case CopyVerdict::Damaged:
            return QStringLiteral("damaged");
        case CopyVerdict::NotACopy:
        case CopyVerdict::NotChecked:  // never noted
            break;
    }
    return QStringLiteral("none");
}

std::optional<CopyVerdict> verdictFrom(const QString &text) {
    if (text == QLatin1String("whole")) return CopyVerdict::Whole;
    if (text == QLatin1String("damaged")) return CopyVerdict::Damaged;
    if (text == QLatin1String("none")) return CopyVerdict::NotACopy;
    return {};
}

QString encodedName(const QString &name) {
    return QString::fromLatin1(QFile::encodeName(name).toPercentEncoding());
}
QString decodedName(const QString &text) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(text.toLatin1()));
}

// An identity's numbers (platform::FileIdentity::text) from `parts` at `from`.
constexpr int kIdentityParts = platform::FileIdentity::kTextFields;
std::optional<platform::FileIdentity> identityFrom(const QStringList &parts, int from) {
    if (parts.size() < from + kIdentityParts) return {};
    return platform::FileIdentity::fromText(parts.mid(from, kIdentityParts).join(QLatin1Char(' ')));
}

const QString kRecordsPrefix = QStringLiteral(".verbaro-copies-");

// The record this program last read or wrote: its path, its file's identity then, and what it
// held. A record file written anew (by the whole-file writer, in this program or another) has
// another identity, and is read again.
struct RecordsMemo {
    std::mutex lock;
    QString path;
    QString secret;  // the secret's file it was proven by (record_secret.h)
    platform::FileIdentity file;
    std::optional<CopyRecords> records;
};

RecordsMemo &memo() {
    static RecordsMemo m;
    return m;
}

// The names in `folder`; nothing when it cannot be listed.
std::optional<QSet<QString>> namesIn(const QString &folder) {
    QSet<QString> names;
    std::error_code ec;
    for (fs::directory_iterator it(platform::fsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        names.insert(platform::qPath(it->path().filename()));
    if (ec) return {};
    return names;
}

}  // namespace

bool isCopyRecordsName(const QString &name) { return name.startsWith(kRecordsPrefix); }

QString copyRecordsName(const QString &dicoPath) {
    const QFileInfo info(dicoPath);
    const QString canonical =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return kRecordsPrefix +
           QString::fromLatin1(
               QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

CopyRecords::CopyRecords(const QString &backupFolder, const QString &dicoPath)
    : folder_(backupFolder), path_(QDir(backupFolder).filePath(copyRecordsName(dicoPath))) {
    // The identity before the reading: a record replaced meanwhile is not taken for the one read.
    const platform::FileIdentity recordFile = platform::fileIdentity(path_);
    if (!recordFile.present || recall(recordFile)) return;
    // A record another writer made, or changed, proves nothing and is as none (small_records.h).
    RecordRead read = readWorkingRecord(path_, kKind);
    if (read.status == RecordRead::Status::Malformed) {
        read = readWorkingRecord(path_, kEarlierKind);
        if (read.status != RecordRead::Status::Read) return;
        readCopies(read.record);
        // Nothing says what its pictures deletions may remove: each folder stays as it is, and the
        // note goes with the next writing.
        if (!read.record.all(kDeletingKey).isEmpty()) changed_ = true;
        remember(recordFile);
        return;
    }
    if (read.status != RecordRead::Status::Read) return;
    readCopies(read.record);
    readDeletions(read.record);
    remember(recordFile);
}

void CopyRecords::readCopies(const WorkingRecord &proven) {
    for (const QString &value : proven.all(kCopyKey)) {
        // "<verdict> <checksum or -> <identity> <name, percent-encoded>"; a line of an identity
        // without its change time (an earlier version's) proves nothing: the copy is read again.
        const QStringList parts = value.split(QLatin1Char(' '));
        const std::optional<CopyVerdict> verdict =
            parts.size() == 3 + kIdentityParts ? verdictFrom(parts[0]) : std::nullopt;
        const std::optional<platform::FileIdentity> identity = identityFrom(parts, 2);
        if (!verdict || !identity || !identity->present) continue;
        entries_.insert(decodedName(parts.last()),
                        {*identity, *verdict,
                         parts[1] == QLatin1String("-") ? QByteArray() : parts[1].toLatin1(), value});
    }
    if (const std::optional<QString> damaged = proven.single(kDamagedKey)) {
        // "<identity> <copy's name, percent-encoded>"
        const QStringList parts = damaged->split(QLatin1Char(' '));
        const std::optional<platform::FileIdentity> identity = identityFrom(parts, 0);
        if (parts.size() == kIdentityParts + 1 && identity && identity->present) {
            damagedDictionary_ = *identity;
            damagedCopy_ = decodedName(parts.last());
        }
    }
}

void CopyRecords::readDeletions(const WorkingRecord &proven) {
    for (const QString &value : proven.all(kDeletingKey)) {
        // "<copy's name, percent-encoded> <its pictures folder's identity>"
        const qsizetype space = value.indexOf(QLatin1Char(' '));
        const std::optional<platform::FileIdentity> identity =
            space > 0 ? platform::FileIdentity::fromText(value.mid(space + 1)) : std::nullopt;
        if (identity && identity->present) deleting_.insert(decodedName(value.left(space)), {*identity, {}});
    }
    // "<copy's name, percent-encoded> <the item (listedItemText)>": a deletion with an item that
    // does not read is dropped whole, its folder left as it is.
    QSet<QString> unreadable;
    for (const QString &value : proven.all(kDeletingItemKey)) {
        const qsizetype space = value.indexOf(QLatin1Char(' '));
        const QString copy = space > 0 ? decodedName(value.left(space)) : QString();
        const auto at = deleting_.find(copy);
        if (at == deleting_.end()) continue;
        if (const std::optional<ListedItem> item = listedItemFrom(value.mid(space + 1)))
            at->items.push_back(*item);
        else
            unreadable.insert(copy);
    }
    for (const QString &copy : unreadable) deleting_.remove(copy);
}

void CopyRecords::removeWriterTemporaries() const { platform::takeUpWriterFiles(path_); }

void CopyRecords::remember(const platform::FileIdentity &recordFile) const {
    RecordsMemo &m = memo();
    const std::lock_guard<std::mutex> held(m.lock);
    m.path = path_;
    m.secret = platform::recordSecretPath();
    m.file = recordFile;
    m.records = *this;
}

bool CopyRecords::recall(const platform::FileIdentity &recordFile) {
    RecordsMemo &m = memo();
    const std::lock_guard<std::mutex> held(m.lock);
    if (!m.records || m.path != path_ || m.file != recordFile || m.secret != platform::recordSecretPath())
        return false;
    entries_ = m.records->entries_;
    damagedDictionary_ = m.records->damagedDictionary_;
    damagedCopy_ = m.records->damagedCopy_;
    deleting_ = m.records->deleting_;
    return true;
}

std::optional<CopyVerdict> CopyRecords::verdictOf(const QString &name) const {
    const auto at = entries_.constFind(name);
    if (at == entries_.constEnd()) return {};
    if (platform::fileIdentity(QDir(folder_).filePath(name)) != at->identity) return {};
    return at->verdict;
}

std::optional<CopyVerdict> CopyRecords::verdictOf(const QString &name,
                                                  const platform::FileIdentity &seen) const {
    const auto at = entries_.constFind(name);
    if (at == entries_.constEnd() || !seen.present || seen != at->identity) return {};
    return at->verdict;
}

QByteArray CopyRecords::checksumOf(const QString &name) const { return entries_.value(name).checksum; }

void CopyRecords::note(const QString &name, CopyVerdict verdict, const QByteArray &checksum,
                       const std::optional<platform::FileIdentity> &identity) {
    if (verdict == CopyVerdict::NotChecked) return;
    const platform::FileIdentity id =
        identity ? *identity : platform::fileIdentity(QDir(folder_).filePath(name));
    if (!id.present) return forget(name);
    entries_.insert(name, {id, verdict, checksum, {}});
    changed_ = true;
}

void CopyRecords::forget(const QString &name) { entries_.remove(name); }

QString CopyRecords::damagedCopyOf(const platform::FileIdentity &dicoFile) const {
    if (damagedCopy_.isEmpty() || !dicoFile.present || dicoFile != damagedDictionary_) return {};
    return verdictOf(damagedCopy_) == CopyVerdict::Damaged ? damagedCopy_ : QString();
}

void CopyRecords::noteDamagedDictionary(const platform::FileIdentity &dicoFile, const QString &copyName) {
    damagedDictionary_ = dicoFile;
    damagedCopy_ = copyName;
    changed_ = true;
}

void CopyRecords::noteDeletingPictures(const QString &copyName, const PicturesDeletion &deletion) {
    deleting_.insert(copyName, deletion);
    changed_ = true;
}

void CopyRecords::doneDeletingPictures(const QString &copyName) {
    if (deleting_.remove(copyName) > 0) changed_ = true;
}

bool CopyRecords::save() {
    if (!changed_) return true;
    WorkingRecord record;
    record.kind = kKind;
    // The files gone since are left out: by one listing of the folder, or file by file when it
    // cannot be listed.
    const std::optional<QSet<QString>> present = namesIn(folder_);
    const QDir dir(folder_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (present ? present->contains(it.key()) : platform::fileIdentity(dir.filePath(it.key())).present)
            ++it;
        else
            it = entries_.erase(it);
    }
    const QChar space(QLatin1Char(' '));
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        record.add(kCopyKey, !it->text.isEmpty()
                                 ? it->text
                                 : verdictText(it->verdict) + space +
                                       (it->checksum.isEmpty() ? QStringLiteral("-")
                                                               : QString::fromLatin1(it->checksum)) +
                                       space + it->identity.text() + space + encodedName(it.key()));
    }
    if (!damagedCopy_.isEmpty() && damagedDictionary_.present)
        record.add(kDamagedKey, damagedDictionary_.text() + space + encodedName(damagedCopy_));
    for (auto it = deleting_.cbegin(); it != deleting_.cend(); ++it) {
        const QString copy = encodedName(it.key());
        record.add(kDeletingKey, copy + space + it->folder.text());
        for (const ListedItem &item : it->items)
            record.add(kDeletingItemKey, copy + space + listedItemText(item));
    }
    // Without the secret nothing written could be believed: the copies are read again.
    if (platform::recordSecret().isEmpty()) return false;
    // The identity before the writing would be the file replaced: the one after it is taken.
    if (!writeWorkingRecord(path_, record)) return false;
    changed_ = false;
    remember(platform::fileIdentity(path_));
    return true;
}

}  // namespace dico
