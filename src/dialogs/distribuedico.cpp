#include "dialogs/distribuedico.h"

#include <QPointer>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace {
QPointer<distribuedico> g_window;
}  // namespace

distribuedico::distribuedico(const dialogs::FeatureOpening &opening, QWidget *parent)
    : SavingFeatureWindow(QStringLiteral("Dico Packaging"), &Verbaro::DistribueDicoOpened, "bundle.html",
                          opening, parent) {
    setObjectName(QStringLiteral("distribuedico"));
}

distribuedico *distribuedico::Instance(const dialogs::FeatureOpening &opening) {
    if (!g_window) g_window = new distribuedico(opening, FindMainWindow());
    dialogs::ShowInFront(g_window);
    return g_window;
}

distribuedico *distribuedico::Opened() { return g_window; }
