#pragma once
// A small RAII layer over the SQLCipher C API: one connection to one encrypted SQLite
// file, prepared statements with bound values, incremental BLOB I/O and transactions.
// Every failure throws DatabaseError carrying the engine's own message.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
namespace platform {
class OpenForWriting;
struct SetAsideFile;
}  // namespace platform
struct sqlite3_stmt;
struct sqlite3_blob;

namespace platform {

class DatabaseError : public std::runtime_error {
public:
    // `damaged`: a page of the file failed its check, whatever code the failing statement gave
    // (the cipher's "out of memory", or the engine's plain error after it).
    DatabaseError(const QString &message, int code = 1, bool damaged = false);
    QString message() const { return message_; }
    int code() const { return code_; }
    // Whether the statement was stopped before its end (by a work bound).
    bool interrupted() const;
    // True when a page of the file failed its check: the engine's code says so (a damaged file,
    // or one the key does not read as a database), or the cipher's way of saying it.
    bool isDamage() const;
    // True when another connection to the file (another program's read or write) held it
    // longer than a write waits (kBusyWaitMs).
    bool isBusy() const;
    // True when the file that the connection opened was no longer under its name when the
    // statement failed (replaced by another file, moved or deleted since: another window's or
    // program's restore): the engine refuses every write then, and nothing was written. The
    // code says it (the engine's SQLITE_READONLY_DBMOVED), so the fact goes wherever the code is
    // kept.
    bool isReplaced() const;

private:
    QString message_;
    int code_;
    bool damaged_;
};

class Database;

// How long a statement waits for another connection's lock on the file to go, in ms.
constexpr int kBusyWaitMs = 5000;

// The code of the error of a write that the connection's gate refused (SQLITE_AUTH: no
// authorizer of the engine's own is ever set, so the engine never gives it).
constexpr int kRefusedWrite = 23;

// Kept for the life of one connection and told of every row that connection inserts, updates
// or deletes, as the statement runs (a rolled-back change is reported too). It is dropped when
// the connection closes.
class RowObserver {
public:
    virtual ~RowObserver();
    virtual void rowChanged(const char *table, qint64 rowid) = 0;
};

// Asked before a connection writes into its file, once for each run of writes: the first
// statement that writes, in a transaction or outside one, asks it; the writes that follow in
// that transaction do not. Kept for the life of one connection and dropped when it closes.
class WriteGate {
public:
    virtual ~WriteGate();
    // True lets the writes run; false refuses them, with the reason in `reason`.
    virtual bool admit(QString &reason) = 0;
    // Whether writes would be let through now with no work and no question.
    virtual bool admitsAtOnce() const = 0;
    // The writes it let through have ended: no transaction is open any more (committed or
    // rolled back, or the connection closing).
    virtual void writesEnded() = 0;
};

// The text of UTF-8 bytes as the engine holds them: a leading byte order mark is kept as
// U+FEFF (QString::fromUtf8 drops it), malformed bytes become U+FFFD.
QString utf8Text(QByteArrayView bytes);

// A prepared statement. Parameters are numbered from 1 as in SQLite; columns from 0.
class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);  // binds 1..n in order
    // Runs one step: true while a row is available, false once done.
    bool step();
    void reset();  // ready to run again, bindings kept

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;  // -1 when there is no such column
    bool isNull(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString &name) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The stored type of a column of the current row, and a text column's UTF-8 bytes as the
    // engine holds them (valid until the next step).
    enum class Type { Integer, Real, Text, Blob, Null };
    Type type(int column) const;
    QByteArrayView utf8(int column) const;

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt);
    void check(int rc) const;
    int requireColumn(const QString &name) const;
    Database *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
};

