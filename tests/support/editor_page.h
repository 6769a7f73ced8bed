#pragma once
// Waiting for the rich-text editor of a Quillet control to be ready on its latest page, and
// running a script in that page, in UI tests.
#include <QString>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <memory>

#include "controls/quillet.h"
#include "controls/quilletvw.h"
#include "support/script_value.h"
#include "support/wait_until.h"

namespace testsupport {

// True once the control's latest page holds a ready editor, and the control knows it.
inline bool waitForEditorPage(Quillet *pane, int timeoutMs = 30000) {
    const QString page = QUrl::fromLocalFile(pane->Quilletvw1()->htmlFile()).path();
    auto shown = std::make_shared<QString>();
    return waitUntil(
        [&] {
            pane->Quilletvw1()->runJavaScript(
                "window.myCKE && myCKE.status === 'ready' ? location.pathname : ''",
                [shown](const QVariant &v) { *shown = v.toString(); });
            return !page.isEmpty() && *shown == page && pane->editorStarted();
        },
        timeoutMs);
}

// The value of a script run in the control's page.
inline QVariant evaluateInEditor(Quillet *pane, const QString &script, int timeoutMs = 20000) {
    return scriptAnswer(pane->Quilletvw1(), script, timeoutMs).value_or(QVariant());
}

// Types at the end of the pane's editor after the page has stopped sending its content: the
// page holds the keys, the control has not heard of them, as when their messages are still on
// their way. True once the editor holds what was typed.
inline bool typeWithContentHeldBack(Quillet *pane, const QString &typed) {
    if (evaluateInEditor(pane,
                         "var send = post; post = function(m) { if (!/^ckData=|^ckChunk/.test(m)) send(m); };"
                         " myCKE.focus(); myCKEscrollBottom(); 1")
            .toInt() != 1)
        return false;
    QTest::keyClicks(pane->Quilletvw1()->focusProxy(), typed);
    return waitUntil([&] { return evaluateInEditor(pane, "myCKE.getData()").toString().contains(typed); },
                     kSlowWaitMs);
}

}  // namespace testsupport
