// The editor-mode switch: off at once; on at once for a dictionary free of rights, otherwise
// with the dictionary's editor password. The list is then filled again for the mode in force.
#include "app/verbaro.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"

bool frmmain::_MIRedacteur_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    // Without an open dictionary there is no mode to switch and no list to fill again.
    if (!app->DB) return false;
    if (app->Redacteur) {
        Verbaro::EnModeAdmin(false);
    } else if (app->Dico_Libre) {
        Verbaro::EnModeAdmin(true);
    } else {
        Verbaro::EnModeAdmin(
            dico::askEditorPassword(*app, app->Msg_EnterPass, dico::editorModeWrongPasswordBox(*app)));
    }
    RefreshDico(app->CurrentID);
    return true;
}
