#include "platform/database.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/database_engine.h"
#include "platform/engine_files.h"
#include "platform/own_journal.h"
#include "platform/writing_records.h"
#include "platform/work_tick.h"

namespace platform {

DatabaseError::DatabaseError(const QString &message, int code, bool damaged)
    : std::runtime_error(message.toStdString()), message_(message), code_(code), damaged_(damaged) {}

bool DatabaseError::isDamage() const {
    const int primary = code_ & 0xff;
    return damaged_ || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DatabaseError::isReplaced() const { return code_ == SQLITE_READONLY_DBMOVED; }

bool DatabaseError::interrupted() const { return (code_ & 0xff) == SQLITE_INTERRUPT; }

bool DatabaseError::isBusy() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// ---- Database --------------------------------------------------------------------------

// A file's schema is its author's to write: nothing in it may run (no trigger, no view), the
// engine guards its own structures (defensive mode, no function of the schema that is not
// harmless, no memory mapping of the file), and statements keep to what the program's own
// need. The length of a value keeps the engine's bound: entries and their attachments may be
// stored larger than the editor lets one type, and stay whole.
int engine::applySafeguards(sqlite3 *db) {
    int rc = SQLITE_OK;
    for (const auto &[option, value] :
         {std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
          std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}}) {
        rc = sqlite3_db_config(db, option, value, static_cast<int *>(nullptr));
        if (rc != SQLITE_OK) return rc;
    }
    // A page whose cells do not lie within it (the cipher cannot tell: whoever holds the key
    // writes such a page with a good HMAC) is refused as damage when first read, never read
    // past its end nor left out of a reading without a word (cell_size_check: the check of
    // each page's cells adds less than a hundredth to the instructions of the reading of a
    // dictionary's list, whether its pages hold one entry or a dozen).
    rc = sqlite3_exec(db, "PRAGMA trusted_schema = OFF; PRAGMA mmap_size = 0; PRAGMA cell_size_check = ON;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 100);
    sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 1);  // VACUUM attaches its working copy
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    // A write waits that long for another program's read (or write) of the file to end.
    return sqlite3_busy_timeout(db, kBusyWaitMs);
}

namespace {

// "file:/a%20b.dico?immutable=1": the engine then reads the file alone, without locks.
QByteArray fileAloneUri(const QString &path) {
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return QByteArrayLiteral("file:") + absolute.toPercentEncoding("/") + QByteArrayLiteral("?immutable=1");
}

}  // namespace

Database::Database() = default;

quint64 Database::nextConnectionNumber() {
    static std::atomic<quint64> connections{0};
    return ++connections;
}

Database::~Database() { close(); }

void Database::open(const QString &path, const QByteArray &key, Mode mode) {
    close();
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
        case Mode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Mode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case Mode::ReadWriteCreate:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case Mode::FileAlone:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            break;
    }
    // A FIFO or a device under the name would hold the engine's first read.
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        throw DatabaseError(QStringLiteral("not a regular file"), SQLITE_CANTOPEN);
    setAside_.clear();
    leftJournal_.clear();
    noRecordFolder_.clear();
    noRecordReason_.clear();
    noRecordError_ = 0;
    if (mode != Mode::FileAlone) {
        const OpeningJournals journals = setAsideForeignJournals(path);
        setAside_ = journals.setAside;
        leftJournal_ = journals.leftInPlace;
    }
    // Beside a journal left in place the file is read as it lies, read-only: the engine would
    // replay the journal at the first read.
    const bool alone = mode == Mode::FileAlone || !leftJournal_.isEmpty();
    if (alone && mode != Mode::FileAlone)
        flags = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const bool existed = info.exists();
    const QByteArray file = alone ? fileAloneUri(path) : QFile::encodeName(path);
    const auto connect = [&](int openFlags) {
        sqlite3 *db = nullptr;
        const int opened = openEngineConnection(file, &db, openFlags);
        if (opened != SQLITE_OK) {
            const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
            sqlite3_close(db);
            throw DatabaseError(msg, opened);
        }
        db_ = db;
        path_ = path;
        openedFile_ = file;
        openFlags_ = openFlags;  // a new engine connection after damage opens the file alike
        checkedAlone_ = mode == Mode::FileAlone;
    };
    connect(flags);
    // Written before anything can be: a journal a crash leaves from now on is this program's own.
    // Without it nothing is written to the file: it is read only, or not made.
    // (A database in memory leaves no journal.)
    const bool inMemory = path.isEmpty() || path == QLatin1String(":memory:");
    bool readOnlyAfterFirstRead = false;
    RecordFailure noRecord;
    if ((mode == Mode::ReadWrite || mode == Mode::ReadWriteCreate) && !inMemory && !alone) {
        openForWriting_ = std::make_unique<OpenForWriting>(path);
        if (!openForWriting_->written()) {
            const RecordFailure failure = openForWriting_->failure();
            openForWriting_.reset();
            if (mode == Mode::ReadWriteCreate) {
                close();
                if (!existed) QFile::remove(path);  // the engine's empty file
                throw DatabaseError(failure.folder + QStringLiteral(": ") + failure.reason, SQLITE_CANTOPEN);
            }
            // A rollback needs no new record: cut short, it leaves the same hot journal, which
            // the earlier run's record (or the user's choice) still covers. The first read, which
            // rolls back the program's own journal, is made on this connection; then the file is
            // read only.
            readOnlyAfterFirstRead = true;
            noRecord = failure;
        }
    }
    // The key, the safeguards and the first read, at which the engine rolls back a hot journal
    // beside the file (one that the judgement found the program's own).
    const auto ready = [&] {
        int rc = SQLITE_OK;
        connection_ = nextConnectionNumber();
        sqlite3_extended_result_codes(db_, 1);
        keyed_ = !key.isEmpty();
        if (!key.isEmpty()) {
            rc = sqlite3_key(db_, key.constData(), int(key.size()));
            if (rc != SQLITE_OK) {
                const QString msg = lastError();
                close();
                throw DatabaseError(msg, rc);
            }
            // Dictionaries keep the format of SQLCipher 3 (its key derivation, page checksum and
            // page size), which the engine reads and writes only when told so before the first page.
            rc = sqlite3_exec(db_, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                const QString msg = lastError();
                close();
                throw DatabaseError(msg, rc);
            }
        }
        rc = engine::applySafeguards(db_);
        if (rc != SQLITE_OK) {
            const QString msg = lastError();
            close();
            throw DatabaseError(msg, rc);
        }
        // The key is only checked when the first page is read.
        char *err = nullptr;
        rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err);
        // A copy cut short fails here like a damaged file: it is read, read-only, as far as it goes.
        if ((rc & 0xff) == SQLITE_CORRUPT && keyed_ && readCutShort()) {
            sqlite3_free(err);
            err = nullptr;
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const QString msg = err ? QString::fromUtf8(err) : lastError();
            sqlite3_free(err);
            close();
            throw DatabaseError(msg, rc);
        }
    };
    ready();
    if (readOnlyAfterFirstRead) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        connect((flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY);
        ready();
        noRecordFolder_ = noRecord.folder;
        noRecordReason_ = noRecord.reason;
        noRecordError_ = noRecord.error;
    }
    try {
        checkHeader();
    } catch (const DatabaseError &) {
        close();
        throw;
    }
    // The program keeps its files in rollback mode: no "-wal" beside one is ever its own. A file
    // another program left in WAL mode is put back with the first write (admitWrite): the
    // opening writes nothing.
    if (openForWriting_) {
        try {
            rollbackModeDue_ = scalar(QStringLiteral("PRAGMA journal_mode;"))
                                   .toString()
                                   .compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0;
        } catch (const DatabaseError &) {
            close();
            throw;
        }
        openForWriting_->forgetEarlierRuns();
    }
}

