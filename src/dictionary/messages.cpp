/*
 * Turns the errors and outcomes of dictionary work into the title, text and height of a message
 * box; nothing here shows one. The words come from the language strings held by Verbaro, and small
 * helpers add the file, the reason and the lists. The functions that take an error or a whole
 * outcome choose the case, then often hand over to the builder of a single case, so that one
 * condition reads the same wherever it is met. The order of their tests matters: a replaced file
 * or a journal left in place must be recognised before plain damage, which would give the wrong
 * reason.
 */
#include "dictionary/messages.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "app/verbaro.h"
#include "dictionary/copies/backup.h"

namespace dico {

namespace {

// Joins the parts of every message, and is also what restoreBox splits a schema error on, so both
// uses change together.
const QString kLineEnd = QStringLiteral("\n");

// "<label>: <value>", joined by the language's own colon word.
QString labelled(const Verbaro &app, const QString &label, const QString &value) {
    return app.LabelColon(label) + value;
}

// Gives no line end of its own, so it usually closes a message; a caller that adds something after
// it puts kLineEnd first.
QString fileLine(const Verbaro &app, const QString &path) {
    return app.LabelColon(app.Str_Fichier) + QDir::toNativeSeparators(path);
}

// Paths, one a line.
QString nativeLines(const QStringList &paths) {
    QStringList lines;
    for (const QString &path : paths) lines << QDir::toNativeSeparators(path);
    return lines.join(kLineEnd);
}

// "Erreur : <the system's reason>" and a line end, or nothing when no reason is known.
QString reasonLine(const Verbaro &app, const QString &reason) {
    // Unlike fileLine, this carries its own line end, so a caller can put it straight before the
    // next line and an unknown reason leaves no blank line.
    return reason.isEmpty() ? QString() : app.LabelColon(app.Str_Erreur) + reason + kLineEnd;
}

// A restore neither finished nor undone: what could not be moved, and why.
BoxText unfinishedRestoreBox(const Verbaro &app, const QString &path, const QString &error) {
    // Shared by restoreBox and recoveryFailedBox, so that a restore found unfinished at either
    // moment is told in the same words. The file line follows reasonLine directly, with or without
    // a reason.
    const QString message = app.Msg_RestaurationInachevee + kLineEnd + reasonLine(app, error);
    return {Verbaro::EnleveEsperluette(app.Str_Recuperer), message + fileLine(app, path), 0, 300};
}

// The dictionary is damaged: its copy does not read whole and is no backup; the newest whole
// backup, or that there is none.
QString damagedText(const Verbaro &app, const QString &newestWhole) {
    // Ends without a line end: backupBox adds the copy's file line after it, while rotationBox
    // uses it as one paragraph among others.
    return app.Msg_CopieEndommagee + kLineEnd +
           (newestWhole.isEmpty() ? app.Msg_AucuneCopieEntiere
                                  : app.Msg_DerniereCopieEntiere + kLineEnd + newestWhole);
}

}  // namespace

BoxText dictionaryGoneBox(const Verbaro &app, const QString &path) {
    return {app.Str_Attention, app.Msg_OperationImpossible + kLineEnd + fileLine(app, path), 0, 210};
}

BoxText editingEntryBox(const Verbaro &app) {
    return {Verbaro::EnleveEsperluette(app.Str_ImporterDico), app.Msg_FermerEditionDef, 0, 210};
}

BoxText notAccessibleBox(const Verbaro &app, const QString &path) {
    // A name read from bytes that are not UTF-8 text holds the replacement character: the file
    // it came from cannot be reached by that name, and the box says why.
    const QString why =
        path.contains(QChar::ReplacementCharacter) ? app.Msg_NomNonUtf8 + kLineEnd : QString();
    // The last line is a sentence made of two strings: the advice, then the name of the recovery
    // command in lower case, closed by a full stop. Both strings must therefore still read as one
    // sentence in each language.
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            why + app.Msg_AccesImpossible + kLineEnd + app.LabelColon(app.Str_Fichier) + path +
                kLineEnd + app.Str_EssayezDe + Verbaro::EnleveEsperluette(app.Str_Recuperer).toLower() +
                QLatin1Char('.'),
            0, 300};
}

