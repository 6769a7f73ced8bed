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
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/engine_lock.h"
#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/small_records.h"
#include "platform/sha256.h"
#include "platform/special_folders.h"
#include "platform/whole_file.h"
#include "platform/work_tick.h"

namespace platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(strerror(error)); }

// ---- The engine's locks ----------------------------------------------------------------

// The engine's handle on a database file, nothing read, under the engine's shared lock while
// it lives: no process can then roll a journal back or begin to commit. It tells whether a
// writer lives, as the engine asks before it replays a journal (the reserved and pending lock
// bytes of the file, and the locks of this process's own connections, which the system does not
// report to the process that holds them), each time it is asked: a writer may take the reserved
// lock while the shared one is held.
class EngineLocks {
public:
    explicit EngineLocks(const QString &path) {
        if (!QFileInfo(path).isFile()) return;  // nothing to lock: no file to protect
        handle_.emplace(path, SQLITE_OPEN_READONLY);
        if (!handle_->opened()) {
            failure_ = handle_->failure();
            return;
        }
        const int rc = handle_->lock(SQLITE_LOCK_SHARED);
        if ((rc & 0xff) == SQLITE_BUSY) {
            busy_ = true;  // a writer commits, or rolls back
            return;
        }
        if (rc != SQLITE_OK) {
            failure_ = QString::fromUtf8(sqlite3_errstr(rc));
            return;
        }
        shared_ = true;
    }

    // True when a writer lives now: the shared lock was refused, or the reserved lock is held
    // (or cannot be read, which is taken for held).
    bool writerLives() const { return busy_ || (shared_ && handle_->reservedLockHeld()); }
    // Why the engine's handle or its lock could not be had on a file that is there; empty when
    // the lock is held, a writer holds it, or there is no file.
    const QString &failure() const { return failure_; }

private:
    std::optional<EngineHandle> handle_;
    bool shared_ = false;
    bool busy_ = false;
    QString failure_;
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

// Under which names this program had the very file `path` (its identity) open for writing, by
// the records in the user's own configuration folder: nothing else proves a journal.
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
    QStringList bases;     // the names of the file beside which they lie
    QStringList foreign;   // to set aside
    QStringList own;       // the program's own hot journals, and cold ones
    QStringList unproven;  // hot journals that no record proves the program's own
};

// Why the journals beside a file are judged.
enum class Purpose {
    Opening,    // the file is to be read: its own journal is to be replayed
    Replacing,  // the file goes: its own journal goes with it
};

std::function<void(JournalCheckStep, const QString &)> &checkHook() {
    static std::function<void(JournalCheckStep, const QString &)> hook;
    return hook;
}

void reachStep(JournalCheckStep step, const QString &path) {
    if (checkHook()) checkHook()(step, path);
}

// The hot journals the user chose to have rolled back, by their identity: rolled back as the
// program's own by the next opening of their file in this process.
QMutex consentMutex;
QSet<QString> &consentedJournals() {
    static QSet<QString> journals;
    return journals;
}

QString consentKey(const QString &journal) {
    return fileKey(journal) + QLatin1Char('\n') + fileIdentity(fileKey(journal)).text();
}

bool consented(const QString &journal) {
    const QMutexLocker lock(&consentMutex);
    return consentedJournals().contains(consentKey(journal));
}

