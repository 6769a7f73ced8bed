// The hostile definitions in the real HTML engine: as written, each runs its script (or, for the
// few marked so, the engine itself refuses it); cleared for a copy, none runs, even with the
// copy's policy left out, after its links, buttons and fields are clicked.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "pages/hostile_pages.h"
#include "pages/script_free_copy.h"
#include "platform/temp_folder.h"
#include "platform/widgets/htmlviewer.h"
#include "support/page_probe.h"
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
};

}  // namespace

TEST_F(ScriptFreeCopyInTheEngine, NoHostileDefinitionRunsOnceCleared) {
    for (const hostile::Page &page : hostile::kPages) {
        const QString html = QString::fromUtf8(page.html);
        EXPECT_EQ(scriptRan(viewer, html), page.runs) << page.name << " (as written)";
        EXPECT_FALSE(scriptRan(viewer, pages::withoutScripts(html))) << page.name;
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
