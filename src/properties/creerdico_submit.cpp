// Create / Modify in the properties window: the checks, the confirmation of the free status
// and of the old password, then the dictionary file written from a separate copy of the
// options. The application object takes the new options only once the file is written.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "dialogs/prompts.h"
#include "dictionary/dico_settings.h"
#include "dictionary/widgets/boxes.h"
#include "dictionary/widgets/dictionary_commands.h"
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

bool creerdico::submit() {
    Verbaro *app = App();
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
            check("CheckBoxDicoLibre")->setChecked(false);
            CheckBoxDicoLibre_Action();
            return false;
        }
        if (answer != 1) return false;  // closed without an answer: nothing is made free
    }
    if (const Refusal r = checkPasswords(form, state_, storedPassword_, *app)) {
        infobox::ShowPrompt(r.title, r.message, r.align, 0, r.height);
        focusOn(int(r.focus));
        return false;
    }
    // A new password replaces the old one only for who knows the old one.
    if (needsOldPassword(form, state_, storedPassword_) &&
        !dico::askEditorPassword(*app, app->Msg_MDPRequis, dico::editorModeWrongPasswordBox(*app),
                                 &creerdico::waitAfterWrongPassword))
        return false;

    const StoredForm stored =
        storeForm(form, state_, dico::DicoSettings::capture(*app), *app, mainWindowPlace());
    for (int f = 0; f < kFieldCount; ++f)
        if (stored.sizeTexts[f] != form.fields[f].sizeText)
            popup(kSizes[f])->setEditText(stored.sizeTexts[f]);
    if (stored.linksNotice)
        infobox::ShowPrompt(check("CheckHyperlien")->text(), app->Msg_Hyperlink, 0, 0, 360);

    const QLabel *preview = label("ImgWellFitDico");
    const bool keepLogo = preview->isVisible() && !preview->pixmap().isNull();
    const QImage logo = keepLogo ? logo_ : QImage();
    bool done = false;
    if (creating()) {
        dico::NewDictionary request;
        request.fileName = form.fileName;
        request.settings = stored.options;
        request.free = stored.options.Dico_Libre;
        request.freeCaption = check("CheckBoxDicoLibre")->text();
        request.logo = logo;
        request.logoName = logo.isNull() ? QString() : app->ImgFileNameProv;
        if (pdfChange_ && app->pdfBS) {
            app->pdfBS->seek(0);
            request.usageRights = app->pdfBS.get();
            request.usageRightsName = app->pdfFileNameProv;
        }
        done = dico::CreeLeDico(request, opening_.hooks);
        if (done) app->LastRequete.clear();
    } else {
        dico::PropertiesRowEdit edit;
        edit.free = stored.options.Dico_Libre;
        edit.freeCaption = check("CheckBoxDicoLibre")->text();
        edit.logo = logo;
        edit.logoName = logo.isNull() ? QString() : app->ImgFileNameProv;
        edit.document = state_.documentEditable
                            ? dico::usageRightsChange(app->pdfBS != nullptr, pdfChange_,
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
        stored.options.applyTo(*app);
        done = dico::ModifieLeDico(edit, opening_.hooks);
        if (!done) before.applyTo(*app);
    }
    if (!done) return false;
    Verbaro::InitialiseRequeteDefaut();
    pdfChange_ = false;
    Q_EMIT this->stored();
    close();
    return true;
}

}  // namespace properties
