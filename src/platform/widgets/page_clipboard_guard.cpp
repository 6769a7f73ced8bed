#include "platform/widgets/page_clipboard_guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <chrono>

namespace platform {

namespace {

QClipboard *clipboard() { return QGuiApplication::clipboard(); }

// Whether the clipboard's contents were put there by this program. Where the desktop shares
// the clipboard between programs, it says so; the other platforms have no other program.
bool madeHere() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return clipboard()->ownsClipboard();
    return true;
}

std::unique_ptr<QMimeData> copyOf(const QMimeData &data) {
    auto copy = std::make_unique<QMimeData>();
    const QStringList formats = data.formats();
    for (const QString &format : formats) copy->setData(format, data.data(format));
    if (data.hasImage()) copy->setImageData(data.imageData());
    if (data.hasText()) copy->setText(data.text());
    if (data.hasHtml()) copy->setHtml(data.html());
    if (data.hasUrls()) copy->setUrls(data.urls());
    return copy;
}

bool isCopyKey(const QKeyEvent *key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
           key->key() == Qt::Key_Copy || key->key() == Qt::Key_Cut;
}

}  // namespace

PageClipboardGuard::PageClipboardGuard(QWidget *viewer)
    : QObject(viewer), viewer_(viewer), clock_([] {
          return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
      }) {
    // Before anyone else hears of a change (dataChanged comes before changed): what the page
    // wrote is undone before any part of the program reads it.
    connect(clipboard(), &QClipboard::dataChanged, this, &PageClipboardGuard::clipboardChanged);
    // Every input of the user's passes here before it reaches the page (or any other widget).
    qApp->installEventFilter(this);
    watchPageActions();
}

PageClipboardGuard::~PageClipboardGuard() { qApp->removeEventFilter(this); }

bool PageClipboardGuard::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress &&
        type != QEvent::TouchBegin)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !viewer_) return false;
    if (widget == viewer_ || viewer_->isAncestorOf(widget)) {
        watchPageActions();
        if (type == QEvent::KeyPress && isCopyKey(static_cast<QKeyEvent *>(event))) noteUserCopy();
        notePageInput();
    } else if (!inputElsewhere_) {
        // Until the input has been handled: what it copies is the user's.
        inputElsewhere_ = true;
        QTimer::singleShot(0, this, [this] { inputElsewhere_ = false; });
    }
    return false;
}

// The copy items of the viewer's menu, of the page shown now (a stopped page's successor has
// its own).
void PageClipboardGuard::watchPageActions() {
    auto *view = qobject_cast<QWebEngineView *>(viewer_.data());
    QWebEnginePage *page = view ? view->page() : nullptr;
    if (!page || page == watchedPage_) return;
    watchedPage_ = page;
    // Nor does its script read the clipboard, or write it through the engine's own allowance.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    for (const QWebEnginePage::WebAction action :
         {QWebEnginePage::Copy, QWebEnginePage::Cut, QWebEnginePage::CopyLinkToClipboard,
          QWebEnginePage::CopyImageToClipboard, QWebEnginePage::CopyImageUrlToClipboard,
          QWebEnginePage::CopyMediaUrlToClipboard}) {
        if (QAction *item = page->action(action))
            connect(item, &QAction::triggered, this, &PageClipboardGuard::noteUserCopy);
    }
}

void PageClipboardGuard::noteUserCopy() { userCopyUntil_ = clock_() + kUserCopyMs; }

// The page may copy from now on: what the clipboard holds is kept first.
void PageClipboardGuard::notePageInput() {
    if (keptStale_) keepContents();
    pageMayCopyUntil_ = clock_() + kPageMayCopyMs;
}

void PageClipboardGuard::keepContents() {
    const QMimeData *data = clipboard()->mimeData(QClipboard::Clipboard);
    kept_ = data && !data->formats().isEmpty() ? copyOf(*data) : nullptr;
    keptStale_ = false;
}

void PageClipboardGuard::clipboardChanged() {
    if (puttingBack_) return;
    const qint64 now = clock_();
    const bool byPage = now < pageMayCopyUntil_ && now >= userCopyUntil_ && !inputElsewhere_ && madeHere();
    if (byPage) {
        putBack();
        return;
    }
    // Kept at once when it is this program's own; another program's, at the page's next input.
    keptStale_ = true;
    if (madeHere()) keepContents();
}

void PageClipboardGuard::putBack() {
    puttingBack_ = true;
    if (kept_)
        clipboard()->setMimeData(copyOf(*kept_).release(), QClipboard::Clipboard);
    else
        clipboard()->clear(QClipboard::Clipboard);
    puttingBack_ = false;
    ++undone_;
}

}  // namespace platform
