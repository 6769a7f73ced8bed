// PDF of the shown entry and of the listed entries, and the converter they need. The pages
// are written into the private temporary folder; the converter (or the program's converter
// front in place of a reduced build) turns them into a PDF in the documents folder.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QUrl>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "dialogs/exportpdf.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/attachments/attachment_files.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "editing/logic/pictures_folder.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/progress_run.h"
#include "pages/field_limits.h"
#include "pages/script_free_copy.h"
#include "platform/database.h"
#include "platform/desktop.h"
#include "platform/process.h"
#include "platform/resources_folder.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"
#include "platform/widgets/builtin_pictures.h"
#include "printing/logic/pdf_converter.h"
#include "printing/logic/pdf_failure.h"
#include "printing/logic/pdf_list_body.h"
#include "printing/logic/pdf_list_plan.h"
#include "printing/logic/pdf_output.h"
#include "printing/logic/pdf_pages.h"

namespace {

QString menuTitle(QAction *item) { return Verbaro::EnleveEsperluette(item ? item->text() : QString()); }

void standardPointer() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

QString columnText(const platform::Statement &st, const char *name) {
    const int c = st.columnIndex(QLatin1String(name));
    if (c < 0) throw platform::DatabaseError(QStringLiteral("no such column: ") + QLatin1String(name));
    return st.isNull(c) ? QString() : st.text(c);
}

QByteArray columnBlob(const platform::Statement &st, const char *name) {
    const int c = st.columnIndex(QLatin1String(name));
    if (c < 0) throw platform::DatabaseError(QStringLiteral("no such column: ") + QLatin1String(name));
    return st.isNull(c) ? QByteArray() : st.blob(c);
}

// Writes the entry's picture file into the temporary folder, whole, unless the file of that name
// holds the whole picture already; false on failure.
bool keepPictureFile(const QByteArray &stored, const QImage &picture, const QString &fileName) {
    const dico::Copy status =
        dico::writeEntryPictureFile(stored, picture, fileName, dico::PictureFile::Whole).status;
    return status == dico::Copy::Written || status == dico::Copy::Existing;
}

// The program's picture for the cover, drawn once into the temporary folder.
QString logoFile() {
    return dico::savePictureToTempFile(platform::builtinPicture(QStringLiteral("verbaromin")).toImage(),
                                       QStringLiteral("verbaro3temp_logo.png"), "PNG")
        .path;
}

// A page for the converter is written out from its parse like the other copies: no script, and
// no local file outside the folders a converted page may read nor anything to fetch from
// elsewhere; its relative names are those of the temporary folder it is written in.
pages::CopyPlaces convertedPlaces() {
    return {editing::pdfReadableFolders(*App()), platform::privateTempFolder()};
}

QString convertible(const QString &page) { return pages::scriptFreeCopy(page, convertedPlaces()); }

// A file is asked about before it is written over.
bool mayWrite(const QString &path, const QString &title) {
    if (!QFileInfo::exists(path)) return true;
    const qint64 answer = askbox::ShowPrompt(
        title,
        QDir::toNativeSeparators(path) + QLatin1Char('\n') + App()->Str_Remplacer + QStringLiteral(" ?"),
        App()->Str_Oui, App()->Str_Non, QString(), QString());
    return answer == 1;
}

// The program that converts for the converter at `converter` (the converter front in place of a
// reduced build). Finding out runs the converter, once per program run, with the window alive:
// the busy bar shows (unless an export's box already does), the window repaints and Esc stops
// the check, which gives nothing.
std::optional<QString> converterProgram(frmmain &window, const QString &converter) {
    std::optional<mainwindow::ProgressRun> box;
    std::optional<app::LongRun> guard;
    auto run = [&](const QString &program, const QStringList &arguments, int timeoutMs) {
        if (!box && !guard) {
            if (window.GroupBoxProgression()->isVisible())
                guard.emplace(&window);
            else
                box.emplace(window, 3, App()->Msg_CheckingWkHTML, 0);
        }
        auto stop = [&] { return box ? box->escapePressed() : guard->escapePressed(); };
        return platform::runProcessResponsive(program, arguments, QString(), stop, timeoutMs);
    };
    return printing::programToRun(converter, run);
}

}  // namespace

