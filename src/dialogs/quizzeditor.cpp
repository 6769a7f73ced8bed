/*
 * Opens the quiz window through dialogs::OpenOne, with a builder that makes the main window its
 * parent. The guarded pointer turns null by itself when the window is destroyed, and Opened() then
 * returns null.
 */
#include "dialogs/quizzeditor.h"

#include <QPointer>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace {
QPointer<quizzeditor> g_window;
}  // namespace

quizzeditor::quizzeditor(const dialogs::FeatureOpening &opening, QWidget *parent)
    : SavingFeatureWindow(QStringLiteral("Quizz Editor"), &Verbaro::QuizzEditorOpened, "quizz.html", opening,
                          parent) {
    setObjectName(QStringLiteral("quizzeditor"));
}

quizzeditor *quizzeditor::Instance(const dialogs::FeatureOpening &opening) {
    return dialogs::OpenOne(g_window, [&] { return new quizzeditor(opening, FindMainWindow()); });
}

quizzeditor *quizzeditor::Opened() { return g_window; }
