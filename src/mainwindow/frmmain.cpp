// The main window's structure and lifecycle: construction, the single instance, the control
// registry, layout on resize, and the framework's window events.
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include "app/widgets/long_run.h"
#include "mainwindow/control_events.h"
#include "platform/heap_steps.h"

namespace {
// Builds the main window from named controls and keeps them in place as it is resized.
// Registration records each control's rectangle and anchors in two layouts: layout_ follows later
// moves, while design_ keeps the original places for restoring. Resizes of the content and of the
// containers arrive through eventFilter, which has relayout place their children, but only once
// the constructor has set laidOut_. Qt's close, key, mouse and state events are turned into the
// Event_ methods, whose answers decide whether the base class also gets a key or a click. The
// pointer below empties itself when the window is destroyed, so instance() can then build a new
// one.
QPointer<frmmain> theMainWindow;
}

frmmain::frmmain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmmain"));
    // The first window built takes the place, and before its controls exist, so existing() already
    // finds it while the rest of the construction runs. A further window leaves the pointer alone
    // and skips the steps tied to it.
    if (!theMainWindow) theMainWindow = this;
    if (theMainWindow == this) showStructureProof();
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("frmmainContent"));
    content_->resize(mainwindow::kDesignWidth, mainwindow::kDesignHeight);
    content_->installEventFilter(this);
    setCentralWidget(content_);
    Layout();
    CreateControls();
    AddMenuHandlers();
    applyTabOrder();
    ListeMots_Open(ListeMots());
    keptLinker_.setReadyHandler([this] { entryLinksReady(); });
    // What a showing freed goes back to the system once the window is idle again.
    connect(this, &frmmain::entryPageLoaded, this, [] { platform::returnFreedHeapWhenIdle(); });
    if (theMainWindow == this) showWorkInProgressBox();
    // Until here relayout returned at once, so resizes during construction moved nothing. The two
    // passes below make up for it: the content's children first, then those of each control in
    // registration order, so that a container has its size before its own children are placed from
    // it.
    laidOut_ = true;
    relayout(content_);
    for (const QString &name : std::as_const(controlOrder_)) relayout(controls_.value(name));
}

frmmain::~frmmain() {
    // The controls are destroyed after this part of the window: nothing they report on their
    // way out may reach it.
    laidOut_ = false;
    // The pointer still holds this window here, as Qt clears it only in the base destructors. The
    // test keeps a second window from clearing the displays while the first one lives.
    if (theMainWindow == this) {
        app::setWorkDisplay({});
        app::setWorkShareDisplay({});
    }
    // The search goes down through all descendants, not just direct children. Without this, a
    // resize or signal during the base class's destruction could call into members that are
    // already gone.
    for (QObject *o : findChildren<QObject *>()) {
        QObject::disconnect(o, nullptr, this, nullptr);
        o->removeEventFilter(this);
    }
    // The list is a copy, so deleting the hooks while walking it does not disturb the loop.
    for (auto *hooks : findChildren<mainwindow::ControlEvents *>()) delete hooks;
    if (auto *viewer = HTMLDef()) viewer->setKeyHandler(nullptr);
    releaseListPainting();
}

frmmain *frmmain::existing() { return theMainWindow.data(); }

// The window owns itself: closing it deletes it, and callers must not keep the pointer beyond
// that. Event_Open runs before show(), so a start that ends the program never displays the window;
// deleting it then empties the pointer, and a later call would build again.
frmmain *frmmain::instance() {
    if (theMainWindow) return theMainWindow.data();
    auto *w = new frmmain();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Event_Open();
    if (w->quitAtStart()) {
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

// Returned by reference so that a listener can be assigned to it; one function serves all windows.
// While it is empty, traceHandler does nothing.
std::function<void(const char *)> &frmmain::handlerTrace() {
    static std::function<void(const char *)> trace;
    return trace;
}

void frmmain::traceHandler(const char *name) const {
    if (const auto &trace = handlerTrace()) trace(name);
}

void frmmain::Layout() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenuBar"));
    setMenuBar(menuBar_);
    // The menu bar takes its height from the window, so it is added to the design height of the
    // content.
    resize(mainwindow::kDesignWidth, mainwindow::kDesignHeight + menuBar_->sizeHint().height());
    setMinimumSize(mainwindow::kMinWidth, mainwindow::kMinHeight);
    setMaximumSize(32000, 32000);
    setWindowTitle(QStringLiteral("Verbaro 3"));
    // Qt hides a window whose flags are changed, so this belongs before show().
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint);
}

// The order of calls sets the order of registration and the stacking of siblings, later ones on
// top. A container must be registered before the controls inside it. The attachment buttons come
// in two calls so that the visible flag falls between them.
void frmmain::CreateControls() {
    createEntryFields();
    createAlphabetBar();
    createAttachmentButtons(false);
    createVisibleFlag();
    createAttachmentButtons(true);
    createTagControls();
    createBottomBar();
    createToolbar();
    createEditButtons();
    createHtmlToolbar();
    createSecondEditButtons();
    createEntryList();
    createFindButtons();
    createPreviewWell();
    createRichTextPanes();
    createProgressBox();
}

