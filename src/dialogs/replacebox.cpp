/*
 * Runs the find-and-replace dialog from the building of its controls to the edit of the chosen
 * field. Opening it translates the captions, fits the check boxes and may prefill the find text
 * from the remembered selection. A press of either replace button fetches the text area and
 * remembered selection, settles the stretch to work in, lets the editing functions compute a
 * result, and then either reports that nothing was found or hands the result to apply. State
 * carried from one press to the next is the pair of scope cursors and OneChangeAtOnce.
 */
#include "dialogs/replacebox.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/modules_widgets.h"
#include "app/widgets/window_helpers.h"
#include "app/widgets/prompts/prompts.h"
#include "platform/widgets/any_length.h"

namespace {

QPointer<replacebox> g_window;

const QColor kBackground(0xD2, 0xE5, 0xF7);

// The find field takes over a remembered selection of one short line.
bool takesSelectionAsFindText(const QString &selection) {
    // Counts code points, not UTF-16 units, so a character stored as a surrogate pair counts once
    // towards the limit of 20.
    if (selection.isEmpty() || selection.toUcs4().size() > 20) return false;
    for (QChar c : selection)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            return false;
    return true;
}

}  // namespace

replacebox::replacebox(const Fields &fields, QWidget *parent)
    : PlainBox(QStringLiteral("Remplacer"), {576, 160}, kBackground, &Verbaro::ReplaceboxOpened, parent),
      fields_(fields) {
    setObjectName(QStringLiteral("replacebox"));
    // Closing destroys the dialog, which empties g_window: the next request builds a new one, with
    // OneChangeAtOnce false and no scope fixed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The controls must exist before Event_Open, which translates, measures and fills them.
    CreateControls();
    Event_Open();
}

replacebox *replacebox::Instance(const Fields &fields) {
    if (g_window) {
        // The opener has set the field and the selection of this request: the next press
        // fixes the selection to work in from them.
        g_window->fields_ = fields;
        g_window->scopeStart_ = g_window->scopeEnd_ = QTextCursor();
        g_window->show();
        g_window->raise();
        g_window->activateWindow();
        return g_window;
    }
    // Assigned only once the constructor has returned, so Opened() still gives null while
    // Event_Open runs.
    g_window = new replacebox(fields, FindMainWindow());
    g_window->show();
    g_window->activateWindow();
    return g_window;
}

replacebox *replacebox::Opened() { return g_window; }

void replacebox::CreateControls() {
    auto field = [this](const char *name, const QRect &geometry) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(geometry);
        platform::takeAnyLength(f);
        f->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
        return f;
    };
    auto label = [this](const char *name, const QRect &geometry) {
        QLabel *l = AddLabel(QString::fromLatin1(name), geometry, Qt::black);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto check = [this](const char *name, const QRect &geometry) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(geometry);
        return box;
    };
    ReplaceButton = AddButton(QStringLiteral("ReplaceButton"), QString(), {407, 12, 157, 36});
    ReplaceButton->setEnabled(false);
    ReplaceButton->setDefault(true);
    FermeButton = AddButton(QStringLiteral("FermeButton"), QString(), {407, 105, 157, 36});
    FermeButton->setAutoDefault(false);
    LabelChercher = label("LabelChercher", {10, 15, 130, 30});
    ChampChercher = field("ChampChercher", {145, 10, 250, 36});
    LabelRemplacerPar = label("LabelRemplacerPar", {10, 55, 130, 30});
    ChampRemplacerPar = field("ChampRemplacerPar", {145, 53, 250, 36});
    ReplaceAllButton = AddButton(QStringLiteral("ReplaceAllButton"), QString(), {407, 57, 157, 36});
    ReplaceAllButton->setEnabled(false);
    ReplaceAllButton->setAutoDefault(false);
    CheckCasse = check("CheckCasse", {20, 112, 185, 22});
    CheckMotEntier = check("CheckMotEntier", {217, 112, 178, 22});

    QWidget *order[] = {ReplaceButton,    FermeButton, ChampChercher, ChampRemplacerPar,
                        ReplaceAllButton, CheckCasse,  CheckMotEntier};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(ReplaceButton, &QPushButton::clicked, this, &replacebox::ReplaceButton_Action);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &replacebox::ReplaceAllButton_Action);
    connect(FermeButton, &QPushButton::clicked, this, &replacebox::FermeButton_Action);
    // Connected before Event_Open fills the find field, so that a prefilled text enables both
    // replace buttons, which start disabled.
    connect(ChampChercher, &QLineEdit::textChanged, this, &replacebox::ChampChercher_TextChange);
}

