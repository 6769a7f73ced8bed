#pragma once
// The CSV export and import as the user meets them: rights, questions, file dialogs, the
// progress box, the stop on Esc, the summaries and the report files, around the widget-free
// export and import of src/dictionary. frmmain's commands call these.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace dico {

// A run in the main window's progress box (mainwindow::ProgressRun): while it lasts the
// user's clicks and keys are kept from the windows and Esc is noted.
class ProgressRunHandle {
public:
    virtual ~ProgressRunHandle() = default;
    // Shows the percentage done (refreshed once per whole percent), then lets the window
    // repaint once.
    virtual void show(int percent) = 0;
    // True when Esc was pressed since the last call; pending events are handled first.
    virtual bool escapePressed() = 0;
    // Closes the box; the user's input reaches the windows again. Safe to call twice.
    virtual void close() = 0;
};

// What the CSV commands need of the main window. A hook left empty is skipped.
struct CsvWindowHooks {
    QWidget *window = nullptr;                  // parent of the file dialogs, closed after a run
    std::function<bool()> isEditingEntry;       // the entry editor's cancel button is shown
    std::function<QString()> importerCaption;   // caption of MIImporter, with its "&"
    std::function<QString()> importCsvCaption;  // caption of MnuImportCSV
    std::function<QString()> exportCaption;     // caption of Exportercedico
    // Opens a progress run in a mode (2 bar, 4 status line) with a caption; closing the window
    // meanwhile calls `onClose` instead. Without it, the run is guarded without a box.
    std::function<std::unique_ptr<ProgressRunHandle>(qint64 mode, const QString &caption,
                                                     std::function<void()> onClose)>
        startProgress;
    std::function<void(bool on)> statusLook;  // the search field as the import's status line
    std::function<void()> runImport;          // frmmain::ImporteDefs
    // No list clause any more, the whole list, reading state, the entry selected and shown.
    std::function<void(qint64 entryId)> showImported;
    std::function<void()> showSelected;             // frmmain::AfficheDef
    std::function<bool()> confirmQuitDuringImport;  // the close question while an import runs
    // The import run state kept by the window.
    QString *report = nullptr;          // rapport_erreurs
    QStringList *recordList = nullptr;  // TableauFullDefs
    bool *importRunning = nullptr;      // ImportEncours
};

// frmmain::_Exportercedico_Action.
void ExportCsv(const CsvWindowHooks &window);
// frmmain::_MnuImportCSV_Action: refusals, the file, the report header; then runImport.
void ImportCsvCommand(const CsvWindowHooks &window);
// frmmain::ImporteDefs: the import of App()->csv.
void ImporteDefs(const CsvWindowHooks &window);

}  // namespace dico
