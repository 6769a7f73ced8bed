// How the main window shows the proof of a dictionary file's structure before its first write:
// the progress box while the file is walked (Esc asks whether to stop), and the box that says a
// file is refused for writing.
#include <QCoreApplication>
#include <QPointer>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/structure_proof.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/progress_run.h"

namespace mainwindow {

namespace {

dico::StructureWalk waitForWalk(frmmain &window, dico::StructureWalkRun &run) {
    const Verbaro &app = *App();
    const QString caption = app.Msg_VerificationStructure;
    ProgressRun progress(window, 3, caption, 0);
    while (!run.done()) {
        // The walk's end posts an event: the wait ends with it, or with the user's key.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!progress.escapePressed() || run.done()) continue;
        // Buttons 2 and 3: Yes (stop) and No; a box closed otherwise goes on.
        if (askbox::ShowPrompt(caption, app.Msg_ArreterOperation, QString(), app.Str_Oui, app.Str_Non,
                               QString(), 1, 180) == 2)
            run.stop();
    }
    return run.result();
}

}  // namespace

}  // namespace mainwindow

void frmmain::showStructureProof() {
    QPointer<frmmain> shown(this);
    dico::StructureProofShowing showing;
    showing.waitForWalk = [shown](dico::StructureWalkRun &run) {
        return shown ? mainwindow::waitForWalk(*shown, run) : run.result();
    };
    dico::setStructureProofShowing(showing);
}
