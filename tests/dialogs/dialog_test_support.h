#pragma once
// Driving a modal box from a test: the actions run once the box is shown, inside its modal
// loop; a box left open is closed after a while so that a failing test cannot hang.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/verbaro.h"

template <class Box>
void WhenShown(std::function<void(Box *)> act) {
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no box of the expected kind is shown";
            if (QWidget *other = QApplication::activeModalWidget()) other->close();
            return;
        }
        QPointer<Box> guard(box);
        act(box);
        QTimer::singleShot(3000, box, [guard] {
            if (guard) {
                ADD_FAILURE() << "the box stayed open";
                guard->close();
            }
        });
    });
}

// The widget that has the keyboard focus in the box, where key presses go.
inline QWidget *FocusIn(QWidget *box) { return box->focusWidget() ? box->focusWidget() : box; }

// Types text, also characters outside ASCII, into the widget.
inline void TypeText(QWidget *w, const QString &text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
