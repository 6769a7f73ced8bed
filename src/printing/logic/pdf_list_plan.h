#pragma once
// What the PDF of the listed entries does once its body pages are written (writeListBody): the
// box told first (an entry that could not be read, or one too large for a PDF alone), the PDFs
// to make, one per body page, and the question asked before several are made; then the PDFs made
// one after the other, the first opened once all are made, and the words that say where they
// were saved. The window asks, converts and shows; these functions decide.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "printing/logic/pdf_list_body.h"

class Verbaro;

namespace printing {

struct ListPdfPlan {
    QString notice;        // told before anything is converted; empty: nothing to tell
    QStringList pdfNames;  // the PDFs to make, one per body page in order; empty: none
    QString question;      // asked before they are made (several PDFs); empty: made at once
};

// The plan for a list written as `body`, whose PDF is named `pdfName` (pdfFileName): a list
// made or stopped at an unreadable entry converts its body pages, one under `pdfName`, several
// under their part names (pdfPartName) once the user says yes; a list stopped at an entry too
// large alone converts the entries before it; a list the user stopped converts nothing.
ListPdfPlan planListPdf(const Verbaro &app, const ListBody &body, const QString &pdfName);

struct ListPdfsMade {
    QStringList paths;   // the PDFs made, in order
    bool whole = false;  // every part was made: the first is then to be opened
};

// Makes the `parts` PDFs one after the other: `make` converts the part of that number (from 1)
// and gives the path of the PDF made, or nothing when it was not (it told why). The run stops at
// the first part not made.
ListPdfsMade makeListPdfs(int parts, const std::function<std::optional<QString>(int number)> &make);

// Where the PDFs made were saved, told when the desktop did not show the first: the one PDF's
// path, or the folder of the parts with the first and the last of their names.
QString listSavedText(const Verbaro &app, const QStringList &paths);

}  // namespace printing
