#include "dictionary/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace dico {

namespace {

// The absolute, clean form of a path, its links resolved as far as it exists.
QString resolved(const QString &path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    const QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return QDir::cleanPath(rest.isEmpty() ? base : base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

}  // namespace

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString workingSuffix() { return QUuid::createUuid().toString(QUuid::Id128).left(kWorkingSuffixLength); }

QString workingName(const QString &path, const QString &tag) {
    return path + QLatin1Char('.') + tag + QLatin1Char('-') + workingSuffix();
}

bool isWorkingNameOf(const QString &name, const QString &base, const QString &tag) {
    const QString start = base + QLatin1Char('.') + tag + QLatin1Char('-');
    if (name.size() != start.size() + kWorkingSuffixLength || !name.startsWith(start)) return false;
    for (const QChar c : QStringView(name).mid(start.size()))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

namespace {

std::filesystem::file_status statusOf(const QString &path) {
    std::error_code ec;
    return std::filesystem::symlink_status(fsPath(path), ec);
}

}  // namespace

bool itemPresent(const QString &path) { return !path.isEmpty() && std::filesystem::exists(statusOf(path)); }
bool isPlainFile(const QString &path) {
    return !path.isEmpty() && std::filesystem::is_regular_file(statusOf(path));
}
bool isPlainFolder(const QString &path) {
    return !path.isEmpty() && std::filesystem::is_directory(statusOf(path));
}

bool renameOver(const QString &from, const QString &to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

bool isSameOrInside(const QString &path, const QString &folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString p = resolved(path), f = resolved(folder);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool isDictionaryWorkingName(const QString &name, const QString &tag) {
    // The file name's extension in any letter case; the suffix as workingName writes it.
    static const QString pattern = QStringLiteral("^.+(?i:\\.dico)\\.%1-[0-9a-f]{%2}$");
    const QRegularExpression working(pattern.arg(QRegularExpression::escape(tag)).arg(kWorkingSuffixLength));
    return working.match(name).hasMatch();
}

}  // namespace dico
