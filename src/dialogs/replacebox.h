#pragma once
// The find-and-replace dialog: a borderless box, shown without holding the main window, that
// replaces a text in the entry editor's definition, references or notes field. It keeps no
// field of its own: at each button press it takes the field numbered App()->MemoFocus (2, 3 or
// 4) from the main window, and the remembered selection App()->MemoSelText decides whether it
// works inside the selection (not empty) or on the whole field. The work itself is
// editing::replaceNext / replaceAll; the dialog collects the options and applies the result.
#include <QTextCursor>
#include <functional>

#include "app/widgets/prompts/plain_box.h"
#include "editing/logic/replace_engine.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class replacebox : public dialogs::PlainBox {
    Q_OBJECT
public:
    // What the dialog needs of the main window.
    struct Fields {
        // The text area of a field number; null for a number other than 2, 3 or 4.
        std::function<QPlainTextEdit *(qint64 field)> textArea;
        // The field's last selection that was not empty: its start and length.
        std::function<std::pair<qint64, qint64>(qint64 field)> rememberedSelection;
    };

    // The open dialog brought to the front, or a new one opened on the fields. A request made
    // while it is open fixes the selection to work in anew at the next press.
    static replacebox *Instance(const Fields &fields);
    // The open dialog, or null; never builds one.
    static replacebox *Opened();

    void Traduis();
    void ChampChercher_TextChange();
    void ReplaceButton_Action();
    void ReplaceAllButton_Action();
    void FermeButton_Action();
    // One Replace and one Replace All on a text area, given the field's remembered selection.
    void RemplaceMotParMot(QPlainTextEdit *area, qint64 selStart, qint64 selLength);
    void RemplaceTout(QPlainTextEdit *area, qint64 selStart, qint64 selLength);
    // The 1-based position of the pattern in the text under the match-case box, 0 when absent.
    qint64 ChercheSelonCheckCase(const QString &text, const QString &pattern) const;

    // A replacement has been made since the dialog opened.
    bool OneChangeAtOnce = false;
    // Working inside a selection: where it ends in the field now (-1 while no press has fixed
    // the selection to work in).
    qint64 MaxSelStart() const;

    QPushButton *ReplaceButton;
    QPushButton *FermeButton;
    QLabel *LabelChercher;
    QLineEdit *ChampChercher;
    QLabel *LabelRemplacerPar;
    QLineEdit *ChampRemplacerPar;
    QPushButton *ReplaceAllButton;
    QCheckBox *CheckCasse;
    QCheckBox *CheckMotEntier;

Q_SIGNALS:
    // The field's text is about to change: its undo snapshot is due.
    void undoSnapshotWanted(qint64 field);

protected:
    void EscapePressed() override { FermeButton_Action(); }

private:
    explicit replacebox(const Fields &fields, QWidget *parent);
    void CreateControls();
    void Event_Open();
    void placeCheckBoxes();
    editing::ReplaceOptions options() const;
    // The selection the press works in, fixed at the first press from the field's remembered one
    // and followed through the field's edits from then on.
    editing::Scope selectionScope(QPlainTextEdit *area, qint64 selStart, qint64 selLength);
    // Applies a result that replaced: the snapshot, the one changed stretch and the selection.
    void apply(QPlainTextEdit *area, const editing::Replacement &result);
    void noOccurrence();

    Fields fields_;
    // The selection to work in, fixed by the first press after a request: two cursors on the
    // field's document, so that they follow every edit of the field, the dialog's own and the
    // user's, while the dialog stays open. Both null while none is fixed.
    QTextCursor scopeStart_, scopeEnd_;
};