bool frmmain::TesteWkHtmlToPdf() {
    Verbaro *app = App();
    if (!app->Path_wkhtmltopdf.isEmpty() && !Verbaro::TestePath(app->Path_wkhtmltopdf.trimmed()).isEmpty())
        return true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    InitialiseProgressionBox(3, app->Msg_CheckingWkHTML, true);
    AfficheProgressionBox(3, app->Msg_CheckingWkHTML, true);
    AfficheProgressionBox(3, app->Msg_CheckingWkHTML, true);
    const QString found = printing::locateConverter(QString());
    if (!found.isEmpty()) {
        FermeProgressionBox(3, true);
        app->Path_wkhtmltopdf = found;
        Verbaro::SauveParametres();
        return true;
    }
    standardPointer();
    FermeProgressionBox(3, true);
    infobox::ShowPrompt(menuTitle(MIDefPDF()), printing::converterMissingText(*app), 0, 0, 300);
    app->Path_wkhtmltopdf.clear();
    Verbaro::SauveParametres();
    return false;
}

namespace {

// Opens a PDF made. Where the file was saved is told whenever the desktop did not show it (no
// opener, or nothing on the machine to open a PDF with): `savedText`, by default its path.
void showPdf(frmmain &window, const QString &pdfPath, const QString &savedText = QString()) {
    const QString title = menuTitle(window.MIDefPDF());
    // The opener's answer is awaited here, the window drawn meanwhile, so that it is told with
    // this PDF and never inside a later one.
    platform::OpenerAnswer shown;
    bool closing = false;
    {
        app::LongRun busy(&window);
        shown = platform::showFileWithDefaultApplication(pdfPath, platform::kOpenerAnswerMs, [&busy] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
            return !busy.closeRequested();
        });
        closing = busy.closeRequested();
    }
    if (shown == platform::OpenerAnswer::NotShown && !closing)
        infobox::ShowPrompt(
            title, savedText.isEmpty() ? App()->Str_CheminFichier + QLatin1Char(' ') + pdfPath : savedText, 0,
            0, 210);
}

// How a PDF's run went: refused or given up before the converter ran, or ended (whether it left a
// whole PDF is `made`), or not ended (stopped, failed: told).
struct PdfRun {
    bool ended = false;
    bool made = false;
    QString path;  // the PDF's path in the documents folder
};

// The converter run on one page (the shown entry's PDF source page, or one body page of the list
// with its cover, contents and footers) into the PDF `pdfName` of the documents folder. While
// it runs, the progress box shows the PDF's name and Esc stops it. The PDF is opened when
// `open` says so.
PdfRun convertPage(frmmain &window, const QString &sourcePage, bool wholeList, const QString &pdfName,
                   bool open) {
    Verbaro *app = App();
    const QString title = menuTitle(window.MIDefPDF());
    PdfRun result;
    if (!app->Redacteur && !app->Dico_Imprimer) {
        infobox::ShowPrompt(title, app->Msg_FonctionInterdite);
        return result;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!window.TesteWkHtmlToPdf()) return result;

    printing::PdfJob job;
    job.wholeList = wholeList;
    job.inputPage = platform::tempFilePath(sourcePage);
    if (wholeList) job.coverPage = platform::tempFilePath(QStringLiteral("verbaro3temp_cover.htm"));
    job.footerPage = platform::tempFilePath(QStringLiteral("verbaro3temp_footer.htm"));
    const QString documents = platform::specialFolder(platform::SpecialFolder::Documents);
    if (!documents.isEmpty()) QDir().mkpath(documents);  // a new user may have none yet
    if (job.inputPage.isEmpty() || documents.isEmpty() || !QFileInfo(job.inputPage).isFile() ||
        !QFileInfo(documents).isDir()) {
        standardPointer();
        infobox::ShowPrompt(title, app->Msg_OperationImpossible + QLatin1Char('\n') + job.inputPage +
                                       QLatin1Char(' ') + app->Str_Ou + QLatin1Char(' ') + documents +
                                       QStringLiteral(" :  ") + app->Msg_FichierIntrouvable);
        return result;
    }
    job.outputName = pdfName;
    job.outputPath = QDir(documents).filePath(job.outputName);
    job.tocTitle = app->Str_TOC;
    job.allowedFolders = editing::pdfReadableFolders(*app);
    if (!mayWrite(job.outputPath, title)) {
        standardPointer();
        return result;
    }

    const std::optional<QString> converter = converterProgram(window, app->Path_wkhtmltopdf);
    if (!converter) {  // the user stopped the converter's check
        standardPointer();
        return result;
    }
    if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString program = *converter;
    // The converter writes beside the PDF; the PDF takes its name only once whole.
    const QString pdfPath = job.outputPath;
    const printing::WorkingPdf working(pdfPath);
    job.outputPath = working.path();
    platform::ProcessResult run;
    bool closing = false;
    {
        // The window repaints and its commands wait; Esc, and a request to close the window or
        // quit, stop the converter (the window then closes). The converter runs within its memory
        // and time. The progress box names the PDF being made.
        app::LongRun busy(&window);
        const bool boxShown = !window.GroupBoxProgression()->isVisible();
        if (boxShown)
            window.InitialiseProgressionBox(3, pdfName + QStringLiteral("  ") + app->Msg_PressESCshort,
                                            false);
        run =
            platform::runProcessResponsive(program, printing::converterArguments(job), QString(),
                                           [&busy] { return busy.escapePressed() || busy.closeRequested(); },
                                           printing::kConversionTimeMs, {printing::kConverterAddressSpace});
        closing = busy.closeRequested();
        if (boxShown) window.FermeProgressionBox(3, false);
    }
    result.ended = printing::conversionEnded(run);
    result.made = printing::keepConvertedPdf(job.outputPath, pdfPath, result.ended);
    result.path = pdfPath;
    standardPointer();
    if (!result.ended) {
        if (!closing) infobox::ShowPrompt(title, printing::conversionFailureText(*app, run), 0, 0, 330);
        return result;
    }
    if (!result.made) {
        infobox::ShowPrompt(app->Str_Erreur, printing::pdfMissingText(*app, pdfPath));
    } else if (open) {
        showPdf(window, pdfPath);
    }
    return result;
}

}  // namespace