// Shows the engine's words as they are, without judging the kind of error. The other overload
// comes here once it has ruled out the kinds that have a box of their own.
BoxText databaseErrorBox(const Verbaro &app, const QString &engineMessage, int height) {
    return {app.Msg_ErreurDB, app.Msg_OperationImpossible + kLineEnd + engineMessage, 0, height};
}

// The first matching kind wins: replaced file, journal left in place, damage, another program's
// hold, then the engine's own words. `height` and `statement` serve only that last case, as the
// others bring their own box. The engine's extended codes keep the primary code in their low byte,
// hence the mask: 264 & 0xff is 8, SQLITE_READONLY, so variants of the read-only error are caught
// too.
BoxText databaseErrorBox(const Verbaro &app, const platform::DatabaseError &error, int height,
                         const QString &statement, HeldWork work) {
    // The file was replaced under the connection (another window's or program's restore): the
    // engine refuses every write as if the file were read-only, and nothing was written.
    if (error.isReplaced())
        return {app.Msg_ErreurDB,
                (work == HeldWork::Save ? app.Msg_DicoRemplace : app.Msg_DicoRemplaceRienChange) + kLineEnd +
                    fileLine(app, app.DicoPathName),
                0, 240};
    // Read alone beside a journal left in place, the file may hold half of a change: the journal
    // is the reason, not damage.
    if (app.DB && !app.DB->leftJournal().isEmpty() &&
        (error.isDamage() || (error.code() & 0xff) == SQLITE_READONLY))
        return journalKeepsReadOnlyBox(app, app.DB->leftJournal());
    // Reached only when no left journal explains the damage.
    if (error.isDamage()) return damagedDictionaryBox(app, app.DicoPathName);
    // `work` picks the words, since what a hold by another program means to the user depends on
    // whether a save, a change, a copy or an import was refused.
    if (error.isBusy()) return dictionaryBusyBox(app, app.DicoPathName, work);
    return databaseErrorBox(
        app, statement.isEmpty() ? error.message() : error.message() + kLineEnd + statement, height);
}

BoxText importFailureBox(const Verbaro &app, const ImportOutcome &outcome, const QString &stopped) {
    // Starts with its own line end, so it can be added to either box below and adds nothing when
    // the import was not stopped.
    const QString under = stopped.isEmpty() ? QString() : QLatin1Char('\n') + stopped;
    // The outcome carries only a message and a code; the error is rebuilt from them so that isBusy
    // judges it by the same rule as elsewhere.
    if (platform::DatabaseError(outcome.databaseError, outcome.databaseErrorCode).isBusy()) {
        BoxText box = dictionaryBusyBox(app, app.DicoPathName, HeldWork::Import);
        box.message += under;
        return box;
    }
    return databaseErrorBox(app, outcome.databaseError + under);
}

BoxText emptiedNotCompactedBox(const Verbaro &app, const platform::DatabaseError &error) {
    // A full disk is something the user can act on, so it gets the program's own words; other
    // failures keep the engine's message. The mask reduces an extended code to its primary one.
    const QString reason = (error.code() & 0xff) == SQLITE_FULL ? app.Msg_DisquePlein : error.message();
    return {app.Str_Attention, app.Msg_ViderSansCompacter + kLineEnd + reason, 0, 240};
}

BoxText dictionaryBusyBox(const Verbaro &app, const QString &path, HeldWork work) {
    // Starts at the words for a save, which is why that case only breaks. The switch has no
    // default label, so a compiler that warns about unhandled enumerators can point out a new kind
    // of work, which would otherwise get the words for a save.
    const QString *words = &app.Msg_DicoOccupe;
    switch (work) {
        case HeldWork::Save:
            break;
        case HeldWork::Change:
            words = &app.Msg_DicoOccupeRienChange;
            break;
        case HeldWork::Copy:
            words = &app.Msg_DicoOccupeAucuneCopie;
            break;
        case HeldWork::Import:
            words = &app.Msg_DicoOccupeImport;
            break;
    }
    return {app.Msg_ErreurDB, *words + kLineEnd + fileLine(app, path), 0, 240};
}

