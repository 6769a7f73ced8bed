#pragma once
// For the tests of the PDF export: what the poppler tools read back from a PDF made here.
#include <QRegularExpression>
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

}  // namespace testsupport
