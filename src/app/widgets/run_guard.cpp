/*
 * Filters the whole application's events so that input for one busy window is swallowed. The
 * constructor installs the filter and the destructor removes it; in between, eventFilter records
 * Esc for takeEsc and turns a close request into the callback.
 */
#include "app/widgets/run_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace appui {

RunGuard::RunGuard(QWidget *window, std::function<void()> onClose)
    : window_(window), onClose_(std::move(onClose)) {
    qApp->installEventFilter(this);
}

RunGuard::~RunGuard() { qApp->removeEventFilter(this); }

bool RunGuard::takeEsc() {
    const bool pressed = esc_;
    esc_ = false;
    return pressed;
}

bool RunGuard::aimsAtWindow(QObject *watched) const {
    if (!window_ || !watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A dialog opened over the guarded window is a top-level window of its own, so its widgets do
    // not match and keep their input.
    return widget == window_ || widget->window() == window_;
}

bool RunGuard::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        case QEvent::Close:
            if (watched != window_) return false;
            event->ignore();
            if (onClose_) onClose_();
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            if (!aimsAtWindow(watched)) return false;
            auto *key = static_cast<QKeyEvent *>(event);
            // One press can arrive as ShortcutOverride and then as KeyPress; only the latter is
            // recorded.
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) esc_ = true;
            event->accept();  // an accepted override keeps the window's shortcuts from firing
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return aimsAtWindow(watched);
        default:
            return false;
    }
}

}  // namespace appui