BoxText damagedDictionaryBox(const Verbaro &app, const QString &path) {
    return damagedDictionaryBox(app, path, {});
}

// The full form, which the shorter overload calls with an empty list. `lost` is listed after the
// file line only when it holds something, and unread settings add a line and a taller box.
BoxText damagedDictionaryBox(const Verbaro &app, const QString &path, const QStringList &lost,
                             bool settingsUnread) {
    const QString what =
        settingsUnread ? app.Msg_DicoEndommage + kLineEnd + app.Msg_ReglagesIlisibles : app.Msg_DicoEndommage;
    BoxText box{app.Msg_ErreurDB, what + kLineEnd + fileLine(app, path), 0, settingsUnread ? 300 : 240};
    if (!lost.isEmpty())
        box.message +=
            kLineEnd + app.Msg_EntreesIlisibles + QLatin1Char(' ') + lost.join(QStringLiteral(", "));
    return box;
}

BoxText deletionWithUnreadSettingsBox(const Verbaro &app, const QString &path) {
    // Names the folder as well as the file: absolutePath leaves out the file name, so
    // "/data/words/a.db" gives "/data/words".
    return {Verbaro::EnleveEsperluette(app.Str_SupprimerDico),
            app.Msg_SupprimerDicoIlisible + kLineEnd + app.LabelColon(app.Str_Dossier) +
                QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + kLineEnd + fileLine(app, path),
            0, 270};
}

BoxText optionsWithUnreadSettingsBox(const Verbaro &app) {
    return {Verbaro::EnleveEsperluette(app.Str_TitreOptions), app.Msg_ProprietesIlisibles, 0, 210};
}

BoxText setAsideJournalsBox(const Verbaro &app, const std::vector<platform::SetAsideFile> &files) {
    QStringList lines;
    // One line for each file, old name first, then the new one, so that the user can find what was
    // moved.
    for (const platform::SetAsideFile &file : files) lines << file.from + QStringLiteral(" -> ") + file.to;
    return {app.Str_Attention, app.Msg_JournalEcarte + kLineEnd + lines.join(kLineEnd), 0, 300};
}

namespace {

// "<words> (<count>): <headword>, <headword>, …" under a road, or nothing for no entries.
QString entriesLine(const Verbaro &app, const QString &words, const NamedEntries &entries) {
    // No entries gives an empty string, not an empty line, so leftJournalBox can join the results
    // without testing each. The ellipsis depends on the full count, not on the names kept: with 7
    // entries and 5 headwords it is added, with 5 and 5 it is not.
    if (entries.count == 0) return {};
    QString names = entries.headwords.join(QStringLiteral(", "));
    if (entries.count > entries.headwords.size()) names += QStringLiteral(", …");
    return QStringLiteral("    ") +
           labelled(app, words + QStringLiteral(" (") + QString::number(entries.count) + QLatin1Char(')'),
                    names) +
           kLineEnd;
}

// "<words>: title, description, …" under a road: the dictionary's own settings it changes.
QString settingsLine(const Verbaro &app, const SettingsDiffer &settings) {
    // SettingsDiffer::any must cover each flag tested below: a flag added here but not there would
    // give no line when it is the only one set.
    if (!settings.any()) return {};
    QStringList names;
    if (settings.title) names << app.Str_ReglageTitre;
    if (settings.description) names << app.Str_ReglageDescription;
    if (settings.rights) names << app.Str_ReglageDroits;
    if (settings.editorPassword) names << app.Str_ReglagePass;
    if (settings.other) names << app.Str_ReglageAutres;
    return QStringLiteral("    ") + labelled(app, app.Msg_RouteReglages, names.join(QStringLiteral(", "))) +
           kLineEnd;
}

// "<road>: <what it leaves>, <entries held>: <n>, <hidden entries>: <n>." and, where it is not
// offered, why.
QString roadLine(const Verbaro &app, const QString &road, const RoadResult &result, bool offered) {
    const QString name = Verbaro::EnleveEsperluette(road);
    // An untried road has neither a check nor counts worth showing, so its line ends with the
    // reason. `offered` is not looked at, as the reason already says why.
    if (!result.tried()) {
        // A road refused for the journal itself says why in the user's words, then the system's
        // reason or the file the journal names; one that failed, the engine's words.
        const QString why =
            result.refused == RoadResult::Refusal::UnreadableJournal ? app.Msg_RouteJournalIlisible
            : result.refused == RoadResult::Refusal::SuperJournal    ? app.Msg_RouteJournalEtranger
                                                                     : app.Msg_RouteImpossible;
        return labelled(app, name, why + QLatin1Char(' ') + result.failure) + kLineEnd;
    }
    // The road was tried, so whole() now depends on the engine's check alone.
    QString line = labelled(app, name, result.whole() ? app.Msg_RouteEntiere : app.Msg_RouteEndommagee);
    line += QStringLiteral(", ") + labelled(app, app.Str_EntreesTenues, QString::number(result.entries));
    // Hidden entries are counted apart from `entries`, so they are mentioned only where there are
    // some: 120 and 0 gives one number, 120 and 3 gives both.
    if (result.hidden > 0)
        line += QStringLiteral(", ") + labelled(app, app.Str_EntreesCachees, QString::number(result.hidden));
    line += QLatin1Char('.');
    if (!offered) line += QLatin1Char(' ') + app.Msg_RouteNonOfferte;
    return line + kLineEnd;
}

}  // namespace

