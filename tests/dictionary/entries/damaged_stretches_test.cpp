// Damaged stretches anywhere in the entry table, as many as there are: the headword list, the
// list statement and the CSV export give back every entry the engine still reads one ID at a
// time, and no other, whatever IDs the table holds (negative ones, ID 0, IDs spread over 2^62);
// the rows of a leaf the engine refuses whole for one of its cells are marked and named by the
// IDs the leaf's other cells give.
#include <gtest/gtest.h>

#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <map>

#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_export.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

namespace {

constexpr int kPage = 1024;

QString headwordOf(qint64 id) { return QStringLiteral("zzr%1").arg(id); }

// The entry table's tree as the file holds it: its leaves in key order with the IDs each holds,
// and its interior pages below the root, in key order.
struct Leaf {
    int page = 0;
    qint64 first = 0, last = 0;
};
struct Tree {
    int root = 0;
    std::vector<Leaf> leaves;
    std::vector<Leaf> interior;  // with the first and last IDs below each
};

qint64 varint(const uchar *p, int &length) {
    quint64 v = 0;
    for (length = 1; length <= 9; ++length) {
        const uchar b = p[length - 1];
        if (length == 9) return qint64((v << 8) | b);
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
    }
    return qint64(v);
}

void mapTree(const QString &path, const QByteArray &key, int page, Tree &tree, int depth = 0) {
    ASSERT_LT(depth, 8);
    const QByteArray bytes = testsupport::readPlainPage(path, key, page);
    ASSERT_EQ(bytes.size(), kPage);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const int cells = qFromBigEndian<quint16>(p + 3);
    if (p[0] == 0x05) {
        const std::size_t place = tree.interior.size(), firstLeaf = tree.leaves.size();
        if (depth > 0) tree.interior.push_back({page, 0, 0});
        for (int c = 0; c < cells; ++c)
            mapTree(path, key, int(qFromBigEndian<quint32>(p + qFromBigEndian<quint16>(p + 12 + 2 * c))),
                    tree, depth + 1);
        mapTree(path, key, int(qFromBigEndian<quint32>(p + 8)), tree, depth + 1);
        if (depth > 0 && tree.leaves.size() > firstLeaf)
            tree.interior[place] = {page, tree.leaves[firstLeaf].first, tree.leaves.back().last};
        return;
    }
    ASSERT_EQ(p[0], 0x0d) << page;
    ASSERT_GT(cells, 0);
    Leaf leaf{page, 0, 0};
    for (const int c : {0, cells - 1}) {
        const uchar *cell = p + qFromBigEndian<quint16>(p + 8 + 2 * c);
        int n = 0;
        varint(cell, n);
        int m = 0;
        (c == 0 ? leaf.first : leaf.last) = varint(cell + n, m);
    }
    tree.leaves.push_back(leaf);
}

// Four bytes of the page changed: the cipher refuses it.
void damagePage(const QString &path, int page) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 at = qint64(page - 1) * kPage + 500;
    ASSERT_TRUE(file.seek(at));
    QByteArray bytes = file.read(4);
    for (char &b : bytes) b = char(~b);
    ASSERT_TRUE(file.seek(at) && file.write(bytes) == 4);
}

int leafHolding(const Tree &tree, qint64 id) {
    for (const Leaf &leaf : tree.leaves)
        if (leaf.first <= id && id <= leaf.last) return leaf.page;
    ADD_FAILURE() << "no leaf holds " << id;
    return 0;
}

// The root of a tree of two levels made to lead, where it led to its leaf `slot`, to the page
// `page` (another leaf, whose keys lie past that place) under a good HMAC.
void leadRootTo(const QString &path, const QByteArray &key, const Tree &tree, std::size_t slot, int page) {
    ASSERT_TRUE(tree.interior.empty()) << "the table's tree has two levels";
    ASSERT_LT(slot + 1, tree.leaves.size()) << "a cell of the root, not its right-most child";
    QByteArray bytes = testsupport::readPlainPage(path, key, tree.root);
    const int cell = qFromBigEndian<quint16>(bytes.constData() + 12 + 2 * int(slot));
    ASSERT_EQ(int(qFromBigEndian<quint32>(bytes.constData() + cell)), tree.leaves[slot].page);
    qToBigEndian<quint32>(quint32(page), bytes.data() + cell);
    testsupport::writePlainPage(path, key, tree.root, bytes);
}

