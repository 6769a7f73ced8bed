#pragma once
// The CSV export and import as the user meets them: rights, questions, file dialogs, the
// progress box, the stop on Esc, the summaries and the report files, around the widget-free
// export and import of src/dictionary. frmmain's commands call these.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dico {

// What the CSV commands need of the main window. A hook left empty is skipped.
struct CsvWindowHooks {
    QWidget *window = nullptr;                  // guarded while a run goes on
    std::function<bool()> isEditingEntry;       // the entry editor's cancel button is shown
    std::function<QString()> importerCaption;   // caption of MIImporter, with its "&"
    std::function<QString()> importCsvCaption;  // caption of MnuImportCSV
    std::function<QString()> exportCaption;     // caption of Exportercedico
    // The progress box: opened in a mode with a caption, shown at a percentage, closed.
    std::function<void(qint64 mode, const QString &caption)> openProgress;
    std::function<void(qint64 mode, const QString &caption, int percent)> showProgress;
    std::function<void(qint64 mode)> closeProgress;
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
