#pragma once
// The converter's PDF is written under a working name beside the file it is for, and takes that
// file's name only once it is whole: a conversion that fails half-way (a full disk, a size limit)
// leaves the PDF made before as it was.
#include <QString>

#include "platform/work_lock.h"

namespace printing {

// A new name beside `pdfPath` for the converter to write to.
QString workingPdfPath(const QString &pdfPath);

// The file beside `pdfPath` that the converter writes into, made empty and readable by its owner
// alone, under a working name keyed by the user's record secret ("<name>.pdf.converting-<hex>",
// platform::keyedWorkingName) and marked as live work while this lives. The working files that
// earlier exports to the same PDF left when their program was gone (killed while converting) are
// taken up first: only those keyed names that no live work holds. Without a secret, or when no
// file can be made there, a random working name is given and nothing is made.
class WorkingPdf {
public:
    explicit WorkingPdf(const QString &pdfPath);
    const QString &path() const { return path_; }

private:
    QString path_;
    platform::WorkLock lock_;
};

// True when the file begins as a PDF document does, with "%PDF-".
bool beginsAsPdf(const QString &path);

// True when the file is a whole PDF: it begins with "%PDF-" and ends with its cross-reference
// pointer ("startxref", an offset inside the file) and "%%EOF", blanks after it allowed.
bool isWholePdf(const QString &path);

// When the conversion ended well and the working file is a whole PDF, puts it in the place of
// `pdfPath` as the whole-file writer does (synced, the permissions of the PDF it replaces kept,
// the folder synced after) and gives true. Otherwise the working file is removed, whatever is at `pdfPath`
// stays, and the result is false.
bool keepConvertedPdf(const QString &workingPath, const QString &pdfPath, bool conversionEnded);

}  // namespace printing
