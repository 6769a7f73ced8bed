#include "platform/widgets/htmlviewer.h"

#include <QChildEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <utility>

#include "platform/process_memory.h"
#include "platform/temp_folder.h"
#include "platform/widgets/page_request_guard.h"
#include "platform/widgets/user_input_script.h"

namespace platform {

namespace {
QStringList &linkSchemes() {
    static QStringList schemes;
    return schemes;
}

// Answers every request of the program's own link schemes with a refusal: their links are
// handed to the program before any request is made.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

// The page a link with a target asks for: it exists only to hand its first address over, and
// goes then, or after a short while when it asks for none. Its opener's script reaches into it
// as into its own page: it may load what its opener may, nothing else.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(LinkRoutingPage *owner, QWebEngineUrlRequestInterceptor *guard)
        : QWebEnginePage(owner), owner_(owner) {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        setUrlRequestInterceptor(guard);
        QTimer::singleShot(LinkRoutingPage::kSilentWindowMs, this, &QObject::deleteLater);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
        if (owner_ && url.isValid()) Q_EMIT owner_->linkClicked(url);
        deleteLater();
        return false;
    }
    // Its opener's script may call its dialogs: none shows.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }

private:
    LinkRoutingPage *owner_;
};
// A link to "#" and a number (a link to another entry) stays in the page it points into, so
// the engine would follow it without asking: in the program's own script world, out of the
// page's reach, such a link is made to open a new window when clicked, which hands its address
// over like any other link. Links to named places of the page still scroll the page.
const char kNumberedFragmentLinks[] = R"(
document.addEventListener('click', function (e) {
  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
  if (a && /^#[0-9]+$/.test(a.getAttribute('href'))) a.setAttribute('target', '_blank');
}, true);
)";

// A page never asks the user to stay on it when the program shows another, and does nothing as
// it is left: its own handlers of leaving, which come after these, are not run (the page's
// going out of sight counts as leaving only once it is being left).
const char kNoQuestionOnLeaving[] = R"(
(function () {
  var leaving = false;
  function stop(e) { e.stopImmediatePropagation(); }
  window.addEventListener('beforeunload', stop, true);
  window.addEventListener('pagehide', function (e) { leaving = true; stop(e); }, true);
  window.addEventListener('unload', stop, true);
  window.addEventListener('visibilitychange', function (e) { if (leaving) stop(e); }, true);
})();
)";

// Told, in the program's own script world, to the document shown when another page is asked;
// a document that answers without it is one made since.
const char kMarkDocumentLeft[] = "window.verbaroDocumentLeft = true; 0";
const char kAskNewDocument[] = "window.verbaroDocumentLeft !== true";
// How often the engine page is asked whether the document of the page asked answers.
constexpr int kNewDocumentAskMs = 25;
// The engine's code for a load that another took the place of (net::ERR_ABORTED).
constexpr int kAbortedLoad = -3;

QWebEngineScript programScript(const char *name, const char *source) {
    QWebEngineScript script;
    script.setName(QString::fromLatin1(name));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromLatin1(source));
    return script;
}
}  // namespace

LinkRoutingPage::LinkRoutingPage(QObject *parent) : QWebEnginePage(parent) {
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // The engine itself refuses a window asked without an input (cheaply, however often asked);
    // createWindow then holds the windows asked at an input to the user's own, one each.
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    scripts().insert(programScript("numbered-fragment-links", kNumberedFragmentLinks));
    scripts().insert(programScript("user-input-link", kUserInputLinkScript));
    scripts().insert(programScript("no-question-on-leaving", kNoQuestionOnLeaving));
}

bool LinkRoutingPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    if (type == NavigationTypeLinkClicked) {
        Q_EMIT linkClicked(url);
        return false;
    }
    // No page of the program sends a form: a page's own form would only take the viewer away
    // from the page the program showed.
    if (type == NavigationTypeFormSubmitted) return false;
    if (!isMainFrame) return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // The page shown is the program's own: the one navigation of the main frame let through is
    // the program's load of a page, which only the program asks for (the page can make none of
    // that kind). A refresh, a redirect, a script's new address or a step in the history would
    // take the viewer off the entry, to what the engine's guard then fails as an error page.
    if (type == NavigationTypeTyped && ownLoads_ > 0) {
        --ownLoads_;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    Q_EMIT navigationRefused(url);
    return false;
}

