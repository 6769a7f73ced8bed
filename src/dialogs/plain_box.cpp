/*
 * Implements the base dialog of the prompt boxes and tool windows: a frameless, fixed-size window
 * with four border lines that can be dragged by its background. It reports its visibility through
 * a flag of the application object, set and cleared by the show and hide events. Subclasses fill
 * it through the helpers for labels, buttons and the logo, and decide what Escape does. Those that
 * want a title bar switch the look after construction and before showing.
 */
#include "dialogs/plain_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/verbaro.h"
#include "app/widgets/line_control.h"
#include "app/widgets/window_helpers.h"
#include "platform/widgets/builtin_pictures.h"

namespace dialogs {

namespace {}  // namespace

// Maps 1 to centred and 2 to right-aligned; every other value, 0 included, gives left. The text
// starts at the top in each case.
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
      LineTop(new LineControl(this)),
      LineRight(new LineControl(this)),
      LineBottom(new LineControl(this)),
      LineLeft(new LineControl(this)) {
    setWindowTitle(designTitle);
    // The size is fixed before the frame is drawn; a subclass that resizes the box later has to
    // call DrawFrame again.
    setFixedSize(designSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
    DrawFrame();
}

PlainBox::~PlainBox() {
    // When the base class destructor hides a window that is still visible, this class's hideEvent
    // no longer runs, so the flag has to be cleared here.
    if (isVisible()) setOpenFlag(false);
}

void PlainBox::DrawFrame() {
    EncadrePlainBox(this, LineTop, LineRight, LineBottom, LineLeft);
    // Children added after the lines are stacked above them, so each redraw lifts the border back
    // on top.
    for (LineControl *line : {LineTop, LineRight, LineBottom, LineLeft}) line->raise();
}

std::array<QLine, 4> PlainBox::FrameLines() const {
    std::array<QLine, 4> lines;
    const LineControl *controls[] = {LineTop, LineRight, LineBottom, LineLeft};
    for (int i = 0; i < 4; ++i) lines[i] = QLine(controls[i]->start(), controls[i]->end());
    return lines;
}

void PlainBox::UseTitledWindowLook() {
    // Replacing the flags hides a window that is already shown, so this belongs before the first
    // show.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Drops the background colour given to the constructor, so the window takes the standard one.
    setPalette(QPalette());
    setAutoFillBackground(false);
    for (LineControl *line : {LineTop, LineRight, LineBottom, LineLeft}) line->hide();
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
    // Texts shown as they are: a path or an engine message holding "<b>" is not markup.
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    // QLabel draws plain text in this palette role.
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
    // Caught before QDialog, which would reject the dialog at once. With a modifier held, the key
    // takes the default path.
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
    // Positions are relative to the window. Pressed at (40, 30) with the pointer now at (55, 28),
    // the window moves by (15, -2) and the pointer is over (40, 30) again, so the stored point
    // needs no update during the drag.
    move(pos() + (event->position().toPoint() - last_));
    event->accept();
}

void PlainBox::mouseReleaseEvent(QMouseEvent *event) {
    // Without a drag in progress the release goes to the default handler; during one, the release
    // of any button ends it.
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
    // Does nothing when there is no application object or the box was built with a null flag
    // pointer.
    if (Verbaro *app = App(); app && openFlag_) app->*openFlag_ = open;
}

}  // namespace dialogs
