#pragma once
// The message box: a title, a message and one OK button that Enter and Esc press.
#include "app/widgets/prompts/plain_box.h"
#include "app/widgets/prompts/prompts.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace infobox {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    // Sizes the box (0 gives 380 × 240) and lays out its controls for that size.
    void SetBoxSize(qint64 width, qint64 height);
    // Fills the title and the message; a message holding "www." becomes a link to the
    // contact page until it is first pressed.
    void SetTexts(const QString &title, const QString &message, qint64 align);

    bool Reponse = false;    // true once OK closed the box
    bool LinkInMsg = false;  // the message opens the contact page when pressed

    QLabel *infotitre;
    QLabel *infomsg;
    QPushButton *OKButton;
    QLabel *CanvasVerbaro;
    QScrollArea *infoscroll = nullptr;  // holds the message once it is taller than the screen allows

protected:
    void EscapePressed() override;
    // Sizes the box and places its controls, the title taking that height.
    void LayOut(int width, int height, int titleHeight);
    // Grows the box to show the whole message, then scrolls what the screen cannot hold.
    void FitMessage();
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace infobox
