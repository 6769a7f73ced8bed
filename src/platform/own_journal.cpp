#include "platform/own_journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/engine_lock.h"
#include "platform/file_operations.h"
#include "platform/small_records.h"
#include "platform/special_folders.h"

namespace platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(strerror(error)); }

// ---- The engine's locks ----------------------------------------------------------------

// The engine's handle on a database file, nothing read, under the engine's shared lock while
// it lives: no process can then roll a journal back or begin to commit. It tells whether a
// writer lives, as the engine asks before it replays a journal (the reserved and pending lock
// bytes of the file, and the locks of this process's own connections, which the system does not
// report to the process that holds them).
class EngineLocks {
public:
    explicit EngineLocks(const QString &path) {
        file_ = openEngineFile(path, SQLITE_OPEN_READONLY, &db_);
        if (!file_) return;
        const int rc = file_->pMethods->xLock(file_, SQLITE_LOCK_SHARED);
        if ((rc & 0xff) == SQLITE_BUSY) writerLives_ = true;  // a writer commits, or rolls back
        if (rc != SQLITE_OK) return;
        shared_ = true;
        int reserved = 0;
        if (file_->pMethods->xCheckReservedLock(file_, &reserved) == SQLITE_OK && reserved)
            writerLives_ = true;
    }
    ~EngineLocks() {
        if (shared_) file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
        sqlite3_close(db_);
    }
    EngineLocks(const EngineLocks &) = delete;
    EngineLocks &operator=(const EngineLocks &) = delete;

    bool writerLives() const { return writerLives_; }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_file *file_ = nullptr;
    bool shared_ = false;
    bool writerLives_ = false;
};

// Every connection to a database in WAL mode holds a read lock on this byte of its "-shm" for
// as long as it is open (the engine's "DMS" lock, after the index's own lock bytes).
constexpr off_t kWalIndexOpenByte = (22 + 8) * 4 + 8;