void frmmain::HTMLtoPDF(const QString &sourcePage, bool wholeList, qint64 entryId) {
    Verbaro *app = App();
    const QString page = wholeList ? sourcePage : Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), entryId);
    const QString name = printing::pdfFileName(wholeList ? app->Dico_Titre : ChampMot()->text());
    const PdfRun run = convertPage(*this, page, wholeList, name, true);
    if (run.ended && !wholeList && app->CurrentID == 1) RefreshDico(entryId);
}

void frmmain::SupprimeCeFichierTmp(const QString &fileName) { platform::removeTempFile(fileName); }

QString frmmain::InsereDefDico(qint64 entryId, qint64 position) {
    Verbaro *app = App();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    printing::EntryPieces e;
    QByteArray picture;
    QString pictureName;
    try {
        platform::Statement st = app->DB->prepare(QStringLiteral("SELECT * FROM Verbaro WHERE ID = ?"));
        st.bind(1, entryId);
        if (!st.step()) throw platform::DatabaseError(QStringLiteral("no entry %1").arg(entryId));
        QString def = columnText(st, "def"), ref = columnText(st, "ref"), notes = columnText(st, "notes");
        // An entry too large to lay out prints as the page that says so, as it is shown.
        const QString mot = columnText(st, "mot");
        const pages::Oversize why = pages::oversize(mot, def, ref, notes);
        if (why != pages::Oversize::None) {
            def = pages::entryTooLargeParagraph(*app, why);
            ref.clear();
            notes.clear();
        }
        e = printing::listedEntry(entryId, pages::shownHeadword(mot), def, ref, notes, position);
        picture = columnBlob(st, "img");
        pictureName = columnText(st, "imgname");
    } catch (const platform::DatabaseError &error) {
        standardPointer();
        dico::showBox(dico::databaseErrorBox(*app, error));
        return QStringLiteral("STOP");
    }
    const qint64 divisor = e.definition.isEmpty() ? 1 : 3;
    if (!picture.isEmpty()) {
        const QString file = Verbaro::AssigneTempName(QStringLiteral("jpg"), entryId);
        ImgWell()->clear();
        const QImage decoded = dico::readStoredPicture(picture, shownPictureBound());
        if (!decoded.isNull()) ImgInDef = decoded;
        if (decoded.isNull() || !keepPictureFile(picture, decoded, file)) {
            // The entry prints without its picture.
            standardPointer();
            infobox::ShowPrompt(
                Verbaro::EnleveEsperluette(app->Str_Definition),
                app->Msg_OperationImpossible + QStringLiteral("\nImage could not be loaded from database."));
            app->ImgFileName.clear();
        } else {
            ImgWell()->setPixmap(QPixmap::fromImage(decoded));
            e.pictureSize = RetourneTailleImgPDF(decoded, 190, 287, divisor);
            e.pictureFile = file;
            app->ImgFileName = pictureName;
        }
    } else {
        ImgWell()->clear();
        app->ImgFileName.clear();
    }
    const QString rows = HTMLforPDF(entryId, e.pictureFile, e.heading, e.pictureSize, e.pictureAlign,
                                    e.definition, e.references, e.notes, true, position);
    standardPointer();
    return rows;
}

