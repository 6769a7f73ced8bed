#include "app/widgets/settings_ui.h"

#include "app/verbaro.h"
#include "dialogs/prompts.h"

bool Verbaro::SauveParametres() {
    // A failure is said once: the saves that follow it (the list's width at each move, the quit's)
    // say nothing more of the same failure until a save succeeds.
    static QString told;
    QString error;
    if (WriteSettingsFile(SettingsFilePath(), &error)) {
        told.clear();
        return true;
    }
    if (error == told) return false;
    told = error;
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Str_Attention, app->Msg_OperationImpossible + QStringLiteral("\r\n\r\n") +
                                                app->Str_Erreur + QStringLiteral(" : ") + error);
    return false;
}

void ShowSettingsReadError() {
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Msg_InfoParametres,
                        app->Msg_ErreurChargement + QStringLiteral("\r\n") + app->Msg_ParametresParDefaut);
}
