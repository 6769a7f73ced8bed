#pragma once
// The CSV exchange file of entries: one record per entry, no header line,
//   "headword","definition","references","notes","tag"<CR LF>
// in UTF-8. Nothing inside a field is escaped or doubled, so a field that holds the field
// separator (double quote, comma, double quote) or a quote before a line end cannot be read
// back as it was written: the writer tells which entries are such (readsBack), and the reader
// gives the number of fields it found instead of shifting them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace csvx {

inline constexpr int kFieldCount = 5;

// One entry as the file carries it.
struct Entry {
    QString mot, def, ref, notes;
    qint64 tag = 0;
};

// The record text of an entry, without its line end.
QString recordText(const Entry &entry);

// The whole file text of the given record texts: each record followed by CR LF (a file of no
// record holds one CR LF).
QByteArray fileBytes(const QStringList &records);

// Decodes the bytes of an exchange file: a UTF-8 byte-order mark is dropped. nullopt when the
// bytes are not text (a NUL byte or a byte sequence that is not UTF-8).
std::optional<QString> decodeFile(const QByteArray &bytes);

// The records of a file text, cut at the record separator: a quote, the line end, a quote.
// The line end is that of the file: CR LF when the text holds a quote, CR LF and a quote;
// otherwise a bare LF or a bare CR when the text holds that sequence (files rewritten by other
// tools). Each record is kept as cut: the first one still begins with its opening quote and the
// last one still ends with its closing quote and final line end. A text of nothing but white
// space holds no record.
struct RecordList {
    QStringList records;
    QString lineEnd = QStringLiteral("\r\n");
    qsizetype size() const { return records.size(); }
};
RecordList cutRecords(const QString &text);

// The fields of record `index`: the record cut at the field separator, the first record's
// opening quote and the last record's final line end and closing quote removed. The headword
// (field 0) is not trimmed here. Pieces after the fifth are kept, so that a caller can tell a
// record of more than five fields.
QStringList recordFields(const RecordList &list, qsizetype index);

// What an import stores from a record's fields.
QString storedHeadword(const QString &field);  // line ends removed, then trimmed
// The tag rule: an optionally signed decimal number, with or without a decimal part, below
// the properties row's tag; its value truncated toward zero. nullopt when the text does not
// pass (letters, empty, too large).
std::optional<qint64> tagValue(const QString &field);

// True when an import of the record made from `entry` stores exactly the entry's headword,
// definition, references, notes and tag again: no separator sequence in its text, no line end
// (which an import turns into "<br />") and no blank around the headword.
bool readsBack(const Entry &entry);

}  // namespace csvx
