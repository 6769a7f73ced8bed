/*
 * Holds one continuation while a pane fetches its content: after() stores it and asks the pane,
 * listen() routes both possible answers to a single handover, and take() gives the continuation
 * back. Only when there is nothing to wait for does it run here; otherwise the caller of take()
 * runs it.
 */
#include "controls/pane_content_wait.h"

#include "app/verbaro.h"
#include "controls/quillet.h"

QString paneFailureText(const Verbaro &app, const QString &reason) {
    return app.Msg_OperationImpossible + QLatin1Char('\n') + app.LabelColon(app.Str_Erreur) + reason +
           QStringLiteral("\n\nSwitching to Mode Text Edition");
}

QString paneContentMissingText(const Verbaro &app) {
    return paneFailureText(app, QStringLiteral(" unable to get CkEditor content."));
}

void PaneContentWait::listen(Quillet *pane, QObject *receiver,
                             std::function<void(const QString *html)> handover) {
    QObject::connect(
        pane, &Quillet::wholeContent, receiver, [handover](const QString &html) { handover(&html); },
        Qt::QueuedConnection);
    QObject::connect(
        pane, &Quillet::wholeContentFailed, receiver, [handover] { handover(nullptr); },
        Qt::QueuedConnection);
}

bool PaneContentWait::after(Quillet *shown, std::function<void()> then) {
    if (!shown || !shown->editorStarted()) {
        then();
        return true;
    }
    if (awaits_) return false;
    awaits_ = shown;
    then_ = std::move(then);
    cursor_.emplace();
    shown->ExecuteJS();
    return true;
}

std::function<void()> PaneContentWait::take(const Quillet *pane) {
    if (!awaits_ || awaits_.data() != pane) return {};
    // Moved out before end() empties the field; the caller runs it with the wait already over, so
    // it may start another.
    std::function<void()> then = std::move(then_);
    end();
    return then;
}

void PaneContentWait::end() {
    awaits_.clear();
    then_ = nullptr;
    cursor_.reset();
}