// Judges what lies beside `path`; throws when the file must not be opened (setAsideForeignJournals)
// or replaced.
Judgement judge(const QString &path, Purpose purpose) {
    Judgement j;
    // Under the engine's shared lock: no journal can be rolled back, nor a commit begin, meanwhile.
    j.locks = std::make_unique<EngineLocks>(path);
    reachStep(JournalCheckStep::LockTaken, path);
    // Beside the name given and beside the file it leads to, when that is a link.
    QStringList bases{QFileInfo(path).absoluteFilePath()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && !bases.contains(canonical)) bases << canonical;
    j.bases = bases;
    // The journals are read first and the locks looked at after, as the engine does: a writer
    // that began meanwhile holds the reserved lock by then.
    std::vector<JournalState> states;
    for (const QString &base : bases) states.push_back(journalState(journalOf(base), path));
    reachStep(JournalCheckStep::JournalsRead, path);
    // While a writer lives, whatever lies beside the file is its own, in use.
    for (const QString &base : bases) {
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            if (itemPresent(base + QLatin1String(suffix)) && j.locks->writerLives())
                throw JournalRefusal(JournalRefusal::Why::InUse, base + QLatin1String(suffix));
        if (walIndexInUse(base + QStringLiteral("-shm")))
            throw JournalRefusal(JournalRefusal::Why::InUse, base + QStringLiteral("-wal"));
    }
    const QStringList recorded = recordedNames(path);
    const bool ownHere = recorded.contains(fileKey(path));
    if (!ownHere && purpose == Purpose::Opening) {
        // The program was ended while it wrote the file under another of its names: the change
        // is rolled back through that name only.
        for (const QString &other : recorded)
            if (journalState(journalOf(other), other) == JournalState::Hot &&
                identity(other) == identity(path))
                throw JournalRefusal(JournalRefusal::Why::JournalElsewhere, other);
    }
    for (qsizetype i = 0; i < bases.size(); ++i) {
        const QString &base = bases[i];
        const QString journal = journalOf(base);
        switch (states[size_t(i)]) {
            case JournalState::Absent:
                break;
            case JournalState::Cold:
                j.own << journal;
                break;
            case JournalState::Hot:
                // A journal that names a super-journal is none of the program's, whatever proves it.
                if ((!ownHere && !(purpose == Purpose::Opening && consented(journal))) ||
                    !namedSuperJournal(journal).isEmpty()) {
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

// Before each move of what lies beside the file: the shared lock is held (else the moves are
// refused, with the reason), and no writer has begun since the judgement, in rollback mode (the
// engine's write locks on the file) or in WAL mode (a connection holds the WAL index open: the
// engine takes up a "-wal" lying beside the file whatever the file's own mode).
void beforeMove(const Judgement &j, const QString &beside) {
    if (!j.locks->failure().isEmpty())
        throw DatabaseError(QDir::toNativeSeparators(beside) + QStringLiteral(": ") + j.locks->failure(),
                            SQLITE_CANTOPEN);
    reachStep(JournalCheckStep::BeforeMove, beside);
    if (j.locks->writerLives()) throw JournalRefusal(JournalRefusal::Why::InUse, beside);
    for (const QString &base : j.bases)
        if (walIndexInUse(base + QStringLiteral("-shm")))
            throw JournalRefusal(JournalRefusal::Why::InUse, base + QStringLiteral("-wal"));
}

std::vector<SetAsideFile> setAsideAll(const Judgement &j, const QStringList &files) {
    std::vector<SetAsideFile> moved;
    for (const QString &beside : files) {
        beforeMove(j, beside);
        moved.push_back(setAside(beside));
    }
    return moved;
}

}  // namespace

JournalRefusal::JournalRefusal(Why why, const QString &path)
    : DatabaseError(QDir::toNativeSeparators(path) +
                        (why == Why::InUse ? QStringLiteral(": in use by another program")
                                           : QStringLiteral(": unfinished change of this file")),
                    why == Why::InUse ? SQLITE_BUSY : SQLITE_CANTOPEN),
      why_(why),
      path_(QDir::toNativeSeparators(path)) {}

OpeningJournals setAsideForeignJournals(const QString &path) {
    const Judgement j = judge(path, Purpose::Opening);
    OpeningJournals found;
    // A hot journal that nothing proves this program's own may come from another copy of the
    // file (replayed, it would write that copy's pages into this one), or be another program's
    // unfinished change (set aside, half of it would stay in the file): it stays where it lies
    // until the user chooses (takeJournalRoad).
    if (!j.unproven.isEmpty()) found.leftInPlace = QDir::toNativeSeparators(j.unproven.front());
    found.setAside = setAsideAll(j, j.foreign);
    return found;
}

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

quint32 bigEndian32(const unsigned char *p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool powerOfTwoWithin(quint32 value, quint32 low, quint32 high) {
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

bool readAt(int fd, std::vector<unsigned char> &into, qint64 size, qint64 offset) {
    into.resize(size_t(size));
    return ::pread(fd, into.data(), size_t(size), off_t(offset)) == ssize_t(size);
}

// The bytes of the journal read as the engine reads them, hashed, the work ticking with the
// journal's name; empty when a read failed or the checks were stopped.
QByteArray journalHash(const QString &journal) {
    const int fd = openPlainFile(journal);
    if (fd < 0) return {};
    struct stat st {};
    Sha256 hash;
    const bool read = ::fstat(fd, &st) == 0 &&
                      journalAsTheEngineReadsIt(fd, qint64(st.st_size), [&](const char *data, qint64 size) {
                          workTick(WorkStep::Checking, journal);
                          if (checksStopped()) return false;
                          hash.add(data, size);
                          return true;
                      });
    ::close(fd);
    return read ? hash.hex() : QByteArray();
}

}  // namespace

bool journalAsTheEngineReadsIt(int fd, qint64 size, const std::function<bool(const char *, qint64)> &take) {
    std::vector<unsigned char> bytes;
    const auto give = [&] { return take(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())); };
    qint64 offset = 0, sector = 0, pageSize = 0;
    bool more = true;
    while (more && offset + 28 <= size) {
        if (!readAt(fd, bytes, 28, offset)) return false;
        if (std::memcmp(bytes.data(), kJournalMagic, 8) != 0) break;
        const quint32 records = bigEndian32(&bytes[8]), checksumStart = bigEndian32(&bytes[12]);
        if (offset == 0) {
            sector = bigEndian32(&bytes[20]);
            pageSize = bigEndian32(&bytes[24]);
            // Sizes the engine does not take: it plays nothing back.
            if (!powerOfTwoWithin(quint32(sector), 32, 65536) || !powerOfTwoWithin(quint32(pageSize), 512, 65536))
                return give();
        }
        if (!readAt(fd, bytes, std::min(sector, size - offset), offset) || !give()) return false;
        const qint64 record = pageSize + 8;
        qint64 at = offset + sector;
        const qint64 count = records == 0xffffffffu ? std::max<qint64>(0, (size - at) / record) : qint64(records);
        for (qint64 n = 0; n < count; ++n, at += record) {
            if (at + record > size || !readAt(fd, bytes, record, at)) {
                more = false;
                break;
            }
            // The engine's own check of a record: a page number, and the sum of every 200th byte.
            quint32 sum = checksumStart;
            for (qint64 i = pageSize - 200; i > 0; i -= 200) sum += bytes[size_t(4 + i)];
            if (bigEndian32(&bytes[0]) == 0 || sum != bigEndian32(&bytes[size_t(4 + pageSize)])) {
                more = false;
                break;
            }
            if (!give()) return false;
        }
        if (count == 0 && records != 0xffffffffu) more = false;
        offset = ((at - 1) / sector + 1) * sector;
    }
    // The record of a super-journal, at the end: its name, its length, its sum and the magic.
    const qint64 tail = std::min<qint64>(size, 16 + 512 + 4);
    if (tail > 0 && (!readAt(fd, bytes, tail, size - tail) || !give())) return false;
    return true;
}

QString namedSuperJournal(const QString &journal) {
    const int fd = openPlainFile(journal);
    if (fd < 0) return {};
    struct stat st {};
    std::vector<unsigned char> tail;
    QString name;
    const qint64 size = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    if (size >= 16 && readAt(fd, tail, 16, size - 16) && std::memcmp(&tail[8], kJournalMagic, 8) == 0) {
        const quint32 length = bigEndian32(&tail[0]);
        quint32 sum = bigEndian32(&tail[4]);
        std::vector<unsigned char> named;
        // The engine's bounds: shorter than its longest path, within the journal.
        if (length > 0 && length <= 512 && qint64(length) <= size - 16 &&
            readAt(fd, named, qint64(length), size - 16 - qint64(length))) {
            for (const unsigned char c : named) sum -= c;
            if (sum == 0)
                name = QString::fromLocal8Bit(reinterpret_cast<const char *>(named.data()),
                                              qsizetype(std::find(named.begin(), named.end(), 0) - named.begin()));
        }
    }
    ::close(fd);
    return name;
}

JournalSeal sealJournal(const QString &path, const QString &journal) {
    JournalSeal seal;
    seal.journal = journal;
    seal.file = fileIdentity(path);
    seal.journalIdentity = fileIdentity(journal);
    if (!seal.journalIdentity.present) return seal;
    const int fd = openPlainFile(journal);
    if (fd < 0) {
        // Not read by this user, nor by the engine: it is known by its identity alone.
        seal.unreadable = errno == EACCES || errno == EPERM;
        seal.unreadReason = systemReason(errno);
        if (!seal.unreadable || !fileIdentity(journal).sameUntouched(seal.journalIdentity)) seal.unreadable = false;
        return seal;
    }
    ::close(fd);
    seal.superJournal = namedSuperJournal(journal);
    seal.sha256 = journalHash(journal);
    // Changed while it was read: what was read is no seal of it.
    if (!fileIdentity(journal).sameUntouched(seal.journalIdentity)) seal.sha256.clear();
    return seal;
}

bool sealHolds(const JournalSeal &seal) {
    // Read between two looks at its identity: a change while it is read is seen.
    if (!fileIdentity(seal.journal).sameUntouched(seal.journalIdentity)) return false;
    if (seal.unreadable) return true;
    return !seal.sha256.isEmpty() && journalHash(seal.journal) == seal.sha256 &&
           fileIdentity(seal.journal).sameUntouched(seal.journalIdentity);
}

JournalChanged::JournalChanged(const QString &journal)
    : DatabaseError(QDir::toNativeSeparators(journal) + QStringLiteral(": changed since it was judged"),
                    SQLITE_CANTOPEN) {}

namespace {

// The hot journals beside `path`: beside the name given and beside the file it leads to.
QStringList hotJournals(const QString &path) {
    QStringList journals;
    for (const QString &base : {QFileInfo(path).absoluteFilePath(), QFileInfo(path).canonicalFilePath()})
        if (!base.isEmpty() && !journals.contains(journalOf(base)) &&
            journalState(journalOf(base), path) == JournalState::Hot)
            journals << journalOf(base);
    return journals;
}

QString sameForm(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The journal among `journals` that `seal` names, once it is shown to be still what was sealed,
// beside the same file; throws JournalChanged otherwise.
QString sealedAmong(const QStringList &journals, const QString &path, const JournalSeal &seal) {
    const auto found = std::find_if(journals.begin(), journals.end(), [&](const QString &journal) {
        return sameForm(journal) == sameForm(seal.journal);
    });
    if (found == journals.end() || !fileIdentity(path).sameUntouched(seal.file) || !sealHolds(seal))
        throw JournalChanged(seal.journal);
    return *found;
}

std::vector<SetAsideFile> takeRoad(const QString &path, const QByteArray &key, JournalRoad road,
                                   const JournalSeal *seal) {
    if (road == JournalRoad::KeepFile) {
        const Judgement j = judge(path, Purpose::Opening);
        // Under the engine's shared lock: the journal sealed is set aside, and what the opening
        // sets aside.
        const QStringList unproven = seal ? QStringList{sealedAmong(j.unproven, path, *seal)} : j.unproven;
        return setAsideAll(j, j.foreign + unproven);
    }
    // The engine rolls the journals back at the first read of an opening that takes them for
    // the program's own.
    QStringList journals = hotJournals(path);
    if (seal) journals = {sealedAmong(journals, path, *seal)};
    // The engine cannot read a journal this user cannot, and one that names a super-journal is
    // not the program's: neither is rolled back as it is.
    for (const QString &journal : journals) {
        if (seal && seal->unreadable)
            throw DatabaseError(QDir::toNativeSeparators(journal) + QStringLiteral(": ") + seal->unreadReason,
                                SQLITE_CANTOPEN);
        const QString named = namedSuperJournal(journal);
        if (!named.isEmpty())
            throw DatabaseError(QDir::toNativeSeparators(journal) + QStringLiteral(": ") +
                                    QDir::toNativeSeparators(named),
                                SQLITE_CANTOPEN);
    }
    QStringList keys;
    for (const QString &journal : journals) keys << consentKey(journal);
    struct Consent {
        const QStringList &keys;
        explicit Consent(const QStringList &k) : keys(k) {
            const QMutexLocker lock(&consentMutex);
            for (const QString &key : keys) consentedJournals().insert(key);
        }
        ~Consent() {
            const QMutexLocker lock(&consentMutex);
            for (const QString &key : keys) consentedJournals().remove(key);
        }
    } consent(keys);
    Database db;
    db.open(path, key, Database::Mode::ReadWrite);
    std::vector<SetAsideFile> moved = db.setAsideFiles();
    // Rolled back at the opening's first read, also where no new record could be written (the
    // connection is read-only after it).
    const bool rolledBack = db.leftJournal().isEmpty();
    db.close();
    for (const QString &journal : journals)
        if (!rolledBack || journalState(journal, path) == JournalState::Hot)
            throw DatabaseError(QDir::toNativeSeparators(journal) + QStringLiteral(": ") +
                                    QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY_ROLLBACK)),
                                SQLITE_CANTOPEN);
    return moved;
}

}  // namespace

std::vector<SetAsideFile> takeJournalRoad(const QString &path, const QByteArray &key, JournalRoad road,
                                          const JournalSeal &seal) {
    return takeRoad(path, key, road, &seal);
}

std::vector<SetAsideFile> takeJournalRoad(const QString &path, const QByteArray &key, JournalRoad road) {
    return takeRoad(path, key, road, nullptr);
}

std::vector<SetAsideFile> clearJournalsForReplacing(const QString &path) {
    const Judgement j = judge(path, Purpose::Replacing);
    std::vector<SetAsideFile> moved = setAsideAll(j, j.foreign);
    for (const QString &journal : j.own) {
        beforeMove(j, journal);
        if (::unlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT)
            throw DatabaseError(
                QDir::toNativeSeparators(journal) + QStringLiteral(": ") + systemReason(errno),
                SQLITE_CANTOPEN);
    }
    return moved;
}

void setJournalCheckHook(std::function<void(JournalCheckStep step, const QString &path)> hook) {
    checkHook() = std::move(hook);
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
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    for (const QString &base : {QFileInfo(path_).absoluteFilePath(), canonical})
        if (!base.isEmpty() && journalState(journalOf(base), path_) == JournalState::Hot) return;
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