// The Tab key's path over the window's controls that take it, in their tab-index order.
void frmmain::applyTabOrder() {
    static const char *order[] = {"ChampMot",
                                  "MemoDef",
                                  "MemoRef",
                                  "MemoNotes",
                                  "OpenImage",
                                  "DeleteImage",
                                  "OpenSon",
                                  "DeleteSon",
                                  "JoueSon",
                                  "ArretSon",
                                  "AffichePDF",
                                  "CheckVisible",
                                  "SaveImage",
                                  "DeletePDF",
                                  "OpenPDF",
                                  "SaveSon",
                                  "SavePDF",
                                  "ChampTag",
                                  "HTMLDef",
                                  "BoutonAnnuler",
                                  "BoutonEnregistrer",
                                  "BoutonSaveAndNext",
                                  "BoutonDuplicateAgain",
                                  "BoutonRechercherDef",
                                  "BoutonRemplacerDef",
                                  "BoutonRechercherRef",
                                  "BoutonRechercherNotes",
                                  "BoutonRemplacerRef",
                                  "BoutonRemplacerNotes",
                                  "BoutonInsererligneDef",
                                  "BoutonInsererimageDef"};
    QWidget *previous = nullptr;
    for (const char *name : order) {
        QWidget *next = controlNamed(QString::fromLatin1(name));
        if (previous && next) setTabOrder(previous, next);
        // Moves on even when the name was not found, which leaves a gap in the chain. If
        // DeleteImage were missing, neither OpenImage to DeleteImage nor DeleteImage to OpenSon
        // would be linked, and OpenImage would not be joined to OpenSon instead.
        previous = next;
    }
}

// ---- Control registry and geometry ------------------------------------------------------

QWidget *frmmain::controlNamed(const QString &name) const {
    QWidget *control = controls_.value(name);
    // A lookup can therefore change the window although the method is const: text put off by the
    // showing is written into its field before the caller sees it. The accessors generated in the
    // header all pass through here.
    if (control && !unfilledFields_.empty()) fillLeftField(control);
    return control;
}

// The object name keys every table here, so it must be set and unique beforehand. A parent must
// already be registered, as its design rectangle gives the offset: with a parent at (100, 50), a
// control at (120, 60) in the window lands at (20, 10) inside it.
void frmmain::registerControl(QWidget *control, const QRect &windowRect, const char *anchors, bool visible,
                              QWidget *parent) {
    const QString name = control->objectName();
    controls_.insert(name, control);
    controlOrder_.append(name);
    designRects_.insert(name, windowRect);
    QWidget *holder = parent ? parent : content_;
    holder->installEventFilter(this);  // its children follow it when it is resized
    const QRect parentRect = parent ? designRects_.value(parent->objectName())
                                    : QRect(0, 0, mainwindow::kDesignWidth, mainwindow::kDesignHeight);
    const QRect local = windowRect.translated(-parentRect.topLeft());
    layout_.place(name, local, mainwindow::anchorsFrom(anchors), parentRect.size());
    design_.place(name, local, mainwindow::anchorsFrom(anchors), parentRect.size());
    control->setGeometry(layout_.rectAt(name, holder == content_ ? content_->size() : holder->size()));
    control->setVisible(visible);
}

void frmmain::PlaceControl(const QString &name, const QRect &rectInParent) {
    QWidget *c = controlNamed(name);
    if (!c || !c->parentWidget()) return;
    // Recording the new place matters as much as moving the widget: otherwise the parent's next
    // resize would put the control back where the layout last had it.
    layout_.move(name, rectInParent, c->parentWidget()->size());
    c->setGeometry(rectInParent);
}

void frmmain::PlaceControl(const QString &name, const QRect &rectInParent, const char *anchors) {
    QWidget *c = controlNamed(name);
    if (!c || !c->parentWidget()) return;
    layout_.place(name, rectInParent, mainwindow::anchorsFrom(anchors), c->parentWidget()->size());
    c->setGeometry(rectInParent);
}

void frmmain::setBottomAnchor(const QString &name, bool locked) {
    QWidget *c = controlNamed(name);
    if (!c || !c->parentWidget() || !layout_.contains(name)) return;
    mainwindow::Anchors anchors = layout_.anchorsOf(name);
    anchors.bottom = locked;
    // The present geometry and parent size become the new reference, so the control does not jump
    // when its anchor changes.
    layout_.place(name, c->geometry(), anchors, c->parentWidget()->size());
}

