/*
 * Supplies a thin subclass whose base constructor builds, translates and places the whole window;
 * only its title, open flag, help page and object name are chosen here.
 */
#include "dialogs/distribuedico.h"

#include <QPointer>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace {
// Becomes null by itself once the closed window is deleted.
QPointer<distribuedico> g_window;
}  // namespace

distribuedico::distribuedico(const dialogs::FeatureOpening &opening, QWidget *parent)
    : SavingFeatureWindow(QStringLiteral("Dico Packaging"), &Verbaro::DistribueDicoOpened, "bundle.html",
                          opening, parent) {
    setObjectName(QStringLiteral("distribuedico"));
}

distribuedico *distribuedico::Instance(const dialogs::FeatureOpening &opening) {
    return dialogs::OpenOne(g_window, [&] { return new distribuedico(opening, FindMainWindow()); });
}

distribuedico *distribuedico::Opened() { return g_window; }
