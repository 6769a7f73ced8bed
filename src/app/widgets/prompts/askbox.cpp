/*
 * Puts a question with up to four buttons and hands back the one pressed as a number from 1 to 4,
 * or 0 when the box closed without one. Both prompt functions build a box on the stack, pass it
 * through prepare() and read Reponse once it has closed; they differ in the event loop that waits.
 * The size comes before the texts, because fitting the buttons to their captions starts from the
 * places the size gave them. A box told to hold its answers disables its buttons in showEvent, and
 * a timer gives them back through releaseWhenDue.
 */
#include "app/widgets/prompts/askbox.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "app/clear_of_point.h"

namespace askbox {

namespace {

constexpr int kWidth = 480, kWideWidth = 640, kDefaultHeight = 240, kMinHeight = 140, kMaxHeight = 480;
constexpr int kButtonHeight = 36, kNarrowButton = 105, kWideButton = 158, kGap = 12;
// How far from Yes a press kept away from it stays; how often a hold looks whether it is over.
constexpr int kClearMargin = 24, kHoldTickMs = 20;

std::function<qint64()> &holdClock() {
    static std::function<qint64()> clock;
    return clock;
}

// Without a clock set by SetHoldClock this counts from its own first call, so a value means
// something only as a difference from another, as releaseWhenDue uses it.
qint64 holdNow() {
    if (holdClock()) return holdClock()();
    static const QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return monotonic.elapsed();
}

}  // namespace

Window::Window(QWidget *parent)
    : PlainBox(QStringLiteral("AskBox"), {kWidth, kDefaultHeight}, QColor(0xD2, 0xE5, 0xF7),
               &Verbaro::AskboxOpened, parent) {
    questionmsg = AddLabel(QStringLiteral("questionmsg"), {}, Qt::black);
    questionmsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    questionmsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infotitre = AddLabel(QStringLiteral("infotitre"), {}, QColor(0x2E, 0x69, 0x85));
    infotitre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infotitre->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CanvasVerbaro = AddLogo({201, 10, 78, 23});
    YesButton = AddButton(QStringLiteral("YesButton"), {}, {});
    NoButton = AddButton(QStringLiteral("NoButton"), {}, {});
    AltButton = AddButton(QStringLiteral("AltButton"), {}, {});
    CancelButton = AddButton(QStringLiteral("CancelButton"), {}, {});
    YesButton->setDefault(true);
    // The order gives the answers their numbers: index 0 is Yes and answers 1, index 3 is Cancel
    // and answers 4. SetTexts and SetDefaultButton rely on the same order.
    const std::array<QPushButton *, 4> buttons = {YesButton, NoButton, AltButton, CancelButton};
    for (size_t i = 0; i < buttons.size(); ++i) {
        connect(buttons[i], &QPushButton::clicked, this, [this, i] {
            Reponse = qint64(i) + 1;
            accept();
        });
    }
    setTabOrder(YesButton, CancelButton);
    setTabOrder(CancelButton, NoButton);
    setTabOrder(NoButton, AltButton);
    // Last, since it places the labels and buttons made above with empty rectangles.
    SetBoxHeight(0);
}

void Window::SetBoxHeight(qint64 height) {
    const bool wide = height == 1;
    const int h =
        (height == 0 || height == 1) ? kDefaultHeight : std::clamp(int(height), kMinHeight, kMaxHeight);
    const int w = wide ? kWideWidth : kWidth;
    setFixedSize(w, h);
    infotitre->setGeometry(20, 40, w - 40, 38);
    questionmsg->setGeometry(20, 80, w - 40, h - 135);
    CanvasVerbaro->move(w / 2 - CanvasVerbaro->width() / 2, 10);
    const int top = h - 50;
    const int side = wide ? kWideButton : kNarrowButton;
    // The row is laid from the left. QRect::right() is the last pixel inside, hence the + 1:
    // Cancel covers 12 to 116, so in the narrow box Alt starts at 129, No at 246 and Yes at 363,
    // ending at 467 of 480.
    CancelButton->setGeometry(kGap, top, kNarrowButton, kButtonHeight);
    AltButton->setGeometry(CancelButton->geometry().right() + 1 + kGap, top, side, kButtonHeight);
    NoButton->setGeometry(AltButton->geometry().right() + 1 + kGap, top, side, kButtonHeight);
    YesButton->setGeometry(NoButton->geometry().right() + 1 + kGap, top, side, kButtonHeight);
}

void Window::SetDefaultButton(qint64 number) {
    const std::array<QPushButton *, 4> buttons = {YesButton, NoButton, AltButton, CancelButton};
    // Any other number leaves the default as it was, which is Yes from the constructor on.
    if (number >= 1 && number <= 4) buttons[size_t(number - 1)]->setDefault(true);
}

void Window::SetTexts(const QString &title, const QString &question, const std::array<QString, 4> &captions,
                      qint64 align) {
    const std::array<QPushButton *, 4> buttons = {YesButton, NoButton, AltButton, CancelButton};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setVisible(!captions[i].isEmpty());
        buttons[i]->setText(Verbaro::EnleveEsperluette(captions[i]));
    }
    FitButtonsToCaptions();
    UseTitleFont(infotitre);
    setWindowTitle(dialogs::ExecutableName());
    infotitre->setText(Verbaro::EnleveEsperluette(title));
    questionmsg->setAlignment(dialogs::MessageAlignment(align));
    questionmsg->setText(Verbaro::EnleveEsperluette(question));
}

