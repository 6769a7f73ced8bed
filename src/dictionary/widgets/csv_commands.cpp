/*
 * Runs the CSV export and import commands around the widget-free code that does the reading and
 * writing. ExportCsv asks first, collects the records under a progress run, then asks for a file
 * and writes it, with a report when some entries are listed as unfaithful. Import takes two steps:
 * ImportCsvCommand checks the chosen file and leaves its text in app.csv, then the runImport hook
 * leads to ImporteDefs, which cuts that text into records, asks how to treat duplicates and
 * imports them. Both runs poll for Esc through EventPump, show their boxes through RunCursor, and
 * note a request to close the window in RunState, acting on it only once the run has ended.
 */
#include "dictionary/widgets/csv_commands.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_export.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/csv/csv_texts.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "platform/whole_file.h"
#include "platform/widgets/input_guard.h"
#include "platform/widgets/wait_cursor.h"

namespace dico {

namespace {

const QString kCsvFilter = QStringLiteral("CSV File (*.csv)");

// Calls a hook, or does nothing when it is empty. An empty hook then yields the default value of
// its return type: false for a bool, an empty text for a QString. Callers rely on this, so a
// missing isEditingEntry reads as "not editing".
template <typename F, typename... Args>
auto call(const F &hook, Args &&...args) {
    using R = decltype(hook(std::forward<Args>(args)...));
    if (hook) return hook(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}

// The wait pointer of a run. The boxes the run shows appear with the standard pointer and
// give the wait pointer back when they close.
class RunCursor {
public:
    // Registers itself as the running cursor so that box() and ask() find it without being passed
    // one. There is a single slot, which the destructor empties, so two of these must not overlap.
    RunCursor() { current() = this; }
    ~RunCursor() { current() = nullptr; }
    RunCursor(const RunCursor &) = delete;
    RunCursor &operator=(const RunCursor &) = delete;
    void release() { cursor_.release(); }
    static RunCursor *&current() {
        static RunCursor *running = nullptr;
        return running;
    }
    // Runs f with the standard pointer.
    template <typename F>
    static auto standard(const F &f) {
        // Without a run in progress this is null and f is simply called, which is why box() and
        // ask() also serve before and after a run.
        RunCursor *run = current();
        if (run) run->cursor_.release();
        // A void result cannot be held in a variable, so the two cases are split; the other branch
        // keeps the answer while the wait pointer is put back.
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            if (run) run->cursor_.resume();
        } else {
            auto result = f();
            if (run) run->cursor_.resume();
            return result;
        }
    }

private:
    platform::WaitCursor cursor_;
};

// Height comes before align here, while ask() takes align before height; check the order when
// passing both.
void box(const QString &title, const QString &message, qint64 height = 0, qint64 align = 0) {
    RunCursor::standard([&] { infobox::ShowPrompt(title, message, align, 0, height); });
}

// Returns the position of the button pressed, from 1 for b1 to 4 for b4. An empty text leaves its
// button out without renumbering the others, so callers compare with the position and not with the
// number of buttons seen.
qint64 ask(const QString &title, const QString &question, const QString &b1, const QString &b2,
           const QString &b3, const QString &b4, qint64 align, qint64 height) {
    return RunCursor::standard(
        [&] { return askbox::ShowPrompt(title, question, b1, b2, b3, b4, align, height); });
}

// Writes a report file into the documents folder, whole or not at all.
platform::WholeWrite writeReport(const Verbaro &app, const QString &name, const QString &text) {
    // An empty folder name or a folder that cannot be created comes back as a failed write with
    // its message, so callers have one result to test whatever went wrong.
    const QString folder = platform::specialFolder(platform::SpecialFolder::Documents);
    if (folder.isEmpty()) return {false, app.Msg_PasDeDossierDocuments, 0};
    if (!QDir().mkpath(folder))
        return {false, app.Msg_ImpossibleCreerRepertoire + QDir::toNativeSeparators(folder), 0};
    return platform::writeWholeFile(QDir(folder).filePath(name), text.toUtf8());
}

// Where a report file of that name goes.
QString reportPath(const char *name) {
    return QDir(platform::specialFolder(platform::SpecialFolder::Documents))
        .filePath(QString::fromLatin1(name));
}

QString documentsFolder() {
    return QDir::toNativeSeparators(platform::specialFolder(platform::SpecialFolder::Documents));
}

// Tells when to hand control to the event loop (about 30 times a second) so that the window
// repaints and Esc reaches the guard, without paying for it on every record.
class EventPump {
public:
    EventPump() { timer_.start(); }
    bool due() {
        // With records handled at one per millisecond, about 32 calls in a row answer false and
        // the next one true. The clock restarts at that point, so the time spent handling events
        // counts towards the next interval.
        if (timer_.elapsed() < 33) return false;
        timer_.restart();
        return true;
    }

private:
    QElapsedTimer timer_;
};

// A run guarded without a progress box, when the window gives none.
class GuardedRun : public ProgressRunHandle {
public:
    GuardedRun(QWidget *window, std::function<void()> onClose) {
        // The guard lives in an optional so that close() can end it before the object dies; a
        // second close() then finds nothing to reset, and escapePressed() answers false from there
        // on.
        guard_.emplace(window);
        if (window) guard_->holdClose(std::move(onClose));
    }
    // There is no box to draw the percentage in, so only the repaint is kept.
    void show(int) override { QCoreApplication::processEvents(); }
    bool escapePressed() override {
        QCoreApplication::processEvents();
        return guard_ && guard_->escapePressed();
    }
    void close() override { guard_.reset(); }

private:
    std::optional<app::LongRun> guard_;
};

// The mode and caption matter only to the window's own progress box; the fallback ignores them. In
// both cases onClose may be called while events are handled, so whatever it captures must outlive
// the returned run.
std::unique_ptr<ProgressRunHandle> startRun(const CsvWindowHooks &w, qint64 mode, const QString &caption,
                                            std::function<void()> onClose) {
    if (w.startProgress) return w.startProgress(mode, caption, std::move(onClose));
    return std::make_unique<GuardedRun>(w.window, std::move(onClose));
}

// The guard of a run and what the user asked meanwhile.
struct RunState {
    // Set from the close callback and read by the run's callbacks. It is declared before the run,
    // which holds a reference to it.
    bool closeRequested = false;
};

void closeLater(QWidget *window) {
    // The zero timer lets the command return to the event loop before the window closes. Having
    // the window as context drops the call if the window is destroyed first.
    if (window) QTimer::singleShot(0, window, [window] { window->close(); });
}

}  // namespace

void ExportCsv(const CsvWindowHooks &w) {
    Verbaro &app = *App();
    if (!app.Redacteur && !app.Dico_Exporter) {
        box(Verbaro::EnleveEsperluette(app.Str_ExporterDico), app.Msg_FonctionInterdite);
        return;
    }
    if (!app.DB) return;
    const QString caption = Verbaro::EnleveEsperluette(call(w.exportCaption));
    // The same flag goes to the count and to the export, so that the total in the questions and
    // the percentage covers the same entries.
    const bool withHidden = app.Redacteur || app.Dico_Libre;
    qint64 count = 0;
    try {
        count = exportCount(*app.DB, withHidden);
    } catch (const platform::DatabaseError &e) {
        const BoxText b = databaseErrorBox(app, e);
        box(b.title, b.message, b.height);
        return;
    }
    // Taken before the question, because the events handled after it may close or change the
    // dictionary; the mark is compared again before anything is read.
    const DictionaryMark dictionary = markOfOpenDictionary(app);
    if (ask(exportConfirmTitle(app), exportConfirmQuestion(app, count), QStringLiteral("Ok"), QString(),
            QString(), app.Str_Annuler, 0, 450) != 1)
        return;  // Cancel, or the box closed without a button
    QCoreApplication::processEvents();
    if (!stillOpenOrSay(dictionary)) return;

    const QString progressCaption = Verbaro::EnleveEsperluette(app.Str_ExporterDico);
    RunState state;
    ExportResult result;
    {
        RunCursor cursor;
        // The close waits for the export to stop.
        const std::unique_ptr<ProgressRunHandle> run =
            startRun(w, 2, progressCaption, [&] { state.closeRequested = true; });
        EventPump pump;
        ExportCallbacks callbacks;
        // The order matters: escapePressed() handles pending events, which may include the request
        // to close, so closeRequested is read after it. When the pump is not due, only the flag is
        // looked at.
        callbacks.escPressed = [&] { return (pump.due() && run->escapePressed()) || state.closeRequested; };
        callbacks.confirmStop = [&](qint64 written) {
            // The user has already chosen to leave, so the stop is not asked about again.
            if (state.closeRequested) return true;
            const qint64 answer = ask(caption, exportStopQuestion(app, written, count), app.Str_Oui,
                                      app.Str_Non, QString(), QString(), 0, 210);
            return answer == 1;
        };
        callbacks.progress = [&](int percent) { run->show(percent); };
        try {
            result = exportEntries(*app.DB, withHidden, count, callbacks);
        } catch (const platform::DatabaseError &e) {
            // The run is closed before the box, since it keeps clicks and keys from the windows
            // and the box needs an answer.
            run->close();
            cursor.release();
            const BoxText b = databaseErrorBox(app, e);
            box(b.title, b.message, b.height);
            return;
        }
        run->close();
    }
    // Closing during the export abandons it: the records gathered are dropped and no file is asked
    // for.
    if (state.closeRequested) {
        closeLater(w.window);
        return;
    }
    if (result.stopped) return;

    // Drops the last five characters, the length of ".dico": "animaux.dico" has 12, so 7 are kept
    // and "animaux.csv" is suggested. The qMax matters for a name under five characters, as left()
    // with a negative length would return the whole name.
    QString suggested =
        app.DicoFileName.left(qMax<qsizetype>(0, app.DicoFileName.size() - 5)) + QStringLiteral(".csv");
    if (!app.DicosPath.isEmpty()) suggested = QDir(app.DicosPath).filePath(suggested);
    QString chosen = QFileDialog::getSaveFileName(w.window, caption, suggested, kCsvFilter);
    if (chosen.isEmpty()) return;
    // "list" becomes "list.csv", while "list.txt" keeps the ending the user typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".csv");

    // The file chosen stays as it was unless the export is wholly written.
    const platform::WholeWrite written = platform::writeWholeFile(chosen, csvx::fileBytes(result.records));
    if (!written) {
        box(app.Str_Erreur, app.Msg_OperationImpossible + QStringLiteral("\n\n") +
                                app.LabelColon(app.Str_Erreur) + QDir::toNativeSeparators(chosen) +
                                QStringLiteral("\n") + written.error);
        return;
    }
    // A damaged dictionary: what could not be read is named; the rest was written.
    if (!result.unreadable.isEmpty()) showBox(damagedDictionaryBox(app, app.DicoPathName, result.unreadable));
    // With no entry to report, the command ends here without a summary.
    if (result.unfaithful.isEmpty()) return;
    const QDateTime now = QDateTime::currentDateTime();
    const platform::WholeWrite reported = writeReport(
        app, QString::fromLatin1(kExportReportName),
        exportReport(app, now.date(), now.time(), QDir::toNativeSeparators(chosen), result.unfaithful));
    // The folder is passed only when the report was written; otherwise the reason is added below,
    // with the path it was meant for.
    QString summary = exportSummary(app, result.records.size(), result.unfaithful.size(),
                                    reported ? documentsFolder() : QString());
    if (!reported) summary += reportNotWritten(app, reportPath(kExportReportName), reported.error);
    box(progressCaption, summary, 300);
}

void ImportCsvCommand(const CsvWindowHooks &w) {
    Verbaro &app = *App();
    const QString importCaption = Verbaro::EnleveEsperluette(call(w.importerCaption));
    if (call(w.isEditingEntry)) {
        box(importCaption, app.Msg_FermerEditionDef, 210);
        return;
    }
    if (refusedForDamage(app, importCaption)) return;
    if (!app.Redacteur && !app.Dico_Ajouter) {
        box(importCaption, app.Msg_FonctionInterdite);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString title = Verbaro::EnleveEsperluette(call(w.importerCaption) + QLatin1Char(' ') +
                                                     Verbaro::Minuscules(call(w.importCsvCaption)));
    const QString chosen = QFileDialog::getOpenFileName(w.window, title, app.DicosPath, kCsvFilter);
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) {
        QFile file(chosen);
        std::optional<QString> text;
        // A file that cannot be opened leaves text unset, and so ends in the same refusal as one
        // that does not decode.
        if (file.open(QIODevice::ReadOnly)) text = csvx::decodeFile(file.readAll());
        // The text of an exchange file begins with the opening quote of its first record.
        if (!text || (!text->trimmed().isEmpty() && !text->startsWith(QLatin1Char('"')))) {
            box(importCaption, app.Msg_FichierIncompatible, 210);
        } else {
            // The header has to be in place before runImport, because ImporteDefs appends its
            // failures to this same text.
            if (w.report)
                *w.report = importReportHeader(app, now.date(), now.time(), QDir::toNativeSeparators(chosen));
            app.csv = *text;
            call(w.statusLook, true);
            call(w.runImport);
        }
    }
    // Reached after a cancelled dialog and a refused file too, so the status look never outlasts
    // the command.
    call(w.statusLook, false);
}

void ImporteDefs(const CsvWindowHooks &w) {
    Verbaro &app = *App();
    // The caption of the import menu item titles every box of the run, without its "&".
    const QString importCaption = Verbaro::EnleveEsperluette(call(w.importerCaption));
    const QString &importer = importCaption;
    QStringList scratchList;
    QString scratchReport;
    bool scratchRunning = false;
    // Each piece of state the window does not supply is replaced by a local one, so the code below
    // can use the references without testing them.
    QStringList &recordList = w.recordList ? *w.recordList : scratchList;
    QString &report = w.report ? *w.report : scratchReport;
    bool &running = w.importRunning ? *w.importRunning : scratchRunning;
    std::optional<RunCursor> cursor;
    // Empties the text, report and record list shared with the window and gives the pointer back.
    // Anything that still needs the report must come before it.
    auto cleanUp = [&] {
        app.csv.clear();
        report.clear();
        recordList.clear();
        running = false;
        cursor.reset();
    };

    if (!app.DB) {
        const BoxText b = databaseErrorBox(app, QString());
        box(b.title, b.message, b.height);
        return;
    }
    const DictionaryMark dictionary = markOfOpenDictionary(app);
    cursor.emplace();
    const csvx::RecordList records = csvx::cutRecords(app.csv);
    recordList = records.records;
    const qsizetype count = records.size();
    if (count == 0) {
        cursor.reset();
        box(importCaption, noRecordsMessage(app));
        cleanUp();
        call(w.showSelected);
        return;
    }
    if (ask(importer, importContinueQuestion(app, count), app.Str_Oui, app.Str_Non, QString(), QString(), 0,
            app.Dico_EntreesIdentiques ? 360 : 270) != 1) {
        cleanUp();
        return;
    }
    QCoreApplication::processEvents();

    ImportOptions options;
    options.langue = app.Dico_Langue;
    options.identicalAllowed = app.Dico_EntreesIdentiques;
    // Replacing changes the definition, references, notes and tag of an existing entry.
    options.mayReplace = app.Redacteur || (app.Dico_Modifier && app.Dico_Def && app.Dico_Ref &&
                                           app.Dico_Notes && app.Dico_Tag);
    // Where identical entries are allowed no duplicate policy is needed, and the question is
    // skipped.
    if (!options.identicalAllowed) {
        const qint64 answer = ask(importer, importPolicyQuestion(app),
                                  options.mayReplace ? app.Str_ToujoursRemplacer : QString(),
                                  app.Str_MeDemander, app.Str_JamaisRemplacer, app.Str_Annuler, 0, 1);
        if (answer < 1 || answer > 3) {  // Cancel, or the box closed without a button
            cleanUp();
            return;
        }
        // The cast ties the enumerators to the button positions: 1 always replace, 2 ask me, 3
        // never replace. Reordering either side alone would change what the user's answer does.
        options.policy = DuplicatePolicy(answer);
        QCoreApplication::processEvents();
    }

    // The events let through after the questions may have run a command that closed or changed
    // the dictionary they were about: then nothing is imported.
    if (!RunCursor::standard([&] { return stillOpenOrSay(dictionary); })) {
        cleanUp();
        return;
    }
    // Set only once the questions are over; cleanUp() clears it.
    running = true;
    RunState state;
    ImportOutcome outcome;
    {
        const std::unique_ptr<ProgressRunHandle> run = startRun(w, 4, importCaption, [&] {
            if (state.closeRequested) return;
            // Unlike the export, the import asks before giving way to a close. An empty hook
            // answers false, so the run then goes on.
            if (call(w.confirmQuitDuringImport)) state.closeRequested = true;
        });
        EventPump pump;
        ImportCallbacks callbacks;
        callbacks.escPressed = [&] { return (pump.due() && run->escapePressed()) || state.closeRequested; };
        callbacks.confirmStop = [&](qsizetype index) {
            if (state.closeRequested) return true;
            // The first button is left out, so Yes is in position 2 here, not 1.
            return ask(importer, importStopQuestion(app, index, count), QString(), app.Str_Oui, app.Str_Non,
                       QString(), 1, 180) == 2;
        };
        callbacks.askDuplicate = [&](const QString &headword, bool mayReplace) {
            const qint64 answer = ask(importer, importDuplicateQuestion(app, headword),
                                      mayReplace ? app.Str_Remplacer : QString(), app.Str_Renommer,
                                      app.Str_Passer, app.Str_Annuler, 0, 0);
            DuplicateChoice choice;
            switch (answer) {
                case 1:
                    choice.kind = DuplicateChoice::Kind::Replace;
                    break;
                case 2:
                    choice.kind = DuplicateChoice::Kind::Rename;
                    choice.newName = RunCursor::standard([&] {
                        return inputbox::ShowPrompt(importCaption, app.Msg_EnterNouveauNom + QLatin1Char(':'),
                                                    headword);
                    });
                    break;
                case 4:
                    choice.kind = DuplicateChoice::Kind::Cancel;
                    break;
                default:  // Skip, or the box closed without a button: the entry stays as it is
                    choice.kind = DuplicateChoice::Kind::Skip;
            }
            return choice;
        };
        callbacks.goOnAfterFailure = [&](const FailedRecord &failed) {
            // Recorded before the close is looked at, so the report also holds the failure that a
            // closing run ends on.
            report += failureBlock(app, failed);
            if (state.closeRequested) return false;
            return ask(importer, failureQuestion(app, failed), app.Str_Oui, app.Str_Non, QString(), QString(),
                       0, 300) == 1;
        };
        callbacks.progress = [&](int percent) { run->show(percent); };
        // A database error comes back in the outcome instead of as an exception, so that what was
        // imported before it can still be shown and counted.
        outcome = runImport(*app.DB, records, options, callbacks);
        run->close();
    }
    cursor.reset();

    if (outcome.end == ImportOutcome::End::DatabaseError) {
        // The engine's message, then the first record the dictionary does not hold.
        const BoxText b = importFailureBox(app, outcome, importStoppedLine(app, outcome, count));
        box(b.title, b.message, b.height);
    }
    // Replacements count as much as additions: 0 added and 3 replaced still marks the dictionary
    // as modified and shows the last entry written.
    const bool imported = outcome.added + outcome.replaced > 0;
    if (imported) {
        app.DicoModified = true;
        call(w.showImported, outcome.lastWrittenId);
    }
    // A run that ended early or left records out writes its report, so that the user can see
    // where it stopped and what it left.
    platform::WholeWrite reported;
    if (outcome.reportDue()) reported = writeReport(app, QString::fromLatin1(kImportReportName), report);
    // When the window is about to close the summary is left out, but the report above has been
    // written all the same.
    if (!state.closeRequested) {
        QString summary = summaryText(app, outcome, count, reported.ok, documentsFolder());
        if (outcome.reportDue() && !reported)
            summary += reportNotWritten(app, reportPath(kImportReportName), reported.error);
        box(summaryTitle(app, outcome, importCaption), summary, 300);
    }
    cleanUp();
    // The counterpart of showImported above: one or the other refreshes the display, depending on
    // whether anything was written.
    if (!imported) call(w.showSelected);
    if (state.closeRequested) closeLater(w.window);
}

}  // namespace dico
