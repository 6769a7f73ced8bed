#pragma once
// Waiting for the rich-text editor of a Quillet control to be ready on its latest page, and
// running a script in that page, in UI tests.
#include <QString>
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

}  // namespace testsupport
