#pragma once
// The outside PDF converter: where it is, whether it is a build that can make covers and
// contents (otherwise the program's own converter front, installed beside the program, is run
// in its place with the same arguments), and the argument list of one conversion.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/process.h"

namespace printing {

// The converter's path: the setting when it names an existing file, else "wkhtmltopdf" on
// the search path, else in /usr/bin or /usr/local/bin. Empty when there is none.
QString locateConverter(const QString &setting);

// Runs one program of the converter check and says how it ended; a `stopped` result ends the
// check.
using CheckRun = std::function<platform::ProcessResult(const QString &program, const QStringList &arguments,
                                                       int timeoutMs)>;

// True when the converter cannot make a cover page (a build without its patched engine):
// told by its version line, then by one tiny conversion with a cover, run through `run`.
// Found out once per program run for each path; nothing when the check was stopped (it is then
// asked again next time). Without `run`, the programs are run and waited for.
std::optional<bool> isReducedBuild(const QString &converter, const CheckRun &run);
bool isReducedBuild(const QString &converter);

// The converter front beside the program, empty when it is not installed.
QString converterFront();

// The program to start for the converter found: the front in place of a reduced build. Nothing
// when the check, run through `run`, was stopped.
std::optional<QString> programToRun(const QString &converter, const CheckRun &run);
QString programToRun(const QString &converter);

// What one conversion may take: the converter is stopped past this time, and gets no more
// memory than this address space (the front's Python, WeasyPrint and the layout thread's stack
// take about 1 GB of it to start; the budget of one PDF of the list keeps it below the rest).
inline constexpr int kConversionTimeMs = 10 * 60 * 1000;
inline constexpr qint64 kConverterAddressSpace = qint64(4) << 30;

struct PdfJob {
    bool wholeList = false;
    QString coverPage;   // full path; empty or missing: no cover
    QString inputPage;   // full path of the page to convert
    QString footerPage;  // full path; used only when it is a file
    QString outputName;  // file name of the PDF, shown in the footer of a whole list
    QString outputPath;
    QString tocTitle;
    QStringList allowedFolders;  // the only folders whose files the pages may show
};

// The converter's arguments, one whole argument each, never through a shell.
QStringList converterArguments(const PdfJob &job);

// Whether a conversion ended as it should: with code 0, or with the code wkhtmltopdf gives when
// the only fault was a load that failed or was refused (the PDF is made without that picture).
// Whether the PDF it wrote is whole is asked apart.
bool conversionEnded(const platform::ProcessResult &run);

// A file name made from a headword or title: the file-name rules of the program, then cut to
// one component (no separator, no leading dot), at most 120 characters before ".pdf".
QString pdfFileName(const QString &text);

// The name of one of the PDFs a list too long for one is made as: "Lexique.pdf", 2 gives
// "Lexique (2).pdf".
QString pdfPartName(const QString &pdfName, int number);

// The converter's words for a failure report: at most 200 characters, then "...".
QString shortenedOutput(const QString &text);

}  // namespace printing