int Database::countWork(void *database) {
    auto *self = static_cast<Database *>(database);
    // A file opened alone is read for its check: the long work shows it as it goes.
    if (self->checkedAlone_) {
        workTick(WorkStep::Checking, self->path_);
        if (self->stoppedWithChecks_ && checksStopped()) return 1;  // the user stopped the check
    }
    if (self->workBound_ <= 0) return 0;
    self->workDone_ += engine::kStepsPerCall;
    if (self->workDone_ <= self->workBound_) return 0;
    self->workBoundHit_ = true;
    return 1;
}

void Database::setBusyWait(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void Database::setWorkBound(qint64 steps, const QString &reason) {
    if (!db_) return;
    workBound_ = steps;
    workDone_ = 0;
    workBoundHit_ = false;
    workBoundReason_ = reason;
    const bool counted = steps > 0 || checkedAlone_;
    sqlite3_progress_handler(db_, counted ? engine::kStepsPerCall : 0, counted ? countWork : nullptr, this);
}

QString Database::engineMessage(int rc, const char *message) const {
    if ((rc & 0xff) == SQLITE_INTERRUPT && workBoundHit_) return workBoundReason_;
    const QString engine = message ? QString::fromUtf8(message) : lastError();
    // Read-only for want of the record of its opening for writing: where, and why.
    if ((rc & 0xff) == SQLITE_READONLY && !noRecordFolder_.isEmpty())
        return engine + QLatin1Char('\n') + noRecordFolder_ + QStringLiteral(": ") + noRecordReason_;
    // Read-only for the journal left beside it: which.
    if ((rc & 0xff) == SQLITE_READONLY && !leftJournal_.isEmpty())
        return engine + QLatin1Char('\n') + leftJournal_;
    return engine;
}

WorkBound::WorkBound(Database &db, qint64 steps, const QString &reason) : db_(db) {
    db_.setWorkBound(steps, reason);
}

WorkBound::~WorkBound() { db_.setWorkBound(0, QString()); }

void Database::close() {
    if (db_) {
        sqlite3_update_hook(db_, nullptr, nullptr);
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // An open transaction was rolled back: the writes the gate let through have ended.
        if (writing_ && gate_) gate_->writesEnded();
    }
    openForWriting_.reset();  // once the connection is gone: it can leave no journal any more
    checkedAlone_ = false;
    stoppedWithChecks_ = false;
    damageMet_ = false;
    settingsUnread_ = false;
    cutShort_ = false;
    rollbackModeDue_ = false;
    cipherStopped_ = false;
    keyed_ = false;
    openedFile_.clear();
    changesBefore_ = 0;
    setup_ = nullptr;
    failed_ = 0;
    observer_.reset();
    gate_.reset();
    writing_ = false;
    waiting_.reset();
    workBound_ = workDone_ = 0;
    workBoundHit_ = false;
    workBoundReason_.clear();
    path_.clear();
    connection_ = 0;
}

qint64 Database::totalChanges() const { return db_ ? changesBefore_ + sqlite3_total_changes(db_) : 0; }

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

struct Database::TransactionEndWait {
    Database *db = nullptr;
    std::vector<std::function<void()>> calls;
    bool wakePosted = false;
};

void Database::whenNoTransaction(std::function<void()> then) {
    if (!db_) return;
    if (!inTransaction()) {
        then();
        return;
    }
    if (!waiting_) {
        waiting_ = std::make_shared<TransactionEndWait>();
        waiting_->db = this;
    }
    waiting_->calls.push_back(std::move(then));
}

void Database::wakeIfNoTransaction() {
    if (waiting_->wakePosted || waiting_->calls.empty() || inTransaction() || !QCoreApplication::instance())
        return;
    // Not from inside the statement's caller, which may go on writing: from the event loop.
    waiting_->wakePosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = std::weak_ptr<TransactionEndWait>(waiting_)] {
            const std::shared_ptr<TransactionEndWait> wait = weak.lock();
            if (!wait) return;  // the connection closed
            wait->wakePosted = false;
            if (wait->db->inTransaction()) return;  // another one began: its end is waited for
            std::vector<std::function<void()>> calls;
            calls.swap(wait->calls);
            for (const auto &call : calls) call();
        },
        Qt::QueuedConnection);
}

