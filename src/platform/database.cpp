#include "platform/database.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/own_journal.h"
#include "platform/work_tick.h"

namespace platform {

DatabaseError::DatabaseError(const QString &message, int code, bool damaged)
    : std::runtime_error(message.toStdString()), message_(message), code_(code), damaged_(damaged) {}

bool DatabaseError::isDamage() const {
    const int primary = code_ & 0xff;
    return damaged_ || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DatabaseError::interrupted() const { return (code_ & 0xff) == SQLITE_INTERRUPT; }

bool DatabaseError::isBusy() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// ---- Statement -------------------------------------------------------------------------

Statement::Statement(Database *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}

Statement::Statement(Statement &&other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) db_->fail(rc);
}

Statement &Statement::bind(int index, const QVariant &value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = value.toByteArray();
                rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = value.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt_, index, t.constData(), sqlite3_uint64(t.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
        }
    }
    check(rc);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step() {
    if (db_->gate_ && !db_->writing_ && !sqlite3_stmt_readonly(stmt_)) db_->admitWrite();
    const int rc = sqlite3_step(stmt_);
    db_->statementRan();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    db_->fail(rc);
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

int Statement::columnIndex(const QString &name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Statement::requireColumn(const QString &name) const {
    const int i = columnIndex(name);
    if (i < 0) throw DatabaseError(QStringLiteral("no such column: %1").arg(name));
    return i;
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_BLOB:
            return QVariant(blob(column));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(text(column));
    }
}

QVariant Statement::value(const QString &name) const { return value(requireColumn(name)); }

qint64 Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

QString utf8Text(QByteArrayView bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString Statement::text(int column) const {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? utf8Text(QByteArrayView(p, n)) : QString();
}

Statement::Type Statement::type(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

QByteArrayView Statement::utf8(int column) const {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? QByteArrayView(p, n) : QByteArrayView();
}

QByteArray Statement::blob(int column) const {
    const void *p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? QByteArray(static_cast<const char *>(p), n) : QByteArray();
}

// ---- Database --------------------------------------------------------------------------

RowObserver::~RowObserver() = default;

WriteGate::~WriteGate() = default;

static_assert(kRefusedWrite == SQLITE_AUTH);

namespace {

// Whether any of the statements of `sql` writes; one that does not compile counts as a write.
bool writesAny(sqlite3 *db, const QByteArray &sql) {
    const char *tail = sql.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return true;
        }
        const bool writes = stmt && !sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (writes) return true;
        if (!next || next == tail) break;
        tail = next;
    }
    return false;
}

void rowChangedHook(void *observer, int, const char *, const char *table, sqlite3_int64 rowid) {
    static_cast<RowObserver *>(observer)->rowChanged(table, rowid);
}

// A file's schema is its author's to write: nothing in it may run (no trigger, no view), the
// engine guards its own structures (defensive mode, no function of the schema that is not
// harmless, no memory mapping of the file), and statements keep to what the program's own
// need. The length of a value keeps the engine's bound: entries and their attachments may be
// stored larger than the editor lets one type, and stay whole. (cell_size_check is left off: it
// costs a tenth of the reading of a dictionary's list.)
int applySafeguards(sqlite3 *db) {
    int rc = SQLITE_OK;
    for (const auto &[option, value] :
         {std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
          std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}}) {
        rc = sqlite3_db_config(db, option, value, static_cast<int *>(nullptr));
        if (rc != SQLITE_OK) return rc;
    }
    rc = sqlite3_exec(db, "PRAGMA trusted_schema = OFF; PRAGMA mmap_size = 0;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 100);
    sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 1);  // VACUUM attaches its working copy
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    // A write waits that long for another program's read (or write) of the file to end.
    return sqlite3_busy_timeout(db, kBusyWaitMs);
}

// Counts the engine's steps while a work bound is set, in steps of kStepsPerCall.
constexpr int kStepsPerCall = 100;

// "file:/a%20b.dico?immutable=1": the engine then reads the file alone, without locks.
QByteArray fileAloneUri(const QString &path) {
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return QByteArrayLiteral("file:") + absolute.toPercentEncoding("/") + QByteArrayLiteral("?immutable=1");
}

}  // namespace

// True when the file read alone (no journal beside it replayed) passes the engine's check of its
// b-trees, every page read through the cipher.
bool Database::readsWholeAlone(const QString &path, const QByteArray &key) {
    try {
        Database alone;
        alone.open(path, key, Mode::FileAlone);
        Statement check = alone.prepare(QStringLiteral("PRAGMA quick_check(1);"));
        return check.step() && check.text(0) == QLatin1String("ok");
    } catch (const DatabaseError &) {
        return false;
    }
}

Database::Database() = default;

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
    if (mode != Mode::FileAlone) {
        const OpeningJournals journals =
            setAsideForeignJournals(path, [&] { return readsWholeAlone(path, key); });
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
        const int opened = sqlite3_open_v2(file.constData(), &db, openFlags, nullptr);
        if (opened != SQLITE_OK) {
            const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
            sqlite3_close(db);
            throw DatabaseError(msg, opened);
        }
        db_ = db;
        path_ = path;
        key_ = key;
        openedFile_ = file;
        openFlags_ = openFlags;  // a new engine connection after damage opens the file alike
        checkedAlone_ = mode == Mode::FileAlone;
    };
    connect(flags);
    // Written before anything can be: a journal a crash leaves from now on is this program's own.
    // Without it nothing is written to the file: it is read only, or not made.
    // (A database in memory leaves no journal.)
    const bool inMemory = path.isEmpty() || path == QLatin1String(":memory:");
    if ((mode == Mode::ReadWrite || mode == Mode::ReadWriteCreate) && !inMemory && !alone) {
        openForWriting_ = std::make_unique<OpenForWriting>(path);
        if (!openForWriting_->written()) {
            const RecordFailure failure = openForWriting_->failure();
            close();
            if (mode == Mode::ReadWriteCreate) {
                if (!existed) QFile::remove(path);  // the engine's empty file
                throw DatabaseError(failure.folder + QStringLiteral(": ") + failure.reason, SQLITE_CANTOPEN);
            }
            noRecordFolder_ = failure.folder;
            noRecordReason_ = failure.reason;
            connect((flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY);
        }
    }
    int rc = SQLITE_OK;
    static std::atomic<quint64> connections{0};
    connection_ = ++connections;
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
    rc = applySafeguards(db_);
    if (rc != SQLITE_OK) {
        const QString msg = lastError();
        close();
        throw DatabaseError(msg, rc);
    }
    // The key is only checked when the first page is read.
    char *err = nullptr;
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : lastError();
        sqlite3_free(err);
        close();
        throw DatabaseError(msg, rc);
    }
    // The program keeps its files in rollback mode: no "-wal" beside one is ever its own.
    if (openForWriting_) {
        try {
            execute(QStringLiteral("PRAGMA journal_mode = DELETE;"));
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
    self->workDone_ += kStepsPerCall;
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
    sqlite3_progress_handler(db_, counted ? kStepsPerCall : 0, counted ? countWork : nullptr, this);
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
    cipherStopped_ = false;
    keyed_ = false;
    key_.fill('\0');
    key_.clear();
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

void Database::setRowObserver(std::unique_ptr<RowObserver> observer) {
    if (!db_) return;
    sqlite3_update_hook(db_, observer ? rowChangedHook : nullptr, observer.get());
    observer_ = std::move(observer);
}

void Database::setWriteGate(std::unique_ptr<WriteGate> gate) {
    if (!db_) return;
    gate_ = std::move(gate);
    writing_ = false;
}

void Database::admitWrite() {
    if (!gate_ || writing_) return;
    QString reason;
    if (!gate_->admit(reason)) throw DatabaseError(reason, kRefusedWrite);
    writing_ = true;
}

bool Database::writesAdmitted(QString &reason) { return !gate_ || writing_ || gate_->admit(reason); }

void Database::endWritesIfDone() {
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    writing_ = false;
    if (gate_) gate_->writesEnded();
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

DatabaseError Database::failure(const QString &message, int code, bool compiling) const {
    ++failed_;
    const int primary = code & 0xff;
    // The engine's own words for a failure are its plain text for the code only when nothing
    // more precise was said (a function's error, an overflow, a pattern too complex say more).
    const bool plainWords = db_ && std::strcmp(sqlite3_errmsg(db_), sqlite3_errstr(code)) == 0;
    // A page read that fails on a keyed file is the cipher refusing it, whether it says "out of
    // memory" or, once a page failed its check, the engine's plain error, met first or later.
    const bool pageRefused =
        keyed_ && (primary == SQLITE_NOMEM || (primary == SQLITE_ERROR && !compiling && plainWords));
    DatabaseError error(message, code, pageRefused);
    if (error.isDamage()) damageMet_ = cipherStopped_ = true;
    return error;
}

bool Database::cipherRefusedPage() const {
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, "PRAGMA cipher_status;", -1, &st, nullptr) & 0xff;
    bool refused = false;
    if (rc == SQLITE_OK && st)
        refused = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 1;
    else  // the schema's pages were refused, as the cipher refuses them; a busy file says nothing
        refused = rc != SQLITE_BUSY && rc != SQLITE_LOCKED;
    sqlite3_finalize(st);
    return refused;
}

void Database::checkPagesRead() {
    if (!db_ || !keyed_) return;
    if (!cipherStopped_ && !cipherRefusedPage()) return;
    damageMet_ = cipherStopped_ = true;
    throw DatabaseError(QStringLiteral("a page of the file failed its check"), SQLITE_CORRUPT, true);
}

void Database::reconnectIfStopped() {
    if (!cipherStopped_ || !db_ || inTransaction() || sqlite3_next_stmt(db_, nullptr)) return;
    // A tree that does not hold together leaves the connection reading: it is kept (a new one
    // costs the key's derivation).
    if (keyed_ && !cipherRefusedPage()) {
        cipherStopped_ = false;
        return;
    }
    sqlite3 *fresh = nullptr;
    int rc = sqlite3_open_v2(openedFile_.constData(), &fresh, openFlags_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(fresh, 1);
    if (rc == SQLITE_OK && keyed_) {
        rc = sqlite3_key(fresh, key_.constData(), int(key_.size()));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(fresh, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = applySafeguards(fresh);
    if (rc != SQLITE_OK) {
        sqlite3_close(fresh);
        return;  // the stopped connection answers, and says its damage
    }
    changesBefore_ += sqlite3_total_changes(db_);
    sqlite3_update_hook(db_, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_close_v2(db_);  // gone once a BLOB handle still open on it is closed
    db_ = fresh;
    cipherStopped_ = false;
    if (observer_) sqlite3_update_hook(db_, rowChangedHook, observer_.get());
    if (workBound_ > 0) sqlite3_progress_handler(db_, kStepsPerCall, countWork, this);
    if (setup_) {
        try {
            setup_(*this);
        } catch (const DatabaseError &) {
            // Told by the statement that needs it.
        }
    }
}

void Database::execute(const QString &sql) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    const QByteArray text = sql.toUtf8();
    if (gate_ && !writing_ && writesAny(db_, text)) admitWrite();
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

namespace {
struct BlobHandle {
    sqlite3_blob *blob = nullptr;
    ~BlobHandle() { sqlite3_blob_close(blob); }
};
}  // namespace

void Database::writeBlob(const QString &table, const QString &column, qint64 rowid, const QByteArray &data,
                         int chunkSize) {
    qint64 offset = 0;
    writeBlobInPieces(
        table, column, rowid, data.size(),
        [&](char *piece, int size) {
            const qint64 n = qMin<qint64>(size, data.size() - offset);
            std::memcpy(piece, data.constData() + offset, size_t(n));
            offset += n;
            return n;
        },
        {}, chunkSize);
}

bool Database::writeBlobInPieces(const QString &table, const QString &column, qint64 rowid, qint64 length,
                                 const std::function<qint64(char *, int)> &next,
                                 const std::function<void(int)> &written, int chunkSize) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    if (chunkSize <= 0) chunkSize = 1000;
    admitWrite();
    BlobHandle h;
    int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 1,
                               &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    if (sqlite3_blob_bytes(h.blob) != length)
        throw DatabaseError(QStringLiteral("the BLOB cell does not have the size of the data"));
    QByteArray piece(int(qMin<qint64>(chunkSize, qMax<qint64>(length, 1))), Qt::Uninitialized);
    bool whole = true;
    for (qint64 offset = 0; offset < length;) {
        const qint64 n = next(piece.data(), int(qMin<qint64>(piece.size(), length - offset)));
        if (n <= 0) {
            whole = false;
            break;
        }
        rc = sqlite3_blob_write(h.blob, piece.constData(), int(n), int(offset));
        if (rc != SQLITE_OK) fail(rc);
        offset += n;
        if (written) written(int(n));
    }
    rc = sqlite3_blob_close(h.blob);
    h.blob = nullptr;
    if (writing_) endWritesIfDone();
    if (rc != SQLITE_OK) fail(rc);
    return whole;
}

int Database::blobSize(const QString &table, const QString &column, qint64 rowid) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    BlobHandle h;
    const int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                     rowid, 0, &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    return sqlite3_blob_bytes(h.blob);
}

QByteArray Database::readBlob(const QString &table, const QString &column, qint64 rowid) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    BlobHandle h;
    int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 0,
                               &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    QByteArray out(sqlite3_blob_bytes(h.blob), Qt::Uninitialized);
    if (!out.isEmpty()) {
        rc = sqlite3_blob_read(h.blob, out.data(), int(out.size()), 0);
        if (rc != SQLITE_OK) fail(rc);
    }
    return out;
}

// ---- Transaction -----------------------------------------------------------------------

Transaction::Transaction(Database &db) : db_(db) { db_.execute(QStringLiteral("BEGIN IMMEDIATE;")); }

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
