#include "pages/picture_links.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "platform/file_url.h"
#include "platform/readable_places.h"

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

// The pictures whose address opens with a typographic quote (as word processors write them) with
// a plain one. That quote has no other letter case: a text without it has none of them.
QString plainPictureQuotes(const QString &html) {
    if (!html.contains(kTypographicImg.back())) return html;
    return replaceAllNoCase(html, kTypographicImg, kPlainImg);
}

// Where "src=" stands from `from` on, letter case ignored as a search of it ignores it: found by
// its "=", which the text holds far less often than its first letter.
qsizetype indexOfSrc(const QString &text, qsizetype from) {
    for (qsizetype equals = text.indexOf(QLatin1Char('='), from + 3); equals >= 0;
         equals = text.indexOf(QLatin1Char('='), equals + 1))
        if (QStringView(text).mid(equals - 3, 3).compare(QLatin1String("src"), Qt::CaseInsensitive) == 0)
            return equals - 3;
    return -1;
}

QString replaceAllExact(const QString &text, const QString &find, const QString &with) {
    QString out = text;
    return find.isEmpty() ? out : out.replace(find, with, Qt::CaseSensitive);
}

QString fileUrlPrefix(const QString &folder) { return platform::folderUrl(folder); }

}  // namespace

QString dictionaryPrefix(const QString &dicoFolder) { return fileUrlPrefix(dicoFolder); }

namespace {
// A value that names a path relative to the dictionary's folder: no scheme (data:, file:,
// mailto:, http:...), not rooted ("/") and no fragment ("#").
bool isRelativeValue(QStringView value) {
    if (value.isEmpty() || value.startsWith(QLatin1Char('/')) || value.startsWith(QLatin1Char('#')))
        return false;
    if (!value.front().isLetter() || value.front().unicode() > 0x7f) return true;
    for (const QChar c : value.mid(1)) {
        if (c == QLatin1Char(':')) return false;
        const bool schemeChar = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('+') ||
                                c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!schemeChar) return true;
    }
    return true;
}
}  // namespace

QString LiensImgEnAbsolu(const QString &html, const QString &prefix) {
    if (prefix.isEmpty() || html.contains(prefix)) return html;
    const QString s = plainPictureQuotes(html);
    // Attribute by attribute: every quoted src value (whatever the element, data-src too) that
    // is a relative path gets the prefix; addresses with a scheme, rooted paths and fragments
    // stay as they are.
    QString out;
    out.reserve(s.size() + 64);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfSrc(s, from);
        if (at < 0 || at + 4 >= s.size()) break;
        const QChar quote = s.at(at + 4);
        out += QStringView(s).mid(from, at - from);
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"')) {
            out += QStringView(s).mid(at, 4);
            from = at + 4;
            continue;
        }
        out += QStringLiteral("src=") + quote;
        from = at + 5;
        const qsizetype end = s.indexOf(quote, from);
        if (isRelativeValue(QStringView(s).mid(from, end < 0 ? -1 : end - from))) out += prefix;
    }
    out += QStringView(s).mid(from);
    return out;
}

QString LiensImgEnRelatif(const QString &html, const QString &prefix) {
    if (prefix.isEmpty() || !html.contains(prefix)) return html;
    const QString dq = QStringLiteral("src=\"");
    const QString sq = QStringLiteral("src='");
    QString s = plainPictureQuotes(html);
    s = replaceAllNoCase(s, sq + prefix, sq);
    s = replaceAllNoCase(s, dq + prefix, dq);
    s = replaceAllNoCase(s, sq + QStringLiteral("file:///") + prefix, sq);
    s = replaceAllNoCase(s, dq + QStringLiteral("file:///") + prefix, dq);
    return s;
}

QString picturesFolderAddress(const QString &imagesFolderName, const QString &locatedDicoFolder) {
    if (imagesFolderName.isEmpty() || locatedDicoFolder.isEmpty()) return {};
    return platform::fileUrl(QDir(locatedDicoFolder).filePath(imagesFolderName));
}

