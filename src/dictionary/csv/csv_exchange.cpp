/*
 * Turns entries into the text of an exchange file and back. Writing goes from recordText, one
 * record per entry, to fileBytes. Reading goes from decodeFile to cutRecords, then recordFields
 * for each index, and storedHeadword and tagValue make stored values of the pieces. recordFields
 * needs the whole RecordList because the cut takes the quotes between records, leaving outer ones
 * only on the first and last. readsBack tries an entry in both directions in memory.
 */
#include "dictionary/csv/csv_exchange.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

#include "dictionary/entries/entry_rows.h"
#include "dictionary/format/tables.h"

namespace csvx {

namespace {

const QString kFieldSeparator = QStringLiteral("\",\"");

}  // namespace

QString recordText(const Entry &entry) {
    QString text;
    text.reserve(entry.mot.size() + entry.def.size() + entry.ref.size() + entry.notes.size() + 32);
    text += QLatin1Char('"');
    text += entry.mot;
    text += kFieldSeparator;
    text += entry.def;
    text += kFieldSeparator;
    text += entry.ref;
    text += kFieldSeparator;
    text += entry.notes;
    text += kFieldSeparator;
    text += QString::number(entry.tag);
    text += QLatin1Char('"');
    return text;
}

QByteArray fileBytes(const QStringList &records) {
    QString text = records.join(QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return text.toUtf8();
}

std::optional<QString> decodeFile(const QByteArray &bytes) {
    if (bytes.contains('\0')) return std::nullopt;
    // Stateless makes a multi-byte sequence cut off at the end of the bytes an error, instead of
    // being held for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

RecordList cutRecords(const QString &text) {
    RecordList list;
    // An export of no record is a lone CR LF, which the split below would otherwise give as one
    // record.
    if (text.trimmed().isEmpty()) return list;
    // The first sequence found decides for the whole text. With none, as in a file of one record,
    // lineEnd stays CR LF and the split gives a single record.
    for (const char *end : {"\r\n", "\n", "\r"}) {
        const QString ending = QString::fromLatin1(end);
        if (text.contains(QLatin1Char('"') + ending + QLatin1Char('"'))) {
            list.lineEnd = ending;
            break;
        }
    }
    list.records = text.split(QLatin1Char('"') + list.lineEnd + QLatin1Char('"'));
    return list;
}

QStringList recordFields(const RecordList &list, qsizetype index) {
    QString record = list.records.value(index);
    if (index == 0 && record.startsWith(QLatin1Char('"'))) record.remove(0, 1);
    if (index == list.size() - 1) {
        if (record.endsWith(QStringLiteral("\r\n")))
            record.chop(2);
        else if (record.endsWith(QLatin1Char('\n')) || record.endsWith(QLatin1Char('\r')))
            record.chop(1);
        // The line end must go first, or the closing quote would not be last. One quote at most is
        // cut, so a field's own final quote stays.
        if (record.endsWith(QLatin1Char('"'))) record.chop(1);
    }
    return record.split(kFieldSeparator);
}

QString storedHeadword(const QString &field) {
    QString mot = field;
    mot.remove(QLatin1Char('\r'));
    mot.remove(QLatin1Char('\n'));
    return mot.trimmed();
}

// "12.9" gives 12, "-0.5" gives 0 and "1e5" is refused, since the pattern has no exponent. The
// range is tested before the cast because converting a double outside qint64 is undefined.
std::optional<qint64> tagValue(const QString &field) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    QString text = field;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    if (!number.match(text).hasMatch()) return std::nullopt;
    const double value = text.trimmed().toDouble();
    // Below the properties row's tag, and inside the range of a stored integer.
    if (!(value < double(dico::kPropertiesRowTag)) || value <= -9.2e18) return std::nullopt;
    return qint64(std::trunc(value));
}

namespace {

// True when the text holds no quote and no line end: such a field is written and read as it is.
bool plainField(const QString &text) {
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return false;
    return true;
}

}  // namespace

bool readsBack(const Entry &entry) {
    // Most entries: plain fields, a headword without blanks around it and a tag that reads back
    // exactly (a double holds every integer below 2^53).
    constexpr qint64 exactTag = qint64(1) << 52;
    if (plainField(entry.mot) && plainField(entry.def) && plainField(entry.ref) && plainField(entry.notes) &&
        entry.tag > -exactTag && entry.tag < dico::kPropertiesRowTag && entry.mot == entry.mot.trimmed())
        return true;
    const QString record = recordText(entry);
    // The record is not passed through cutRecords below, so separators inside it are looked for
    // here, without its outer quotes.
    const QString body = record.mid(1, record.size() - 2);
    for (const char *end : {"\"\r\n\"", "\"\n\"", "\"\r\""})
        if (body.contains(QString::fromLatin1(end))) return false;
    RecordList alone;
    alone.records = {record + QStringLiteral("\r\n")};
    const QStringList fields = recordFields(alone, 0);
    // A definition holding the field separator gives six pieces and fails here, which also keeps
    // the indexes below in range.
    if (fields.size() != kFieldCount) return false;
    return storedHeadword(fields[0]) == entry.mot && dico::storedFieldForm(fields[1]) == entry.def &&
           dico::storedFieldForm(fields[2]) == entry.ref && dico::storedFieldForm(fields[3]) == entry.notes &&
           tagValue(fields[4]) == entry.tag;
}

}  // namespace csvx
