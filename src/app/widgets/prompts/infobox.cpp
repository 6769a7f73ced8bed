#include "app/widgets/prompts/infobox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace infobox {

namespace {

constexpr int kDefaultWidth = 380, kDefaultHeight = 240;
constexpr int kTitleHeight = 38;  // one line of the title font
const QSize kMinSize(200, 100), kMaxSize(800, 600);
constexpr int kScreenMargin = 40;  // room left above and below a box grown to the screen

// The tallest box the screen it stands on shows whole: the screen of the main window, on which
// the box is centred, or else the primary screen.
int screenHeightLimit(int atLeast) {
    const QWidget *main = FindMainWindow();
    const QScreen *screen = main ? QGuiApplication::screenAt(main->geometry().center()) : nullptr;
    if (!screen && main) screen = main->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return std::max(atLeast, screen ? screen->availableGeometry().height() - kScreenMargin : kMaxSize.height());
}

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
    SetBoxSize(0, 0);
}

void Window::SetBoxSize(qint64 width, qint64 height) {
    const int w = std::clamp(int(width ? width : kDefaultWidth), kMinSize.width(), kMaxSize.width());
    const int h = std::clamp(int(height ? height : kDefaultHeight), kMinSize.height(), kMaxSize.height());
    LayOut(w, h, kTitleHeight);
}

void Window::LayOut(int w, int h, int titleHeight) {
    setFixedSize(w, h);
    infotitre->setGeometry(10, 40, w - 20, titleHeight);
    const QRect message(10, 42 + titleHeight, w - 20, h - 98 - titleHeight);
    if (infoscroll) {
        infoscroll->setGeometry(message);
        const int inner = message.width() - infoscroll->verticalScrollBar()->sizeHint().width();
        infomsg->resize(inner, infomsg->heightForWidth(inner));
    } else {
        infomsg->setGeometry(message);
    }
    CanvasVerbaro->move(int(w / 2.0 - CanvasVerbaro->width() / 2.0), 10);
    OKButton->setGeometry(int(w / 2.0 - 80 / 2.0), h - 44, 80, 36);
}

void Window::SetTexts(const QString &title, const QString &message, qint64 align) {
    UseTitleFont(infotitre);
    setWindowTitle(dialogs::ExecutableName());
    infotitre->setText(title);
    // A title longer than its line takes the lines it needs, and the box grows by as much, so
    // that neither the title nor the message is cut.
    const int needed = infotitre->heightForWidth(infotitre->width());
    if (needed > infotitre->height()) {
        const int grown = needed - infotitre->height();
        LayOut(width(), std::min(height() + grown, kMaxSize.height()), needed);
    }
    infomsg->setAlignment(dialogs::MessageAlignment(align));
    infomsg->setText(message);
    FitMessage();
    LinkInMsg = message.contains(QStringLiteral("www."), Qt::CaseInsensitive);
    if (LinkInMsg) {
        infomsg->setTextInteractionFlags(Qt::NoTextInteraction);
        infomsg->setCursor(Qt::PointingHandCursor);
    }
}

void Window::FitMessage() {
    const int needed = infomsg->heightForWidth(infomsg->width());
    if (needed <= infomsg->height()) return;
    // A message longer than its room grows the box by the lines it adds, up to the screen's
    // height; what the screen cannot hold scrolls inside the box.
    const int titleHeight = infotitre->height();
    const int grown = std::min(height() + needed - infomsg->height(), screenHeightLimit(height()));
    LayOut(width(), grown, titleHeight);
    if (needed <= infomsg->height()) return;
    infoscroll = new QScrollArea(this);
    infoscroll->setObjectName(QStringLiteral("infoscroll"));
    infoscroll->setFrameShape(QFrame::NoFrame);
    infoscroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoscroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    infoscroll->viewport()->setAutoFillBackground(false);
    infoscroll->setWidget(infomsg);  // the label keeps its name, font and colours
    infoscroll->show();
    LayOut(width(), height(), titleHeight);
}

void Window::EscapePressed() { OKButton->click(); }

bool Window::eventFilter(QObject *watched, QEvent *event) {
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
    box.SetTexts(title, message, align);  // a long title grows the box: placed and framed after
    PositionneFenetre(&box, false);
    box.DrawFrame();
    box.exec();
    return box.Reponse;
}

}  // namespace infobox
