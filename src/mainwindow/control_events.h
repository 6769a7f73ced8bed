#pragma once
// The events of a control that have no signal of their own in the toolkit (focus gained, key
// pressed, mouse pressed, entered and left, context menu, wheel), delivered to callbacks. A
// callback that answers true keeps the event from the control.
#include <QObject>
#include <functional>

#include "mainwindow/logic/keys.h"

class QAction;
class QMenu;
class QWidget;

namespace mainwindow {

class ControlEvents : public QObject {
    Q_OBJECT
public:
    // The hooks of a control, made on first use; they live as long as the control.
    static ControlEvents *of(QWidget *control);

    std::function<void()> gotFocus;
    // Why the control last gained and last lost the focus (read by a gotFocus callback).
    Qt::FocusReason focusReason = Qt::OtherFocusReason;
    Qt::FocusReason focusOutReason = Qt::OtherFocusReason;
    std::function<bool(const KeyStroke &)> keyDown;
    // Keys the control answers itself although a window shortcut uses them: true sends such a
    // key to keyDown instead of the shortcut.
    std::function<bool(const KeyStroke &)> claimsKey;
    std::function<bool(int x, int y)> mouseDown;
    std::function<void()> mouseEnter;
    std::function<void()> mouseExit;
    std::function<bool(int x, int y, int deltaX, int deltaY)> mouseWheel;
    // Fills the menu; true shows it, false leaves the control's own menu. The chosen item
    // (null when none) then goes to the action.
    std::function<bool(QMenu *menu, int x, int y)> constructContextualMenu;
    std::function<bool(QAction *chosen)> contextualMenuAction;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ControlEvents(QWidget *control);
    QWidget *control_;
    QWidget *pointerArea_;  // where the mouse events arrive (a scroll area's viewport)
};

}  // namespace mainwindow
