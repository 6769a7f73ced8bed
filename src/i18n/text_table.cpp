/*
 * Parses a language table line by line and writes the texts straight into members of the
 * application object. A line gives a key, an optional list of codes and a body; quotes in the body
 * read other keys back from the application object, so a line must come after those it quotes. A
 * fault is recorded with its line number, that line assigns nothing, and reading goes on.
 */
#include "i18n/text_table.h"

#include <optional>

#include "app/verbaro.h"

namespace i18n {

namespace {

int keyIndex(const TextKey *key) { return int(key - AllTextKeys().data()); }

// Reads one table for one code: remembers which keys it has assigned so far.
class TableReader {
public:
    // The flags start unset for each table, so a key assigned by the English table can be assigned
    // again by the language's own.
    TableReader(Verbaro &app, qint64 code, const QString &dicosPath)
        : app_(app), code_(code), dicosPath_(dicosPath), assigned_(AllTextKeys().size(), false) {}

    // Good for one call per reader, as the result is moved out at the end.
    TableResult read(QStringView table) {
        // A byte order mark left in place would become part of the first key or hide a leading
        // "#".
        if (table.startsWith(QChar(0xFEFF))) table = table.mid(1);
        int lineNo = 0;
        for (QStringView line : table.split(QLatin1Char('\n'))) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            readLine(line, lineNo);
        }
        return std::move(result_);
    }

private:
    void issue(int line, const QString &message) { result_.issues.push_back({line, message}); }

