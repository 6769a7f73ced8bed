// Opening the help pages and the contact page in the desktop's browser.
#include "app/verbaro.h"
#include "app/widgets/browser_failure.h"
#include "app/widgets/prompts/prompts.h"
#include "platform/desktop.h"

namespace appui {

// App() is dereferenced unchecked, so the application object must exist by now; the label's colon
// follows the interface language.
void showBrowserFailure(const QString &error, qint64 height) {
    const Verbaro *app = App();
    infobox::ShowPrompt(
        app->Str_Attention,
        app->Msg_ErreurBrowser + QStringLiteral("\r\n\r\n") + app->LabelColon(app->Str_Erreur) + error,
        0, 0, height);
}

}  // namespace appui

using appui::showBrowserFailure;

// The title is ignored: page alone selects the address, and the box appears only when
// OpenOnDesktop returns false with its reason in error.
void Verbaro::AfficheAide(const QString &, const QString &page) {
    QString error;
    if (!App()->OpenOnDesktop(HelpPageUrl(page), &error)) showBrowserFailure(error, 270);
}

void Verbaro::ContactEnLigne() {
    QString error;
    if (!App()->OpenOnDesktop(ContactPageUrl(), &error)) showBrowserFailure(error, 0);
}
