// Create / Modify in the properties window: the checks, the confirmation of the free status
// and of the old password, then the dictionary file written from a separate copy of the
// options. The application object takes the new options only once the file is written; a
// modification goes only to the dictionary the window was opened for.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/file/reference_text.h"
#include "dictionary/widgets/boxes.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "i18n/properties_row_texts.h"
#include "platform/database.h"
#include "properties/creerdico.h"
#include "properties/logic/form_check.h"
#include "properties/logic/form_store.h"

namespace properties {

namespace {

const char *const kCaptions[kFieldCount] = {"LabelChampMot", "LabelChampDef", "LabelChampRef",
                                            "LabelChampNotes"};
const char *const kSizes[kFieldCount] = {"ComboSizeMot", "ComboSizeDef", "ComboSizeRef", "ComboSizeNotes"};

// The main window as it stands, on the screen that shows it.
MainWindowPlace mainWindowPlace() {
    const Verbaro *app = App();
    MainWindowPlace place;
    place.settingsLeft = app->PositionLeft;
    place.settingsTop = app->PositionTop;
    place.settingsWidth = app->Largeur;
    place.settingsHeight = app->Hauteur;
    if (const QWidget *main = FindMainWindow()) {
        place.maximised = main->isMaximized() || main->isFullScreen();
        place.frame = QRect(main->pos(), main->size());
        if (const QScreen *screen = main->screen()) place.screen = screen->geometry();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        place.screen = screen->geometry();
    }
    return place;
}

}  // namespace

void creerdico::focusOn(int target) {
    static const char *const fields[] = {nullptr,           "TextFieldNomFichier",   "TextFieldTitre",
                                         "TextFieldAuteur", "TextFieldLicence",      nullptr,
                                         "LabelChampMot",   "LabelChampDef",         "LabelChampRef",
                                         "LabelChampNotes", "TextFieldPassRedacteur"};
    if (target == int(FocusTarget::Description))
        TextAreaDescription()->setFocus();
    else if (target > 0 && target < int(std::size(fields)) && fields[target])
        textField(fields[target])->setFocus();
}

bool creerdico::RecupereValeurs() {
    Verbaro *app = App();
    stored_.reset();
    PropertiesForm form = currentForm();

    if (const Refusal r = checkTexts(form, state_, *app)) {
        infobox::ShowPrompt(r.title, r.message, r.align, 0, r.height);
        if (r.restoreCaption >= 0) textField(kCaptions[r.restoreCaption])->setText(r.restoredCaption);
        focusOn(int(r.focus));
        return false;
    }
    if (needsFreeConfirmation(form, state_)) {
        const qint64 answer = askbox::ShowPrompt(check("CheckBoxDicoLibre")->text() + app->Str_Interrogation,
                                                 app->Msg_InfoDicoLibre, app->Str_Oui, app->Str_Non,
                                                 QString(), QString(), 0, 240);
        if (answer == 2) {
            CheckEtat(false, check("CheckBoxDicoLibre"));
            CheckBoxDicoLibre_Action();
            return false;
        }
        if (answer != 1) return false;  // closed without an answer: nothing is made free
    }
    if (const Refusal r = checkPasswords(form, state_, CurrentMDP, *app)) {
        infobox::ShowPrompt(r.title, r.message, r.align, 0, r.height);
        focusOn(int(r.focus));
        return false;
    }
    // A new password replaces the old one only for who knows the old one. One answer per
    // press: a wrong one is told, after a pause that grows with each wrong answer.
    TextFieldPassRedacteur_LostFocus();
    if (MDPChange &&
        dico::askEditorPasswordOnce(*app, app->Msg_MDPRequis, dico::editorModeWrongPasswordBox(*app),
                                    &creerdico::waitAfterWrongPassword) != dico::PasswordAnswer::Right)
        return false;

    StoredForm stored = storeForm(form, state_, dico::DicoSettings::capture(*app), *app, mainWindowPlace());
    for (int f = 0; f < kFieldCount; ++f)
        if (stored.sizeTexts[f] != form.fields[f].sizeText)
            popup(kSizes[f])->setEditText(stored.sizeTexts[f]);
    if (stored.linksNotice)
        infobox::ShowPrompt(check("CheckHyperlien")->text(), app->Msg_Hyperlink, 0, 0, 360);
    stored_ = std::move(stored);
    return true;
}

QString creerdico::AssigneRef() const {
    const Verbaro *app = App();
    const QCheckBox *freeBox = check("CheckBoxDicoLibre");
    const qint64 language = stored_ ? stored_->options.Dico_Langue : app->Dico_Langue;
    return dico::composeReferenceText(
        *app, GetEtat(freeBox), freeBox->text(), i18n::CreationWords(language),
        creating() ? dico::referenceDate(QDate::currentDate()) : dico::creationDateToKeep(*app));
}

// The logo the window shows, at full size; a null image when the preview is empty.
QImage creerdico::shownLogo() const {
    const QLabel *preview = label("ImgWellFitDico");
    const bool shown = preview->isVisible() && !preview->pixmap().isNull();
    return shown ? logo_ : QImage();
}

bool creerdico::CreeLeDico() {
    if (!RecupereValeurs()) return false;
    Verbaro *app = App();
    const QImage logo = shownLogo();
    dico::NewDictionary request;
    request.fileName = textField("TextFieldNomFichier")->text();
    request.settings = stored_->options;
    request.referenceText = AssigneRef();
    request.logo = logo;
    request.logoName = logo.isNull() ? QString() : app->ImgFileNameProv;
    if (PDFChange && app->pdfBS) {
        app->pdfBS->seek(0);
        request.usageRights = app->pdfBS.get();
        request.usageRightsName = app->pdfFileNameProv;
    }
    if (!dico::CreeLeDico(request, opening_.hooks)) return false;
    finishWriting();
    return true;
}

// The window was opened for a dictionary, with the rights of that moment: it writes only to
// that file, and only what the rights still let the user change.
bool creerdico::mayStillWrite() {
    const Verbaro *app = App();
    if (!dico::stillOpenOrSay(opened_)) return false;
    if (dico::refusedForDamage(*app, app->Str_Attention)) return false;
    if (!keepsItsRights(state_, formState(stateInputs(creating())))) {
        infobox::ShowPrompt(app->Str_Attention, app->Msg_FonctionInterdite, 0, 0, 180);
        return false;
    }
    return true;
}

bool creerdico::ModifieLeDico() {
    if (!mayStillWrite() || !RecupereValeurs() || !mayStillWrite()) return false;
    Verbaro *app = App();
    dico::PropertiesRowEdit edit;
    edit.referenceText = AssigneRef();
    edit.keepStoredLogo = !logoChange_ || !state_.logoEditable;
    edit.logo = shownLogo();
    edit.logoName = edit.logo.isNull() ? QString() : app->ImgFileNameProv;
    edit.document = state_.documentEditable ? dico::usageRightsChange(app->pdfBS != nullptr, PDFChange,
                                                                      bevel("DeleteLicencePDF")->isHidden())
                                            : dico::DocumentChange::Unchanged;
    if (edit.document == dico::DocumentChange::Replace) {
        app->pdfBS->seek(0);
        edit.usageRights = app->pdfBS.get();
        edit.usageRightsName = app->pdfFileNameProv;
    }
    // The row is written from the application object: it holds the new options only while
    // they are written, and gets the old ones back when the write fails.
    const dico::DicoSettings before = dico::DicoSettings::capture(*app);
    stored_->options.applyTo(*app);
    if (!dico::ModifieLeDico(edit, opening_.hooks)) {
        before.applyTo(*app);
        return false;
    }
    finishWriting();
    return true;
}

void creerdico::finishWriting() {
    Verbaro::InitialiseRequeteDefaut();
    PDFChange = false;
    logoChange_ = false;
    Q_EMIT stored();
    close();
}

}  // namespace properties
