#pragma once
// For widget tests: something done while the open dictionary holds a transaction open, as the
// program hands events over in the middle of a write (a save copying a large attachment).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <functional>
#include <memory>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "support/test_support.h"

namespace testsupport {

// Runs `deliver` once, at the first event the program handles while the dictionary holds an
// open transaction (during a save: inside the attachment copy). That event may be one of the web
// engine's own: `deliver` posts or sends what it has to, and never waits on a page.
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

// Leaves the sound written to `path` pending in the open editor, as the sound command does: a
// large one makes the save hand events over inside its transaction while it copies it.
inline void pendSound(Verbaro &app, frmmain &w, const QString &path, const QByteArray &bytes) {
    writeFile(path, bytes);
    auto stream = std::make_unique<QFile>(path);
    ASSERT_TRUE(stream->open(QIODevice::ReadOnly));
    app.SoundBS = std::move(stream);
    app.SoundFileNameProv = QFileInfo(path).fileName();
    w.SonModifie = true;
    w.attachmentEdits.sound = dico::AttachmentEdit::Replaced;
}

}  // namespace testsupport
