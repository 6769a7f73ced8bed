#pragma once
// For widget tests: closes every message box shown while it lives (through its OK button)
// and keeps the title and message of the last one, and the message of each. Other windows are
// left to an older watch (see ModalWatch): one that no watch answers is a test failure naming
// it, and is closed.
#include <QLabel>
#include <QPushButton>

#include "app/widgets/prompts/infobox.h"
#include "support/modal_watch.h"

namespace testsupport {

struct BoxReader {
    QString title, text;
    QStringList texts;  // the message of each box, in order
    int count = 0;
    ModalWatch watch{[this](QWidget *modal) -> ModalWatch::Answer {
        if (!qobject_cast<infobox::Window *>(modal)) return {};
        return [this](QWidget *window) {
            auto *box = static_cast<infobox::Window *>(window);
            title = box->infotitre->text();
            text = box->infomsg->text();
            texts << text;
            ++count;
            box->OKButton->click();
        };
    }};
};

}  // namespace testsupport
