/*
 * Stores small records as text: a kind line, key=value lines, then a MAC line when there is a
 * secret. Writing serialises the fields and appends the MAC of those bytes and the file name.
 * Reading undoes this in order: it bounds the size, checks the kind, cuts off the MAC line, parses
 * the rest, and hands the fields over only when the MAC holds. A record moved to another file name
 * therefore reads as unproven.
 */
#include "platform/small_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <system_error>

#include "platform/record_secret.h"

namespace platform {

namespace {

// A working record holds one line for each picture of a copy: twenty thousand pictures with
// long names fit.
constexpr qint64 kMaxWorkingRecordBytes = 64 * 1024 * 1024;

QByteArray kindLine(const QString &kind) { return kind.toUtf8() + '\n'; }

const QString kMacKey = QStringLiteral("mac");
// Must stay kMacKey followed by '=', since the writer reserves the key and the reader looks for
// this prefix.
const QByteArray kMacLine = "mac=";

// Where the MAC line begins in a record's bytes (after the last line end but one), or -1.
qsizetype macLineAt(const QByteArray &bytes) {
    if (bytes.size() < 2) return -1;
    // The search starts before the final line end. In "k\na=1\nmac=ff\n" (13 bytes) it starts at
    // 11, finds the line end at 5 and the MAC line begins at 6.
    const qsizetype lineEnd = bytes.lastIndexOf('\n', bytes.size() - 2);
    if (lineEnd < 0) return -1;
    return bytes.mid(lineEnd + 1).startsWith(kMacLine) ? lineEnd + 1 : -1;
}

}  // namespace

WholeWrite writeRecordFile(const QString &path, const QByteArray &bytes) {
    return writeWholeFile(path, bytes, Sync::ToDisk);
}

PlainRead readRecordFile(const QString &path, qint64 maxBytes) { return readPlainFile(path, maxBytes); }

std::optional<QString> WorkingRecord::single(const QString &key) const {
    std::optional<QString> found;
    for (const auto &[k, v] : fields) {
        if (k != key) continue;
        // A repeated key counts as no value, the same as a missing one, so neither value is picked
        // over the other.
        if (found) return {};
        found = v;
    }
    return found;
}

QStringList WorkingRecord::all(const QString &key) const {
    QStringList values;
    for (const auto &[k, v] : fields)
        if (k == key) values << v;
    return values;
}

bool WorkingRecord::keysWithin(const QStringList &keys) const {
    return std::all_of(fields.begin(), fields.end(),
                       [&](const auto &field) { return keys.contains(field.first); });
}

QByteArray recordBytes(const WorkingRecord &record) {
    QByteArray bytes = kindLine(record.kind);
    for (const auto &[key, value] : record.fields) bytes += (key + QLatin1Char('=') + value).toUtf8() + '\n';
    return bytes;
}

WholeWrite writeWorkingRecord(const QString &path, const WorkingRecord &record) {
    // The key is reserved for the closing line: the reader refuses a record that has it among its
    // fields.
    if (!record.all(kMacKey).isEmpty())
        return {false, QString::fromStdString(std::make_error_code(std::errc::invalid_argument).message())};
    QByteArray bytes = recordBytes(record);
    const QByteArray mac = recordMac(QFileInfo(path).fileName(), bytes);
    // Without a secret the record is still written, but it reads back as Unproven.
    if (!mac.isEmpty()) bytes += kMacLine + mac + '\n';
    return writeRecordFile(path, bytes);
}

RecordRead readWorkingRecord(const QString &path, const QString &kind) {
    using S = RecordRead::Status;
    RecordRead out;
    const PlainRead read = readRecordFile(path, kMaxWorkingRecordBytes);
    switch (read.status) {
        case PlainRead::Status::Absent:
            return out;
        case PlainRead::Status::NotPlain:
            out.status = S::NotPlain;
            return out;
        case PlainRead::Status::Failed:
            out.status = S::Unreadable;
            return out;
        case PlainRead::Status::TooLarge:
            out.status = S::Malformed;
            return out;
        case PlainRead::Status::Read:
            break;
    }
    // Set ahead of the checks, so that the early returns of the parsing below report a malformed
    // record.
    out.status = S::Malformed;
    const QByteArray first = kindLine(kind);
    if (!read.bytes.startsWith(first) || !read.bytes.endsWith('\n')) return out;
    const qsizetype macAt = macLineAt(read.bytes);
    const QByteArray signedBytes = macAt < 0 ? read.bytes : read.bytes.left(macAt);
    if (signedBytes.size() < first.size()) return out;
    const QString text = QString::fromUtf8(signedBytes.mid(first.size()));
    // Bytes that are not valid UTF-8 decode to this character; a text that truly holds it is
    // refused as well.
    if (text.contains(QChar::ReplacementCharacter)) return out;
    WorkingRecord record;
    record.kind = kind;
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();  // after the last line end
    for (const QString &line : lines) {
        // Split at the first '=', so "a=b=c" is key "a" with value "b=c". A line without '=' or
        // with an empty key rejects the whole record.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) return out;
        record.add(line.left(equals), line.mid(equals + 1));
    }
    // The MAC line last, over all before it, bound to the name the record is read under.
    const QByteArray mac = macAt < 0 ? QByteArray() : read.bytes.mid(macAt + kMacLine.size()).chopped(1);
    // A missing MAC line leaves mac empty, which never holds. A second MAC line higher up is
    // parsed as a field and refused here too.
    if (!record.all(kMacKey).isEmpty() || !recordMacHolds(QFileInfo(path).fileName(), signedBytes, mac)) {
        out.status = S::Unproven;
        return out;
    }
    out.status = S::Read;
    out.record = std::move(record);
    return out;
}

}  // namespace platform
