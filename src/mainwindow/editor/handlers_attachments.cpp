// The attachment buttons of the entry editor and of the shown entry: attach a picture, sound or
// PDF to the edited entry, take it off, and export the attachment to a file of the user's. A
// new file is checked (type, size, decoding) and written whole into its pending file before
// anything of the previous attachment goes, so a refusal or a failure keeps the previous one.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMediaPlayer>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/attachments/attachment_choice.h"
#include "dictionary/attachments/attachment_files.h"
#include "dictionary/attachments/pending_attachments.h"
#include "mainwindow/editor/logic/file_types.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/file_errors.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"

namespace {

using dico::AttachmentKind;

void showButtons(std::initializer_list<QToolButton *> buttons, bool on) {
    for (QToolButton *b : buttons) {
        b->setEnabled(on);
        b->setVisible(on);
    }
}

// The folder a dialog of the kind opens in: the one last attached from in this run, else the
// user's pictures, music or documents folder.
QString startFolder(AttachmentKind kind) {
    const Verbaro &app = *App();
    const QString &remembered = kind == AttachmentKind::Picture ? app.ImageCurrentFolder
                                : kind == AttachmentKind::Sound ? app.SonCurrentFolder
                                                                : app.PDFCurrentFolder;
    if (!remembered.isEmpty()) return remembered;
    return platform::specialFolder(kind == AttachmentKind::Picture ? platform::SpecialFolder::Pictures
                                   : kind == AttachmentKind::Sound ? platform::SpecialFolder::Music
                                                                   : platform::SpecialFolder::Documents);
}

// The open dialog of the kind; the chosen file, empty when cancelled.
QString chooseFile(QWidget *parent, AttachmentKind kind, const QString &title) {
    QStringList filters;
    if (kind == AttachmentKind::Picture)
        filters = mainwindow::filetypes::nameFilters(mainwindow::filetypes::imageTypes());
    else if (kind == AttachmentKind::Sound)
        filters = mainwindow::filetypes::nameFilters(mainwindow::filetypes::soundTypes());
    else
        filters << QStringLiteral("pdf/pdf (*.pdf *.PDF)");
    return QFileDialog::getOpenFileName(parent, title, startFolder(kind), filters.join(QStringLiteral(";;")));
}

// The refusal of a file larger than the dictionary allows; true when it was refused.
bool refusedForSize(const QString &title, const QFileInfo &file, qint64 limit) {
    if (!dico::exceedsSizeLimit(file.size(), limit)) return false;
    infobox::ShowPrompt(title, dico::sizeRefusal(*App(), file.fileName(), file.size(), limit), 0, 0, 330);
    return true;
}

// The box of a chosen file that could not be read or written into its pending file.
void copyFailure(const QString &path, qint64 code, const QString &reason) {
    const Verbaro &app = *App();
    infobox::ShowPrompt(app.Msg_ErreurCopie,
                        app.Msg_OperationImpossible + QLatin1Char('\n') + app.LabelColon(app.Str_Fichier) +
                            QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                            dico::fileFailureText(code, reason),
                        0, 0, 300);
}

// A read-only stream on a pending file, which the save stores.
std::unique_ptr<QIODevice> pendingStream(const QString &name) {
    auto file = std::make_unique<QFile>(platform::tempFilePath(name));
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    return file;
}

}  // namespace

// ---- Attaching ------------------------------------------------------------------------------

void frmmain::OpenImage_Action(QToolButton *) {
    traceHandler(__func__);
    OpenImage()->setChecked(false);
    // The panes are left and their fields read: the shown pane's last keys come first.
    afterPaneContent([this] { attachPicture(); });
}

