#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "app/print_qstring.h"
#include "app/verbaro.h"

namespace {

// The window is declared first because the label's initializer takes it as parent, and as parent
// it also deletes the label.
struct MainWindow {
    QMainWindow window;
    QLabel *label = new QLabel(&window);
    QAction *redacteur = nullptr;
    QAction *visibles = nullptr;
    MainWindow() {
        window.setObjectName("frmmain");
        label->setObjectName("LabelVersion");
        QMenu *tools = window.menuBar()->addMenu("Outils");
        redacteur = tools->addAction("x");
        redacteur->setObjectName("MIRedacteur");
        visibles = tools->addAction("y");
        visibles->setObjectName("AfficheVisibles");
    }
};

}  // namespace

TEST(EditorMode, SwitchShowsInTheMainWindow) {
    Verbaro app;
    app.Str_ModeRedacteur = "Mode &Administrateur";
    app.Str_ModeLecteur = "Quitter le mode &Administrateur";
    app.NumeroVersion = "Version 3.0.18";
    MainWindow main;

    Verbaro::EnModeAdmin(true);
    EXPECT_TRUE(app.Redacteur);
    // The label shows Str_ModeRedacteur without its ampersand, while the action offers the way
    // back, Str_ModeLecteur, with its mnemonic kept.
    EXPECT_EQ(main.label->text(), "Mode Administrateur");
    EXPECT_EQ(main.label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(main.redacteur->text(), "Quitter le mode &Administrateur");
    EXPECT_TRUE(main.visibles->isEnabled());  // switching on leaves it alone

    // The second pass switches off what is already off and must give the same result.
    for (int i = 0; i < 2; ++i) {
        Verbaro::EnModeAdmin(false);
        EXPECT_FALSE(app.Redacteur);
        EXPECT_EQ(main.label->text(), "Version 3.0.18");
        EXPECT_EQ(main.label->palette().color(QPalette::WindowText), QColor(46, 105, 133));
        EXPECT_EQ(main.redacteur->text(), "Mode &Administrateur");
        EXPECT_FALSE(main.visibles->isEnabled());
        EXPECT_FALSE(main.visibles->property("autoEnable").toBool());
    }
}

TEST(EditorMode, WithoutMainWindowOnlyTheFlagChanges) {
    Verbaro app;
    Verbaro::EnModeAdmin(true);
    EXPECT_TRUE(app.Redacteur);
    Verbaro::EnModeAdmin(false);
    EXPECT_FALSE(app.Redacteur);
}
