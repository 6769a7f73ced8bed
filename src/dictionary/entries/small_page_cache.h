#pragma once
// While the whole table is read, the connection's page cache is kept small: every page passes
// through it once, and a small cache takes its room back from the pages read before, where a
// large one takes new memory for each page up to its size (a reading of 100,000 entries took
// 2.6 times as long). Its size is given back afterwards.
#include <QString>

#include "platform/database.h"

namespace dico {

class SmallPageCache {
public:
    explicit SmallPageCache(platform::Database &db) : db_(db) {
        try {
            size_ = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
            if (large(size_))
                db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kKibibytes));
            else
                size_ = 0;
        } catch (const platform::DatabaseError &) {
            size_ = 0;
        }
    }
    ~SmallPageCache() {
        if (!size_) return;
        try {
            db_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(size_));
        } catch (const platform::DatabaseError &) {
            // The cache stays small: slower pages, nothing lost.
        }
    }
    SmallPageCache(const SmallPageCache &) = delete;
    SmallPageCache &operator=(const SmallPageCache &) = delete;

    // Makes the cache small again where it is no longer: the connection made anew in place of
    // one whose cipher stopped at a damaged page has the large cache of the connection's setup
    // (the opening of a damaged file of 100,000 entries to its list took a tenth longer through it).
    void keep() {
        try {
            if (large(db_.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()))
                db_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kKibibytes));
        } catch (const platform::DatabaseError &) {
            // The cache stays as it is: slower pages, nothing lost.
        }
    }

private:
    static constexpr qint64 kKibibytes = 2048;
    // Negative: kibibytes; positive: pages, of a kibibyte at least.
    static bool large(qint64 size) { return size < -kKibibytes || size > kKibibytes; }
    platform::Database &db_;
    qint64 size_ = 0;  // the size to give back, 0 when it was left as it was
};

}  // namespace dico
