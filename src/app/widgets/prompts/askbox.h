#pragma once
// The question box: a title, a question and up to four answer buttons.
#include <QList>
#include <QPoint>
#include <array>
#include <functional>

#include "app/widgets/prompts/plain_box.h"
#include "app/widgets/prompts/prompts.h"

class QLabel;
class QPushButton;
class QTimer;

namespace askbox {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    // Height 0 or 1 gives 240; 1 also widens the box to 640 with wider buttons.
    void SetBoxHeight(qint64 height);
    // Captions of the yes, no, alt and cancel buttons, without their "&"; an empty caption
    // hides its button.
    void SetTexts(const QString &title, const QString &question, const std::array<QString, 4> &captions,
                  qint64 align);
    // A caption longer than its button widens the button, the row kept against the right edge
    // (called by SetTexts, after SetBoxHeight).
    void FitButtonsToCaptions();
    // The button that Return presses and that has the keyboard when the box shows: 1 yes (the
    // design's default), 2 no, 3 alt, 4 cancel. A question whose other answer destroys data
    // names its safe button here.
    void SetDefaultButton(qint64 number);

    // For a question that an input meant for something else must not answer (the second press
    // of a double-click landing on the box, a key pressed once too often): once the box shows,
    // its buttons take no press and no key until it has been up for holdMs and no mouse button is
    // down (a press begun before the box showed, or while it held its answers, answers nothing).
    // They look disabled meanwhile; Esc still closes the box without an answer.
    void HoldAnswers(qint64 holdMs);
    // False while the buttons hold their answers.
    bool AcceptsAnswers() const { return !holding_; }
    // Moves the box, placed already, so that none of the screen points is on its Yes button or
    // near it, the box staying on its screen.
    void KeepYesAwayFrom(const QList<QPoint> &points);
    // The clock that times the holds of every question box, in milliseconds (a monotonic clock
    // by default; an empty clock brings it back).
    static void SetHoldClock(std::function<qint64()> clock);

    qint64 Reponse = 0;  // 1 yes, 2 no, 3 alt, 4 cancel; 0 when closed otherwise

    QLabel *infotitre;
    QLabel *questionmsg;
    QLabel *CanvasVerbaro;
    QPushButton *YesButton;
    QPushButton *NoButton;
    QPushButton *AltButton;
    QPushButton *CancelButton;

protected:
    void EscapePressed() override;
    void showEvent(QShowEvent *event) override;

private:
    // Gives the buttons their answers back once the hold is over.
    void releaseWhenDue();

    qint64 holdMs_ = 0;
    qint64 shownAt_ = 0;
    bool holding_ = false;
    QTimer *holdTimer_ = nullptr;
};

}  // namespace askbox
