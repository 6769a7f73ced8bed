#pragma once
// The program's HTML viewer: a web view that loads pages from files or strings, runs
// JavaScript with a result callback, reports title changes, finished loads, the link under the
// pointer and clicked links, and prints. Local pages cannot reach remote addresses, and the
// viewer never follows a link by itself: every clicked link is handed to the program through
// linkClicked, which decides what to do with it. A page that does not give way when another one
// is asked of the viewer (a script that never ends, also one that runs as the page is left) has
// its renderer stopped, and a page opens a window only at the user's own input, one for each.
// The renderer of the page shown has a memory ceiling: past it, it is ended, and the page says
// so; a page that could not be loaded says so too.
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "platform/user_gestures.h"

class QKeyEvent;
class QWebEngineLoadingInfo;
class QPrinter;
class QTemporaryFile;
class QTimer;
class QWebEngineUrlRequestInterceptor;

namespace platform {

// A page that refuses every navigation started by a click on a link and reports it instead,
// shows the page's own dialogs (alert, confirm, prompt) only when allowed, each time asked, and
// opens a window (a hidden page that hands its first address over as a clicked link) only when
// allowed too.
class LinkRoutingPage : public QWebEnginePage {
    Q_OBJECT
public:
    // How long a window the page opened lives when it asks for no address (window.open("")).
    static constexpr int kSilentWindowMs = 3000;

    explicit LinkRoutingPage(QObject *parent = nullptr);

    // Asked at each dialog the page opens; without it, none shows.
    void setDialogAllowed(std::function<bool()> allowed) { dialogAllowed_ = std::move(allowed); }
    // Asked at each window the page opens; without it, none opens (window.open gives null).
    void setWindowAllowed(std::function<bool()> allowed) { windowAllowed_ = std::move(allowed); }
    // What this page and every window it opens may load.
    void setRequestGuard(QWebEngineUrlRequestInterceptor *guard);

    // The program is about to load a page of its own into it: the next navigation the program
    // asks for (a load, or a page given as text) is let through.
    void expectOwnLoad() { ++ownLoads_; }

Q_SIGNALS:
    void linkClicked(const QUrl &url);
    // The page asked to go to another address in its own frame (a refresh, a redirect, a
    // script's new address, going back): refused, the page stays.
    void navigationRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &origin, const QString &text) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value,
                          QString *result) override;

private:
    bool dialogAllowed() const { return dialogAllowed_ && dialogAllowed_(); }
    std::function<bool()> dialogAllowed_;
    std::function<bool()> windowAllowed_;
    QWebEngineUrlRequestInterceptor *guard_ = nullptr;
    int ownLoads_ = 0;  // the program's loads asked whose navigation is still to come
};

class PageRequestGuard;

class HTMLViewer : public QWebEngineView {
    Q_OBJECT
public:
    // Pages of more than this many bytes (in UTF-8) are loaded through a temporary file: a page
    // handed over as text reaches the engine as a data address, percent-encoded, where a byte may
    // take three characters, and the engine refuses an address past 2 MB.
    static constexpr qsizetype kLargePage = 512 * 1024;
    // How often the memory of the page's renderer is looked at.
    static constexpr int kMemoryWatchMs = 200;
    // When another page is asked of the viewer, the page shown has this long to give way: to
    // leave, and have the document of the page asked for answer the engine (a page whose script
    // never ends, or that loops as it is left, does not): past it, its renderer is stopped and
    // the page asked for is loaded in a new one. Long enough for a page that is only slow to
    // answer on a loaded machine, short enough for the user not to wait.
    static constexpr int kGiveWayMs = 1500;

    explicit HTMLViewer(QWidget *parent = nullptr);
    ~HTMLViewer() override;

    // Makes links of these address schemes (such as "ext") reach linkClicked: the engine
    // drops clicks on schemes it does not know. Call once at start-up, before any web view or
    // the application object exists.
    static void registerLinkSchemes(const QStringList &schemes);

