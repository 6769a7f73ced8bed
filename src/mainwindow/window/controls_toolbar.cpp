// The toolbar strip with the search field and its eighteen icon buttons, and the definition
// viewer.
#include <QKeyEvent>

#include "mainwindow/control_events.h"
#include "mainwindow/frmmain_make.h"
#include "platform/widgets/page_clipboard_guard.h"

void frmmain::createToolbar() {
    auto *strip = make<QFrame>("BarreIcones", {0, 515, 800, mainwindow::kStripHeight}, "LRB");
    strip->setFrameShape(QFrame::NoFrame);

    auto *search = make<QLineEdit>("ChampChercher", {1, 522, 219, 22}, "LT", true, strip);
    mainwindow::setColours(search, "#000000", "#FEFEFE");
    mainwindow::setFontOf(search, "Arial", 12);
    search->setFocusPolicy(Qt::ClickFocus);
    connect(search, &QLineEdit::textChanged, this, [this, search] { ChampChercher_TextChange(search); });
    auto *searchEvents = mainwindow::ControlEvents::of(search);
    searchEvents->keyDown = [this, search](const KeyStroke &k) { return ChampChercher_KeyDown(search, k); };
    searchEvents->gotFocus = [this, search] { ChampChercher_GotFocus(search); };

    // Creation order; their places come from the toolbar layout whenever the strip is resized.
    static const struct {
        const char *name;
        const char *picture;
        void (frmmain::*handler)(QToolButton *);
    } buttons[] = {
        {"BoutonChercher", "rechercher.png", &frmmain::BoutonChercher_Action},
        {"BoutonRefresh", "refresh.png", &frmmain::BoutonRefresh_Action},
        {"BoutonNouveau", "BoutonNouveauDico.png", &frmmain::BoutonNouveau_Action},
        {"BoutonOuvrir", "BoutonOuvrirDicos.png", &frmmain::BoutonOuvrir_Action},
        {"BoutonSauver", "boutonenregistrer.png", &frmmain::BoutonSauver_Action},
        {"BoutonImprimer", "BoutonImprimerUne.png", &frmmain::BoutonImprimer_Action},
        {"BoutonNaviguer", "navigateur28_28.png", &frmmain::BoutonNaviguer_Action},
        {"BoutonConfigurer", "outils.png", &frmmain::BoutonConfigurer_Action},
        {"BoutonFirst", "first20_20.png", &frmmain::BoutonFirst_Action},
        {"BoutonPrevious", "previous20_20.png", &frmmain::BoutonPrevious_Action},
        {"BoutonNext", "next20_20.png", &frmmain::BoutonNext_Action},
        {"BoutonLast", "last20_20.png", &frmmain::BoutonLast_Action},
        {"BoutonAjouter", "ajouter20_20.png", &frmmain::BoutonAjouter_Action},
        {"BoutonDupliquer", "dupliquer20_20.png", &frmmain::BoutonDupliquer_Action},
        {"BoutonModifier", "modifier20_20.png", &frmmain::BoutonModifier_Action},
        {"BoutonSupprimer", "supprimer20_20.png", &frmmain::BoutonSupprimer_Action},
        {"BoutonFindInDef", "rechercher_20_201.png", &frmmain::BoutonFindInDef_Action},
        {"BoutonRechargerDef", "recharger.png", &frmmain::BoutonRechargerDef_Action},
    };
    const auto places = mainwindow::toolbarLayout(mainwindow::kDesignWidth);
    for (const auto &b : buttons) {
        QRect rect;
        for (const auto &p : places)
            if (p.name == QLatin1String(b.name)) rect = p.rect.translated(0, 515);
        auto *button = makeIconButton(b.name, b.picture, rect, "TR", true, strip);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, button, h = b.handler] { (this->*h)(button); });
    }

    auto *viewer = make<platform::HTMLViewer>("HTMLDef", {220, 35, 580, 483}, "LTRB", false);
    connect(viewer, &platform::HTMLViewer::documentComplete, this,
            [this, viewer](const QString &url) { HTMLDef_DocumentComplete(viewer, url); });
    connect(viewer, &platform::HTMLViewer::statusChanged, this,
            [this, viewer](const QString &status) { HTMLDef_StatusChanged(viewer, status); });
    viewer->setKeyHandler([this, viewer](QKeyEvent *e) {
        return HTMLDef_KeyDown(viewer, mainwindow::keyStroke(e->key(), e->text(), e->modifiers()));
    });
    connect(
        viewer, &platform::HTMLViewer::linkClicked, this,
        [this, viewer](const QUrl &url) { HTMLDef_CancelLoad(viewer, url.toString()); },
        Qt::QueuedConnection);  // after the engine's navigation callback, which may reload the page
    connect(viewer, &platform::HTMLViewer::pageTitleChanged, this,
            [this, viewer](const QString &title) { HTMLDef_TitleChanged(viewer, title); });
    // A definition's script may not open the print dialog or a box on its own: only right after
    // the user's own press or key in the page, and never while an entry is edited or a write runs.
    viewer->setPageMayAct([this](bool userInputSoonBefore) { return userInputSoonBefore && pageMayAct(); });
    // Nor does it write the clipboard but at the user's own copy.
    new platform::PageClipboardGuard(viewer);
}
