// The entry fields: headword, the three memos, the tag field, the visible flag, the tag-colour
// buttons and the field captions.
#include "mainwindow/control_events.h"
#include "mainwindow/frmmain_make.h"

using mainwindow::setColours;
using mainwindow::setFontOf;

namespace {
// Sets up a caption and hands the same label back. Callers pass only the horizontal alignment,
// since the vertical centring is added here.
QLabel *caption(QLabel *label, const char *text, const char *family, int size, bool bold, const char *colour,
                Qt::Alignment align) {
    // The field captions show the names a dictionary gives its fields: as text, never markup.
    label->setTextFormat(Qt::PlainText);
    // The literals are read as UTF-8, which keeps the accents of captions such as "Références".
    label->setText(QString::fromUtf8(text));
    setFontOf(label, family, size, bold);
    setColours(label, colour);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Gives the three memos their common look and keyboard behaviour; they differ only in the
// background colour and in hideSelection, which is false for MemoDef and true for the other two.
void memoSettings(QPlainTextEdit *memo, const char *back, bool hideSelection) {
    memo->setFrameShape(QFrame::NoFrame);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Nothing is lost without this bar: lines wrap at the widget's width, and a plain text edit by
    // default also breaks a word too long for its line.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);  // Tab moves on to the next field and types nothing
    setColours(memo, "#000000", back);
    // A memo that hides its selection without the focus shows it in the text colours then.
    if (hideSelection) {
        // The palette is read after setColours has run, so the colours that call leaves in it are
        // the ones copied into the inactive selection. This is a copy, and the change takes effect
        // only through setPalette below.
        QPalette p = memo->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Text));
        memo->setPalette(p);
    }
}
}  // namespace

// The field constant given with each binding is the number the entry commands use: AjouteDef, for
// instance, empties the fields by passing these numbers to setFieldText.
void frmmain::createEntryFields() {
    auto *mot = make<QLineEdit>("ChampMot", {220, 35, 178, 50}, "LTR");
    setFontOf(mot, "Arial", 16, true);
    setColours(mot, "#D41C1C", "#D6E3F5");
    bindTextField(mot, mainwindow::FieldMot);

    // The heights of the three memos matter beyond the first display. EntryEditor feeds their
    // current heights into its layout, and its leave method puts the memos back to their design
    // places so that the next entry does not start from shrunken ones.
    auto *def = make<QPlainTextEdit>("MemoDef", {220, 107, 581, 229}, "LTRB", false);
    memoSettings(def, "#FFFFFF", false);
    bindMemo(def, mainwindow::FieldDef);
    auto *ref = make<QPlainTextEdit>("MemoRef", {219, 341, 329, 88}, "LRB", false);
    memoSettings(ref, "#E4F0FF", true);
    bindMemo(ref, mainwindow::FieldRef);

    auto *info = make<QLabel>("LabelInfoAjout", {4, 0, 350, 34}, "LT", false);
    // The text and size are provisional: EntryEditor writes the mode's heading here and fits its
    // font, starting at 16 pixels and going down to 9 if the line is too long.
    caption(info, "LabelInfoAJout", "System", 0, true, "#36738E", Qt::AlignLeft);
    info->setFocusPolicy(Qt::NoFocus);
    caption(make<QLabel>("LabelRef", {0, 344, 220, 20}, "LB", false), "Références : ", "Arial", 16, false,
            "#808080", Qt::AlignRight);
    caption(make<QLabel>("LabelNotes", {0, 428, 220, 20}, "LB", false), "Notes : ", "Arial", 16, false,
            "#808080", Qt::AlignRight);
    caption(make<QLabel>("LabelTag", {0, 530, 220, 20}, "LB", false), "Tag : ", "Arial", 16, false, "#808080",
            Qt::AlignRight);

    auto *notes = make<QPlainTextEdit>("MemoNotes", {219, 424, 329, 100}, "LRB", false);
    memoSettings(notes, "#F6F488", true);
    bindMemo(notes, mainwindow::FieldNotes);
}

// The box starts checked. On entering the editor it is shown and enabled only when Redacteur is
// set.
void frmmain::createVisibleFlag() {
    auto *visible = make<QCheckBox>("CheckVisible", {650, 42, 150, 22}, "TR");
    visible->setText(QStringLiteral("Définition visible"));
    visible->setChecked(true);
}

