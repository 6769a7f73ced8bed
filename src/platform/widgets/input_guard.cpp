#include "platform/widgets/input_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

InputGuard::InputGuard(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

InputGuard::~InputGuard() {
    if (qApp) qApp->removeEventFilter(this);
}

bool InputGuard::escapePressed() {
    const bool pressed = escape_;
    escape_ = false;
    return pressed;
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event) {
    if (QApplication::activeModalWidget()) return false;  // a box of the operation itself
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) escape_ = true;
            return true;
        }
        case QEvent::ShortcutOverride:
            event->accept();  // taken as a plain key, which is dropped: no shortcut fires
            return true;
        case QEvent::Shortcut:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The user closing a window would pull the dictionary away under the operation.
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow() && event->spontaneous()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace platform