BoxText leftJournalBox(const Verbaro &app, const QString &journal, const JournalRoads &roads) {
    QString message = app.Msg_JournalLaisse + kLineEnd;
    // Any status but WorkedOut takes this branch, where the results of the roads are not read
    // because they may be unfilled. The reason gets a line only if there is one.
    if (roads.status != JournalRoads::Status::WorkedOut) {
        message += app.Msg_RoutesNonEtudiees + kLineEnd;
        if (!roads.reason.isEmpty()) message += labelled(app, app.Str_Erreur, roads.reason) + kLineEnd;
    } else {
        // The differences tell what "Undo change" does compared with keeping the file, so they
        // stand indented under its line and before the line of the other road. Each helper ends
        // its own line or returns nothing, which is why no separators appear between them.
        message +=
            app.Msg_RoutesEtudiees + kLineEnd +
            roadLine(app, app.Str_DefaireModif, roads.undo, roads.offers(platform::JournalRoad::UndoChange)) +
            entriesLine(app, app.Msg_RouteRetire, roads.removedByUndo) +
            entriesLine(app, app.Msg_RouteRamene, roads.broughtBackByUndo) +
            entriesLine(app, app.Msg_RouteChange, roads.heldOtherwise) + settingsLine(app, roads.settings) +
            (roads.favouritesDiffer ? QStringLiteral("    ") + app.Msg_RouteFavoris + kLineEnd : QString()) +
            roadLine(app, app.Str_GarderTel, roads.keep, roads.offers(platform::JournalRoad::KeepFile));
    }
    message += labelled(app, app.Str_Fichier, QDir::toNativeSeparators(journal));
    // The tallest box, for the lines of the roads.
    return {app.Str_Attention, message, 0, 480};
}

BoxText journalKeepsReadOnlyBox(const Verbaro &app, const QString &journal) {
    // The file line names the journal, not the dictionary, since the journal is what stands in the
    // way.
    return {app.Msg_ErreurDB, app.Msg_JournalEmpecheEcriture + kLineEnd + fileLine(app, journal), 0, 300};
}

BoxText notADictionaryBox(const Verbaro &app, const QString &path) {
    // The file opened with the key but is not a dictionary: the box says the dictionary cannot be
    // loaded, besides the file's name.
    return {app.Str_OuvrirDicoParDefaut,
            app.Msg_OperationImpossible + kLineEnd + app.Msg_ChargementDicoImpossible + kLineEnd +
                app.LabelColon(app.Str_Fichier) + path,
            0, 0};
}

BoxText unexpectedSchemaBox(const Verbaro &app, const QStringList &found, const QString &path) {
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_SchemaInattendu + kLineEnd + found.join(kLineEnd) + kLineEnd + fileLine(app, path), 0,
            300};
}