class Database {
public:
    // FileAlone reads the file as it lies, read-only: no journal or WAL beside it is looked at
    // or replayed, no lock is taken and nothing is written.
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly, FileAlone };

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file and hands the key to the cipher before anything else, then checks that
    // the key reads the file. An empty key opens a plain, unencrypted file. What lies beside the
    // file under the engine's journal names and is not this program's own is moved aside first
    // (own_journal.h); a path that is not a regular file is refused.
    void open(const QString &path, const QByteArray &key, Mode mode = Mode::ReadWrite);
    void close();
    // Opens a read-only connection of its own to the file `keyed` has open, alike (read alone
    // where it reads alone), keyed with the keys its cipher derived: the engine's busy wait, its
    // safeguards and the damage of its pages are this connection's own. It may be used on
    // another thread than the one that opened it, one thread at a time.
    void openReaderOf(const Database &keyed);
    bool isOpen() const { return db_ != nullptr; }
    // A number of the open connection, given anew by every opening and never given twice in
    // the process; 0 while closed.
    quint64 connectionNumber() const { return connection_; }
    QString path() const { return path_; }
    bool isReadOnly() const;
    // The files the last opening moved aside from beside the file, unused (kept after a failed
    // opening too, until the next).
    const std::vector<SetAsideFile> &setAsideFiles() const { return setAside_; }
    // When the last opening for writing could not write the record that the file is open for
    // writing (writing_records.h), the connection is read-only (once its first read has rolled back
    // the program's own journal, which needs no new record): the records' folder, the system's
    // reason and its error number (0 when none is known). Empty otherwise.
    QString noRecordFolder() const { return noRecordFolder_; }
    QString noRecordReason() const { return noRecordReason_; }
    int noRecordError() const { return noRecordError_; }
    // When the last opening left a hot journal in place that nothing proves this program's own
    // (own_journal.h): the journal. The file was then read alone, read-only. Empty otherwise.
    QString leftJournal() const { return leftJournal_; }
    // True once a statement of this connection met a page that failed its check (for the life
    // of the opening, across the reconnections below), and from the opening of a file cut short.
    bool damageMet() const { return damageMet_; }
    // True when the opening found the file's own settings (the row that holds them) unreadable
    // for damage: marked once by the opening, for the life of the opening.
    void markSettingsUnread() { settingsUnread_ = true; }
    bool settingsUnread() const { return settingsUnread_; }
    // The file holds fewer pages than its header counts (a copy cut short): the opening read it
    // read-only, as the pages it holds, and counts it damaged (database_header.h).
    bool cutShort() const { return cutShort_; }
    // Throws the damage when the cipher refused a page of the file on this connection: a
    // refused page reads as zeros, so a statement that met one may end without an error, its
    // values not the file's. A later statement runs on a new connection.
    void checkPagesRead();
    // Once a page failed its check the cipher reads no page more through that engine
    // connection: the next statement prepared outside a transaction, with no other statement of
    // the connection left, runs on a new engine connection to the same file, set up again by
    // `setup` (functions and settings of the connection). The opening, its number and its row
    // observer stay.
    void setConnectionSetup(std::function<void(Database &)> setup) { setup_ = std::move(setup); }
    // The statements of this connection that failed since it opened.
    int failedStatements() const { return failed_; }
    // How long this connection's statements wait for another connection's lock on the file to
    // go (every opening sets kBusyWaitMs).
    void setBusyWait(int milliseconds);

    // Runs one or more statements without parameters.
    void execute(const QString &sql);
    // Runs one statement with bound values; returns the number of rows it changed.
    int execute(const QString &sql, const QVariantList &params);
    Statement prepare(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    qint64 lastInsertId() const;
    int changes() const;
    // Rows changed by every statement since the connection opened.
    qint64 totalChanges() const;
    // True while a transaction begun with BEGIN is open.
    bool inTransaction() const;
    // Calls `then` once no transaction is open on this connection: at once when none is;
    // otherwise from the event loop, after the statement that ends the open one (COMMIT,
    // ROLLBACK, or a failure that rolls it back), and later still when another one has begun by
    // then. Dropped when the connection closes.
    void whenNoTransaction(std::function<void()> then);

    // Installs the connection's observer of row changes (replacing any earlier one).
    void setRowObserver(std::unique_ptr<RowObserver> observer);
    RowObserver *rowObserver() const { return observer_.get(); }

    // Installs the connection's gate of writes (replacing any earlier one). Every statement that
    // writes, and every incremental BLOB write, passes it; a refused one throws DatabaseError
    // with the gate's reason (code kRefusedWrite) before it runs.
    void setWriteGate(std::unique_ptr<WriteGate> gate);
    WriteGate *writeGate() const { return gate_.get(); }
    // True when a write now would run without the gate's work or question: no gate, a run of
    // writes already admitted, or a gate that lets writes through at once.
    bool writesAdmittedAtOnce() const { return !gate_ || writing_ || gate_->admitsAtOnce(); }
    // Asks the gate now, ahead of any write (before editor mode lets the user change the file):
    // true when writes will be let through, else false with the gate's reason.
    bool writesAdmitted(QString &reason);
    // Asks the gate before a write that does not go through this class's statements (an
    // incremental BLOB write on the handle). Throws DatabaseError when it refuses. A file left
    // in WAL mode by another program is put back in rollback mode here, once admitted, outside
    // a transaction.
    void admitWrite();
    // Before a transaction that writes begins (Transaction): a file still in WAL mode is asked
    // the gate and put back in rollback mode now, since it cannot be within the transaction.
    void beforeWriteTransaction();

    // Incremental BLOB I/O on one cell. The cell must already hold a BLOB of the final size
    // (write zeroblob(n) first); the data is written in pieces of at most chunkSize bytes.
    void writeBlob(const QString &table, const QString &column, qint64 rowid, const QByteArray &data,
                   int chunkSize = 1000);
    // The same from a source read piece by piece, so that the data is never held whole: the cell
    // must hold a BLOB of `length` bytes; `next` puts the next piece, at most `size` bytes, at
    // `data` and gives its length, and `written` (optional) is told the length of each piece once
    // it is in the cell. A piece of no byte (the source ended or failed) stops the write: false,
    // the cell left partly written. Throws DatabaseError as writeBlob does.
    bool writeBlobInPieces(const QString &table, const QString &column, qint64 rowid, qint64 length,
                           const std::function<qint64(char *data, int size)> &next,
                           const std::function<void(int size)> &written = {}, int chunkSize = 1000);
    int blobSize(const QString &table, const QString &column, qint64 rowid);
    QByteArray readBlob(const QString &table, const QString &column, qint64 rowid);

    // Stops the connection's statements once they have run, together, more than `steps` steps
    // of the engine from now on: the statement then fails with `reason` as its message. 0 lifts
    // the bound. See WorkBound.
    void setWorkBound(qint64 steps, const QString &reason);
    // While on, the statements of a file opened alone (Mode::FileAlone) stop at their next step
    // once the checks of the long work were stopped (platform::stopChecks): they fail as
    // interrupted (DatabaseError::interrupted).
    void setStoppedWithChecks(bool on) { stoppedWithChecks_ = on; }

    sqlite3 *handle() const { return db_; }
    [[noreturn]] void fail(int rc, const QString &context = {}) const;
    QString lastError() const;

private:
    friend class Statement;
    struct TransactionEndWait;
    static quint64 nextConnectionNumber();
    // After every statement run through this connection: those waiting for the end of a
    // transaction are woken once none is open.
    void statementRan() {
        if (writing_) endWritesIfDone();
        if (waiting_) wakeIfNoTransaction();
    }
    void endWritesIfDone();
    void wakeIfNoTransaction();
    // Whether a statement that writes must call admitWrite first.
    bool writesAsked() const { return (gate_ && !writing_) || rollbackModeDue_; }
    static int countWork(void *database);
    // The message of a failed call: the engine's, or the work bound's reason when it stopped it.
    QString engineMessage(int rc, const char *message) const;
    // Counts a failure of a statement of this connection, and returns it. The cipher tells a
    // page that fails its check as "out of memory"; after it, within the same transaction, the
    // engine answers a read with its plain error and none of its own words. Any other failure
    // is what its code says.
    DatabaseError failure(const QString &message, int code, bool compiling = false) const;
    // A new engine connection in place of one whose cipher stopped (setConnectionSetup).
    void reconnectIfStopped();
    // Whether the cipher refused a page of the engine connection (it then refuses every later one).
    bool cipherRefusedPage() const;
    // The opening's checks of the header (database_header.cpp): the fields the format fixes,
    // else HeaderRefusal; and, where the first read failed as damage, the file read as a copy cut
    // short on a new read-only engine connection in place of this one (false when it is not one).
    void checkHeader();
    bool readCutShort();

    sqlite3 *db_ = nullptr;
    QString path_;
    quint64 connection_ = 0;
    std::unique_ptr<RowObserver> observer_;
    std::unique_ptr<WriteGate> gate_;
    bool writing_ = false;  // a run of writes the gate admitted has not ended
    std::shared_ptr<TransactionEndWait> waiting_;
    std::vector<SetAsideFile> setAside_;
    std::unique_ptr<OpenForWriting> openForWriting_;
    QString noRecordFolder_, noRecordReason_;
    int noRecordError_ = 0;
    QString leftJournal_;
    mutable bool damageMet_ = false;
    bool settingsUnread_ = false;
    mutable bool cipherStopped_ = false;  // a page failed its check on the engine connection
    bool keyed_ = false;
    bool cutShort_ = false;
    bool rollbackModeDue_ = false;  // opened for writing in WAL mode: admitWrite leaves it
    QByteArray openedFile_;
    int openFlags_ = 0;
    qint64 changesBefore_ = 0;  // rows changed through the engine connections before this one
    std::function<void(Database &)> setup_;
    mutable int failed_ = 0;
    bool checkedAlone_ = false;  // opened alone (Mode::FileAlone): its steps tick the long work
    bool stoppedWithChecks_ = false;
    qint64 workBound_ = 0;
    qint64 workDone_ = 0;
    bool workBoundHit_ = false;
    QString workBoundReason_;
};

// A bound on the work of the statements run on a connection while it lives (setWorkBound).
class WorkBound {
public:
    WorkBound(Database &db, qint64 steps, const QString &reason);
    ~WorkBound();
    WorkBound(const WorkBound &) = delete;
    WorkBound &operator=(const WorkBound &) = delete;

private:
    Database &db_;
};

// A transaction that rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &db_;
    bool done_ = false;
};

}  // namespace platform