// The IDs of the leaves from `first` up to, not including, `end`.
QList<qint64> leafIds(const Tree &tree, std::size_t first, std::size_t end) {
    QList<qint64> ids;
    for (std::size_t l = first; l < end; ++l)
        for (qint64 id = tree.leaves[l].first; id <= tree.leaves[l].last; ++id) ids << id;
    return ids;
}

struct Case {
    const char *name;
    std::function<std::vector<qint64>()> ids;  // besides the properties row's
    // Damages the copy, given its tree (made whole).
    std::function<void(const QString &path, const QByteArray &key, const Tree &tree)> damage;
    // The IDs left out of every comparison, given the tree: those a walk in ID order and a
    // search by ID may find differently (empty for most cases).
    std::function<QList<qint64>(const Tree &tree)> uncertain = {};
    // The IDs that the cells of a leaf the engine refuses whole still name, given the tree: each
    // marked in the list and named in the export by its ID, though the engine reads none of them.
    std::function<QList<qint64>(const Tree &tree)> namedOnly = {};
};

// The IDs of the leaf `leaf` of the tree but that of its cell `cell` (the leaf holds IDs that
// follow each other).
QList<qint64> leafIdsBut(const Tree &tree, std::size_t leaf, qint64 cell) {
    QList<qint64> ids;
    for (qint64 id = tree.leaves[leaf].first; id <= tree.leaves[leaf].last; ++id)
        if (id != tree.leaves[leaf].first + cell) ids << id;
    return ids;
}

// A case shows by its name in a failure's message and in the test's name alike.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

