/*
 * Decides what follows the writing of the list's body pages: which notice to tell, which PDFs to
 * make and what to ask first. The plan's texts and names come from how the list ended and from its
 * number of parts. The parts are then converted in order through a callback, and the paths
 * gathered there can be turned into the closing message.
 */
#include "printing/logic/pdf_list_plan.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "printing/logic/pdf_converter.h"

namespace printing {

namespace {

// The first of the names and the last, an ellipsis between them when others lie between.
QString firstAndLast(const QStringList &names) {
    // Three names a, b, c give "a", an ellipsis and "c" on separate lines; two give no ellipsis,
    // and an empty list gives an empty text.
    QString text = names.value(0);
    if (names.size() > 2) text += QStringLiteral("\n\u2026");
    if (names.size() > 1) text += QLatin1Char('\n') + names.last();
    return text;
}

}  // namespace

ListPdfPlan planListPdf(const Verbaro &app, const ListBody &body, const QString &pdfName) {
    ListPdfPlan plan;
    switch (body.ending) {
        case ListEnding::Stopped:
            // The empty plan holds even when parts were already written.
            return plan;
        case ListEnding::Unreadable:
            plan.notice = app.Msg_OperationImpossible + QLatin1Char('\n') + app.Str_Erreur +
                          QStringLiteral(" -> ") + body.headword;
            break;
        case ListEnding::TooLarge:
            plan.notice = app.Msg_PdfEntreeTropGrande + QStringLiteral("\n\n") + body.headword;
            // With no part before the large entry, the notice stands alone and no PDF is named.
            if (body.parts > 0) plan.notice += QStringLiteral("\n\n") + app.Msg_PdfAvantConverties;
            break;
        case ListEnding::Made:
            break;
    }
    if (body.parts == 1) plan.pdfNames << pdfName;
    for (int number = 1; body.parts > 1 && number <= body.parts; ++number)
        plan.pdfNames << pdfPartName(pdfName, number);
    if (body.parts > 1)
        plan.question = app.Msg_PdfListeEnParties + QStringLiteral("\n\n") + firstAndLast(plan.pdfNames);
    return plan;
}

ListPdfsMade makeListPdfs(int parts, const std::function<std::optional<QString>(int number)> &make) {
    ListPdfsMade made;
    for (int number = 1; number <= parts; ++number) {
        const std::optional<QString> path = make(number);
        // The paths made so far are kept, but whole stays false; it also stays false for zero
        // parts.
        if (!path) return made;
        made.paths << *path;
    }
    made.whole = parts > 0;
    return made;
}

QString listSavedText(const Verbaro &app, const QStringList &paths) {
    if (paths.size() == 1) return app.Str_CheminFichier + QLatin1Char(' ') + paths.first();
    QStringList names;
    for (const QString &path : paths) names << QFileInfo(path).fileName();
    return app.Msg_PdfPartiesEnregistrees + QLatin1Char('\n') +
           QDir::toNativeSeparators(QFileInfo(paths.value(0)).absolutePath()) + QStringLiteral("\n\n") +
           firstAndLast(names);
}

}  // namespace printing
