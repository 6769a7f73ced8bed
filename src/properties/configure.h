#pragma once
// The preferences window: the program-wide settings of the application object in controls the
// user edits, tried languages, factory values, and a Save that checks every value before it
// writes any. One window at a time, shown without holding the main window.
#include "app/widgets/prompts/plain_box.h"
#include "properties/logic/preferences.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class UpDownArrows;
}

class configure : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit configure(QWidget *parent = nullptr);

    // The open window, built (and filled from the settings) when there is none.
    static configure *Instance();
    // The open window, or null; never builds one.
    static configure *Opened();

    // Captions and tips in the current interface texts.
    void Traduis();
    // The application object's settings into the controls.
    void Assigne();
    // Sizes and places that follow the captions; the title from the main window's Tools item.
    void DimensionneEtPositionne();

    // What the controls hold, and the controls from a form (the language popup included).
    prefs::PreferencesForm form() const;
    void setForm(const prefs::PreferencesForm &form);

    void BoutonSauver_Action();
    void BoutonAnnuler_Action();
    void BoutonAide_Action();
    void BoutonParDefaut_Action();
    void PopupMenuLangueInterface_Change();
    void ParcourirDirDicoParDefaut_Action();
    void ParcourirDicoParDefaut_Action();
    void ParcourirDirBackup_Action();
    void ParcourirLecteurAudio_Action();
    void CheckBoxOuvrirDicoParDefaut_Action();
    void TextFieldOuvrirDicoParDefaut_LostFocus();
    void CheckBoxBackupAuto_Action();
    void UpDownListeWidth_Down();
    void UpDownListeWidth_Up();

    bool ValeursParDefaut = false;

    QToolButton *BoutonSauver;
    QToolButton *BoutonAnnuler;
    QToolButton *BoutonAide;
    QToolButton *BoutonParDefaut;
    QLabel *LabelVerbaroEn;
    QComboBox *PopupMenuLangueInterface;
    QLabel *LabelDirDicoParDefaut;
    QLineEdit *TextFieldDirDicoParDefaut;
    QPushButton *ParcourirDirDicoParDefaut;
    QCheckBox *CheckBoxOuvrirDicoParDefaut;
    QLineEdit *TextFieldOuvrirDicoParDefaut;
    QPushButton *ParcourirDicoParDefaut;
    QLabel *LabelDirBackup;
    QLineEdit *TextFieldDirBackup;
    QPushButton *ParcourirDirBackup;
    QCheckBox *CheckBoxBackupAuto;
    QLabel *LabelNombreBackupAuto;
    QComboBox *PopupMenuNombreBackupAuto;
    QLabel *LabelLecteurAudio;
    QPushButton *ParcourirLecteurAudio;
    QLineEdit *TextFieldLecteurAudio;
    QCheckBox *CheckBoxAfficheBarreOutils;
    QCheckBox *CheckBoxPositions;
    QCheckBox *CheckBoxToolTips;
    QCheckBox *CheckBoxLargeurGrille;
    QCheckBox *CheckBoxFavoris;
    QLineEdit *TextFieldListeWidth;
    controls::UpDownArrows *UpDownListeWidth;
    QLabel *CanvasVerbaro;
    QCheckBox *CheckBoxHistoriqueDefs;
    QCheckBox *CheckBoxLienExterne;
    QCheckBox *CheckBoxModeVisuel;
    QCheckBox *CheckBoxDerouleDefListe;

Q_SIGNALS:
    // Save wrote the settings and closed the window; the main window applies what concerns it.
    void saved();
    // The window closed without Save: Cancel, Esc, or closed from outside.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void EscapePressed() override { BoutonAnnuler_Action(); }

private:
    void CreateControls();
    void openWindow();
    QLineEdit *fieldOf(prefs::Field field) const;
    void chooseFolder(QLineEdit *field);
    qint64 mainWindowWidth() const;
    void fitCaptions();

    bool saved_ = false;      // Save closed the window
    bool cancelled_ = false;  // the window closed without Save: cancelled once
};