QString ImagesLocalesEnAbsolu(const QString &html, const QString &imagesFolderName,
                              const QString &locatedDicoFolder) {
    QString s = plainPictureQuotes(html);
    const QString absolute = picturesFolderAddress(imagesFolderName, locatedDicoFolder);
    if (absolute.isEmpty()) return s;
    for (const QString &quote : {QStringLiteral("\""), QStringLiteral("'")})
        s = replaceAllExact(s, QStringLiteral("src=") + quote + imagesFolderName,
                            QStringLiteral("src=") + quote + absolute);
    return s;
}

QString ImagesLocalesEnRelatif(const QString &html, const QString &imagesFolderName,
                               const QString &locatedDicoFolder) {
    const QString absolute = picturesFolderAddress(imagesFolderName, locatedDicoFolder);
    if (absolute.isEmpty()) return html;
    QString s = html;
    for (const QString &quote : {QStringLiteral("\""), QStringLiteral("'")})
        s = replaceAllExact(s, QStringLiteral("src=") + quote + absolute,
                            QStringLiteral("src=") + quote + imagesFolderName);
    return s;
}

namespace {
// An address as a browser reads it: the C0 controls and blanks at either end dropped, no other
// character (a no-break space stays part of the address).
QString addressOf(const QString &value) {
    auto edge = [](QChar c) { return c.unicode() <= 0x20; };
    qsizetype from = 0, to = value.size();
    while (from < to && edge(value.at(from))) ++from;
    while (to > from && edge(value.at(to - 1))) --to;
    return value.mid(from, to - from);
}

// The local file address a src value names, seen from a page in baseFolder, as the browser will
// read it. None when it names no local file (another scheme). What cannot be read safely (a value
// a browser would read otherwise than QUrl) is given as an empty address, which lies in no folder.
std::optional<QUrl> localFileOf(const QString &value, const QString &baseFolder) {
    const QString address = addressOf(value);
    // What a browser reads differently from QUrl (character references, backslashes taken as
    // separators, tabs and line ends dropped) is not followed: such a value counts as outside.
    static const QString unclear = QStringLiteral("&\\\t\r\n");
    if (std::any_of(address.cbegin(), address.cend(), [](QChar c) { return unclear.contains(c); })) {
        const QString scheme = address.section(QLatin1Char(':'), 0, 0).toLower();
        const bool otherScheme = address.contains(QLatin1Char(':')) && scheme != QLatin1String("file") &&
                                 !isRelativeValue(address) && !address.startsWith(QLatin1Char('/'));
        if (!otherScheme) return QUrl();
    }
    const QUrl base = QUrl::fromLocalFile(QDir(baseFolder).absolutePath() + QLatin1Char('/'));
    const QUrl url = isRelativeValue(address) || address.startsWith(QLatin1Char('/'))
                         ? base.resolved(QUrl(address))
                         : QUrl(address);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return std::nullopt;
    return url;
}

// The address as a browser compares its scheme: blanks and controls dropped anywhere, lower case.
QString schemeForm(const QString &address) {
    QString out;
    for (const QChar c : address)
        if (c.unicode() > 0x20 && c.unicode() != 0x7f) out += c.toLower();
    return out;
}
}  // namespace

bool copyMayFetch(const QString &address, const QStringList &folders, const QString &baseFolder) {
    const QString plain = schemeForm(address);
    if (plain.startsWith(QLatin1String("data:image/"))) return true;
    const QString value = addressOf(address);
    if (value.startsWith(QLatin1Char('#'))) return true;
    if (value.isEmpty()) return false;
    const std::optional<QUrl> file = localFileOf(value, baseFolder);
    return file && platform::addressLiesInside(*file, folders);
}

bool copyMayLink(const QString &address, const QStringList &folders, const QString &baseFolder) {
    const QString plain = schemeForm(address);
    for (const char *scheme : {"javascript:", "vbscript:", "livescript:", "data:"})
        if (plain.contains(QLatin1String(scheme))) return false;
    const QString value = addressOf(address);
    if (value.isEmpty() || value.startsWith(QLatin1Char('#'))) return true;
    const std::optional<QUrl> file = localFileOf(value, baseFolder);
    return !file || platform::addressLiesInside(*file, folders);
}

QString editingFieldForm(const QString &stored, const QString &prefix) {
    if (stored.isEmpty()) return {};
    return LiensImgEnAbsolu(stored, prefix).replace(QLatin1String("<br />"), QLatin1String("\n"));
}

}  // namespace pages