    void readLine(QStringView line, int lineNo) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) return;
        // The first "=" splits the line; later ones belong to the text, whose outer spaces are
        // kept.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) return issue(lineNo, QStringLiteral("no \"=\" on the line"));
        QStringView head = line.left(eq).trimmed();
        bool applies = true;
        const qsizetype at = head.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            applies = false;
            // One listed code equal to the reader's is enough: "Key@10,12=x" applies for 12 but
            // not for 11. The loop goes on after a match, so a bad code further along still
            // rejects the line.
            for (QStringView c : head.mid(at + 1).split(QLatin1Char(','))) {
                bool ok = false;
                const qint64 listed = c.trimmed().toLongLong(&ok);
                if (!ok) return issue(lineNo, QStringLiteral("bad language code \"%1\"").arg(c.toString()));
                if (listed == code_) applies = true;
            }
            head = head.left(at).trimmed();
        }
        const TextKey *key = FindTextKey(head);
        if (!key) return issue(lineNo, QStringLiteral("unknown key \"%1\"").arg(head.toString()));
        // Expanded even when the line is for other codes, so its escapes, braces and quoted names
        // are checked all the same.
        const std::optional<QString> text = expand(line.mid(eq + 1), lineNo, applies);
        if (!text || !applies) return;
        // Lines for other codes have already returned, so a key may have several lines, each for
        // different codes.
        if (assigned_[keyIndex(key)])
            return issue(lineNo, QStringLiteral("%1 is assigned twice").arg(QLatin1String(key->name)));
        app_.*(key->member) = *text;
        assigned_[keyIndex(key)] = true;
        result_.assigned.push_back(key);
    }

    // The text of a line with its escapes and quotes resolved; nothing when a fault was found.
    std::optional<QString> expand(QStringView body, int lineNo, bool applies) {
        QString out;
        bool ok = true;
        for (qsizetype i = 0; i < body.size(); ++i) {
            const QChar ch = body[i];
            if (ch == QLatin1Char('\\')) {
                if (i + 1 == body.size()) {
                    issue(lineNo, QStringLiteral("\"\\\" at the end of the line"));
                    return std::nullopt;
                }
                const QChar next = body[i + 1];
                if (next == QLatin1Char('n')) {
                    out += QLatin1Char('\n');
                } else if (next == QLatin1Char('\\') || next == QLatin1Char('{') ||
                           next == QLatin1Char('}')) {
                    out += next;
                } else {
                    issue(lineNo, QStringLiteral("unknown escape \"\\%1\"").arg(next));
                    ok = false;
                }
                // Passes the character after the backslash, so the brace of "\{" is not read again
                // as the start of a quote.
                ++i;
            } else if (ch == QLatin1Char('{')) {
                // The first "}" closes the quote, so quotes cannot nest or hold an escaped brace.
                const qsizetype close = body.indexOf(QLatin1Char('}'), i + 1);
                if (close < 0) {
                    issue(lineNo, QStringLiteral("\"{\" without \"}\""));
                    return std::nullopt;
                }
                std::optional<QString> quoted = quote(body.mid(i + 1, close - i - 1), lineNo, applies);
                if (quoted)
                    out += *quoted;
                else
                    ok = false;
                // Moves to the closing brace, which the loop then steps over instead of reporting
                // it as unmatched.
                i = close;
            } else if (ch == QLatin1Char('}')) {
                issue(lineNo, QStringLiteral("\"}\" without \"{\" (write \\} for a brace)"));
                ok = false;
            } else {
                out += ch;
            }
        }
        return ok ? std::optional<QString>(out) : std::nullopt;
    }

    // The value of one "{...}": a run-time value or a key with its modifiers.
    std::optional<QString> quote(QStringView inner, int lineNo, bool applies) {
        if (inner.startsWith(QLatin1Char('$'))) {
            if (inner == QLatin1String("$DicosPath")) return dicosPath_;
            issue(lineNo, QStringLiteral("unknown value \"{%1}\"").arg(inner.toString()));
            return std::nullopt;
        }
        // The modifiers have a fixed order: "Name!~2" is accepted, but "Name~2!" is a bad quote
        // because "2!" is no number.
        qsizetype end = 0;
        while (end < inner.size() && inner[end] != QLatin1Char('!') && inner[end] != QLatin1Char('~')) ++end;
        const QStringView name = inner.left(end);
        QStringView mods = inner.mid(end);
        const bool noAmpersand = mods.startsWith(QLatin1Char('!'));
        if (noAmpersand) mods = mods.mid(1);
        int skip = 0;
        bool wellFormed = true;
        if (mods.startsWith(QLatin1Char('~'))) {
            skip = mods.mid(1).toInt(&wellFormed);
            wellFormed = wellFormed && skip >= 0;
        } else {
            wellFormed = mods.isEmpty();
        }
        if (!wellFormed) {
            issue(lineNo, QStringLiteral("bad quote \"{%1}\"").arg(inner.toString()));
            return std::nullopt;
        }
        const TextKey *key = FindTextKey(name);
        if (!key) {
            issue(lineNo, QStringLiteral("unknown key \"%1\" in a quote").arg(name.toString()));
            return std::nullopt;
        }
        // The properties-row texts are set just before any table runs.
        const bool quotable = assigned_[keyIndex(key)] || keyIndex(key) >= kTableKeyCount;
        // An unassigned key may still hold the text of an earlier table, so quoting it is a fault.
        // Lines for other codes are let through, since the keys they quote may be assigned only
        // for those codes.
        if (applies && !quotable) {
            issue(lineNo,
                  QStringLiteral("%1 is quoted before the table assigns it").arg(QLatin1String(key->name)));
            return std::nullopt;
        }
        QString value = app_.*(key->member);
        // Comes before the skip, so "~" counts characters of the value this leaves; a count past
        // the end gives an empty text.
        if (noAmpersand) value = Verbaro::EnleveEsperluette(value);
        return value.mid(skip);
    }

    Verbaro &app_;
    qint64 code_;
    QString dicosPath_;
    std::vector<bool> assigned_;  // by this table, for this code
    TableResult result_;
};

}  // namespace

TableResult ApplyTextTable(Verbaro &app, QStringView table, qint64 code, const QString &dicosPath) {
    return TableReader(app, code, dicosPath).read(table);
}

}  // namespace i18n
