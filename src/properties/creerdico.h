#pragma once
// The dictionary properties window: the form in which a new dictionary is made and the open
// dictionary's properties are changed. Its values are one PropertiesForm (properties/logic);
// the controls only show and edit it. The window reads its mode (create or modify), editor
// mode and the dictionary's rights when it opens, and keeps them for its life.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/pane_content_wait.h"
#include "dictionary/file/open_state.h"
#include "dictionary/window_hooks.h"
#include "properties/logic/form_state.h"
#include "properties/logic/form_store.h"
#include "properties/logic/properties_form.h"

class LineControl;
class Quillet;
class QScrollArea;
class QCheckBox;
class QComboBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace controls {
class UpDownArrows;
}

namespace properties {

// What the main window hands the properties window when it opens it.
struct Opening {
    dico::DictionaryWindowHooks hooks;  // the dictionary commands' window hooks
    QImage logo;                        // the logo the main window shows for the properties row
    QString versionText;                // the main window's version label...
    QColor versionColour;               // ...and its colour
};

class creerdico : public QWidget {
    Q_OBJECT
public:
    explicit creerdico(const Opening &opening, QWidget *parent = nullptr);
    ~creerdico() override;

    // A control by its name, of the kind asked; null when there is none of that kind.
    template <class T>
    T *control(const char *name) const {
        return findChild<T *>(QString::fromLatin1(name));
    }
    QLineEdit *textField(const char *name) const;
    QCheckBox *check(const char *name) const;
    QToolButton *bevel(const char *name) const;
    QComboBox *popup(const char *name) const;
    QLabel *label(const char *name) const;
    QPlainTextEdit *TextAreaDescription() const;
    // The description's rich-text editor, laid over the lower part of the window; null when
    // it could not be made.
    Quillet *DescriptionHTML() const { return descriptionHTML_; }

    // The form as the controls hold it, and the form put into the controls.
    PropertiesForm currentForm() const;
    void showForm(const PropertiesForm &form);
    const FormState &state() const { return state_; }
    bool creating() const { return state_.who == FormState::Who::Creator; }

    // The logo and the usage-rights document chosen from a file (what the file dialogs do
    // once a file is chosen). False, with a box shown, when the file cannot be taken.
    bool takeLogo(const QString &path);
    bool takeUsageRights(const QString &path);

    // The window's opening and closing.
    void Event_Open();
    void Event_Close();

    // The form's values in and out, one control at a time: a box ticked or not, the row of a
    // font (letter case and blanks around the row ignored; no matching row changes nothing,
    // and the answer is false) and a size (its row, or as the box's text), shown in the
    // field's name box too; the tag-colour controls shown or hidden; a colour chosen from a
    // button's background or text colour (its own colour on cancel).
    void CheckEtat(bool flag, QCheckBox *box);
    bool GetEtat(const QCheckBox *box) const;
    bool IdentifiePolice(QComboBox *fontPopup, const QString &name, QLineEdit *caption);
    void IdentifieTailleAvecCombo(QComboBox *sizeCombo, qint64 size, QLineEdit *caption);
    void TagsCouleur(bool show);
    QColor RetourneBackColor(const QToolButton *button);
    QColor RetourneTextColor(const QToolButton *button);

    // The whole form: the defaults of a new dictionary (names, texts, passwords and language
    // stay), the open dictionary's options.
    void AssigneParDefaut();
    void Assigne();

    // The reference text of the properties row the form describes: the free-of-rights box's
    // caption when it is ticked, else the word "Dico"; the creation words in the dictionary's
    // language; the date (today for a new dictionary, the stored creation date for this one);
    // the link to the product's site. Composed once RecupereValeurs has passed.
    QString AssigneRef() const;

    // The checks of the form, then the new options worked out from it: false, with the reason
    // shown, when a check refuses it. The options are kept for CreeLeDico or ModifieLeDico.
    bool RecupereValeurs();
    // Makes the new dictionary the form describes, or rewrites the properties of the
    // dictionary the window was opened for; each starts with RecupereValeurs. True when
    // written; the window has then closed.
    bool CreeLeDico();
    bool ModifieLeDico();

