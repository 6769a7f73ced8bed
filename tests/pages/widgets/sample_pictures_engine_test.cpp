// The sample dictionary's pictures as the HTML engine draws them, with the faces this machine
// has: each label of the etymology picture lies inside its box.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "app/print_qstring.h"
#include "support/test_support.h"
#include "support/wait_until.h"

TEST(SamplePicturesInTheEngine, EachLabelOfTheEtymologyLiesInsideItsBox) {
    QWebEngineProfile profile;
    QWebEnginePage engine(&profile);
    QSignalSpy loaded(&engine, &QWebEnginePage::loadFinished);
    engine.load(QUrl::fromLocalFile(testsupport::sourceDir() + "/resources/sample/Lexique_img/etymologie.svg"));
    ASSERT_TRUE(loaded.wait(kSlowWaitMs));
    ASSERT_TRUE(loaded.first().first().toBool());
    // Each label follows its box: the labels that run out of it, by their text.
    const QString script = QStringLiteral(
        "(() => { const out = [];"
        "  for (const t of document.querySelectorAll('text')) {"
        "    const r = t.previousElementSibling.getBBox(), b = t.getBBox();"
        "    if (b.x < r.x || b.x + b.width > r.x + r.width || b.y < r.y || b.y + b.height > r.y + r.height)"
        "      out.push(t.textContent);"
        "  }"
        "  return document.querySelectorAll('text').length + ' ' + out.join(' / '); })()");
    QString answer;
    bool answered = false;
    engine.runJavaScript(script, [&](const QVariant &v) {
        answer = v.toString();
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }, kSlowWaitMs));
    EXPECT_EQ(answer, QStringLiteral("4 "));
}
