// The copies of the shown entry that the browser command (Ctrl+Shift+B) and the print command
// (Ctrl+P) hand to the desktop's browser, written by the real window for a definition full of
// scripts: the files carry none of the dictionary's (the print copy only its own print call),
// hold the policy that forbids scripts and connections, and still show the text and the picture
// of the pictures folder; opened as a browser opens them, no script of the dictionary runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/parse_child.h"
#include "platform/temp_folder.h"
#include "support/address_catcher.h"
#include "support/page_probe.h"
#include "support/viewer_window.h"

namespace {

const char kDefinition[] =
    "<p id='texte'>Texte visible</p><img src='Piege_img/point.png' alt='point'>"
    "<script>top.ran=1</script><img src=x onerror=top.ran=1><a href='javascript:top.ran=1'>lien</a>"
    "<iframe srcdoc='<script>top.ran=1</script>'></iframe><svg onload='top.ran=1'></svg>"
    "<SCRIPT src='data:text/javascript,top.ran=1'></SCRIPT>"
    "<select><meta http-equiv=refresh content='0;url=http://127.0.0.1:9/stage1'></select>"
    "<link rel=preconnect href='http://127.0.0.1:9'><img srcset='http://127.0.0.1:9/a.png 1x'>"
    "<div style='background:url(http://127.0.0.1:9/b.png)'>fond</div><img src='http://127.0.0.1:9/c.png'>";

// An ordinary definition long enough to be parsed in a child of the program's.
QString longDefinition() {
    return "<p>zztop</p>" + QStringLiteral("<p class=\"x\">a b</p>").repeated(10'000) + "<p>zzend</p>";
}

class PageCopies : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(folder.path()).mkpath(QStringLiteral("Piege_img"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(QStringLiteral("Piege_img/point.png"))));
        path = testsupport::makeDictionary(
            folder.path(), QStringLiteral("Piege.dico"),
            {{QStringLiteral("piege"), QString::fromLatin1(kDefinition), QString(), QString()},
             {QStringLiteral("long"), longDefinition(), QStringLiteral("voir"), QStringLiteral("note")}});
        QString box;
        w = testsupport::windowOpening(path, &box);
        ASSERT_TRUE(app.DB) << qPrintable(box);
        app.Redacteur = true;
        app.Dico_Footer =
            QStringLiteral("<p>pied</p><script>top.ran=1</script><b onmouseover=top.ran=1>b</b>");
    }

    testsupport::TempFolder folder;
    Verbaro app;
    QString path;
    std::unique_ptr<frmmain> w;
};

}  // namespace

TEST_F(PageCopies, CopiesHandedToTheBrowserRunNoScriptOfTheDictionary) {
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("piege")));
    testsupport::AddressCatcher browser;
    w->AfficheDansNavigateur();
    w->PrintThisDef();
    ASSERT_EQ(browser.opened.size(), 2);
    const QString printCall = QStringLiteral("<script type='text/javascript'>window.print();</script>");
    for (int i = 0; i < 2; ++i) {
        const bool print = i == 1;
        SCOPED_TRACE(print ? "print copy" : "browser copy");
        const QString copy = browser.opened[i].toLocalFile();
        const QString text = testsupport::fileText(copy);
        // Only the print copy's own call is a script.
        EXPECT_EQ(text.count(QLatin1String("<script"), Qt::CaseInsensitive), print ? 1 : 0)
            << qPrintable(text);
        if (print) {
            EXPECT_TRUE(text.trimmed().endsWith(printCall));
        }
        for (const char *gone : {"top.ran", "srcdoc", "<iframe"})
            EXPECT_FALSE(text.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
        EXPECT_EQ(text.count(QLatin1String("http-equiv=\"Content-Security-Policy\"")), 1);
        EXPECT_TRUE(text.contains(QLatin1String("Texte visible")));

        // Opened as a browser opens it: the picture shows, no script of the dictionary runs, the
        // print copy still asks to print.
        platform::HTMLViewer viewer;
        viewer.setReadableFolders({folder.path()});
        bool printAsked = false;
        viewer.setPageMayAct([&](bool) {
            printAsked = true;
            return false;
        });
        viewer.resize(800, 600);
        viewer.show();
        QSignalSpy loaded(&viewer, &platform::HTMLViewer::documentComplete);
        viewer.loadFile(copy);
        ASSERT_TRUE(loaded.wait(kSlowWaitMs));
        EXPECT_TRUE(waitUntil([&] {
            return testsupport::scriptValue(
                       &viewer, QStringLiteral("Array.from(document.images).every(i => i.complete)"))
                .toBool();
        }));
        EXPECT_GT(testsupport::scriptValue(
                      &viewer, QStringLiteral("Array.from(document.images).find(i => i.alt == 'point')"
                                              ".naturalWidth"))
                      .toInt(),
                  0);
        EXPECT_FALSE(testsupport::pageScriptRan(&viewer));
        if (print) {
            EXPECT_TRUE(waitUntil([&] { return printAsked; }));
        }
    }
}

