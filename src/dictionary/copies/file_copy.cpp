#include "dictionary/copies/file_copy.h"

namespace dico {

bool isDictionaryName(const QString &name) {
    return name.size() > 5 && name.endsWith(QStringLiteral(".dico"), Qt::CaseInsensitive);
}

bool isDictionaryWorkingName(const QString &name, const QString &tag) {
    const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
    return parts && parts->tag == tag && isDictionaryName(parts->base);
}

}  // namespace dico