// Gives one line for each fault. refusedConnectionBox puts them in the box for an unexpected
// schema, in place of the list of unexpected items.
QStringList headerFaultLines(const Verbaro &app, const std::vector<platform::HeaderFault> &faults) {
    using F = platform::HeaderFault::Field;
    QStringList lines;
    for (const platform::HeaderFault &fault : faults) {
        // Page size is the starting choice and the tests below replace it, so a new Field value
        // without its own test would be reported as a page size.
        const QString *field = &app.Str_EnTeteTaillePage;
        if (fault.field == F::FileFormatVersions) field = &app.Str_EnTeteVersions;
        if (fault.field == F::ReservedBytes) field = &app.Str_EnTeteReserve;
        if (fault.field == F::SchemaFormat) field = &app.Str_EnTeteFormatSchema;
        QStringList found;
        for (const int value : fault.found) found << QString::number(value);
        // A single allowed value is written alone, a range with both ends: least 1 and most 4 give
        // "1 – 4", least and most both 32 give "32".
        const QString allowed =
            fault.least == fault.most
                ? QString::number(fault.least)
                : QString::number(fault.least) + QStringLiteral(" – ") + QString::number(fault.most);
        lines << app.LabelColon(*field) + found.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                     app.Str_EnTeteAttendu + QLatin1Char(' ') + allowed + QLatin1Char(')');
    }
    return lines;
}

BoxText unknownFormatBox(const Verbaro &app, bool newerFormat, const QString &path) {
    return {
        Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
        (newerFormat ? app.Msg_FormatPlusRecent : app.Msg_PasUneBaseLisible) + kLineEnd + fileLine(app, path),
        0, 260};
}

BoxText openingStoppedBox(const Verbaro &app, const QString &path) {
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_OuvertureArretee + kLineEnd + fileLine(app, path), 0, 240};
}

BoxText noRecordBox(const Verbaro &app, const QString &folder, const QString &reason, int error) {
    // What stands in the way, in the user's words, and what to do.
    const QString why = error == ENOSPC || error == EDQUOT
                            ? app.Msg_RegistrePlein
                            : app.Msg_RegistreAcces + kLineEnd + labelled(app, app.Str_Erreur, reason);
    return {app.Str_Attention,
            app.Msg_SansRegistreEcriture + kLineEnd +
                labelled(app, app.Str_Dossier, QDir::toNativeSeparators(folder)) + kLineEnd + why,
            0, 300};
}

// Tests the causes in order of precedence: a refused journal, damage beside a journal left in
// place, plain damage, then the status. Moving the status first would hide the more precise
// reasons.
BoxText refusedConnectionBox(const Verbaro &app, const Connection &connection, const QString &path) {
    // `journalRefusal` is dereferenced only after this test. The box names `refusalPath`, which
    // the connection gives for this case, and not `path`.
    if (connection.journalRefusal)
        return {
            app.Str_Attention,
            (*connection.journalRefusal == platform::JournalRefusal::Why::InUse ? app.Msg_DicoEnUsage
                                                                                : app.Msg_JournalAutreNom) +
                kLineEnd + fileLine(app, connection.refusalPath),
            0, 300};
    // The same rule as in databaseErrorBox: beside a journal left in place, the file may hold half
    // of a change, so the journal is given as the reason and not damage.
    if (connection.damaged && !connection.leftJournal.isEmpty())
        return journalKeepsReadOnlyBox(app, connection.leftJournal);
    if (connection.damaged) return damagedDictionaryBox(app, path);
    switch (connection.status) {
        case Connection::Status::ConnectionError:
            return databaseErrorBox(app, connection.error);
        // Faults found in the header take precedence over the list of unexpected schema items; the
        // box shows one or the other, never both.
        case Connection::Status::UnexpectedSchema:
            return unexpectedSchemaBox(app,
                                       connection.headerFaults.empty()
                                           ? connection.unexpected
                                           : headerFaultLines(app, connection.headerFaults),
                                       path);
        case Connection::Status::UnknownFormat:
            return unknownFormatBox(app, connection.newerFormat, path);
        case Connection::Status::OpeningStopped:
            return openingStoppedBox(app, path);
        // Takes each status not named above, so a new status would be reported as a file that is
        // not a dictionary until it gets its own case.
        default:
            return notADictionaryBox(app, path);
    }
}

