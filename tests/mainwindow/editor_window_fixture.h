#pragma once
// The main window over a real dictionary file in editor mode, for the tests of the entry
// editor: French interface texts, the window shown and active, the list filled.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace testsupport {

class EditorWindowTest : public ::testing::Test {
protected:
    EditorWindowTest() { i18n::SwitchLanguage(app, 1); }

    // Opens a dictionary of `entries` in editor mode into the window, shown and active.
    void openForEditing(const std::vector<dico::EntryValues> &entries) {
        const QString path = makeDictionary(dir.path(), QStringLiteral("t.dico"), entries);
        ASSERT_TRUE(openDictionary(app, path));
        app.Redacteur = true;
        w.Traduis();
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.DicoRead();
        w.RefreshDico(1);
    }
    // Selects the listed entry and shows it.
    void select(const QString &headword) {
        for (int r = 0; r < w.listModel()->rowCount(); ++r)
            if (w.listModel()->entry(r).headword == headword) {
                w.ListeMots()->selectRow(r);
                w.AfficheDef();
                return;
            }
        FAIL() << qPrintable(headword);
    }

    TempFolder dir;
    Verbaro app;
    frmmain w;
};

}  // namespace testsupport
