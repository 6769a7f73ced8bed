// The window side of the dictionary upkeep: the closing's geometry and automatic backup, the
// folder methods, save-as, deletion by prefix, emptying, optimising, deleting the file and the
// restore command. The work itself is in dictionary/maintenance.
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/maintenance.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/commands/logic/close_geometry.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/menu_items.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "platform/widgets/wait_cursor.h"

namespace {

void showDatabaseError(const QString &engineMessage) {
    dico::showBox(dico::databaseErrorBox(*App(), engineMessage));
}

void showDatabaseError(const platform::DatabaseError &error) {
    dico::showBox(dico::databaseErrorBox(*App(), error));
}

// The open dictionary's connection can run the command's statements. A closed connection (its
// file deleted or replaced) is reported as the database's failure, before anything changes.
bool connectionUsable() {
    const Verbaro *app = App();
    if (app->DB && app->DB->isOpen()) return true;
    showDatabaseError(app->Msg_RaisonAucunDico);
    return false;
}

// Destroying a dictionary's content or file needs editor mode or its delete right.
bool mayDestroy() {
    const Verbaro *app = App();
    return app->Redacteur || app->Dico_Libre || app->Dico_Supprimer;
}

QString documentsFolder() { return platform::specialFolder(platform::SpecialFolder::Documents); }

}  // namespace

// ---- Closing -------------------------------------------------------------------------------

void frmmain::SaveSizeDico() {
    Verbaro *app = App();
    const bool maximised = isFullScreen() || isMaximized() || app->Dico_GetScreen == 2;
    if (!maximised && (app->Dico_GetScreen == 0 || isMinimized()))
        setWindowState(windowState() & ~Qt::WindowMinimized);
    const QRect window(x(), y(), width(), height() - menuBarHeight());
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    mainwindow::windowgeometry::storeGeometry(
        *app, mainwindow::windowgeometry::geometryAtClose(maximised, window,
                                                          shownOn ? shownOn->geometry() : QRect(), *app));
    try {
        if (!app->DB || !app->DB->isOpen())
            throw platform::DatabaseError(QStringLiteral("no open dictionary"));
        AssigneProprietesDuDico();
        dico::writePropertiesRecord(*app->DB, app->ProprietesDico);
    } catch (const platform::DatabaseError &e) {
        showDatabaseError(e);
    }
}

void frmmain::BackupleDico() {
    Verbaro *app = App();
    if (!app->BackupAuto || Verbaro::TestePath(app->BackupPath).isEmpty() || !app->DicoModified) return;
    dico::RotationOutcome out;
    {
        // The copy, its check and the rotation's are seen as they go; a close asked meanwhile
        // waits for their end (the closing already under way carries it out). Esc or a close
        // during a check asks whether to stop the checks: a copy not checked is kept, uncounted.
        app::ShownWork closing(this);
        closing.askToStopChecks(app->Str_SauvegardeAuto, app->Msg_ArreterVerification, true);
        const dico::BackupOutcome made = BackupDico(true);
        using Result = dico::BackupOutcome::Result;
        // No copy made beside the journal that waits (told): nothing to count, nothing rotated.
        if (made.result == Result::JournalWaiting) return;
        const bool checked = made.result != Result::NotChecked;
        const bool copied = made.ok() || made.result == Result::Damaged || !checked;
        out = dico::rotateBackupCopies(
            {app->BackupPath, app->DicoPathName, dico::keyText(*app), int(app->NombreCopies),
             copied ? QFileInfo(made.copyPath).fileName() : QString(), made.ok(), QDateTime(), checked});
    }
    const dico::BoxText box = dico::rotationBox(*app, out);
    if (!box.message.isEmpty()) dico::showBox(box);
}

// True when the pictures folder was not wholly copied.
bool frmmain::BackupImagesDico(const QString &imgPath, bool prefixed, const QString &prefix) {
    const Verbaro *app = App();
    const QString name = (prefixed ? prefix : QString()) + app->DicoDossierImages;
    const QString folder = dico::backupFolder(app->BackupPath);
    if (folder.isEmpty() || !QFileInfo(imgPath).isDir()) return true;
    const app::LongRun copying(this);
    platform::WaitCursor wait;
    return !dico::copyPicturesFolder(imgPath, folder, name);
}

