#include "support/dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSize>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>

#include "app/verbaro.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "support/test_support.h"

namespace testsupport {

QString makeDictionary(const QString &folder, const QString &fileName,
                       const std::vector<dico::EntryValues> &entries, qint64 langue) {
    Verbaro scratch;  // the test's own application object stays as it is
    scratch.Langue = langue;
    scratch.DicosPath = QDir(folder).absolutePath() + QLatin1Char('/');
    i18n::SwitchLanguage(scratch, langue);
    dico::resetOptions(scratch, 0);
    scratch.Dico_Langue = langue;
    scratch.Dico_Titre = QStringLiteral("Test");
    dico::AssigneProprietesDuDico(scratch);
    dico::NewDictionary request;
    request.fileName = fileName;
    request.settings = dico::DicoSettings::capture(scratch);
    const dico::CreationOutcome made = dico::createDictionary(scratch, request, true);
    EXPECT_EQ(made.status, dico::CreationOutcome::Status::Created) << made.error.toStdString();
    if (made.status != dico::CreationOutcome::Status::Created) return {};
    try {
        dico::insertEntries(*scratch.DB, entries, langue);
    } catch (const platform::DatabaseError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    scratch.DB.reset();
    return made.path;
}

QString longDefinition() { return QStringLiteral("<p>%1</p>").arg(QString(20000, QLatin1Char('d'))); }

void flipByteInLastPage(const QString &path) {
    qint64 pageSize = 0;
    {
        Verbaro scratch;
        platform::Database db;
        db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_GT(pageSize, 0);
    ASSERT_EQ(file.size() % pageSize, 0);
    const qint64 at = file.size() - pageSize / 2;
    ASSERT_TRUE(file.seek(at));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    ASSERT_TRUE(file.seek(at));
    ASSERT_TRUE(file.putChar(char(byte ^ 0x5a)));
}

QString makeDamagedDictionary(const QString &folder, const QString &fileName) {
    const QString path = makeDictionary(folder, fileName,
                                        {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                         {QStringLiteral("long"), longDefinition(), {}, {}}});
    if (!path.isEmpty()) flipByteInLastPage(path);
    return path;
}

QString damagedSampleDefinition() { return QStringLiteral("<p>%1</p>").arg(QString(6000, QLatin1Char('z'))); }

namespace {

void flipByteAt(const QString &path, qint64 at) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    char byte = 0;
    ASSERT_TRUE(file.seek(at) && file.getChar(&byte));
    ASSERT_TRUE(file.seek(at) && file.putChar(char(byte ^ 0x5a)));
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the file reads whole but for the damaged entry's row, and its whole list does not.
bool onlyTheLongRowFails(const QString &path) {
    Verbaro scratch;
    platform::Database db;
    try {
        db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
        platform::Statement others = db.prepare(QStringLiteral("SELECT * FROM Verbaro WHERE ID <> ?"));
        others.bind(1, db.scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")));
        while (others.step()) {
        }
    } catch (const platform::DatabaseError &) {
        return false;
    }
    try {
        platform::Statement all =
            db.prepare(QStringLiteral("SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro"));
        while (all.step()) {
        }
    } catch (const platform::DatabaseError &e) {
        return e.isDamage();
    }
    return false;
}

// Made once per test program, copied for each test.
QString damagedSampleOnce() {
    static const QString made = [] {
        static TempFolder dir;
        const QString path = dir.file(QStringLiteral("made.dico"));
        const QString built = builtSample();
        if (!built.isEmpty()) {
            if (!QFile::copy(built, path)) return QString();
        } else {
            std::vector<dico::EntryValues> entries;
            for (int i = 0; i < 50; ++i)
                entries.push_back({QStringLiteral("mot%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("<p>définition %1</p>").arg(i),
                                   {},
                                   {}});
            if (makeDictionary(dir.path(), QStringLiteral("made.dico"), entries).isEmpty()) return QString();
        }
        const QByteArray before = fileBytes(path);
        {
            Verbaro scratch;
            platform::Database db;
            try {
                db.open(path, dico::keyText(scratch));
                dico::insertEntries(
                    db, {{QString::fromLatin1(kDamagedHeadword), damagedSampleDefinition(), {}, {}}}, 1);
            } catch (const platform::DatabaseError &e) {
                ADD_FAILURE() << e.message().toStdString();
                return QString();
            }
        }
        const QByteArray after = fileBytes(path);
        constexpr qint64 kPage = 1024;
        // The pages the entry changed or added, from the last: its row's end is in one of them.
        for (qint64 page = after.size() / kPage - 1; page > 0; --page) {
            if (after.mid(page * kPage, kPage) == before.mid(page * kPage, kPage)) continue;
            const QString trial = dir.file(QStringLiteral("trial.dico"));
            QFile::remove(trial);
            if (!QFile::copy(path, trial)) return QString();
            flipByteAt(trial, page * kPage + 500);
            if (onlyTheLongRowFails(trial)) return trial;
        }
        ADD_FAILURE() << "no page of the long entry found";
        return QString();
    }();
    return made;
}

}  // namespace

QString makeDamagedSample(const QString &folder, const QString &fileName) {
    const QString made = damagedSampleOnce();
    if (made.isEmpty()) return {};
    const QString path = QDir(folder).filePath(fileName);
    EXPECT_TRUE(QFile::copy(made, path)) << path.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

namespace {

constexpr int kPage = 1024;

quint64 readVarint(const uchar *p, int &length) {
    quint64 v = 0;
    for (length = 0; length < 9; ++length) {
        if (length == 8) {
            v = (v << 8) | p[length];
            ++length;
            break;
        }
        v = (v << 7) | (p[length] & 0x7f);
        if (!(p[length] & 0x80)) {
            ++length;
            break;
        }
    }
    return v;
}

// The entry table's tree as the long sample holds it: its leaves in order and, for each row
// that overflows, its chain of overflow pages.
struct TreeMap {
    int usable = 0;  // the bytes of a page the tree uses: the page less the header's reserved bytes
    std::vector<int> leaves;
    std::map<qint64, std::vector<int>> chains;
};

void mapTree(const QString &path, const QByteArray &key, int pageNumber, TreeMap &map, int depth = 0) {
    ASSERT_LT(depth, 10);
    const QByteArray page = readPlainPage(path, key, pageNumber);
    ASSERT_EQ(page.size(), kPage);
    const auto *bytes = reinterpret_cast<const uchar *>(page.constData());
    const int cells = qFromBigEndian<quint16>(bytes + 3);
    if (bytes[0] == 0x05) {
        for (int c = 0; c < cells; ++c)
            mapTree(path, key,
                    int(qFromBigEndian<quint32>(bytes + qFromBigEndian<quint16>(bytes + 12 + 2 * c))), map,
                    depth + 1);
        mapTree(path, key, int(qFromBigEndian<quint32>(bytes + 8)), map, depth + 1);
        return;
    }
    ASSERT_EQ(bytes[0], 0x0d) << pageNumber;
    map.leaves.push_back(pageNumber);
    for (int c = 0; c < cells; ++c) {
        const uchar *cell = bytes + qFromBigEndian<quint16>(bytes + 8 + 2 * c);
        int n1 = 0, n2 = 0;
        const qint64 payload = qint64(readVarint(cell, n1));
        const qint64 rowid = qint64(readVarint(cell + n1, n2));
        // The engine's rule for the part of a payload kept in its leaf.
        const qint64 most = map.usable - 35, least = (map.usable - 12) * 32 / 255 - 23;
        if (payload <= most) continue;
        const qint64 kept = least + (payload - least) % (map.usable - 4);
        const qint64 local = kept <= most ? kept : least;
        std::vector<int> chain;
        for (quint32 next = qFromBigEndian<quint32>(cell + n1 + n2 + local);
             next != 0 && chain.size() < 100;) {
            chain.push_back(int(next));
            next = qFromBigEndian<quint32>(readPlainPage(path, key, int(next)).constData());
        }
        map.chains[rowid] = chain;
    }
}

void flipBytesAt(const QString &path, qint64 at, int count) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.seek(at));
    QByteArray bytes = file.read(count);
    ASSERT_EQ(bytes.size(), count);
    for (char &b : bytes) b = char(b ^ 0x5a);
    ASSERT_TRUE(file.seek(at) && file.write(bytes) == count);
}

// The sample, and the sample with its long entries, made once per test program.
struct LongSample {
    QString sample;
    QString path;
    TreeMap map;
    qint64 longId = 0;  // the long entry whose chain is damaged
};

const LongSample &longSampleOnce() {
    static const LongSample made = [] {
        static TempFolder dir;
        LongSample out;
        out.sample = dir.file(QStringLiteral("sample.dico"));
        const QString built = builtSample();
        if (!built.isEmpty()) {
            if (!QFile::copy(built, out.sample)) return LongSample{};
        } else if (makeDictionary(dir.path(), QStringLiteral("sample.dico"),
                                  [] {
                                      std::vector<dico::EntryValues> entries;
                                      for (int i = 0; i < 50; ++i)
                                          entries.push_back(
                                              {QStringLiteral("mot%1").arg(i, 2, 10, QLatin1Char('0')),
                                               QStringLiteral("<p>définition %1</p>").arg(i),
                                               {},
                                               {}});
                                      return entries;
                                  }())
                       .isEmpty()) {
            return LongSample{};
        }
        QFile::setPermissions(out.sample, QFile::ReadOwner | QFile::WriteOwner);
        out.path = dir.file(QStringLiteral("long.dico"));
        if (!QFile::copy(out.sample, out.path)) return LongSample{};
        QFile::setPermissions(out.path, QFile::ReadOwner | QFile::WriteOwner);
        Verbaro scratch;
        try {
            platform::Database db;
            db.open(out.path, dico::keyText(scratch));
            std::vector<dico::EntryValues> entries;
            for (int i = 0; i < kLongEntries; ++i)
                entries.push_back({QStringLiteral("zzlong%1").arg(i),
                                   QStringLiteral("<p>%1</p>").arg(QString(6000, QLatin1Char(char('a' + i)))),
                                   {},
                                   {}});
            dico::insertEntries(db, entries, 1);
            out.longId =
                db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'zzlong4'")).toLongLong();
        } catch (const platform::DatabaseError &e) {
            ADD_FAILURE() << e.message().toStdString();
            return LongSample{};
        }
        const QByteArray key = dico::keyText(scratch);
        out.map.usable = kPage - quint8(readPlainPage(out.path, key, 1).at(20));
        mapTree(out.path, key, int(rootPageOf(out.path, key, "Verbaro")), out.map);
        return out;
    }();
    return made;
}

// The long sample whose properties row holds a description of 6,000 characters (in overflow
// pages), made once per test program.
const LongSample &longDescriptionSampleOnce() {
    static const LongSample made = [] {
        static TempFolder dir;
        const LongSample &plain = longSampleOnce();
        if (plain.path.isEmpty()) return LongSample{};
        LongSample out;
        out.sample = plain.sample;
        out.path = dir.file(QStringLiteral("described.dico"));
        if (!QFile::copy(plain.path, out.path)) return LongSample{};
        QFile::setPermissions(out.path, QFile::ReadOwner | QFile::WriteOwner);
        Verbaro scratch;
        const QByteArray key = dico::keyText(scratch);
        try {
            platform::Database db;
            db.open(out.path, key);
            db.execute(
                QStringLiteral("UPDATE Verbaro SET def = ? WHERE ID = ?"),
                {QStringLiteral("<p>%1</p>").arg(QString(6000, QLatin1Char('p'))), dico::kPropertiesRowId});
        } catch (const platform::DatabaseError &e) {
            ADD_FAILURE() << e.message().toStdString();
            return LongSample{};
        }
        out.longId = dico::kPropertiesRowId;
        out.map.usable = plain.map.usable;
        mapTree(out.path, key, int(rootPageOf(out.path, key, "Verbaro")), out.map);
        return out;
    }();
    return made;
}

const LongSample &sampleFor(Damage damage) {
    return damage == Damage::PropertiesOverflow ? longDescriptionSampleOnce() : longSampleOnce();
}

}  // namespace

const char *damageName(Damage damage) {
    switch (damage) {
        case Damage::SampleLastPage:
            return "the sample's last page";
        case Damage::OverflowFirst:
            return "the first page of an overflow chain";
        case Damage::OverflowMiddle:
            return "a middle page of an overflow chain";
        case Damage::OverflowLast:
            return "the last page of an overflow chain";
        case Damage::EntryLeaf:
            return "a leaf of the entry table";
        case Damage::LeafBeforeLast:
            return "the entry table's leaf before its last";
        case Damage::TreeLoop:
            return "a loop in the entry table's tree";
        case Damage::FirstLeaf:
            return "the entry table's first leaf";
        case Damage::FirstChildLoop:
            return "the root's first child a loop";
        case Damage::PropertiesOverflow:
            return "the properties row's overflow page";
        case Damage::CutShort:
            return "the file cut short";
    }
    return "";
}

std::string damageTestName(const ::testing::TestParamInfo<Damage> &info) {
    QString name = QString::fromLatin1(damageName(info.param));
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return name.toStdString();
}

QString makeUndamagedCopy(Damage damage, const QString &folder, const QString &fileName) {
    const LongSample &made = sampleFor(damage);
    if (made.path.isEmpty()) return {};
    const QString path = QDir(folder).filePath(fileName);
    EXPECT_TRUE(QFile::copy(damage == Damage::SampleLastPage ? made.sample : made.path, path))
        << path.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString makeDamagedCopy(Damage damage, const QString &folder, const QString &fileName) {
    const LongSample &made = sampleFor(damage);
    if (made.path.isEmpty()) return {};
    const QString path = makeUndamagedCopy(damage, folder, fileName);
    const auto pageAt = [](int page) { return qint64(page - 1) * kPage + 500; };
    const auto chain = made.map.chains.find(made.longId);
    if (damage == Damage::OverflowFirst || damage == Damage::OverflowMiddle ||
        damage == Damage::OverflowLast || damage == Damage::PropertiesOverflow) {
        EXPECT_TRUE(chain != made.map.chains.end() && chain->second.size() >= 3);
        if (chain == made.map.chains.end() || chain->second.size() < 3) return {};
    }
    switch (damage) {
        case Damage::SampleLastPage:
            flipBytesAt(path, QFileInfo(path).size() - kPage / 2, 1);
            break;
        case Damage::OverflowFirst:
            flipBytesAt(path, pageAt(chain->second.front()), 4);
            break;
        case Damage::OverflowMiddle:
        case Damage::PropertiesOverflow:
            flipBytesAt(path, pageAt(chain->second[chain->second.size() / 2]), 4);
            break;
        case Damage::OverflowLast:
            flipBytesAt(path, pageAt(chain->second.back()), 4);
            break;
        case Damage::EntryLeaf:
            EXPECT_GE(made.map.leaves.size(), 3u);
            flipBytesAt(path, pageAt(made.map.leaves[made.map.leaves.size() / 2]), 4);
            break;
        case Damage::LeafBeforeLast:
            EXPECT_GE(made.map.leaves.size(), 3u);
            flipBytesAt(path, pageAt(made.map.leaves[made.map.leaves.size() - 2]), 4);
            break;
        case Damage::TreeLoop: {
            Verbaro scratch;
            const QByteArray key = dico::keyText(scratch);
            QByteArray page = readPlainPage(path, key, 2);
            EXPECT_NE(rightmostChild(page), 0u) << "page 2 is no interior page of a table";
            qToBigEndian<quint32>(2, page.data() + 8);
            writePlainPage(path, key, 2, page);
            break;
        }
        case Damage::FirstLeaf:
            EXPECT_GE(made.map.leaves.size(), 3u);
            flipBytesAt(path, pageAt(made.map.leaves.front()), 4);
            break;
        case Damage::FirstChildLoop: {
            Verbaro scratch;
            const QByteArray key = dico::keyText(scratch);
            const int root = int(rootPageOf(path, key, "Verbaro"));
            QByteArray page = readPlainPage(path, key, root);
            EXPECT_NE(rightmostChild(page), 0u) << "the root is no interior page of a table";
            const int firstCell = qFromBigEndian<quint16>(page.constData() + 12);
            qToBigEndian<quint32>(quint32(root), page.data() + firstCell);
            writePlainPage(path, key, root, page);
            break;
        }
        case Damage::CutShort:
            EXPECT_TRUE(QFile::resize(path, QFileInfo(path).size() * 2 / 3 + kPage / 3));
            break;
    }
    return path;
}

RowsReadOneByOne readOneByOne(const QString &damaged, const QString &undamaged) {
    Verbaro scratch;
    const QByteArray key = dico::keyText(scratch);
    QList<qint64> ids;
    {
        platform::Database db;
        db.open(undamaged, key, platform::Database::Mode::ReadOnly);
        platform::Statement st = db.prepare(QStringLiteral("SELECT ID FROM Verbaro ORDER BY ID"));
        while (st.step()) ids << st.int64(0);
    }
    RowsReadOneByOne out;
    out.all = ids;
    // The key as the cipher takes it raw: a new connection costs no key derivation.
    const QByteArray raw = rawPageKey(damaged, key);
    auto db = std::make_unique<platform::Database>();
    db->open(damaged, raw, platform::Database::Mode::ReadOnly);
    const auto reads = [&](const char *sql, qint64 id) {
        try {
            platform::Statement st = db->prepare(QString::fromLatin1(sql));
            st.bind(1, id);
            const bool row = st.step();
            db->checkPagesRead();  // a refused page reads as zeros, without an error
            if (row) return true;
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.isDamage()) << e.message().toStdString();
            db = std::make_unique<platform::Database>();
            db->open(damaged, raw, platform::Database::Mode::ReadOnly);
        }
        return false;
    };
    for (const qint64 id : ids) {
        if (reads("SELECT * FROM Verbaro WHERE ID = ?", id))
            out.whole << id;
        else if (reads("SELECT ID FROM Verbaro WHERE ID = ?", id))
            out.idOnly << id;
    }
    return out;
}

ListedIds listedIds(platform::Database &db) {
    ListedIds out;
    const dico::ListedRows listed =
        dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), true);
    EXPECT_TRUE(listed.fromMemory());
    if (!listed.fromMemory()) return out;
    for (const quint32 slot : listed.memory.listed)
        (listed.memory.store->unreadable(slot) ? out.marked : out.read) << listed.memory.store->id(slot);
    std::sort(out.read.begin(), out.read.end());
    std::sort(out.marked.begin(), out.marked.end());
    return out;
}

QByteArray crowdedFavourites(int rows, const QString &shown) {
    const QByteArray entry =
        "(SELECT ID FROM Verbaro WHERE mot = '" + shown.toUtf8().replace("'", "''") + "')";
    return dico::favouritesTableStatement().toUtf8() +
           "INSERT INTO favoris (id, position, entree, id_entree) VALUES "
           "(1, 10, '" +
           shown.toUtf8().replace("'", "''") + "', " + entry +
           "), (2, 1, 'parti', '99999'), "
           "(3, 10, 'double', " +
           entry + "), (4, 11, 'onze', " + entry + "), (5, NULL, 'nul', " + entry +
           "), "
           "(6, 0, 'zero', " +
           entry + "), (7, -1, 'moins', " + entry + "), (8, 'x', 'lettre', " + entry +
           "), "
           "(9, 2.5, 'reel', " +
           entry + "), (10, 1, 'encore', " + entry +
           ");"
           "WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           QByteArray::number(rows) +
           ") INSERT INTO favoris (id, position, entree, id_entree) SELECT i, i % 12 + 1, 'mot' || i, "
           "CASE WHEN i % 3 = 0 THEN " +
           entry + " ELSE '99999' END FROM n;";
}

bool openDictionary(Verbaro &app, const QString &path) {
    dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    if (c.status != dico::Connection::Status::Connected) return false;
    dico::installDictionary(app, path, std::move(c));
    dico::finishOpening(app);
    return true;
}

}  // namespace testsupport
