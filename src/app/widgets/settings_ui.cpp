/*
 * Saves the settings and reports settings trouble in message boxes.
 */
#include "app/widgets/settings_ui.h"

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"

bool Verbaro::SauveParametres() {
    Verbaro *app = App();
    const SettingsSave save = app->SaveSettings(SettingsFilePath());
    // The notice is shown whether or not the save succeeded, so a true result can come with a
    // message.
    if (!save.notice.isEmpty()) infobox::ShowPrompt(app->Str_Attention, save.notice);
    return save.saved;
}

void ShowSettingsReadError() {
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Msg_InfoParametres,
                        app->Msg_ErreurChargement + QStringLiteral("\r\n") + app->Msg_ParametresParDefaut);
}