QString frmmain::HTMLforPDF(qint64 entryId, const QString &pictureSource, const QString &heading,
                            const QString &pictureSize, const QString &pictureAlign,
                            const QString &definition, const QString &references, const QString &notes, bool,
                            qint64 position) {
    const printing::EntryPieces e{entryId,    pictureSource, heading, pictureSize, pictureAlign,
                                  definition, references,    notes,   position};
    return printing::entryRows(e, printing::rowCaptions(*App()), PathDuDico);
}

QString frmmain::CSSforCover(const QString &width, const QString &height) {
    return printing::coverStyleSheet(pages::PageOptions::fromApp(*App()), width, height);
}

QString frmmain::DarkestColor(const QString &a, const QString &b) { return printing::darkestColor(a, b); }
QString frmmain::LightestColor(const QString &a, const QString &b) { return printing::lightestColor(a, b); }

void frmmain::RunFullExportPDF() {
    Verbaro *app = App();
    if (!app->DB || exportRunning_) return;
    raise();
    activateWindow();

    // The properties row: its description and picture make the cover.
    QString description;
    QByteArray picture;
    QString pictureName;
    try {
        platform::Statement st = app->DB->prepare(QStringLiteral("SELECT * FROM Verbaro WHERE ID = 1"));
        if (st.step()) {
            description = columnText(st, "def");
            picture = columnBlob(st, "img");
            pictureName = columnText(st, "imgname");
        }
    } catch (const platform::DatabaseError &error) {
        standardPointer();
        dico::showBox(dico::databaseErrorBox(*app, error));
        return;
    }
    exportRunning_ = true;
    printing::CoverContent cover;
    if (!picture.isEmpty()) {
        const QString file = Verbaro::AssigneTempName(QStringLiteral("jpg"), 1);
        ImgWell()->clear();
        const QImage decoded = dico::readStoredPicture(picture, shownPictureBound());
        if (!decoded.isNull()) {
            ImgInDef = decoded;
            ImgWell()->setPixmap(QPixmap::fromImage(decoded));
            cover.pictureSize = RetourneTailleImgPDF(decoded, 190, 287, 3);
            if (keepPictureFile(picture, decoded, file)) app->ImgFileName = pictureName;
        }
        if (!app->ImgFileName.isEmpty() && !ImgWell()->pixmap().isNull()) cover.pictureFile = file;
        standardPointer();
    } else {
        ImgWell()->clear();
        app->ImgFileName.clear();
    }
    cover.author = app->Dico_Auteur;
    cover.title = app->Dico_Titre;
    cover.licence = Verbaro::ExtToHttp(app->Dico_Licence);
    cover.description = Verbaro::ExtToHttp(description);
    cover.logoPath = logoFile();
    cover.builtWith = app->Str_BuiltWithVerbaro;
    cover.descriptionHeading = app->Str_DescriptionDico;
    Verbaro::CreerPageHtml(QStringLiteral("verbaro3temp_cover.htm"),
                           convertible(CSSforCover(QStringLiteral("100%"), QStringLiteral("24.7cm")) +
                                       printing::coverBody(cover)));

    // Each entry is written out on its own from its parse, bounded as every page is, and taken
    // into a PDF while the converter can lay that PDF out; a longer list comes out as several.
    const QString bodyName = QStringLiteral("verbaro3temp_") + app->Session + QLatin1Char('_') +
                             Verbaro::VerifieNomFichier(app->Dico_Titre);
    const auto partPage = [&bodyName](int number) {
        return bodyName + (number > 1 ? QStringLiteral("_%1").arg(number) : QString()) +
               QStringLiteral(".htm");
    };
    const QString caption = menuTitle(ExporterPDF());
    const auto headwordAt = [this](qint64 row) {
        return listModel_
            ->data(listModel_->index(int(row), mainwindow::EntryListModel::HeadwordColumn), Qt::DisplayRole)
            .toString();
    };
    printing::ListBody body;
    {
        mainwindow::ProgressRun run(*this, 1, caption, listModel_->rowCount());
        printing::ListedEntries list;
        list.rowCount = [this] { return qint64(listModel_->rowCount()); };
        list.idAt = [this](qint64 row) { return listModel_->idAt(int(row)); };
        list.headwordAt = headwordAt;
        list.rows = [this](qint64 id, qint64 row) -> std::optional<QString> {
            const QString rows = InsereDefDico(id, row);
            if (rows == QLatin1String("STOP")) return std::nullopt;
            return rows;
        };
        list.goOn = [&](qint64 row) {
            QCoreApplication::processEvents();
            if (run.escapePressed()) {
                const qint64 answer =
                    askbox::ShowPrompt(caption,
                                       QString::number(row) + QStringLiteral(" / ") +
                                           QString::number(listModel_->rowCount() - 1) + QLatin1Char(' ') +
                                           app->Str_Entrees + QLatin1Char('\n') + app->Msg_ArreterOperation,
                                       QString(), app->Str_Oui, app->Str_Non, QString(), 1, 180);
                if (answer == 2) {
                    run.hideFrame();
                    update();
                    return false;
                }
                if (answer == 3) update();
            }
            run.show(row);
            return true;
        };
        body = printing::writeListBody(
            list, printing::listBodyStart(pages::PageOptions::fromApp(*app)), convertedPlaces(),
            [&partPage](int number, const QString &page) { Verbaro::CreerPageHtml(partPage(number), page); });
        run.close();
    }
    standardPointer();
    const printing::ListPdfPlan plan =
        printing::planListPdf(*app, body, printing::pdfFileName(app->Dico_Titre));
    if (!plan.notice.isEmpty()) infobox::ShowPrompt(caption, plan.notice, 0, 0, 300);
    if (!plan.pdfNames.isEmpty() &&
        (plan.question.isEmpty() || askbox::ShowPrompt(caption, plan.question, app->Str_Oui, app->Str_Non,
                                                       QString(), QString(), 0, 300) == 1)) {
        // Each PDF whole with its cover, contents and footers, one after the other; the first is
        // opened once all are made.
        const printing::ListPdfsMade made =
            printing::makeListPdfs(int(plan.pdfNames.size()), [&](int number) -> std::optional<QString> {
                const PdfRun run =
                    convertPage(*this, partPage(number), true, plan.pdfNames.at(number - 1), false);
                if (!run.made) return std::nullopt;
                return run.path;
            });
        if (made.whole) showPdf(*this, made.paths.first(), printing::listSavedText(*app, made.paths));
    }
    SupprimeTempFiles();
    exportRunning_ = false;
    AfficheDef();
    standardPointer();
}

