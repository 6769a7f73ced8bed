// The framework's window events: size and window state. The opening, the closing, the
// activation and the keys have files of their own.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

namespace {
// True while a dictionary is open: its close command is enabled.
bool dictionaryOpen(const frmmain *w) { return w->MIClose() && w->MIClose()->isEnabled(); }
}  // namespace

void frmmain::Event_Resized() {
    traceHandler(__func__);
    if (ListeMots()->isVisible()) AfficheDef();
}

// The same body as the activation.
void frmmain::Event_EnableMenuItems() {
    traceHandler(__func__);
    Event_Activate();
}

void frmmain::Event_Maximize() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 2;
}

void frmmain::Event_Minimize() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 0;
}

void frmmain::Event_Restore() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 1;
}