// Each copy written for the entry (the browser copy, the print copy, and the page the PDF
// converter reads) holds no script of the dictionary's, no tag that acts ahead of a click, and no
// outside address, while it keeps the entry's text.
TEST_F(PageCopies, NoCopyHoldsAScriptOrAnOutsideAddress) {
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("piege")));
    const qint64 id = app.CurrentID;
    w->writePageCopies();
    const struct {
        QString file;
        int scripts;
    } copies[] = {
        {Verbaro::AssigneTempName(QStringLiteral("html"), id), 0},
        {Verbaro::AssigneTempName(QStringLiteral("htm"), id), 1},  // its own print call
        {Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), id), 0},
    };
    for (const auto &c : copies) {
        const QString text = testsupport::fileText(platform::tempFilePath(c.file));
        SCOPED_TRACE(qPrintable(c.file));
        EXPECT_EQ(text.count(QLatin1String("<script"), Qt::CaseInsensitive), c.scripts) << qPrintable(text);
        for (const char *gone : {"top.ran", "onerror", "javascript:", "127.0.0.1", "refresh", "<link",
                                 "srcdoc", "<iframe", "<svg"})
            EXPECT_FALSE(text.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone << qPrintable(text);
        EXPECT_TRUE(text.contains(QLatin1String("Texte visible")));
        EXPECT_TRUE(text.contains(QLatin1String("fond")));
    }
}

// A long definition is parsed once per showing, in one child: no copy is written until its
// command asks for it, and the copies written then take their fields from that parse, with no
// parse of their own in a child.
TEST_F(PageCopies, ALongDefinitionIsParsedOncePerShowingAndItsCopiesMadeWhenAsked) {
    app.Dico_Hyperlien = false;
    ASSERT_GT(longDefinition().size(), pages::kParsedInProcess);
    const qint64 before = pages::childrenStarted();
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("long")));
    EXPECT_EQ(pages::childrenStarted() - before, 1);
    const qint64 id = app.CurrentID;
    const QString copies[] = {platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("html"), id)),
                              platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("htm"), id)),
                              platform::tempFilePath(Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), id))};
    for (const QString &copy : copies) EXPECT_FALSE(QFileInfo::exists(copy)) << qPrintable(copy);

    testsupport::AddressCatcher browser;
    w->AfficheDansNavigateur();
    w->PrintThisDef();
    w->writePageCopy(frmmain::PageCopy::PdfSource);
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(pages::childrenStarted() - before, 1);
    for (const QString &copy : copies) {
        const QString text = testsupport::fileText(copy);
        EXPECT_TRUE(text.contains("zztop") && text.contains("zzend")) << qPrintable(copy);
        EXPECT_EQ(text.count(QLatin1String("<p class=\"x\">a b</p>")), 10'000) << qPrintable(copy);
    }
}
