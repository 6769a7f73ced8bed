// The new-entry, modify-entry and duplicate-entry commands up to the entry editor: the rights
// checks, the save mode, the fields and the pending attachment files.
#include <QAction>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/entry_commands.h"
#include "pages/field_limits.h"

namespace {

using mainwindow::entrycommands::Refusal;

// Shows a refusal in the message box titled with the command's menu caption; true when the
// command is refused.
bool refused(Refusal refusal, const QAction *command) {
    const Verbaro &app = *App();
    const QString title = Verbaro::EnleveEsperluette(command ? command->text() : QString());
    if (dico::refusedForDamage(app, title)) return true;
    if (refusal == Refusal::None) return false;
    infobox::ShowPrompt(
        title, refusal == Refusal::NotAllowed ? app.Msg_FonctionInterdite : app.Msg_DefReservee, 0, 0, 0);
    return true;
}

// Shows that the shown entry is too large for the editor, in the message box titled with the
// command's menu caption; true when it is (nothing of the entry is touched).
bool tooLargeToEdit(frmmain &w, const QAction *command) {
    w.finishShownPage();  // a long entry's size is known once its page is built
    if (!w.shownEntryTooLarge()) return false;
    infobox::ShowPrompt(Verbaro::EnleveEsperluette(command ? command->text() : QString()),
                        pages::entryTooLargeText(*App(), w.shownOversize()), 0, 0, 0);
    return true;
}

mainwindow::entrycommands::Rights rightsNow() {
    const Verbaro &app = *App();
    return {app.Redacteur, app.Dico_Ajouter, app.Dico_Modifier};
}

// The shown entry's attachment copies become the pending files the editor works on; pending
// files left from before go first.
void takeAttachmentsIntoEditor(frmmain &w) {
    w.SupprimeBasicTempFiles();
    w.RenameTheseTempFiles(App()->CurrentID);
}

}  // namespace

qint64 frmmain::saveMode() const { return BoutonEnregistrer()->property("tabIndex").toLongLong(); }
void frmmain::setSaveMode(qint64 mode) { BoutonEnregistrer()->setProperty("tabIndex", mode); }

void frmmain::AjouteDef() {
    if (refused(
            mainwindow::entrycommands::refusal(mainwindow::entrycommands::Command::Add, rightsNow(), false),
            MIInsert()))
        return;
    DicoEdit(1);
    setSaveMode(mainwindow::entrycommands::kSaveInsert);
    for (qint64 field : {mainwindow::FieldMot, mainwindow::FieldDef, mainwindow::FieldRef,
                         mainwindow::FieldNotes, mainwindow::FieldTag})
        setFieldText(field, QString());
    ChampMot()->setFocus();
}

void frmmain::ModifieDef() {
    const bool propertiesRow = mainwindow::entrycommands::isPropertiesRow(LeTag()->text(), App()->CurrentID);
    if (refused(mainwindow::entrycommands::refusal(mainwindow::entrycommands::Command::Modify, rightsNow(),
                                                   propertiesRow),
                MIEdit()) ||
        tooLargeToEdit(*this, MIEdit()))
        return;
    takeAttachmentsIntoEditor(*this);
    ImgModifiee = SonModifie = PDFModifie = false;
    DicoEdit(0);
    BoutonSaveAndNext()->setEnabled(true);
    setSaveMode(mainwindow::entrycommands::kSaveUpdate);
    setFieldText(mainwindow::FieldTag, LeTag()->text());
    if (MemoDef()->isVisible() && MemoDef()->isEnabled()) MemoDef()->setFocus();
}

void frmmain::DupliqueDef() {
    const bool propertiesRow = mainwindow::entrycommands::isPropertiesRow(LeTag()->text(), App()->CurrentID);
    if (refused(mainwindow::entrycommands::refusal(mainwindow::entrycommands::Command::Duplicate, rightsNow(),
                                                   propertiesRow),
                MIDuplicate()) ||
        tooLargeToEdit(*this, MIDuplicate()))
        return;
    takeAttachmentsIntoEditor(*this);
    LabelMot()->setText(App()->Dico_StrMot.isEmpty() ? App()->Str_Mot : App()->Dico_StrMot);
    DicoEdit(2);
    BoutonDuplicateAgain()->setEnabled(true);
    setSaveMode(mainwindow::entrycommands::kSaveInsert);
    setFieldText(mainwindow::FieldTag, LeTag()->text());
    // A locked headword field keeps its text and takes no focus.
    if (!ChampMot()->isEnabled()) return;
    ChampMot()->setText(
        mainwindow::entrycommands::duplicateHeadword(ChampMot()->text(), App()->Str_Duplicata));
    ChampMot()->setFocus();
}
