/*
 * Gives dialog windows their shared frame, dragging, open flag and ready-made controls. The
 * constructor sets size and background and lays the frame lines; controls are then added through
 * the Add methods, and laying the frame again puts the lines back on top. Show and hide events,
 * together with the destructor, keep one boolean of the application object in step with the
 * window's visibility. Labels made here measure and paint their own text when a word is wider than
 * the label, both through one layout routine.
 */
#include "app/widgets/prompts/plain_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "app/verbaro.h"
#include "app/widgets/line_control.h"
#include "app/widgets/window_helpers.h"
#include "platform/widgets/builtin_pictures.h"

namespace dialogs {

namespace {

// A label of a box whose text breaks at spaces and, for a word wider than a line (a path, a
// file name), anywhere inside it: no part of the text is cut off at the label's edge. A text
// whose words all fit is drawn by the label itself.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Uses the same line breaking as paintEvent, so the height reported matches the text as
    // painted; the vertical margins are added because the lines are laid out inside them.
    int heightForWidth(int width) const override {
        if (!hasWideWord(width)) return QLabel::heightForWidth(width);
        QTextLayout layout;
        const int m = contentsMargins().top() + contentsMargins().bottom();
        return layOut(layout, width - contentsMargins().left() - contentsMargins().right()) + m;
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        const QRect area = contentsRect();
        if (!hasWideWord(area.width())) return QLabel::paintEvent(event);
        QPainter painter(this);
        drawFrame(&painter);
        QTextLayout layout;
        const int height = layOut(layout, area.width());
        int top = area.top();
        // The layout knows nothing of vertical alignment, so the block is shifted by hand: 40
        // pixels of text centred in an area 100 high start 30 below its top.
        if (alignment() & Qt::AlignBottom)
            top = area.bottom() - height;
        else if (alignment() & Qt::AlignVCenter)
            top = area.top() + (area.height() - height) / 2;
        // QLabel's own painting is bypassed here, so selected text has to be coloured again.
        QList<QTextLayout::FormatRange> selection;
        if (hasSelectedText()) {
            QTextLayout::FormatRange range;
            range.start = selectionStart();
            range.length = int(selectedText().size());
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection.append(range);
        }
        painter.setPen(palette().color(foregroundRole()));
        painter.setClipRect(area);
        layout.draw(&painter, QPointF(area.left(), top), selection);
    }

private:
    // True when the text holds a word wider than the width, which a label would cut.
    bool hasWideWord(int width) const {
        // Only word-wrapped plain text takes the custom layout; with markup, text() would also
        // hold the tags.
        if (textFormat() != Qt::PlainText || !wordWrap()) return false;
        const QFontMetrics metrics(font());
        const QStringList words =
            text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return std::any_of(words.begin(), words.end(),
                           [&](const QString &w) { return metrics.horizontalAdvance(w) > width; });
    }

    // Lays the text out in lines of the width, breaking inside a word only where it must;
    // returns the height of the lines.
    int layOut(QTextLayout &layout, int width) const {
        QString shown = text();
        // QTextLayout breaks lines at the separator character, not at a newline. One character
        // replaces one, so selection positions stay valid.
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set first: it decides how much text the line takes, hence its
            // height and where the next createLine goes on.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        // Rounded up so that a fractional height, such as 30.2 giving 31, keeps its last pixel
        // row.
        return int(std::ceil(y));
    }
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
      LineTop(new LineControl(this)),
      LineRight(new LineControl(this)),
      LineBottom(new LineControl(this)),
      LineLeft(new LineControl(this)) {
    setWindowTitle(designTitle);
    setFixedSize(designSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
    // Controls added later stack above these lines, so DrawFrame has to run again once they exist
    // or the size has changed.
    DrawFrame();
}

// Once the base destructor runs, this class's hideEvent can no longer be reached, so a window
// destroyed while shown clears its flag here. A hidden one must not touch a flag that another
// window may hold by now.
PlainBox::~PlainBox() {
    if (isVisible()) setOpenFlag(false);
}

void PlainBox::DrawFrame() {
    EncadrePlainBox(this, LineTop, LineRight, LineBottom, LineLeft);
    for (LineControl *line : {LineTop, LineRight, LineBottom, LineLeft}) line->raise();
}

std::array<QLine, 4> PlainBox::FrameLines() const {
    std::array<QLine, 4> lines;
    const LineControl *controls[] = {LineTop, LineRight, LineBottom, LineLeft};
    for (int i = 0; i < 4; ++i) lines[i] = QLine(controls[i]->start(), controls[i]->end());
    return lines;
}

void PlainBox::UseTitledWindowLook() {
    // Changing the flags hides a window already on screen, so this belongs before the first show.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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
    auto *label = new WrappingLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    // Texts shown as they are: a path or an engine message holding "<b>" is not markup.
    label->setTextFormat(Qt::PlainText);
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
    // Bare Esc is caught before QDialog, which would reject the box itself; a subclass overriding
    // EscapePressed thus decides alone what the key does.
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
    // Positions are relative to the window, so last_ stays fixed during the drag: pressed at x 30
    // and now at 35, the window moves by 5 and the pointer is over 30 again.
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

// The member pointer lets each window class name its own flag; without an application object or a
// flag nothing is written.
void PlainBox::setOpenFlag(bool open) {
    if (Verbaro *app = App(); app && openFlag_) app->*openFlag_ = open;
}

}  // namespace dialogs
