/*
 * Turns colours into text and back, splits text at line ends and creates folders. Unusable input
 * gives a fallback value, black or false, instead of an error. The translucent form ColorToStr
 * writes does not match StrToColor's pattern, so reading it back gives black.
 */
#include "app/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Modules {

QColor StrToColor(const QString &text) {
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!form.match(text).hasMatch()) return QColor(0, 0, 0);
    return QColor::fromString(text);
}

QString ColorToStr(const QColor &color) {
    const QRgb rgb = color.rgba();
    // Alpha 128 gives 255 - 128 = 127, so pure red at that alpha becomes &h7FFF0000.
    const int transparency = 255 - qAlpha(rgb);
    const QString digits = QStringLiteral("%1%2%3")
                               .arg(qRed(rgb), 2, 16, QLatin1Char('0'))
                               .arg(qGreen(rgb), 2, 16, QLatin1Char('0'))
                               .arg(qBlue(rgb), 2, 16, QLatin1Char('0'))
                               .toUpper();
    if (transparency == 0) return QLatin1Char('#') + digits;
    return QStringLiteral("&h") + QStringLiteral("%1").arg(transparency, 2, 16, QLatin1Char('0')).toUpper() +
           digits;
}

QStringList SplitAtLineEnds(const QString &text) {
    // CR LF must come first: otherwise the pair would count as two line ends with an empty piece
    // between.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

bool MakeFolder(const QString &path) {
    if (path.isEmpty()) return false;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

}  // namespace Modules
