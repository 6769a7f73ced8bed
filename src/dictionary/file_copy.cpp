#include "dictionary/file_copy.h"

#include <QFile>
#include <QUuid>

namespace dico {

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString workingName(const QString &path, const QString &tag) {
    return path + QLatin1Char('.') + tag + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::Id128).left(12);
}

bool renameOver(const QString &from, const QString &to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

}  // namespace dico
