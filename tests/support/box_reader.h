#pragma once
// For widget tests: closes every message box shown while it lives (through its OK button)
// and keeps the title and message of the last one.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "dialogs/infobox.h"

namespace testsupport {

struct BoxReader {
    QString title, text;
    int count = 0;
    QTimer timer;
    BoxReader() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<infobox::Window *>(QApplication::activeModalWidget())) {
                title = box->infotitre->text();
                text = box->infomsg->text();
                ++count;
                box->OKButton->click();
            }
        });
        timer.start(20);
    }
};

}  // namespace testsupport
