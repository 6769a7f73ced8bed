// The hostile definitions in the real HTML engine: as written, each runs its script (or, for the
// few marked so, the engine itself refuses it); cleared for a copy, none runs, even with the
// copy's policy left out, after its links, buttons and fields are clicked.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include "app/print_qstring.h"
#include "pages/hostile_pages.h"
#include "pages/script_free_copy.h"
#include "platform/temp_folder.h"
#include "platform/widgets/htmlviewer.h"
#include "support/page_probe.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

// Loads the page in the viewer and says whether its script ran.
bool scriptRan(platform::HTMLViewer &viewer, const QString &html) {
    QSignalSpy loaded(&viewer, &platform::HTMLViewer::documentComplete);
    viewer.loadHtml(html, QUrl::fromLocalFile(platform::privateTempFolder() + QLatin1Char('/')));
    EXPECT_TRUE(loaded.wait(kSlowWaitMs));
    return testsupport::pageScriptRan(&viewer);
}

class ScriptFreeCopyInTheEngine : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.resize(400, 300);
        viewer.show();
        viewer.activateWindow();
        viewer.setFocus();
    }
    platform::HTMLViewer viewer;
    const pages::CopyPlaces places{{platform::privateTempFolder()}, platform::privateTempFolder()};
};

}  // namespace

TEST_F(ScriptFreeCopyInTheEngine, NoHostileDefinitionRunsOnceCleared) {
    for (const hostile::Page &page : hostile::kPages) {
        const QString html = QString::fromUtf8(page.html);
        EXPECT_EQ(scriptRan(viewer, html), page.runs) << page.name << " (as written)";
        EXPECT_FALSE(scriptRan(viewer, pages::clearedPage(html, places))) << page.name;
    }
}

// The policy alone stops the scripts the clearing would have missed.
TEST_F(ScriptFreeCopyInTheEngine, ThePolicyAloneStopsScripts) {
    for (const hostile::Page &page : hostile::kPages) {
        if (!page.runs) continue;
        const QString html = QString::fromUtf8(page.html);
        const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                               pages::scriptFreePolicy() + QStringLiteral("\">");
        EXPECT_FALSE(scriptRan(viewer, policy + html)) << page.name;
    }
}

namespace {

// What the engine asks 127.0.0.1 for, in order (each path), before the request goes anywhere:
// the engine's own wall sends every request of this process to a proxy that is not there, so
// that no listener of the machine could be reached; the engine's asking is what a desktop
// browser would send.
class Asked : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        if (info.requestUrl().host() == QLatin1String("127.0.0.1")) paths_ << info.requestUrl().path();
    }
    const QStringList &paths() const { return paths_; }

private:
    QStringList paths_;
};

// Hostile definitions that reach for 127.0.0.1, port %1, each by another road.
const char *const kReaching[] = {
    "<select><meta http-equiv=refresh content=\"0;url=http://127.0.0.1:%1/stage1\"></select>x",
    "<meta http-equiv=refresh content=\"0;url=http://127.0.0.1:%1/refresh\">x",
    "<link rel=preconnect href=\"http://127.0.0.1:%1\"><link rel=prefetch href=\"http://127.0.0.1:%1/p\">x",
    "<link rel=stylesheet href=\"http://127.0.0.1:%1/s.css\">x",
    "<img src=\"http://127.0.0.1:%1/a.png\">",
    "<img srcset=\"http://127.0.0.1:%1/b.png 1x\">",
    "<video poster=\"http://127.0.0.1:%1/c.png\"></video>",
    "<div style=\"width:9px;height:9px;background:url(http://127.0.0.1:%1/d.png)\">x</div>",
    "<div style=\"width:9px;height:9px;background-image:image-set('http://127.0.0.1:%1/e.png' 1x)\">x</div>",
    "<style>@import url(http://127.0.0.1:%1/f.css);</style>x",
    "<style>@font-face{font-family:f;src:url(http://127.0.0.1:%1/g.woff)}p{font-family:f}</style><p>x</p>",
    "<body background=\"http://127.0.0.1:%1/h.png\">x",
    "<table background=\"http://127.0.0.1:%1/i.png\"><tr><td>x</td></tr></table>",
    "<input type=image src=\"http://127.0.0.1:%1/j.png\">",
    "<object data=\"http://127.0.0.1:%1/k.png\" type=\"image/png\"></object>",
    "<embed src=\"http://127.0.0.1:%1/l.png\" type=\"image/png\">",
    "<base href=\"http://127.0.0.1:%1/\"><img src=\"m.png\">",
    // A form feed or a CR ends a CSS string as a line feed does.
    "<div style=\"width:88px;height:11px;content:'x\f;background:url(http://127.0.0.1:%1/n.png);\">x</div>",
    "<div "
    "style=\"width:88px;height:11px;content:'x&#13;;background:url(http://127.0.0.1:%1/o.png);\">x</div>",
    "<style>div{content:'x\f;background:url(http://127.0.0.1:%1/p.png)}</style><div "
    "style=\"height:9px\">x</div>",
};

}  // namespace

// Each copy loaded as a desktop browser loads a file (a profile of its own, with none of the
// program's guards, and remote addresses open to local pages): with its policy or without it,
// the engine asks nothing of 127.0.0.1; as written, the table asks. After each copy, a page as
// written asks for a path of its own, and nothing else may have been asked until then.
TEST(CopiesInAPlainEngine, NothingIsAskedOfALocalAddress) {
    Asked asked;
    QWebEngineProfile profile;
    profile.setUrlRequestInterceptor(&asked);
    QWebEnginePage engine(&profile);
    engine.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    const QString file = platform::privateTempFolder() + QStringLiteral("/verbaro3temp_listener.html");
    const pages::CopyPlaces places{{platform::privateTempFolder()}, platform::privateTempFolder()};
    const int port = 9;
    int mark = 0;
    auto load = [&](const QString &html) {
        testsupport::writeFile(file, html.toUtf8());
        QSignalSpy loaded(&engine, &QWebEnginePage::loadFinished);
        engine.load(QUrl::fromLocalFile(file));
        EXPECT_TRUE(loaded.wait(kSlowWaitMs));
    };
    // What was asked since `from`, the page asking for a path of its own loaded last.
    auto askedSince = [&](qsizetype from) {
        const QString sentinel = QStringLiteral("/mark%1").arg(++mark);
        load(QStringLiteral("<img src=\"http://127.0.0.1:%1%2\">").arg(port).arg(sentinel));
        EXPECT_TRUE(waitUntil([&] { return asked.paths().contains(sentinel); }));
        QStringList since = asked.paths().mid(from);
        since.removeAll(sentinel);
        return since;
    };
    int asWritten = 0;
    for (const char *page : kReaching) {
        const QString html = QString::fromUtf8(page).arg(port);
        qsizetype from = asked.paths().size();
        load(html);
        asWritten += askedSince(from).isEmpty() ? 0 : 1;
        for (const QString &copy : {pages::scriptFreeCopy(html, places), pages::clearedPage(html, places)}) {
            from = asked.paths().size();
            load(copy);
            EXPECT_EQ(askedSince(from).join(QLatin1Char(' ')), QString()) << page << "\n" << qPrintable(copy);
        }
    }
    // As written, most of the table asks (the engine drops a refresh inside a select, and asks
    // nothing for a connection or a name made ahead of a link).
    EXPECT_GE(asWritten, 12);
    profile.setUrlRequestInterceptor(nullptr);
}
