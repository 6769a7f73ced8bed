/*
 * Checks the About window: its layout and texts, its life as a single instance, its keys and its
 * font sizes. Each test creates a Verbaro, fills in its strings and only then opens the window,
 * because the texts are read when the window is built and not again. Instance() hands back the
 * open window or builds one, so a test ends with closeAbout(); otherwise the next one would meet
 * the old window.
 */
#include "dialogs/apropos.h"

#include <QLabel>
#include <QPushButton>

#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace {

// The ampersand in Str_APropos marks a keyboard shortcut; the window title is expected without it.
void englishTexts(Verbaro &app) {
    app.Str_APropos = QStringLiteral("&About...");
    app.Str_Version = QStringLiteral("Version");
    app.Str_Pour = QStringLiteral("for");
    app.Str_Slogan = QStringLiteral("Your dictionaries, your words");
    app.Str_DossierDefautDico = QStringLiteral("Default dictionaries folder");
    app.NumeroVersion = QStringLiteral("Version 3.0.18");
}

// Closes the About window left open by a test.
void closeAbout() {
    if (apropos::Window *w = apropos::Instance()) w->close();
    // A deferred delete waits for an event loop, and none runs between tests. Sending it here
    // destroys the window at once, so the next Instance() builds a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(About, OpeningLaysOutTheTexts) {
    Verbaro app;
    englishTexts(app);
    testsupport::TempFolder dicos;
    app.DicosPath = dicos.path();
    apropos::Show();
    apropos::Window *w = apropos::Instance();
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->size(), QSize(386, 580));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("About..."));
    // The blocks stack down the window: the slogan ends at 220 + 80 = 300 and the folder starts at
    // 301; the system text ends at 349 + 44 = 393 and the credits start at 394. The button is
    // centred: (386 - 80) / 2 = 153.
    EXPECT_EQ(w->LabelUser->geometry(), QRect(0, 220, 386, 80));
    EXPECT_EQ(w->LabelCurrentDir->y(), 301);
    EXPECT_EQ(w->OSLabel->geometry(), QRect(0, 349, 386, 44));
    EXPECT_EQ(w->LabelAuteur->geometry(), QRect(0, 394, 386, 140));
    EXPECT_EQ(w->PushButton1->geometry(), QRect(153, 539, 80, 37));
    EXPECT_EQ(w->FrameLines()[2], QLine(0, 580, 386, 580));
    EXPECT_EQ(w->LabelVersion->text(), QStringLiteral("Version 3.0.18"));
    EXPECT_EQ(w->LabelVersion->parentWidget(), w->Canvas1);
    EXPECT_EQ(w->LabelVersion->font().pixelSize(), 14);
    EXPECT_EQ(w->LabelUser->text(), app.Str_Slogan);
    EXPECT_EQ(w->LabelCurrentDir->text(), QStringLiteral("Default dictionaries folder\n") + dicos.path());
    const QStringList os = w->OSLabel->text().split(QLatin1Char('\n'));
    ASSERT_EQ(os.size(), 2);
    // Worked out on the machine that runs the test, for example "Version 64-bit for Linux | cpu :
    // x86_64".
    EXPECT_EQ(os[0], QStringLiteral("Version %1-bit for Linux | cpu : %2")
                         .arg(QSysInfo::WordSize)
                         .arg(QSysInfo::currentCpuArchitecture()));
    EXPECT_TRUE(os[1].startsWith(QStringLiteral("Build ")));
    EXPECT_TRUE(
        w->LabelAuteur->text().endsWith(QStringLiteral("See Credits section in license_verbaro.txt")));
    EXPECT_FALSE(w->Canvas1->pixmap().isNull());
    EXPECT_EQ(w->PushButton1->text(), QStringLiteral("OK"));
    EXPECT_EQ(w->focusWidget(), w->PushButton1);
    closeAbout();
}

TEST(About, MissingFolderShowsOnlyTheCaption) {
    Verbaro app;
    englishTexts(app);
    app.DicosPath = QStringLiteral("/no/such/folder");
    // Instance() without Show() already fills the labels. The line break after the caption stays
    // even though no path follows it.
    EXPECT_EQ(apropos::Instance()->LabelCurrentDir->text(), QStringLiteral("Default dictionaries folder\n"));
    closeAbout();
}

TEST(About, OneWindowAtATimeAndItsKeys) {
    Verbaro app;
    englishTexts(app);
    apropos::Show();
    QPointer<apropos::Window> first = apropos::Instance();
    app.Str_Slogan = QStringLiteral("changed");
    apropos::Show();
    EXPECT_EQ(apropos::Instance(), first.data());
    EXPECT_NE(first->LabelUser->text(), QStringLiteral("changed")) << "the opening does not run again";

    QTest::keyClick(FocusIn(first), Qt::Key_Escape);
    EXPECT_TRUE(first->isVisible()) << "Esc does not close the window";
    QTest::keyClick(FocusIn(first), Qt::Key_Return);
    // The close may already have destroyed the window, so the QPointer is tested before it is
    // used.
    EXPECT_FALSE(first && first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(apropos::Instance()->LabelUser->text(), QStringLiteral("changed")) << "a new window, new texts";
    closeAbout();
}

TEST(About, TextsTakeTheInterfaceLanguagesSizes) {
    // Code 16 gets smaller text, and its button is one pixel smaller than its labels. The strings
    // stay English in each case, so the sizes depend on Langue alone.
    struct Case {
        qint64 langue;
        int labelSize, buttonSize;
    } cases[] = {{1, 14, 14}, {2, 14, 14}, {16, 12, 11}};
    for (const Case &c : cases) {
        Verbaro app;
        englishTexts(app);
        app.Langue = c.langue;
        apropos::Show();
        apropos::Window *w = apropos::Instance();
        for (QLabel *label : {w->LabelUser, w->LabelCurrentDir, w->OSLabel, w->LabelAuteur})
            EXPECT_EQ(label->font().pixelSize(), c.labelSize) << c.langue << qPrintable(label->objectName());
        EXPECT_EQ(w->PushButton1->font().pixelSize(), c.buttonSize) << c.langue;
        EXPECT_EQ(w->LabelVersion->font().pixelSize(), 14) << c.langue;  // its own size, set after
        closeAbout();
    }
}
