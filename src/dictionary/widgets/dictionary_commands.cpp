#include "dictionary/widgets/dictionary_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/database_length.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/open_state.h"
#include "dictionary/journal_choice.h"
#include "dictionary/journal_roads.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"

namespace dico {

namespace {

void showCursor(bool wait) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (wait) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

// Shows a box with the standard pointer.
void show(const BoxText &box) {
    showCursor(false);
    showBox(box);
}

template <typename F, typename... Args>
auto call(const F &hook, Args &&...args) {
    using R = decltype(hook(std::forward<Args>(args)...));
    if (hook) return hook(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}

// True when no window works on the open dictionary any more (or none can).
bool windowsReleased(const DictionaryWindowHooks &window) {
    return !window.releaseDictionaryWindows || window.releaseDictionaryWindows();
}

void forgetStartupDictionary(Verbaro &app, const DictionaryWindowHooks &window) {
    app.OpenThisDico = false;
    call(window.saveSettings);
}

// True when the right editor password was typed, false when the prompt was left empty.
bool askOpeningPassword(const Verbaro &app, const QString &fileName) {
    showCursor(false);
    return askEditorPassword(app, app.Msg_EnterPassDico + fileName, wrongPasswordBox(app));
}

// A copy without a pictures folder takes the dictionary's pictures away: the user is asked first.
// True to go on.
bool picturesMayGo(const Verbaro &app, const QString &chosen) {
    if (QFileInfo(picturesFolderPath(chosen)).isDir()) return true;
    const QDir pictures(picturesFolderPath(QDir::fromNativeSeparators(app.DicoPathName)));
    if (!pictures.exists() ||
        pictures.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return true;
    showCursor(false);
    const BoxText question = copyWithoutPicturesQuestion(app, chosen);
    // Ok lets the pictures go: Return answers Cancel.
    const bool goOn = askbox::ShowPrompt(question.title, question.message, QStringLiteral("Ok"), QString(),
                                         QString(), app.Str_Annuler, question.align, question.height, 4) == 1;
    showCursor(goOn);
    return goOn;
}

// A dictionary whose own settings could not be read gives no right of its own: a copy restored
// over it asks the editor password that the copy holds. True to go on; a copy whose settings
// do not read is left to the restore, which refuses it.
bool copyPasswordGiven(Verbaro &app, const QString &chosen) {
    if (!settingsUnread(app)) return true;
    const std::optional<DicoSettings> copy = recordedSettings(app, chosen);
    if (!copy) return true;
    showCursor(false);
    const bool given =
        askCopyPassword(app, copy->Dico_PassRedacteur, app.Msg_EnterPassDico + QFileInfo(chosen).fileName(),
                        editorModeWrongPasswordBox(app));
    showCursor(given);
    return given;
}

void restoreChosenCopy(Verbaro &app, const QString &chosen, const DictionaryWindowHooks &window) {
    if (!copyPasswordGiven(app, chosen) || !windowsReleased(window)) return;
    const bool shown = call(window.isDictionaryShown);
    RestoreOutcome out;
    {
        // Stopping the chosen copy's check loses nothing: the restore is then not made.
        app::ShownWork copying;
        copying.askToStopChecks(Verbaro::EnleveEsperluette(app.Str_Recuperer),
                                app.Msg_ArreterVerificationRestauration);
        out = restoreBackup(
            app, chosen,
            [&] {
                if (shown) call(window.noDico);
            },
            [&] { return picturesMayGo(app, chosen); });
    }
    if (out.result == RestoreOutcome::Result::Cancelled) return;
    if (out.result != RestoreOutcome::Result::Restored) {
        show(restoreBox(app, out));
        return;
    }
    // Told as done only when the restored dictionary opened and every read of it went well.
    if (OpenThisOne(out.path, true, window) && app.DB && app.DB->isOpen() && app.DB->failedStatements() == 0)
        show(restoreBox(app, out));
}

// A file longer than its database: what lies past its last page is no part of it, and is
// neither read nor copied; once the walk has read the file whole at its database's length, the
// user may have the rest cut off (No, the default, keeps the file as it is). A file the walk
// finds damaged is left as it lies, and read as a damaged file.
void offerCutToDatabase(Verbaro &app, const QString &path) {
    ProvenCut cut;
    {
        app::ShownWork checking;
        checking.stopOnEscape();
        cut = provenCut(path, *app.DB, keyText(app));
    }
    if (!cut.offered()) return;
    const BoxText box = pastDatabaseBox(app, path);
    // Yes destroys bytes: Return answers No.
    if (askbox::ShowPrompt(box.title, box.message, app.Str_Oui, app.Str_Non, QString(), QString(), 0,
                           box.height, 2) != 1)
        return;
    QString error;
    if (!cutToDatabase(path, *app.DB, cut, &error)) show(databaseErrorBox(app, error));
}

// A hot journal nothing proves this program's own lies beside the dictionary, read alone and
// read-only: both roads are first tried privately (progress shown, Esc meaning "Not now"), then
// the box asks, naming what each leaves, whether to undo the unfinished change or keep the file
// as it is; "Not now", Return and Escape leave everything as it is (journal_choice.h).
Connection askJournalRoad(Verbaro &app, const QString &path, Connection connection) {
    JournalChoiceSteps steps;
    steps.tryRoads = [&](const QString &file, const QString &journal) {
        JournalRoads roads;
        {
            app::ShownWork trying;
            trying.stopOnEscape();
            roads = workOutJournalRoads(file, journal, keyText(app));
        }
        showCursor(false);
        return roads;
    };
    steps.ask = [&](const QString &journal, const JournalRoads &roads) -> JournalAnswer {
        const BoxText box = leftJournalBox(app, journal, roads);
        const bool undo = roads.offers(platform::JournalRoad::UndoChange);
        const bool keep = roads.offers(platform::JournalRoad::KeepFile);
        showCursor(false);
        const qint64 answer = askbox::ShowPrompt(
            box.title, box.message, app.Str_PlusTard, undo ? app.Str_DefaireModif : QString(),
            keep ? app.Str_GarderTel : QString(), QString(), 0, box.height);
        showCursor(true);
        if (answer == 2) return platform::JournalRoad::UndoChange;
        if (answer == 3) return platform::JournalRoad::KeepFile;
        return {};
    };
    steps.tellSetAside = [&](const std::vector<platform::SetAsideFile> &moved) {
        show(setAsideJournalsBox(app, moved));
        showCursor(true);
    };
    steps.tellFailure = [&](const platform::DatabaseError &e) {
        show(databaseErrorBox(app, e));
        showCursor(true);
    };
    return dico::chooseJournalRoad(path, keyText(app), std::move(connection), steps);
}

}  // namespace

bool OpenThisOne(const QString &path, bool addToRecent, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    if (call(window.isEditingEntry)) {
        show(editingEntryBox(app));
        return false;
    }
    // A restore of this dictionary cut short is undone or finished first; one that cannot be
    // taken further keeps the dictionary closed, so that nothing is written to half of a pair.
    RecoveryOutcome recovery;
    {
        const app::LongRun recovering;  // it may copy and delete folders, item by item
        recovery = recoverInterruptedRestore(path);
    }
    if (recovery.result == RecoveryOutcome::Result::Failed) {
        show(recoveryFailedBox(app, recovery));
        return false;
    }
    // What does not prove itself stayed where it was: the dictionary opens, and the box says which
    // files were left and why.
    if (!recovery.left.isEmpty()) show(leftRestoreItemsBox(app, recovery.left));
    if (!recovery.kept.isEmpty()) show(replacedPicturesKeptBox(app, recovery.kept));
    // Copies cut short (backups, saves under another name) beside it and in the backup folder
    // are removed, or put in place when they are provably whole, or undone; what is neither is
    // told, and so is what was undone.
    QStringList leftCopies, undoneCopies;
    {
        const app::LongRun recovering;
        for (const QString &folder : {QFileInfo(path).absolutePath(), backupFolder(app.BackupPath)}) {
            const CopyRecovery recovered = recoverUnfinishedCopies(folder, keyText(app));
            for (const QString &name : recovered.left) leftCopies << QDir(folder).filePath(name);
            for (const QString &name : recovered.undone) undoneCopies << QDir(folder).filePath(name);
        }
    }
    leftCopies.removeDuplicates();
    undoneCopies.removeDuplicates();
    if (!undoneCopies.isEmpty()) show(undoneCopiesBox(app, undoneCopies));
    if (!leftCopies.isEmpty()) show(leftCopiesBox(app, leftCopies));
    if (!dictionaryFileAccessible(path)) {
        show(notAccessibleBox(app, path));
        forgetStartupDictionary(app, window);
        return false;
    }
    if (!nameLeavesRoomForJournal(path)) {
        show(nameTooLongBox(app, path));
        forgetStartupDictionary(app, window);
        return false;
    }
    if (!windowsReleased(window)) return false;
    if (call(window.isDictionaryShown)) call(window.closeDictionary);

    showCursor(true);
    Connection connection = connectDictionary(path, keyText(app));
    // Told before the dictionary is shown: what lay beside it was not read into it.
    if (!connection.setAside.empty()) show(setAsideJournalsBox(app, connection.setAside));
    if (!connection.leftJournal.isEmpty()) {
        connection = askJournalRoad(app, path, std::move(connection));
        if (!connection.setAside.empty()) show(setAsideJournalsBox(app, connection.setAside));
    }
    if (connection.status != Connection::Status::Connected) {
        app.DB.reset();
        if (connection.status == Connection::Status::NotADictionary) call(window.noDico);
        show(refusedConnectionBox(app, connection, path));
        if (connection.status == Connection::Status::NotADictionary) forgetStartupDictionary(app, window);
        return false;
    }

    // Without the record of its opening for writing the file was opened read-only: said at once.
    if (!connection.db->noRecordFolder().isEmpty())
        show(noRecordBox(app, connection.db->noRecordFolder(), connection.db->noRecordReason(),
                         connection.db->noRecordError()));

    // The rest of the opening (the record, the list, the first page) is bounded as the
    // connection's checks were; the bound is lifted once the dictionary is shown.
    connection.db->setWorkBound(kOpeningWorkBound, app.Msg_OuvertureArretee);
    struct LiftBound {
        Verbaro &app;
        ~LiftBound() {
            if (app.DB) app.DB->setWorkBound(0, QString());
        }
    } liftBound{app};
    OpenedDictionary opened;
    try {
        opened = installDictionary(app, path, std::move(connection));
    } catch (const platform::DatabaseError &e) {
        app.DB.reset();
        call(window.noDico);
        show(databaseErrorBox(app, e));
        return false;
    }
    offerCutToDatabase(app, path);
    if (opened.reading.missingIndex >= 0) {
        show(missingValueBox(app, opened.reading.missingIndex));
    } else {
        call(window.assignLinkColours);
        call(window.applyGeometry);
    }
    if (opened.passwordRequired && !askOpeningPassword(app, QFileInfo(path).fileName())) {
        app.DB.reset();
        call(window.noDico);
        return false;
    }
    if (addToRecent) call(window.addToRecent, path);
    showCursor(true);
    finishOpening(app);
    call(window.showDictionary);
    showCursor(false);
    return true;
}

void OpenDico(bool restore, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    showCursor(true);
    QString startFolder = restore ? app.BackupPath : app.DicosPath;
    if (!startFolder.isEmpty() && !QFileInfo(startFolder).isDir()) {
        if (restore)
            show({Verbaro::EnleveEsperluette(app.Str_Recuperer), app.Msg_AccesImpossible +
                                                                     QStringLiteral("\n") + app.LabelColon(app.Str_Dossier) + app.BackupPath});
        startFolder.clear();
    }
    showCursor(false);
    const QString chosen = QFileDialog::getOpenFileName(
        nullptr, Verbaro::EnleveEsperluette(restore ? app.Str_Recuperer : app.Str_OuvrirDico), startFolder,
        QStringLiteral("dico/verbaro (*.dico)"));
    if (!dictionaryFileAccessible(chosen)) return;
    showCursor(true);
    if (restore)
        restoreChosenCopy(app, chosen, window);
    else
        OpenThisOne(QDir::toNativeSeparators(chosen), true, window);
    showCursor(false);
}

void CreateDico(const DictionaryWindowHooks &window) {
    if (!windowsReleased(window)) return;
    App()->NouveauDic = true;
    call(window.showNewDictionaryWindow);
}

BackupOutcome BackupDico(bool silent, const QDateTime &when) {
    Verbaro &app = *App();
    showCursor(true);
    BackupOutcome out;
    {
        // Stopping the copy's check loses nothing: the copy is kept, told as not yet checked.
        app::ShownWork copying;
        copying.askToStopChecks(Verbaro::EnleveEsperluette(app.Str_Backup), app.Msg_ArreterVerification);
        out = makeBackupCopy(app, when);
    }
    showCursor(false);
    // Silent (the closing's copy), a damaged copy or one not checked is told by the rotation
    // that follows; a copy not made is told at once.
    if (!silent || out.result == BackupOutcome::Result::CopyFailed ||
        out.result == BackupOutcome::Result::InsidePictures ||
        out.result == BackupOutcome::Result::JournalWaiting)
        show(backupBox(app, out));
    return out;
}

bool CreeLeDico(const NewDictionary &request, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    const QString path = newDictionaryPath(app, request.fileName);
    if (path.isEmpty()) {
        show(databaseErrorBox(app, app.LabelColon(app.Str_Fichier) + request.fileName.trimmed()));
        return false;
    }
    const QFileInfo target(path);
    if (target.exists() && !target.isDir()) {
        // Yes erases the file there: Return answers No.
        const qint64 answer = askbox::ShowPrompt(app.Str_NouveauDico, app.Msg_DicoExiste, app.Str_Oui,
                                                 app.Str_Non, QString(), QString(), 0, 210, 2);
        if (answer != 1) {  // No, or the box closed without a button: the file stays
            showCursor(false);
            return false;
        }
    }
    showCursor(true);
    const CreationOutcome out = createDictionary(app, request, true, [&] {
        if (call(window.isDictionaryShown)) call(window.closeDictionary);
    });
    if (out.status != CreationOutcome::Status::Created) {
        show(databaseErrorBox(app, out.error));
        return false;
    }
    // A document that could not be stored (cut off while it was read, or too large for its
    // cell) is told; the dictionary holds none of it.
    if (out.usageRights != BlobWrite::Written) show(usageRightsErrorBox(app));
    call(window.addToRecent, QDir::toNativeSeparators(out.path));
    call(window.showPropertiesRow);
    showCursor(false);
    return true;
}

bool ModifieLeDico(const PropertiesRowEdit &edit, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    showCursor(true);
    const RewriteOutcome out = rewritePropertiesRow(app, edit);
    if (!out.ok) {
        // The window stays open with the user's changes: a hold of another program is told
        // as for a save.
        show(databaseErrorBox(app, platform::DatabaseError(out.error, out.code), 210, {}, HeldWork::Save));
        return false;
    }
    if (out.usageRights != BlobWrite::Written) show(usageRightsErrorBox(app));  // the one stored before stays
    call(window.showPropertiesRow);
    showCursor(false);
    return true;
}

}  // namespace dico
