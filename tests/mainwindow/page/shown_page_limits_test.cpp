// Definitions at the viewer's own limits, shown in the main window over a real dictionary with
// its pictures folder: ordinary markup of a megabyte and more shows whole, and a page whose work
// in the engine has no end (generated content, the shadow trees of fields, a picture's own
// document: none of them in the definition's tree) is shown or ended at the viewer's memory
// ceiling and says so, the next entry shown as any other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <iostream>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/process_memory.h"
#include "platform/widgets/htmlviewer.h"
#include "support/dictionary_fixture.h"
#include "support/renderer_peak.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

// Ten levels of ten uses of the level below: a picture of 2 KB that draws ten thousand million
// rectangles.
QByteArray nestedUsePicture() {
    QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='100' height='100'><defs><rect id='l0' width='1' height='1'/>";
    for (int level = 1; level <= 10; ++level) {
        svg += "<g id='l" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i) svg += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
        svg += "</g>";
    }
    return svg + "</defs><use xlink:href='#l10'/></svg>";
}

// Framed by the texts the test looks for at both ends of the shown definition.
QString framed(const QString &piece, int times) {
    return QStringLiteral("<p>zztop</p>") + piece.repeated(times) + QStringLiteral("<p>zzend</p>");
}

class ShownPageLimits : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::SwitchLanguage(app, 2);
        const QString dicos = QDir(folder.path()).filePath(QStringLiteral("Dicos"));
        ASSERT_TRUE(QDir().mkpath(dicos + QStringLiteral("/Lexique_img")));
        QFile picture(dicos + QStringLiteral("/Lexique_img/bomb.svg"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        ASSERT_EQ(picture.write(nestedUsePicture()), nestedUsePicture().size());
        picture.close();
        const QString content = QStringLiteral("<style>i{display:block}i::before{content:\"") +
                                QString(100'000, QLatin1Char('a')) + QStringLiteral("\"}</style>") +
                                QStringLiteral("<i></i>").repeated(10'000);
        const std::vector<dico::EntryValues> entries = {
            {"article", "Un article.", "", "", 0, 1},
            {"paragraphs", framed(QStringLiteral("<p class=\"x\">a b</p>"), 55'000), "", "", 0, 1},
            {"generated content", content, "", "", 0, 1},
            {"nested uses", "<p><img src='Lexique_img/bomb.svg'></p>", "", "", 0, 1},
            {"videos", QStringLiteral("<video controls></video>").repeated(50'000), "", "", 0, 1},
        };
        const QString path = testsupport::makeDictionary(dicos, QStringLiteral("Lexique.dico"), entries);
        ASSERT_FALSE(path.isEmpty());
        app.Session = QStringLiteral("limits%1").arg(++run);
        QString box;
        w = testsupport::windowOpening(path, &box);
        ASSERT_TRUE(app.DB) << qPrintable(box);
    }

    // Asks for the entry as a click in the list does.
    void ask(const QString &headword) {
        const qint64 id = app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
        ASSERT_TRUE(testsupport::selectEntryRow(*w, id)) << qPrintable(headword);
        w->AfficheDef();
    }

    // The text of the shown page's body; empty when the page did not answer soon.
    QString bodyText() {
        return testsupport::scriptAnswer(w->HTMLDef(),
                                         QStringLiteral("document.body ? document.body.innerText : ''"), 500)
            .value_or(QVariant())
            .toString();
    }

    static inline int run = 0;
    testsupport::TempFolder folder;
    Verbaro app;
    std::unique_ptr<frmmain> w;
};

}  // namespace

// A definition of 1.1 MB of paragraphs, within the field's limit and the bound on elements, shows
// whole, from its first text to its last. (The viewer's own tests show more such pages.)
TEST_F(ShownPageLimits, MegabytesOfOrdinaryMarkupShowWhole) {
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("paragraphs")));
    const QString text =
        testsupport::scriptValue(w->HTMLDef(), "document.getElementById('iddef').innerText").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("zztop")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("zzend")));
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("article")));
}

// Each page whose engine work has no end is shown, or its renderer is ended at the ceiling and the
// page says so; the renderer never holds much more than the ceiling, and the next entry shows.
TEST_F(ShownPageLimits, PagesWithoutEndInTheEngineAreEndedAtTheCeiling) {
    // Low, so that the test is quick and the machine safe; an ordinary page holds far less.
    constexpr qint64 kCeiling = qint64(300) << 20;
    // What a renderer may grow by between two looks at it, on a loaded machine.
    constexpr qint64 kPastTheCeiling = qint64(200) << 20;
    platform::HTMLViewer *viewer = w->HTMLDef();
    viewer->setMemoryCeiling(kCeiling);
    ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("article")));
    for (const char *headword : {"generated content", "nested uses", "videos"}) {
        testsupport::RendererPeak peak(viewer, 2 * kCeiling + kPastTheCeiling);
        QSignalSpy ended(viewer, &platform::HTMLViewer::pageEnded);
        QSignalSpy reached(viewer, &platform::HTMLViewer::memoryCeilingReached);
        ask(QString::fromUtf8(headword));
        // Shown: the page loaded, its headword answers and its renderer is under the ceiling; or
        // ended, and said so.
        bool shown = false;
        ASSERT_TRUE(waitUntil(
            [&] {
                if (!ended.isEmpty()) return true;
                shown = !viewer->page()->isLoading() &&
                        testsupport::headwordInViewer(*w, 500) == QString::fromUtf8(headword) &&
                        platform::residentBytes(viewer->page()->renderProcessPid()) < kCeiling;
                return shown;
            },
            kSlowWaitMs))
            << headword;
        EXPECT_FALSE(peak.endedBySafety()) << headword;
        if (!shown) {
            ASSERT_EQ(reached.size(), 1) << headword;
            peak.note(reached.first().at(0).toLongLong());
            ASSERT_TRUE(waitUntil([&] { return bodyText() == app.Msg_EntreeNonAffichee; }, kSlowWaitMs))
                << headword;
        }
        EXPECT_LE(peak.peak(), kCeiling + kPastTheCeiling) << headword;
        std::cout << headword << (shown ? ": shown" : ": ended") << ", peak " << (peak.peak() >> 20)
                  << " MB\n";
        ASSERT_TRUE(testsupport::clickEntry(*w, app, QStringLiteral("article"))) << headword;
        EXPECT_EQ(testsupport::scriptValue(viewer, "document.getElementById('iddef').textContent").toString(),
                  QStringLiteral("Un article."));
    }
}