std::vector<qint64> following(qint64 first, qint64 last) {
    std::vector<qint64> ids;
    for (qint64 id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

const Case kCases[] = {
    {"two damaged leaves apart", [] { return following(2, 1051); },
     [](const QString &path, const QByteArray &, const Tree &tree) {
         damagePage(path, leafHolding(tree, 162));
         damagePage(path, leafHolding(tree, 426));
     }},
    {"every other leaf damaged, the IDs spread over 2^62 with gaps",
     [] {
         std::vector<qint64> ids;
         const qint64 step = (qint64(1) << 62) / 2800;
         for (qint64 i = 1; i <= 2800; ++i)
             if (i % 97 != 0) ids.push_back(i * step + (i * 7919) % 100000);
         return ids;
     },
     [](const QString &path, const QByteArray &, const Tree &tree) {
         for (std::size_t l = 1; l < tree.leaves.size(); l += 2) damagePage(path, tree.leaves[l].page);
     }},
    {"negative IDs and ID 0 with the first leaf damaged",
     [] {
         std::vector<qint64> ids = following(-700, 0);
         for (qint64 id = 2; id <= 300; ++id) ids.push_back(id);
         ids.push_back(std::numeric_limits<qint64>::min());
         ids.push_back(std::numeric_limits<qint64>::max());
         return ids;
     },
     [](const QString &path, const QByteArray &, const Tree &tree) {
         damagePage(path, tree.leaves.front().page);
         damagePage(path, tree.leaves[tree.leaves.size() / 2].page);
     }},
    // And a leaf far past it: the intact leaves between the two read.
    {"an interior page of the table damaged", [] { return following(2, 9000); },
     [](const QString &path, const QByteArray &, const Tree &tree) {
         ASSERT_GE(tree.interior.size(), 3u) << "the table's tree has three levels";
         const Leaf &below = tree.interior[1];
         damagePage(path, below.page);
         damagePage(path, leafHolding(tree, below.first + 4095));
         damagePage(path, tree.leaves[3].page);
     }},
    {"a loop in the table's tree below its root", [] { return following(2, 9000); },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         ASSERT_GE(tree.interior.size(), 3u) << "the table's tree has three levels";
         const Leaf &below = tree.interior[1];
         QByteArray bytes = testsupport::readPlainPage(path, key, below.page);
         qToBigEndian<quint32>(quint32(below.page), bytes.data() + 8);
         testsupport::writePlainPage(path, key, below.page, bytes);
         damagePage(path, leafHolding(tree, below.last + 2000));
         damagePage(path, tree.leaves.back().page);
     }},
    // Whoever holds the key writes such a page with a good HMAC: the cipher cannot tell.
    {"a cell pointer past the page under a good HMAC",
     [] { return following(2, 1051); },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         const int page = tree.leaves[tree.leaves.size() / 2].page;
         QByteArray bytes = testsupport::readPlainPage(path, key, page);
         qToBigEndian<quint16>(quint16(kPage + 100), bytes.data() + 8 + 2 * 3);
         testsupport::writePlainPage(path, key, page, bytes);
     },
     {},
     [](const Tree &tree) { return leafIdsBut(tree, tree.leaves.size() / 2, 3); }},
    {"a cell pointer into the page's reserved bytes, and a damaged leaf",
     [] { return following(2, 1051); },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         const int page = tree.leaves[tree.leaves.size() / 3].page;
         QByteArray bytes = testsupport::readPlainPage(path, key, page);
         qToBigEndian<quint16>(quint16(kPage - 20), bytes.data() + 8 + 2 * 5);
         testsupport::writePlainPage(path, key, page, bytes);
         damagePage(path, tree.leaves[2 * tree.leaves.size() / 3].page);
     },
     {},
     [](const Tree &tree) { return leafIdsBut(tree, tree.leaves.size() / 3, 5); }},
    // The walk in ID order meets the fifth cell's ID again after the fourth's: the reading goes
    // on from the IDs that the leaf's own cells name past it, not past the whole leaf.
    {"two cells of a leaf out of order under a good HMAC, and a damaged leaf before it",
     [] { return following(2, 1051); },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         damagePage(path, tree.leaves[2].page);
         const int page = tree.leaves[tree.leaves.size() / 2].page;
         QByteArray bytes = testsupport::readPlainPage(path, key, page);
         const quint16 fourth = qFromBigEndian<quint16>(bytes.constData() + 8 + 2 * 3);
         const quint16 fifth = qFromBigEndian<quint16>(bytes.constData() + 8 + 2 * 4);
         qToBigEndian<quint16>(fifth, bytes.data() + 8 + 2 * 3);
         qToBigEndian<quint16>(fourth, bytes.data() + 8 + 2 * 4);
         testsupport::writePlainPage(path, key, page, bytes);
     },
     [](const Tree &tree) {
         const qint64 first = tree.leaves[tree.leaves.size() / 2].first;
         return QList<qint64>{first + 3, first + 4};
     }},
    // Past a damaged leaf, the walk in ID order meets the largest possible ID half-way through the
    // table (the root leads a second time to the last leaf) and then smaller ones: nothing lies
    // past that ID, and nothing read before it is taken for unreadable.
    {"the largest possible ID met half-way, and smaller ones after it",
     [] {
         std::vector<qint64> ids = following(2, 1051);
         ids.push_back(std::numeric_limits<qint64>::max());
         return ids;
     },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         leadRootTo(path, key, tree, tree.leaves.size() / 2, tree.leaves.back().page);
         damagePage(path, tree.leaves[tree.leaves.size() / 2 - 2].page);
     },
     [](const Tree &tree) { return leafIds(tree, tree.leaves.size() / 2 + 1, tree.leaves.size() - 1); }},
    // A leaf refused whole for one cell is reached twice, once under the keys of an earlier
    // leaf: its cells name their IDs where their own keys place them, once.
    {"a leaf refused whole for one cell, reached under an earlier leaf's keys too",
     [] { return following(2, 1051); },
     [](const QString &path, const QByteArray &key, const Tree &tree) {
         const std::size_t slot = tree.leaves.size() / 2;
         const int page = tree.leaves[slot + 2].page;
         leadRootTo(path, key, tree, slot, page);
         QByteArray bytes = testsupport::readPlainPage(path, key, page);
         qToBigEndian<quint16>(quint16(kPage + 100), bytes.data() + 8 + 2 * 3);
         testsupport::writePlainPage(path, key, page, bytes);
     },
     {},
     [](const Tree &tree) { return leafIdsBut(tree, tree.leaves.size() / 2 + 2, 3); }},
};

// The IDs of one list missing from the other, to say how two lists differ.
std::string differences(const QList<qint64> &got, const QList<qint64> &expected) {
    const QSet<qint64> a(got.begin(), got.end()), b(expected.begin(), expected.end());
    QStringList out;
    for (const qint64 id : a - b) out << QStringLiteral("+%1").arg(id);
    for (const qint64 id : b - a) out << QStringLiteral("-%1").arg(id);
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(' ')).left(400).toStdString();
}

