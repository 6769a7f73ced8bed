// The preferences command: the preferences window, shown without holding this window, and
// what its Save changes here.
#include <QAction>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "mainwindow/window/recent_menu.h"
#include "properties/configure.h"

void frmmain::ConfigureVerbaro() {
    // Opened() must be asked before Instance(): afterwards a new window could not be told from one
    // already open, and connecting again to an open one would run applySavedPreferences twice for
    // one Save.
    const bool existed = configure::Opened() != nullptr;
    configure *window = configure::Instance();
    window->setWindowTitle(Verbaro::EnleveEsperluette(MITools()->text()));
    if (!existed) {
        connect(window, &configure::saved, this, &frmmain::applySavedPreferences);
        connect(window, &configure::cancelled, this, [this] {
            if (ListeMots()->isVisible()) activateWindow();
        });
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// The order matters: the alphabet bar is placed first because the list takes its top and height
// from it, and the list is refilled last, after the texts and the width are set.
void frmmain::applySavedPreferences() {
    Verbaro *app = App();
    // The alphabet bar, then the list below it.
    QWidget *bar = BarreABC();
    if (app->ShowABC) {
        if (ListeMots()->isVisible()) {
            PlaceControl(QStringLiteral("BarreABC"), QRect(bar->x(), bar->y(), bar->width(), 34));
            bar->setVisible(true);
        }
    } else {
        PlaceControl(QStringLiteral("BarreABC"), QRect(bar->x(), bar->y(), bar->width(), 0));
        bar->setVisible(false);
    }
    // A hidden bar counts as 0 whatever its height. With a content height of 600, a bottom bar of
    // 30, icons of 40 and a visible bar of 34, the list starts at 34 and is 496 high.
    const int barHeight = bar->isVisible() ? bar->height() : 0;
    PlaceControl(QStringLiteral("ListeMots"),
                 QRect(ListeMots()->x(), barHeight, ListeMots()->width(),
                       content_->height() - (BottomBar()->height() + BarreIcones()->height() + barHeight)));
    mainwindow::setRecentMenuEnabled(this, app->ShowFavoris);
    if (app->ShowHistoriqueDefs) {
        for (QAction *item : {HistoriqueSeparator(), HistoriqueDefsSeparator(), MIViderHistoriqueDef()})
            if (item) item->setEnabled(true);
    } else {
        SupprimeHistoriqueDefs();
    }
    Traduis();
    if (app->SaveListeWidth) AssigneLargeurListe(app->ListeWidth);
    if (ListeMots()->isVisible()) {
        // The selected entry is remembered by its id, read from the model before the refresh. With
        // no row selected, id 1 is passed.
        const int row = selectedListRow();
        app->LastRequete.clear();
        RefreshDico(row >= 0 ? listModel_->idAt(row) : 1);
    }
}