qint64 frmmain::DeleteEntireFolder(const QString &folder, bool continueOnError) {
    return dico::deleteEntireFolder(folder, continueOnError);
}

qint64 frmmain::SupprimeDossier(const QString &folder, bool continueOnError) {
    return dico::deleteEntireFolder(folder, continueOnError);
}

// ---- Save as -------------------------------------------------------------------------------

bool frmmain::_MISauverSous_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    const QString title = Verbaro::EnleveEsperluette(MISauverSous()->text());
    const QString start = QFileInfo(app->DicosPath).isDir() ? app->DicosPath : documentsFolder();
    QFileDialog dialog(this, title, start, QStringLiteral("dico/verbaro (*.dico)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dico"));
    dialog.selectFile(app->DicoFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return true;
    const QString chosen = dialog.selectedFiles().first();

    dico::SaveAsOutcome out;
    bool quitAsked = false;
    {
        const app::ShownWork copying(this);
        platform::WaitCursor wait;
        out = dico::saveDictionaryAs(*app, chosen);
        quitAsked = copying.closeRequested();
    }
    switch (out.result) {
        case dico::SaveAsOutcome::Result::SameFile:
            infobox::ShowPrompt(app->Str_Erreur, app->Msg_MemeNom, 1, 0, 180);
            return true;
        case dico::SaveAsOutcome::Result::JournalWaiting:
            dico::showBox(dico::journalWaitingCopyBox(*app, title, out.item));
            return true;
        case dico::SaveAsOutcome::Result::InsidePictures:
            dico::showBox(dico::insidePicturesBox(*app, app->Str_Erreur, QFileInfo(chosen).absolutePath()));
            return true;
        case dico::SaveAsOutcome::Result::PicturesRefused:
            infobox::ShowPrompt(app->Str_Erreur, app->Msg_DossierImagesRefuse + QLatin1Char('\n') +
                                                     app->LabelColon(app->Str_Dossier) + out.folder);
            return true;
        case dico::SaveAsOutcome::Result::PictureOfAnotherKind:
            infobox::ShowPrompt(app->Str_Erreur,
                                app->Msg_ImageAutreNature + QLatin1Char('\n') + app->LabelColon(app->Str_Fichier) + out.item,
                                0, 0, 300);
            return true;
        case dico::SaveAsOutcome::Result::CopyFailed:
            if (out.heldElsewhere) {
                dico::showBox(dico::dictionaryBusyBox(*app, app->DicoPathName, dico::HeldWork::Copy));
                return true;
            }
            // The system's reason where one is known (a full disk), not a bare error number.
            infobox::ShowPrompt(
                app->Str_Erreur,
                (out.error.isEmpty() ? Verbaro::AfficheErreurFolderItem(out.errorCode)
                                     : app->Msg_ErreurCopie + QStringLiteral("\r\n\r\n") + app->LabelColon(app->Str_Erreur) + out.error) +
                    QStringLiteral("\nSource: ") + QDir::toNativeSeparators(app->DicoPathName) +
                    QStringLiteral("\nDestination: ") + QDir::toNativeSeparators(chosen));
            return true;
        case dico::SaveAsOutcome::Result::PicturesCopyFailed:
            // Nothing was left under the chosen name: a copy is whole or absent.
            // The copy's pictures folder, and what could not be copied there and why.
            infobox::ShowPrompt(
                title, app->Msg_OperationImpossible + QLatin1Char('\n') + app->Msg_ErreurCopie +
                           QLatin1Char('\n') + app->LabelColon(app->Str_Dossier) + out.folder +
                           QLatin1Char('\n') + app->LabelColon(app->Str_Erreur) + out.error +
                           QLatin1Char('\n') + app->LabelColon(app->Str_Fichier) + out.item);
            return true;
        case dico::SaveAsOutcome::Result::Saved:
            break;
    }
    if (quitAsked) return true;  // the program is closing: no copy to open
    // A copy of a damaged file is the file as it lies: its damage with it, in its title too.
    const bool damaged = app->DB && app->DB->damageMet();
    const QString question = damaged
                                 ? app->Msg_CopieGardeDommage + QStringLiteral("\n\n") + app->Msg_OuvrirCopie
                                 : app->Msg_OuvrirCopie;
    if (askbox::ShowPrompt(damaged ? app->Msg_CopieFaiteEndommagee : app->Msg_CopieReussie, question,
                           app->Str_Oui, app->Str_Non, QString(), QString(), 0, 210) == 1)
        OpenThisOne(QDir::toNativeSeparators(chosen), QString(), true);
    return true;
}

