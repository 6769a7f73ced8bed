#pragma once
// Driving a modal box from a test: the actions run once the box is shown, inside its modal
// loop, answered as every modal window in the tests is (see ModalWatch): a box of another
// kind, a box left open after the actions and a box that never came are failures naming them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "app/verbaro.h"
#include "support/modal_script.h"

// Lives while the box is expected: `WhenShown<askbox::Window> shown(act);`.
template <class Box>
struct WhenShown : testsupport::Script {
    explicit WhenShown(std::function<void(Box *)> act) : Script({Script::on<Box>(std::move(act))}) {}
};

// The widget that has the keyboard focus in the box, where key presses go.
inline QWidget *FocusIn(QWidget *box) { return box->focusWidget() ? box->focusWidget() : box; }

// Types text, also characters outside ASCII, into the widget.
inline void TypeText(QWidget *w, const QString &text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
