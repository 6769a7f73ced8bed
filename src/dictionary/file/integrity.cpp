#include "dictionary/file/integrity.h"

#include <unistd.h>

#include <QStringList>
#include <algorithm>

#include "dictionary/file/database_length.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "platform/heap_steps.h"
#include "platform/work_tick.h"

namespace dico {

namespace {

// The rows a check pragma gives, but "ok" alone: empty when the check found nothing.
QStringList checkFindings(platform::Database &db, const QString &pragma) {
    QStringList findings;
    platform::Statement st = db.prepare(pragma);
    while (st.step()) findings << st.text(0);  // one row of findings: where progress is told
    if (findings == QStringList{QStringLiteral("ok")}) findings.clear();
    return findings;
}

}  // namespace

void sizeCacheForTheWalk(platform::Database &db, bool encrypted) {
    const qint64 length = databaseLength(db, encrypted).value_or(0);
    const qint64 pageSize = std::max<qint64>(db.scalar(encrypted ? QStringLiteral("PRAGMA cipher_page_size;")
                                                                 : QStringLiteral("PRAGMA page_size;"))
                                                 .toLongLong(),
                                             512);
    // Each page held costs its bytes and the cache's own header.
    const qint64 wantedKiB = (length + length / pageSize * 256) / 1024 + 1024;
    const long memoryPages = ::sysconf(_SC_PHYS_PAGES), memoryPageSize = ::sysconf(_SC_PAGE_SIZE);
    const qint64 boundKiB =
        memoryPages > 0 && memoryPageSize > 0 ? qint64(memoryPages) * memoryPageSize / 4096 : wantedKiB;
    const qint64 current = db.scalar(QStringLiteral("PRAGMA cache_size;")).toLongLong();
    const qint64 currentKiB = current < 0 ? -current : current * pageSize / 1024;
    const qint64 kib = std::min(wantedKiB, boundKiB);
    if (kib > currentKiB) db.execute(QStringLiteral("PRAGMA cache_size = -%1;").arg(kib));
}

Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key) {
    return checkDictionaryWhole(path, key, {});
}

Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key,
                               const std::function<void(platform::Database &db)> &alsoRead) {
    using R = Wholeness::Result;
    // The user may stop it: stopped before, nothing is read.
    const platform::StoppableCheck stoppable;
    if (platform::checksStopped()) return {R::NotChecked, {}};
    // Read as it lies, with the opening's own checks (the schema first, then the entry table and
    // the properties row): nothing of a file is read before it is known to be a dictionary's.
    Connection c = connectDictionary(path, key, platform::Database::Mode::FileAlone);
    switch (c.status) {
        case Connection::Status::Connected:
            if (!c.propertiesUnread) break;
            // Damaged, and the rest of it is read as the program lists such a file.
            if (alsoRead) alsoRead(*c.db);
            return {R::Damaged, c.error};
        case Connection::Status::UnexpectedSchema:
            return {R::UnexpectedSchema, c.unexpected.join(QLatin1Char('\n'))};
        default:
            return {c.damaged ? R::Damaged : R::NotADictionary, c.error};
    }
    try {
        // One walk of every b-tree reads each page of the database through the cipher, which
        // proves each page by its checksum as it decrypts it; the pages past the database's
        // last one are no part of it and are not read. The cipher's own check of every page of
        // the file would read them all a second time and add only the free pages, which hold
        // nothing the dictionary reads.
        sizeCacheForTheWalk(*c.db, !key.isEmpty());
        const platform::LargeHeapSteps steps;  // the cache's blocks: the heap grows in large steps
        c.db->setStoppedWithChecks(true);      // stopped meanwhile or already, it ends at its next step
        QStringList findings = checkFindings(*c.db, QStringLiteral("PRAGMA quick_check;"));
        // A file cut short is read as the pages it holds, which may all read whole.
        if (findings.isEmpty() && c.db->cutShort())
            findings << QStringLiteral("the file holds fewer pages than its header counts");
        if (!findings.isEmpty()) {
            if (alsoRead) alsoRead(*c.db);
            return {R::Damaged, findings.join(QLatin1Char('\n'))};
        }
    } catch (const platform::DatabaseError &e) {
        // Stopped by the user: no finding about its pages.
        if (e.interrupted() && platform::checksStopped()) return {R::NotChecked, {}};
        if (alsoRead) alsoRead(*c.db);
        return {R::Damaged, e.message()};
    }
    if (alsoRead) alsoRead(*c.db);
    return {R::Whole, {}, databaseLength(*c.db, !key.isEmpty()).value_or(-1)};
}

}  // namespace dico