void frmmain::attachPicture() {
    Verbaro &app = *App();
    // In visual mode the definition becomes the edited field; the picture is taken in text mode.
    const bool visual = !PushButtonVisuel()->isEnabled();
    if (visual && (app.MemoFocus == mainwindow::FieldRef || app.MemoFocus == mainwindow::FieldNotes)) {
        app.MemoFocus = mainwindow::FieldDef;
        MemoRefHTML()->hide();
        MemoNotesHTML()->hide();
        ModeVisuel();
    }
    const QString title = OpenImage()->toolTip();
    const QString chosen = chooseFile(this, AttachmentKind::Picture, title);
    if (chosen.isEmpty()) return;
    const QFileInfo file(chosen);
    if (!mainwindow::filetypes::accepts(mainwindow::filetypes::imageTypes()[0], file.fileName())) {
        infobox::ShowPrompt(app.StrTip_OpenImage, app.Msg_JpgPng, 0, 0, 190);
        return;
    }
    if (visual) ModeTexte();
    if (refusedForSize(app.StrTip_OpenImage, file, app.Dico_ImagePoids)) return;
    // A photo of many pixels is read whole, past the picture reader's usual limit; a file that
    // cannot be read is refused for what is wrong with it.
    const dico::ChosenPicture read = dico::readChosenPicture(chosen);
    if (read.picture.isNull()) {
        if (read.notAPicture)
            infobox::ShowPrompt(app.StrTip_OpenImage, app.Msg_JpgPng, 0, 0, 190);
        else
            infobox::ShowPrompt(app.StrTip_OpenImage, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                          QDir::toNativeSeparators(chosen) +
                                                          app.Str_DeuxPoints + read.reason);
        return;
    }
    const QImage &picture = read.picture;
    QString reason;
    if (const qint64 code = dico::writePendingPicture(picture, &reason)) {
        copyFailure(platform::tempFilePath(QStringLiteral("verbaro3temp.jpg")), code, reason);
        return;
    }
    // Only now, with the new picture whole in its pending file, does the previous one go.
    if (DeleteImage()->isEnabled()) SupprimeImage();
    ImgInDef = picture;
    ImgWell()->setPixmap(QPixmap::fromImage(picture));
    ImgWellFit()->setPixmap(
        QPixmap::fromImage(ResizeToFit(picture, ImgWellFit()->width(), ImgWellFit()->height())));
    app.ImgFileNameProv = file.fileName();
    app.ImageCurrentFolder = QDir::toNativeSeparators(file.absolutePath());
    ImgModifiee = true;
    attachmentEdits.picture = dico::AttachmentEdit::Replaced;
    showButtons({DeleteImage()}, true);
    showButtons({SaveImage()}, false);
    if (visual) ModeVisuel();
}

void frmmain::OpenSon_Action(QToolButton *) {
    traceHandler(__func__);
    Verbaro &app = *App();
    const QString chosen = chooseFile(this, AttachmentKind::Sound, OpenSon()->toolTip());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
    const QFileInfo file(chosen);
    // The size test comes first: a refused sound leaves the entry's sound as it was.
    if (refusedForSize(app.StrTip_OpenSon, file, app.Dico_SonPoids)) return;
    const QString pending = dico::pendingSoundName(file.fileName());
    if (soundPlayer_ && soundPlayer_->playbackState() != QMediaPlayer::StoppedState) soundPlayer_->stop();
    QString reason;
    if (const qint64 code = dico::copyToPending(chosen, pending, &reason)) {
        copyFailure(chosen, code, reason);
        return;
    }
    // The other pending sound is the previous one, now replaced.
    for (const QString &name : {QStringLiteral("verbaro3temp.mp3"), QStringLiteral("verbaro3temp.wav")})
        if (name != pending) SupprimeCeFichierTmp(name);
    app.SoundDef = nullptr;
    app.SoundBS = pendingStream(pending);
    app.SoundFileNameProv = file.fileName();
    app.SonCurrentFolder = QDir::toNativeSeparators(file.absolutePath());
    showButtons({JoueSon(), DeleteSon()}, true);
    showButtons({SaveSon(), ArretSon()}, false);
    SonModifie = true;
    attachmentEdits.sound = dico::AttachmentEdit::Replaced;
}

void frmmain::OpenPDF_Action(QToolButton *) {
    traceHandler(__func__);
    Verbaro &app = *App();
    const QString pending = QStringLiteral("verbaro3temp.pdf");
    const QString chosen = chooseFile(this, AttachmentKind::Pdf, OpenPDF()->toolTip());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
    const QFileInfo file(chosen);
    app.PDFCurrentFolder = QDir::toNativeSeparators(file.absolutePath());
    if (refusedForSize(app.StrTip_OpenPDF, file, app.Dico_PDFPoids)) return;
    // Written whole over the previous pending PDF, which stays when the copy fails.
    QString reason;
    if (const qint64 code = dico::copyToPending(chosen, pending, &reason)) {
        copyFailure(chosen, code, reason);
        return;
    }
    app.pdfBS = pendingStream(pending);
    app.pdfFileNameProv = file.fileName();
    showButtons({AffichePDF(), DeletePDF()}, true);
    showButtons({SavePDF()}, false);
    PDFModifie = true;
    attachmentEdits.pdf = dico::AttachmentEdit::Replaced;
}

