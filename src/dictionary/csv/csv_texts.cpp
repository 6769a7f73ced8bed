/*
 * Composes the messages and report texts of the CSV export and import out of the interface texts
 * held by the Verbaro object. The functions return strings and show or write nothing themselves.
 * Small helpers supply the shared parts: captions with their fallback, count lines, the report
 * header. Report pieces begin with their own line end instead of closing with one, so they are
 * joined by plain appending, header first.
 */
#include "dictionary/csv/csv_texts.h"

#include <QDir>

#include "app/verbaro.h"

namespace dico {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Closes one quoted field and opens the next; the outer quotes are added by the caller, so a and b
// become "a","b".
const QString kFieldSeparator = QStringLiteral("\",\"");

// An empty caption of the dictionary's own falls back to the interface's standard word.
QString orDefault(const QString &own, const QString &standard) { return own.isEmpty() ? standard : own; }

// The word for a number of definitions: plural without "&" above 1, else the singular.
QString definitionsWord(const Verbaro &app, qint64 count) {
    // Zero takes the singular, as 1 does.
    return count > 1 ? Verbaro::Minuscules(Verbaro::EnleveEsperluette(app.Str_Definitions))
                     : Verbaro::Minuscules(app.Str_Definition);
}

// For 3 of 10 records this reads "3", the plural word, "/10", then what and a full stop.
QString countLine(const Verbaro &app, qint64 count, qsizetype total, const QString &what) {
    return QString::number(count) + QLatin1Char(' ') + definitionsWord(app, count) + QLatin1Char('/') +
           QString::number(total) + QLatin1Char(' ') + what + QLatin1Char('.');
}

// Ends with the rule line and no line end, because what follows in a report starts with CR LF.
QString reportHeader(const Verbaro &app, const QDate &date, const QTime &time, const QString &path) {
    return QStringLiteral("Verbaro | ") + dayMonthYear(date) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm")) + QStringLiteral(" | ") + path + kCrLf +
           app.Repeat(60, "=");
}

}  // namespace

