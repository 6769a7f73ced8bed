#pragma once
// The database engine's own text rules, for answering list queries from memory exactly as the
// engine would: its LIKE (letters A to Z match either case, every other character only itself,
// "%" any run, "_" any one character, the escape character "\") and its NOCASE ordering.
// Both work on the UTF-8 bytes the engine holds, as the engine does.
#include <QByteArrayView>

namespace dico {

// `text LIKE pattern ESCAPE '\'`. Like the engine, each text ends at its first NUL byte.
bool sqlLike(QByteArrayView pattern, QByteArrayView text);

// The engine's NOCASE comparison: negative, zero or positive.
int sqlNocaseCompare(QByteArrayView a, QByteArrayView b);

}  // namespace dico
