#pragma once
// The database engine's own text rules, for answering list queries from memory exactly as the
// engine would: its LIKE (letters A to Z match either case, every other character only itself,
// "%" any run, "_" any one character, the escape character "\") and its NOCASE ordering.
// Both work on the UTF-8 bytes the engine holds, as the engine does.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace dico {

// `text LIKE pattern ESCAPE '\'`. Like the engine, each text ends at its first NUL byte.
bool sqlLike(QByteArrayView pattern, QByteArrayView text);

// Whether the engine reads the text as its bytes say, one character per UTF-8 sequence: valid
// UTF-8 without NUL, U+FFFE or U+FFFF (which the engine reads as U+FFFD). LIKE on such a text
// can be answered by comparing bytes.
bool isPlainText(QByteArrayView text);

// A LIKE pattern "text", "text%" or "%text%" whose text is plain and holds no wildcard: on
// plain texts it answers as sqlLike does, by comparing bytes with A to Z folded.
class LiteralLike {
public:
    enum class Shape : unsigned char { Equal, Prefix, Contains };
    // nullopt for any other pattern.
    static std::optional<LiteralLike> of(QByteArrayView pattern);
    // The answer for a plain text.
    bool matches(QByteArrayView plainText) const;
    Shape shape() const { return shape_; }

private:
    Shape shape_ = Shape::Equal;
    QByteArray folded_;  // the text with A to Z in small letters
};

// The engine's NOCASE comparison: negative, zero or positive.
int sqlNocaseCompare(QByteArrayView a, QByteArrayView b);

}  // namespace dico
