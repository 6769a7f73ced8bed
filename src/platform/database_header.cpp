#include "platform/database_header.h"

#include <sqlite3.h>

#include <QStringList>
#include <QtEndian>
#include <climits>
#include <cstring>

#include "engine/engine_keys.h"
#include "platform/database_engine.h"
#include "platform/own_journal.h"
#include "platform/writing_records.h"

namespace platform {

namespace {

constexpr int kHeaderSize = 100;

// The plain bytes of page 1 as the engine connection reads it; empty when it cannot.
QByteArray firstPage(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    QByteArray page;
    if (sqlite3_prepare_v2(db, "SELECT data FROM sqlite_dbpage WHERE pgno = 1", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        page = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    return page;
}

qint64 pageCount(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    qint64 pages = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return pages;
}

}  // namespace

std::vector<HeaderFault> headerFaults(QByteArrayView page1) {
    using F = HeaderFault::Field;
    if (page1.size() < kHeaderSize)
        return {{F::PageSize, {int(page1.size())}, kFormatPageSize, kFormatPageSize}};
    const auto *p = reinterpret_cast<const uchar *>(page1.data());
    std::vector<HeaderFault> faults;
    const auto within = [](const QList<int> &values, int least, int most) {
        for (const int v : values)
            if (v < least || v > most) return false;
        return true;
    };
    const auto check = [&](F field, QList<int> found, int least, int most) {
        if (!within(found, least, most)) faults.push_back({field, std::move(found), least, most});
    };
    // As the engine reads it: 1 in the high byte stands for 65536.
    check(F::PageSize, {(p[16] << 8) | (p[17] << 16)}, kFormatPageSize, kFormatPageSize);
    // 1 for a rollback journal, 2 for WAL: the engine writes no other.
    check(F::FileFormatVersions, {p[18], p[19]}, 1, 2);
    // More than the cipher keeps is only room left unused (the delivered sample keeps 80).
    check(F::ReservedBytes, {p[20]}, kCipherReserve, 255);
    const quint32 schemaFormat = qFromBigEndian<quint32>(p + 44);
    check(F::SchemaFormat, {int(qMin<quint32>(schemaFormat, INT_MAX))}, 1, 4);
    return faults;
}

QString describeFault(const HeaderFault &fault) {
    using F = HeaderFault::Field;
    const char *what = "";
    switch (fault.field) {
        case F::PageSize:
            what = "header bytes 16-17 (page size)";
            break;
        case F::FileFormatVersions:
            what = "header bytes 18-19 (file format write and read versions)";
            break;
        case F::ReservedBytes:
            what = "header byte 20 (reserved bytes per page)";
            break;
        case F::SchemaFormat:
            what = "header bytes 44-47 (schema format)";
            break;
    }
    QStringList found;
    for (const int v : fault.found) found << QString::number(v);
    const QString allowed = fault.least == fault.most
                                ? QString::number(fault.least)
                                : QStringLiteral("%1-%2").arg(fault.least).arg(fault.most);
    return QStringLiteral("%1: %2, not %3")
        .arg(QLatin1String(what), found.join(QStringLiteral(", ")), allowed);
}

bool headerCountsPastFile(QByteArrayView page1, qint64 pageCount) {
    if (page1.size() < kHeaderSize) return false;
    const auto *p = reinterpret_cast<const uchar *>(page1.data());
    const qint64 counted = qFromBigEndian<quint32>(p + 28);
    // The engine takes the count only while the change counter and its "version valid for" agree.
    return counted > 0 && std::memcmp(p + 24, p + 92, 4) == 0 && counted > pageCount;
}

HeaderRefusal::HeaderRefusal(std::vector<HeaderFault> faults)
    : DatabaseError(QStringLiteral("the database header is not a dictionary's"), SQLITE_FORMAT),
      faults_(std::move(faults)) {}

// The engine reads a file shorter than its header's page count only while its schema is
// writable, which defensive mode forbids: on a connection that can write nothing (opened
// read-only), both are allowed, and the engine takes the file's own pages for the database.
int engine::readPastHeaderCount(sqlite3 *db) {
    if (sqlite3_db_readonly(db, "main") != 1) return SQLITE_MISUSE;
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, static_cast<int *>(nullptr));
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, static_cast<int *>(nullptr));
    return rc;
}

void Database::checkHeader() {
    if (!keyed_) return;
    const QByteArray page = firstPage(db_);
    if (page.isEmpty() && pageCount(db_) == 0) return;  // a new file: its header is not written yet
    std::vector<HeaderFault> faults = headerFaults(page);
    if (!faults.empty()) throw HeaderRefusal(std::move(faults));
}

bool Database::readCutShort() {
    // A new engine connection to the same file, read-only, keyed with the keys this one derived.
    const int flags = (openFlags_ & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    sqlite3 *fresh = engine::connectAlike(openedFile_, flags, db_, true);
    int rc = fresh ? SQLITE_OK : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(fresh, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    // Only a file that is shorter than its header says: any other failure stays what it was.
    if (rc != SQLITE_OK || !headerCountsPastFile(firstPage(fresh), pageCount(fresh))) {
        sqlite3_close(fresh);
        return false;
    }
    sqlite3_close_v2(db_);
    db_ = fresh;
    openFlags_ = flags;
    openForWriting_.reset();  // nothing is written through this connection
    cutShort_ = true;
    damageMet_ = true;
    return true;
}

}  // namespace platform
