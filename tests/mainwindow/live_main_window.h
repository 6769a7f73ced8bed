#pragma once
// For window tests: the main window as the program makes it (deleted once closed), over a real
// dictionary opened in editor mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "support/dictionary_fixture.h"

namespace testsupport {

inline QPointer<frmmain> openLiveMainWindow(Verbaro &app, const QString &path) {
    auto *w = new frmmain;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->NoDico();  // the start-up's state, then the dictionary in reading mode
    EXPECT_TRUE(openDictionary(app, path));
    app.Redacteur = true;
    w->DicoRead();
    w->resize(900, 600);
    w->show();
    w->RefreshDico(1);
    QApplication::setActiveWindow(w);
    return w;
}

}  // namespace testsupport