void LinkRoutingPage::setRequestGuard(QWebEngineUrlRequestInterceptor *guard) {
    guard_ = guard;
    setUrlRequestInterceptor(guard);
}

QWebEnginePage *LinkRoutingPage::createWindow(WebWindowType) {
    if (!windowAllowed_ || !windowAllowed_()) return nullptr;
    return new NewWindowCatcher(this, guard_);
}

// A dialog the page may not show is answered at once, as if dismissed.
void LinkRoutingPage::javaScriptAlert(const QUrl &origin, const QString &text) {
    if (dialogAllowed()) QWebEnginePage::javaScriptAlert(origin, text);
}

bool LinkRoutingPage::javaScriptConfirm(const QUrl &origin, const QString &text) {
    return dialogAllowed() && QWebEnginePage::javaScriptConfirm(origin, text);
}

bool LinkRoutingPage::javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value,
                                       QString *result) {
    return dialogAllowed() && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
}

HTMLViewer::HTMLViewer(QWidget *parent)
    : QWebEngineView(parent),
      guard_(new PageRequestGuard(this)),
      giveWay_(new QTimer(this)),
      newDocumentAsk_(new QTimer(this)),
      memoryWatch_(new QTimer(this)),
      memoryCeiling_(defaultMemoryCeiling()),
      clock_([] {
          return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
      }) {
    guard_->setOwnSchemes(linkSchemes());
    giveWay_->setSingleShot(true);
    connect(giveWay_, &QTimer::timeout, this, &HTMLViewer::stopShownPage);
    newDocumentAsk_->setInterval(kNewDocumentAskMs);
    connect(newDocumentAsk_, &QTimer::timeout, this, [this] { askNewDocument(answerAwaited_); });
    connect(memoryWatch_, &QTimer::timeout, this, &HTMLViewer::watchMemory);
    memoryWatch_->start(kMemoryWatchMs);
    makeEnginePage();
    QWebEngineProfile *profile = page_->profile();
    for (const QString &name : std::as_const(linkSchemes()))
        if (!profile->urlSchemeHandler(name.toLatin1()))
            profile->installUrlSchemeHandler(name.toLatin1(), new RefusingSchemeHandler(profile));
    inputLinkWait_.setSingleShot(true);
    inputLinkWait_.setInterval(kInputLinkWaitMs);
    connect(&inputLinkWait_, &QTimer::timeout, this, [this] { tellInputLink(QString()); });
    connect(this, &QWebEngineView::titleChanged, this, &HTMLViewer::pageTitleChanged);
    connect(this, &QWebEngineView::loadFinished, this,
            [this](bool ok) { Q_EMIT documentComplete(url().toString(), ok); });
    connect(this, &QWebEngineView::printRequested, this, [this] {
        if (pageActionAllowed()) printWithDialog();
    });
    connect(this, &QWebEngineView::printFinished, this, [this](bool) {
        printing_ = false;
        printer_.reset();
    });
}

void HTMLViewer::makeEnginePage() {
    page_ = new LinkRoutingPage(this);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scriptsEnabled_);
    page_->setRequestGuard(guard_);
    setPage(page_);
    connect(page_, &LinkRoutingPage::linkClicked, this, &HTMLViewer::handOver);
    connect(page_, &LinkRoutingPage::navigationRefused, this, &HTMLViewer::navigationRefused);
    connect(page_, &QWebEnginePage::linkHovered, this, &HTMLViewer::statusChanged);
    page_->setDialogAllowed([this] { return pageActionAllowed(); });
    // A window only at the user's own input, one for each.
    page_->setWindowAllowed([this] { return gestures_.takeWindow(clock_()); });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this, page = page_](QWebEnginePage::RenderProcessTerminationStatus, int) {
                if (page == page_) rendererEnded(page);
            });
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this, page = page_](const QWebEngineLoadingInfo &info) { loadingChanged(page, info); });
    pageAsked_ = false;
}

