#include "dictionary/integrity.h"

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

Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key) {
    using R = Wholeness::Result;
    // Read as it lies, with the opening's own checks (the schema first, then the entry table and
    // the properties row): nothing of a file is read before it is known to be a dictionary's.
    Connection c = connectDictionary(path, key, platform::Database::Mode::FileAlone);
    switch (c.status) {
        case Connection::Status::Connected:
            break;
        case Connection::Status::UnexpectedSchema:
            return {R::UnexpectedSchema, c.unexpected.join(QLatin1Char('\n'))};
        default:
            return {c.damaged ? R::Damaged : R::NotADictionary, c.error};
    }
    try {
        QStringList findings = checkFindings(*c.db, QStringLiteral("PRAGMA quick_check;"));
        // An engine without the cipher's own page check takes the pragma for an unknown one and
        // gives no row.
        if (findings.isEmpty() && !key.isEmpty())
            findings = checkFindings(*c.db, QStringLiteral("PRAGMA cipher_integrity_check;"));
        if (!findings.isEmpty()) return {R::Damaged, findings.join(QLatin1Char('\n'))};
    } catch (const platform::DatabaseError &e) {
        return {R::Damaged, e.message()};
    }
    return {R::Whole, {}};
}

}  // namespace dico
