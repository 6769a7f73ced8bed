#pragma once
// Keeps a viewer's page from writing the clipboard on its own. The engine lets a page's script
// copy (document.execCommand("copy") and the like) for a few seconds after any press or key of
// the user's in the page, so a script can put what it likes there at a mere click. Only the
// user's own copy in the viewer (the copy or cut key, or the viewer's copy menu items) may
// change the clipboard from the page: any other change made in the program while the page could
// copy, and not by the user's own input elsewhere in the program (a copy in a text field), is
// the page's, and the clipboard gets its contents from before back at once.
#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QMimeData;
class QWebEnginePage;
class QWidget;

namespace platform {

class PageClipboardGuard : public QObject {
    Q_OBJECT
public:
    // For how long after an input of the user's in the viewer the engine lets its page copy
    // (its own bound is five seconds), and after the user's own copy its writing may come.
    static constexpr qint64 kPageMayCopyMs = 8000;
    static constexpr qint64 kUserCopyMs = 3000;

    // Guards the clipboard from the page of `viewer`, for as long as the viewer lives.
    explicit PageClipboardGuard(QWidget *viewer);
    ~PageClipboardGuard() override;

    // The clock the inputs are timed with, in milliseconds (a monotonic clock by default).
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // How many of the page's writes were undone.
    int undone() const { return undone_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clipboardChanged();
    void noteUserCopy();
    void notePageInput();
    void watchPageActions();
    void keepContents();
    void putBack();

    QPointer<QWidget> viewer_;
    std::function<qint64()> clock_;
    qint64 pageMayCopyUntil_ = 0;
    qint64 userCopyUntil_ = 0;
    bool inputElsewhere_ = false;  // an input of the user's outside the viewer is being handled
    bool keptStale_ = true;        // the clipboard changed since its contents were kept
    bool puttingBack_ = false;
    int undone_ = 0;
    std::unique_ptr<QMimeData> kept_;  // the contents before the page could copy (null: empty)
    QPointer<QWebEnginePage> watchedPage_;
};

}  // namespace platform
