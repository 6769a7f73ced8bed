#include "pages/picture_links.h"

#include <QDir>

namespace pages {

namespace {

const QString kTypographicImg = QStringLiteral("<img src=\u2018");
const QString kPlainImg = QStringLiteral("<img src='");

// Replaces every occurrence of find (letter case ignored) by with, scanning left to right;
// inserted text is not scanned again.
QString replaceAllNoCase(const QString &text, const QString &find, const QString &with) {
    if (find.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
        if (at < 0) break;
        out += QStringView(text).mid(from, at - from);
        out += with;
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString replaceAllExact(const QString &text, const QString &find, const QString &with) {
    QString out = text;
    return find.isEmpty() ? out : out.replace(find, with, Qt::CaseSensitive);
}

QString fileUrlPrefix(const QString &folder) {
    if (folder.isEmpty()) return {};
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator())) f += QDir::separator();
    // An absolute path already starts with "/": file:// + /home/... is file:///home/...
    return f.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") + f : QStringLiteral("file:///") + f;
}

}  // namespace

QString dictionaryPrefix(const QString &dicoFolder) { return fileUrlPrefix(dicoFolder); }

QString LiensImgEnAbsolu(const QString &html, const QString &prefix) {
    if (prefix.isEmpty() || html.contains(prefix)) return html;
    const QString dq = QStringLiteral("src=\"");
    const QString sq = QStringLiteral("src='");
    QString s = replaceAllNoCase(html, kTypographicImg, kPlainImg);
    s = replaceAllNoCase(s, sq, sq + prefix);
    s = replaceAllNoCase(s, dq, dq + prefix);
    s = replaceAllNoCase(s, sq + prefix + QStringLiteral("http:"), sq + QStringLiteral("http:"));
    s = replaceAllNoCase(s, sq + prefix + QStringLiteral("https:"), sq + QStringLiteral("https:"));
    s = replaceAllNoCase(s, dq + prefix + QStringLiteral("http:"), dq + QStringLiteral("http:"));
    s = replaceAllNoCase(s, dq + prefix + QStringLiteral("https:"), dq + QStringLiteral("https:"));
    return s;
}

QString LiensImgEnRelatif(const QString &html, const QString &prefix) {
    if (prefix.isEmpty() || !html.contains(prefix)) return html;
    const QString dq = QStringLiteral("src=\"");
    const QString sq = QStringLiteral("src='");
    QString s = replaceAllNoCase(html, kTypographicImg, kPlainImg);
    s = replaceAllNoCase(s, sq + prefix, sq);
    s = replaceAllNoCase(s, dq + prefix, dq);
    s = replaceAllNoCase(s, sq + QStringLiteral("file:///") + prefix, sq);
    s = replaceAllNoCase(s, dq + QStringLiteral("file:///") + prefix, dq);
    return s;
}

QString ImagesLocalesEnAbsolu(const QString &html, const QString &imagesFolderName, const QString &locatedDicoFolder) {
    QString s = replaceAllNoCase(html, kTypographicImg, kPlainImg);
    if (imagesFolderName.isEmpty() || locatedDicoFolder.isEmpty()) return s;
    const QString absolute = fileUrlPrefix(locatedDicoFolder) + imagesFolderName;
    for (const QString &quote : {QStringLiteral("\""), QStringLiteral("'")})
        s = replaceAllExact(s, QStringLiteral("src=") + quote + imagesFolderName, QStringLiteral("src=") + quote + absolute);
    return s;
}

QString ImagesLocalesEnRelatif(const QString &html, const QString &imagesFolderName, const QString &locatedDicoFolder) {
    if (imagesFolderName.isEmpty() || locatedDicoFolder.isEmpty()) return html;
    const QString absolute = fileUrlPrefix(locatedDicoFolder) + imagesFolderName;
    QString s = html;
    for (const QString &quote : {QStringLiteral("\""), QStringLiteral("'")})
        s = replaceAllExact(s, QStringLiteral("src=") + quote + absolute, QStringLiteral("src=") + quote + imagesFolderName);
    return s;
}

}  // namespace pages