BoxText leftCopiesBox(const Verbaro &app, const QStringList &paths) {
    return {app.Str_Attention, app.Msg_CopieNonMiseEnPlace + kLineEnd + nativeLines(paths), 0, 300};
}

BoxText undoneCopiesBox(const Verbaro &app, const QStringList &paths) {
    return {app.Str_Attention, app.Msg_CopieDefaite + kLineEnd + nativeLines(paths), 0, 300};
}

namespace {

// One line for each item, with its reason.
QString leftItemLines(const Verbaro &app, const QList<LeftItem> &items) {
    QStringList lines;
    for (const LeftItem &item : items) {
        // The path is the whole line at first; where there is a reason, it becomes the label in
        // front of it.
        QString line = QDir::toNativeSeparators(item.path);
        switch (item.reason) {
            case LeftItem::Reason::NotAFile:
                line = app.LabelColon(line) + app.Msg_LaisseNonFichier;
                break;
            case LeftItem::Reason::Unproven:
                line = app.LabelColon(line) + app.Msg_LaisseNonProuve;
                break;
            case LeftItem::Reason::Changed:
                line = app.LabelColon(line) + app.Msg_LaisseChange;
                break;
            // The path alone is enough here, so the line stays as it is.
            case LeftItem::Reason::Kept:
                break;
        }
        lines << line;
    }
    return lines.join(kLineEnd);
}

}  // namespace

BoxText leftRestoreItemsBox(const Verbaro &app, const QList<LeftItem> &items) {
    return {app.Str_Attention, app.Msg_TravailLaisse + kLineEnd + leftItemLines(app, items), 0, 300};
}

BoxText replacedPicturesKeptBox(const Verbaro &app, const QString &kept) {
    return {app.Str_Attention,
            app.Msg_ImagesRemplaceesGardees + kLineEnd + app.LabelColon(app.Str_Dossier) +
                QDir::toNativeSeparators(kept),
            0, 240};
}

BoxText missingValueBox(const Verbaro &app, int index) {
    // The index is shown as received, under a blank line, to tell which value was missing.
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_PbOptions + QStringLiteral("\n\nindex: ") + QString::number(index), 0, 300};
}

BoxText wrongPasswordBox(const Verbaro &app) {
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_WrongPass + QLatin1Char(' ') + app.Msg_ChargementDicoImpossible, 0, 180};
}

BoxText editorModeWrongPasswordBox(const Verbaro &app, int height) {
    return {app.Str_Attention, app.Msg_WrongPass, 0, height};
}

BoxText usageRightsErrorBox(const Verbaro &app) {
    return {app.Msg_ErreurCopie,
            app.Msg_OperationImpossible + kLineEnd + QStringLiteral("code : blobpdf.WriteError"), 0, 210};
}

BoxText backupBox(const Verbaro &app, const BackupOutcome &outcome) {
    const QString title = Verbaro::EnleveEsperluette(app.Str_Backup);
    using R = BackupOutcome::Result;
    // Each case returns its own box except NoAccess, which leaves the switch for the box at the
    // end. There is no default label, so a new result would also end there.
    switch (outcome.result) {
        case R::Success:
            return {title, app.Msg_CopieReussie + kLineEnd + fileLine(app, outcome.copyPath), 0, 210};
        case R::CopyFailed: {
            // A hold by another program is tested first, because the copy then failed for no fault
            // of the disk or of the pictures, and the general failure text would mislead.
            if (outcome.heldElsewhere) return dictionaryBusyBox(app, app.DicoPathName, HeldWork::Copy);
            // What could not be copied and why: the disk, a picture that cannot be read.
            QString message = app.Msg_OperationImpossible + kLineEnd + app.Msg_ErreurCopie;
            if (outcome.sourceChanged)  // no fault of the disk: the copy's own words say what happened
                message +=
                    kLineEnd + app.Msg_CopieSourceModifiee + kLineEnd + fileLine(app, outcome.failedItem);
            else if (!outcome.error.isEmpty() || !outcome.failedItem.isEmpty())
                message += kLineEnd + reasonLine(app, outcome.error) + fileLine(app, outcome.failedItem);
            // The file line takes more room, so the box is taller when an item is named.
            return {title, message, 0, outcome.failedItem.isEmpty() ? 210 : 300};
        }
        case R::InsidePictures:
            return insidePicturesBox(app, title, outcome.copyPath);
        case R::Damaged:
            // damagedText already names the newest whole backup, if any; the file line after it
            // names the copy that was just found damaged.
            return {title, damagedText(app, outcome.newestWhole) + kLineEnd + fileLine(app, outcome.copyPath),
                    0, 300};
        case R::NotChecked:
            return {title, app.Msg_CopieNonVerifiee + kLineEnd + fileLine(app, outcome.copyPath), 0, 240};
        case R::JournalWaiting:
            return journalWaitingCopyBox(app, title, outcome.journal);
        case R::NoAccess:
            break;
    }
    return {title, app.Msg_AccesImpossible + kLineEnd + fileLine(app, outcome.copyPath), 0, 0};
}