// A new engine page comes with a drawing widget of its own. When the viewer holds the window's
// keyboard focus, its page's drawing widget holds it, and goes with its page (at once or a
// moment later): the focus stays in the viewer, and reaches the new page's widget.
void HTMLViewer::keepFocusThroughNewPage() {
    QWidget *focused = window()->focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused))) return;
    connect(focused, &QObject::destroyed, this, [this] {
        if (!window()->focusWidget()) setFocus(Qt::OtherFocusReason);
    });
}

qint64 HTMLViewer::defaultMemoryCeiling() {
    static const qint64 ceiling = viewerMemoryCeiling(machineMemoryBytes());
    return ceiling;
}

// The renderer's memory is looked at from outside, as the system counts it (what it holds
// resident, the engine's own shared memory included): past the ceiling it is ended, as the
// system's out-of-memory killer would, before it takes what the machine has.
void HTMLViewer::watchMemory() {
    if (!page_ || memoryCeiling_ <= 0) return;
    const qint64 pid = page_->renderProcessPid();
    if (pid <= 0) return;
    const qint64 resident = residentBytes(pid);
    // A process that took the number of an ended renderer is not the program's to end.
    if (resident <= memoryCeiling_ || !isOwnDescendant(pid)) return;
    const qint64 peak = std::max(resident, peakResidentBytes(pid));
    if (::kill(pid_t(pid), SIGKILL) != 0) return;
    Q_EMIT memoryCeilingReached(peak);
}

// The page asked is awaited until its document has loaded: a failure meanwhile is its own, and is
// told in its place. A load stopped (one the engine gave up for another) is no failure, and what
// the page does once loaded, going elsewhere included, is the page's.
void HTMLViewer::loadingChanged(LinkRoutingPage *page, const QWebEngineLoadingInfo &info) {
    if (page != page_ || !loadAwaited_) return;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        loadAwaited_ = false;
    } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
        // A page another load took the place of ends aborted, after that load was asked; the page
        // asked ends aborted too when the engine refuses it outright, within the call that asks it.
        if (info.errorCode() == kAbortedLoad && !loading_) return;
        loadAwaited_ = false;
        // Told once the engine's signal is over.
        QTimer::singleShot(0, this, [this, load = loadNumber_, reason = info.errorString()] {
            tellLoadFailed(load, reason);
        });
    }
}

void HTMLViewer::tellLoadFailed(quint64 load, const QString &reason) {
    if (!page_ || load != loadNumber_) return;  // another page was asked since
    if (!failedText_.isEmpty()) showNotice(failedText_, reason);
    Q_EMIT pageFailed();
}

void HTMLViewer::showNotice(const QString &text, const QString &detail) {
    QString body;
    for (const QString &part : {text, detail})
        if (!part.isEmpty())
            body += QStringLiteral("<p>") +
                    part.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")) +
                    QStringLiteral("</p>");
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>") +
                         body + QStringLiteral("</body></html>");
    askPage([this, html] { page_->setHtml(html); }, false);
}

void HTMLViewer::rendererEnded(LinkRoutingPage *ended) {
    // Whatever was asked of the page that ended is dropped: it may be what ended it.
    giveWay_->stop();
    newDocumentAsk_->stop();
    asked_ = nullptr;
    ++answerAwaited_;
    newPage();
    largePage_.reset();
    keepFocusThroughNewPage();
    makeEnginePage();
    // The page goes once its signal is over.
    ended->deleteLater();
    loadAwaited_ = false;
    if (!endedText_.isEmpty()) showNotice(endedText_);
    Q_EMIT pageEnded();
}