void replacebox::Event_Open() {
    Verbaro *app = App();
    PositionneFenetre(this, true);
    DrawFrame();
    // The order matters from here: placeCheckBoxes measures captions, so it needs the font and the
    // translated texts in place, and Traduis empties both text fields, so the find text can only
    // be filled in after it.
    Modules::SetWindowFontAndSize(this, app->Langue);
    Traduis();
    placeCheckBoxes();
    FitCaptions(this);
    if (takesSelectionAsFindText(app->MemoSelText)) {
        ChampChercher->setText(app->MemoSelText);
        // Once the selection has become the text to find, it must stop being the stretch to
        // search: an empty MemoSelText makes both replace methods work on the whole field. A
        // selection that is too long or spans lines is left there and limits the work instead.
        app->MemoSelText.clear();
        ChampRemplacerPar->setFocus();
        if (QPlainTextEdit *area = fields_.textArea ? fields_.textArea(app->MemoFocus) : nullptr) {
            QTextCursor caret = area->textCursor();
            // Drops the field's selection and puts the caret at the start, since both replace
            // methods read their position from this cursor.
            caret.setPosition(0);
            area->setTextCursor(caret);
        }
    } else {
        ChampChercher->setFocus();
    }
}

// The two boxes share the row left of the buttons: each keeps its designed width while its
// caption fits; otherwise the longer caption takes a smaller font until both fit side by side,
// and each box gets its caption's width and half the room left.
void replacebox::placeCheckBoxes() {
    constexpr int left = 20, right = 395, gap = 12;
    // 395 - 20 - 12 = 363 pixels, which is exactly the sum of the two designed widths, 185 and
    // 178.
    constexpr int room = right - left - gap;
    QCheckBox *boxes[] = {CheckCasse, CheckMotEntier};
    const int designed[] = {185, 178};
    auto need = [&](int i) { return boxes[i]->sizeHint().width(); };
    auto pixels = [&](int i) {
        const QFont f = boxes[i]->font();
        // pixelSize() is -1 for a font set in points; QFontInfo then gives the size really used.
        return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    };
    while (need(0) + need(1) > room) {
        const int longer = need(0) >= need(1) ? 0 : 1;
        // Each pass takes one pixel off the font of the box that needs more width. When that font
        // is already down to 9, the other box shrinks instead, and when both are at 9 the loop
        // ends even if the captions still do not fit.
        const int i = pixels(longer) > 9 ? longer : 1 - longer;
        if (pixels(i) <= 9) break;
        QFont f = boxes[i]->font();
        f.setPixelSize(pixels(i) - 1);
        boxes[i]->setFont(f);
    }
    int width[] = {designed[0], designed[1]};
    // Needs of 200 and 120 leave 43 pixels over: the first box gets 200 + 21 = 221 and the second
    // the remaining 142. If the captions still exceed the room, extra is 0 and the second box is
    // kept at its need or 181 pixels, whichever is less, so that the first cannot push it out.
    if (need(0) > designed[0] || need(1) > designed[1]) {
        const int extra = std::max(0, room - need(0) - need(1));
        width[0] = std::min(need(0) + extra / 2, room - std::min(need(1), room / 2));
        width[1] = room - width[0];
    }
    CheckCasse->setGeometry(left, CheckCasse->y(), width[0], CheckCasse->height());
    CheckMotEntier->setGeometry(left + width[0] + gap, CheckMotEntier->y(), width[1],
                                CheckMotEntier->height());
}