void frmmain::RestoreDesignPlace(const QString &name) {
    QWidget *c = controlNamed(name);
    if (!c || !c->parentWidget() || !design_.contains(name)) return;
    const QSize parentSize = c->parentWidget()->size();
    const QRect rect = design_.rectAt(name, parentSize);
    // The design rectangle is worked out for the parent's current size, then becomes the reference
    // in layout_, replacing earlier moves and anchor changes.
    layout_.place(name, rect, design_.anchorsOf(name), parentSize);
    c->setGeometry(rect);
}

int frmmain::contentWidth() const { return content_->width(); }
int frmmain::contentHeight() const { return content_->height(); }

void frmmain::relayout(QWidget *container) {
    if (!laidOut_) return;
    // The toolbar's items are placed by the bar's width alone, not by their anchors.
    if (container == BarreIcones()) {
        for (const auto &item : mainwindow::toolbarLayout(container->width()))
            if (QWidget *c = controlNamed(item.name)) c->setGeometry(item.rect);
        return;
    }
    const QSize size = container->size();
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Comparing the pointer as well as the name leaves alone a child that merely shares a
        // registered name. Reading controls_ directly, rather than through controlNamed, keeps a
        // resize from filling texts that were put off.
        if (!w || !layout_.contains(w->objectName()) || controls_.value(w->objectName()) != w) continue;
        w->setGeometry(layout_.rectAt(w->objectName(), size));
    }
}

// The widget already has its new size when the filter sees the event. The event is never consumed
// here, so the widget still handles its own resize.
bool frmmain::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (auto *w = qobject_cast<QWidget *>(watched);
            w && (w == content_ || controls_.contains(w->objectName()))) {
            relayout(w);
            // What the window's modes lay out by the width itself follows the anchoring.
            if (w == content_ && laidOut_) {
                entryEditor_.followResize();
                followResizeInTagSearch();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The accessors go through controlNamed, so a memo whose text was put off is filled before it is
// read. An unknown number gives an empty text.
QString frmmain::fieldText(qint64 field) const {
    switch (field) {
        case mainwindow::FieldMot:
            return ChampMot()->text();
        case mainwindow::FieldDef:
            return MemoDef()->toPlainText();
        case mainwindow::FieldRef:
            return MemoRef()->toPlainText();
        case mainwindow::FieldNotes:
            return MemoNotes()->toPlainText();
        case mainwindow::FieldTag:
            return ChampTag()->text();
        default:
            return {};
    }
}

void frmmain::setFieldText(qint64 field, const QString &text) {
    QPlainTextEdit *memo = nullptr;
    switch (field) {
        case mainwindow::FieldMot:
            ChampMot()->setText(text);
            return;
        case mainwindow::FieldTag:
            // The field raises no change for the text it already holds: it is checked and
            // coloured all the same, as its background may have been reset meanwhile.
            if (ChampTag()->text() == text)
                checkTagText(ChampTag());
            else
                ChampTag()->setText(text);
            return;
        case mainwindow::FieldDef:
            memo = MemoDef();
            break;
        case mainwindow::FieldRef:
            memo = MemoRef();
            break;
        case mainwindow::FieldNotes:
            memo = MemoNotes();
            break;
        default:
            return;
    }
    memo->setPlainText(text);
    // setPlainText leaves the caret at the start and clears the memo's own undo history; only the
    // caret is put right here.
    memo->moveCursor(QTextCursor::End);
}

// ---- Framework window events ---------------------------------------------------------------

void frmmain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void frmmain::closeEvent(QCloseEvent *event) {
    // True means that the close is refused. Event_Close must run only after that answer, since
    // accepting the event leads to the window's deletion when it came from instance().
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

void frmmain::keyPressEvent(QKeyEvent *event) {
    const auto key = mainwindow::keyStroke(event->key(), event->text(), event->modifiers());
    if (!Event_KeyDown(key)) QMainWindow::keyPressEvent(event);
}

void frmmain::mousePressEvent(QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    if (!Event_MouseDown(p.x(), p.y())) QMainWindow::mousePressEvent(event);
}

void frmmain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event on losing activation too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Event_Activate();
    } else if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        const Qt::WindowStates now = windowState();
        // Old and new states are compared so that each event marks a transition. Minimising a
        // maximised window keeps its maximised flag, so Event_Minimize runs; bringing it back to
        // maximised runs none of the three, because the flag was set before and after.
        // Event_Restore needs both flags clear now and at least one set before.
        if (now.testFlag(Qt::WindowMinimized) && !old.testFlag(Qt::WindowMinimized))
            Event_Minimize();
        else if (now.testFlag(Qt::WindowMaximized) && !old.testFlag(Qt::WindowMaximized))
            Event_Maximize();
        else if (!now.testFlag(Qt::WindowMinimized) && !now.testFlag(Qt::WindowMaximized) &&
                 (old.testFlag(Qt::WindowMinimized) || old.testFlag(Qt::WindowMaximized)))
            Event_Restore();
    }
}
