#pragma once
// The PDF export options window, between the command that exports the listed entries to PDF
// and the export itself: a file name and two options that nothing reads yet, Export (which
// closes the window and asks for the export) and Cancel.
#include "dialogs/feature_window.h"

class QCheckBox;
class QLineEdit;

class exportpdf : public dialogs::FeatureWindow {
    Q_OBJECT
public:
    // The open window brought to the front, or a new one opened.
    static exportpdf *Instance(const dialogs::FeatureOpening &opening);
    // The window while it is open (shown); none once it was closed.
    static exportpdf *Opened();

    void Traduis();
    // Sizes and places of the buttons and the logo.
    void DimensionneEtPositionne();
    void BoutonExporter_Action();

    QToolButton *BoutonExporter;
    QCheckBox *CheckGrayscale;
    QCheckBox *CheckLowquality;
    QLineEdit *TextFieldNomFichierPDF;
    QLabel *LabelNomFichierPDF;

Q_SIGNALS:
    // Export closed the window: the listed entries are to be exported now.
    void exportRequested();

private:
    exportpdf(const dialogs::FeatureOpening &opening, QWidget *parent);
};
