// Speed of the PDF export through the converter the program runs on this machine (its converter
// front in place of a wkhtmltopdf build that cannot make covers): the PDF of one entry and of
// 1,000 listed entries, read from a generated dictionary, assembled into the export's pages and
// converted with the program's arguments. In the same run, one bare `weasyprint` run of the same
// assembled page (the entry's page, the list's body page) is the floor.
// Counters: seconds per entry of the export and of the floor, and their ratio (goal: 1.3 or less),
// also of the best runs.
//
// BM_ConverterCost: what the converter spends on the list's PDF against the elements and the
// characters of its entries, which sets the budget of one PDF (printing::ListBudget): lists of
// ordinary entries (two short paragraphs, a bold and an italic word), of entries of many small
// elements (210 "<p>x") and of entries of long text (one paragraph of 7,500 characters of
// words), each of a few lengths, assembled as the export assembles them and converted once.
// Counters: the written elements and characters, the converter's peak resident memory and
// address space (MB) and its time (s). Measured on a 15-core machine while other builds ran
// (load 20 to 30), with WeasyPrint 57:
//   ordinary      1,000 / 2,500 / 5,000 entries: 15,000 / 37,500 / 75,000 elements, 0.42 / 1.04 /
//                 2.08 million characters: 425 / 956 / 1,837 MB resident, 1,362 / 1,788 / 2,732 MB
//                 of address space, 35 / 54 / 128 s;
//   small elements  100 / 250 / 500 entries: 22,000 / 55,000 / 110,000 elements: 594 / 1,386 /
//                 2,703 MB resident, 1,349 / 2,148 / 3,747 MB of address space, 27 / 70 / 201 s;
//   long text     100 / 300 / 900 entries: 0.77 / 2.31 / 6.93 million characters (1,200 / 3,600 /
//                 10,800 elements): 155 / 322 / 829 MB resident, 1,204 / 1,231 / 1,626 MB of
//                 address space, 18 / 39 / 142 s.
// So about 0.9 GB of address space to start (the layout thread's stack reserved among it), then
// 25 to 30 MB and 1.3 to 1.8 s per 1,000 elements, and about 0.11 MB and 14 to 22 s per
// 1,000,000 characters of text. One PDF's budget (kListElementBudget, kListCharacterBudget:
// 100,000 elements, or 12,000,000 characters, or shares of each adding to one) keeps the
// converter within about 3.5 GB of its 4 GB address space and, on this loaded machine, within
// about half of its 10 minutes. A list of 5,000 ordinary entries takes 0.92 of it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <limits>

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
#include "printing/logic/pdf_list_body.h"
#include "printing/logic/pdf_pages.h"

extern char **environ;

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
    qint64 elements = 0, characters = 0;  // of the last body page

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

    QStringList readable() const {
        return {platform::privateTempFolder(), app.DossierDuDico, platform::resourcesFolder()};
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
        j.allowedFolders = readable();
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

    // The cover and body pages of the first `count` listed entries (of the dictionary's, or of
    // `listed`), as the export command writes them.
    printing::PdfJob listPages(int count) { return listPages(entries, count); }
    printing::PdfJob listPages(const std::vector<Entry> &listed, int count) {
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
        const QString name = QStringLiteral("verbaro3temp_bench_Lexique.htm");
        printing::ListedEntries list;
        list.rowCount = [count] { return qint64(count); };
        list.idAt = [&listed](qint64 row) { return listed.at(size_t(row)).id; };
        list.headwordAt = [&listed](qint64 row) { return listed.at(size_t(row)).mot; };
        list.rows = [&](qint64, qint64 row) -> std::optional<QString> {
            const Entry &e = listed.at(size_t(row));
            return printing::entryRows(printing::listedEntry(e.id, e.mot, e.def, e.ref, e.notes, row),
                                       captions, prefix);
        };
        list.goOn = [](qint64) { return true; };
        // One PDF whatever its size: the benchmark measures the converter past the budget too.
        printing::writeListBody(
            list, printing::listBodyStart(o), {readable(), platform::privateTempFolder()},
            [&](int, const QString &page) {
                Verbaro::CreerPageHtml(name, page);
                elements = printing::writtenElements(page);
                characters = page.size();
            },
            printing::ListBudget(std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()));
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

// The converter run as the program runs it (within no limit here, to see what it takes), and
// what it took: its peak resident memory and address space, and its time.
struct ConverterRun {
    bool made = false;
    double seconds = 0, residentMB = 0, addressSpaceMB = 0;
};

// The peak address space of a running process, from its status ("VmPeak"), in kB; 0 once gone.
qint64 addressSpacePeakKB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:")) return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

ConverterRun runConverter(const QString &program, const QStringList &arguments) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &a : arguments) words.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ConverterRun r;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return r;
    // Its own peak, as it runs (the parent's rusage of its children keeps the largest child's).
    qint64 peak = 0;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) break;
        if (ended < 0) return r;
        peak = std::max(peak, addressSpacePeakKB(pid));
        QThread::msleep(20);
    }
    r.seconds = seconds(timer);
    r.residentMB = double(usage.ru_maxrss) / 1024;
    r.addressSpaceMB = double(peak) / 1024;
    r.made = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

