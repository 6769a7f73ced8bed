// The editor-mode switch: off at once; on at once for a dictionary free of rights, otherwise
// with the dictionary's editor password. The list is then filled again for the mode in force.
#include "app/verbaro.h"
#include "dialogs/prompts.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/editor_password.h"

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
        for (;;) {
            QString answer = inputbox::ShowPrompt(Verbaro::EnleveEsperluette(app->Str_ModeRedacteur),
                                                  app->Msg_EnterPass, QString(), 0, QString(), true);
            if (answer.isEmpty()) {  // cancelled
                Verbaro::EnModeAdmin(false);
                break;
            }
            const bool right = menus::editorPasswordMatches(answer, app->Dico_PassRedacteur);
            answer.fill(QChar(0));  // the answer is kept no longer than the comparison
            if (right) {
                Verbaro::EnModeAdmin(true);
                break;
            }
            infobox::ShowPrompt(app->Str_Attention, app->Msg_WrongPass, 0, 0, 180);
        }
    }
    RefreshDico(app->CurrentID);
    return true;
}
