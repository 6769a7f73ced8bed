// Handlers of the toolbar's search field and buttons, and of the definition viewer. The
// buttons hand over to the window's methods.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"

void frmmain::BoutonFindInDef_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::BoutonRechargerDef_Action(QToolButton *) { traceHandler(__func__); }

// ---- Definition viewer ------------------------------------------------------------------------

void frmmain::HTMLDef_DocumentComplete(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
void frmmain::HTMLDef_StatusChanged(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
bool frmmain::HTMLDef_KeyDown(platform::HTMLViewer *, const KeyStroke &) {
    return traceHandler(__func__), false;
}
void frmmain::HTMLDef_TitleChanged(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
