#include "app/widgets/long_run.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "platform/file_operations.h"

namespace app {

namespace {

// What the runs held at this moment share.
struct Runs {
    std::vector<LongRun *> held;              // outermost first
    std::vector<QPointer<QWidget>> toClose;   // windows whose close was asked meanwhile
    std::vector<QPointer<QObject>> toDelete;  // windows whose deletion was asked meanwhile
};

Runs &runs() {
    static Runs r;
    return r;
}

// The program's one main window: the shown one, when a closed one waits to be deleted.
QWidget *mainWindow() {
    QWidget *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!qobject_cast<QMainWindow *>(w)) continue;
        if (w->isVisible()) return w;
        if (!found) found = w;
    }
    return found;
}

template <class T>
void addOnce(std::vector<QPointer<T>> &list, T *item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

// After the last run: what was asked meanwhile, once control is back in the event loop the
// command was started from. A deferred deletion posted now waits for exactly that moment.
void releaseWhatWaited() {
    Runs &r = runs();
    const std::vector<QPointer<QObject>> deletions = std::exchange(r.toDelete, {});
    const std::vector<QPointer<QWidget>> closes = std::exchange(r.toClose, {});
    for (const QPointer<QObject> &o : deletions)
        if (o) QCoreApplication::postEvent(o, new QDeferredDeleteEvent());
    if (closes.empty()) return;
    auto *marker = new QObject;
    for (const QPointer<QWidget> &w : closes) {
        if (!w) continue;
        QObject::connect(marker, &QObject::destroyed, w, [w = w.data()] {
            if (w->isVisible()) w->close();
        });
    }
    marker->deleteLater();
}

}  // namespace

LongRun::LongRun(QWidget *window) : window_(window ? window : mainWindow()) {
    runs().held.push_back(this);
    qApp->installEventFilter(this);
    // A session that ends meanwhile is asked to wait, when it lets the program say so.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        if (runs().held.empty() || runs().held.front() != this) return;  // the outermost answers
        if (session.allowsInteraction()) session.cancel();
    });
}

LongRun::~LongRun() {
    if (qApp) qApp->removeEventFilter(this);
    std::vector<LongRun *> &held = runs().held;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    if (held.empty()) releaseWhatWaited();
}

bool LongRun::going() { return !runs().held.empty(); }

bool LongRun::escapePressed() { return input_.escapePressed(); }

void LongRun::holdClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

// The key of the window's quit command, pressed while no box of the run is shown.
bool LongRun::isQuitKey(QObject *watched, QEvent *event) const {
    if (event->type() != QEvent::KeyPress || !window_ || QApplication::activeModalWidget()) return false;
    // A key comes to the window's system window first, then to the focused control.
    const auto *w = qobject_cast<QWidget *>(watched);
    if (w ? w->window() != window_ : watched != window_->windowHandle()) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat()) return false;
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction *> actions = window_->findChildren<QAction *>();
    for (const QAction *action : actions)
        if (action->menuRole() == QAction::QuitRole && action->isEnabled() &&
            action->shortcuts().contains(pressed))
            return true;
    return false;
}

// The innermost run of the window that has a handler is asked; without one, the close waits.
void LongRun::closeAsked() {
    const std::vector<LongRun *> &held = runs().held;
    for (LongRun *run : held)
        if (run->window_ == window_) run->closeRequested_ = true;
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if ((*it)->window_ == window_ && (*it)->onClose_) {
            const std::function<void()> handler = (*it)->onClose_;  // it may end the run
            handler();
            return;
        }
    }
    closeOnceEnded();
}

void LongRun::closeOnceEnded() { addOnce(runs().toClose, window_.data()); }

bool LongRun::eventFilter(QObject *watched, QEvent *event) {
    if (runs().held.empty() || runs().held.back() != this) return false;  // the innermost answers
    switch (event->type()) {
        case QEvent::Close:
            // The close box is told to the window's system window first; while the window is
            // closing already (the closing's backup), only to it.
            if (!window_ || (watched != window_ && watched != window_->windowHandle()))
                return false;  // a box of the run, another window
            event->ignore();
            closeAsked();
            return true;
        case QEvent::DeferredDelete:
            if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow()) return false;
            addOnce(runs().toDelete, watched);
            return true;
        case QEvent::KeyPress:
            if (!isQuitKey(watched, event)) return false;
            closeAsked();
            return true;
        default:
            return false;
    }
}

