#include "printing/logic/pdf_failure.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/verbaro.h"
#include "printing/logic/pdf_converter.h"

namespace printing {

namespace {

// The code a shell gives for a program it cannot find or load: a converter that ran and said
// so is as missing as one that could not be started.
constexpr int kCommandNotFound = 127;

}  // namespace

QString converterCause(const platform::ProcessResult &run) {
    const QStringList lines = QString::fromLocal8Bit(run.errors + '\n' + run.output)
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    QStringList said;
    for (const QString &line : lines)
        if (line.trimmed().startsWith(QLatin1String("Error"), Qt::CaseInsensitive)) said << line.trimmed();
    if (said.isEmpty())
        for (auto it = lines.crbegin(); it != lines.crend() && said.isEmpty(); ++it)
            if (!it->trimmed().isEmpty()) said << it->trimmed();
    return said.join(QLatin1Char('\n'));
}

bool ranOutOfMemory(const platform::ProcessResult &run) {
    // Short of memory, the front's Python and the libraries it loads fail in their own words: an
    // allocation, a thread's stack, a library that cannot be mapped.
    static const QRegularExpression said(
        QStringLiteral("MemoryError|out of memory|Cannot allocate memory|bad_alloc|failed to allocate|"
                       "can't start new thread|cannot load library|cannot get parse buffer"),
        QRegularExpression::CaseInsensitiveOption);
    return run.started && !run.stopped && !run.timedOut && !(run.finished && run.exitCode == 0) &&
           said.match(QString::fromLocal8Bit(run.errors + '\n' + run.output)).hasMatch();
}

QString conversionFailureText(const Verbaro &app, const platform::ProcessResult &run) {
    // A converter stopped, or ended by its limits or a crash, is told in the user's words.
    if (run.started && run.stopped) return app.Msg_ConversionArretee;
    if (run.started && run.timedOut) return app.Msg_ConversionTropLongue;
    if (ranOutOfMemory(run)) return app.Msg_ConversionMemoire;
    if (run.started && !run.finished) return app.Msg_ConvertisseurInterrompu;
    const QString code = app.Str_Erreur + QStringLiteral(" : ") +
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
