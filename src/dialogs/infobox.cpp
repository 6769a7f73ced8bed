/*
 * Shows a modal message with a title and a single OK button, and returns the answer once the box
 * has closed. The prompt function sizes the box, places it, redraws its border, fills in the texts
 * and then blocks in its own event loop. A message containing a web address is clickable for one
 * press, after which its text becomes selectable.
 */
#include "dialogs/infobox.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace infobox {

namespace {

constexpr int kDefaultWidth = 380, kDefaultHeight = 240;
const QSize kMinSize(200, 100), kMaxSize(800, 600);

}  // namespace

Window::Window(QWidget *parent)
    : PlainBox(QStringLiteral("InfoBox"), {kDefaultWidth, kDefaultHeight}, QColor(0xD2, 0xE5, 0xF7),
               &Verbaro::InfoboxOpened, parent) {
    infotitre = AddLabel(QStringLiteral("infotitre"), {}, QColor(0x2E, 0x69, 0x85));
    infotitre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infotitre->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CanvasVerbaro = AddLogo({151, 10, 78, 23});
    infomsg = AddLabel(QStringLiteral("infomsg"), {}, Qt::black);
    infomsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infomsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infomsg->installEventFilter(this);
    OKButton = AddButton(QStringLiteral("OKButton"), QStringLiteral("OK"), {});
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Reponse = true;
        accept();
    });
    // The labels and the button were created with empty rectangles; this call gives them their
    // first geometry.
    SetBoxSize(0, 0);
}

// A zero width or height selects the default, and other values are clamped to the limits above. At
// the default 380 x 240 the message spans y 80 to 184 and OK sits at y 196, 8 pixels above the
// bottom edge.
void Window::SetBoxSize(qint64 width, qint64 height) {
    const int w = std::clamp(int(width ? width : kDefaultWidth), kMinSize.width(), kMaxSize.width());
    const int h = std::clamp(int(height ? height : kDefaultHeight), kMinSize.height(), kMaxSize.height());
    setFixedSize(w, h);
    infotitre->setGeometry(10, 40, w - 20, 38);
    infomsg->setGeometry(10, 80, w - 20, h - 136);
    CanvasVerbaro->move(int(w / 2.0 - CanvasVerbaro->width() / 2.0), 10);
    OKButton->setGeometry(int(w / 2.0 - 80 / 2.0), h - 44, 80, 36);
}

void Window::SetTexts(const QString &title, const QString &message, qint64 align) {
    UseTitleFont(infotitre);
    setWindowTitle(dialogs::ExecutableName());
    infotitre->setText(title);
    infomsg->setAlignment(dialogs::MessageAlignment(align));
    infomsg->setText(message);
    // Found anywhere in the message, in any letter case; an address without this prefix leaves the
    // text selectable.
    LinkInMsg = message.contains(QStringLiteral("www."), Qt::CaseInsensitive);
    if (LinkInMsg) {
        infomsg->setTextInteractionFlags(Qt::NoTextInteraction);
        infomsg->setCursor(Qt::PointingHandCursor);
    }
}

// Escape goes through the OK button, so it gives the same answer as a click.
void Window::EscapePressed() { OKButton->click(); }

bool Window::eventFilter(QObject *watched, QEvent *event) {
    // The flag is cleared at the first press, so later presses reach the label for text selection.
    // Returning true keeps this first press from the label.
    if (watched == infomsg && event->type() == QEvent::MouseButtonPress && LinkInMsg) {
        LinkInMsg = false;
        infomsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
        infomsg->unsetCursor();
        Verbaro::ContactEnLigne();
        return true;
    }
    return PlainBox::eventFilter(watched, event);
}

bool ShowPrompt(const QString &title, const QString &message, qint64 align, qint64 width, qint64 height) {
    Window box;
    box.SetBoxSize(width, height);
    PositionneFenetre(&box, false);
    // The constructor drew the border for the default size, so it is drawn again for the size just
    // set.
    box.DrawFrame();
    box.SetTexts(title, message, align);
    box.exec();
    return box.Reponse;
}

}  // namespace infobox
