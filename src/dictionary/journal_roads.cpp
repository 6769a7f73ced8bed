#include "dictionary/journal_roads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dictionary/entries/damaged_table.h"
#include "dictionary/file/dico_file.h"
#include "platform/engine_files.h"
#include "platform/temp_folder.h"
#include "platform/work_tick.h"

namespace dico {

void NamedEntries::add(const QString &headword) {
    if (headwords.size() < kNamedEntries) headwords << headword;
    ++count;
}

bool JournalRoads::offers(platform::JournalRoad road) const {
    if (status != Status::WorkedOut) return true;
    const RoadResult &mine = road == platform::JournalRoad::KeepFile ? keep : undo;
    const RoadResult &other = road == platform::JournalRoad::KeepFile ? undo : keep;
    if (mine.refused != RoadResult::Refusal::None) return false;
    return mine.whole() || !other.whole();
}

namespace {

// One entry as a road leaves it: its ID, its headword, and a fingerprint of every field.
struct EntryPrint {
    qint64 id = 0;
    QString headword;
    size_t print[2] = {0, 0};
};

// The columns of the entry table a print names, looked up once per statement.
struct PrintColumns {
    int id = -1, headword = -1;
    explicit PrintColumns(const platform::Statement &st)
        : id(st.columnIndex(QStringLiteral("ID"))), headword(st.columnIndex(QStringLiteral("mot"))) {}
};

// The entry of the current row of `st` (all the columns of the entry table). `fields` is the
// buffer the row's bytes are gathered in, kept from row to row.
EntryPrint printOf(const platform::Statement &st, const PrintColumns &columns, QByteArray &fields) {
    // Each field as its type and its number, or its type, its length and its bytes: no two rows
    // alike but equal ones.
    fields.resize(0);
    for (int column = 0; column < st.columnCount(); ++column) {
        using Type = platform::Statement::Type;
        const Type type = st.type(column);
        fields.append(char(type));
        if (type == Type::Integer) {
            const qint64 number = st.int64(column);
            fields.append(reinterpret_cast<const char *>(&number), sizeof number);
            continue;
        }
        const QByteArray blob = type == Type::Blob ? st.blob(column) : QByteArray();
        const QByteArrayView value = type == Type::Blob   ? QByteArrayView(blob)
                                     : type == Type::Null ? QByteArrayView()
                                                          : st.utf8(column);
        const qint64 size = value.size();
        fields.append(reinterpret_cast<const char *>(&size), sizeof size);
        fields.append(value);
    }
    // Two hashes under seeds of this run's random one: rows that differ and hash alike cannot be
    // made without knowing it.
    const size_t seed = QHashSeed::globalSeed();
    return {st.int64(columns.id),
            st.text(columns.headword),
            {qHash(QByteArrayView(fields), seed), qHash(QByteArrayView(fields), ~seed)}};
}

// Every entry the connection `db` reads, in the order of their IDs, the properties row left
// out; where damage stops the reading of the whole table, every entry that still reads, as the
// program reads a damaged file. Empty with `stopped` when the user stopped.
std::vector<EntryPrint> readEntries(platform::Database &db, const QString &path, bool &stopped) {
    std::vector<EntryPrint> entries;
    QByteArray fields;
    const auto add = [&](const platform::Statement &st, const PrintColumns &columns) {
        platform::workTick(platform::WorkStep::Checking, path);
        if (st.int64(columns.id) != kPropertiesRowId) entries.push_back(printOf(st, columns, fields));
    };
    try {
        platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM Verbaro ORDER BY ID"));
        const PrintColumns columns(st);
        while (st.step()) add(st, columns);
        db.checkPagesRead();
    } catch (const platform::DatabaseError &e) {
        entries.clear();
        if (e.isDamage() && !platform::checksStopped()) {
            DamagedTableReading reading;
            size_t rangeStart = 0;
            reading.readRange = [&](const IdRange &range) {
                rangeStart = entries.size();
                platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM ") + rowsOfRange());
                bindRange(st, 0, range);
                const PrintColumns columns(st);
                while (st.step()) add(st, columns);
                return !platform::checksStopped();
            };
            reading.dropRange = [&] { entries.resize(rangeStart); };
            reading.unreadable = [](qint64, const QString &) {};
            try {
                readDamagedTable(db, reading);
            } catch (const platform::DatabaseError &) {
                // Not damage: what was read is what the road leaves readable.
            }
        }
    }
    if (platform::checksStopped()) {
        stopped = true;
        entries.clear();
    }
    return entries;
}

// The check of the copy `copy` and its entries, as one road leaves them.
RoadResult judgeRoad(const QString &copy, const QByteArray &key, std::vector<EntryPrint> &entries,
                     bool &stopped) {
    RoadResult result;
    result.wholeness = checkDictionaryWhole(
        copy, key, [&](platform::Database &db) { entries = readEntries(db, copy, stopped); });
    if (result.wholeness.result == Wholeness::Result::NotChecked) stopped = true;
    result.entries = qint64(entries.size());
    return result;
}

// What "Undo change" does to the entries that "Keep as is" leaves.
void compare(const std::vector<EntryPrint> &kept, const std::vector<EntryPrint> &undone,
             JournalRoads &roads) {
    auto k = kept.begin();
    auto u = undone.begin();
    while (k != kept.end() || u != undone.end()) {
        if (u == undone.end() || (k != kept.end() && k->id < u->id)) {
            roads.removedByUndo.add(k++->headword);
        } else if (k == kept.end() || u->id < k->id) {
            roads.broughtBackByUndo.add(u++->headword);
        } else {
            if (k->print[0] != u->print[0] || k->print[1] != u->print[1])
                roads.heldOtherwise.add(u->headword);
            ++k;
            ++u;
        }
    }
}

// Beyond the pages a journal holds, what the view may write: the first page and the engine's own.
constexpr qint64 kViewMargin = 256 * 1024;

JournalRoads notWorkedOut(JournalRoads roads, const QString &reason) {
    roads.status = JournalRoads::Status::NotWorkedOut;
    roads.reason = reason;
    return roads;
}

}  // namespace

JournalRoads workOutJournalRoads(const QString &path, const QString &journal, const QByteArray &key) {
    JournalRoads roads;
    roads.seal = platform::sealJournal(path, journal);
    const auto changed = [&] {
        roads.status = JournalRoads::Status::Changed;
        return roads;
    };
    bool stopped = false;
    const auto stop = [&] {
        roads.status = JournalRoads::Status::Stopped;
        return roads;
    };
    if (platform::checksStopped()) return stop();
    if (!roads.seal.file.present || !roads.seal.journalIdentity.present) return changed();
    if (roads.seal.sha256.isEmpty() && !roads.seal.unreadable) {
        // Not read: changed while it was read, or unreadable for another reason than the
        // user's rights (judged again would give the same: the roads are offered untried).
        if (!platform::fileIdentity(journal).sameUntouched(roads.seal.journalIdentity)) return changed();
        QFile unread(journal);
        return notWorkedOut(roads, unread.open(QIODevice::ReadOnly) ? QString() : unread.errorString());
    }
    const bool undoRefused = roads.seal.unreadable || !roads.seal.superJournal.isEmpty();
    std::optional<QTemporaryDir> work;
    if (!undoRefused) {
        // The room for the pages the journal can hold is looked at before anything is done.
        const QString temp = platform::privateTempFolder();
        if (temp.isEmpty()) return notWorkedOut(roads, QString::fromLocal8Bit(std::strerror(ENOENT)));
        struct stat st {};
        struct statvfs room {};
        const qint64 held = ::stat(QFile::encodeName(journal).constData(), &st) == 0
                                ? std::min<qint64>(st.st_size, qint64(st.st_blocks) * 512)
                                : roads.seal.journalIdentity.size;
        if (::statvfs(QFile::encodeName(temp).constData(), &room) == 0 &&
            qint64(room.f_bavail) * qint64(room.f_frsize) < held + kViewMargin)
            return notWorkedOut(roads, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        work.emplace(QDir(temp).filePath(QStringLiteral("verbaro3temp_roads-XXXXXX")));
        if (!work->isValid()) return notWorkedOut(roads, work->errorString());
    }
    // The file read alone, in place (its journal beside it untouched).
    std::vector<EntryPrint> kept, undone;
    roads.keep = judgeRoad(path, key, kept, stopped);
    if (stopped || platform::checksStopped()) return stop();
    if (undoRefused) {
        roads.undo.refused = roads.seal.unreadable ? RoadResult::Refusal::UnreadableJournal
                                                   : RoadResult::Refusal::SuperJournal;
        roads.undo.failure = roads.seal.unreadable ? roads.seal.unreadReason
                                                   : QDir::toNativeSeparators(roads.seal.superJournal);
    } else {
        // The file rolled back by the engine through a private view: its writes kept privately.
        platform::PrivateView view(path, journal, work->path());
        if (!view.ready()) return notWorkedOut(roads, view.failure());
        roads.undo.failure = view.rollBack(key);
        if (roads.undo.tried()) roads.undo = judgeRoad(view.path(), key, undone, stopped);
        if (view.failureError() != 0) return notWorkedOut(roads, view.failure());
    }
    if (stopped || platform::checksStopped()) return stop();
    if (!platform::fileIdentity(path).sameUntouched(roads.seal.file) ||
        !platform::fileIdentity(journal).sameUntouched(roads.seal.journalIdentity) ||
        !platform::sealHolds(roads.seal))
        return changed();
    if (roads.undo.tried()) compare(kept, undone, roads);
    roads.status = JournalRoads::Status::WorkedOut;
    return roads;
}

}  // namespace dico
