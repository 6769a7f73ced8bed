#pragma once
// For widget tests: something done while the open dictionary holds a transaction open, as the
// program hands events over in the middle of a write (a save copying a large attachment).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

#include "app/verbaro.h"
#include "platform/database.h"

namespace testsupport {

// Runs `deliver` once, at the first event the program handles while the dictionary holds an
// open transaction (during a save: inside the attachment copy).
class DuringTransaction : public QObject {
public:
    DuringTransaction(Verbaro &app, std::function<void()> deliver) : app_(app), deliver_(std::move(deliver)) {
        qApp->installEventFilter(this);
    }
    ~DuringTransaction() override { qApp->removeEventFilter(this); }
    bool fired = false;

protected:
    bool eventFilter(QObject *, QEvent *) override {
        if (!fired && app_.DB && app_.DB->isOpen() && app_.DB->inTransaction()) {
            fired = true;
            deliver_();
        }
        return false;
    }

private:
    Verbaro &app_;
    std::function<void()> deliver_;
};

}  // namespace testsupport