bool Database::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

QString Database::lastError() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no database is open");
}

void Database::fail(int rc, const QString &context) const {
    QString msg = engineMessage(rc, nullptr);
    if (!context.isEmpty()) msg = context + QStringLiteral(": ") + msg;
    throw failure(msg, rc);
}

void Database::execute(const QString &sql) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    const QByteArray text = sql.toUtf8();
    if (writesAsked() && engine::writesAny(db_, text)) admitWrite();
    char *err = nullptr;
    const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err);
    statementRan();
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(rc, err);
        sqlite3_free(err);
        throw failure(msg, rc);
    }
}

int Database::execute(const QString &sql, const QVariantList &params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    while (st.step()) {
    }
    return changes();
}

Statement Database::prepare(const QString &sql) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw failure(lastError(), rc, true);
    if (!stmt) throw DatabaseError(QStringLiteral("empty statement"));
    return Statement(this, stmt);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step()) return QVariant();
    return st.value(0);
}

qint64 Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// ---- Transaction -----------------------------------------------------------------------

Transaction::Transaction(Database &db) : db_(db) {
    db_.beforeWriteTransaction();
    db_.execute(QStringLiteral("BEGIN IMMEDIATE;"));
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.execute(QStringLiteral("ROLLBACK;"));
        } catch (const DatabaseError &) {
        }
    }
}

void Transaction::commit() {
    db_.execute(QStringLiteral("COMMIT;"));
    done_ = true;
}

}  // namespace platform
