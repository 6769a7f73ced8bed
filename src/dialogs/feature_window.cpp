/*
 * Provides the common behaviour of the modeless tool windows: construction of the frame, its
 * texts, Help, Cancel and the return of focus. A subclass first adds its own action button, then
 * the frame controls, then places the window and sets the texts. Closing deletes the window, which
 * empties the guarded pointer that OpenOne tests before making another. The variant with Save does
 * all these steps in its own constructor, so its subclasses have nothing left to call.
 */
#include "dialogs/feature_window.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "platform/widgets/builtin_pictures.h"

namespace dialogs {

namespace {

// The main window takes the focus back while its entry list is shown; otherwise the focus is
// left to the system.
void focusMainWindowWhenListShown() {
    // The list is looked up by its object name, so renaming that widget would silently stop the
    // focus from returning.
    QWidget *main = FindMainWindow();
    if (!main) return;
    const QWidget *list = main->findChild<QWidget *>(QStringLiteral("ListeMots"));
    if (list && list->isVisible()) main->activateWindow();
}

}  // namespace

// Showing alone does not restack a window that is already visible, so it is also raised and
// activated.
void ShowInFront(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// The help page is kept as a bare pointer and must outlive the window, as a string literal does.
// The titled look is applied here, before the first show, because changing window flags hides a
// visible widget.
FeatureWindow::FeatureWindow(const QString &designTitle, bool Verbaro::*openFlag, const char *helpPage,
                             const FeatureOpening &opening, QWidget *parent)
    : PlainBox(designTitle, {600, 600}, QColor(), openFlag, parent), opening_(opening), helpPage_(helpPage) {
    UseTitledWindowLook();
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

QToolButton *FeatureWindow::AddBevel(const char *name, const QRect &geometry, const char *picture,
                                     const QString &caption) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(QIcon(platform::builtinPicture(QString::fromLatin1(picture))));
    button->setIconSize({20, 20});
    button->setText(caption);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// Must run before TraduisFrame, ShowVersion or any layout code, since it creates the controls they
// use without a null check.
void FeatureWindow::AddFrameControls(const QRect &cancel, bool helpShown) {
    BoutonAnnuler = AddBevel("BoutonAnnuler", cancel, "annuler", QStringLiteral("Annuler "));
    BoutonAide = AddBevel("BoutonAide", {30, 550, 43, 30}, "aide20_20", QString());
    BoutonAide->setVisible(helpShown);
    // The logo 3 pixels higher than designed, so that it ends above the version label.
    CanvasVerbaro = AddLogo({513, 7, 78, 23});
    LabelVersion = AddLabel(QStringLiteral("LabelVersion"), {457, 30, 134, 20}, QColor(46, 105, 133));
    LabelVersion->setWordWrap(false);
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    LabelVersion->setFont(font);
    LabelVersion->setText(QStringLiteral("Version 3"));
    connect(BoutonAnnuler, &QToolButton::clicked, this, &FeatureWindow::BoutonAnnuler_Action);
    connect(BoutonAide, &QToolButton::clicked, this, &FeatureWindow::BoutonAide_Action);
}

void FeatureWindow::TraduisFrame() {
    const Verbaro *app = App();
    BoutonAide->setToolTip(Verbaro::Tip(app->StrTip_Aide));
    BoutonAnnuler->setText(Verbaro::EnleveEsperluette(app->Str_Annuler));
    BoutonAnnuler->setToolTip(Verbaro::Tip(app->StrTip_Annuler));
}

void FeatureWindow::ShowVersion(const QString &text) {
    LabelVersion->setText(text);
    QPalette palette = LabelVersion->palette();
    // A main window that handed over no valid colour gets the same blue the label was created
    // with.
    palette.setColor(QPalette::WindowText,
                     opening_.versionColour.isValid() ? opening_.versionColour : QColor(46, 105, 133));
    LabelVersion->setPalette(palette);
}

void FeatureWindow::OpenFrame() { PositionneFenetre(this, false); }

void FeatureWindow::BoutonAnnuler_Action() {
    // Deletion on close is deferred to the event loop, so the object still exists when the signal
    // is emitted. Escape takes this path too, while the title bar's close box does not emit the
    // signal.
    close();
    Q_EMIT cancelled();
}

void FeatureWindow::BoutonAide_Action() { Verbaro::AfficheAide(QString(), QString::fromLatin1(helpPage_)); }

// Activation brings an open prompt box or the find-and-replace dialog back to the front.
void FeatureWindow::changeEvent(QEvent *event) {
    PlainBox::changeEvent(event);
    // This event also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) TesteFenetreBoxOuverte();
}

SavingFeatureWindow::SavingFeatureWindow(const QString &designTitle, bool Verbaro::*openFlag,
                                         const char *helpPage, const FeatureOpening &opening, QWidget *parent)
    : FeatureWindow(designTitle, openFlag, helpPage, opening, parent) {
    // Created before Cancel and Help, so the default tab order starts with Save.
    BoutonSauver = AddBevel("BoutonSauver", {482, 550, 106, 30}, "boutonenregistrer_20_20",
                            QStringLiteral("Enregistrer "));
    AddFrameControls({356, 550, 89, 30}, true);
    connect(BoutonSauver, &QToolButton::clicked, this, &SavingFeatureWindow::BoutonSauver_Action);
    // Tied to the cancel signal alone: closing through Save does not hand the focus back.
    connect(this, &FeatureWindow::cancelled, this, &focusMainWindowWhenListShown);
    OpenFrame();
    // The translated captions have to be in place before the widths are measured below.
    Traduis();
    // A caption that its icon leaves no room for widens its button to the left, toward the
    // empty middle of the bottom edge.
    for (QToolButton *b : {BoutonAnnuler, BoutonSauver}) {
        // The right edge stays fixed. Cancel, at x 356 and 89 wide, ends at 445; if its caption
        // needs 101, it moves to x 344 and still ends at 445.
        const int width = std::max(b->width(), b->sizeHint().width());
        b->setGeometry(b->x() + b->width() - width, b->y(), width, b->height());
    }
    FitCaptions(this);
}

void SavingFeatureWindow::Traduis() {
    const Verbaro *app = App();
    TraduisFrame();
    BoutonSauver->setText(app->Str_Enregistrer);
    // No interface text names this Save: the query's tip serves in every language.
    BoutonSauver->setToolTip(Verbaro::Tip(QStringLiteral("Enregistre cette requête")));
    ShowVersion(app->NumeroVersion);
}

// Saves nothing by itself; being virtual, it lets a subclass put its own work behind the button.
void SavingFeatureWindow::BoutonSauver_Action() { close(); }

}  // namespace dialogs
