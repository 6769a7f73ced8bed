/*
 * Compares two passwords as UTF-8 bytes, gathering differences without leaving the loop early.
 */
#include "dictionary/editor_password.h"

#include <QByteArray>

namespace dico {

bool editorPasswordMatches(const QString &entered, const QString &stored) {
    const QByteArray a = entered.toUtf8();
    const QByteArray b = stored.toUtf8();
    const qsizetype n = qMax(a.size(), b.size());
    // Unequal lengths must count by themselves: the zero padding would otherwise match trailing
    // null characters.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? uchar(a[i]) : 0;
        const unsigned char y = i < b.size() ? uchar(b[i]) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

}  // namespace dico
