/*
 * Opens the query window through dialogs::OpenOne, keeping it in a guarded pointer that turns null
 * when the window is destroyed. Its Save action builds a message from the menu caption, shows it
 * and closes the window without storing anything.
 */
#include "dialogs/requetes.h"

#include <QMessageBox>
#include <QPointer>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace {
QPointer<requetes> g_window;
}  // namespace

requetes::requetes(const dialogs::FeatureOpening &opening, QWidget *parent)
    : SavingFeatureWindow(QStringLiteral("Créer une requête"), &Verbaro::RequetesOpened, "request.html",
                          opening, parent) {
    setObjectName(QStringLiteral("requetes"));
    // Replaces the fixed title given to the base class with the caption of the menu item, freed of
    // its ampersand.
    setWindowTitle(Verbaro::EnleveEsperluette(opening.itemCaption));
}

requetes *requetes::Instance(const dialogs::FeatureOpening &opening) {
    return dialogs::OpenOne(g_window, [&] { return new requetes(opening, FindMainWindow()); });
}

requetes *requetes::Opened() { return g_window; }

void requetes::BoutonSauver_Action() {
    const Verbaro *app = App();
    const QString message = Verbaro::EnleveEsperluette(opening_.itemCaption) + QStringLiteral("\n\n") +
                            app->Msg_OptionIndisponible + QLatin1Char('\n') +
                            QStringLiteral("Voir optimisation des requêtes SQLITE :") + QLatin1Char('\n') +
                            QStringLiteral("https://www.sqlite.org/optoverview.html");
    QMessageBox::information(this, dialogs::ExecutableName(), message);
    // information() blocks until the message is dismissed, so the window stays open behind it
    // until then.
    close();
}
