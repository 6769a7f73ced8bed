#include "dictionary/widgets/dictionary_commands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "app/verbaro.h"
#include "dialogs/prompts.h"
#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/dico_opening.h"
#include "dictionary/editor_password.h"
#include "dictionary/restore.h"

namespace dico {

namespace {

const QString kLineEnd = QStringLiteral("\n");

QString caption(QString text) { return text.remove(QLatin1Char('&')); }

void showCursor(bool wait) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (wait) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

template <typename F, typename... Args>
auto call(const F &hook, Args &&...args) {
    if (hook) return hook(std::forward<Args>(args)...);
    using R = decltype(hook(std::forward<Args>(args)...));
    if constexpr (!std::is_void_v<R>) return R{};
}

QString fileLine(const Verbaro &app, const QString &path) {
    return app.Str_Fichier + QStringLiteral(" : ") + QDir::toNativeSeparators(path);
}

void databaseErrorBox(const Verbaro &app, const QString &error) {
    showCursor(false);
    infobox::ShowPrompt(app.Msg_ErreurDB, app.Msg_OperationImpossible + kLineEnd + error, 0, 0, 210);
}

void usageRightsErrorBox(const Verbaro &app, BlobWrite written) {
    if (written != BlobWrite::WriteError) return;
    infobox::ShowPrompt(app.Msg_ErreurCopie,
                        app.Msg_OperationImpossible + kLineEnd + QStringLiteral("code : blobpdf.WriteError"), 0, 0,
                        210);
}

void forgetStartupDictionary(Verbaro &app, const DictionaryWindowHooks &window) {
    app.OpenThisDico = false;
    call(window.saveSettings);
}

QSize firstScreenSize() {
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? QSize() : screens.first()->size();
}

// The editor password loop: true when the right password was typed, false when the prompt was
// left empty.
bool askEditorPassword(const Verbaro &app, const QString &fileName) {
    showCursor(false);
    for (;;) {
        const QString entered = inputbox::ShowPrompt(caption(app.Str_ModeRedacteur), app.Msg_EnterPassDico + fileName,
                                                     QString(), 0, QString(), true);
        if (entered.isEmpty()) return false;
        if (editorPasswordMatches(entered, app.Dico_PassRedacteur)) return true;
        infobox::ShowPrompt(caption(app.Str_OuvrirDico),
                            app.Msg_WrongPass + QLatin1Char(' ') + app.Msg_ChargementDicoImpossible, 0, 0, 180);
    }
}

void restoreChosenCopy(Verbaro &app, const QString &chosen, const DictionaryWindowHooks &window) {
    using R = RestoreOutcome::Result;
    const QString title = caption(app.Str_Recuperer);
    const bool shown = call(window.isDictionaryShown);
    const RestoreOutcome out = restoreBackup(app, chosen, [&] {
        if (shown) call(window.noDico);
    });
    showCursor(false);
    switch (out.result) {
    case R::Restored:
        if (OpenThisOne(out.path, true, window)) {
            showCursor(false);
            infobox::ShowPrompt(title, app.Msg_OperationReussie + QLatin1Char('.'), 1, 0, 180);
        }
        return;
    case R::PicturesCopyFailed:
        infobox::ShowPrompt(title,
                            app.Msg_OperationImpossible + kLineEnd + app.Str_Erreur + QStringLiteral(" -> ") + out.path);
        return;
    case R::ReplaceFailed:
        infobox::ShowPrompt(title, app.Msg_OperationImpossible + kLineEnd + fileLine(app, out.path), 0, 0, 300);
        return;
    case R::DictionaryMissing:
    case R::SameFile:
    case R::NotADictionary:
    case R::CopyFailed:
        infobox::ShowPrompt(title, app.Msg_OperationImpossible + kLineEnd + fileLine(app, out.path));
        return;
    }
}

}  // namespace

bool OpenThisOne(const QString &path, bool addToRecent, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    if (call(window.isEditingEntry)) {
        infobox::ShowPrompt(caption(app.Str_ImporterDico), app.Msg_FermerEditionDef, 0, 0, 210);
        return false;
    }
    if (!dictionaryFileAccessible(path)) {
        showCursor(false);
        infobox::ShowPrompt(caption(app.Str_OuvrirDico),
                            app.Msg_AccesImpossible + kLineEnd + app.Str_Fichier + QStringLiteral(" : ") + path +
                                kLineEnd + app.Str_EssayezDe + caption(app.Str_Recuperer).toLower() +
                                QLatin1Char('.'),
                            0, 0, 300);
        forgetStartupDictionary(app, window);
        return false;
    }
    if (call(window.isDictionaryShown)) call(window.closeDictionary);

    showCursor(true);
    Connection connection = connectDictionary(path, keyText(app));
    if (connection.status == Connection::Status::ConnectionError) {
        app.DB.reset();
        databaseErrorBox(app, connection.error);
        return false;
    }
    if (connection.status == Connection::Status::NotADictionary) {
        app.DB.reset();
        call(window.noDico);
        showCursor(false);
        infobox::ShowPrompt(app.Str_OuvrirDicoParDefaut,
                            app.Msg_OperationImpossible + kLineEnd + app.Str_Fichier + QStringLiteral(" : ") + path);
        forgetStartupDictionary(app, window);
        return false;
    }

    OpenedDictionary opened;
    try {
        opened = installDictionary(app, path, std::move(connection), firstScreenSize());
    } catch (const platform::DatabaseError &e) {
        app.DB.reset();
        call(window.noDico);
        databaseErrorBox(app, e.message());
        return false;
    }
    if (opened.reading.missingIndex >= 0) {
        showCursor(false);
        infobox::ShowPrompt(app.Str_OuvrirDico, missingValueMessage(app, opened.reading.missingIndex), 0, 0, 300);
    } else {
        call(window.assignLinkColours);
        call(window.applyGeometry, opened.geometry);
    }
    if (opened.passwordRequired && !askEditorPassword(app, QFileInfo(path).fileName())) {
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
        if (restore) {
            showCursor(false);
            infobox::ShowPrompt(caption(app.Str_Recuperer), app.Msg_AccesImpossible + kLineEnd + app.Str_Dossier +
                                                                QStringLiteral(" : ") + app.BackupPath);
        }
        startFolder.clear();
    }
    const QString title = caption(restore ? app.Str_Recuperer : app.Str_OuvrirDico);
    showCursor(false);
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, title, startFolder, QStringLiteral("dico/verbaro (*.dico)"));
    if (!dictionaryFileAccessible(chosen)) return;
    showCursor(true);
    if (restore)
        restoreChosenCopy(app, chosen, window);
    else
        OpenThisOne(QDir::toNativeSeparators(chosen), true, window);
    showCursor(false);
}

