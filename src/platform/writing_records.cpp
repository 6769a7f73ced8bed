#include "platform/writing_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/journal_beside.h"
#include "platform/small_records.h"
#include "platform/special_folders.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(strerror(error)); }

// The records of this configuration live here, private to the user.
QString recordFolder() {
    const QString config = programConfigFolder();
    return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("open-for-writing"));
}

QString fileKey(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// "device inode" of the file itself (a link followed), or empty when it cannot be read: what a
// replacement of the file under the same name changes, and what all its names share.
QString identity(const QString &path) {
    const FileIdentity id = fileIdentity(fileKey(path));
    return id.present ? QStringLiteral("%1 %2").arg(id.device).arg(id.inode) : QString();
}

QString hexHash(const QString &text, int digits) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(digits));
}

// Every record of one file in the configuration folder starts with the hash of its identity,
// whichever name it was open under.
QString recordPrefix(const QString &id) { return hexHash(id, 32) + QLatin1Char('-'); }

// Every record an earlier build left beside the file `base` starts so: named from the file's
// name, in its folder. Such a record proves nothing (anyone who shares the folder can read it and
// put it back later); it is only taken up once its writer is gone.
QString besidePrefix(const QString &base) {
    return QStringLiteral(".verbaro-writing-") + hexHash(QFileInfo(base).fileName(), 16) + QLatin1Char('-');
}

// Where the records of `path` are looked for, and how their names start.
struct RecordPlace {
    QString folder;
    QStringList prefixes;
};

// The records of `path` in the configuration folder, under its identity `id`, and those that
// earlier versions named by the file's path. None when the system names no configuration folder.
std::optional<RecordPlace> recordPlace(const QString &path, const QString &id) {
    const QString config = recordFolder();
    if (config.isEmpty()) return {};
    return RecordPlace{config, {recordPrefix(id), recordPrefix(fileKey(path))}};
}