// ---- Deleting entries by headword prefix ------------------------------------------------------

bool frmmain::_MIDeleteMore_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    // The boxes show their titles as they are: the accelerator mark goes.
    const QString plain = Verbaro::EnleveEsperluette(MIDeleteMore()->text());
    if (dico::refusedForDamage(*app, plain)) return true;
    if (!app->Redacteur && !app->Dico_Supprimer) {
        infobox::ShowPrompt(plain, app->Msg_FonctionInterdite);
        return true;
    }
    const dico::DictionaryMark dictionary = dico::markOfOpenDictionary(*app);
    const QString prefix = inputbox::ShowPrompt(plain, app->Msg_SaisirNomDef);
    if (prefix.isEmpty()) return true;
    const QString question = plain + app->Str_Interrogation;
    // Both questions' Yes deletes entries: Return answers No.
    if (askbox::ShowPrompt(question,
                           app->Msg_ConfirmeSuppression + prefix + app->Str_Interrogation +
                               QStringLiteral("\n\n") + app->Msg_AnnulationImpossible,
                           app->Str_Oui, app->Str_Non, QString(), QString(), 0, 270, 2) != 1)
        return true;
    if (!app->DB) return true;
    int found = 0;
    try {
        found = dico::countEntriesByPrefix(*app->DB, prefix);
    } catch (const platform::DatabaseError &e) {
        showDatabaseError(e);
        return true;
    }
    if (found == 0) {
        infobox::ShowPrompt(plain, app->Msg_AucuneDefinition + prefix);
        return true;
    }
    // Several entries: a second question with their number; only Yes deletes them.
    if (found > 1 && askbox::ShowPrompt(
                         question, QString::number(found) + QLatin1Char(' ') + app->Msg_PlusieursDefinitions,
                         app->Str_Oui, app->Str_Non, QString(), QString(), 0, 240, 2) != 1)
        return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // A key or click waiting there may have run a command that closed or changed the dictionary
    // the questions were about: then nothing is deleted.
    if (!dico::stillOpenOrSay(dictionary)) return true;
    platform::WaitCursor wait;
    try {
        dico::deleteEntriesByPrefix(*app->DB, prefix);
    } catch (const platform::DatabaseError &e) {
        wait.release();
        showDatabaseError(e);
        return true;
    }
    SupprimeTempFiles();
    app->DicoModified = true;
    AfficheFavorisDefs();
    dropDeletedFromHistory();
    RemplitFullListe();
    DicoRead();
    FirstDef();
    HTMLDef()->setFocus();
    return true;
}

// ---- Emptying and optimising ------------------------------------------------------------------

bool frmmain::_MIViderDico_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    const QString title = Verbaro::EnleveEsperluette(app->Str_ViderDico) + app->Str_Interrogation;
    if (dico::refusedForDamage(*app, title)) return false;
    if (!mayDestroy()) {
        infobox::ShowPrompt(title, app->Msg_FonctionInterdite);
        return false;
    }
    const dico::DictionaryMark dictionary = dico::markOfOpenDictionary(*app);
    // Yes deletes every entry: Return answers No.
    const qint64 answer = askbox::ShowPrompt(title, app->Msg_InfoViderDico, app->Str_Oui, app->Str_Non,
                                             QString(), QString(), 0, 240, 2);
    if (answer == 2) return false;
    if (answer != 1) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!connectionUsable() || !dico::stillOpenOrSay(dictionary)) return true;  // nothing deleted
    // The deletion comes first, before any read of the list: another program's hold is met
    // once, by the one transaction, and one refused leaves the dictionary and the window as
    // they were.
    dico::MaintenanceOutcome out;
    {
        platform::WaitCursor wait;
        out = dico::emptyDictionary(*app->DB);
    }
    if (out.changed) {
        app->DicoModified = true;
        SupprimeTempFiles();
        SupprimeHistoriqueDefs();
        AfficheFavorisDefs();
        RefreshDico(1);
    }
    // A compaction that failed after the committed deletion leaves no entry to keep: the box says
    // they are gone and the file as large as it was.
    if (!out.ok() && out.changed)
        dico::showBox(dico::emptiedNotCompactedBox(*app, out.failure()));
    else if (!out.ok())
        showDatabaseError(out.failure());
    return true;
}

