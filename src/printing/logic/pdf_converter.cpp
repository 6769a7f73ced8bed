#include "printing/logic/pdf_converter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/verbaro.h"
#include "platform/resources_folder.h"

namespace printing {
namespace {

bool isFile(const QString &path) { return !path.trimmed().isEmpty() && QFileInfo(path).isFile(); }

// One small conversion with a cover: a reduced build refuses it. Nothing when stopped.
std::optional<bool> coverConversionWorks(const QString &converter, const CheckRun &run) {
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    auto write = [&dir](const QString &name) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write("<html><body><p>x</p></body></html>");
        return f.fileName();
    };
    const QString cover = write(QStringLiteral("cover.htm"));
    const QString page = write(QStringLiteral("page.htm"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    const auto r = run(converter,
                       {QStringLiteral("--quiet"), QStringLiteral("--disable-javascript"),
                        QStringLiteral("cover"), cover, page, out},
                       60000);
    if (r.stopped) return std::nullopt;
    return r.finished && r.exitCode == 0 && QFileInfo(out).size() > 0;
}

platform::ProcessResult runAndWait(const QString &program, const QStringList &arguments, int timeoutMs) {
    return platform::runProcess(program, arguments, timeoutMs);
}

}  // namespace

QString locateConverter(const QString &setting) {
    if (isFile(setting)) return setting;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
    if (!found.isEmpty()) return found;
    for (const char *folder : {"/usr/bin", "/usr/local/bin"}) {
        const QString path = QDir(QString::fromLatin1(folder)).filePath(QStringLiteral("wkhtmltopdf"));
        if (QFileInfo(path).isExecutable()) return path;
    }
    return {};
}

std::optional<bool> isReducedBuild(const QString &converter, const CheckRun &run) {
    static QHash<QString, bool> known;
    auto it = known.constFind(converter);
    if (it != known.constEnd()) return *it;
    bool reduced = true;
    const auto version = run(converter, {QStringLiteral("--version")}, 30000);
    if (version.stopped) return std::nullopt;
    // Only the builds with the patched engine say so, and only they make covers.
    if (version.finished && version.exitCode == 0 &&
        !QString::fromUtf8(version.output).contains(QStringLiteral("patched qt"), Qt::CaseInsensitive)) {
        const std::optional<bool> covers = coverConversionWorks(converter, run);
        if (!covers) return std::nullopt;
        reduced = !*covers;
    } else if (version.finished && version.exitCode == 0) {
        reduced = false;
    }
    known.insert(converter, reduced);
    return reduced;
}

bool isReducedBuild(const QString &converter) { return isReducedBuild(converter, runAndWait).value_or(true); }

QString converterFront() {
    const QString path = platform::resourceFile(QStringLiteral("verbaro-pdf"));
    return QFileInfo(path).isExecutable() ? path : QString();
}

std::optional<QString> programToRun(const QString &converter, const CheckRun &run) {
    const QString front = converterFront();
    if (front.isEmpty()) return converter;
    if (converter.isEmpty()) return front;
    const std::optional<bool> reduced = isReducedBuild(converter, run);
    if (!reduced) return std::nullopt;
    return *reduced ? front : converter;
}

QString programToRun(const QString &converter) { return *programToRun(converter, runAndWait); }

QStringList converterArguments(const PdfJob &job) {
    QStringList a = {QStringLiteral("--page-size"),
                     QStringLiteral("A4"),
                     QStringLiteral("--page-width"),
                     QStringLiteral("200mm"),
                     QStringLiteral("--margin-bottom"),
                     QStringLiteral("20mm"),
                     QStringLiteral("--margin-left"),
                     QStringLiteral("10mm"),
                     QStringLiteral("--margin-right"),
                     QStringLiteral("10mm"),
                     QStringLiteral("--margin-top"),
                     QStringLiteral("20mm"),
                     QStringLiteral("--zoom"),
                     QStringLiteral("1"),
                     QStringLiteral("--dpi"),
                     QStringLiteral("300"),
                     QStringLiteral("--disable-smart-shrinking")};
    // The pages need no script, may read local files only in the folders named (a load refused
    // leaves its picture out and does not stop the conversion) and nothing from the network: every
    // address outside goes to a proxy at a port no server can listen on, names not looked up.
    a << QStringLiteral("--disable-javascript") << QStringLiteral("--disable-local-file-access")
      << QStringLiteral("--load-error-handling") << QStringLiteral("ignore")
      << QStringLiteral("--load-media-error-handling") << QStringLiteral("ignore")
      << QStringLiteral("--proxy") << QStringLiteral("http://127.0.0.1:0")
      << QStringLiteral("--proxy-hostname-lookup");
    for (const QString &folder : job.allowedFolders)
        if (!folder.isEmpty()) a << QStringLiteral("--allow") << folder;
    const bool footer = isFile(job.footerPage);
    if (job.wholeList && isFile(job.coverPage)) a << QStringLiteral("cover") << job.coverPage;
    a << job.inputPage;
    if (job.wholeList && footer) {
        a << QStringLiteral("--footer-spacing") << QStringLiteral("10")
          << QStringLiteral("--footer-font-size") << QStringLiteral("8") << QStringLiteral("--footer-left")
          << job.outputName << QStringLiteral("--footer-right") << QStringLiteral("[page]");
    }
    if (!job.wholeList && footer) a << QStringLiteral("--footer-html") << job.footerPage;
    if (job.wholeList) {
        a << QStringLiteral("toc") << QStringLiteral("--toc-header-text") << job.tocTitle;
        if (footer) a << QStringLiteral("--footer-html") << job.footerPage;
    }
    a << job.outputPath;
    return a;
}

bool conversionEnded(const platform::ProcessResult &run) {
    if (!run.finished) return false;
    if (run.exitCode == 0) return true;
    // wkhtmltopdf ends with a code of its own when a load failed or was refused, whatever its
    // load options say, and says so on its last line. That forgives a picture or style sheet
    // left out, not the page itself (a missing or unreadable page is converted blank), nor any
    // other error (a PDF that could not be written or drawn).
    static const QRegularExpression loadsOnly(
        QStringLiteral("Exit with code \\d+ due to (?:http|network) error\\b[^\\n]*\\s*$"));
    static const QRegularExpression otherFault(QStringLiteral(
        "Failed loading page|QPainter::begin\\(\\): Returned false|Error: (?!Failed to load )"));
    const QString said = QString::fromLocal8Bit(run.errors);
    return loadsOnly.match(said).hasMatch() && !otherFault.match(said).hasMatch();
}

QString pdfFileName(const QString &text) {
    QString name = Verbaro::VerifieNomFichier(text);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.remove(QChar(0));
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    name = name.trimmed().left(120).trimmed();
    if (name.isEmpty()) name = QStringLiteral("document");
    return name + QStringLiteral(".pdf");
}

QString pdfPartName(const QString &pdfName, int number) {
    QString base = pdfName;
    if (base.endsWith(QLatin1String(".pdf"))) base.chop(4);
    return base + QStringLiteral(" (%1).pdf").arg(number);
}

QString shortenedOutput(const QString &text) {
    return text.size() > 200 ? text.left(200) + QStringLiteral("...") : text;
}

}  // namespace printing