// ---- Removing -------------------------------------------------------------------------------

void frmmain::DeleteImage_Action(QToolButton *) {
    traceHandler(__func__);
    // In visual mode the shown pane is loaded again from its field: its last keys come first.
    afterPaneContent([this] { SupprimeImage(); });
}

void frmmain::DeleteSon_Action(QToolButton *) {
    traceHandler(__func__);
    SupprimeSon();
}

void frmmain::DeletePDF_Action(QToolButton *) {
    traceHandler(__func__);
    Verbaro &app = *App();
    // A stored PDF taken into the editor has a name and a pending file but no stream yet; one
    // the row holds but that could not be copied has neither, and its button is on all the same.
    if (!app.pdfBS && app.pdfFileNameProv.isEmpty() && !DeletePDF()->isEnabled()) return;
    app.pdfBS.reset();
    showButtons({AffichePDF(), DeletePDF(), SavePDF()}, false);
    app.pdfFileNameProv.clear();
    attachmentEdits.pdf = dico::AttachmentEdit::Removed;
}

// ---- Exporting ------------------------------------------------------------------------------

void frmmain::exportAttachment(AttachmentKind kind, QToolButton *button) {
    const Verbaro &app = *App();
    button->setChecked(false);
    const QString &storedName = kind == AttachmentKind::Picture ? app.ImgFileName
                                : kind == AttachmentKind::Sound ? app.SoundFileName
                                                                : app.pdfFileName;
    if (storedName.isEmpty()) {
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_OperationImpossible + QLatin1Char('\n') + storedName +
                                                QStringLiteral(" :  ") + app.Msg_FichierIntrouvable);
        return;
    }
    // Taking an attachment out of the dictionary is an export: editor mode or the export right.
    if (!app.Redacteur && !app.Dico_Exporter) {
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_FonctionInterdite);
        return;
    }
    const bool editing = BoutonEnregistrer()->isVisibleTo(this);
    const QString source = dico::exportSource(kind, editing, storedName, app.CurrentID);
    if (source.isEmpty()) return;
    // The page's file of a picture larger than the screen holds the copy made for the screen: the
    // stored picture is written whole into it first (not when the editor holds a picture attached
    // anew, whose file is whole).
    if (kind == AttachmentKind::Picture && !(editing && ImgModifiee) && app.DB) {
        try {
            const QByteArray stored =
                app.DB->readBlob(QStringLiteral("Verbaro"), QStringLiteral("img"), app.CurrentID);
            if (!stored.isEmpty())
                dico::writeEntryPictureFile(stored, QImage(), QFileInfo(source).fileName(),
                                            dico::PictureFile::Whole);
        } catch (const platform::DatabaseError &) {
            // The file is exported as it is.
        }
    }
    const QString title = button->toolTip();
    const QStringList filters = dico::exportFilters(kind, storedName);
    QString selected = filters.first();
    const QString chosen = QFileDialog::getSaveFileName(
        this, title, QDir(startFolder(kind)).filePath(dico::exportOfferedName(kind, storedName)),
        filters.join(QStringLiteral(";;")), &selected);
    if (chosen.isEmpty()) return;
    if (dico::sameFile(source, chosen)) {
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_MemeNom, 1, 0, 180);
        return;
    }
    QString reason;
    if (const qint64 code = dico::exportAttachment(kind, source, chosen, &reason))
        infobox::ShowPrompt(app.Str_Erreur,
                            dico::exportFailureText(app, code, reason, chosen) +
                                QStringLiteral("\nSource: ") + QDir::toNativeSeparators(source),
                            kind == AttachmentKind::Picture ? 0 : 1, 0, 300);
}

void frmmain::SaveImage_Action(QToolButton *button) {
    traceHandler(__func__);
    exportAttachment(AttachmentKind::Picture, button ? button : SaveImage());
}

void frmmain::SaveSon_Action(QToolButton *button) {
    traceHandler(__func__);
    exportAttachment(AttachmentKind::Sound, button ? button : SaveSon());
}

void frmmain::SavePDF_Action(QToolButton *button) {
    traceHandler(__func__);
    exportAttachment(AttachmentKind::Pdf, button ? button : SavePDF());
}
