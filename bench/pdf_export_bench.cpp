// Speed of the PDF export through the converter the program runs on this machine (its converter
// front in place of a wkhtmltopdf build that cannot make covers): the PDF of one entry and of
// 1,000 listed entries, read from a generated dictionary, assembled into the export's pages and
// converted with the program's arguments. In the same run, one bare `weasyprint` run of the same
// assembled page (the entry's page, the list's body page) is the floor.
// Counters: seconds per entry of the export and of the floor, and their ratio (goal: 1.3 or less),
// also of the best runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "app/verbaro.h"
#include "bench_dictionary.h"
#include "dictionary/file/properties_record.h"
#include "pages/definition_page.h"
#include "pages/picture_links.h"
#include "pages/printable_page.h"
#include "platform/process.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"
#include "printing/logic/pdf_converter.h"
#include "printing/logic/pdf_pages.h"

namespace {

// A picture in place of the program's own on the cover, drawn once into the temporary folder.
QString logoFile() {
    const QString path = platform::tempFilePath(QStringLiteral("verbaro3temp_logo.png"));
    if (!QFileInfo::exists(path)) {
        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        logo.save(path);
    }
    return path;
}

struct Entry {
    qint64 id = 0;
    QString mot, def, ref, notes;
};

// The application object with a default dictionary's options, the generated dictionary's
// entries in list order, and the converter the program would start.
struct ExportSetup {
    Verbaro app;
    QTemporaryDir documents;
    QString converter;
    std::vector<Entry> entries;

    ExportSetup() {
        platform::setResourcesFolder(QStringLiteral(VERBARO_BINARY_DIR));
        Verbaro::TraduisStr(2);
        dico::resetOptions(app, 0);
        app.Session = QStringLiteral("bench");
        app.Dico_Titre = QStringLiteral("Lexique de banc");
        app.Dico_Auteur = QStringLiteral("Banc d'essai");
        Verbaro::UpdateFooter();
        Verbaro::CreerPageFooter();

        bench::DictionarySpec spec;
        spec.name = QStringLiteral("verbaro_pdf_export_bench_1000.dico");
        spec.entries = 1000;
        spec.wordLength = 7;
        const QString path = bench::dictionaryPath(spec);
        app.DossierDuDico = QFileInfo(path).absolutePath();
        platform::Database db;
        db.open(path, bench::kKey);
        platform::Statement st = db.prepare(QStringLiteral(
            "SELECT ID, mot, def, ref, notes FROM Verbaro WHERE ID <> 1 ORDER BY mot_ascii, ID"));
        while (st.step()) {
            entries.push_back({st.int64(0), st.isNull(1) ? QString() : st.text(1),
                               st.isNull(2) ? QString() : st.text(2), st.isNull(3) ? QString() : st.text(3),
                               st.isNull(4) ? QString() : st.text(4)});
        }
        converter = printing::programToRun(printing::locateConverter(QString()));
    }

    printing::PdfJob job(bool wholeList, const QString &inputName, const QString &outputName) const {
        printing::PdfJob j;
        j.wholeList = wholeList;
        j.inputPage = platform::tempFilePath(inputName);
        if (wholeList) j.coverPage = platform::tempFilePath(QStringLiteral("verbaro3temp_cover.htm"));
        j.footerPage = platform::tempFilePath(QStringLiteral("verbaro3temp_footer.htm"));
        j.outputName = printing::pdfFileName(outputName);
        j.outputPath = QDir(documents.path()).filePath(j.outputName);
        j.tocTitle = app.Str_TOC;
        j.allowedFolders = {platform::privateTempFolder(), app.DossierDuDico, platform::resourcesFolder()};
        return j;
    }

