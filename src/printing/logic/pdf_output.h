#pragma once
// The converter's PDF is written under a working name beside the file it is for, and takes that
// file's name only once it is whole: a conversion that fails half-way (a full disk, a size limit)
// leaves the PDF made before as it was.
#include <QString>

namespace printing {

// A new name beside `pdfPath` for the converter to write to.
QString workingPdfPath(const QString &pdfPath);

// True when the file begins as a PDF document does, with "%PDF-".
bool beginsAsPdf(const QString &path);

// True when the file is a whole PDF: it begins with "%PDF-" and ends with its cross-reference
// pointer ("startxref", an offset inside the file) and "%%EOF", blanks after it allowed.
bool isWholePdf(const QString &path);

// When the conversion ended well and the working file is a whole PDF, puts it in the place of
// `pdfPath` as the whole-file writer does (synced, the permissions of the PDF it replaces kept,
// the folder synced after) and gives true. Otherwise the working file is removed, whatever is at `pdfPath` stays, and the
// result is false.
bool keepConvertedPdf(const QString &workingPath, const QString &pdfPath, bool conversionEnded);

}  // namespace printing