QStringList recordNames(const RecordPlace &place) {
    QStringList patterns;
    for (const QString &prefix : place.prefixes) patterns << prefix + QLatin1Char('*');
    return QDir(place.folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
}

// True when `folder` is this user's alone: a folder (never a link) of the user's that nobody else
// may read, write or enter. A record in a folder another could read once or write later could be
// a copy put back: it proves nothing.
bool usersAlone(const QString &folder) {
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A record: the kind, the file's canonical path, "<device> <inode>" of the file, and the run
// that wrote it (the process and the number of its record), which its name ends with. Written
// and read as every record is (small_records.h), so that one nobody signed reads as none.
const QString kRecordKind = QStringLiteral("verbaro writing record");

struct RecordLines {
    QString key, identity;
};

// What the record `name` in `folder` says; nothing for what is no record of this kind, or one
// whose run is not the one its name ends with.
std::optional<RecordLines> readRecord(const QString &folder, const QString &name) {
    const RecordRead read = readWorkingRecord(QDir(folder).filePath(name), kRecordKind);
    if (read.status != RecordRead::Status::Read) return {};
    const WorkingRecord &record = read.record;
    const std::optional<QString> path = record.single(QStringLiteral("path"));
    const std::optional<QString> id = record.single(QStringLiteral("identity"));
    const std::optional<QString> run = record.single(QStringLiteral("run"));
    if (!path || !id || !run || run->isEmpty() ||
        !record.keysWithin({QStringLiteral("path"), QStringLiteral("identity"), QStringLiteral("run")}) ||
        !name.endsWith(QLatin1Char('-') + *run))
        return {};
    return RecordLines{*path, *id};
}

WorkingRecord recordOf(const QString &key, const QString &id, const QString &run) {
    WorkingRecord record{kRecordKind, {}};
    record.add(QStringLiteral("path"), key);
    record.add(QStringLiteral("identity"), id);
    record.add(QStringLiteral("run"), run);
    return record;
}

// The records this process holds now, by path: never taken for those of an earlier run.
QMutex liveMutex;
QSet<QString> &liveRecords() {
    static QSet<QString> paths;
    return paths;
}

bool isLive(const QString &record) {
    const QMutexLocker lock(&liveMutex);
    return liveRecords().contains(record);
}

// True when the process that a record's name gives (after its prefix) may still run: one this
// process cannot signal (another user's) is taken for running.
bool writerMayRun(const QString &name, const QString &prefix) {
    const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
    return pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

QString writingKey(const QString &path) { return fileKey(path); }

QString writingIdentity(const QString &path) { return identity(path); }

QStringList recordedNames(const QString &path) {
    QStringList names;
    const QString id = identity(path);
    if (id.isEmpty()) return names;
    const std::optional<RecordPlace> place = recordPlace(path, id);
    if (!place || !usersAlone(place->folder)) return names;
    for (const QString &name : recordNames(*place)) {
        const std::optional<RecordLines> record = readRecord(place->folder, name);
        // A record proves only the file it names: another file under that name (the file
        // replaced since, or a copy of the folder) is not the one it was written for.
        if (record && record->identity == id && !names.contains(record->key)) names << record->key;
    }
    return names;
}

OpenForWriting::OpenForWriting(const QString &path) : path_(path) {
    const QString folder = recordFolder();
    failure_.folder = QDir::toNativeSeparators(folder);
    const auto fail = [this](int error) {
        failure_.error = error;
        failure_.reason = systemReason(error);
    };
    const QString id = identity(path);
    if (folder.isEmpty() || id.isEmpty()) {
        fail(ENOENT);
        return;
    }
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        fail(errno);
        return;
    }
    if (!isPlainFolder(folder)) {
        fail(ENOTDIR);
        return;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString key = fileKey(path);
    static std::atomic<quint64> records{0};
    const QString run = QStringLiteral("%1-%2").arg(::getpid()).arg(++records);
    // In the configuration folder alone, the user's own: nothing beside the file proves anything.
    const QString name = QDir(folder).filePath(recordPrefix(id) + run);
    const WholeWrite write = writeWorkingRecord(name, recordOf(key, id, run));
    if (!write) {
        failure_.reason = write.error;
        failure_.error = write.code == kDiskFull         ? ENOSPC
                         : write.code == kAccessDenied   ? EACCES
                         : write.code > kSystemErrorBase ? int(write.code - kSystemErrorBase)
                                                         : 0;
        return;
    }
    ::chmod(QFile::encodeName(name).constData(), 0600);
    {
        const QMutexLocker lock(&liveMutex);
        liveRecords().insert(name);
    }
    record_ = name;
    failure_ = {};
}

OpenForWriting::~OpenForWriting() {
    if (record_.isEmpty()) return;
    QFile::remove(record_);
    const QMutexLocker lock(&liveMutex);
    liveRecords().remove(record_);
}

void OpenForWriting::forgetEarlierRuns() const {
    if (record_.isEmpty()) return;
    // A journal the engine did not roll back is still the earlier run's to prove.
    if (!hotJournals(path_).isEmpty()) return;
    if (const std::optional<RecordPlace> place = recordPlace(path_, identity(path_)))
        for (const QString &name : recordNames(*place)) {
            // Another process of this program may hold the file open (it may be running): its
            // record stays. Only what reads as a record goes.
            const QString record = QDir(place->folder).filePath(name);
            if (!writerMayRun(name, place->prefixes.front()) && !isLive(record) &&
                readRecord(place->folder, name))
                QFile::remove(record);
        }
    // What earlier builds left beside the file, whatever its form, once its writer is gone: a
    // regular file under a name only they gave, never opened.
    const QString key = fileKey(path_);
    const QString prefix = besidePrefix(key);
    const QDir folder(QFileInfo(key).absolutePath());
    for (const QString &name : folder.entryList({prefix + QLatin1Char('*')},
                                                QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive)) {
        const QString beside = folder.filePath(name);
        if (!writerMayRun(name, prefix) && isPlainFile(beside)) QFile::remove(beside);
    }
}

namespace {

// A record's own name: the hash of its file's identity, then its run ("<pid>-<n>").
bool isRecordName(const QString &name) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}-[0-9]+-[0-9]+$"));
    return form.match(name).hasMatch();
}

}  // namespace

void takeUpUnfinishedRecords(const QString &temporaries) {
    const QString folder = recordFolder();
    if (folder.isEmpty() || !usersAlone(folder)) return;
    takeUpWriterFilesIn(folder, isRecordName);
    const QString temp = QFileInfo(temporaries).canonicalFilePath();
    if (temp.isEmpty()) return;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::CaseSensitive)) {
        if (!isRecordName(name)) continue;
        const QString record = QDir(folder).filePath(name);
        const std::optional<RecordLines> lines = readRecord(folder, name);
        if (!lines || !lines->key.startsWith(temp + QLatin1Char('/'))) continue;
        if (!writerMayRun(name, name.left(33)) && !isLive(record)) QFile::remove(record);
    }
}

}  // namespace platform