QString dayMonthYear(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString headwordCaption(const Verbaro &app) { return orDefault(app.Dico_StrMot, app.Str_Mot); }
QString definitionCaption(const Verbaro &app) { return orDefault(app.Dico_StrDef, app.Str_Definition); }

QString exportCountLine(const Verbaro &app, qint64 count) {
    return QStringLiteral("     ") + QString::number(count) + QLatin1Char(' ') +
           Verbaro::EnleveEsperluette(count < 2 ? app.Str_Entree : app.Str_Entrees);
}

QString exportColumnLine(const Verbaro &app) {
    // Same order as the columns the export reads: mot, def, ref, notes, tag. The tag title has no
    // caption of the dictionary's own and is used as it stands.
    const QStringList titles = {Verbaro::Majuscule(headwordCaption(app)),
                                Verbaro::Majuscule(definitionCaption(app)),
                                Verbaro::Majuscule(orDefault(app.Dico_StrRef, app.Str_References)),
                                Verbaro::Majuscule(orDefault(app.Dico_StrNotes, app.Str_Notes)), app.Str_Tag};
    return QLatin1Char('"') + titles.join(kFieldSeparator) + QLatin1Char('"');
}

QString exportConfirmTitle(const Verbaro &app) {
    return app.Str_ExporterDico + app.Str_Interrogation;  // the question box drops the "&"
}

QString exportConfirmQuestion(const Verbaro &app, qint64 count) {
    return exportCountLine(app, count) + QStringLiteral("\n\n") + app.Msg_InfoExport +
           QStringLiteral("\n\n") + exportColumnLine(app) + QStringLiteral("\n\n") + app.Msg_PressESC;
}

QString exportStopQuestion(const Verbaro &app, qint64 written, qint64 count) {
    // trimmed() removes the five leading spaces of the count line, which would otherwise stand
    // after the slash.
    return QString::number(written) + QStringLiteral(" / ") + exportCountLine(app, count).trimmed() +
           QLatin1Char('\n') + app.Msg_ArreterOperation;
}

QString exportSummary(const Verbaro &app, qint64 count, qint64 unfaithful, const QString &documentsFolder) {
    return exportCountLine(app, count).trimmed() + QStringLiteral("\n\n") + QString::number(unfaithful) +
           QLatin1Char(' ') + app.Msg_ExportInfidele + Verbaro::RetourneValeurPath(documentsFolder);
}

QString exportReport(const Verbaro &app, const QDate &date, const QTime &time, const QString &csvPath,
                     const QStringList &headwords) {
    QString text = reportHeader(app, date, time, csvPath);
    // Each line brings its CR LF in front, so the report ends without one, and an empty list
    // leaves the header alone.
    for (const QString &mot : headwords) text += kCrLf + app.LabelColon(headwordCaption(app)) + mot;
    return text;
}

QString importReportHeader(const Verbaro &app, const QDate &date, const QTime &time, const QString &csvPath) {
    return reportHeader(app, date, time, csvPath);
}

QString importContinueQuestion(const Verbaro &app, qsizetype count) {
    QString text = app.Str_Fichier + QLatin1Char(' ') + Verbaro::Minuscules(app.Str_Contenant) +
                   QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') +
                   Verbaro::Minuscules(app.Str_Definitions) + QStringLiteral(".\n");
    // The warning about possible duplicates concerns dictionaries that accept identical headwords,
    // where the import makes no duplicate test.
    if (app.Dico_EntreesIdentiques)
        text += QLatin1Char('\n') + app.Msg_InfoDoublonsPossibles + QLatin1Char('\n');
    return text + app.Msg_PoursuivreImportation + QLatin1Char('\n') + app.Msg_EscInterrompre;
}

QString importPolicyQuestion(const Verbaro &app) {
    return app.Msg_SiEntreeExiste + QStringLiteral("\n\n") + app.Msg_MiseAJourDef;
}

QString importDuplicateQuestion(const Verbaro &app, const QString &headword) {
    return app.LabelColon(headwordCaption(app)) + headword + QStringLiteral("\n\n") +
           app.Msg_ExisteDejaQueFaire;
}

// The index counts from 0 and names the next record, so it equals the number already handled: at
// index 5 of 20, records 1 to 5 are done and the text starts "5 / 20".
QString importStopQuestion(const Verbaro &app, qsizetype index, qsizetype count) {
    return QString::number(index) + QStringLiteral(" / ") + QString::number(count) + QLatin1Char(' ') +
           app.Str_Entrees + QLatin1Char('\n') + app.Msg_ArreterOperation;
}

QString failureReason(const Verbaro &app, const FailedRecord &failed) {
    switch (failed.reason) {
        case FailedRecord::Reason::FieldCount:
            // Adds the number of fields found, since that is what tells the user how the record is
            // malformed.
            return app.Msg_ImportNombreChamps + QLatin1Char(' ') + QString::number(failed.fieldCount);
        case FailedRecord::Reason::EmptyHeadword:
            return app.Msg_ImportMotVide;
    }
    // Reached for a value outside the enum; a new reason needs its own case above, or its text
    // stays empty.
    return {};
}

// The full record text goes in last, as cut from the file, so the user can find and correct it;
// the rule line then separates this block from the next.
QString failureBlock(const Verbaro &app, const FailedRecord &failed) {
    return kCrLf + Verbaro::Majuscule(definitionCaption(app)) + QStringLiteral(" n° ") +
           QString::number(failed.number) + kCrLf + kCrLf + app.LabelColon(headwordCaption(app)) +
           failed.headword + kCrLf + kCrLf + failureReason(app, failed) + kCrLf + kCrLf +
           app.Str_TexteComplet + failed.recordText + kCrLf + app.Repeat(60, "=");
}

QString failureQuestion(const Verbaro &app, const FailedRecord &failed) {
    // The number shown counts from 1, like the one in the report block, so the two can be matched.
    return app.Msg_OperationImpossible + QStringLiteral("\n\nindex = ") + QString::number(failed.number) +
           QStringLiteral(" | ") + app.LabelColon(headwordCaption(app)) + failed.headword +
           QStringLiteral("\n\n") + failureReason(app, failed) + QStringLiteral("\n\n") +
           app.Msg_PoursuivreImportation;
}

QString noRecordsMessage(const Verbaro &app) {
    return app.Msg_OperationImpossible + QStringLiteral("\n\n 0 ") + Verbaro::Minuscules(app.Str_Definition);
}

QString importStoppedLine(const Verbaro &app, const ImportOutcome &outcome, qsizetype count) {
    // Empty as well when no record is left to name: refusing to go on after record 20 of 20 gives
    // stoppedAt 20, which is not below the count. With stoppedAt 5 the line says 6/20.
    if (!outcome.partial() || outcome.stoppedAt < 0 || outcome.stoppedAt >= count) return {};
    return app.Msg_ImportArrete + QLatin1Char(' ') + QString::number(outcome.stoppedAt + 1) +
           QLatin1Char('/') + QString::number(count) + QLatin1Char('.');
}

QString summaryTitle(const Verbaro &app, const ImportOutcome &outcome, const QString &importCaption) {
    // Tested before the partial mark, so a run that stopped or failed without writing anything
    // does not claim success.
    if (outcome.added + outcome.replaced == 0) return importCaption;
    QString title = app.Msg_OperationReussie;
    // Skipped duplicates do not set the mark: a finished run that added some entries and skipped
    // others has the plain success title.
    if (outcome.skipMark()) title += QLatin1Char(' ') + app.Str_Partiellement;
    return title;
}

QString summaryText(const Verbaro &app, const ImportOutcome &outcome, qsizetype count, bool reportWritten,
                    const QString &reportFolder) {
    // The added and replaced counts are shown even at 0; the skipped and failed ones appear when
    // there are some. All are given against the number of records in the file.
    QString text = countLine(app, outcome.added, count, app.Msg_DefsImportees) + QLatin1Char('\n') +
                   countLine(app, outcome.replaced, count, app.Msg_DefsModifiees);
    if (outcome.skipped > 0)
        text += QLatin1Char('\n') + countLine(app, outcome.skipped, count, app.Msg_DefsPassees);
    if (!outcome.failures.isEmpty())
        text += QLatin1Char('\n') + countLine(app, outcome.failures.size(), count, app.Msg_DefsNonImportees);
    const QString stopped = importStoppedLine(app, outcome, count);
    if (!stopped.isEmpty()) text += QStringLiteral("\n\n") + stopped;
    // reportFolder is read in this case alone, so it has no effect when no report was written.
    if (reportWritten)
        text += QStringLiteral("\n\n") + app.Msg_LogImport + Verbaro::RetourneValeurPath(reportFolder);
    return text;
}

QString reportNotWritten(const Verbaro &app, const QString &reportPath, const QString &reason) {
    // Begins with an empty line so that it can be appended directly to a summary; the path is
    // shown with the separators of the system, backslashes on Windows.
    return QStringLiteral("\n\n") + app.LabelColon(app.Str_Erreur) +
           QDir::toNativeSeparators(reportPath) + QLatin1Char('\n') + reason;
}

}  // namespace dico
