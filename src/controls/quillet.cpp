/*
 * Fills a widget with the editor viewer, passing commands down and signals up. Two signals are
 * caught on the way to store the version and the last content first, so a listener that reads
 * ckVersion() or rawHTML() already sees the new value. Settings reach the viewer only in
 * reloadEditor(), so changing one has no effect on a page already loaded.
 */
#include "controls/quillet.h"

#include <QVBoxLayout>

#include "controls/quilletvw.h"

Quillet::Quillet(QWidget *parent) : QWidget(parent), viewer_(new Quilletvw(this)) {
    viewer_->setObjectName(QStringLiteral("Quilletvw1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    resize(300, 300);
    setFocusProxy(viewer_);

    connect(viewer_, &Quilletvw::ckReady, this, [this](const QString &version) {
        ckVersion_ = version;
        Q_EMIT ckReady(version);
    });
    connect(viewer_, &Quilletvw::ckDataChanged, this, [this](const QString &html) {
        rawHTML_ = html;
        Q_EMIT ckDataChanged(html);
    });
    connect(viewer_, &Quilletvw::ckDataIncomplete, this, &Quillet::ckDataIncomplete);
    connect(viewer_, &Quilletvw::ckError, this, &Quillet::ckError);
    connect(viewer_, &Quilletvw::ckResized, this, &Quillet::ckResized);
    connect(viewer_, &Quilletvw::ckPrint, this, &Quillet::print);
    connect(viewer_, &Quilletvw::wholeContent, this, &Quillet::wholeContent);
    connect(viewer_, &Quilletvw::wholeContentFailed, this, &Quillet::wholeContentFailed);
}

bool Quillet::editorUsable() const { return viewer_->editorUsable(); }
bool Quillet::editorStarted() const { return viewer_->editorStarted(); }

void Quillet::showEvent(QShowEvent *event) {
    if (!opened_) {
        // Only the first show counts. The startup mode is copied before Open is emitted, so a
        // handler that calls reloadEditor() builds its page in that mode.
        opened_ = true;
        ckMode_ = ckStartupMode;
        Q_EMIT Open();
    }
    QWidget::showEvent(event);
}

void Quillet::insertHTML(const QString &html) { viewer_->insertHTML(html); }
void Quillet::insertText(const QString &text) { viewer_->insertText(text); }
void Quillet::loadData(const QString &html, bool scrollToEnd) { viewer_->loadHTML(html, scrollToEnd); }
void Quillet::scrollBottom() { viewer_->scrollBottom(); }
void Quillet::scrollTop() { viewer_->scrollTop(); }
void Quillet::ExecuteJS() { viewer_->ActionJS(); }

void Quillet::reloadEditor(const QString &html) {
    viewer_->ckIsReadOnly = ckIsReadOnly;
    viewer_->ckAllowSource = ckAllowSource;
    viewer_->ckToolbar = ckToolbar;
    viewer_->ckSkin = ckSkin;
    viewer_->ckMode = ckMode_;
    // Empty html means keeping the text: the last content the page reported goes into the new
    // page.
    viewer_->loadEditor(html.isEmpty() ? rawHTML_ : html);
}

void Quillet::setKeyHandler(std::function<bool(QKeyEvent *)> handler) {
    viewer_->setKeyHandler(std::move(handler));
}

void Quillet::print() {
    // The print viewer is made on the first print: no second page in every editor.
    if (!htmlPrint_) {
        htmlPrint_ = new platform::HTMLViewer(this);
        htmlPrint_->setObjectName(QStringLiteral("htmlPrint"));
        // A printed copy carries no script: none can hold the print or the viewer.
        htmlPrint_->setScriptsEnabled(false);
        htmlPrint_->setGeometry(0, 0, width(), 1);
        // Printing waits for the document to be complete, and a failed load opens no dialog. The
        // connection is made once, with the viewer, and serves later prints too.
        connect(htmlPrint_, &platform::HTMLViewer::documentComplete, htmlPrint_,
                [this](const QString &, bool ok) {
                    if (ok) htmlPrint_->printWithDialog();
                });
    }
    htmlPrint_->loadHtml(rawHTML_);
}