void replacebox::Traduis() {
    const Verbaro *app = App();
    setWindowTitle(app->Str_Remplacer);
    LabelChercher->setText(app->Str_Chercher + app->Str_DeuxPoints);
    LabelRemplacerPar->setText(app->Str_RemplacerPar + app->Str_DeuxPoints);
    ChampChercher->clear();
    ChampRemplacerPar->clear();
    CheckCasse->setText(app->Str_SensibleCasse);
    CheckMotEntier->setText(app->Str_MotEntier);
    ReplaceButton->setText(app->Str_Remplacer);
    ReplaceAllButton->setText(app->Str_RemplacerTout);
    FermeButton->setText(app->Str_Fermer);
    // Shown whatever the tooltip setting.
    CheckCasse->setToolTip(app->StrTip_SensibleCasse);
    CheckMotEntier->setToolTip(app->StrTip_MotEntier);
    ReplaceButton->setToolTip(app->StrTip_RemplaceUnALaFois + QLatin1Char('\n') +
                              app->Msg_SiSelectionRemplace);
    ReplaceAllButton->setToolTip(app->StrTip_RemplaceTout + QLatin1Char('\n') + app->Msg_SiSelectionRemplace);
}

void replacebox::ChampChercher_TextChange() {
    const bool any = !ChampChercher->text().isEmpty();
    ReplaceButton->setEnabled(any);
    ReplaceAllButton->setEnabled(any);
}

void replacebox::FermeButton_Action() { close(); }

qint64 replacebox::ChercheSelonCheckCase(const QString &text, const QString &pattern) const {
    // An empty pattern would be found at index 0 and reported as position 1. For the others,
    // adding 1 makes the index 1-based and turns the -1 of a failed search into 0.
    if (pattern.isEmpty()) return 0;
    return text.indexOf(pattern, 0, CheckCasse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) + 1;
}

void replacebox::ReplaceButton_Action() {
    const Verbaro *app = App();
    // While a selection is remembered, one press of Replace turns Replace All off. It comes back
    // when the find text changes to something not empty.
    if (!app->MemoSelText.isEmpty()) ReplaceAllButton->setEnabled(false);
    QPlainTextEdit *area = fields_.textArea ? fields_.textArea(app->MemoFocus) : nullptr;
    if (!area) return;
    // Only textArea is tested for being set, so whoever fills Fields must supply
    // rememberedSelection along with it: calling an empty std::function throws.
    const auto [start, length] = fields_.rememberedSelection(app->MemoFocus);
    RemplaceMotParMot(area, start, length);
}

void replacebox::ReplaceAllButton_Action() {
    const Verbaro *app = App();
    QPlainTextEdit *area = fields_.textArea ? fields_.textArea(app->MemoFocus) : nullptr;
    if (!area) return;
    const auto [start, length] = fields_.rememberedSelection(app->MemoFocus);
    RemplaceTout(area, start, length);
}

editing::ReplaceOptions replacebox::options() const {
    return {ChampChercher->text(), ChampRemplacerPar->text(), CheckCasse->isChecked(),
            CheckMotEntier->isChecked()};
}

qint64 replacebox::MaxSelStart() const { return scopeEnd_.isNull() ? -1 : scopeEnd_.position(); }

editing::Scope replacebox::selectionScope(QPlainTextEdit *area, qint64 selStart, qint64 selLength) {
    // The two arguments count only when no scope is fixed or the area now shows another document.
    // On later presses they are ignored and the cursors tell where the selection has moved to.
    if (scopeStart_.isNull() || scopeStart_.document() != area->document()) {
        // characterCount() includes the final block's end mark, hence the 1 taken off. In a field
        // of 50 characters, a remembered start of 40 with length 30 is cut to 40..50, which also
        // keeps setPosition within range when the text has become shorter.
        const int length = area->document()->characterCount() - 1;
        scopeStart_ = QTextCursor(area->document());
        scopeStart_.setPosition(int(std::clamp<qint64>(selStart, 0, length)));
        // Text inserted right at the start lies inside the selection, not before it.
        scopeStart_.setKeepPositionOnInsert(true);
        // Unlike the start, this cursor moves with text inserted at its position, so a replacement
        // at the very end stays inside. With a scope of 10 to 20, replacing the 3 characters at 17
        // by 5 others moves the end to 22.
        scopeEnd_ = QTextCursor(area->document());
        scopeEnd_.setPosition(int(std::clamp<qint64>(selStart + selLength, scopeStart_.position(), length)));
    }
    return {scopeStart_.position(), std::max(scopeStart_.position(), scopeEnd_.position())};
}

