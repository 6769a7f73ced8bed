#include "platform/table_tree_keys.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/database.h"

namespace platform {

namespace {

constexpr uchar kInteriorTablePage = 0x05;
constexpr uchar kLeafTablePage = 0x0d;

// The page as the engine reads it (empty when it cannot be read: damage).
QByteArray pageBytes(Database &db, qint64 page) {
    try {
        const QByteArray bytes =
            db.scalar(QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = ?"), {page}).toByteArray();
        db.checkPagesRead();  // a refused page reads as zeros
        return bytes;
    } catch (const DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return {};
}

// A varint of the b-tree format at `p`, within `end`: false when it runs past it.
bool readVarint(const uchar *p, const uchar *end, qint64 &value) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end) return false;
        if (i == 8) {
            value = qint64((v << 8) | p[i]);
            return true;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            value = qint64(v);
            return true;
        }
    }
    return false;
}

// The table's tree: its root page, and the bytes of a page that the tree uses.
struct Table {
    qint64 root = 0, pageCount = 0, usable = 0;
};

std::optional<Table> tableOf(Database &db, const QString &name) {
    try {
        Table table;
        table.root =
            db.scalar(
                  QStringLiteral(
                      "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {name})
                .toLongLong();
        table.pageCount = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        const QByteArray first = pageBytes(db, 1);
        if (first.size() != pageSize || pageSize < 512) return std::nullopt;
        table.usable = pageSize - quint8(first.at(20));  // less the bytes the header reserves
        return table;
    } catch (const DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return std::nullopt;
}

// A page of the table's tree as read: its kind and its cells, each a child page (0 on a leaf)
// and a key (the row's ID on a leaf). A cell whose place lies past the page is left out.
struct TreePage {
    uchar kind = 0;
    std::vector<std::pair<qint64, qint64>> cells;  // child, key
    qint64 rightmost = 0;
};

std::optional<TreePage> treePage(Database &db, const Table &table, qint64 page) {
    if (page < 1 || page > table.pageCount) return std::nullopt;
    const QByteArray bytes = pageBytes(db, page);
    if (bytes.size() < table.usable) return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const auto *end = p + table.usable;
    const int header = page == 1 ? 100 : 0;
    TreePage out;
    out.kind = p[header];
    if (out.kind != kInteriorTablePage && out.kind != kLeafTablePage) return out;
    const bool interior = out.kind == kInteriorTablePage;
    const int pointers = header + (interior ? 12 : 8);
    const int cells = qFromBigEndian<quint16>(p + header + 3);
    if (pointers + 2 * cells > table.usable) return out;
    if (interior) out.rightmost = qint64(qFromBigEndian<quint32>(p + header + 8));
    for (int c = 0; c < cells; ++c) {
        const int at = qFromBigEndian<quint16>(p + pointers + 2 * c);
        qint64 key = 0;
        if (interior) {
            if (at + 4 >= table.usable || !readVarint(p + at + 4, end, key)) continue;
            out.cells.push_back({qint64(qFromBigEndian<quint32>(p + at)), key});
        } else {
            qint64 payload = 0;
            if (at >= table.usable || !readVarint(p + at, end, payload)) continue;
            int length = 1;
            while (length < 9 && (p[at + length - 1] & 0x80)) ++length;
            if (!readVarint(p + at + length, end, key)) continue;
            out.cells.push_back({0, key});
        }
    }
    return out;
}

}  // namespace

std::vector<qint64> tableTreeKeys(Database &db, const QString &name) {
    std::vector<qint64> keys;
    const std::optional<Table> table = tableOf(db, name);
    if (!table) return keys;
    // The leaves all lie at one depth: once a leaf is met, the pages at its depth are not read.
    int leafDepth = -1;
    std::unordered_set<qint64> seen;  // a tree that leads back into itself is walked once
    std::vector<std::pair<qint64, int>> pending{{table->root, 0}};
    while (!pending.empty()) {
        const auto [page, depth] = pending.back();
        pending.pop_back();
        if ((leafDepth >= 0 && depth >= leafDepth) || !seen.insert(page).second) continue;
        const std::optional<TreePage> read = treePage(db, *table, page);
        if (!read) continue;
        if (read->kind == kLeafTablePage) leafDepth = depth;
        if (read->kind != kInteriorTablePage) continue;
        for (const auto &[child, key] : read->cells) {
            keys.push_back(key);
            pending.push_back({child, depth + 1});
        }
        pending.push_back({read->rightmost, depth + 1});
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

namespace {

// The IDs that the cells of the leaf where `id` lies name, in increasing order: empty when a page
// on the way cannot be read.
std::vector<qint64> leafIdsOf(Database &db, const QString &name, qint64 id) {
    std::vector<qint64> ids;
    const std::optional<Table> table = tableOf(db, name);
    if (!table) return ids;
    qint64 page = table->root;
    std::unordered_set<qint64> seen;
    while (seen.insert(page).second) {
        const std::optional<TreePage> read = treePage(db, *table, page);
        if (!read) return ids;
        if (read->kind == kLeafTablePage) {
            for (const auto &cell : read->cells) ids.push_back(cell.second);
            std::sort(ids.begin(), ids.end());
            return ids;
        }
        if (read->kind != kInteriorTablePage) return ids;
        // The child whose keys reach `id`: the first cell whose key is at least `id`.
        page = read->rightmost;
        for (const auto &[child, key] : read->cells)
            if (key >= id) {
                page = child;
                break;
            }
    }
    return ids;
}

}  // namespace

std::vector<qint64> leafIdsAbove(Database &db, const QString &name, qint64 id) {
    std::vector<qint64> ids = leafIdsOf(db, name, id);
    ids.erase(ids.begin(), std::upper_bound(ids.begin(), ids.end(), id));
    return ids;
}

std::vector<qint64> leafIdsWithin(Database &db, const QString &name, qint64 first, qint64 last) {
    std::vector<qint64> ids = leafIdsOf(db, name, first);
    ids.erase(std::upper_bound(ids.begin(), ids.end(), last), ids.end());
    ids.erase(ids.begin(), std::lower_bound(ids.begin(), ids.end(), first));
    return ids;
}

}  // namespace platform