enum class Kind { Ordinary, SmallElements, LongText };

// `count` listed entries of one kind.
std::vector<Entry> entriesOf(Kind kind, int count) {
    static const QStringList words = {
        QStringLiteral("maison"), QStringLiteral("chemin"),  QStringLiteral("du"),
        QStringLiteral("la"),     QStringLiteral("lumière"), QStringLiteral("soir"),
        QStringLiteral("ancien"), QStringLiteral("pour"),    QStringLiteral("rivière")};
    std::vector<Entry> listed;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.id = i + 2;
        e.mot = QStringLiteral("entree%1").arg(i, 5, 10, QLatin1Char('0'));
        switch (kind) {
            case Kind::Ordinary:
                e.def = QStringLiteral(
                            "<p>Le mot %1 se dit d'une chose <b>commune</b> que l'on trouve dans la maison, "
                            "près du feu, le soir venu.</p><p>Il s'emploie aussi, par extension, pour une "
                            "<i>personne</i> qui reste chez elle et n'aime guère sortir.</p>")
                            .arg(i);
                break;
            case Kind::SmallElements:
                e.def = QStringLiteral("<p>x").repeated(210);
                break;
            case Kind::LongText:
                e.def = QStringLiteral("<p>");
                for (int w = i; e.def.size() < 7500; ++w)
                    e.def += words.at(w % words.size()) + QLatin1Char(' ');
                e.def += QStringLiteral("</p>");
                break;
        }
        listed.push_back(e);
    }
    return listed;
}

// One list PDF of `count` entries of one kind, converted once per iteration.
void BM_ConverterCost(benchmark::State &state) {
    ExportSetup &s = setup();
    if (s.converter.isEmpty()) {
        state.SkipWithError("no PDF converter");
        return;
    }
    const std::vector<Entry> listed = entriesOf(Kind(state.range(0)), int(state.range(1)));
    const printing::PdfJob job = s.listPages(listed, int(listed.size()));
    ConverterRun worst;
    for (auto _ : state) {
        QFile::remove(job.outputPath);
        const ConverterRun run = runConverter(s.converter, printing::converterArguments(job));
        if (!run.made) {
            state.SkipWithError("the converter failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        worst.seconds = std::max(worst.seconds, run.seconds);
        worst.residentMB = std::max(worst.residentMB, run.residentMB);
        worst.addressSpaceMB = std::max(worst.addressSpaceMB, run.addressSpaceMB);
    }
    state.counters["elements"] = double(s.elements);
    state.counters["characters"] = double(s.characters);
    state.counters["resident_MB"] = worst.residentMB;
    state.counters["address_space_MB"] = worst.addressSpaceMB;
    state.counters["s"] = worst.seconds;
    state.counters["budget_share"] = double(s.elements) / printing::kListElementBudget +
                                     double(s.characters) / printing::kListCharacterBudget;
}
BENCHMARK(BM_ConverterCost)
    ->ArgNames({"kind", "entries"})
    ->Args({int(Kind::Ordinary), 1000})
    ->Args({int(Kind::Ordinary), 2500})
    ->Args({int(Kind::Ordinary), 5000})
    ->Args({int(Kind::SmallElements), 100})
    ->Args({int(Kind::SmallElements), 250})
    ->Args({int(Kind::SmallElements), 500})
    ->Args({int(Kind::LongText), 100})
    ->Args({int(Kind::LongText), 300})
    ->Args({int(Kind::LongText), 900})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// The list PDF as the export makes it: `entries` ordinary entries (two short paragraphs each)
// assembled into the cover and body pages, then converted with the program's arguments. The
// iteration time is the whole export's; counters: the assembly's and the conversion's seconds.
void BM_OrdinaryListExport(benchmark::State &state) {
    ExportSetup &s = setup();
    if (s.converter.isEmpty()) {
        state.SkipWithError("no PDF converter");
        return;
    }
    const std::vector<Entry> listed = entriesOf(Kind::Ordinary, int(state.range(0)));
    double assembly = 0, conversion = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const printing::PdfJob job = s.listPages(listed, int(listed.size()));
        const double assembled = seconds(timer);
        QFile::remove(job.outputPath);
        const auto run = platform::runProcess(s.converter, printing::converterArguments(job), -1);
        const double total = seconds(timer);
        if (!run.finished || run.exitCode != 0 || !QFileInfo(job.outputPath).isFile()) {
            state.SkipWithError(run.errors.constData());
            return;
        }
        state.SetIterationTime(total);
        assembly += assembled;
        conversion += total - assembled;
    }
    state.counters["assembly_s"] = assembly / double(state.iterations());
    state.counters["conversion_s"] = conversion / double(state.iterations());
}
BENCHMARK(BM_OrdinaryListExport)
    ->ArgName("entries")
    ->Arg(5000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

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
