#pragma once
// The look and course shared by the program's dialog windows: a borderless window with its own
// background colour, framed by four lines laid along its edges once it has its final size,
// moved by dragging its background, placed with PositionneFenetre (app/widgets/window_helpers.h), and
// holding an open flag of the application object while it is shown.
#include <QDialog>
#include <QLine>
#include <array>

class LineControl;
class QLabel;
class QPushButton;
class Verbaro;

namespace dialogs {

// The alignment of a message text: 0 left, 1 centred, 2 right, at the top of its label.
Qt::Alignment MessageAlignment(qint64 align);

// The file name of the running program, the title of the message and question boxes.
QString ExecutableName();

class PlainBox : public QDialog {
    Q_OBJECT
public:
    // openFlag: the application object's flag that is true while this window is shown (none
    // for a window without one).
    PlainBox(const QString &designTitle, QSize designSize, const QColor &background,
             bool Verbaro::*openFlag = nullptr, QWidget *parent = nullptr);
    ~PlainBox() override;

    // Lays the four frame lines along the edges of the window's current size (EncadrePlainBox),
    // above every control; they do not follow a later change of size.
    void DrawFrame();
    // The frame lines: top, right, bottom, left.
    std::array<QLine, 4> FrameLines() const;

protected:
    // The desktop's title bar and close box instead of the borderless look, without frame lines
    // or a background colour of its own (the tool windows); the background still drags it.
    void UseTitledWindowLook();
    // The small logo of the prompt boxes, as the control "CanvasVerbaro".
    QLabel *AddLogo(const QRect &geometry);
    // A push button named name that always shows the standard pointer.
    QPushButton *AddButton(const QString &name, const QString &caption, const QRect &geometry);
    // A label named name, word-wrapped, in the given colour.
    QLabel *AddLabel(const QString &name, const QRect &geometry, const QColor &color);
    // The title label's look in the message box, the question box and the text prompt.
    static void UseTitleFont(QLabel *label);

    // Esc: by default the window closes without an answer.
    virtual void EscapePressed() { reject(); }

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setOpenFlag(bool open);

    bool Verbaro::*openFlag_;
    // The frame lines, drawn over the controls; they let the mouse through.
    LineControl *LineTop;
    LineControl *LineRight;
    LineControl *LineBottom;
    LineControl *LineLeft;
    bool ButtonDown = false;
    QPoint last_;  // where the drag's press was, in window coordinates
};

}  // namespace dialogs
