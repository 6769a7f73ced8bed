// The entry editor's saves (insert and update), the deletion of the shown entry, and the checks
// they share. The work on the dictionary is dictionary/entry_save; these methods read the
// editor's controls, show the boxes and bring the window and its list up to date.
#include <QAction>
#include <QBuffer>
#include <QFile>
#include <memory>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/attachments/pending_attachments.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/entry_commands.h"
#include "pages/field_limits.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "platform/widgets/wait_cursor.h"

namespace {

using Action = dico::AttachmentChange::Action;

QByteArray pngBytes(const QImage &picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The stream a pending sound or PDF is read from: the one its attachment command opened when
// it holds bytes, otherwise the first pending file of the names that exists, which then
// becomes the stream. Null when there is neither.
QIODevice *pendingSource(std::unique_ptr<QIODevice> &stream, const QStringList &pendingNames) {
    if (stream && stream->isReadable() && stream->size() > 0 && (stream->isSequential() || stream->seek(0)))
        return stream.get();
    for (const QString &name : pendingNames) {
        const QString path = platform::tempFilePath(name);
        if (path.isEmpty() || !QFile::exists(path)) continue;
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        stream = std::move(file);
        return stream.get();
    }
    return nullptr;
}

dico::AttachmentChange storedStream(std::unique_ptr<QIODevice> &stream, const QStringList &pendingNames,
                                    const QString &name) {
    return {Action::Store, name, pendingSource(stream, pendingNames), {}};
}

}  // namespace

// ---- Checks ---------------------------------------------------------------------------------

bool frmmain::VerifieSiMemeMot(const QString &headword) {
    Verbaro &app = *App();
    if (!app.DB) return true;
    try {
        return dico::headwordExists(*app.DB, headword);
    } catch (const platform::DatabaseError &e) {
        dico::showBox(dico::databaseErrorBox(app, e, 0, QStringLiteral("SELECT 1 FROM Verbaro WHERE mot = ?"),
                                             dico::HeldWork::Save));
        return true;  // a lookup that cannot tell never lets a duplicate in
    }
}

bool frmmain::TesteLienImgLocales(QPlainTextEdit *field) {
    if (!field) return true;
    // The caret goes to the start of the field whatever the check finds.
    QTextCursor start = field->textCursor();
    start.setPosition(0);
    field->setTextCursor(start);
    const QString folder = Verbaro::TestePath(App()->DossierDuDico);
    const dico::LinkHit hit = dico::absoluteLocalLink(field->toPlainText(), folder);
    if (!hit.found()) return true;
    infobox::ShowPrompt(App()->Str_Attention, InfoDossierImage(GetPathImg().isEmpty()), 0, 0, 300);
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(int(hit.start));
    cursor.setPosition(int(hit.start + hit.length), QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    return false;
}

// Checks 1 and 3 to 7 of both saves; true when the save may go on. The box of a refusal has
// been shown and the focus moved as the check says.
bool frmmain::entrySaveAllowed(bool update) {
    Verbaro &app = *App();
    // The text fields never held the fields of an entry too large for them: saving them over
    // it would empty it.
    if (update) finishShownPage();  // a long entry's size is known once its page is built
    if (update && shownEntryTooLarge_) {
        infobox::ShowPrompt(Verbaro::EnleveEsperluette(app.Str_ModifierDef),
                            pages::entryTooLargeText(app, shownOversize_), 0, 0, 0);
        return false;
    }
    for (QPlainTextEdit *memo : {MemoDef(), MemoRef(), MemoNotes()}) {
        if (TesteLienImgLocales(memo)) continue;
        if (!update) memo->setFocus();
        return false;
    }
    if (!app.DB || !app.DB->isOpen()) {
        dico::showBox(dico::databaseErrorBox(app, app.DB ? app.DB->lastError() : QString()));
        return false;
    }
    dico::SaveCheckInput in;
    in.headword = dico::normalisedHeadword(ChampMot()->text());
    in.tagText = ChampTag()->text();
    in.duplicatesAllowed = app.Dico_EntreesIdentiques;
    in.reservedHeadword = app.Str_MotAbout;
    in.update = update;
    in.initialHeadword = MotInitial;
    switch (dico::checkEntry(in, [this](const QString &h) { return VerifieSiMemeMot(h); })) {
        case dico::SaveCheck::Passed:
            return true;
        case dico::SaveCheck::Duplicate:
            infobox::ShowPrompt(
                Verbaro::EnleveEsperluette(update ? app.Str_ModifierDef : app.Str_EnregistrerDef),
                app.Msg_MemeNomDef, 0, 0, 300);
            ChampMot()->setFocus();
            return false;
        case dico::SaveCheck::EmptyHeadword:
            infobox::ShowPrompt(app.Str_Erreur, app.Msg_DonnerNomDef, 1, 0, 210);
            ChampMot()->setFocus();
            return false;
        case dico::SaveCheck::ReservedHeadword:
            infobox::ShowPrompt(app.Str_Erreur, app.Msg_NomReserve, 1, 0, update ? 240 : 210);
            ChampMot()->setFocus();
            return false;
        case dico::SaveCheck::TagTooLong:
            infobox::ShowPrompt(app.Str_Tag, app.Msg_ValeurInferieureA + QStringLiteral(" 1 000 000 000"), 1,
                                0, update ? 0 : 210);
            ChampTag()->setFocus();
            return false;
    }
    return false;
}

// ---- Saves ----------------------------------------------------------------------------------

dico::EntryDraft frmmain::editedEntry(bool update) {
    Verbaro &app = *App();
    dico::EntryDraft draft;
    draft.headword = ChampMot()->text();
    draft.def = MemoDef()->toPlainText();
    draft.ref = MemoRef()->toPlainText();
    draft.notes = MemoNotes()->toPlainText();
    draft.tag = ChampTag()->text();
    // An entry whose flag is NULL, modified or duplicated, keeps NULL unless the box is ticked.
    const bool keepNull = VisibleNull && ValeurNouveau != 1 && !CheckVisible()->isChecked();
    if (keepNull)
        draft.nullVisible = true;
    else if (!update || CheckVisible()->isEnabled())
        draft.visible = CheckVisible()->isChecked();

    // An attachment changes only as the user asked (attached or removed): one the editor could
    // not show, play or copy is kept as it is stored, never cleared for want of a preview or a
    // working copy.
    const dico::SaveMode mode = update ? dico::SaveMode::Update
                                : ValeurNouveau == mainwindow::entryeditor::Duplicate
                                    ? dico::SaveMode::Duplicate
                                    : dico::SaveMode::New;
    const Action picture =
        dico::savedAction(attachmentEdits.picture, mode, !ImgWellFit()->pixmap().isNull(), heldPicture);
    const Action sound =
        dico::savedAction(attachmentEdits.sound, mode, !app.SoundFileNameProv.isEmpty(), heldSound);
    const Action pdf = dico::savedAction(attachmentEdits.pdf, mode, !app.pdfFileNameProv.isEmpty(), heldPdf);

    if (picture == Action::Store) {
        const QImage full = ImgWell()->pixmap().isNull() ? ImgInDef : ImgWell()->pixmap().toImage();
        draft.picture = {Action::Store, app.ImgFileNameProv, nullptr, pngBytes(full)};
    }
    const QString wav = QStringLiteral("verbaro3temp.wav"), mp3 = QStringLiteral("verbaro3temp.mp3");
    if (sound == Action::Store) draft.sound = storedStream(app.SoundBS, {wav, mp3}, app.SoundFileNameProv);
    if (pdf == Action::Store)
        draft.pdf = storedStream(app.pdfBS, {QStringLiteral("verbaro3temp.pdf")}, app.pdfFileNameProv);
    // A duplicate copies what it keeps from the row it was made from.
    const std::pair<dico::AttachmentChange &, Action> others[] = {
        {draft.picture, picture}, {draft.sound, sound}, {draft.pdf, pdf}};
    for (const auto &[change, action] : others)
        if (action != Action::Store) change = {action, {}, nullptr, {}, app.CurrentID};
    return draft;
}

bool frmmain::storeEditedEntry(bool update) {
    Verbaro &app = *App();
    if (QObject *sound = app.SoundDef.data()) QMetaObject::invokeMethod(sound, "stop");
    const dico::EntryDraft draft = editedEntry(update);

    const bool bigSound = draft.sound.action == Action::Store && draft.sound.source;
    if (bigSound) InitialiseProgressionBox(3, app.Msg_BigDataTakesTime, true);
    qint64 pieces = 0;
    const dico::PieceSink onPiece = [&](int) {
        if (pieces++ % 100 == 0) AfficheProgressionBox(3, app.Msg_BigDataTakesTime, true);
    };
    const dico::SaveOutcome out =
        update ? dico::updateEntry(*app.DB, app.CurrentID, draft, app.Dico_Langue, onPiece)
               : dico::insertEntry(*app.DB, draft, app.Dico_Langue, onPiece);
    if (bigSound) FermeProgressionBox(3, true);

    switch (out.status) {
        case dico::SaveOutcome::Status::Stored:
            break;
        case dico::SaveOutcome::Status::AttachmentError:
            infobox::ShowPrompt(app.Msg_ErreurCopie, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                         (out.detail == QLatin1String("pdf") && update
                                                              ? QStringLiteral("code : blobpdf.WriteError")
                                                              : QStringLiteral("code : blob.WriteError")));
            return false;
        case dico::SaveOutcome::Status::DatabaseError:
            dico::showBox(dico::databaseErrorBox(app, platform::DatabaseError(out.detail, out.code), 210, {},
                                                 dico::HeldWork::Save));
            return false;
        case dico::SaveOutcome::Status::NoRow:
            dico::showBox(dico::databaseErrorBox(app, out.detail));
            return false;
    }

    app.SoundBS.reset();
    app.pdfBS.reset();
    app.DicoModified = true;
    const qint64 id = out.row.id;
    ChampMot()->setText(out.row.mot);
    if (update) {
        SupprimeTheseTempFiles(id);
        // An attachment stored or cleared anew is told again when it cannot be shown.
        const std::pair<const char *, Action> changes[] = {
            {"img", draft.picture.action}, {"son", draft.sound.action}, {"pdf", draft.pdf.action}};
        for (const auto &[kind, action] : changes)
            if (action != Action::Keep) forgetReport(kind, id);
    }
    showSavedEntry(out.row);
    return true;
}

bool frmmain::EnregistreDef() {
    if (!entrySaveAllowed(false)) return false;
    return storeEditedEntry(false);
}

bool frmmain::UpdateDef() {
    Verbaro &app = *App();
    // The selection moves while the list is brought up to date: no page for each move.
    const bool showWithoutClick = app.ChoixDefSansClic;
    app.ChoixDefSansClic = false;
    const bool stored = entrySaveAllowed(true) && storeEditedEntry(true);
    if (showWithoutClick) app.ChoixDefSansClic = true;
    return stored;
}

// ---- Deletion -------------------------------------------------------------------------------

void frmmain::SupprimeDef() {
    Verbaro &app = *App();
    const QString title = Verbaro::EnleveEsperluette(MIDelete() ? MIDelete()->text() : QString());
    if (dico::refusedForDamage(app, title)) return;
    if (!app.Redacteur && !app.Dico_Supprimer) {
        infobox::ShowPrompt(title, app.Msg_FonctionInterdite, 0, 0, 0);
        return;
    }
    if (mainwindow::entrycommands::isPropertiesRow(LeTag()->text(), app.CurrentID)) {
        infobox::ShowPrompt(title, app.Msg_DefReservee, 0, 0, 0);
        return;
    }
    const QString question = app.Str_SupprimerEntree + ChampMot()->text() + app.Str_Interrogation +
                             QStringLiteral("\n\n") + app.Msg_AnnulationImpossible;
    // Yes deletes the entry: Return answers No.
    if (askbox::ShowPrompt(title + app.Str_Interrogation, question, app.Str_Oui, app.Str_Non, QString(),
                           QString(), 0, 240, 2) != 1)
        return;
    if (!app.DB) return;

    platform::WaitCursor wait;
    const qint64 id = app.CurrentID;
    try {
        dico::deleteEntry(*app.DB, id);
    } catch (const platform::DatabaseError &e) {
        wait.release();
        dico::showBox(dico::databaseErrorBox(app, e));
        return;
    }
    SupprimeTheseTempFiles(id);
    if (app.ShowHistoriqueDefs) SupprimeEntreeDef(0);
    app.DicoModified = true;
    AfficheFavorisDefs();
    removeDeletedEntry(id);
}
