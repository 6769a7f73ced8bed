/*
 * Expands the key list into a constant array and, on the first lookup, builds a hash over it that
 * leads from a name to its entry.
 */
#include "i18n/text_key_index.h"

#include <QHash>

#include "app/verbaro.h"

namespace i18n {

namespace {

constexpr TextKey kKeys[] = {
#define VERBARO_TEXT_KEY(name) {#name, &Verbaro::name},
#include "app/text_keys.def"
#undef VERBARO_TEXT_KEY
};

const QHash<QString, const TextKey *> &keysByName() {
    static const QHash<QString, const TextKey *> index = [] {
        QHash<QString, const TextKey *> h;
        // Stores pointers into kKeys itself, so a key's index can be had by subtracting the
        // array's start.
        for (const TextKey &k : kKeys) h.insert(QString::fromLatin1(k.name), &k);
        return h;
    }();
    return index;
}

}  // namespace

std::span<const TextKey> AllTextKeys() { return kKeys; }

const TextKey *FindTextKey(QStringView name) { return keysByName().value(name.toString(), nullptr); }

}  // namespace i18n