BoxText journalWaitingCopyBox(const Verbaro &app, const QString &title, const QString &journal) {
    return {title, app.Msg_JournalAucuneCopie + kLineEnd + fileLine(app, journal), 0, 300};
}

BoxText insidePicturesBox(const Verbaro &app, const QString &title, const QString &folder) {
    // The title comes from the caller, so the same refusal can be shown under the name of the
    // command that met it; backupBox passes its own.
    return {title,
            app.Msg_MemeNom + kLineEnd + app.LabelColon(app.Str_Dossier) +
                QDir::toNativeSeparators(folder),
            0, 210};
}

BoxText copyWithoutPicturesQuestion(const Verbaro &app, const QString &chosen) {
    return {Verbaro::EnleveEsperluette(app.Str_Recuperer),
            app.Msg_SauvegardeSansImages + kLineEnd + fileLine(app, chosen), 0, 240};
}

BoxText rotationBox(const Verbaro &app, const RotationOutcome &outcome) {
    BoxText box{app.Str_SauvegardeAuto, QString(), 0, 300};
    // Without a listing of the copies there is only the error to report, so this returns before
    // the findings below are looked at.
    if (!outcome.listed) {
        QString text = outcome.errorText;
        // Keeps a long system text from overflowing the box: 250 characters become the first 200
        // and "...", while 200 or fewer stay whole.
        if (text.size() > 200) text = text.left(200) + QStringLiteral("...");
        box.message = app.Msg_OperationImpossible + kLineEnd + kLineEnd + app.LabelColon(app.Str_Erreur) + QString::number(outcome.errorCode) + kLineEnd + text;
        return box;
    }
    // Several findings can hold at once, so each one becomes a paragraph instead of excluding the
    // others as the results of backupBox do.
    QStringList parts;
    if (outcome.justMadeDamaged) parts << damagedText(app, outcome.newestWhole);
    if (!outcome.unchecked.isEmpty())
        parts << app.Msg_CopieNonVerifiee + kLineEnd + outcome.unchecked.join(kLineEnd);
    if (!outcome.futureDated.isEmpty())
        parts << app.Msg_CopiesDateesFutur + kLineEnd + outcome.futureDated.join(kLineEnd);
    if (!outcome.picturesLeft.isEmpty())
        parts << app.Msg_ImagesCopieRestees + kLineEnd + outcome.picturesLeft.join(kLineEnd) + kLineEnd +
                     app.LabelColon(app.Str_Erreur) +
                     Verbaro::AfficheErreurFolderItem(outcome.picturesError);
    // A blank line separates the paragraphs. With no finding the message is empty, so a caller
    // should show the box only when there is something to say.
    box.message = parts.join(kLineEnd + kLineEnd);
    return box;
}

BoxText recentListBox(const Verbaro &app, const QString &path, const QString &error) {
    return {app.Str_Attention,
            app.Msg_ListeRecentsNonEcrite + kLineEnd + fileLine(app, path) + kLineEnd + app.LabelColon(app.Str_Erreur) + error,
            0, 240};
}