    // True when the user changed something in the window since it opened.
    bool hasChanges() const;
    // The window belongs to the dictionary it was opened for: before the main window opens,
    // creates, restores, closes or deletes a dictionary, it closes, asking first when it holds
    // changes. False when the user keeps it open.
    bool letDictionaryGo();

    // Handlers, by control.
    void BoutonCreer_Action();
    void BoutonAnnuler_Action();
    void BoutonAide_Action();
    void BoutonParDefaut_Action();
    void BoutonAdmin_Action();
    void CheckBoxPass_Action();
    void CheckBoxDicoLibre_Action();
    void CheckModifier_Action();
    void CheckAjouter_Action();
    void CheckTagCouleurs_Action();
    void BevelButtonBG_Action(Field field);
    void BevelButtonTextColor_Action(Field field);
    void PickColorTag_Action(int tag);
    void UpDown_Action(const char *fieldName, bool up);
    void ComboSize_Change(Field field);
    void ComboSize_TextChanged(Field field);
    // The numeric limit fields' key filter (true refuses the key) and their leaving, one body
    // for the four fields.
    bool LimitField_KeyDown(const QKeyEvent *key) const;
    void LimitField_LostFocus(QLineEdit *field);
    void OpenLogoImage_Action();
    void DeleteLogoImage_Action();
    void OpenLicencePDF_Action();
    void DeleteLicencePDF_Action();
    void AfficheLicencePDF_Action();
    // The handlers by the name of their control; each forwards to the shared body of its kind
    // above.
    void BevelButtonBGMot_Action();
    void BevelButtonBGDef_Action();
    void BevelButtonBGRef_Action();
    void BevelButtonBGNotes_Action();
    void BevelButtonTextColorMot_Action();
    void BevelButtonTextColorDef_Action();
    void BevelButtonTextColorRef_Action();
    void BevelButtonTextColorNotes_Action();
    void PopupPoliceMot_Change();
    void PopupPoliceDef_Change();
    void PopupPoliceRef_Change();
    void PopupPoliceNotes_Change();
    void ComboSizeMot_Change();
    void ComboSizeDef_Change();
    void ComboSizeRef_Change();
    void ComboSizeNotes_Change();
    void ComboSizeMot_TextChanged();
    void ComboSizeDef_TextChanged();
    void ComboSizeRef_TextChanged();
    void ComboSizeNotes_TextChanged();
    void PickColorTag1_Action();
    void PickColorTag2_Action();
    void PickColorTag3_Action();
    void PickColorTag4_Action();
    void PickColorTag5_Action();
    void PickColorTag6_Action();
    void PickColorTag7_Action();
    void PickColorTag8_Action();
    void PickColorTag9_Action();
    void UpDownMinHyperlink_Up();
    void UpDownMinHyperlink_Down();
    void UpDownMaxImage_Up();
    void UpDownMaxImage_Down();
    void UpDownMaxSon_Up();
    void UpDownMaxSon_Down();
    void UpDownMaxPDF_Up();
    void UpDownMaxPDF_Down();
    bool TextFieldMinHyperlink_KeyDown(const QKeyEvent *key) const;
    bool TextFieldMaxImage_KeyDown(const QKeyEvent *key) const;
    bool TextFieldMaxSon_KeyDown(const QKeyEvent *key) const;
    bool TextFieldMaxPDF_KeyDown(const QKeyEvent *key) const;
    void TextFieldMinHyperlink_LostFocus();
    void TextFieldMaxImage_LostFocus();
    void TextFieldMaxSon_LostFocus();
    void TextFieldMaxPDF_LostFocus();
    // The editor password field was left: MDPChange says whether a new password was typed
    // that only who knows the old one may set. Modify asks for the old password when it is
    // true (it works it out again first, so that the value checked is the one pressed on).
    void TextFieldPassRedacteur_LostFocus();
    bool MDPChange = false;
    // The window was activated: an open prompt box comes back to the front.
    void Event_Activate();