void CreateDico(const DictionaryWindowHooks &window) {
    App()->NouveauDic = true;
    call(window.showNewDictionaryWindow);
}

bool BackupDico(bool silent) {
    Verbaro &app = *App();
    showCursor(true);
    const BackupOutcome out = makeBackupCopy(app);
    showCursor(false);
    const QString title = caption(app.Str_Backup);
    using R = BackupOutcome::Result;
    switch (out.result) {
    case R::CopyFailed:
        infobox::ShowPrompt(title, app.Msg_OperationImpossible + kLineEnd + app.Msg_ErreurCopie, 0, 0, 210);
        break;
    case R::NoAccess:
        if (!silent) infobox::ShowPrompt(title, app.Msg_AccesImpossible + kLineEnd + fileLine(app, out.copyPath));
        break;
    case R::PartialSuccess:
        if (!silent) infobox::ShowPrompt(title, app.Msg_CopiepartiellementReussie, 0, 0, 180);
        break;
    case R::Success:
        if (!silent) infobox::ShowPrompt(title, app.Msg_CopieReussie + kLineEnd + fileLine(app, out.copyPath), 0, 0, 210);
        break;
    }
    return out.ok();
}

bool CreeLeDico(const NewDictionary &request, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    const QString path = newDictionaryPath(app, request.fileName);
    if (path.isEmpty()) {
        infobox::ShowPrompt(caption(app.Str_NouveauDico),
                            app.Msg_OperationImpossible + kLineEnd + fileLine(app, request.fileName.trimmed()), 0, 0,
                            210);
        return false;
    }
    const QFileInfo target(path);
    if (target.exists() && !target.isDir()) {
        const qint64 answer = askbox::ShowPrompt(app.Str_NouveauDico, app.Msg_DicoExiste, app.Str_Oui, app.Str_Non,
                                                 QString(), QString(), 0, 210);
        if (answer != 1) {
            showCursor(false);
            return false;
        }
    }
    showCursor(true);
    const CreationOutcome out = createDictionary(app, request, true, [&] {
        if (call(window.isDictionaryShown)) call(window.closeDictionary);
    });
    if (out.status != CreationOutcome::Status::Created) {
        databaseErrorBox(app, out.error);
        return false;
    }
    showCursor(false);
    usageRightsErrorBox(app, out.usageRights);
    call(window.addToRecent, QDir::toNativeSeparators(out.path));
    call(window.showPropertiesRow);
    return true;
}

bool ModifieLeDico(const PropertiesRowEdit &edit, const DictionaryWindowHooks &window) {
    Verbaro &app = *App();
    showCursor(true);
    const RewriteOutcome out = rewritePropertiesRow(app, edit);
    showCursor(false);
    if (!out.ok) {
        databaseErrorBox(app, out.error);
        return false;
    }
    usageRightsErrorBox(app, out.usageRights);
    call(window.showPropertiesRow);
    return true;
}

}  // namespace dico
