#pragma once
// The texts of the CSV export and import: questions, summaries and the report files, composed
// from the interface texts so that they can be checked without showing them. Texts shown on
// screen use "\n"; the report files use CR LF.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include "dictionary/csv/csv_import.h"

class Verbaro;

namespace dico {

inline constexpr char kImportReportName[] = "verbaro_import.log";
inline constexpr char kExportReportName[] = "verbaro_export.log";

// The date of the texts people read: day/month/year ("17/12/2026").
QString dayMonthYear(const QDate &date);

// The captions of the text fields: the dictionary's own caption when it has one.
QString headwordCaption(const Verbaro &app);
QString definitionCaption(const Verbaro &app);

// ---- Export ---------------------------------------------------------------------------------
// "     N entries" (five spaces in front), singular for 0 and 1.
QString exportCountLine(const Verbaro &app, qint64 count);
// The column titles laid out like a record of the file.
QString exportColumnLine(const Verbaro &app);
QString exportConfirmTitle(const Verbaro &app);
QString exportConfirmQuestion(const Verbaro &app, qint64 count);
// The question after Esc: "written / N entries" and whether to stop.
QString exportStopQuestion(const Verbaro &app, qint64 written, qint64 count);
// The box shown after an export that holds entries an import would not give back exactly.
QString exportSummary(const Verbaro &app, qint64 count, qint64 unfaithful, const QString &documentsFolder);
// The export report: header, rule line, then one line per such entry (headword caption, " : ",
// the headword).
QString exportReport(const Verbaro &app, const QDate &date, const QTime &time, const QString &csvPath,
                     const QStringList &headwords);

// ---- Import ---------------------------------------------------------------------------------
// The report header: "Verbaro | date time | path", CR LF, the rule line.
QString importReportHeader(const Verbaro &app, const QDate &date, const QTime &time, const QString &csvPath);
QString importContinueQuestion(const Verbaro &app, qsizetype count);
QString importPolicyQuestion(const Verbaro &app);
QString importDuplicateQuestion(const Verbaro &app, const QString &headword);
QString importStopQuestion(const Verbaro &app, qsizetype index, qsizetype count);
// Why a record was not imported, one line.
QString failureReason(const Verbaro &app, const FailedRecord &failed);
// The block a failed record adds to the report (begins with CR LF, ends with the rule line).
QString failureBlock(const Verbaro &app, const FailedRecord &failed);
QString failureQuestion(const Verbaro &app, const FailedRecord &failed);
// The message for a file that holds no record.
QString noRecordsMessage(const Verbaro &app);
// "Import stopped before record N/count.", for a run that ended before record N; empty when
// the run went to its end.
QString importStoppedLine(const Verbaro &app, const ImportOutcome &outcome, qsizetype count);
// The summary's title: success, "partially" when the run ended early or left records out; a
// run that added and changed nothing is titled by the command's caption alone.
QString summaryTitle(const Verbaro &app, const ImportOutcome &outcome, const QString &importCaption);
// The counts, where the run stopped, and the report note when the report file was written
// (`reportFolder` is then the folder of the report file, "Nil" when there is none).
QString summaryText(const Verbaro &app, const ImportOutcome &outcome, qsizetype count, bool reportWritten,
                    const QString &reportFolder);
// What a summary adds when its report file could not be written: an empty line, the file's
// path and the system's reason.
QString reportNotWritten(const Verbaro &app, const QString &reportPath, const QString &reason);

}  // namespace dico
