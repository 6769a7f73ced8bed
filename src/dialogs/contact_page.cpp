/*
 * Hands the contact address to the desktop's URL handler and, if that fails, shows the address in
 * a message box; without an application object the failure stays silent.
 */
#include "dialogs/contact_page.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/verbaro.h"
#include "dialogs/prompts.h"

namespace dialogs {

void OpenContactPage() {
    const QUrl page(QStringLiteral("https://verbaro.example/en/contact.php"));
    if (QDesktopServices::openUrl(page)) return;
    const Verbaro *app = App();
    if (!app) return;
    infobox::ShowPrompt(app->Str_Attention, app->Msg_ErreurBrowser + QStringLiteral("\n\n") +
                                                app->Str_Erreur + QStringLiteral(" : ") + page.toString());
}

}  // namespace dialogs