class DamagedStretches : public testsupport::DictionaryTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DamagedStretches, EveryEntryTheEngineReadsOneByOneIsListedAndExported) {
    const Case &c = GetParam();
    const QByteArray key = dico::keyText(app);
    const QString whole = testsupport::makeDictionary(dir.path(), QStringLiteral("whole.dico"), {});
    ASSERT_FALSE(whole.isEmpty());
    std::vector<qint64> ids = c.ids();
    {
        platform::Database db;
        db.open(whole, key);
        platform::Transaction t(db);
        platform::Statement st =
            db.prepare(QStringLiteral("INSERT INTO Verbaro (ID, mot, mot_ascii, def, tag, visible) VALUES "
                                      "(?, ?, ?, '<p>x</p>', 0, 1)"));
        for (const qint64 id : ids) {
            st.reset();
            st.bindAll({id, headwordOf(id), headwordOf(id)});
            while (st.step()) {
            }
        }
        t.commit();
        ids.clear();
        platform::Statement all = db.prepare(QStringLiteral("SELECT ID FROM Verbaro ORDER BY ID"));
        while (all.step()) ids.push_back(all.int64(0));
    }
    Tree tree;
    tree.root = int(testsupport::rootPageOf(whole, key, "Verbaro"));
    mapTree(whole, key, tree.root, tree);
    ASSERT_GE(tree.leaves.size(), 10u);
    const QString path = dir.file(QStringLiteral("Lexique.dico"));
    ASSERT_TRUE(QFile::copy(whole, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    c.damage(path, key, tree);
    if (::testing::Test::HasFatalFailure()) return;

    testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, whole);
    const QList<qint64> uncertain = c.uncertain ? c.uncertain(tree) : QList<qint64>();
    const auto certain = [&](QList<qint64> list) {
        for (const qint64 id : uncertain) list.removeAll(id);
        return list;
    };
    engine.whole = certain(engine.whole);
    engine.idOnly = certain(engine.idOnly);
    const QList<qint64> namedOnly = c.namedOnly ? c.namedOnly(tree) : QList<qint64>();
    QList<qint64> marked = engine.idOnly + namedOnly;
    std::sort(marked.begin(), marked.end());
    ASSERT_TRUE(engine.whole.contains(1)) << "the properties row reads";
    ASSERT_LT(engine.whole.size(), qsizetype(ids.size())) << "the damage costs rows";
    ASSERT_GT(engine.whole.size(), qsizetype(ids.size()) / 3) << "most rows still read";
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    platform::Database &db = *app.DB;

    // The headword list: every row that reads; marked, every row whose ID alone reads.
    testsupport::ListedIds listed = testsupport::listedIds(db);
    listed.read = certain(listed.read);
    listed.marked = certain(listed.marked);
    EXPECT_EQ(listed.read, engine.whole) << differences(listed.read, engine.whole);
    EXPECT_EQ(listed.marked, marked) << differences(listed.marked, marked);
    const std::vector<qint64> readable = dico::readableIds(db);
    EXPECT_EQ(certain(QList<qint64>(readable.begin(), readable.end())).size(),
              engine.whole.size() + engine.idOnly.size());

    // The list statement: the rows that read.
    const dico::Listing byStatement =
        dico::queryRows(db, QString(), dico::wholeListClause(dico::defaultClause()), true);
    QList<qint64> stated;
    for (const dico::Row &row : byStatement.rows) stated << row.id;
    std::sort(stated.begin(), stated.end());
    stated = certain(stated);
    EXPECT_EQ(stated, engine.whole) << differences(stated, engine.whole);

    // The CSV export of the intact entries: exactly the rows that read but the properties row,
    // in ID order; those whose ID alone reads are named.
    dico::ExportResult out = dico::exportEntries(db, true, dico::exportCount(db, true), {});
    EXPECT_FALSE(out.stopped);
    for (const qint64 id : uncertain) {
        out.records.removeAll(csvx::recordText({headwordOf(id), QStringLiteral("<p>x</p>"), {}, {}, 0}));
        out.unreadable.removeAll(headwordOf(id));
    }
    QStringList expected;
    for (const qint64 id : engine.whole)
        if (id != 1) expected << csvx::recordText({headwordOf(id), QStringLiteral("<p>x</p>"), {}, {}, 0});
    EXPECT_EQ(out.records.size(), expected.size());
    const auto differing =
        std::mismatch(out.records.begin(), out.records.end(), expected.begin(), expected.end());
    EXPECT_TRUE(differing.first == out.records.end() && differing.second == expected.end())
        << (differing.first != out.records.end() ? differing.first->toStdString() : "(none)")
        << " in place of "
        << (differing.second != expected.end() ? differing.second->toStdString() : "(none)");
    QStringList named;
    for (const qint64 id : marked)
        named << (namedOnly.contains(id) ? QStringLiteral("#%1").arg(id) : headwordOf(id));
    EXPECT_EQ(out.unreadable, named);
    EXPECT_TRUE(db.damageMet());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStretches, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });

}  // namespace
