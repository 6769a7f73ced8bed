#include "dictionary/file_copy.h"

#include <QRegularExpression>

namespace dico {

bool isDictionaryWorkingName(const QString &name, const QString &tag) {
    // The file name's extension in any letter case; the suffix as workingName writes it.
    static const QString pattern = QStringLiteral("^.+(?i:\\.dico)\\.%1-[0-9a-f]{%2}$");
    const QRegularExpression working(pattern.arg(QRegularExpression::escape(tag)).arg(kWorkingSuffixLength));
    return working.match(name).hasMatch();
}

}  // namespace dico
