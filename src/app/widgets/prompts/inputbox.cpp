/*
 * Asks for one line of text, in a plain or a masked field, and hands back what was entered. The
 * window makes both fields, and Fill() shows the one asked for and stores the allowed characters.
 * From then on the keys pressed in a field pass through eventFilter, which swallows those the
 * prompt does not allow, while textChanged keeps OK enabled only for a field that is not empty. OK
 * copies the text into PromptText before the box closes and Cancel leaves it alone, so ShowPrompt
 * can read it after exec().
 */
#include "app/widgets/prompts/inputbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "app/prompt_key_filter.h"
#include "platform/widgets/any_length.h"

namespace inputbox {

namespace {

constexpr int kFieldHeight = 24;

QLineEdit *makeField(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    platform::takeAnyLength(field);  // a limit, when asked for, is set on the shown field
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
    return field;
}

// The character the filter knows a key by; null for keys the window routes itself (Return,
// Enter, Esc, Tab) and for keys without a character.
QString keyCharacters(const QKeyEvent *event) {
    // Editing and arrow keys go by the filter's own constants, so that RefusesKey gets them as one
    // character like a typed one. For other keys the text can be empty or hold several characters,
    // and eventFilter handles both.
    switch (event->key()) {
        case Qt::Key_Backspace:
            return QChar(kBackspaceKey);
        case Qt::Key_Left:
            return QChar(kLeftKey);
        case Qt::Key_Right:
            return QChar(kRightKey);
        case Qt::Key_Up:
            return QChar(kUpKey);
        case Qt::Key_Down:
            return QChar(kDownKey);
        case Qt::Key_Delete:
            return QChar(kDeleteKey);
        default:
            return event->text();
    }
}

bool isRoutedByTheWindow(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab;
}

}  // namespace

Window::Window(QWidget *parent)
    : PlainBox(QStringLiteral("Input"), {576, 170}, QColor(0xD2, 0xE5, 0xF7), &Verbaro::InputboxOpened,
               parent) {
    OKButton = AddButton(QStringLiteral("OKButton"), QStringLiteral("OK"), {460, 125, 80, 36});
    OKButton->setDefault(true);
    OKButton->setEnabled(false);
    CancelButton = AddButton(QStringLiteral("CancelButton"), {}, {330, 125, 100, 36});
    champsaisie = makeField(this, QStringLiteral("champsaisie"), {20, 68, 536, 36});
    champsaisimasque = makeField(this, QStringLiteral("champsaisimasque"), {20, 80, 536, 36});
    champsaisimasque->setEchoMode(QLineEdit::Password);
    champsaisimasque->hide();
    CanvasVerbaro = AddLogo({485, 15, 78, 23});
    infosaisie = AddLabel(QStringLiteral("infosaisie"), {20, 45, 536, 20}, Qt::black);
    infosaisie->setWordWrap(false);
    infotitre = AddLabel(QStringLiteral("infotitre"), {20, 15, 459, 25}, QColor(0x2E, 0x69, 0x85));
    infotitre->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, champsaisie);
    setTabOrder(champsaisie, champsaisimasque);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (QLineEdit *field = visibleField()) PromptText = field->text();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *field : {champsaisie, champsaisimasque}) {
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString &text) { OKButton->setEnabled(!text.isEmpty()); });
        field->installEventFilter(this);
    }
}

// A maxLength of 0 or less sets no limit here; 10 with a default of 14 characters sets 14, since
// setMaxLength cuts a longer text.
void Window::Fill(const QString &title, const QString &prompt, const QString &defaultText, qint64 maxLength,
                  const QString &allowed, bool masked) {
    const Verbaro *app = App();
    CancelButton->setText(app ? Verbaro::EnleveEsperluette(app->Str_Annuler) : QString());
    CancelButton->setToolTip(app ? app->StrTip_Annuler : QString());
    UseTitleFont(infotitre);
    infotitre->setText(title);
    infosaisie->setText(prompt);
    CaractereOK = allowed;
    QLineEdit *shown = masked ? champsaisimasque : champsaisie;
    (masked ? champsaisie : champsaisimasque)->hide();
    shown->show();
    // This fires textChanged, which enables OK for a default that is not empty; with an empty one
    // OK stays disabled from the constructor.
    shown->setText(defaultText);
    // The limit holds for typing; a longer default stays whole.
    if (maxLength > 0) shown->setMaxLength(std::max(int(maxLength), int(defaultText.size())));
    shown->setFocus();
    champsaisimasque->resize(champsaisimasque->width(), kFieldHeight);
    champsaisie->resize(champsaisie->width(), kFieldHeight);
}

// isHidden() tells what Fill() chose even while the box itself is not shown, when isVisible() is
// false for both fields. Before Fill() the answer is the plain field, as the constructor hides the
// masked one.
QLineEdit *Window::visibleField() const {
    if (!champsaisimasque->isHidden()) return champsaisimasque;
    if (!champsaisie->isHidden()) return champsaisie;
    return nullptr;
}

bool Window::eventFilter(QObject *watched, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || event->type() != QEvent::KeyPress) return PlainBox::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // False lets the key go on its way, so an allowed list cannot take away Return, Esc or Tab.
    if (isRoutedByTheWindow(key->key())) return false;
    const QString chars = keyCharacters(key);
    // Typed text replaces the selection, so it lands at the selection's start and not at the
    // cursor: with a selection from 2 to 5 and the cursor at 5, the filter is told 2.
    const qsizetype start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    // A key without a character passes when there is no allowed list and is swallowed when there
    // is one.
    if (chars.isEmpty()) return !CaractereOK.isEmpty();
    // One refused character drops the whole key press; each is judged against the text as it stood
    // before the key.
    for (QChar c : chars)
        if (RefusesKey(c, CaractereOK, field->text(), start)) return true;
    return false;
}

QString ShowPrompt(const QString &title, const QString &prompt, const QString &defaultText, qint64 maxLength,
                   const QString &allowed, bool masked) {
    Window box;
    PositionneFenetre(&box, false);
    box.DrawFrame();
    box.Fill(title, prompt, defaultText, maxLength, allowed, masked);
    box.exec();
    return box.PromptText;
}

}  // namespace inputbox