// True when a live process has the WAL index `shm` open.
bool walIndexInUse(const QString &shm) {
    const int fd = openPlainFile(shm);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWalIndexOpenByte;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// What lies under a "-journal" name, as the engine sees it once no writer lives.
enum class JournalState {
    Absent,
    NotPlain,  // not a regular file: never opened
    Cold,      // its header was never written (or the database is empty): the engine ignores it
    Hot,       // the engine would replay it
};

JournalState journalState(const QString &journal, const QString &database) {
    if (!itemPresent(journal)) return JournalState::Absent;
    if (!isPlainFile(journal)) return JournalState::NotPlain;
    if (QFileInfo(database).size() == 0) return JournalState::Cold;
    const int fd = openPlainFile(journal);
    if (fd < 0) return JournalState::Hot;  // the engine, too, takes one it cannot read for hot
    char first = 0;
    const ssize_t n = ::pread(fd, &first, 1, 0);
    ::close(fd);
    return n == 1 && first != 0 ? JournalState::Hot : JournalState::Cold;
}

// ---- The records -----------------------------------------------------------------------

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

// Every record beside the file `base` starts so: named from the file's name, in its folder.
QString besidePrefix(const QString &base) {
    return QStringLiteral(".verbaro-writing-") + hexHash(QFileInfo(base).fileName(), 16) + QLatin1Char('-');
}

// Where the records of `path` are looked for, and how their names start.
struct RecordPlace {
    QString folder;
    QStringList prefixes;
    bool beside = false;  // beside the file, not in the configuration folder
};

// The records of `path` in the configuration folder, under its identity `id` (and those that
// earlier versions named by the file's path), and those beside the file.
std::vector<RecordPlace> recordPlaces(const QString &path, const QString &id) {
    std::vector<RecordPlace> places;
    const QString config = recordFolder();
    if (!config.isEmpty()) places.push_back({config, {recordPrefix(id), recordPrefix(fileKey(path))}});
    const QString key = fileKey(path);
    places.push_back({QFileInfo(key).absolutePath(), {besidePrefix(key)}, true});
    return places;
}

QStringList recordNames(const RecordPlace &place) {
    QStringList patterns;
    for (const QString &prefix : place.prefixes) patterns << prefix + QLatin1Char('*');
    return QDir(place.folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
}

// What a record says: the file's canonical path, and "identity=<device> <inode>". Nothing for
// what is no record (not a regular file, other bytes, or a MAC that does not hold).
struct RecordLines {
    QString key, identity;
};

const QString kRecordKind = QStringLiteral("verbaro writing record");

std::optional<RecordLines> readRecord(const QString &path) {
    const RecordRead read = readWorkingRecord(path, kRecordKind);
    const std::optional<QString> key = read.record.single(QStringLiteral("path")),
                                 id = read.record.single(QStringLiteral("identity"));
    if (read.status != RecordRead::Status::Read || read.record.fields.size() != 2 || !key || !id) return {};
    return RecordLines{*key, QStringLiteral("identity=") + *id};
}

// "path=<the file's canonical path>", "identity=<device> <inode>"
WorkingRecord recordOf(const QString &key, const QString &id) {
    return {kRecordKind, {{QStringLiteral("path"), key}, {QStringLiteral("identity"), id}}};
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

// What the records of a file say: under which names this program had that very file open for
// writing (in the configuration folder), and whether a record beside the file names it.
struct Recorded {
    QStringList names;
    bool beside = false;
};

Recorded recorded(const QString &path) {
    Recorded found;
    const QString id = identity(path);
    if (id.isEmpty()) return found;
    const QString wantedId = QStringLiteral("identity=%1").arg(id);
    for (const RecordPlace &place : recordPlaces(path, id)) {
        for (const QString &name : recordNames(place)) {
            const std::optional<RecordLines> record = readRecord(QDir(place.folder).filePath(name));
            // A record proves only the file it names: another file under that name (the file
            // replaced since, or a copy of the folder) is not the one it was written for.
            if (!record || record->identity != wantedId) continue;
            if (place.beside)
                found.beside = true;
            else if (!found.names.contains(record->key))
                found.names << record->key;
        }
    }
    return found;
}

// ---- Setting aside ---------------------------------------------------------------------

QString journalOf(const QString &base) { return base + QStringLiteral("-journal"); }

// A name of its own for `beside` in its folder, that fits the folder's bound on names: the
// working name, or, when that is too long, the working name of a shortened name.
QString setAsideName(const QString &beside) {
    const QString to = workingName(beside, QStringLiteral("set-aside"));
    const QFileInfo info(beside);
    const long bound = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype limit = bound > 0 ? bound : NAME_MAX;
    const QString tail = to.mid(beside.size());  // ".set-aside-<suffix>"
    QString head = info.fileName();
    while (!head.isEmpty() && QFile::encodeName(head + tail).size() > limit)
        head.chop(head.size() > 1 && head.back().isLowSurrogate() ? 2 : 1);
    return info.dir().filePath(head + tail);
}

SetAsideFile setAside(const QString &beside) {
    const QString to = setAsideName(beside);
    if (::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) != 0)
        throw DatabaseError(QDir::toNativeSeparators(beside) + QStringLiteral(": ") + systemReason(errno),
                            SQLITE_CANTOPEN);
    return {QDir::toNativeSeparators(beside), QDir::toNativeSeparators(to)};
}

// What is to be done with each file beside a database, judged before anything is done, under
// the engine's shared lock, which is held until what is judged has been done.
struct Judgement {
    std::unique_ptr<EngineLocks> locks;
    QStringList foreign;   // to set aside
    QStringList own;       // the program's own hot journals, and cold ones
    QStringList unproven;  // hot journals that no record proves the program's own
};

// Why the journals beside a file are judged.
enum class Purpose {
    Opening,    // the file is to be read: its own journal is to be replayed
    Replacing,  // the file goes: its own journal goes with it
};

// Judges what lies beside `path`; throws when the file must not be opened (setAsideForeignJournals)
// or replaced.
Judgement judge(const QString &path, Purpose purpose) {
    Judgement j;
    // Under the engine's shared lock: no journal can be rolled back, nor a commit begin, meanwhile.
    j.locks = std::make_unique<EngineLocks>(path);
    // Beside the name given and beside the file it leads to, when that is a link.
    QStringList bases{QFileInfo(path).absoluteFilePath()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && !bases.contains(canonical)) bases << canonical;
    // While a writer lives, whatever lies beside the file is its own, in use.
    for (const QString &base : bases) {
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            if (j.locks->writerLives() && itemPresent(base + QLatin1String(suffix)))
                throw JournalRefusal(JournalRefusal::Why::InUse, base + QLatin1String(suffix));
        if (walIndexInUse(base + QStringLiteral("-shm")))
            throw JournalRefusal(JournalRefusal::Why::InUse, base + QStringLiteral("-wal"));
    }
    const Recorded records = recorded(path);
    const bool ownHere = records.beside || records.names.contains(fileKey(path));
    if (!ownHere && purpose == Purpose::Opening) {
        // The program was ended while it wrote the file under another of its names: the change
        // is rolled back through that name only.
        for (const QString &other : records.names)
            if (journalState(journalOf(other), other) == JournalState::Hot &&
                identity(other) == identity(path))
                throw JournalRefusal(JournalRefusal::Why::JournalElsewhere, other);
    }
    for (const QString &base : bases) {
        const QString journal = journalOf(base);
        switch (journalState(journal, path)) {
            case JournalState::Absent:
                break;
            case JournalState::Cold:
                j.own << journal;
                break;
            case JournalState::Hot:
                if (!ownHere) {
                    (purpose == Purpose::Opening ? j.unproven : j.foreign) << journal;
                    break;
                }
                j.own << journal;
                if (purpose == Purpose::Replacing) break;
                // The engine deletes the journal once it has rolled it back.
                for (const QString &needed : {QFileInfo(journal).absolutePath(), journal})
                    if (::access(QFile::encodeName(needed).constData(), W_OK) != 0)
                        throw DatabaseError(
                            QDir::toNativeSeparators(journal) + QStringLiteral(": ") + systemReason(errno),
                            SQLITE_CANTOPEN);
                break;
            case JournalState::NotPlain:
                j.foreign << journal;
                break;
        }
        for (const char *suffix : {"-wal", "-shm"})
            if (itemPresent(base + QLatin1String(suffix))) j.foreign << base + QLatin1String(suffix);
    }
    return j;
}

}  // namespace

JournalRefusal::JournalRefusal(Why why, const QString &path)
    : DatabaseError(QDir::toNativeSeparators(path) +
                        (why == Why::InUse ? QStringLiteral(": in use by another program")
                                           : QStringLiteral(": unfinished change of this file")),
                    why == Why::InUse ? SQLITE_BUSY : SQLITE_CANTOPEN),
      why_(why),
      path_(QDir::toNativeSeparators(path)) {}

OpeningJournals setAsideForeignJournals(const QString &path, const std::function<bool()> &readsWholeAlone) {
    Judgement j = judge(path, Purpose::Opening);
    OpeningJournals found;
    // A hot journal that nothing proves this program's own may come from another copy of the
    // file: replayed, it would write that copy's pages into this one. It goes only when the file
    // reads whole without it; else it may be what keeps the file whole, and stays.
    if (!j.unproven.isEmpty()) {
        if (readsWholeAlone())
            j.foreign << j.unproven;
        else
            found.leftInPlace = QDir::toNativeSeparators(j.unproven.front());
    }
    for (const QString &beside : j.foreign) found.setAside.push_back(setAside(beside));
    return found;
}

std::vector<SetAsideFile> clearJournalsForReplacing(const QString &path) {
    const Judgement j = judge(path, Purpose::Replacing);
    std::vector<SetAsideFile> moved;
    for (const QString &beside : j.foreign) moved.push_back(setAside(beside));
    for (const QString &journal : j.own)
        if (::unlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT)
            throw DatabaseError(
                QDir::toNativeSeparators(journal) + QStringLiteral(": ") + systemReason(errno),
                SQLITE_CANTOPEN);
    return moved;
}

OpenForWriting::OpenForWriting(const QString &path) : path_(path) {
    const QString folder = recordFolder();
    failure_.folder = QDir::toNativeSeparators(folder);
    const QString id = identity(path);
    if (folder.isEmpty() || id.isEmpty()) {
        failure_.reason = systemReason(ENOENT);
        return;
    }
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        failure_.reason = systemReason(errno);
        return;
    }
    if (!isPlainFolder(folder)) {
        failure_.reason = systemReason(ENOTDIR);
        return;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString key = fileKey(path);
    static std::atomic<quint64> records{0};
    const QString run = QStringLiteral("%1-%2").arg(::getpid()).arg(++records);
    const WorkingRecord text = recordOf(key, id);
    // In the configuration folder, then beside the file.
    QStringList written;
    for (const QString &record : {QDir(folder).filePath(recordPrefix(id) + run),
                                  QDir(QFileInfo(key).absolutePath()).filePath(besidePrefix(key) + run)}) {
        const WholeWrite write = writeWorkingRecord(record, text);
        if (!write) {
            for (const QString &done : written) QFile::remove(done);
            failure_ = {QDir::toNativeSeparators(QFileInfo(record).absolutePath()), write.error};
            return;
        }
        written << record;
        const QMutexLocker lock(&liveMutex);
        liveRecords().insert(record);
    }
    records_ = written;
    failure_ = {};
}

OpenForWriting::~OpenForWriting() {
    for (const QString &record : records_) {
        QFile::remove(record);
        const QMutexLocker lock(&liveMutex);
        liveRecords().remove(record);
    }
}

void OpenForWriting::forgetEarlierRuns() const {
    if (records_.isEmpty()) return;
    // A journal the engine did not roll back is still the earlier run's to prove.
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    for (const QString &base : {QFileInfo(path_).absoluteFilePath(), canonical})
        if (!base.isEmpty() && journalState(journalOf(base), path_) == JournalState::Hot) return;
    for (const RecordPlace &place : recordPlaces(path_, identity(path_)))
        for (const QString &name : recordNames(place)) {
            // Another process of this program may hold the file open (it may be running): its
            // record stays. Only what reads as a record goes.
            const QString record = QDir(place.folder).filePath(name);
            if (!writerMayRun(name, place.prefixes.front()) && !isLive(record) && readRecord(record))
                QFile::remove(record);
        }
}

}  // namespace platform
