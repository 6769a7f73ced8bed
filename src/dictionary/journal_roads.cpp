#include "dictionary/journal_roads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "app/one_line_text.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "platform/engine_files.h"
#include "platform/file_operations.h"
#include "platform/temp_folder.h"
#include "platform/work_lock.h"
#include "platform/work_tick.h"
#include "platform/writing_records.h"

namespace dico {

void NamedEntries::add(const QString &headword) {
    if (headwords.size() < kNamedEntries) {
        // The author's text, named in a line of the box: one line, and no longer than the line.
        QString shown = app::oneLineText(headword);
        if (shown.size() > kNamedHeadwordLength) {
            qsizetype cut = kNamedHeadwordLength;
            if (shown.at(cut - 1).isHighSurrogate()) --cut;
            shown = shown.left(cut) + QChar(0x2026);
        }
        headwords << shown;
    }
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

// A field as its type and its number, or its type, its length and its bytes, appended to `into`:
// no two fields alike but equal ones.
void appendField(QByteArray &into, const platform::Statement &st, int column) {
    using Type = platform::Statement::Type;
    const Type type = st.type(column);
    into.append(char(type));
    if (type == Type::Integer) {
        const qint64 number = st.int64(column);
        into.append(reinterpret_cast<const char *>(&number), sizeof number);
        return;
    }
    const QByteArray blob = type == Type::Blob ? st.blob(column) : QByteArray();
    const QByteArrayView value = type == Type::Blob   ? QByteArrayView(blob)
                                 : type == Type::Null ? QByteArrayView()
                                                      : st.utf8(column);
    const qint64 size = value.size();
    into.append(reinterpret_cast<const char *>(&size), sizeof size);
    into.append(value);
}

QByteArray fieldBytes(const platform::Statement &st, int column) {
    QByteArray bytes;
    appendField(bytes, st, column);
    return bytes;
}

// One entry as a road leaves it: its ID, its headword, whether readers see it, and a
// fingerprint of every field.
struct EntryPrint {
    qint64 id = 0;
    QString headword;
    bool visible = false;
    size_t print[2] = {0, 0};
};

// The columns of the entry table a print names, looked up once per statement.
struct PrintColumns {
    int id = -1, headword = -1, visible = -1;
    explicit PrintColumns(const platform::Statement &st)
        : id(st.columnIndex(QStringLiteral("ID"))),
          headword(st.columnIndex(QStringLiteral("mot"))),
          visible(st.columnIndex(QStringLiteral("visible"))) {}
};

// The entry of the current row of `st` (all the columns of the entry table). `fields` is the
// buffer the row's bytes are gathered in, kept from row to row.
EntryPrint printOf(const platform::Statement &st, const PrintColumns &columns, QByteArray &fields) {
    fields.resize(0);
    for (int column = 0; column < st.columnCount(); ++column) appendField(fields, st, column);
    // Two hashes under seeds of this run's random one: rows that differ and hash alike cannot be
    // made without knowing it.
    const size_t seed = QHashSeed::globalSeed();
    return {st.int64(columns.id),
            st.text(columns.headword),
            st.type(columns.visible) == platform::Statement::Type::Integer && st.int64(columns.visible) == 1,
            {qHash(QByteArrayView(fields), seed), qHash(QByteArrayView(fields), ~seed)}};
}

// The properties row as a road leaves it: each of its columns by name, and its record's values.
struct PropertiesPrint {
    QHash<QString, QByteArray> columns;
    QStringList record;  // the values of `notes` (properties_record.h)
};

PropertiesPrint propertiesOf(const platform::Statement &st) {
    PropertiesPrint row;
    for (int column = 0; column < st.columnCount(); ++column)
        row.columns.insert(st.columnName(column).toLower(), fieldBytes(st, column));
    const int notes = st.columnIndex(QStringLiteral("notes"));
    if (st.type(notes) != platform::Statement::Type::Null) row.record = splitPropertiesRecord(st.text(notes));
    return row;
}

// Everything of the dictionary that a road leaves, as it is compared with the other road.
struct RoadContent {
    std::vector<EntryPrint> entries;                    // in the order of their IDs
    std::optional<PropertiesPrint> properties;          // nothing when the row does not read
    std::optional<std::vector<QByteArray>> favourites;  // each row; nothing when they do not read
};

// Every entry the connection `db` reads, in the order of their IDs, the properties row apart;
// where damage stops the reading of the whole table, every entry that still reads, as the
// program reads a damaged file. Then the favourites. Empty with `stopped` when the user stopped.
RoadContent readContent(platform::Database &db, const QString &path, bool &stopped) {
    RoadContent content;
    std::vector<EntryPrint> &entries = content.entries;
    QByteArray fields;
    const auto add = [&](const platform::Statement &st, const PrintColumns &columns) {
        platform::workTick(platform::WorkStep::Checking, path);
        if (st.int64(columns.id) == kPropertiesRowId)
            content.properties = propertiesOf(st);
        else
            entries.push_back(printOf(st, columns, fields));
    };
    try {
        platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM Verbaro ORDER BY ID"));
        const PrintColumns columns(st);
        while (st.step()) add(st, columns);
        db.checkPagesRead();
    } catch (const platform::DatabaseError &e) {
        entries.clear();
        content.properties.reset();
        if (e.isDamage() && !platform::checksStopped()) {
            DamagedTableReading reading;
            size_t rangeStart = 0;
            std::optional<PropertiesPrint> propertiesBefore;
            reading.readRange = [&](const IdRange &range) {
                rangeStart = entries.size();
                propertiesBefore = content.properties;
                platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM ") + rowsOfRange());
                bindRange(st, 0, range);
                const PrintColumns columns(st);
                while (st.step()) add(st, columns);
                return !platform::checksStopped();
            };
            reading.dropRange = [&] {
                entries.resize(rangeStart);
                content.properties = propertiesBefore;
            };
            reading.unreadable = [](qint64, const QString &) {};
            try {
                readDamagedTable(db, reading);
            } catch (const platform::DatabaseError &) {
                // Not damage: what was read is what the road leaves readable.
            }
        }
    }
    try {
        std::vector<QByteArray> favourites;
        if (hasFavouritesTable(db)) {
            platform::Statement st = db.prepare(
                QStringLiteral("SELECT position, entree, id_entree FROM favoris ORDER BY position, id"));
            while (st.step()) {
                platform::workTick(platform::WorkStep::Checking, path);
                favourites.push_back(fieldBytes(st, 0) + fieldBytes(st, 1) + fieldBytes(st, 2));
            }
            db.checkPagesRead();
        }
        content.favourites = std::move(favourites);
    } catch (const platform::DatabaseError &) {
        // Damaged: the favourites this road leaves are not known.
    }
    if (platform::checksStopped()) {
        stopped = true;
        content = {};
    }
    return content;
}

// The check of the copy `copy` and what it holds, as one road leaves them.
RoadResult judgeRoad(const QString &copy, const QByteArray &key, RoadContent &content, bool &stopped) {
    RoadResult result;
    result.wholeness = checkDictionaryWhole(
        copy, key, [&](platform::Database &db) { content = readContent(db, copy, stopped); });
    if (result.wholeness.result == Wholeness::Result::NotChecked) stopped = true;
    for (const EntryPrint &entry : content.entries) ++(entry.visible ? result.entries : result.hidden);
    return result;
}

// Which settings of the properties row `kept` and `undone` hold otherwise.
SettingsDiffer settingsDiffer(const PropertiesPrint &kept, const PropertiesPrint &undone) {
    SettingsDiffer differ;
    const auto value = [](const PropertiesPrint &row, int position) {
        return position <= row.record.size() ? std::optional<QString>(row.record.at(position - 1))
                                             : std::nullopt;
    };
    // The record's values by their positions (app/dico_options.def): the title; the editor
    // password; the rights: the usage terms, whether the password is asked at every opening,
    // and what readers may do.
    constexpr int kTitle = 1, kLicence = 3, kPassword = 5, kPassRequired = 6, kFirstRight = 7,
                  kLastRight = 13;
    for (int position = 1; position <= std::max(kept.record.size(), undone.record.size()); ++position) {
        if (value(kept, position) == value(undone, position)) continue;
        if (position == kTitle)
            differ.title = true;
        else if (position == kPassword)
            differ.editorPassword = true;
        else if (position == kLicence || position == kPassRequired ||
                 (position >= kFirstRight && position <= kLastRight))
            differ.rights = true;
        else
            differ.other = true;
    }
    // The row's columns: the description, the usage-rights document and its name, the rest.
    QStringList columns = kept.columns.keys() + undone.columns.keys();
    columns.removeDuplicates();
    for (const QString &column : columns) {
        if (column == QLatin1String("notes") || kept.columns.value(column) == undone.columns.value(column))
            continue;
        if (column == QLatin1String("def"))
            differ.description = true;
        else if (column == QLatin1String("pdf") || column == QLatin1String("pdfname"))
            differ.rights = true;
        else
            differ.other = true;
    }
    return differ;
}

// What "Undo change" does to what "Keep as is" leaves.
void compare(const RoadContent &kept, const RoadContent &undone, JournalRoads &roads) {
    auto k = kept.entries.begin();
    auto u = undone.entries.begin();
    while (k != kept.entries.end() || u != undone.entries.end()) {
        if (u == undone.entries.end() || (k != kept.entries.end() && k->id < u->id)) {
            roads.removedByUndo.add(k++->headword);
        } else if (k == kept.entries.end() || u->id < k->id) {
            roads.broughtBackByUndo.add(u++->headword);
        } else {
            if (k->print[0] != u->print[0] || k->print[1] != u->print[1])
                roads.heldOtherwise.add(u->headword);
            ++k;
            ++u;
        }
    }
    if (kept.properties && undone.properties)
        roads.settings = settingsDiffer(*kept.properties, *undone.properties);
    roads.favouritesDiffer = kept.favourites && undone.favourites && *kept.favourites != *undone.favourites;
}

// The trials' folders in the private temporary folder, and the mark each holds in its own.
const QString kTrialFolderPrefix = QStringLiteral("verbaro3temp_roads-");
const QString kTrialMark = QStringLiteral("in-use");

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Makes the mark of the trial's folder `folder` and holds it in `lock`; the error number, or 0.
int markInUse(const QString &folder, platform::WorkLock &lock) {
    const QByteArray mark = QFile::encodeName(QDir(folder).filePath(kTrialMark));
    const int fd = ::open(mark.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    const int error = lock.take(fd) ? 0 : errno;
    ::close(fd);
    return error;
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
    platform::WorkLock inUse;  // while the trial goes: the take-up of leftovers leaves its folder
    if (!undoRefused) {
        // The room for the pages the journal can hold is looked at before anything is done.
        const QString temp = platform::privateTempFolder();
        if (temp.isEmpty()) return notWorkedOut(roads, systemReason(ENOENT));
        struct stat st {};
        struct statvfs room {};
        const qint64 held = ::stat(QFile::encodeName(journal).constData(), &st) == 0
                                ? std::min<qint64>(st.st_size, qint64(st.st_blocks) * 512)
                                : roads.seal.journalIdentity.size;
        if (::statvfs(QFile::encodeName(temp).constData(), &room) == 0 &&
            qint64(room.f_bavail) * qint64(room.f_frsize) < held + kViewMargin)
            return notWorkedOut(roads, systemReason(ENOSPC));
        work.emplace(QDir(temp).filePath(kTrialFolderPrefix + QStringLiteral("XXXXXX")));
        if (!work->isValid()) return notWorkedOut(roads, work->errorString());
        if (const int error = markInUse(work->path(), inUse)) return notWorkedOut(roads, systemReason(error));
    }
    // The file read alone, in place (its journal beside it untouched).
    RoadContent kept, undone;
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
    if (!platform::sealHolds(roads.seal)) return changed();
    if (roads.undo.tried()) compare(kept, undone, roads);
    roads.status = JournalRoads::Status::WorkedOut;
    return roads;
}

void takeUpJournalLeftovers() {
    const QString temp = platform::privateTempFolder();
    if (temp.isEmpty()) return;
    // A trial's folder goes once no live trial holds its mark: the sweep takes the mark away
    // (holding it meanwhile), so that no trial can take it up again. A folder without a mark is
    // a trial ended before it made one.
    platform::removePlainItems(temp, [&](const platform::PlainItem &item) {
        if (!item.folder || !item.name.startsWith(kTrialFolderPrefix)) return false;
        const QString mark = QDir(QDir(temp).filePath(item.name)).filePath(kTrialMark);
        return !platform::itemPresent(mark) || platform::removeUnlessInProgress(mark);
    });
    platform::takeUpUnfinishedRecords(temp);
}

}  // namespace dico