void HTMLViewer::setScriptsEnabled(bool enabled) {
    scriptsEnabled_ = enabled;
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

// The engine runs a page's scripts and answers the program's requests on the same thread of
// the page's renderer: a script that never ends holds every later request, a new page
// included, for as long as the renderer lives, and so does one that runs as the page is left,
// once the page asked for is on its way. So the page shown is marked when another is asked, and
// the engine page is asked, until the bound, whether a document without the mark answers: the
// new page's, which comes only once the page before has been left. When none has answered
// within the bound, the renderer is stopped and the page asked for goes to a new engine page.
void HTMLViewer::askPage(std::function<void()> asked, bool told) {
    if (!page_) return;
    // The page, when the engine page is asked for it, is the one awaited.
    std::function<void()> load = [this, asked = std::move(asked), told] {
        ++loadNumber_;
        loadAwaited_ = told;
        loading_ = true;
        page_->expectOwnLoad();
        asked();
        loading_ = false;
    };
    if (!pageAsked_ || !scriptsEnabled_) {
        // Nothing ran in this engine page yet, or nothing can keep it busy.
        pageAsked_ = true;
        load();
        return;
    }
    asked_ = load;
    const quint64 awaited = ++answerAwaited_;
    // A page asked while the shown one has not given way yet keeps the first bound; the
    // document it waits for is this page's.
    if (!giveWay_->isActive()) giveWay_->start(giveWayMs_);
    page_->runJavaScript(QString::fromLatin1(kMarkDocumentLeft), QWebEngineScript::ApplicationWorld,
                         [](const QVariant &) {});
    load();
    askNewDocument(awaited);
    newDocumentAsk_->start();
}

void HTMLViewer::askNewDocument(quint64 awaited) {
    if (!page_ || !giveWay_->isActive()) {
        newDocumentAsk_->stop();
        return;
    }
    page_->runJavaScript(QString::fromLatin1(kAskNewDocument), QWebEngineScript::ApplicationWorld,
                         [this, awaited](const QVariant &answer) {
                             if (awaited == answerAwaited_ && answer.toBool()) pageGaveWay();
                         });
}

void HTMLViewer::pageGaveWay() {
    giveWay_->stop();
    newDocumentAsk_->stop();
    asked_ = nullptr;
}

void HTMLViewer::stopShownPage() {
    // A print on its way from this page holds the engine page: it cannot go before the print
    // ends (the engine stops when a page that is printing goes), and the print ends with the page.
    newDocumentAsk_->stop();
    if (!page_ || printing_) return;
    ++answerAwaited_;  // the answer the old page gives as it goes answers nothing
    const std::function<void()> load = std::exchange(asked_, nullptr);
    LinkRoutingPage *old = page_;
    keepFocusThroughNewPage();
    makeEnginePage();
    // Deleting the page ends its renderer, when no other page shares it.
    delete old;
    Q_EMIT pageStopped();
    if (load) {
        pageAsked_ = true;
        load();
    }
}
HTMLViewer::~HTMLViewer() {
    // The page goes before the view it belongs to.
    releasePage();
}

void HTMLViewer::releasePage() {
    if (!page_) return;
    giveWay_->stop();
    newDocumentAsk_->stop();
    asked_ = nullptr;
    ++answerAwaited_;
    blockSignals(true);
    disconnect(page_, nullptr, this, nullptr);
    setPage(nullptr);
    delete page_;
    page_ = nullptr;
}

void HTMLViewer::registerLinkSchemes(const QStringList &schemes) {
    for (const QString &name : schemes) {
        QWebEngineUrlScheme scheme(name.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags({});
        QWebEngineUrlScheme::registerScheme(scheme);
        linkSchemes().append(name);
    }
}

void HTMLViewer::newPage() {
    gestures_.forget();
    ++askNumber_;  // an answer still to come belongs to the page before
    askingInputLink_ = false;
    inputLinkWait_.stop();
    held_.clear();
}

bool HTMLViewer::pageActionAllowed() {
    const bool soon = gestures_.takeAny(clock_());
    return pageMayAct_ ? pageMayAct_(soon) : soon;
}

// A link handed over after an input of the user's whose link is not known yet waits until the
// page has told, from the program's own script world, which link that input was on; so do the
// links handed over meanwhile. A page that does not tell within kInputLinkWaitMs is taken to
// say the input was on no link.
void HTMLViewer::handOver(const QUrl &url) {
    if (!askingInputLink_ && !gestures_.linkUntold()) {
        Q_EMIT linkClicked(url);
        return;
    }
    held_.append(url);
    if (askingInputLink_ || !page_) return;
    askingInputLink_ = true;
    inputLinkWait_.start();
    page_->runJavaScript(QString::fromLatin1(kTakeUserInputLinkScript), QWebEngineScript::ApplicationWorld,
                         [this, ask = ++askNumber_](const QVariant &link) {
                             // Past the wait, or its page is gone and the links with it.
                             if (ask == askNumber_) tellInputLink(link.toString());
                         });
}

void HTMLViewer::tellInputLink(const QString &link) {
    ++askNumber_;
    askingInputLink_ = false;
    inputLinkWait_.stop();
    gestures_.tellLink(link);
    const QList<QUrl> held = std::exchange(held_, {});
    for (const QUrl &url : held) Q_EMIT linkClicked(url);
}

void HTMLViewer::loadFile(const QString &path) {
    newPage();
    askPage([this, url = QUrl::fromLocalFile(path)] { page_->load(url); });
}

void HTMLViewer::loadHtml(const QString &html, const QUrl &baseUrl) {
    newPage();
    const QByteArray bytes = html.toUtf8();
    if (bytes.size() <= kLargePage) {
        largePage_.reset();
        askPage([this, html, baseUrl] { page_->setHtml(html, baseUrl); });
        return;
    }
    // Too large to hand over as a string: written to a temporary file (mode 0600) of the
    // private temporary folder, kept until the next page; relative links then resolve there,
    // as they do for the pages given a base address in that folder.
    const QString folder = privateTempFolder();
    auto file = std::make_unique<QTemporaryFile>(
        folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("verbaro_viewer_XXXXXX.html")));
    if (folder.isEmpty() || !file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        const QString reason = folder.isEmpty() ? QString() : file->errorString();
        file.reset();
        largePage_.reset();
        showNotice(failedText_, reason);
        Q_EMIT pageFailed();
        return;
    }
    const QString path = file->fileName();
    largePage_ = std::move(file);
    loadFile(path);
}

void HTMLViewer::setReadableFolders(const QStringList &folders) { guard_->setReadableFolders(folders); }

QString HTMLViewer::largePageFile() const { return largePage_ ? largePage_->fileName() : QString(); }

void HTMLViewer::runJavaScript(const QString &script, std::function<void(const QVariant &)> result) {
    if (!page_) return;  // the viewer is going
    if (result)
        page_->runJavaScript(script, std::move(result));
    else
        page_->runJavaScript(script);
}

bool HTMLViewer::printWithDialog() {
    if (printer_) return false;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    printer_ = std::move(printer);
    printOn(printer_.get());
    return true;
}

void HTMLViewer::printOn(QPrinter *printer) {
    printing_ = true;
    print(printer);
}

bool HTMLViewer::event(QEvent *event) {
    // The page draws into a child widget that takes the keys: watch it as soon as it appears.
    if (event->type() == QEvent::ChildPolished) {
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool HTMLViewer::eventFilter(QObject *watched, QEvent *event) {
    noteInput(event);
    if (event->type() == QEvent::KeyPress && keyHandler_ && keyHandler_(static_cast<QKeyEvent *>(event)))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

// The user's own inputs, which a page's scripts cannot make, noted before the page sees them:
// what allows a link out (the page then tells which), a dialog or printing.
void HTMLViewer::noteInput(QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        lastPress_ = press->globalPosition().toPoint();
        const auto button = press->button();
        if (button == Qt::LeftButton || button == Qt::MiddleButton) gestures_.notePress(clock_());
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat()) return;
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                gestures_.noteEnter(clock_());
                break;
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
                break;  // not a key of its own
            default:
                gestures_.noteKey(clock_());
        }
    }
}

}  // namespace platform
