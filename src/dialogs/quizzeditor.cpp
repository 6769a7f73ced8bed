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
    if (!g_window) g_window = new quizzeditor(opening, FindMainWindow());
    dialogs::ShowInFront(g_window);
    return g_window;
}

quizzeditor *quizzeditor::Opened() { return g_window; }