void frmmain::createTagControls() {
    auto *tag = make<QLineEdit>("ChampTag", {220, 414, 200, 34}, "LB");
    setColours(tag, "#000000", "#FFFFF0");
    bindTextField(tag, mainwindow::FieldTag);

    // EntryEditor replaces this title and narrows the frame to 274 pixels when the dictionary
    // colours its tags; the frame stays hidden if the tag field is locked.
    auto *group = make<QGroupBox>("GroupBoxTags", {421, 530, 366, 42}, "LB", false);
    group->setTitle(QStringLiteral("Couleur des tags"));
    // Created in the order 9, 3, 8, 7, 6, 2, 5, 1, 4; on screen 1 to 9 from left to right.
    static constexpr struct {
        int number;
        const char *colour;
    } buttons[] = {{9, "#DCDCDC"}, {3, "#F5B7B1"}, {8, "#DEB887"}, {7, "#A3E4D7"}, {6, "#D2B4DE"},
                   {2, "#FAD7A0"}, {5, "#FFFACD"}, {1, "#B7F4B7"}, {4, "#AED6F1"}};
    for (const auto &b : buttons) {
        // The array is a named variable because constData points into it and must stay valid
        // during the call to make. EntryEditor later finds the buttons by these names,
        // PickColorTag1 to PickColorTag9.
        const QByteArray name = "PickColorTag" + QByteArray::number(b.number);
        // The place follows from the number, not from the creation order: button 1 stands at 424
        // and button 9 at 424 + 40 * 8 = 744, ending at 784, within the frame's right edge at 421
        // + 366 = 787.
        auto *button =
            make<QToolButton>(name.constData(), {424 + 40 * (b.number - 1), 546, 40, 22}, "LT", true, group);
        // EntryEditor builds the button's help tag from this text, so changing it changes the tag
        // too.
        button->setText(QString::number(b.number));
        button->setToolTip(QStringLiteral("Couleur du texte"));
        // A click on a colour leaves the keyboard focus in the field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoFillBackground(true);
        // A starting colour, replaced by the dictionary's own when EntryEditor sets up the frame.
        setColours(button, "#000000", b.colour);
        bindPickColor(button, b.number);
    }
    caption(make<QLabel>("LabelDef", {0, 75, 220, 20}, "LT", false), "Définition : ", "Arial", 16, false,
            "#808080", Qt::AlignRight);
}

// The number must be 1 to 9: it indexes the three tables without a check.
void frmmain::bindPickColor(QToolButton *button, int number) {
    using Handler = void (frmmain::*)(QToolButton *);
    // The three tables must stay in number order, since one index picks the action, the enter and
    // the exit handler. A row out of place would make a button act for another tag.
    static const Handler actions[] = {
        &frmmain::PickColorTag1_Action, &frmmain::PickColorTag2_Action, &frmmain::PickColorTag3_Action,
        &frmmain::PickColorTag4_Action, &frmmain::PickColorTag5_Action, &frmmain::PickColorTag6_Action,
        &frmmain::PickColorTag7_Action, &frmmain::PickColorTag8_Action, &frmmain::PickColorTag9_Action};
    static const Handler enters[] = {&frmmain::PickColorTag1_MouseEnter, &frmmain::PickColorTag2_MouseEnter,
                                     &frmmain::PickColorTag3_MouseEnter, &frmmain::PickColorTag4_MouseEnter,
                                     &frmmain::PickColorTag5_MouseEnter, &frmmain::PickColorTag6_MouseEnter,
                                     &frmmain::PickColorTag7_MouseEnter, &frmmain::PickColorTag8_MouseEnter,
                                     &frmmain::PickColorTag9_MouseEnter};
    static const Handler exits[] = {&frmmain::PickColorTag1_MouseExit, &frmmain::PickColorTag2_MouseExit,
                                    &frmmain::PickColorTag3_MouseExit, &frmmain::PickColorTag4_MouseExit,
                                    &frmmain::PickColorTag5_MouseExit, &frmmain::PickColorTag6_MouseExit,
                                    &frmmain::PickColorTag7_MouseExit, &frmmain::PickColorTag8_MouseExit,
                                    &frmmain::PickColorTag9_MouseExit};
    // Tag numbers start at 1 and the tables at 0: number 9 gives index 8, the PickColorTag9
    // handlers.
    const int i = number - 1;
    connect(button, &QToolButton::clicked, this, [this, button, f = actions[i]] { (this->*f)(button); });
    // Qt's buttons have no signal for the pointer entering or leaving, so these two go through
    // ControlEvents while the click uses a normal connection.
    auto *ev = mainwindow::ControlEvents::of(button);
    ev->mouseEnter = [this, button, f = enters[i]] { (this->*f)(button); };
    ev->mouseExit = [this, button, f = exits[i]] { (this->*f)(button); };
}
