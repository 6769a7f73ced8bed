#include "platform/own_journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/engine_lock.h"
#include "platform/file_operations.h"
#include "platform/journal_beside.h"
#include "platform/whole_file.h"
#include "platform/writing_records.h"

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

// ---- Setting aside ---------------------------------------------------------------------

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
    return writingKey(journal) + QLatin1Char('\n') + fileIdentity(writingKey(journal)).text();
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
    const QStringList bases = namesOfFile(path);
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
    }
    if (const QString wal = walInUseBeside(bases); !wal.isEmpty())
        throw JournalRefusal(JournalRefusal::Why::InUse, wal);
    const QStringList recorded = recordedNames(path);
    const bool ownHere = recorded.contains(writingKey(path));
    if (!ownHere && purpose == Purpose::Opening) {
        // The program was ended while it wrote the file under another of its names: the change
        // is rolled back through that name only.
        for (const QString &other : recorded)
            if (journalState(journalOf(other), other) == JournalState::Hot &&
                writingIdentity(other) == writingIdentity(path))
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
    if (const QString wal = walInUseBeside(j.bases); !wal.isEmpty())
        throw JournalRefusal(JournalRefusal::Why::InUse, wal);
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

JournalChanged::JournalChanged(const QString &journal)
    : DatabaseError(QDir::toNativeSeparators(journal) + QStringLiteral(": changed since it was judged"),
                    SQLITE_CANTOPEN) {}

namespace {

QString sameForm(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The journal among `journals` that `seal` names, once it is shown to be still what was sealed,
// beside the same file; throws JournalChanged otherwise.
QString sealedAmong(const QStringList &journals, const JournalSeal &seal) {
    const auto found = std::find_if(journals.begin(), journals.end(), [&](const QString &journal) {
        return sameForm(journal) == sameForm(seal.journal);
    });
    if (found == journals.end() || !sealHolds(seal))
        throw JournalChanged(seal.journal);
    return *found;
}

std::vector<SetAsideFile> takeRoad(const QString &path, const QByteArray &key, JournalRoad road,
                                   const JournalSeal *seal) {
    if (road == JournalRoad::KeepFile) {
        const Judgement j = judge(path, Purpose::Opening);
        // Under the engine's shared lock: the journal sealed is set aside, and what the opening
        // sets aside.
        const QStringList unproven = seal ? QStringList{sealedAmong(j.unproven, *seal)} : j.unproven;
        return setAsideAll(j, j.foreign + unproven);
    }
    // The engine rolls the journals back at the first read of an opening that takes them for
    // the program's own.
    QStringList journals = hotJournals(path);
    if (seal) journals = {sealedAmong(journals, *seal)};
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

}  // namespace platform
