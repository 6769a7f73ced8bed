#include "mainwindow/editor/logic/snippet_popup.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/file_url.h"

namespace mainwindow {

SnippetAction snippetAction(int row) {
    switch (row) {
        case 1:
            return SnippetAction::JoinLines;
        case 2:
            return SnippetAction::StripTags;
        case kSnippetPictureRow:
            return SnippetAction::LocalPicture;
        default:
            return row > kSnippetPictureRow ? SnippetAction::Insert : SnippetAction::Nothing;
    }
}

QString joinLines(const QString &text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    return QString(text).replace(lineEnd, QStringLiteral(" "));
}

QString snippetText(const QString &rowText) { return QString(rowText).remove(QStringLiteral("\r\n")); }

namespace {
// For a value between single quotes: a quote in it never ends the value early.
QString quoted(const QString &html) {
    return QString(html).replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}
}  // namespace

QString localPictureTag(const QString &picturesFolderName, const QString &fileName,
                        const QString &missingNotice, qint64 viewerWidth, qint64 pictureWidth) {
    // The file name as an address writes it ("#", "?", "%", blanks and quotes encoded); the
    // folder's name stays as the page links write it, so that they are recognised.
    const QString encodedName =
        platform::fileUrl(QLatin1Char('/') + fileName).mid(QStringLiteral("file:///").size());
    QString tag = QStringLiteral("<img src='") + quoted(picturesFolderName) + QLatin1Char('/') + encodedName +
                  QStringLiteral("' alt='") + quoted(missingNotice) + QStringLiteral("' ");
    if (viewerWidth < pictureWidth) tag += QStringLiteral(" width='100%'");
    return tag + QStringLiteral(" title='' />");
}

qint64 clampedPosition(qint64 position, qint64 textLength) {
    return std::clamp<qint64>(position, 0, textLength);
}

}  // namespace mainwindow
