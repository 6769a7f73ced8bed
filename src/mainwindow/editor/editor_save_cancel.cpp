// The entry editor's save and cancel actions: the save by the save mode, the pending attachment
// files removed once the entry is stored or the editing abandoned.
#include <QScopedValueRollback>
#include <QTimer>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/entry_commands.h"
#include "platform/widgets/wait_cursor.h"

// The save reads the text areas: the shown pane's last keys are taken into its field first.
void frmmain::ActionBoutonEnregistrer() {
    afterPaneContent([this] { saveEditedEntry(); });
}

bool frmmain::saveEditedEntry() {
    // One save at a time: the window repaints during a long attachment copy, and a second save
    // started meanwhile would read the same attachment stream inside the first one's transaction.
    if (savingEntry_) return false;
    const QScopedValueRollback<bool> saving(savingEntry_, true);
    bool closeRequested = false;
    bool stored = false;
    {
        // The user's clicks and keys wait until the entry is stored: cancelling the editor,
        // removing or choosing an attachment or closing the dictionary would pull the entry's
        // stream or the dictionary away from under the save. A request to close the window is
        // kept and carried out afterwards.
        app::LongRun busy(this);
        busy.holdClose([&closeRequested] { closeRequested = true; });
        platform::WaitCursor wait;
        if (MemoDefHTML()->isVisible() || MemoRefHTML()->isVisible() || MemoNotesHTML()->isVisible())
            NettoieCSS();
        if (saveMode() == mainwindow::entrycommands::kSaveInsert)
            stored = EnregistreDef();
        else if (saveMode() == mainwindow::entrycommands::kSaveUpdate)
            stored = UpdateDef();
        // A refused save keeps the pending files: the user corrects the entry and saves again.
        if (stored) SupprimeBasicTempFiles();
    }
    if (closeRequested) QTimer::singleShot(0, this, &QWidget::close);
    return stored;
}

void frmmain::ActionBoutonAnnuler() {
    Verbaro &app = *App();
    // Nothing of the edit is kept: an answer the window waits for from a pane changes nothing.
    endPaneContentWait();
    {
        platform::WaitCursor wait;
        // The sound stops; a new entry's sound is forgotten, a modified entry keeps its own.
        if (QObject *sound = app.SoundDef.data()) {
            QMetaObject::invokeMethod(sound, "stop");
            if (saveMode() == mainwindow::entrycommands::kSaveInsert) app.SoundDef.clear();
        }
        app.pdfBS.reset();
        app.SoundBS.reset();
        app.ImgFileNameProv.clear();
        app.pdfFileNameProv.clear();
        app.SoundFileNameProv.clear();
        SupprimeBasicTempFiles();
        DicoRead();
        ListeMots()->setFocus();
    }
    AfficheDef();
}