bool frmmain::_MIOptimisation_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    const QString caption = Verbaro::EnleveEsperluette(app->Str_OptimisationDuDico);
    if (dico::refusedForDamage(*app, caption)) return true;
    const dico::DictionaryMark dictionary = dico::markOfOpenDictionary(*app);
    InitialiseProgressionBox(3, caption, false);
    const qint64 answer = askbox::ShowPrompt(caption + app->Str_Interrogation, app->Msg_OptimisationDuDico,
                                             app->Str_Oui, app->Str_Non, QString(), QString(), 0, 0);
    if (answer == 1) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        repaint();
        GroupBoxProgression()->setFocus();
    }
    if (answer == 1 && connectionUsable() && dico::stillOpenOrSay(dictionary)) {
        platform::WaitCursor wait;
        GroupBoxProgression()->setFocus();
        pauseInterface(1000);
        const dico::MaintenanceOutcome out = dico::optimiseDictionary(*app->DB);
        wait.release();
        if (!out.ok()) showDatabaseError(out.failure());
    }
    FermeProgressionBox(3, false);
    return true;
}

void frmmain::pauseInterface(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

// ---- Deleting the dictionary file ------------------------------------------------------------

bool frmmain::_MISupprimerDico_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    const QString plain = Verbaro::EnleveEsperluette(app->Str_SupprimerDico);
    // Without its own settings no right of the dictionary's is known, and editor mode cannot be
    // entered: the box says what can be done instead.
    if (dico::settingsUnread(*app)) {
        dico::showBox(dico::deletionWithUnreadSettingsBox(*app, app->DicoPathName));
        return true;
    }
    if (!mayDestroy()) {
        infobox::ShowPrompt(plain, app->Msg_FonctionInterdite);
        return true;
    }
    // Yes deletes the file: Return answers No.
    if (askbox::ShowPrompt(plain + app->Str_Interrogation, app->Msg_InfoSupprimerDico, QString(),
                           app->Str_Oui, app->Str_Non, QString(), 1, 180, 3) != 2)
        return true;
    if (!releaseDictionaryWindows()) return true;
    const QString path = app->DicoPathName;
    dico::FileDeletion out;
    {
        const app::LongRun deleting(this);  // its pictures folder, item by item
        out = dico::deleteDictionaryFile(*app);
    }
    switch (out.result) {
        case dico::FileDeletion::Result::Missing:
            infobox::ShowPrompt(plain,
                                app->Msg_OperationImpossible + QLatin1Char('\n') + path +
                                    QStringLiteral(" -> ") + app->Msg_FichierIntrouvable,
                                0, 0, 210);
            return true;
        case dico::FileDeletion::Result::Failed:
            // The connection is closed: the window leaves the dictionary, whose file stays.
            listModel_->clear();
            NoDico();
            QMessageBox::warning(this, app->Str_Erreur,
                                 Verbaro::AfficheErreurFolderItem(out.errorCode) + QLatin1Char('\n') +
                                     QDir::toNativeSeparators(path));
            return true;
        case dico::FileDeletion::Result::Deleted:
            break;
    }
    listModel_->clear();
    NoDico();
    Verbaro::SupprimeUnFavori(path);
    return true;
}

// ---- Restore --------------------------------------------------------------------------------

bool frmmain::_MIRecuperer_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    // A dictionary whose own settings could not be read is restored with the chosen copy's
    // editor password.
    if (!mayDestroy() && !dico::settingsUnread(*app)) {
        infobox::ShowPrompt(Verbaro::EnleveEsperluette(MIRecuperer()->text()), app->Msg_FonctionInterdite);
        return true;
    }
    // The windows on the dictionary are let go once a copy was chosen. Ok erases the version
    // open now: Return answers Cancel.
    if (askbox::ShowPrompt(MIRecuperer()->text() + app->Str_Interrogation,
                           app->Msg_RecupererBackup + QLatin1Char('\n') + app->Msg_AnnulationImpossible,
                           QStringLiteral("Ok"), QString(), QString(), app->Str_Annuler, 0, 240, 4) == 1)
        RestaureDico();
    return true;
}
