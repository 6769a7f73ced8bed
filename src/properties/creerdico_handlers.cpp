// The properties window's handlers: buttons, check boxes, colours, sizes, limits, the logo
// and the usage-rights document.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "controls/quillet.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/widgets/boxes.h"
#include "platform/desktop.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"
#include "properties/creerdico.h"
#include "properties/logic/form_check.h"

namespace properties {

namespace {

// Must keep the order of the Field enum and the spelling of the control names, as does the list of
// the same name in creerdico_form.cpp.
const char *const kSuffixes[kFieldCount] = {"Mot", "Def", "Ref", "Notes"};
// The boxes that depend on CheckModifier: they can be changed only while it is ticked.
// CheckModifier itself belongs to the rights boxes below.
const char *const kPartBoxes[] = {"CheckMot", "CheckDef",   "CheckRef", "CheckNotes",
                                  "CheckTag", "CheckImage", "CheckSon", "CheckPDF"};
const char *const kRightsBoxes[] = {"CheckExporter", "CheckImprimer", "CheckAjouter", "CheckSupprimer",
                                    "CheckModifier"};

QByteArray named(const char *prefix, Field f) { return QByteArray(prefix) + kSuffixes[f]; }

// Shared by the whole process and not by one window, so closing and reopening the window doesn't
// shorten the wait. A right password in BoutonAdmin_Action sets it back to 0.
int gWrongPasswords = 0;

// Copies a file to `destination` through a new name, so that a half-copied file never takes
// the destination's name.
bool copyWhole(const QString &source, const QString &destination) {
    // An empty path counts as a failed copy, before any file is created.
    if (destination.isEmpty()) return false;
    const QString building = dico::workingName(destination, QStringLiteral("copy"));
    // QFile::copy doesn't overwrite an existing file, so the working name has to be free.
    if (!QFile::copy(source, building)) return false;
    if (dico::renameOver(building, destination)) return true;
    // The copy was complete but couldn't take its final name; it is removed so that no stray
    // working file stays behind.
    QFile::remove(building);
    return false;
}

}  // namespace

// The first mistake costs nothing, then the wait doubles: 2 failures give 250 ms, 3 give 500, 4
// give 1000, and 7 give 250 << 5 = 8000. The inner qMin holds the shift at 5, so a large count
// can't overflow and the wait stays at 8000 ms.
int creerdico::wrongPasswordDelayMs(int failures) {
    if (failures <= 1) return 0;
    return qMin(250 << qMin(failures - 2, 5), 8000);
}

void creerdico::waitAfterWrongPassword() {
    // Counted before the delay is worked out, so the first wrong password asks for the delay of 1
    // failure, which is 0.
    const int delay = wrongPasswordDelayMs(++gWrongPasswords);
    if (delay <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    // A local event loop keeps painting and timers running during the wait, while keys and clicks
    // are held back. Other events can still run code here before the call returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Handles events of line edits before the edits see them. Returning true swallows the event; focus
// events go on to the base class after their handler, so the edit still processes them itself.
bool creerdico::eventFilter(QObject *watched, QEvent *event) {
    const auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit) return QWidget::eventFilter(watched, event);
    const QString name = edit->objectName();
    if (event->type() == QEvent::FocusOut && name == QLatin1String("TextFieldPassRedacteur"))
        TextFieldPassRedacteur_LostFocus();
    // Ties each limit box, by object name, to its key and focus handlers, so one loop serves them
    // all. Renaming a box without changing its row here would cut it off from both handlers.
    static const struct {
        const char *field;
        bool (creerdico::*keyDown)(const QKeyEvent *) const;
        void (creerdico::*lostFocus)();
    } limits[] = {
        {"TextFieldMinHyperlink", &creerdico::TextFieldMinHyperlink_KeyDown,
         &creerdico::TextFieldMinHyperlink_LostFocus},
        {"TextFieldMaxImage", &creerdico::TextFieldMaxImage_KeyDown, &creerdico::TextFieldMaxImage_LostFocus},
        {"TextFieldMaxSon", &creerdico::TextFieldMaxSon_KeyDown, &creerdico::TextFieldMaxSon_LostFocus},
        {"TextFieldMaxPDF", &creerdico::TextFieldMaxPDF_KeyDown, &creerdico::TextFieldMaxPDF_LostFocus},
    };
    for (const auto &limit : limits) {
        if (name != QLatin1String(limit.field)) continue;
        // The handler's answer is the filter's answer: true drops the key, false lets the edit
        // have it.
        if (event->type() == QEvent::KeyPress) return (this->*limit.keyDown)(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut) (this->*limit.lostFocus)();
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true for a key to be refused. Editing and navigation keys are let through first, because
// their text is empty or a control character and would fail the digit test below.
bool creerdico::LimitField_KeyDown(const QKeyEvent *key) const {
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Home:
        case Qt::Key_End:
            return false;
        default:
            break;
    }
    const QString text = key->text();
    // isDigit also accepts the digits of other scripts; the limit of 128 narrows it to 0 to 9.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) return false;
    if (key->modifiers() & Qt::ControlModifier) return false;  // copy, paste, select all
    return true;
}

void creerdico::LimitField_LostFocus(QLineEdit *field) {
    // A box left blank, or with nothing but spaces, gets an explicit 0, so the form doesn't carry
    // an empty limit.
    if (field->text().trimmed().isEmpty()) field->setText(QStringLiteral("0"));
}

void creerdico::TextFieldPassRedacteur_LostFocus() {
    // Worked out afresh from the whole form each time the password box loses focus, so the flag
    // can also go back to false when the typed password is changed back.
    MDPChange = needsOldPassword(currentForm(), state_, CurrentMDP);
}

void creerdico::BoutonCreer_Action() {
    // The description is stored as text: from the editor, it goes back to text first, with the
    // last keys typed there.
    afterDescriptionContent([this] {
        // Has to come before the dictionary is created or changed, since currentForm reads the
        // description from the plain text box and not from the editor.
        if (control<QPushButton>("PushButtonTexte")->isEnabled()) EnModeTexte();
        if (creating()) {
            // Cleared for a new dictionary only; changing an existing one keeps it.
            App()->LastRequete.clear();
            CreeLeDico();
        } else {
            ModifieLeDico();
        }
        Q_EMIT submitted();
    });
}

void creerdico::BoutonAnnuler_Action() {
    close();
    Q_EMIT cancelled();
}

void creerdico::BoutonAide_Action() {
    // Titled as the command that opened the window (the caption of its menu item).
    const QString title = creating() ? App()->Str_NouveauDico : App()->Str_TitreOptions;
    Verbaro::AfficheAide(Verbaro::EnleveEsperluette(title),
                         creating() ? QStringLiteral("newdico.html") : QStringLiteral("options.html"));
}

// The defaults keep the description: from the editor, it goes back to text first, with the
// last keys typed there.
void creerdico::BoutonParDefaut_Action() {
    afterDescriptionContent([this] {
        // The editor may not exist yet, hence the null test. The switch to text comes before
        // AssigneParDefaut, which reads the form.
        if (descriptionHTML_ && descriptionHTML_->isVisible()) EnModeTexte();
        AssigneParDefaut();
    });
}

// Starts from the current form, not from an empty one, so whatever applyDefaults leaves alone,
// such as the description, survives. CheckBoxDicoLibre_Action must follow showForm, because it
// reads the box that showForm has just set and adjusts the other controls to it.
void creerdico::AssigneParDefaut() {
    PropertiesForm form = currentForm();
    applyDefaults(form, fonts_);
    showForm(form);
    CheckBoxDicoLibre_Action();
    for (const char *name : {"DeleteLogoImage", "AfficheLicencePDF", "DeleteLicencePDF"}) bevel(name)->hide();
}

void creerdico::BoutonAdmin_Action() {
    Verbaro *app = App();
    dico::BoxText wrong = dico::editorModeWrongPasswordBox(*app);
    wrong.align = 1;
    // A wrong password turns editor mode off, then says so; the form keeps what was typed.
    const auto wrongAnswer = [] {
        // Passed to the password prompt as its reaction to a wrong answer, so the growing delay
        // and the switch-off happen there and the Wrong case below has nothing left to do.
        waitAfterWrongPassword();
        Verbaro::EnModeAdmin(false);
    };
    switch (dico::askEditorPasswordOnce(*app, app->Msg_EnterPass, wrong, wrongAnswer)) {
        case dico::PasswordAnswer::Cancelled:
            return;  // editor mode and the form stay as they are
        case dico::PasswordAnswer::Wrong:
            return;
        case dico::PasswordAnswer::Right:
            break;
    }
    // A right password ends the run of failures, so the next mistake is again without delay.
    gWrongPasswords = 0;
    Verbaro::EnModeAdmin(true);
    // The form isn't adapted to editor mode in place: the window closes and asks to be opened
    // again.
    close();
    Q_EMIT reopenRequested();
}

void creerdico::CheckBoxPass_Action() {
    // Ticking the box with no password typed moves the cursor to where one is needed; unticking
    // it, or a password already there, leaves the focus alone.
    if (check("CheckBoxPass")->isChecked() && textField("TextFieldPassRedacteur")->text().isEmpty())
        textField("TextFieldPassRedacteur")->setFocus();
}

// Works in two steps: a free dictionary first gets its fixed values, then the controls are enabled
// or shown to match. Unticking the box gives back access to the rights but doesn't restore their
// earlier values, so they stay ticked until changed.
void creerdico::CheckBoxDicoLibre_Action() {
    const bool free = check("CheckBoxDicoLibre")->isChecked();
    if (free) {
        check("CheckBoxPass")->setChecked(false);
        for (const char *name : kRightsBoxes) check(name)->setChecked(true);
        for (const char *name : kPartBoxes) check(name)->setChecked(true);
        check("CheckMemeNom")->setChecked(true);
        check("CheckJoueAuto")->setChecked(false);
        check("CheckHyperlien")->setChecked(true);
        for (const char *name : {"TextFieldPassRedacteur", "TextFieldPassRedacteurBis"})
            textField(name)->clear();
    }
    // The values above are applied even then; only the enabling and the visibility below are
    // skipped.
    if (!state_.rightsEnabled) return;  // a reader's form is shown as stored
    for (const char *name : kRightsBoxes) check(name)->setEnabled(!free);
    // Needs both conditions: with the dictionary not free and CheckModifier unticked, the rights
    // boxes can be used while the part boxes stay grey.
    for (const char *name : kPartBoxes) check(name)->setEnabled(!free && check("CheckModifier")->isChecked());
    // The labels, both password boxes and CheckBoxPass share this one condition, so they appear
    // and disappear together.
    const bool password = state_.passwordShown && !free;
    for (const char *name : {"LabelPassRedacteur", "LabelPassRedacteurBis"})
        label(name)->setVisible(password);
    for (const char *name : {"TextFieldPassRedacteur", "TextFieldPassRedacteurBis"})
        textField(name)->setVisible(password);
    check("CheckBoxPass")->setVisible(password);
    label("LabelInfoPass")->hide();
}

// The add right changes no other box.
void creerdico::CheckAjouter_Action() {}

// Unlike CheckBoxDicoLibre_Action, this also sets the part boxes' values: all follow
// CheckModifier, so unticking and ticking it again selects every part, whatever was chosen before.
void creerdico::CheckModifier_Action() {
    const bool on = check("CheckModifier")->isChecked();
    for (const char *name : kPartBoxes) {
        check(name)->setChecked(on);
        check(name)->setEnabled(on && state_.rightsEnabled);
    }
}

void creerdico::CheckTagCouleurs_Action() { TagsCouleur(GetEtat(check("CheckTagCouleurs"))); }

// Changes visibility only. The colours stay in the hidden buttons' palettes and currentForm still
// reads them. showForm calls this as well, for a value that comes from a form and not from a
// click.
void creerdico::TagsCouleur(bool on) {
    popup("PopupTagOptionsBG")->setVisible(on);
    for (int t = 1; t <= kTagColourCount; ++t)
        bevel(("PickColorTag" + QByteArray::number(t)).constData())->setVisible(on);
}

QColor creerdico::chooseColour(const QColor &start) {
    const QColor chosen = QColorDialog::getColor(start, this, App()->Title_ChoisirCouleur);
    // A cancelled dialog gives an invalid colour; returning the start colour instead lets callers
    // apply the result without a test, which then changes nothing.
    return chosen.isValid() ? chosen : start;
}

QColor creerdico::RetourneBackColor(const QToolButton *button) {
    return chooseColour(button->palette().color(QPalette::Button));
}

QColor creerdico::RetourneTextColor(const QToolButton *button) {
    return chooseColour(button->palette().color(QPalette::ButtonText));
}

void creerdico::BevelButtonBG_Action(Field field) {
    QToolButton *bg = bevel(named("BevelButtonBG", field).constData());
    const QColor colour = RetourneBackColor(bg);
    const QString text = Modules::ColorToStr(colour);
    BCBevelBouton(bg, text);
    QToolButton *tc = bevel(named("BevelButtonTextColor", field).constData());
    // The text colour button shows its caption on the field's background, so its face has to
    // change along with the background button.
    BCBevelBouton(tc, text);
    tc->setIcon(QIcon());
}

void creerdico::BevelButtonTextColor_Action(Field field) {
    QToolButton *tc = bevel(named("BevelButtonTextColor", field).constData());
    // Only the ButtonText role changes in the copied palette, so the face keeps the field's
    // background. currentForm reads the text colour from this role.
    QPalette p = tc->palette();
    p.setColor(QPalette::ButtonText, RetourneTextColor(tc));
    tc->setPalette(p);
}

// The tag number counts from 1, as in the button names.
void creerdico::PickColorTag_Action(int tag) {
    QToolButton *b = bevel(("PickColorTag" + QByteArray::number(tag)).constData());
    BCBevelBouton(b, Modules::ColorToStr(RetourneBackColor(b)));
    b->setIcon(QIcon());
}

void creerdico::UpDown_Action(const char *fieldName, bool up) {
    QLineEdit *edit = textField(fieldName);
    // Compares the characters, not the pointers, so any string with this name selects the link
    // range.
    const bool link = qstrcmp(fieldName, "TextFieldMinHyperlink") == 0;
    const double value = leadingNumber(edit->text());
    // The link box steps within 1 to 20, the others within 0 to 1000: at 19 up gives 20, and a
    // further up does nothing. The bounds hold back the step only; a larger number typed by hand
    // isn't cut down to them.
    const double low = link ? 1 : 0, high = link ? 20 : 1000;
    if (up && value < high)
        edit->setText(QString::number(fieldInteger(value) + 1));
    else if (!up && value > low)
        edit->setText(QString::number(fieldInteger(value) - 1));
}

void creerdico::ComboSize_Change(Field field) {
    const QComboBox *size = popup(named("ComboSize", field).constData());
    // No row is selected while the size is free text; ComboSize_TextChanged reads that from the
    // edit field.
    if (size->currentIndex() < 0) return;
    applyFieldSize(field, leadingNumber(size->itemText(size->currentIndex())));
}

void creerdico::ComboSize_TextChanged(Field field) {
    QComboBox *size = popup(named("ComboSize", field).constData());
    // The headword may be larger than the other fields: 100 typed for it becomes 72, while 60
    // typed for the notes becomes 48.
    const double limit = field == Headword ? 72 : 48;
    if (leadingNumber(size->currentText()) > limit) size->setEditText(QString::number(qint64(limit)));
    // Reads the text again instead of reusing the earlier number, so the caption gets the limited
    // size. A size of 0 or less has no effect, as setCaptionSize ignores it.
    applyFieldSize(field, leadingNumber(size->currentText()));
}

bool creerdico::takeLogo(const QString &path) {
    Verbaro *app = App();
    // The picture is decoded before any member changes, so an unreadable file leaves the logo, the
    // preview and the remembered folder as they were.
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // The logo the dictionary has stays.
        infobox::ShowPrompt(app->StrTip_OpenImage,
                            app->Msg_JpgPng + QStringLiteral("\n\n") + QDir::toNativeSeparators(path), 0, 0,
                            190);
        return false;
    }
    // Kept at full size; only the preview below is scaled.
    logo_ = picture;
    logoChange_ = true;
    QLabel *preview = label("ImgWellFitDico");
    // The ratio is kept, so the picture fits inside the label without being cropped: 400 by 200 in
    // a label of 100 by 100 is drawn as 100 by 50.
    preview->setPixmap(QPixmap::fromImage(picture.scaled(preview->size(), Qt::KeepAspectRatio)));
    preview->show();
    label("LabelImageLogo")->show();
    bevel("DeleteLogoImage")->show();
    const QFileInfo file(path);
    app->ImgFileNameProv = file.fileName();
    // OpenLogoImage_Action starts from this folder the next time.
    app->ImageCurrentFolder = QDir::toNativeSeparators(file.absolutePath());
    return true;
}

void creerdico::OpenLogoImage_Action() {
    const Verbaro *app = App();
    const QString folder = !app->ImageCurrentFolder.isEmpty()
                               ? app->ImageCurrentFolder
                               : platform::specialFolder(platform::SpecialFolder::Pictures);
    const QString chosen =
        QFileDialog::getOpenFileName(this, bevel("OpenLogoImage")->toolTip(), folder,
                                     QStringLiteral("image (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"));
    // Cancelling the dialog gives an empty path, and the current logo stays.
    if (!chosen.isEmpty()) takeLogo(chosen);
}

void creerdico::DeleteLogoImage_Action() {
    // A null image with logoChange_ set records a removal; takeLogo sets the same flag with a
    // picture in logo_.
    logo_ = QImage();
    logoChange_ = true;
    label("ImgWellFitDico")->setPixmap(QPixmap());
    label("ImgWellFitDico")->update();
    bevel("DeleteLogoImage")->hide();
}

bool creerdico::takeUsageRights(const QString &path) {
    Verbaro *app = App();
    const QFileInfo file(path);
    // A missing path or a folder is turned down without a message; the failures further down are
    // shown to the user.
    if (!file.exists() || file.isDir()) return false;
    // Opening the file first proves that it can be read and gives the error text if not. On an
    // early return the unique_ptr closes it.
    auto stream = std::make_unique<QFile>(path);
    if (!stream->open(QIODevice::ReadOnly)) {
        infobox::ShowPrompt(app->Msg_ErreurCopie,
                            app->Msg_OperationImpossible + QStringLiteral("\n") + app->LabelColon(app->Str_Fichier) +
                                QDir::toNativeSeparators(path) +
                                QStringLiteral("\n") + stream->errorString(),
                            0, 0, 220);
        return false;
    }
    // The document held so far stays, with its name and its pending copy, until the new one
    // is copied whole.
    const QString pending = platform::tempFilePath(QStringLiteral("verbaro3temp.pdf"));
    if (!copyWhole(path, pending)) {
        infobox::ShowPrompt(app->Msg_ErreurCopie,
                            app->Msg_OperationImpossible + QStringLiteral("\n") + app->LabelColon(app->Str_Fichier) +
                                QDir::toNativeSeparators(pending),
                            0, 0, 220);
        return false;
    }
    // From here on nothing can fail, so the stream, the name and the buttons change together. The
    // stream stays open on the chosen file, while the viewing button uses the pending copy.
    app->pdfBS = std::move(stream);
    app->PDFCurrentFolder = QDir::toNativeSeparators(file.absolutePath());
    app->pdfFileNameProv = file.fileName();
    bevel("AfficheLicencePDF")->show();
    bevel("DeleteLicencePDF")->show();
    PDFChange = true;
    return true;
}

void creerdico::OpenLicencePDF_Action() {
    const Verbaro *app = App();
    const QString folder = !app->PDFCurrentFolder.isEmpty()
                               ? app->PDFCurrentFolder
                               : platform::specialFolder(platform::SpecialFolder::Documents);
    const QString chosen = QFileDialog::getOpenFileName(this, bevel("OpenLicencePDF")->toolTip(), folder,
                                                        QStringLiteral("pdf/pdf (*.pdf *.PDF)"));
    if (!chosen.isEmpty()) takeUsageRights(chosen);
}

void creerdico::DeleteLicencePDF_Action() {
    // Leaves pdfBS empty with PDFChange set, whereas takeUsageRights sets the flag with a stream
    // held.
    App()->pdfBS.reset();
    bevel("AfficheLicencePDF")->hide();
    bevel("DeleteLicencePDF")->hide();
    PDFChange = true;
}

// Shows the pending copy made by takeUsageRights, so the temporary name must be the same in both.
// Each viewing gets a random suffix of 8 hexadecimal digits padded with zeros, for instance 1a2b
// becomes 00001a2b, so a copy still open in a viewer is not in the way of the next one.
void creerdico::AfficheLicencePDF_Action() {
    const Verbaro *app = App();
    const QString pending = platform::tempFilePath(QStringLiteral("verbaro3temp.pdf"));
    if (pending.isEmpty() || !QFileInfo::exists(pending)) {
        infobox::ShowPrompt(app->Str_Erreur, app->Msg_OperationImpossible + QStringLiteral("\n") +
                                                 QDir::toNativeSeparators(pending) + QStringLiteral(" :  ") +
                                                 app->Msg_FichierIntrouvable);
        return;
    }
    // The viewer gets a copy of its own, so that it never holds the file the window replaces.
    const QString shown =
        platform::tempFilePath(QStringLiteral("verbaro3temp_rights_%1.pdf")
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    QString error;
    // The document is opened only if the copy succeeded. After a failed copy the error text is
    // still empty, and the message carries just the general wording.
    if (!copyWhole(pending, shown) || !app->OpenOnDesktop(QUrl::fromLocalFile(shown), &error))
        infobox::ShowPrompt(app->Str_Erreur, app->Msg_OperationImpossible + QStringLiteral("\n\n") + error);
}

}  // namespace properties
