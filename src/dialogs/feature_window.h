#pragma once
// The frame shared by the tool windows of features offered only in part (PDF export options,
// query, quiz editor, distribution): a 600 x 600 window with a title bar and a close box, the
// program logo and version label in its top right corner, an action button, Cancel and Help
// along its bottom edge, an open flag of the application object while it is shown, placed
// over the main window and moved by dragging its background. One window of each kind at a time.
#include <QColor>
#include <QPointer>

#include "app/widgets/prompts/plain_box.h"

class QLabel;
class QToolButton;

namespace dialogs {

// What the main window hands a tool window as it opens it.
struct FeatureOpening {
    QString versionText;   // the main window's version label...
    QColor versionColour;  // ...and its colour
    QString itemCaption;   // the caption of the command's menu item, "&" included
};

// Shows the window, or brings it back to the front.
void ShowInFront(QWidget *window);

// The one open window of a kind, made by `make` when there is none, shown in front.
template <class W, class Make>
W *OpenOne(QPointer<W> &window, Make make) {
    if (!window) window = make();
    ShowInFront(window);
    return window;
}

class FeatureWindow : public PlainBox {
    Q_OBJECT
public:
    QToolButton *BoutonAnnuler;
    QToolButton *BoutonAide;
    QLabel *CanvasVerbaro;
    QLabel *LabelVersion;

    void BoutonAnnuler_Action();
    void BoutonAide_Action();

Q_SIGNALS:
    // Cancel closed the window.
    void cancelled();

protected:
    FeatureWindow(const QString &designTitle, bool Verbaro::*openFlag, const char *helpPage,
                  const FeatureOpening &opening, QWidget *parent);

    // A bevel button with an icon and a caption beside it (an icon alone without caption).
    QToolButton *AddBevel(const char *name, const QRect &geometry, const char *picture,
                          const QString &caption);
    // Cancel at its place, Help (shown or hidden), the logo and the version label, in that
    // order after the action button.
    void AddFrameControls(const QRect &cancel, bool helpShown);
    // The frame's texts: Help's tip, Cancel's caption and tip.
    void TraduisFrame();
    // The version label in the main window's colour, with the text given.
    void ShowVersion(const QString &text);
    // Placed over the main window; the open flag follows the showing.
    void OpenFrame();

    void EscapePressed() override { BoutonAnnuler_Action(); }
    void changeEvent(QEvent *event) override;

    FeatureOpening opening_;

private:
    const char *helpPage_;
};

// The frame whose action button is Save (query, quiz editor, distribution): its caption the
// Save text, its tip the query's, and the version label the program's version in the main
// window's colour. Sizes and places stay as designed. Cancel gives the main window the focus
// while its entry list is shown.
class SavingFeatureWindow : public FeatureWindow {
    Q_OBJECT
public:
    QToolButton *BoutonSauver;

    void Traduis();
    virtual void BoutonSauver_Action();

protected:
    SavingFeatureWindow(const QString &designTitle, bool Verbaro::*openFlag, const char *helpPage,
                        const FeatureOpening &opening, QWidget *parent);
};

}  // namespace dialogs
