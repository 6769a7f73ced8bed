#pragma once
// The long fields of a shown entry, read where its page is built: the window's thread reads the
// short columns of the row and the byte lengths of its three long fields (which the engine gives
// without reading them), and a field longer than kReadWhereBuilt bytes is read, with the other two,
// by the page's worker on a read-only connection of its own, in one statement (one snapshot).
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "pages/field_limits.h"
#include "pages/parse_child.h"

namespace platform {
class Database;
class DatabaseError;
}  // namespace platform

namespace pages {

struct PageInput;

// The most UTF-8 bytes of a definition, references or notes field that the window's thread reads.
inline constexpr qsizetype kReadWhereBuilt = kParsedInProcess;

// What the worker needs to read them.
struct FieldsToRead {
    std::shared_ptr<platform::Database> reader;  // read-only, opened by platform::Database::openReaderOf
    bool headwordTooLarge = false;               // the window's verdict on the headword it read
    QString tooLargeParagraph;                   // the definition shown for an entry too large
    QString headwordTooLargeParagraph;           // the same for one whose headword is too large
    QString damagedParagraph;                    // the definition shown for a row unreadable for damage
};

// What reading them found.
struct FieldsRead {
    Oversize oversize = Oversize::None;
    std::shared_ptr<const platform::DatabaseError> failure;  // the read failed (damage or not)
    bool stopped = false;                                     // stopped before its end
    bool done = false;                                        // read (or failed) where the page was built
};

// Reads the definition, references and notes of `input.row.id` into `input.row` through
// `input.fieldsToRead`, and works out of them what the window would have: the page's values, the
// notes as their field holds them for a quiz, an entry too large shown as such (no links). The
// read stops, as stopped, once `stop` is stopped; a busy file is waited for as long as a
// statement waits (platform::kBusyWaitMs).
FieldsRead readShownFields(PageInput &input, const struct PageOptions &options, const ChildStop *stop);

}  // namespace pages
