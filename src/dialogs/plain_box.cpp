#include "dialogs/plain_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/verbaro.h"
#include "platform/widgets/builtin_pictures.h"

namespace dialogs {

namespace {

const QColor kFrameColor(0x2E, 0x69, 0x85);
constexpr int kFrameWidth = 5;
constexpr int kScreenMargin = 10;

// The four frame lines, above every control of the window.
class FrameOverlay : public QWidget {
public:
    FrameOverlay(QWidget *window, const std::array<QLine, 4> &lines) : QWidget(window), lines_(lines) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(kFrameColor, kFrameWidth));
        for (const QLine &line : lines_) painter.drawLine(line);
    }

private:
    const std::array<QLine, 4> &lines_;
};

}  // namespace

Qt::Alignment MessageAlignment(qint64 align) {
    const Qt::Alignment horizontal = align == 1   ? Qt::AlignHCenter
                                     : align == 2 ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

QString ExecutableName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

PlainBox::PlainBox(const QString &designTitle, QSize designSize, const QColor &background,
                   bool Verbaro::*openFlag, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      openFlag_(openFlag),
      frame_(new FrameOverlay(this, lines_)) {
    setWindowTitle(designTitle);
    setFixedSize(designSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
    DrawFrame();
}

PlainBox::~PlainBox() {
    if (isVisible()) setOpenFlag(false);
}

void PlainBox::DrawFrame() {
    const int w = width(), h = height();
    lines_ = {QLine(0, 0, w, 0), QLine(w, 0, w, h), QLine(0, h, w, h), QLine(0, 0, 0, h)};
    frame_->setGeometry(0, 0, w, h);
    frame_->raise();
    frame_->update();
}

void PlainBox::PlaceOverMainWindow() {
    QWidget *main = QApplication::activeWindow();
    if (!main || main == this) return CentreOnScreen();
    const QRect m = main->frameGeometry();
    const int left = m.left() + (m.width() - width()) / 2;
    const int top = m.top() + m.height() / 2 - height() / 2;
    move(std::max(left, kScreenMargin), std::max(top, kScreenMargin));
}

void PlainBox::CentreOnScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize s = screen->size();
    move((s.width() - width()) / 2, (s.height() - height()) / 2);
}

QLabel *PlainBox::AddLogo(const QRect &geometry) {
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("CanvasVerbaro"));
    logo->setGeometry(geometry);
    logo->setPixmap(platform::builtinPicture(QStringLiteral("verbaromin")));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setFocusPolicy(Qt::NoFocus);
    return logo;
}

QPushButton *PlainBox::AddButton(const QString &name, const QString &caption, const QRect &geometry) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

QLabel *PlainBox::AddLabel(const QString &name, const QRect &geometry, const QColor &color) {
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

void PlainBox::UseTitleFont(QLabel *label) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
}

void PlainBox::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return EscapePressed();
    QDialog::keyPressEvent(event);
}

// Drag to move: the point pressed on the background stays under the pointer.
void PlainBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    last_ = event->position().toPoint();
    ButtonDown = true;
    event->accept();
}

void PlainBox::mouseMoveEvent(QMouseEvent *event) {
    if (!ButtonDown) return QDialog::mouseMoveEvent(event);
    setCursor(Qt::SizeAllCursor);
    move(pos() + (event->position().toPoint() - last_));
    event->accept();
}

void PlainBox::mouseReleaseEvent(QMouseEvent *event) {
    if (!ButtonDown) return QDialog::mouseReleaseEvent(event);
    ButtonDown = false;
    unsetCursor();
    event->accept();
}

void PlainBox::showEvent(QShowEvent *event) {
    setOpenFlag(true);
    QDialog::showEvent(event);
}

void PlainBox::hideEvent(QHideEvent *event) {
    setOpenFlag(false);
    QDialog::hideEvent(event);
}

void PlainBox::setOpenFlag(bool open) {
    if (Verbaro *app = App(); app && openFlag_) app->*openFlag_ = open;
}

}  // namespace dialogs
