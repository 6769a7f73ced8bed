/*
 * Watches a control through an event filter and hands its focus, key, mouse, wheel and menu events
 * to whichever callbacks have been set. Focus and key events are taken from the control itself,
 * pointer events from the widget that receives them, which for a scroll area is its viewport. An
 * unset callback costs nothing: the event goes on to the control as usual. Callbacks may be set at
 * any time after of(), since each is tested when its event arrives.
 */
#include "mainwindow/control_events.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace mainwindow {

ControlEvents *ControlEvents::of(QWidget *control) {
    // Only direct children are searched, so the hooks of a control nested inside this one are not
    // mistaken for its own.
    if (auto *existing = control->findChild<ControlEvents *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // The control is the parent and deletes the object with itself, so callers must not delete it.
    return new ControlEvents(control);
}

ControlEvents::ControlEvents(QWidget *control) : QObject(control), control_(control), pointerArea_(control) {
    // Qt delivers a scroll area's mouse events to its viewport, so a filter on the control alone
    // would miss them. For other controls both pointers are equal, and eventFilter goes through
    // both of its switches.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) pointerArea_ = area->viewport();
    control_->installEventFilter(this);
    if (pointerArea_ != control_) pointerArea_->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject *watched, QEvent *event) {
    if (watched == control_) {
        switch (event->type()) {
            case QEvent::FocusIn:
                // Stored before the callback runs, because gotFocus may read it.
                focusReason = static_cast<QFocusEvent *>(event)->reason();
                if (gotFocus) gotFocus();
                break;
            case QEvent::FocusOut:
                focusOutReason = static_cast<QFocusEvent *>(event)->reason();
                break;
            case QEvent::ShortcutOverride:
                if (claimsKey) {
                    auto *k = static_cast<QKeyEvent *>(event);
                    if (claimsKey(keyStroke(k->key(), k->text(), k->modifiers()))) {
                        // Accepting the override makes Qt send the key as an ordinary KeyPress,
                        // which then reaches keyDown below, instead of triggering the shortcut.
                        event->accept();
                        return true;
                    }
                }
                break;
            case QEvent::KeyPress:
                if (keyDown) {
                    auto *k = static_cast<QKeyEvent *>(event);
                    if (keyDown(keyStroke(k->key(), k->text(), k->modifiers()))) return true;
                }
                break;
            case QEvent::Enter:
                if (mouseEnter) mouseEnter();
                break;
            case QEvent::Leave:
                if (mouseExit) mouseExit();
                break;
            default:
                break;
        }
    }
    if (watched == pointerArea_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (mouseDown) {
                    const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
                    if (mouseDown(p.x(), p.y())) return true;
                }
                break;
            case QEvent::Wheel:
                if (mouseWheel) {
                    auto *w = static_cast<QWheelEvent *>(event);
                    const QPoint p = w->position().toPoint();
                    // Whole notches, at least one for any turn (fine-grained wheels and touch pads);
                    // a turn towards the user scrolls down: a positive step.
                    auto steps = [](int delta) {
                        // Integer division drops the remainder: 240 gives 2, while 30 gives 0 and
                        // is raised to 1. A delta of -120 gives -1, which the call below negates
                        // to 1.
                        return delta == 0 ? 0 : delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
                    };
                    const QPoint d = w->angleDelta();
                    if (mouseWheel(p.x(), p.y(), -steps(d.x()), -steps(d.y()))) return true;
                }
                break;
            case QEvent::ContextMenu:
                if (constructContextualMenu) {
                    auto *c = static_cast<QContextMenuEvent *>(event);
                    QMenu menu(control_);
                    // A hook that declines leaves the control's own menu in place.
                    if (!constructContextualMenu(&menu, c->pos().x(), c->pos().y())) break;
                    // exec waits until the menu closes and returns null when nothing was chosen.
                    // The menu and the items it owns end with this block, so the action callback
                    // must not keep the pointer.
                    QAction *chosen = menu.exec(c->globalPos());
                    if (contextualMenuAction) contextualMenuAction(chosen);
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mainwindow
