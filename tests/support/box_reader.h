#pragma once
// For widget tests: closes every message box shown while it lives (through its OK button)
// and keeps the title and message of the last one. Other windows are left alone.
#include <QLabel>
#include <QPushButton>

#include "dialogs/infobox.h"
#include "support/modal_watch.h"

namespace testsupport {

struct BoxReader {
    QString title, text;
    int count = 0;
    ModalWatch watch{[this](QWidget *modal) -> ModalWatch::Answer {
        if (!qobject_cast<infobox::Window *>(modal)) return {};
        return [this](QWidget *window) {
            auto *box = static_cast<infobox::Window *>(window);
            title = box->infotitre->text();
            text = box->infomsg->text();
            ++count;
            box->OKButton->click();
        };
    }};
};

}  // namespace testsupport
