#include "printing/logic/pdf_failure.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/verbaro.h"
#include "printing/logic/pdf_converter.h"

namespace printing {

namespace {

// The code a shell gives for a program it cannot find or load: a converter that ran and said
// so is as missing as one that could not be started.
constexpr int kCommandNotFound = 127;

// What the converter wrote, its error output first, a line each.
QStringList converterLines(const platform::ProcessResult &run) {
    return QString::fromLocal8Bit(run.errors + '\n' + run.output)
        .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

}  // namespace

QString converterCause(const platform::ProcessResult &run) {
    const QStringList lines = converterLines(run);
    QStringList said;
    for (const QString &line : lines)
        if (line.trimmed().startsWith(QLatin1String("Error"), Qt::CaseInsensitive)) said << line.trimmed();
    if (said.isEmpty())
        for (auto it = lines.crbegin(); it != lines.crend() && said.isEmpty(); ++it)
            if (!it->trimmed().isEmpty()) said << it->trimmed();
    return said.join(QLatin1Char('\n'));
}

bool ranOutOfMemory(const platform::ProcessResult &run) {
    if (!run.started || run.stopped || run.timedOut || (run.finished && run.exitCode == 0)) return false;
    // Killed by neither its caller nor itself while it ran within a memory limit: the system ends
    // a program past the memory it may have so.
    if (!run.finished && run.addressSpaceLimit > 0 && run.endSignal == SIGKILL) return true;
    // The converter's own reports ("Error: ...", "Warning: ..."), each on one line, may quote the
    // page (an address, a picture's name): they are not read for memory. The front says a want
    // of memory on a line of its own, the one line of its name that counts (no other line the
    // front writes is read for words); short of memory, the loader, Python and the libraries
    // they load fail in their own words, wherever the memory ran out (a segment that cannot be
    // mapped, an allocation, a thread's stack). Either ending (an error or a crash) counts.
    static const QRegularExpression report(QStringLiteral("^(error|warning|verbaro-pdf)\\s*:"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression said(
        QStringLiteral(
            "failed to map|cannot map|MemoryError|out of memory|memory exhausted|not enough memory|"
            "bad_alloc|(failed|unable|cannot|could not|can't) (to )?allocate|can't start new thread|"
            "Error creating thread|cannot create thread|cannot get parse buffer|") +
            QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(ENOMEM))),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : converterLines(run)) {
        const QString text = line.trimmed();
        if (text == QLatin1String(kFrontOutOfMemory)) return true;
        if (!report.match(text).hasMatch() && said.match(text).hasMatch()) return true;
    }
    return false;
}

QString conversionFailureText(const Verbaro &app, const platform::ProcessResult &run) {
    // A converter stopped, or ended by its limits or a crash, is told in the user's words.
    if (run.started && run.stopped) return app.Msg_ConversionArretee;
    if (run.started && run.timedOut) return app.Msg_ConversionTropLongue;
    if (ranOutOfMemory(run)) return app.Msg_ConversionMemoire;
    if (run.started && !run.finished) return app.Msg_ConvertisseurInterrompu;
    const QString code = app.LabelColon(app.Str_Erreur) +
                         QString::number(run.started ? run.exitCode : kCommandNotFound);
    if (!run.started)
        return app.Msg_OperationImpossible + QStringLiteral("\n\n") + app.Msg_wkhtmltopdf_127 +
               QStringLiteral("\n\n") + code + QLatin1Char('\n') + shortenedOutput(run.errorText);
    QString text = app.Msg_OperationImpossible + QStringLiteral("\n\n") + code + QLatin1Char('\n') +
                   shortenedOutput(converterCause(run));
    if (run.finished && run.exitCode == kCommandNotFound)
        text += QStringLiteral("\n\n") + app.Msg_wkhtmltopdf_127;
    return text;
}

QString converterMissingText(const Verbaro &app) {
    return app.Msg_OperationImpossible + QStringLiteral("\n\n") +
           QStringLiteral("wkhtmltopdf (/usr/bin, /usr/local/bin)\n") +
           QStringLiteral("No such file or directory\n") + app.Msg_wkhtmltopdf_127;
}

QString pdfMissingText(const Verbaro &app, const QString &pdfPath) {
    return app.Msg_OperationImpossible + QLatin1Char('\n') + pdfPath + QStringLiteral(" :  ") +
           app.Msg_FichierIntrouvable;
}

}  // namespace printing