    void loadFile(const QString &path);
    // Loads a page given as text; baseUrl resolves its relative links (for pages up to
    // kLargePage bytes; larger ones are loaded from a temporary file).
    void loadHtml(const QString &html, const QUrl &baseUrl = {});
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> result = {});

    // Called for every key pressed in the page before the page sees it; true keeps the key.
    void setKeyHandler(std::function<bool(QKeyEvent *)> handler) { keyHandler_ = std::move(handler); }

    // True when the user's last input in the view, shortly before and not spent yet, was a
    // press of a mouse button on this link as the user saw it, or Enter on this visible link
    // which the user had focused (see UserGestures): a clicked link that leads out of the
    // program is followed only then. A new page forgets the inputs made before it.
    bool takeUserGesture(const QUrl &link) { return gestures_.take(link, clock_()); }
    // Where on the screen the user last pressed a mouse button in the view (none yet: 0, 0).
    QPoint lastPressPosition() const { return lastPress_; }
    // The clock the inputs are timed with, in milliseconds (a monotonic clock by default).
    void setInputClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    // Decides whether the page's own print request (window.print()) shows the print dialog and
    // its own alert, confirm and prompt show their box; by default they do only right after the
    // user's own press or key in the view (an input each then spends), and are otherwise
    // answered at once without a box (confirm: no; prompt: no value). It is told whether there
    // was such an input.
    void setPageMayAct(std::function<bool(bool userInputSoonBefore)> mayAct) {
        pageMayAct_ = std::move(mayAct);
    }
    // Shows the print dialog and prints the page; false when cancelled or already printing.
    bool printWithDialog();
    // Prints the page on the given printer, which must outlive the printFinished signal.
    void printOn(QPrinter *printer);

    // The text shown in place of a page whose renderer ended under it (out of memory, a crash,
    // its memory past the ceiling); without one, the viewer stays blank then. The next page asked
    // shows as any other.
    void setEndedText(const QString &text) { endedText_ = text; }
    // The text shown, with the engine's reason, in place of a page asked of the viewer that could
    // not be loaded; without one, the engine's own error page or a blank page shows.
    void setFailedText(const QString &text) { failedText_ = text; }

    // The most memory the renderer of the page shown may hold, in bytes (at most 0: no ceiling):
    // past it, the renderer is ended as if it had run out of memory. It is sized from the
    // machine's memory by default (see viewerMemoryCeiling); tests make it small.
    void setMemoryCeiling(qint64 bytes) { memoryCeiling_ = bytes; }
    qint64 memoryCeiling() const { return memoryCeiling_; }
    static qint64 defaultMemoryCeiling();

    // The bound kGiveWayMs, for this viewer (tests make it short).
    void setGiveWayMs(int ms) { giveWayMs_ = ms; }
    // Runs no script of the pages it loads, not even the program's own (a copy made to be printed
    // carries none): such a page cannot keep its renderer busy, and is never stopped.
    void setScriptsEnabled(bool enabled);

    // Path of the temporary file the last large page was loaded from (empty otherwise).
    QString largePageFile() const;

    // Folders whose files the pages may read besides the private temporary folder and the
    // program's folder (every other file, and every web address, is refused).
    void setReadableFolders(const QStringList &folders);
    PageRequestGuard *requestGuard() const { return guard_; }

Q_SIGNALS:
    void documentComplete(const QString &url, bool ok);
    void statusChanged(const QString &status);  // the address of the link under the pointer
    // A link the page hands over; after an input of the user's, only once the link the input was
    // on is known.
    void linkClicked(const QUrl &url);
    void pageTitleChanged(const QString &title);
    // The page shown did not give way to the page asked for within the bound: its renderer was
    // stopped, and the page asked for is being loaded in a new one.
    void pageStopped();
    // The renderer of the page shown ended under it: the ended text is shown in a new one.
    void pageEnded();
    // The renderer of the page shown passed the memory ceiling, its peak this many bytes, and is
    // being ended (pageEnded follows).
    void memoryCeilingReached(qint64 peakBytes);
    // The page asked of the viewer could not be loaded: the failed text is shown in its place.
    void pageFailed();
    // The page shown asked to go elsewhere in its own frame, and stays (LinkRoutingPage).
    void navigationRefused(const QUrl &url);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Lets the page go now, with the viewer's signals silenced. Script answers still pending are
    // answered (empty) while the page goes: a viewer class whose answers reach its own members
    // calls this first in its destructor, while those members still exist.
    void releasePage();