namespace {

struct Shown {
    WorkDisplay display;
    WorkShareDisplay shareDisplay;
    std::vector<ShownWork *> held;  // ShownWork runs held, outermost first
    QString caption;                // what the box shows, empty while it is not shown
    bool closeWaits = false;        // a close asked since the last question, to ask about
    bool asking = false;            // the question whether to stop is up
};

Shown &shown() {
    static Shown s;
    return s;
}

}  // namespace

void setWorkDisplay(WorkDisplay display) {
    shown().display = std::move(display);
    shown().caption.clear();
}

void setWorkShareDisplay(WorkShareDisplay display) { shown().shareDisplay = std::move(display); }

ShownWork::ShownWork(QWidget *window)
    : LongRun(window), ticks_([this](platform::WorkStep step, const QString &file) { tick(step, file); }) {
    shown().held.push_back(this);
}

ShownWork::~ShownWork() {
    Shown &s = shown();
    s.held.erase(std::remove(s.held.begin(), s.held.end(), this), s.held.end());
    if (!s.held.empty()) return;
    s.closeWaits = false;
    if (s.caption.isEmpty()) return;
    s.caption.clear();
    if (s.display.hide) s.display.hide();
}

void ShownWork::askToStopChecks(const QString &title, const QString &question, bool closeAsks) {
    title_ = title;
    question_ = question;
    if (!closeAsks) return;
    holdClose([this] {
        closeOnceEnded();
        // Asked during a check that can stop (at its tick), and not while the question is up.
        if (!shown().asking && platform::checkStoppable()) shown().closeWaits = true;
    });
}

namespace {

// The copy's own name, not the working name it has until it is whole.
QString shownName(const QString &file) {
    QString name = QFileInfo(file).fileName();
    if (const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name))
        name = parts->base;
    return name;
}

QString stepText(const Verbaro &app, platform::WorkStep step) {
    switch (step) {
        case platform::WorkStep::Copying:
            return app.Msg_EtapeCopie;
        case platform::WorkStep::Checking:
            return app.Msg_EtapeVerification;
        case platform::WorkStep::Reading:
            return app.Msg_EtapeLecture;
    }
    return QString();
}

}  // namespace

void ShownWork::tick(platform::WorkStep step, const QString &file) {
    Shown &s = shown();
    const Verbaro *app = App();
    const QString name = shownName(file);
    QString caption = name;
    if (app) caption.prepend(stepText(*app, step));
    const double share = platform::workShare();
    if (share >= 0 && s.shareDisplay) {
        const int percent = int(std::clamp(share, 0.0, 1.0) * 100);
        // What is shown: the caption and the percentage.
        const QString showing = caption + QLatin1Char('\n') + QString::number(percent);
        if (showing != s.caption) {
            s.caption = showing;
            s.shareDisplay(caption, percent);
        }
    } else if (s.display.show && caption != s.caption) {
        s.caption = caption;
        s.display.show(caption);
    }
    // No timer of the program runs meanwhile: the work may be inside a statement of the engine,
    // or hold a read lock of the open dictionary's connection that a timer's statement would
    // join. The windows repaint, and a close or a key is met by the run.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    // Esc answers only a check that can stop; a close asked waits for one.
    LongRun *innermost = runs().held.empty() ? nullptr : runs().held.back();
    const bool escape = innermost && innermost->escapePressed();
    if (escape && stopOnEscape_) {
        platform::stopChecks();
        return;
    }
    if (s.asking || step != platform::WorkStep::Checking || !platform::checkStoppable() ||
        platform::checksStopped())
        return;
    if (std::exchange(s.closeWaits, false) || escape) askWhetherToStop(file);
}

void ShownWork::askWhetherToStop(const QString &file) {
    Shown &s = shown();
    const auto asker = std::find_if(s.held.begin(), s.held.end(),
                                    [](const ShownWork *run) { return !run->question_.isEmpty(); });
    const Verbaro *app = App();
    if (asker == s.held.end() || !app) return;
    s.asking = true;
    // Buttons 2 and 3: Yes (stop) and No; a box closed otherwise goes on.
    const qint64 answer =
        askbox::ShowPromptWithoutTimers((*asker)->title_,
                                        (*asker)->question_ + QStringLiteral("\n\n") + app->LabelColon(app->Str_Fichier) +
                                            shownName(file),
                                        QString(), app->Str_Oui, app->Str_Non, QString(), 0, 1);
    s.asking = false;
    if (answer == 2) platform::stopChecks();
}

}  // namespace app