    // The shown entry's PDF source page, as the window writes it beside its other copies.
    printing::PdfJob oneEntryPages(const Entry &e) const {
        const pages::PageOptions o = pages::PageOptions::fromApp(app);
        const pages::PrintableEntry entry{QString(),
                                          e.mot,
                                          QString(),
                                          Verbaro::ExtToHttp(e.def),
                                          Verbaro::ExtToHttp(e.ref),
                                          Verbaro::ExtToHttp(e.notes)};
        const QString name = Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), e.id);
        Verbaro::CreerPageHtml(name, pages::CSSforPrinting(o, QStringLiteral("right"), false) +
                                         pages::HTMLforPrinting(entry, pages::rowCaptions(app),
                                                                pages::dictionaryPrefix(app.DossierDuDico)) +
                                         QStringLiteral("</body></html>"));
        return job(false, name, e.mot);
    }

    // The cover and body pages of the first `count` listed entries, as the export command
    // writes them.
    printing::PdfJob listPages(int count) const {
        const pages::PageOptions o = pages::PageOptions::fromApp(app);
        printing::CoverContent cover;
        cover.author = app.Dico_Auteur;
        cover.title = app.Dico_Titre;
        cover.licence = Verbaro::ExtToHttp(app.Dico_Licence);
        cover.description = QStringLiteral("<p>Un dictionnaire de banc d'essai.</p>");
        cover.logoPath = logoFile();
        cover.builtWith = app.Str_BuiltWithVerbaro;
        cover.descriptionHeading = app.Str_DescriptionDico;
        Verbaro::CreerPageHtml(
            QStringLiteral("verbaro3temp_cover.htm"),
            printing::coverStyleSheet(o, QStringLiteral("100%"), QStringLiteral("24.7cm")) +
                printing::coverBody(cover));
        const printing::RowCaptions captions = printing::rowCaptions(app);
        const QString prefix = pages::dictionaryPrefix(app.DossierDuDico);
        QString body = printing::listBodyStart(o);
        for (int i = 0; i < count; ++i) {
            const Entry &e = entries.at(size_t(i));
            body += printing::entryRows(printing::listedEntry(e.id, e.mot, e.def, e.ref, e.notes, i),
                                        captions, prefix);
        }
        const QString name = QStringLiteral("verbaro3temp_bench_Lexique.htm");
        Verbaro::CreerPageHtml(name, body + printing::listBodyEnd());
        return job(true, name, app.Dico_Titre);
    }
};

ExportSetup &setup() {
    static ExportSetup s;
    return s;
}

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// The export of `count` entries (1: the shown entry's PDF) through the converter the program
// starts, and one bare `weasyprint` run of the same assembled page, turn about. The iteration
// time is the export's: the pages' assembly and the conversion.
void exportAgainstFloor(benchmark::State &state, int count) {
    ExportSetup &s = setup();
    if (s.converter.isEmpty() || int(s.entries.size()) < count) {
        state.SkipWithError("no PDF converter or too few entries");
        return;
    }
    const bool wholeList = count > 1;
    double exportTotal = 0, floorTotal = 0, exportBest = 0, floorBest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const printing::PdfJob job = wholeList ? s.listPages(count) : s.oneEntryPages(s.entries.front());
        QFile::remove(job.outputPath);
        const auto run = platform::runProcess(s.converter, printing::converterArguments(job));
        const double exportTime = seconds(timer);
        if (!run.finished || run.exitCode != 0 || !QFileInfo(job.outputPath).isFile()) {
            state.SkipWithError(run.errors.constData());
            return;
        }
        state.SetIterationTime(exportTime);
        exportTotal += exportTime;
        if (exportBest == 0 || exportTime < exportBest) exportBest = exportTime;

        const QString floorPdf = QDir(s.documents.path()).filePath(QStringLiteral("floor.pdf"));
        timer.restart();
        const auto floor = platform::runProcess(QStringLiteral("weasyprint"), {job.inputPage, floorPdf});
        const double floorTime = seconds(timer);
        floorTotal += floorTime;
        if (floorBest == 0 || floorTime < floorBest) floorBest = floorTime;
        if (!floor.finished || floor.exitCode != 0) {
            state.SkipWithError(floor.errors.constData());
            return;
        }
    }
    const double n = double(state.iterations()) * count;
    state.counters["export_s_per_entry"] = exportTotal / n;
    state.counters["floor_s_per_entry"] = floorTotal / n;
    state.counters["ratio"] = exportTotal / floorTotal;
    // The best of each, less disturbed by other work on the machine.
    state.counters["ratio_of_best"] = exportBest / floorBest;
}

void BM_PdfOfOneEntry(benchmark::State &state) { exportAgainstFloor(state, 1); }
BENCHMARK(BM_PdfOfOneEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PdfOfListedEntries(benchmark::State &state) { exportAgainstFloor(state, int(state.range(0))); }
BENCHMARK(BM_PdfOfListedEntries)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

int main(int argc, char **argv) {
    // The pages and the dictionary go into a temporary folder of this run, away from the
    // program's own temporary files.
    QTemporaryDir scratch;
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
