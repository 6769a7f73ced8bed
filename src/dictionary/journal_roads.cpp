#include "dictionary/journal_roads.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "app/one_line_text.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "platform/file_copy_loop.h"
#include "platform/file_operations.h"
#include "platform/temp_folder.h"
#include "platform/work_lock.h"
#include "platform/work_tick.h"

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
    return mine.whole() || !other.whole();
}

namespace {

// The bytes of a field as its type, its length and its bytes: no two fields alike but equal ones.
QByteArray fieldBytes(const platform::Statement &st, int column) {
    const platform::Statement::Type type = st.type(column);
    const QByteArray value = type == platform::Statement::Type::Blob   ? st.blob(column)
                             : type == platform::Statement::Type::Null ? QByteArray()
                                                                       : st.utf8(column).toByteArray();
    return QByteArray::number(int(type)) + ':' + QByteArray::number(value.size()) + ':' + value;
}

// One entry as a road leaves it: its ID, its headword, whether readers see it, and a
// fingerprint of every field.
struct EntryPrint {
    qint64 id = 0;
    QString headword;
    bool visible = false;
    size_t print[2] = {0, 0};
};

// The entry of the current row of `st` (all the columns of the entry table).
EntryPrint printOf(const platform::Statement &st, QByteArray &fields) {
    fields.clear();
    for (int column = 0; column < st.columnCount(); ++column) fields += fieldBytes(st, column);
    // Two hashes under seeds of this run's random one: rows that differ and hash alike cannot be
    // made without knowing it.
    const size_t seed = QHashSeed::globalSeed();
    const int visible = st.columnIndex(QStringLiteral("visible"));
    return {st.int64(st.columnIndex(QStringLiteral("ID"))),
            st.text(st.columnIndex(QStringLiteral("mot"))),
            st.type(visible) == platform::Statement::Type::Integer && st.int64(visible) == 1,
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
    const auto add = [&](const platform::Statement &st) {
        platform::workTick(platform::WorkStep::Checking, path);
        if (st.int64(st.columnIndex(QStringLiteral("ID"))) == kPropertiesRowId)
            content.properties = propertiesOf(st);
        else
            entries.push_back(printOf(st, fields));
    };
    try {
        platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM Verbaro ORDER BY ID"));
        while (st.step()) add(st);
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
                while (st.step()) add(st);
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
    if (!roads.seal.file.present || !roads.seal.journalIdentity.present) return changed();
    if (roads.seal.sha256.isEmpty()) {
        // Not read: changed while it was read, or a journal this user cannot read (judged again
        // would give the same, so the roads are offered untried, with the reason).
        if (!platform::fileIdentity(journal).sameUntouched(roads.seal.journalIdentity)) return changed();
        QFile unread(journal);
        return notWorkedOut(roads, unread.open(QIODevice::ReadOnly) ? QString() : unread.errorString());
    }
    const QString temp = platform::privateTempFolder();
    if (temp.isEmpty()) return notWorkedOut(roads, systemReason(ENOENT));
    QTemporaryDir work(QDir(temp).filePath(kTrialFolderPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid()) return notWorkedOut(roads, work.errorString());
    platform::WorkLock inUse;  // while the trial goes: the take-up of leftovers leaves its folder
    if (const int error = markInUse(work.path(), inUse)) return notWorkedOut(roads, systemReason(error));
    // The copy keeps the dictionary's name, so that the progress names it.
    const QString copy = QDir(work.path()).filePath(QFileInfo(path).fileName());
    const QString copiedJournal = copy + QStringLiteral("-journal");
    for (const auto &[from, to] : {std::pair{path, copy}, std::pair{journal, copiedJournal}}) {
        if (platform::checksStopped()) return stop();
        const platform::FileFailure failure = platform::copyRegularFile(from, to);
        if (!failure) continue;
        if (platform::changedWhileCopied(failure.error)) return changed();
        return notWorkedOut(roads, failure.reason());
    }
    // The copies are of what was sealed: nothing changed between the seal and their end.
    if (!platform::fileIdentity(path).sameUntouched(roads.seal.file) ||
        !platform::fileIdentity(journal).sameUntouched(roads.seal.journalIdentity) ||
        platform::fileChecksum(copiedJournal) != roads.seal.sha256)
        return changed();
    // The copy read alone (its journal beside it untouched), then rolled back by the engine.
    RoadContent kept, undone;
    roads.keep = judgeRoad(copy, key, kept, stopped);
    if (stopped || platform::checksStopped()) return stop();
    try {
        platform::takeJournalRoad(copy, key, platform::JournalRoad::UndoChange);
        roads.undo = judgeRoad(copy, key, undone, stopped);
    } catch (const platform::DatabaseError &e) {
        roads.undo.failure = e.message();
    }
    if (stopped || platform::checksStopped()) return stop();
    if (!platform::fileIdentity(path).sameUntouched(roads.seal.file) ||
        !platform::fileIdentity(journal).sameUntouched(roads.seal.journalIdentity))
        return changed();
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
