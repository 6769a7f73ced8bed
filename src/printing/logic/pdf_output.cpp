#include "printing/logic/pdf_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

#include "dictionary/copies/file_copy.h"
#include "platform/whole_file.h"

namespace printing {

namespace {

const QString kConvertingTag = QStringLiteral("converting");
constexpr int kWorkingAttempts = 8;

}  // namespace

QString workingPdfPath(const QString &pdfPath) { return dico::workingName(pdfPath, kConvertingTag); }

WorkingPdf::WorkingPdf(const QString &pdfPath) {
    platform::takeUpKeyedWorkingFiles(pdfPath, kConvertingTag, kWorkingAttempts);
    for (int attempt = 0; attempt < kWorkingAttempts; ++attempt) {
        const QString name = platform::keyedWorkingName(pdfPath, kConvertingTag, attempt);
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;  // another export's, still running
        if (fd < 0) break;
        const bool marked = lock_.take(fd);
        ::close(fd);
        if (!marked) continue;  // taken up meanwhile: the next name
        path_ = name;
        return;
    }
    path_ = workingPdfPath(pdfPath);
}

namespace {

bool opensAsPdf(QFile &file) { return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-"; }

}  // namespace

bool beginsAsPdf(const QString &path) {
    QFile file(path);
    return opensAsPdf(file);
}

bool isWholePdf(const QString &path) {
    QFile file(path);
    if (!opensAsPdf(file)) return false;
    // The end of the file: "startxref", the offset of the cross-reference, "%%EOF".
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tail)) return false;
    const QByteArray end = file.read(tail).trimmed();
    if (!end.endsWith("%%EOF")) return false;
    const qsizetype at = end.lastIndexOf("startxref");
    if (at < 0) return false;
    bool number = false;
    const qint64 offset = end.mid(at + 9, end.size() - 5 - at - 9).trimmed().toLongLong(&number);
    return number && offset > 0 && offset < file.size();
}

bool keepConvertedPdf(const QString &workingPath, const QString &pdfPath, bool conversionEnded) {
    // The PDF takes its name as every file the program writes does: synced, the old file's
    // permissions kept, the folder synced after.
    if (conversionEnded && isWholePdf(workingPath) && platform::placeWholeFile(workingPath, pdfPath))
        return true;
    QFile::remove(workingPath);
    return false;
}

}  // namespace printing