void Window::FitButtonsToCaptions() {
    // Yes, No and Alt stand from the right edge leftwards, each as wide as its caption needs when
    // its own width is too small for it; a widening that would reach a shown Cancel is left out.
    const std::array<QPushButton *, 3> row = {YesButton, NoButton, AltButton};
    // Worked out on the side first, so that the row moves as a whole or not at all. In the narrow
    // box a Yes needing 125 runs from 343 to 467, which pushes No to 226 and Alt to 109: that fits
    // when Cancel is hidden, but a shown Cancel ends at 116, and the row then stays as it was.
    std::array<QRect, 3> placed;
    int right = YesButton->geometry().right();
    for (size_t i = 0; i < row.size(); ++i) {
        const QRect now = row[i]->geometry();
        // isHidden() and not isVisible(), which is false for every button until the box itself
        // shows. A hidden button keeps its width and its place in the row.
        const int width =
            row[i]->isHidden() ? now.width() : std::max(now.width(), row[i]->sizeHint().width());
        placed[i] = QRect(right - width + 1, now.top(), width, now.height());
        right = placed[i].left() - 1 - kGap;
    }
    const bool reachesCancel =
        !CancelButton->isHidden() && placed[2].left() <= CancelButton->geometry().right() + kGap;
    if (reachesCancel || placed[2].left() < kGap) return;
    for (size_t i = 0; i < row.size(); ++i) row[i]->setGeometry(placed[i]);
}

void Window::SetHoldClock(std::function<qint64()> clock) { holdClock() = std::move(clock); }

// To be called before the box shows, since showEvent starts a hold only if the timer exists; a
// second call just changes the duration.
void Window::HoldAnswers(qint64 holdMs) {
    holdMs_ = std::max<qint64>(holdMs, 0);
    if (!holdTimer_) {
        holdTimer_ = new QTimer(this);
        holdTimer_->setInterval(kHoldTickMs);
        connect(holdTimer_, &QTimer::timeout, this, &Window::releaseWhenDue);
    }
}

// Call this once the texts are set, because FitButtonsToCaptions may move Yes. Its rectangle is
// relative to the box, while the points are on the screen.
void Window::KeepYesAwayFrom(const QList<QPoint> &points) {
    // The screen the box stands on.
    const QScreen *on = QGuiApplication::screenAt(geometry().center());
    if (!on) on = screen();
    const QRect area = on ? on->availableGeometry() : QRect(pos(), size());
    move(dialogs::clearOfPoints(QRect(pos(), size()), YesButton->geometry(), points, area, kClearMargin));
}

void Window::showEvent(QShowEvent *event) {
    PlainBox::showEvent(event);
    // The keyboard starts on the default button, whichever it is, so that Return answers what
    // the default answers (the focus chain's first shown button would take it otherwise).
    for (QPushButton *button : {YesButton, NoButton, AltButton, CancelButton})
        if (button->isDefault() && !button->isHidden()) button->setFocus();
    if (!holdTimer_ || holding_) return;
    holding_ = true;
    shownAt_ = holdNow();
    for (QPushButton *button : {YesButton, NoButton, AltButton, CancelButton}) button->setEnabled(false);
    holdTimer_->start();
}

void Window::releaseWhenDue() {
    // Both conditions are looked at again at each tick, so a mouse button kept down past the time
    // prolongs the hold until the first tick after its release.
    if (holdNow() - shownAt_ < holdMs_ || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    holdTimer_->stop();
    holding_ = false;
    for (QPushButton *button : {YesButton, NoButton, AltButton, CancelButton}) {
        button->setEnabled(true);
        // The default button takes the keyboard back, as it had it.
        if (button->isDefault() && !button->isHidden()) button->setFocus();
    }
}

// Esc presses Cancel when the box shows it; otherwise the box closes without an answer.
void Window::EscapePressed() {
    if (!CancelButton->isHidden()) return CancelButton->click();
    reject();
}

namespace {

void prepare(Window &box, const QString &title, const QString &question,
             const std::array<QString, 4> &captions, qint64 align, qint64 height, qint64 defaultButton = 1) {
    box.SetBoxHeight(height);
    PositionneFenetre(&box, false);
    box.DrawFrame();
    box.SetTexts(title, question, captions, align);
    box.SetDefaultButton(defaultButton);
}

}  // namespace

qint64 ShowPrompt(const QString &title, const QString &question, const QString &yes, const QString &no,
                  const QString &alt, const QString &cancel, qint64 align, qint64 height, qint64 defaultButton) {
    Window box;
    prepare(box, title, question, {yes, no, alt, cancel}, align, height, defaultButton);
    box.exec();
    return box.Reponse;
}

qint64 ShowPromptWithoutTimers(const QString &title, const QString &question, const QString &yes,
                               const QString &no, const QString &alt, const QString &cancel, qint64 align,
                               qint64 height) {
    Window box;
    prepare(box, title, question, {yes, no, alt, cancel}, align, height);
    // The pointer the user answers with, over the work's busy one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // exec() would run the program's timers during the question; the loop below asks Qt to leave
    // them out. HoldAnswers needs a timer to end its hold, so it does not suit this path.
    box.setModal(true);
    box.show();
    box.activateWindow();
    // accept() and reject() hide the box, which ends the loop; WaitForMoreEvents sleeps between
    // events instead of spinning.
    while (box.isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers |
                                        QEventLoop::WaitForMoreEvents);
    QGuiApplication::restoreOverrideCursor();
    return box.Reponse;
}

}  // namespace askbox