void replacebox::RemplaceMotParMot(QPlainTextEdit *area, qint64 selStart, qint64 selLength) {
    // toPlainText() gives one character per document position, a block end becoming a newline, so
    // offsets found in this string serve as cursor positions in apply.
    const QString text = area->toPlainText();
    const bool inSelection = !App()->MemoSelText.isEmpty();
    qint64 from = area->textCursor().selectionStart();
    editing::Scope scope = editing::wholeText(text);
    if (inSelection) {
        scope = selectionScope(area, selStart, selLength);
        // A caret left at the very end of the field starts again at the selection's start.
        if (from == text.size()) from = scope.start;
        // The search never begins outside the selection. With a scope of 10 to 20, a caret at 25
        // reports no occurrence, unless 25 is the end of the field, and a caret at 3 is moved up
        // to 10.
        if (from > scope.end) return noOccurrence();
        from = std::max<qint64>(from, scope.start);
    } else if (!OneChangeAtOnce) {
        from = 0;  // the dialog's first replacement is looked for from the start of the field
    }
    const editing::Replacement result = editing::replaceNext(text, options(), scope, from, inSelection);
    // Returning before apply means a press that finds nothing emits no snapshot signal and leaves
    // the text, the cursor and OneChangeAtOnce untouched.
    if (result.count == 0) return noOccurrence();
    apply(area, result);
}

void replacebox::RemplaceTout(QPlainTextEdit *area, qint64 selStart, qint64 selLength) {
    const QString text = area->toPlainText();
    const bool inSelection = !App()->MemoSelText.isEmpty();
    const editing::Scope scope =
        inSelection ? selectionScope(area, selStart, selLength) : editing::wholeText(text);
    const editing::Replacement result =
        editing::replaceAll(text, options(), scope, area->textCursor().selectionStart(), inSelection);
    if (result.count == 0) return noOccurrence();
    apply(area, result);
}

void replacebox::apply(QPlainTextEdit *area, const editing::Replacement &result) {
    // Emitted before the first edit, so that a directly connected slot still reads the old text.
    Q_EMIT undoSnapshotWanted(App()->MemoFocus);
    OneChangeAtOnce = true;
    // Each occurrence replaced in place, the last first, so that what lies between them (and
    // the field's scroll position) stays as it is.
    const editing::ReplaceOptions o = options();
    QTextCursor edit(area->document());
    // The edit block makes all the replacements a single step for the document's own undo.
    edit.beginEditBlock();
    // The positions refer to the text before any change and must be in ascending order. Going
    // backwards keeps the remaining ones valid: with "ab" at 2 and 7 replaced by "xyz", changing 7
    // first leaves 2 correct, while changing 2 first would move the other to 8.
    for (auto at = result.positions.crbegin(); at != result.positions.crend(); ++at) {
        edit.setPosition(int(*at));
        edit.setPosition(int(*at + o.find.size()), QTextCursor::KeepAnchor);
        edit.insertText(o.replacement);
    }
    edit.endEditBlock();
    // Placed after the edits, because the result's selection is given as offsets in the changed
    // text. It also sets the position that the next press reads.
    QTextCursor selection(area->document());
    selection.setPosition(int(result.selectionStart));
    selection.setPosition(int(result.selectionStart + result.selectionLength), QTextCursor::KeepAnchor);
    area->setTextCursor(selection);
}

void replacebox::noOccurrence() {
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Str_Information, app->Msg_AucuneOccurence, 1, 0, 180);
}
