/*
 * Compares a typed editor password with the stored one over their UTF-8 bytes, and decides from
 * two connection flags whether the structure is proven before editing.
 */
#include "dictionary/file/editor_password.h"

#include <QByteArray>
#include <algorithm>

#include "platform/database.h"

namespace dico {

bool editorPasswordMatches(const QString &typed, const QString &stored) {
    if (typed.isEmpty()) return false;
    const QByteArray a = typed.toUtf8();
    const QByteArray b = stored.toUtf8();
    const qsizetype length = std::max(a.size(), b.size());
    // Every byte position is visited whatever the contents; a length difference counts too.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        // Past the shorter text's end a zero byte stands in, so the length bit set above is what
        // tells a text from the same one with a trailing NUL.
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

bool editorModeProvesStructureFirst(const platform::Database &db) {
    return !db.damageMet() && !db.writesAdmittedAtOnce();
}

}  // namespace dico
