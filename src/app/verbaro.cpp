/*
 * Keeps the pointer App() returns: the first Verbaro constructed claims it, and only that one's
 * destructor clears it.
 */
#include "app/verbaro.h"

#include <QIODevice>

namespace {
Verbaro *g_app = nullptr;
}

Verbaro *App() { return g_app; }

Verbaro::Verbaro() {
    Dico_Langue = 1;
    if (!g_app) g_app = this;
}

Verbaro::~Verbaro() {
    if (g_app == this) g_app = nullptr;
}

void Verbaro::EnModeAdmin(bool on) {
    Verbaro *app = App();
    app->Redacteur = on;
    Q_EMIT app->editorModeChanged(on);
}
