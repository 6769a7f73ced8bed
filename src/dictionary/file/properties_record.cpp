/*
 * Converts a dictionary's options to and from the single text kept in its properties row. Writer,
 * reader and reset are generated from one option table. Reading splits the text and assigns the
 * values in order until the record ends or its length is recognised; the options after that point
 * get defaults, and the result tells the caller to rebuild the record and write it back. The
 * reading and reset templates serve both the application object and a detached copy.
 */
#include "dictionary/file/properties_record.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "app/modules.h"
#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/format/tables.h"
#include "platform/database.h"

namespace dico {

namespace {

struct OptionInfo {
    const char *name;
    OptionKind kind;
};

// Entries stand here in the order of the table file, as do the values of the record built from a
// DicoSettings, while the switches below select by pos - 1. The table must therefore list its
// entries by rising pos, or names, kinds and values would no longer line up.
constexpr OptionInfo kOptions[] = {
#define VERBARO_DICO_OPTION(pos, kind, name, def) {#name, OptionKind::kind},
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
};
static_assert(std::size(kOptions) == kOptionCount, "the properties record holds 68 values");

QString textForm(const QString &value) { return value; }
QString textForm(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
QString textForm(qint64 value) { return QString::number(value); }

void assignFromText(QString &option, const QString &value) { option = value; }
void assignFromText(bool &option, const QString &value) { option = Verbaro::StrToBool(value); }
void assignFromText(qint64 &option, const QString &value) { option = recordInteger(value); }

// Gives the option at `index` of `options` (the application object or a copy of a dictionary's
// options) its default; the defaults read the interface texts and settings of `app`.
template <class Options>
void setOptionDefault(Options &options, const Verbaro &app, int index) {
    switch (index) {
#define VERBARO_DICO_OPTION(pos, kind, name, def) \
    case pos - 1:                                 \
        options.name = def;                       \
        break;
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
        default:
            break;
    }
}

template <class Options>
void setOptionFromTextIn(Options &options, int index, const QString &value) {
    switch (index) {
#define VERBARO_DICO_OPTION(pos, kind, name, def) \
    case pos - 1:                                 \
        assignFromText(options.name, value);      \
        break;
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
        default:
            break;
    }
}

// The record lengths written by the program's versions, with the last index each one holds.
bool isVersionLength(int lastIndexRead, int valueCount) {
    switch (lastIndexRead) {
        case 52:
        case 53:
        case 54:
        case 55:
        case 60:
        case 64:
            return valueCount == lastIndexRead + 1;
        default:
            return false;
    }
}

constexpr int kLanguageIndex = 55;
constexpr int kOptionPlusIndex = 3;

// Gives every option of `options` at index `from` or later its default (index 3 also resets the
// description).
template <class Options>
void resetOptionsOf(Options &options, const Verbaro &app, int from) {
    // A negative start resets everything, whereas a resetFrom of -1 means that nothing is to be
    // reset, so a reading's result must be tested before it is passed here.
    for (int i = qMax(0, from); i < kOptionCount; ++i) {
        setOptionDefault(options, app, i);
        if (i == kOptionPlusIndex) options.Dico_Description = QStringLiteral("&nbsp;");
    }
}

template <class Options>
RecordReading readRecordInto(Options &options, const Verbaro &app, const QString &stored,
                             const QString &description) {
    const QStringList values = splitPropertiesRecord(stored);
    RecordReading r;
    r.valueCount = int(qMin<qsizetype>(values.size(), std::numeric_limits<int>::max()));
    // A record of 55 values is assigned up to index 54, where its length is recognised, and resets
    // from 55. One of 58 matches no known length, so index 58 is missing and the reset starts
    // there. With 70 values the loop ends after index 67 and both fields stay -1.
    for (int i = 0; i < kOptionCount; ++i) {
        if (i >= r.valueCount) {
            r.missingIndex = i;
            break;
        }
        setOptionFromTextIn(options, i, values.at(i));
        // The description comes from its own column, and survives only when the record has at
        // least four values: with three, the reset starts at index 3 and replaces it.
        if (i == 2) options.Dico_Description = description;
        if (isVersionLength(i, r.valueCount)) {
            r.resetFrom = i + 1;
            break;
        }
    }
    // Every value the record lacks gets its default, the title, the author and the rights
    // text included: nothing is carried over from the dictionary that was open before.
    if (r.missingIndex >= 0) r.resetFrom = r.missingIndex;
    if (r.resetFrom >= 0) resetOptionsOf(options, app, r.resetFrom);
    return r;
}

}  // namespace

const char *optionName(int index) { return index >= 0 && index < kOptionCount ? kOptions[index].name : ""; }

OptionKind optionKind(int index) {
    return index >= 0 && index < kOptionCount ? kOptions[index].kind : OptionKind::Text;
}

QString optionText(const Verbaro &app, int index) {
    switch (index) {
#define VERBARO_DICO_OPTION(pos, kind, name, def) \
    case pos - 1:                                 \
        return textForm(app.name);
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
        default:
            return {};
    }
}

void setOptionFromText(Verbaro &app, int index, const QString &value) { setOptionFromTextIn(app, index, value); }

qint64 recordInteger(const QString &value) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:(\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto m = number.match(value);
    if (!m.hasMatch()) return 0;
    // Plain digits are converted as an integer because a double would lose precision past 2^53:
    // 9007199254740993 would come back as 9007199254740992. A number too large for 64 bits falls
    // through to the double and is clamped below.
    if (m.capturedLength(3) == 0 && m.capturedLength(4) == 0 && m.capturedLength(2) > 0) {
        bool ok = false;
        const qint64 whole = m.captured(1).toLongLong(&ok);
        if (ok) return whole;
    }
    const double d = std::trunc(m.captured(1).toDouble());
    if (std::isnan(d)) return 0;
    // As a double this constant rounds to 2^63, the first value qint64 cannot hold, so the test
    // must include equality; the cast below would be undefined for it.
    if (d >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

QString buildPropertiesRecord(const Verbaro &app) {
    QStringList values;
    values.reserve(kOptionCount);
    for (int i = 0; i < kOptionCount; ++i) values << optionText(app, i);
    return values.join(QStringLiteral("\r\n"));
}

QString buildPropertiesRecord(const DicoSettings &options) {
    const QString values[] = {
#define VERBARO_DICO_OPTION(pos, kind, name, def) textForm(options.name),
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    };
    static_assert(sizeof(values) / sizeof(values[0]) == kOptionCount);
    return QStringList(std::begin(values), std::end(values)).join(QStringLiteral("\r\n"));
}

void AssigneProprietesDuDico(Verbaro &app) { app.ProprietesDico = buildPropertiesRecord(app); }

void resetOptions(Verbaro &app, int from) {
    resetOptionsOf(app, app, from);
    if (from <= kLanguageIndex) app.RequeteParDefaut = dico::defaultClause();
}

void writePropertiesRecord(platform::Database &db, const QString &record) {
    db.execute(QStringLiteral("UPDATE Verbaro SET notes = ? WHERE ID = ?"), {record, kPropertiesRowId});
}

void ReinitialiseOptionsDico(Verbaro &app, int from) {
    resetOptions(app, from);
    AssigneProprietesDuDico(app);
    // The options and app.ProprietesDico already hold their new values when this throws or the
    // write fails; only the row in the file is left behind.
    if (!app.DB || !app.DB->isOpen()) throw platform::DatabaseError(QStringLiteral("no database is open"));
    writePropertiesRecord(*app.DB, app.ProprietesDico);
}

QStringList splitPropertiesRecord(const QString &stored) {
    // An empty record must count 0 values, not one empty value: the reader then finds index 0
    // missing and gives every option its default.
    if (stored.isEmpty()) return {};
    return Modules::SplitAtLineEnds(stored);
}

RecordReading readPropertiesRecord(Verbaro &app, const QString &stored, const QString &description) {
    const RecordReading r = readRecordInto(app, app, stored, description);
    // The shared reader leaves the list clause alone, so it is renewed here, for the application
    // object only. A record of 55 values resets from 55 and renews it; one of 56 resets from 56
    // and does not.
    if (r.resetFrom >= 0 && r.resetFrom <= kLanguageIndex) app.RequeteParDefaut = dico::defaultClause();
    return r;
}

DicoSettings readPropertiesRecord(const Verbaro &app, const QString &stored, const QString &description,
                                  RecordReading *reading) {
    DicoSettings options;
    const RecordReading r = readRecordInto(options, app, stored, description);
    if (reading) *reading = r;
    // The text is kept as stored even when defaults completed the options; `reading` tells whether
    // the two differ that way.
    options.ProprietesDico = stored;
    return options;
}

}  // namespace dico
