// The entry fields' events bound to their handlers: the headword and tag fields, and the three
// memos, each with the keys it claims from the window.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "mainwindow/control_events.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/frmmain.h"

// Binds the events of the headword and tag fields to their handlers.
void frmmain::bindTextField(QLineEdit *field, qint64 fieldNumber) {
    // Both fields store their handlers in this object, and each callback keeps the field pointer
    // and the window, so both must still exist whenever an event arrives.
    auto *ev = mainwindow::ControlEvents::of(field);
    // Any number other than FieldMot counts as the tag field here, so a memo's number must not be
    // passed in. The result is copied into each callback, as the callbacks outlive this call.
    const bool mot = fieldNumber == mainwindow::FieldMot;
    ev->gotFocus = [this, field, mot] { mot ? ChampMot_GotFocus(field) : ChampTag_GotFocus(field); };
    ev->keyDown = [this, field, mot](const KeyStroke &k) {
        return mot ? ChampMot_KeyDown(field, k) : ChampTag_KeyDown(field, k);
    };
    // Passes false where bindMemo passes true: this is the one argument by which the key rule
    // tells the single-line fields from the memos.
    ev->claimsKey = [](const KeyStroke &k) { return mainwindow::fieldClaimsKey(k, false); };
    // The tag field alone listens to its text. textChanged also fires when code sets the text, so
    // a cut or paste from the context menu reaches ChampTag_TextChange just as typing does.
    if (!mot) connect(field, &QLineEdit::textChanged, this, [this, field] { ChampTag_TextChange(field); });
    ev->constructContextualMenu = [this, field, mot](QMenu *m, int x, int y) {
        return mot ? ChampMot_ConstructContextualMenu(field, m, x, y)
                   : ChampTag_ConstructContextualMenu(field, m, x, y);
    };
    ev->contextualMenuAction = [this, field, mot](QAction *a) {
        return mot ? ChampMot_ContextualMenuAction(field, a) : ChampTag_ContextualMenuAction(field, a);
    };
    // The selection comes from a Qt signal rather than from the event object, so it also fires
    // when code selects or replaces text. Naming this as the context ends the connection with the
    // window.
    connect(field, &QLineEdit::selectionChanged, this,
            [this, field, mot] { mot ? ChampMot_SelChange(field) : ChampTag_SelChange(field); });
    ev->mouseDown = [this, field, mot](int x, int y) {
        return mot ? ChampMot_MouseDown(field, x, y) : ChampTag_MouseDown(field, x, y);
    };
}

// The three memos share one binding, each to its own seven handlers.
void frmmain::bindMemo(QPlainTextEdit *memo, qint64 fieldNumber) {
    // The tables below fill these members by position. gotFocus, selChange and mouseExit share one
    // type, so swapping two of them would compile and silently call the wrong handler.
    struct Handlers {
        void (frmmain::*gotFocus)(QPlainTextEdit *);
        bool (frmmain::*keyDown)(QPlainTextEdit *, const KeyStroke &);
        bool (frmmain::*construct)(QPlainTextEdit *, QMenu *, int, int);
        bool (frmmain::*action)(QPlainTextEdit *, QAction *);
        void (frmmain::*selChange)(QPlainTextEdit *);
        bool (frmmain::*mouseDown)(QPlainTextEdit *, int, int);
        void (frmmain::*mouseExit)(QPlainTextEdit *);
    };
    static const Handlers def{&frmmain::MemoDef_GotFocus,
                              &frmmain::MemoDef_KeyDown,
                              &frmmain::MemoDef_ConstructContextualMenu,
                              &frmmain::MemoDef_ContextualMenuAction,
                              &frmmain::MemoDef_SelChange,
                              &frmmain::MemoDef_MouseDown,
                              &frmmain::MemoDef_MouseExit};
    static const Handlers ref{&frmmain::MemoRef_GotFocus,
                              &frmmain::MemoRef_KeyDown,
                              &frmmain::MemoRef_ConstructContextualMenu,
                              &frmmain::MemoRef_ContextualMenuAction,
                              &frmmain::MemoRef_SelChange,
                              &frmmain::MemoRef_MouseDown,
                              &frmmain::MemoRef_MouseExit};
    static const Handlers notes{&frmmain::MemoNotes_GotFocus,
                                &frmmain::MemoNotes_KeyDown,
                                &frmmain::MemoNotes_ConstructContextualMenu,
                                &frmmain::MemoNotes_ContextualMenuAction,
                                &frmmain::MemoNotes_SelChange,
                                &frmmain::MemoNotes_MouseDown,
                                &frmmain::MemoNotes_MouseExit};
    // Any number that is neither FieldDef nor FieldRef gets the notes handlers. With FieldRef, for
    // example, h.keyDown is MemoRef_KeyDown, and a key in that memo ends up there.
    const Handlers h = fieldNumber == mainwindow::FieldDef   ? def
                       : fieldNumber == mainwindow::FieldRef ? ref
                                                             : notes;
    auto *ev = mainwindow::ControlEvents::of(memo);
    // Each callback holds its own copy of h, so it doesn't depend on this function's local
    // variable after the return.
    ev->gotFocus = [this, memo, h] { (this->*h.gotFocus)(memo); };
    ev->keyDown = [this, memo, h](const KeyStroke &k) { return (this->*h.keyDown)(memo, k); };
    ev->claimsKey = [](const KeyStroke &k) { return mainwindow::fieldClaimsKey(k, true); };
    ev->constructContextualMenu = [this, memo, h](QMenu *m, int x, int y) {
        return (this->*h.construct)(memo, m, x, y);
    };
    ev->contextualMenuAction = [this, memo, h](QAction *a) { return (this->*h.action)(memo, a); };
    connect(memo, &QPlainTextEdit::selectionChanged, this, [this, memo, h] { (this->*h.selChange)(memo); });
    ev->mouseDown = [this, memo, h](int x, int y) { return (this->*h.mouseDown)(memo, x, y); };
    // Unlike the single-line fields, the memos also report the mouse leaving them.
    ev->mouseExit = [this, memo, h] { (this->*h.mouseExit)(memo); };
}