    // Places the logo's buttons and preview.
    void PositionneOuvreImg();
    // The description in the rich-text editor, and back as text.
    void PushButtonVisuel_Action();
    void PushButtonTexte_Action();
    void EnModeTexte();
    // Every key typed in the description's rich-text editor goes on to the editor.
    bool DescriptionHTMLKeyDown(Quillet *editor, const QString &key);

    // The style header the last switch to the editor put in front of the description, and the
    // description's last complete content in the editor.
    QString cssDescriptionHTML;
    QString htmlStringUndoDescriptionHTML;

    // Puts the interface texts of the current language into the window.
    void Traduis();

    // How long the window waits before telling a wrong editor password, by the number of
    // wrong passwords given so far in this run.
    static int wrongPasswordDelayMs(int failures);
    // Counts one more wrong password and waits that long, the window still drawn.
    static void waitAfterWrongPassword();

Q_SIGNALS:
    // Create or Modify was pressed and has finished, whether or not it wrote anything: the main
    // window rebuilds its alphabet bar and link colours from the options as they now stand.
    void submitted();
    // A dictionary was made or its properties rewritten; the window closes.
    void stored();
    // Cancel: the window has closed without storing anything.
    void cancelled();
    // The right editor password was given: editor mode is on; the window closes and is to be
    // opened again in the same mode.
    void reopenRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    StateInputs stateInputs(bool create) const;
    void openTemplate();
    bool mayStillWrite();
    QImage shownLogo() const;
    void finishWriting();
    void applyState();
    void placeBottomButtons();
    void fitCaptions();
    void applyFieldFont(Field field);
    void applyFieldSize(Field field, double size);
    static void setCaptionFont(QLineEdit *caption, const QString &family);
    static void setCaptionSize(QLineEdit *caption, double size);
    void keepFont(QComboBox *fontPopup, const QString &name);
    QColor chooseColour(const QColor &start);
    void focusOn(int target);
    bool logoShown() const;
    void CreeDescriptionHTML();
    void DeleteEntete();
    void DescriptionHTMLckDataChanged(const QString &html);
    void DescriptionHTMLckError(const QString &message);
    void descriptionTransferIncomplete();
    // Runs `then` once the shown description editor's whole content is in the text area (at
    // once when the editor is not shown or holds nothing typed). False when dropped: the window
    // already waits for the editor.
    bool afterDescriptionContent(std::function<void()> then);
    // The editor's answer to a whole-content request (null: none came).
    void descriptionHandOver(const Quillet *editor, const QString *html);

    Opening opening_;
    FormState state_;
    QStringList fonts_;
    PropertiesForm shown_;              // the form as the controls showed it once the window had opened
    dico::DictionaryMark opened_;       // the dictionary the window was opened for (modify mode)
    QString CurrentMDP;                 // the open dictionary's editor password (modify mode)
    std::optional<StoredForm> stored_;  // the options RecupereValeurs worked out
    bool PDFChange = false;             // the usage-rights document was chosen or removed here
    bool logoChange_ = false;           // the logo was chosen or removed here
    QImage logo_;                       // the logo at full size (ImgWellDico)
    Quillet *descriptionHTML_ = nullptr;
    // The window's controls stand on this form, of the window's own size, scrolled in the window
    // where the screen is smaller than it.
    QScrollArea *scroll_ = nullptr;
    QWidget *form_ = nullptr;
    bool placed_ = false;  // placed on its screen at its first showing
    PaneContentWait descriptionContent_;  // what waits for the description editor's content
};

// The open properties window, or null.
creerdico *openCreerdico();

// Shows the properties window in the mode App()->NouveauDic says, or brings the open one to
// the front. The main window connects to the signals of the window it gets back.
creerdico *showCreerdico(const Opening &opening);

}  // namespace properties
