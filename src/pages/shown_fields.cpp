#include "pages/shown_fields.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QThread>

#include "pages/definition_page.h"
#include "pages/picture_links.h"
#include "platform/database.h"

namespace pages {

namespace {

// While it lives, the reader's statements stop at their next steps once `stop` is stopped, and a
// busy file is waited for in short naps that look at `stop` too.
class StoppableRead {
public:
    StoppableRead(sqlite3 *db, const ChildStop *stop) : db_(db), stop_(stop) {
        sqlite3_progress_handler(db_, 1000, &StoppableRead::progress, this);
        sqlite3_busy_handler(db_, &StoppableRead::busy, this);
    }
    ~StoppableRead() {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        sqlite3_busy_timeout(db_, platform::kBusyWaitMs);
    }
    StoppableRead(const StoppableRead &) = delete;
    StoppableRead &operator=(const StoppableRead &) = delete;
    bool stopped() const { return stop_ && stop_->stopped(); }

private:
    static int progress(void *self) { return static_cast<StoppableRead *>(self)->stopped() ? 1 : 0; }
    static int busy(void *self, int tries) {
        auto *read = static_cast<StoppableRead *>(self);
        if (tries == 0) read->waited_.start();
        if (read->stopped() || read->waited_.elapsed() >= platform::kBusyWaitMs) return 0;
        QThread::msleep(5);
        return 1;
    }
    sqlite3 *db_;
    const ChildStop *stop_;
    QElapsedTimer waited_;
};

QString fieldText(const platform::Statement &st, int column) {
    return st.isNull(column) ? QString() : st.text(column);
}

}  // namespace

FieldsRead readShownFields(PageInput &input, const PageOptions &options, const ChildStop *stop) {
    FieldsRead read;
    const FieldsToRead asked = *input.fieldsToRead;
    input.fieldsToRead.reset();
    EntryRow &row = input.row;
    platform::Database &reader = *asked.reader;
    try {
        const StoppableRead stoppable(reader.handle(), stop);
        {
            // One statement: the three fields of one snapshot, its read ended with it.
            platform::Statement st =
                reader.prepare(QStringLiteral("SELECT def, ref, notes FROM Verbaro WHERE ID = ?"));
            st.bind(1, row.id);
            // A row deleted since the window read its short columns shows with no field.
            const bool found = st.step();
            row.def = found ? fieldText(st, 0) : QString();
            row.ref = found ? fieldText(st, 1) : QString();
            row.notes = found ? fieldText(st, 2) : QString();
        }
        if (stoppable.stopped()) {
            read.stopped = true;
            return read;
        }
        reader.checkPagesRead();
        read.done = true;
    } catch (const platform::DatabaseError &e) {
        if (stop && stop->stopped()) {
            read.stopped = true;
            return read;
        }
        read.done = true;
        read.failure = std::make_shared<const platform::DatabaseError>(e);
        row.ref.clear();
        row.notes.clear();
        row.def = e.isDamage() ? asked.damagedParagraph : QString();
        input.entryLinks = nullptr;
        input.values = pageValues(row, options);
        return read;
    }
    read.oversize = fieldTooLarge(row.def, row.ref, row.notes) ? Oversize::Field
                    : asked.headwordTooLarge                   ? Oversize::Headword
                                                               : Oversize::None;
    if (read.oversize != Oversize::None) {
        row.def = read.oversize == Oversize::Field ? asked.tooLargeParagraph : asked.headwordTooLargeParagraph;
        row.ref.clear();
        row.notes.clear();
        input.entryLinks = nullptr;
    }
    // The page's values as the window would have worked them out of the whole row; the
    // headword the window shows (its own, shortened where too large) stays.
    const QString shownHeadword = input.values.shownHeadword;
    input.values = pageValues(row, options);
    input.values.shownHeadword = shownHeadword;
    if (input.values.ordinary && read.oversize == Oversize::None && hasQuizBlock(row.notes))
        input.memoNotes = editingFieldForm(row.notes, input.dicoPrefix);
    return read;
}

}  // namespace pages
