// The three copies of the shown entry's page written beside its attachments (browser copy,
// PDF source page, print page) when their commands ask for them, and the commands that open
// them in the default browser.
#include <QAction>
#include <QFileInfo>
#include <QUrl>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/attachments/attachment_files.h"
#include "editing/logic/pictures_folder.h"
#include "mainwindow/frmmain.h"
#include "pages/nesting_bound.h"
#include "pages/printable_page.h"
#include "pages/script_free_copy.h"
#include "platform/desktop.h"
#include "platform/temp_folder.h"

namespace {

// Opens one of the shown entry's copies in the default browser, when editor mode or the
// dictionary's print right allows it.
void openCopyInBrowser(const QString &fileName, QAction *titleItem) {
    const QString title = Verbaro::EnleveEsperluette(titleItem ? titleItem->text() : QString());
    if (!App()->Redacteur && !App()->Dico_Imprimer) {
        infobox::ShowPrompt(title, App()->Msg_FonctionInterdite);
        return;
    }
    const QString path = platform::tempFilePath(fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        infobox::ShowPrompt(title, App()->Msg_OperationImpossible + QLatin1Char('\n') +
                                       (path.isEmpty() ? fileName : path) + QStringLiteral(" :  ") +
                                       App()->Msg_FichierIntrouvable);
        return;
    }
    QString error;
    if (!App()->OpenOnDesktop(QUrl::fromLocalFile(path), &error))
        infobox::ShowPrompt(title,
                            App()->Msg_ErreurBrowser + QStringLiteral("\n\n") + App()->LabelColon(App()->Str_Erreur) + error,
                            0, 0, 300);
}

}  // namespace

void frmmain::keepPageCopies(qint64 id, const QString &definition, const QString &references,
                             const QString &notes, const QString &headword, const QString &alignment,
                             qint64 divisor) {
    mainwindow::ShownCopies &kept = shownCopies;
    kept = {id, definition, references, notes, headword, alignment, {}, pictureSizeAttr_};
    if (!ImgWell()->pixmap().isNull() && !pictureTempPath_.isEmpty()) {
        kept.pictureSize = RetourneTailleImgPDF(ImgInDef, 190, 287, divisor);
        kept.pictureFile = QFileInfo(pictureTempPath_).fileName();
    }
}

void frmmain::writePageCopy(PageCopy copy) {
    finishShownPage();  // the copies are of the page of the entry shown, once it is built
    const mainwindow::ShownCopies &kept = shownCopies;
    if (kept.id == 0) return;
    // The copies are read by the browser and the PDF converter: they are written out anew from the
    // page's parse, with no script, and name no local file outside the folders the one reading
    // them may read (the dictionary's pictures folder, not the rest of its folder) and nothing to
    // fetch from elsewhere; a policy in their head lets them run no script (the print copy runs
    // only its own print call). Their fields are those the shown page holds, within the bound
    // of its parse: the copies parse them in a moment, with no bounding of their own. The
    // dictionary's footer, its own markup, is bounded as any field.
    const pages::CopyPlaces places =
        copy == PageCopy::PdfSource
            ? pages::CopyPlaces{editing::pdfReadableFolders(*App()), platform::privateTempFolder()}
            : pages::CopyPlaces{editing::pageReadableFolders(*App()), platform::privateTempFolder()};
    constexpr pages::FieldsBound bounded = pages::FieldsBound::Yes;
    if (copy == PageCopy::Browser) {
        Verbaro::CreerPageHtml(Verbaro::AssigneTempName(QStringLiteral("html"), kept.id),
                               pages::scriptFreeCopy(contenuweb, places, {}, bounded));
        return;
    }
    const pages::PrintableEntry entry{kept.pictureFile,
                                      kept.headword,
                                      kept.pictureSize,
                                      Verbaro::ExtToHttp(kept.definition),
                                      Verbaro::ExtToHttp(kept.references),
                                      Verbaro::ExtToHttp(kept.notes)};
    const QString page = CSSforPrinting(kept.alignment, false) +
                         pages::HTMLforPrinting(entry, pages::rowCaptions(*App()), PathDuDico, bounded);
    if (copy == PageCopy::PdfSource) {
        Verbaro::CreerPageHtml(
            Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), kept.id),
            pages::scriptFreeCopy(page + QStringLiteral("</body></html>"), places, {}, bounded));
        return;
    }
    const QString print = QStringLiteral("window.print();");
    Verbaro::CreerPageHtml(Verbaro::AssigneTempName(QStringLiteral("htm"), kept.id),
                           pages::scriptFreeCopy(page + pages::boundedDefinition(App()->Dico_Footer).html,
                                                 places, print, bounded) +
                               QStringLiteral("<script type='text/javascript'>") + print +
                               QStringLiteral("</script>"));
}

void frmmain::writePageCopies() {
    for (PageCopy copy : {PageCopy::Browser, PageCopy::Print, PageCopy::PdfSource}) writePageCopy(copy);
}

QString frmmain::CSSforPrinting(const QString &pictureAlign, bool pdfBody) {
    return pages::CSSforPrinting(pages::PageOptions::fromApp(*App()), pictureAlign, pdfBody);
}

QString frmmain::HTMLforPrinting(qint64, const QString &pictureSource, const QString &headword,
                                 const QString &pictureSize, const QString &, const QString &definition,
                                 const QString &references, const QString &notes, bool) {
    // The picture's side is the style sheet's; the entry's ID plays no part.
    const pages::PrintableEntry entry{pictureSource, headword, pictureSize, definition, references, notes};
    // The copies live in the private temporary folder: the fields' picture links are made absolute
    // so that the pictures of the dictionary's folder show in the printed and converted page.
    return pages::HTMLforPrinting(entry, pages::rowCaptions(*App()), PathDuDico);
}

QString frmmain::RetourneTailleImgPDF(const QImage &picture, qint64 a, qint64 b, qint64 c) {
    return dico::RetourneTailleImgPDF(picture.size(), a, b, c);
}

void frmmain::PrintThisDef() {
    if (App()->Redacteur || App()->Dico_Imprimer) writePageCopy(PageCopy::Print);
    openCopyInBrowser(Verbaro::AssigneTempName(QStringLiteral("htm"), App()->CurrentID),
                      MIImprimerDefinition());
}

void frmmain::AfficheDansNavigateur() {
    if (App()->Redacteur || App()->Dico_Imprimer) writePageCopy(PageCopy::Browser);
    openCopyInBrowser(Verbaro::AssigneTempName(QStringLiteral("html"), App()->CurrentID),
                      MIAfficherDansNavigateur());
}
