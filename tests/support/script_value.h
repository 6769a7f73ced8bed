#pragma once
// For widget tests: the value of a script run in the page of one of the program's web views
// (the definition viewer, the rich-text editor, the gauges), waited for while the event loop
// runs.
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/widgets/htmlviewer.h"
#include "support/wait_until.h"

namespace testsupport {

// The script's value, or none when it did not come within timeoutMs (a later answer is dropped).
inline std::optional<QVariant> scriptAnswer(platform::HTMLViewer *view, const QString &script,
                                            int timeoutMs = 10000) {
    auto result = std::make_shared<std::optional<QVariant>>();
    view->runJavaScript(script, [result](const QVariant &v) { *result = v; });
    if (!waitUntil([&] { return result->has_value(); }, timeoutMs)) return std::nullopt;
    return *result;
}

// The script's value; a test failure when none comes in time.
inline QVariant scriptValue(platform::HTMLViewer *view, const QString &script, int timeoutMs = 10000) {
    const std::optional<QVariant> answer = scriptAnswer(view, script, timeoutMs);
    EXPECT_TRUE(answer.has_value()) << qPrintable(script);
    return answer.value_or(QVariant());
}

}  // namespace testsupport
