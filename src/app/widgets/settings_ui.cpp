#include "app/widgets/settings_ui.h"

#include "app/verbaro.h"
#include "dialogs/prompts.h"

bool Verbaro::SauveParametres() {
    QString error;
    if (WriteSettingsFile(SettingsFilePath(), &error)) return true;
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
