#pragma once
// For the tests of the PDF export: what the poppler tools read back from a PDF made here.
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>

#include "platform/process.h"

namespace testsupport {

// The PDF's text as pdftotext lays it out; every page ends with a form feed.
inline QString pdfText(const QString &path) {
    return QString::fromUtf8(
        platform::runProcess(QStringLiteral("pdftotext"), {"-layout", path, "-"}).output);
}

// How many images the PDF holds, as pdfimages lists them.
inline int pdfImageCount(const QString &path) {
    return QString::fromUtf8(platform::runProcess(QStringLiteral("pdfimages"), {"-list", path}).output)
        .count(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\b"),
                                  QRegularExpression::MultilineOption));
}

// The sizes in pixels of the images the PDF holds, in their order, as pdfimages lists them.
inline QList<QSize> pdfImageSizes(const QString &path) {
    static const QRegularExpression row(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)\\b"),
                                        QRegularExpression::MultilineOption);
    QList<QSize> sizes;
    const QString list =
        QString::fromUtf8(platform::runProcess(QStringLiteral("pdfimages"), {"-list", path}).output);
    for (auto it = row.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

}  // namespace testsupport