private:
    // How long a link handed over after an input of the user's waits for the page to tell which
    // link the input was on: after that, the input no longer allows it anyway.
    static constexpr int kInputLinkWaitMs = int(UserGestures::kWindowMs);

    // A page of the program's own, loaded in place of the one before.
    void newPage();
    // Makes the engine page the viewer shows, with everything a page of the viewer needs.
    void makeEnginePage();
    // The keyboard focus held in the viewer stays there when its engine page is replaced.
    void keepFocusThroughNewPage();
    // Asks the engine page for a new page through `load`, watching that the page shown gives way.
    // A page the viewer shows of its own (a notice, `told` false) is not awaited: its failure is
    // not told.
    void askPage(std::function<void()> load, bool told = true);
    // Asks the engine page whether a document made after the ask of that number answers.
    void askNewDocument(quint64 awaited);
    // The document of the page asked answered: the page before has given way.
    void pageGaveWay();
    // The page shown did not give way: a new engine page takes its place and gets the page asked.
    void stopShownPage();
    // The renderer of the page shown ended: a new engine page shows the ended text.
    void rendererEnded(LinkRoutingPage *ended);
    // The engine page's main document started, finished or failed loading.
    void loadingChanged(LinkRoutingPage *page, const QWebEngineLoadingInfo &info);
    // Shows the failed text in place of the page asked, which failed to load for this reason.
    void tellLoadFailed(quint64 load, const QString &reason);
    // Shows one of the viewer's own notices (the ended or the failed text) in the engine page.
    void showNotice(const QString &text, const QString &detail = {});
    // Ends the renderer of the page shown when its memory passes the ceiling.
    void watchMemory();
    void handOver(const QUrl &url);
    void tellInputLink(const QString &link);
    void noteInput(QEvent *event);
    bool pageActionAllowed();

    LinkRoutingPage *page_ = nullptr;
    PageRequestGuard *guard_;
    QTimer *giveWay_;
    QTimer *newDocumentAsk_;  // asks again and again, while the bound runs, for a new document
    QTimer *memoryWatch_;
    qint64 memoryCeiling_;
    int giveWayMs_ = kGiveWayMs;
    bool scriptsEnabled_ = true;
    bool pageAsked_ = false;       // the engine page has been asked for a page
    bool printing_ = false;        // a print of the page is on its way
    quint64 answerAwaited_ = 0;    // counts the engine page's answers awaited (0: none)
    std::function<void()> asked_;  // the latest page asked while the page shown has not answered
    std::unique_ptr<QTemporaryFile> largePage_;
    std::unique_ptr<QPrinter> printer_;
    std::function<bool(QKeyEvent *)> keyHandler_;
    UserGestures gestures_;
    QPoint lastPress_;
    std::function<qint64()> clock_;
    std::function<bool(bool)> pageMayAct_;
    quint64 askNumber_ = 0;  // counts the asks for the input's link, and the pages
    bool askingInputLink_ = false;
    QTimer inputLinkWait_;
    QList<QUrl> held_;  // links handed over while the link of the user's input was asked for
    QString endedText_;
    QString failedText_;
    quint64 loadNumber_ = 0;    // counts the pages the engine page was asked to load
    bool loadAwaited_ = false;  // the page asked last has not finished loading yet
    bool loading_ = false;      // the engine page is being asked for the page (its call runs)
};

}  // namespace platform
