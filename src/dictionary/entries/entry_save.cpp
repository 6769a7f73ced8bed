/*
 * Checks what was typed for an entry, then inserts, updates or deletes its row. checkEntry and
 * savedAction only decide; insertEntry and updateEntry hand their work to runSave, which opens the
 * transaction and turns a database or attachment failure into a SaveOutcome. The text fields, the
 * tag and a new picture go in with one statement, while sound and PDF follow as streams, since
 * they are written into a row that must already exist. The row is read back before the commit, so
 * the caller gets the values as stored.
 */
#include "dictionary/entries/entry_save.h"

#include <QIODevice>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "dictionary/format/blob_stream.h"
#include "dictionary/entries/entry_rows.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/entries/sortkey.h"
#include "dictionary/format/tables.h"
#include "platform/database.h"
#include "platform/file_url.h"

namespace dico {

namespace {

// Line ends are dropped, not replaced by a space: "ab\r\ncd" becomes "abcd".
QString withoutLineEnds(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// An attachment that could not be copied: the save is abandoned and rolled back.
struct AttachmentFailure {
    // The blob column that failed ("son" or "pdf"), which runSave passes on as the outcome's
    // detail.
    QString column;
};

// Stores a sound or PDF and then its name; the name goes in only once every byte is in.
void storeStream(platform::Database &db, qint64 id, const QString &column, const QString &nameColumn,
                 const AttachmentChange &change, const PieceSink &onPiece) {
    // Throwing, rather than returning a failure, takes control out of the work before runSave can
    // commit, so the row's other changes are given up too.
    if (!change.source) throw AttachmentFailure{column};
    if (writeBlobFromStream(db, column, id, *change.source, onPiece) != BlobWrite::Written)
        throw AttachmentFailure{column};
    // Column names are ours, never outside input.
    db.execute(QStringLiteral("UPDATE Verbaro SET %1 = ? WHERE ID = ?").arg(nameColumn), {change.name, id});
}

// The content becomes NULL but the name an empty string, the same pair of values updateEntry
// writes for a removed picture.
void clearStream(platform::Database &db, qint64 id, const QString &column, const QString &nameColumn) {
    db.execute(QStringLiteral("UPDATE Verbaro SET %1 = NULL, %2 = '' WHERE ID = ?").arg(column, nameColumn),
               {id});
}

// The visible flag a new row gets: the draft's, else NULL when asked, else 1.
QVariant insertedVisible(const EntryDraft &draft) {
    if (draft.visible) return *draft.visible ? 1 : 0;
    return draft.nullVisible ? QVariant() : QVariant(1);
}

// Reads back the row as the database holds it, so the caller sees the normalised headword, the
// computed sort key and the parsed tag. When no row has the ID, the other members keep their
// defaults.
StoredRow readStoredRow(platform::Database &db, qint64 id) {
    auto st = db.prepare(QStringLiteral("SELECT mot, mot_ascii, tag, visible FROM Verbaro WHERE ID = ?"));
    st.bind(1, id);
    StoredRow row;
    row.id = id;
    if (st.step()) {
        row.mot = st.text(0);
        row.motAscii = st.text(1);
        row.tag = st.int64(2);
        // Only a stored 1 counts as visible; NULL and other numbers read as hidden, as in the
        // entry list.
        row.visible = !st.isNull(3) && st.int64(3) == 1;
    }
    return row;
}

// Runs one save: the work inside a transaction, committed only when all of it succeeded.
template <class Work>
SaveOutcome runSave(platform::Database &db, Work &&work) {
    SaveOutcome out;
    try {
        platform::Transaction tx(db);
        const qint64 id = work();
        // The work returns the row's ID, or 0 when it changed no row; leaving here skips the
        // commit.
        if (id <= 0) {
            out.status = SaveOutcome::Status::NoRow;
            return out;
        }
        // Read inside the transaction, so that a failure to read also prevents the commit. As the
        // row is filled in before the commit, it counts only when the status is Stored.
        out.row = readStoredRow(db, id);
        tx.commit();
        out.status = SaveOutcome::Status::Stored;
    } catch (const platform::DatabaseError &e) {
        out.status = SaveOutcome::Status::DatabaseError;
        out.detail = e.message();
        out.code = e.code();
    } catch (const AttachmentFailure &f) {
        out.status = SaveOutcome::Status::AttachmentError;
        out.detail = f.column;
    }
    return out;
}

}  // namespace

QString normalisedHeadword(const QString &typed) { return withoutLineEnds(typed).trimmed(); }

// Takes the number at the start of the text and ignores what follows: "12abc" gives 12, "-3.9"
// gives -3, "1e3" gives 1000, and text with no leading number gives 0. Line ends go first, so
// digits split over two lines join up.
qint64 storedTag(const QString &typed) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(withoutLineEnds(typed));
    if (!m.hasMatch()) return 0;
    const double value = std::trunc(m.captured(1).toDouble());
    // The bound is 2 to the 63rd as a double, one more than the largest qint64. The range must be
    // tested before the cast below, which is undefined for a value that does not fit.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return qint64(value);
}

namespace {
// The first place where `fixed` (letter case ignored) is directly followed by `path` (letter
// case counts); -1 when none.
qsizetype formAt(const QString &html, const QString &fixed, const QString &path) {
    // The search resumes one character after a failed hit, since an earlier "src" may lead
    // elsewhere while a later one leads to the path.
    for (qsizetype at = html.indexOf(fixed, 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(fixed, at + 1, Qt::CaseInsensitive))
        if (QStringView(html).mid(at + fixed.size()).startsWith(path)) return at;
    return -1;
}
}  // namespace

// Gives the position and length of the matched opening, up to the end of the path. The forms are
// tried in order, so a link into the folder is reported before other absolute file links, even one
// that stands earlier in the text. For the form ending in "/", the length is 12 + 1 = 13.
LinkHit absoluteLocalLink(const QString &html, const QString &folder) {
    // The folder as the program writes it into absolute links: its file address, less "file://".
    const QString address = platform::folderUrl(folder).mid(7);
    const QString dq = QStringLiteral("src=\""), sq = QStringLiteral("src='");
    const QString file = QStringLiteral("file://");
    const struct {
        QString fixed, path;
        bool namesFolder;
    } forms[] = {{dq + file, address, true},
                 {sq + file, address, true},
                 {dq + file, QStringLiteral("/"), false},
                 {sq + file, QStringLiteral("/"), false},
                 {dq, folder, true}};
    for (const auto &form : forms) {
        // An empty path is a prefix of everything, so without this test the last form would match
        // each double-quoted src.
        if (form.namesFolder && folder.isEmpty()) continue;
        const qsizetype at = formAt(html, form.fixed, form.path);
        if (at >= 0) return {at, form.fixed.size() + form.path.size()};
    }
    return {};
}

SaveCheck checkEntry(const SaveCheckInput &in, const std::function<bool(const QString &)> &headwordExists) {
    // An update that leaves the headword as it was skips the lookup, which would otherwise find
    // the entry's own row and call it a duplicate.
    const bool lookUp = !in.duplicatesAllowed && (!in.update || in.headword != in.initialHeadword);
    // The order of the tests decides which problem is reported when several apply; the duplicate
    // comes first. The lookup runs only when it is needed.
    if (lookUp && headwordExists(in.headword)) return SaveCheck::Duplicate;
    if (in.headword.isEmpty()) return SaveCheck::EmptyHeadword;
    if (in.headword.compare(in.reservedHeadword, Qt::CaseInsensitive) == 0)
        return SaveCheck::ReservedHeadword;
    if (in.tagText.size() > kMaxTagLength) return SaveCheck::TagTooLong;
    return SaveCheck::Passed;
}

// An index that gives no answer (nullopt) falls through to the query. Both ways leave out the
// properties row, so its headword never counts as a duplicate.
bool headwordExists(platform::Database &db, const QString &headword) {
    // The headword list held in memory answers without reading the table, which has no index.
    if (HeadwordIndex *index = HeadwordIndex::of(db))
        if (const std::optional<bool> held = index->holdsHeadword(headword, kPropertiesRowId)) return *held;
    return db
        .scalar(QStringLiteral("SELECT 1 FROM Verbaro WHERE mot = ? AND ID <> ? LIMIT 1"),
                {headword, kPropertiesRowId})
        .isValid();
}

// Turns the edit made to one attachment into what the save must do. Removing only means Clear on
// an update, since a new row starts without the attachment. A kept attachment stays put on an
// update; a duplicate copies it when held, and otherwise it is stored if present.
AttachmentChange::Action savedAction(AttachmentEdit edit, SaveMode mode, bool present, bool held) {
    using Action = AttachmentChange::Action;
    switch (edit) {
        case AttachmentEdit::Replaced:
            return present ? Action::Store : Action::Keep;
        case AttachmentEdit::Removed:
            return mode == SaveMode::Update ? Action::Clear : Action::Keep;
        case AttachmentEdit::Kept:
            break;
    }
    if (mode == SaveMode::Update) return Action::Keep;
    if (mode == SaveMode::Duplicate && held) return Action::Copy;
    return present ? Action::Store : Action::Keep;
}

// Inserts the row with its text and new picture, then adds streams and copies under the new ID,
// all in one transaction. Clear has no effect here, as a new row has nothing to remove.
SaveOutcome insertEntry(platform::Database &db, const EntryDraft &draft, qint64 langue,
                        const PieceSink &onSoundPiece) {
    using Action = AttachmentChange::Action;
    return runSave(db, [&]() -> qint64 {
        const QString mot = normalisedHeadword(draft.headword);
        const bool picture = draft.picture.action == Action::Store;
        db.execute(QStringLiteral(
                       "INSERT INTO Verbaro (mot, mot_ascii, def, ref, notes, tag, visible, img, imgname) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {mot, dico::Assigne_ASCII(mot, langue), storedFieldForm(draft.def),
                    storedFieldForm(draft.ref), storedFieldForm(draft.notes), storedTag(draft.tag),
                    insertedVisible(draft), picture ? QVariant(draft.picture.bytes) : QVariant(),
                    picture ? QVariant(draft.picture.name) : QVariant()});
        // Taken right after the insert, because the streams and copies below all address the row
        // by this ID.
        const qint64 id = db.lastInsertId();
        if (draft.sound.action == Action::Store)
            storeStream(db, id, QStringLiteral("son"), QStringLiteral("sonname"), draft.sound, onSoundPiece);
        if (draft.pdf.action == Action::Store)
            storeStream(db, id, QStringLiteral("pdf"), QStringLiteral("pdfname"), draft.pdf, {});
        const std::pair<const AttachmentChange &, const char *> copies[] = {
            {draft.picture, "img"}, {draft.sound, "son"}, {draft.pdf, "pdf"}};
        // Copying inside the database spares loading the content into memory. For "img", the
        // statement fills img and imgname from the row change.from.
        for (const auto &[change, column] : copies)
            if (change.action == Action::Copy)
                // Column names are ours, never outside input.
                db.execute(QStringLiteral("UPDATE Verbaro SET %1 = (SELECT %1 FROM Verbaro WHERE ID = ?), "
                                          "%1name = (SELECT %1name FROM Verbaro WHERE ID = ?) WHERE ID = ?")
                               .arg(QLatin1String(column)),
                           {change.from, change.from, id});
        return id;
    });
}

SaveOutcome updateEntry(platform::Database &db, qint64 id, const EntryDraft &draft, qint64 langue,
                        const PieceSink &onSoundPiece) {
    using Action = AttachmentChange::Action;
    // The properties row is not an entry and must not be overwritten by one; it is reported as
    // NoRow before a transaction opens.
    if (id == kPropertiesRowId) {
        SaveOutcome refused;
        refused.status = SaveOutcome::Status::NoRow;
        return refused;
    }
    return runSave(db, [&]() -> qint64 {
        const QString mot = normalisedHeadword(draft.headword);
        // The values must stay in the order of the placeholders: each optional column below adds
        // to both the SQL and this list, and the ID comes last.
        QVariantList values{mot,
                            dico::Assigne_ASCII(mot, langue),
                            storedFieldForm(draft.def),
                            storedFieldForm(draft.ref),
                            storedFieldForm(draft.notes),
                            storedTag(draft.tag)};
        QString sql =
            QStringLiteral("UPDATE Verbaro SET mot = ?, mot_ascii = ?, def = ?, ref = ?, notes = ?, tag = ?");
        // Without a value in the draft the column is left out, so the row keeps its flag, NULL
        // included.
        if (draft.visible) {
            sql += QStringLiteral(", visible = ?");
            values << (*draft.visible ? 1 : 0);
        }
        if (draft.picture.action == Action::Store) {
            sql += QStringLiteral(", img = ?, imgname = ?");
            values << draft.picture.bytes << draft.picture.name;
        }
        sql += QStringLiteral(" WHERE ID = ?");
        values << id;
        // No row with this ID: returning 0 makes runSave answer NoRow, before a stream is written.
        if (db.execute(sql, values) != 1) return 0;
        // The NULL test leaves a row without a picture untouched, its stored name included.
        if (draft.picture.action == Action::Clear)
            db.execute(QStringLiteral(
                           "UPDATE Verbaro SET img = NULL, imgname = '' WHERE ID = ? AND img IS NOT NULL"),
                       {id});
        const struct {
            const AttachmentChange &change;
            const char *column, *nameColumn;
            PieceSink onPiece;
        } streams[] = {{draft.sound, "son", "sonname", onSoundPiece}, {draft.pdf, "pdf", "pdfname", {}}};
        // Keep and Copy fall through both branches, so the row's sound or PDF stays as it is.
        for (const auto &s : streams) {
            const QString column = QString::fromLatin1(s.column),
                          nameColumn = QString::fromLatin1(s.nameColumn);
            if (s.change.action == Action::Store)
                storeStream(db, id, column, nameColumn, s.change, s.onPiece);
            else if (s.change.action == Action::Clear)
                clearStream(db, id, column, nameColumn);
        }
        return id;
    });
}

// True only when a row was deleted; an unknown ID gives false, as does the properties row, which
// is never deleted here. No transaction is opened, and a database error reaches the caller as an
// exception, not as a SaveOutcome.
bool deleteEntry(platform::Database &db, qint64 id) {
    if (id == kPropertiesRowId) return false;
    return db.execute(QStringLiteral("DELETE FROM Verbaro WHERE ID = ?"), {id}) == 1;
}

}  // namespace dico