BoxText nameTooLongBox(const Verbaro &app, const QString &path) {
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_NomDicoTropLong + kLineEnd + fileLine(app, path), 0, 240};
}

BoxText pastDatabaseBox(const Verbaro &app, const QString &path) {
    return {Verbaro::EnleveEsperluette(app.Str_OuvrirDico),
            app.Msg_FichierPlusLongQueSaBase + kLineEnd + fileLine(app, path), 0, 260};
}

// Most results have a box of their own; those that break out of the switch share the general
// failure at the end. Only the two boxes for a finished restore give 1 as their third value, the
// others give 0.
BoxText restoreBox(const Verbaro &app, const RestoreOutcome &outcome) {
    const QString title = Verbaro::EnleveEsperluette(app.Str_Recuperer);
    using R = RestoreOutcome::Result;
    switch (outcome.result) {
        case R::Restored:
            if (!outcome.kept.isEmpty()) {
                // Only the message of this box is reused: the title and the other values stay
                // those of a successful restore, made taller for the folder's lines.
                BoxText box = replacedPicturesKeptBox(app, outcome.kept);
                return {title, app.Msg_OperationReussie + QLatin1Char('.') + kLineEnd + box.message, 1, 280};
            }
            return {title, app.Msg_OperationReussie + QLatin1Char('.'), 1, 180};
        case R::Busy:
            // Uses the words for a change that was not made, with the file the outcome names,
            // which need not be the open dictionary.
            return dictionaryBusyBox(app, outcome.path, HeldWork::Change);
        case R::LeftOver:
            return {title, app.Msg_RestaurationLaissee + kLineEnd + leftItemLines(app, outcome.left), 0, 300};
        case R::PicturesCopyFailed:
            return {title,
                    app.Msg_OperationImpossible + kLineEnd + reasonLine(app, outcome.error) + app.Str_Erreur +
                        QStringLiteral(" -> ") + outcome.path,
                    0, 0};
        case R::Damaged:
            return {title, app.Msg_SauvegardeEndommagee + kLineEnd + fileLine(app, outcome.path), 0, 240};
        case R::SameFile:
            return {title, app.Msg_MemeNom + kLineEnd + fileLine(app, outcome.path), 0, 210};
        case R::NotChecked:
            return {title, app.Msg_RestaurationNonFaite + kLineEnd + fileLine(app, outcome.path), 0, 240};
        case R::ReplaceFailed:
            return {title, app.Msg_OperationImpossible + kLineEnd + fileLine(app, outcome.path), 0, 300};
        case R::Unfinished:
            return unfinishedRestoreBox(app, outcome.path, outcome.error);
        case R::ThroughLink:
            return {title, app.Msg_RestaurationParLien + kLineEnd + fileLine(app, outcome.path), 0, 240};
        case R::PicturesNotAFolder:
            return {title, app.Msg_ImagesPasDossier + kLineEnd + fileLine(app, outcome.path), 0, 240};
        case R::NotADictionary:
            // Without details there is nothing to list, so the general failure is used. Otherwise
            // `error` holds one schema item a line, split here because unexpectedSchemaBox takes a
            // list; only its message is kept, under this function's title.
            if (outcome.error.isEmpty()) break;
            return {title, unexpectedSchemaBox(app, outcome.error.split(kLineEnd), outcome.path).message, 0,
                    300};
        case R::Cancelled:  // never shown
        case R::DictionaryMissing:
        case R::CopyFailed:
        case R::LockFailed:  // the system's reason, and the file
            break;
    }
    // reasonLine vanishes when the outcome gives no error, so the message then goes straight from
    // the general words to the file.
    return {
        title,
        app.Msg_OperationImpossible + kLineEnd + reasonLine(app, outcome.error) + fileLine(app, outcome.path),
        0, 0};
}

BoxText recoveryFailedBox(const Verbaro &app, const RecoveryOutcome &outcome) {
    // Goes through the same helper as an unfinished restore in restoreBox, so a change to the
    // words or the height there applies to both.
    return unfinishedRestoreBox(app, outcome.path, outcome.error);
}

}  // namespace dico