namespace {

// Outside editor mode, a dictionary that does not allow exports gets only the refusal.
bool refusesPdfExport() {
    const Verbaro *app = App();
    if (app->Redacteur || app->Dico_Exporter) return false;
    infobox::ShowPrompt(Verbaro::EnleveEsperluette(app->Str_ExporterPDF), app->Msg_FonctionInterdite);
    return true;
}

}  // namespace

bool frmmain::_ExporterPDF_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    if (refusesPdfExport()) return true;
    if (!TesteWkHtmlToPdf()) return true;
    if (!app->LastRequete.isEmpty() || BarreABCisON()) {
        const qint64 answer =
            askbox::ShowPrompt(app->Str_ExporterPDF,
                               app->Str_SelectionEnCours + QLatin1Char('\n') + app->Str_OuiExportPDF +
                                   QLatin1Char('\n') + app->Str_NonExportPDF,
                               app->Str_Oui, app->Str_Non, QString(), app->Str_Annuler);
        standardPointer();
        if (answer == 4) return true;
        if (answer == 2) RefreshDico(app->CurrentID);
    }
    // The export starts from the options window's Export button, for the dictionary open now:
    // the window closes with it, and Export exports nothing once another one is open or once
    // the right to export is gone.
    const bool opened = exportpdf::Opened() != nullptr;
    exportpdf *window = exportpdf::Instance(toolWindowOpening(ExporterPDF()));
    if (opened) return true;
    connect(window, &exportpdf::exportRequested, this, [this, dictionary = dico::markOfOpenDictionary(*app)] {
        if (dico::stillOpenOrSay(dictionary) && !refusesPdfExport()) RunFullExportPDF();
    });
    connect(window, &exportpdf::cancelled, this, [this] { activateWindow(); });
    return true;
}
