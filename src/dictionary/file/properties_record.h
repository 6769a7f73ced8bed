#pragma once
// The properties record: the dictionary's 68 options as one text, one value a line (CR LF
// between values, none after the last), stored in the `notes` column of the properties row.
// One table, app/dico_options.def, drives the writer, the reader, the upgrade and the reset.
#include <QString>
#include <QStringList>

class Verbaro;

namespace dico {
struct DicoSettings;
}

namespace platform {
class Database;
}

namespace dico {

inline constexpr int kOptionCount = 68;

enum class OptionKind { Text, Integer, Boolean };

// Record index (0-67) -> the option's name and kind.
const char *optionName(int index);
OptionKind optionKind(int index);

// The text form of the option at `index`: texts unchanged, "True"/"False", decimal integers.
QString optionText(const Verbaro &app, int index);
// Stores a stored value into the option at `index`, converted as the reader does.
void setOptionFromText(Verbaro &app, int index, const QString &value);

// The reader's conversions: a flag is Verbaro::StrToBool (true only for "true" in any letter
// case); an integer is the leading number of the text truncated toward zero (0 when there is
// none).
qint64 recordInteger(const QString &value);

// Builds the record from the application object's options.
QString buildPropertiesRecord(const Verbaro &app);
// Builds the record from a copy of a dictionary's options.
QString buildPropertiesRecord(const DicoSettings &options);
// app.ProprietesDico = buildPropertiesRecord(app).
void AssigneProprietesDuDico(Verbaro &app);

// Gives every option at index `from` or later its default (index 3 also resets the
// description, index 55 also the default list clause). Options below `from` are kept.
void resetOptions(Verbaro &app, int from);

// Writes a record into the `notes` column of the properties row; no other row is touched.
void writePropertiesRecord(platform::Database &db, const QString &record);

// resetOptions, then the record is rebuilt and written into the open dictionary (app.DB).
// Throws platform::DatabaseError when no dictionary is open or the write fails.
void ReinitialiseOptionsDico(Verbaro &app, int from);

// Splits a stored record into its values at every line end: CR LF, LF or a lone CR. An empty
// text holds no value; a record that ends with a line end has an empty last value.
QStringList splitPropertiesRecord(const QString &stored);

// What reading a stored record found.
struct RecordReading {
    int valueCount = 0;
    // -1, or the first index the record lacked although its length is no known version's.
    int missingIndex = -1;
    // -1, or the index from which the options were given their defaults; the record must then
    // be rebuilt and written back.
    int resetFrom = -1;
    bool needsWriteBack() const { return resetFrom >= 0; }
};

// Reads a stored record into the options and the description (`def` of the properties row).
// Records of 53, 54, 55, 56, 61 and 65 values (earlier versions) are completed with defaults;
// 68 values or more are read as they are (values after the 68th ignored). A record of any
// other length is read as far as it goes and the rest gets its defaults; when it lacks the
// title or the author, the author and the rights text get their defaults too (and the title,
// when it is missing), never the values of the dictionary open before. Writes nothing to disk.
RecordReading readPropertiesRecord(Verbaro &app, const QString &stored, const QString &description);
// The same reading into a value, the application object untouched (its texts and settings give
// the defaults): the options of a file that is not the open dictionary, with `stored` as its
// record (ProprietesDico).
DicoSettings readPropertiesRecord(const Verbaro &app, const QString &stored, const QString &description,
                                  RecordReading *reading = nullptr);

}  // namespace dico
