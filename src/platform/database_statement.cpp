/*
 * Wraps one prepared SQLite statement: parameters are bound, rows stepped through, and columns
 * read as Qt values. The object owns the sqlite3_stmt but merely points at its Database, which
 * must outlive its use. Engine errors from binding and stepping go to Database::fail, which is
 * relied on not to return. Parameters count from 1 and columns from 0, and column values are there
 * to read only after step has returned true.
 */
#include <sqlite3.h>

#include <QStringDecoder>
#include <cstring>

#include "platform/database.h"
#include "platform/database_engine.h"

namespace platform {

// ---- Statement -------------------------------------------------------------------------

Statement::Statement(Database *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}

// The moved-from object keeps a null statement, which its destructor can finalize without effect.
Statement::Statement(Statement &&other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept {
    // Without this test, self-assignment would finalize the very statement it goes on to keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Lifetime matters beyond memory: Database::reconnectIfStopped does nothing while any statement
// still exists on the connection, even one that was reset.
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
                // SQLITE_TRANSIENT has SQLite take its own copy, since the local array is gone
                // when the case ends.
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
    // Parameters past the end of the list keep what was bound before, because a reset does not
    // clear bindings.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step() {
    // Asked before the engine runs, as afterwards the change would already be made.
    if (db_->writesAsked() && !sqlite3_stmt_readonly(stmt_)) db_->admitWrite();
    const int rc = sqlite3_step(stmt_);
    // Told of every outcome, so it comes before the result is examined.
    db_->statementRan();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run first, so that the statement can be bound and stepped again after the
    // exception.
    sqlite3_reset(stmt_);
    db_->fail(rc);
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

// Among columns of the same name the first wins: with "ID", "name", "id", looking up "id" gives 0.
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

// Goes by the storage class of this row's value, not the column's declared type, so one column may
// yield different types from row to row.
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
    // QString::fromUtf8 drops a leading byte order mark. The decoder below keeps it, so EF BB BF
    // 41 becomes two characters, U+FEFF and "A".
    if (!bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString Statement::text(int column) const {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    // Asked after the text, because fetching that may convert the value and change its length.
    // Using the length also keeps text beyond an embedded zero byte.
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

// The view points into SQLite's own memory: it ends with the next step, reset or finalize, or when
// the same column is read in a way that converts it.
QByteArrayView Statement::utf8(int column) const {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? QByteArrayView(p, n) : QByteArrayView();
}

QByteArray Statement::blob(int column) const {
    // SQLite gives a null pointer for a zero-length BLOB as well as for NULL, so both come back as
    // a null array; isNull or type tells them apart.
    const void *p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? QByteArray(static_cast<const char *>(p), n) : QByteArray();
}

}  // namespace platform
