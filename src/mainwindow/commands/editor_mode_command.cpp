// The editor-mode switch and how the window shows the mode in force. The switch: off at once;
// on at once for a dictionary free of rights, otherwise with the dictionary's editor password.
// The list is then filled again for the mode in force.
#include <QAction>
#include <QLabel>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/editor_password.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"

bool frmmain::_MIRedacteur_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    // Without an open dictionary there is no mode to switch and no list to fill again.
    if (!app->DB) return false;
    if (app->Redacteur) {
        Verbaro::EnModeAdmin(false);
    } else {
        bool on = app->Dico_Libre ||
                  dico::askEditorPassword(*app, app->Msg_EnterPass, dico::editorModeWrongPasswordBox(*app));
        // Until the list is read again for the mode, the reader's count is not the list's: none
        // is shown while the structure is proven.
        QString refusal;
        if (on && dico::editorModeProvesStructureFirst(*app->DB)) {
            clearListCount();
            if (!app->DB->writesAdmitted(refusal)) {
                infobox::ShowPrompt(Verbaro::EnleveEsperluette(MIRedacteur()->text()), refusal, 0, 0, 300);
                on = false;
            }
        }
        Verbaro::EnModeAdmin(on);
    }
    RefreshDico(app->CurrentID);
    return true;
}

void frmmain::showEditorMode(bool on) {
    const Verbaro *app = App();
    QLabel *label = LabelVersion();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, on ? QColor(255, 0, 0) : QColor(46, 105, 133));
    label->setPalette(palette);
    label->setText(on ? Verbaro::EnleveEsperluette(app->Str_ModeRedacteur) : app->NumeroVersion);
    MIRedacteur()->setText(on ? app->Str_ModeLecteur : app->Str_ModeRedacteur);
    if (!on) {
        // The menu's enabling pass leaves a command alone while this property is false.
        AfficheVisibles()->setProperty("autoEnable", false);
        AfficheVisibles()->setEnabled(false);
    }
}
