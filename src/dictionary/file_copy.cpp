#include "dictionary/file_copy.h"

namespace dico {

bool isDictionaryWorkingName(const QString &name, const QString &tag) {
    // The file name's extension in any letter case.
    const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
    return parts && parts->tag == tag && parts->base.size() > 5 &&
           parts->base.endsWith(QStringLiteral(".dico"), Qt::CaseInsensitive);
}

}  // namespace dico
