#include "dictionary/integrity.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QStringList>

#include "dictionary/dico_file.h"
#include "platform/database.h"

namespace dico {

namespace {

// The rows a check pragma gives, but "ok" alone: empty when the check found nothing.
QStringList checkFindings(platform::Database &db, const QString &pragma) {
    QStringList findings;
    platform::Statement st = db.prepare(pragma);
    while (st.step()) findings << st.text(0);
    if (findings == QStringList{QStringLiteral("ok")}) findings.clear();
    return findings;
}

}  // namespace

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key) {
    using R = Wholeness::Result;
    // A FIFO or a device would hold the reader; a folder is no file.
    if (!QFileInfo(path).isFile()) return {R::NotADictionary, QStringLiteral("not a regular file")};
    platform::Database db;
    try {
        db.open(path, key, platform::Database::Mode::FileAlone);
    } catch (const platform::DatabaseError &e) {
        // The first page, which the key reads first, gives no other sign of damage.
        return {(e.code() & 0xff) == SQLITE_CORRUPT ? R::Damaged : R::NotADictionary, e.message()};
    }
    try {
        if (!hasDictionaryTable(db)) return {R::NotADictionary, QStringLiteral("no dictionary table")};
        QStringList findings = checkFindings(db, QStringLiteral("PRAGMA quick_check;"));
        // An engine without the cipher's own page check takes the pragma for an unknown one and
        // gives no row.
        if (findings.isEmpty() && !key.isEmpty())
            findings = checkFindings(db, QStringLiteral("PRAGMA cipher_integrity_check;"));
        if (!findings.isEmpty()) return {R::Damaged, findings.join(QLatin1Char('\n'))};
    } catch (const platform::DatabaseError &e) {
        return {R::Damaged, e.message()};
    }
    return {R::Whole, {}};
}

}  // namespace dico
