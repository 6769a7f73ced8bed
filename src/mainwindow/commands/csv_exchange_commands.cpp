// The CSV export and import commands of the main window: thin forwarders to the commands of
// dictionary/widgets/csv_commands, with the window's part handed over as hooks.
#include <QDate>
#include <QMenu>
#include <QPalette>

#include "app/verbaro.h"
#include "dictionary/csv/csv_texts.h"
#include "dictionary/widgets/csv_commands.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/progress_run.h"

namespace {

// Changes a copy of the field's palette, so the roles other than these two keep their colours.
void setFieldColours(QLineEdit *field, const QColor &text, const QColor &back) {
    QPalette p = field->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    field->setPalette(p);
}

// The CSV runs shown in the progress box, by whole percents.
class CsvProgressRun : public dico::ProgressRunHandle {
public:
    // The total of 100 lets show() pass percents on unchanged.
    CsvProgressRun(frmmain &window, qint64 mode, const QString &caption, std::function<void()> onClose)
        : run_(window, mode, caption, 100) {
        run_.holdClose(std::move(onClose));
    }
    void show(int percent) override { run_.show(percent); }
    bool escapePressed() override { return run_.escapePressed(); }
    void close() override { run_.close(); }

private:
    mainwindow::ProgressRun run_;
};

}  // namespace

// Each call builds a fresh set. The lambdas hold the window's pointer, and report, recordList and
// importRunning are addresses rather than copies, so a set must not be used once the window is
// gone.
dico::CsvWindowHooks frmmain::csvHooks() {
    dico::CsvWindowHooks hooks;
    hooks.window = this;
    hooks.isEditingEntry = [this] { return BoutonAnnuler()->isVisible(); };
    // Captions are read when the hook is called, so they match what the menus hold at that moment.
    hooks.importerCaption = [this] { return MIImporter()->title(); };
    hooks.importCsvCaption = [this] { return MnuImportCSV()->text(); };
    hooks.exportCaption = [this] { return Exportercedico()->text(); };
    hooks.startProgress = [this](qint64 mode, const QString &caption, std::function<void()> onClose) {
        return std::make_unique<CsvProgressRun>(*this, mode, caption, std::move(onClose));
    };
    hooks.statusLook = [this](bool on) {
        QLineEdit *field = ChampChercher();
        if (on) {
            setFieldColours(field, QColor(0x24, 0x73, 0x00), QColor(0xF4, 0xFF, 0xE8));
            field->clear();
        } else {
            // Switching off restores the colours and leaves the field's text alone; only switching
            // on clears it.
            setFieldColours(field, Qt::black, QColor(0xFF, 0xFF, 0xFE));
        }
        // repaint() draws at once, where update() would wait for the event loop, which a long run
        // can keep busy.
        field->repaint();
        repaint();
    };
    // ImporteDefs builds its own set of hooks, which points to the same three objects, so both
    // sets work on the same data.
    hooks.runImport = [this] { ImporteDefs(); };
    hooks.showImported = [this](qint64 entryId) {
        DicoRead();
        RefreshDico(entryId);
    };
    hooks.showSelected = [this] { AfficheDef(); };
    // The answer is turned round: true from Event_CancelClose means the quit is not confirmed.
    hooks.confirmQuitDuringImport = [this] { return !Event_CancelClose(false); };
    hooks.report = &rapport_erreurs;
    hooks.recordList = &TableauFullDefs;
    hooks.importRunning = &ImportEncours;
    return hooks;
}

// True comes back whatever became of the import, so callers can't read its outcome from it.
bool frmmain::_MnuImportCSV_Action() {
    traceHandler(__func__);
    dico::ImportCsvCommand(csvHooks());
    return true;
}

bool frmmain::_Exportercedico_Action() {
    traceHandler(__func__);
    dico::ExportCsv(csvHooks());
    return true;
}

void frmmain::ImporteDefs() { dico::ImporteDefs(csvHooks()); }

QString frmmain::Aujourdhui() { return dico::dayMonthYear(QDate::currentDate()); }
