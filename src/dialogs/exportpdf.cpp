/*
 * Builds the modeless options window for a PDF export on the shared tool-window frame, then lays
 * out its bottom buttons again from their caption widths. At most one window counts as open,
 * because the guarded pointer is read through a check that ignores a hidden one. Export hides the
 * window, emits the request and only then closes, which schedules the deletion.
 */
#include "dialogs/exportpdf.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"

namespace {
QPointer<exportpdf> g_window;
}  // namespace

exportpdf::exportpdf(const dialogs::FeatureOpening &opening, QWidget *parent)
    : FeatureWindow(QStringLiteral("Exporter au format PDF"), &Verbaro::ExportPDFOpened, "export.html",
                    opening, parent) {
    setObjectName(QStringLiteral("exportpdf"));
    BoutonExporter =
        AddBevel("BoutonExporter", {450, 550, 130, 30}, "pdf_20_20", QStringLiteral("Exporter   "));
    // Help is created but hidden in this window; the layout still uses its left edge as the margin
    // for Export.
    AddFrameControls({324, 550, 110, 30}, false);
    CheckGrayscale = new QCheckBox(QStringLiteral("PDF en nuances de gris (noir et blanc)"), this);
    CheckGrayscale->setObjectName(QStringLiteral("CheckGrayscale"));
    CheckGrayscale->setGeometry(20, 104, 473, 22);
    CheckLowquality = new QCheckBox(QStringLiteral("PDF en qualité minimum"), this);
    CheckLowquality->setObjectName(QStringLiteral("CheckLowquality"));
    CheckLowquality->setGeometry(20, 149, 315, 22);
    TextFieldNomFichierPDF = new QLineEdit(this);
    TextFieldNomFichierPDF->setObjectName(QStringLiteral("TextFieldNomFichierPDF"));
    TextFieldNomFichierPDF->setGeometry(31, 48, 400, 34);
    TextFieldNomFichierPDF->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    // One pixel less high than designed: the field below starts at 48.
    LabelNomFichierPDF = AddLabel(QStringLiteral("LabelNomFichierPDF"), {31, 29, 400, 19}, Qt::black);
    LabelNomFichierPDF->setWordWrap(false);
    LabelNomFichierPDF->setText(QStringLiteral("Nom à donner au fichier PDF"));
    LabelNomFichierPDF->setFocusPolicy(Qt::NoFocus);
    setTabOrder(BoutonExporter, BoutonAnnuler);
    setTabOrder(BoutonAnnuler, CheckGrayscale);
    setTabOrder(CheckGrayscale, CheckLowquality);
    setTabOrder(CheckLowquality, TextFieldNomFichierPDF);
    connect(BoutonExporter, &QToolButton::clicked, this, &exportpdf::BoutonExporter_Action);

    // Texts must be set before the layout runs, because the button widths are derived from the
    // captions.
    OpenFrame();
    setWindowTitle(Verbaro::EnleveEsperluette(opening.itemCaption));
    Traduis();
    DimensionneEtPositionne();
}

exportpdf *exportpdf::Instance(const dialogs::FeatureOpening &opening) {
    // Closing only schedules the deletion, so the pointer can still hold a hidden window for a
    // moment. OpenOne reuses whatever is not null and would show a window about to be deleted.
    if (!Opened()) g_window = nullptr;  // one closed a moment ago is on its way out: a new one
    return dialogs::OpenOne(g_window, [&] { return new exportpdf(opening, FindMainWindow()); });
}

exportpdf *exportpdf::Opened() { return g_window && !g_window->isHidden() ? g_window.data() : nullptr; }

void exportpdf::Traduis() {
    const Verbaro *app = App();
    TraduisFrame();
    BoutonExporter->setText(app->Str_ExporterDico);
    BoutonExporter->setToolTip(Verbaro::Tip(app->Str_ExporterPDF));
    CheckGrayscale->setText(app->Str_PDFNuancesGris);
    CheckLowquality->setText(app->Str_PDFQualiteMinimum);
    LabelNomFichierPDF->setText(app->Str_NomFichierPDF);
    ShowVersion(opening_.versionText);
}

// Anchors the controls to the right and bottom edges. In a window 600 pixels high, a button 32
// high goes to y 558, which leaves 10 pixels below it.
void exportpdf::DimensionneEtPositionne() {
    const int w = width(), h = height();
    CanvasVerbaro->move(w - (CanvasVerbaro->width() + 5), 5);
    BoutonAide->resize(BoutonAide->width(), 30);
    BoutonAnnuler->resize(BoutonAnnuler->width(), 32);
    BoutonExporter->resize(BoutonExporter->width(), 32);
    for (QToolButton *b : {BoutonAide, BoutonAnnuler, BoutonExporter})
        b->move(b->x(), h - (b->height() + 10));
    // Has to come before Export is placed, since this x of 15 is also the right margin: an Export
    // 130 wide in a window 600 wide lands at x 455. Cancel is then placed from Export's new
    // position.
    BoutonAide->setGeometry(15, BoutonAide->y(), 44, BoutonAide->height());
    for (QToolButton *b : {BoutonAnnuler, BoutonExporter}) {
        LargeurBevelBouton(b);
        // The width from the caption's length leaves the icon no room in some languages.
        b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
    }
    BoutonExporter->move(w - (BoutonExporter->width() + BoutonAide->x()), BoutonExporter->y());
    BoutonAnnuler->move(BoutonExporter->x() - (BoutonAnnuler->width() + 15), BoutonAnnuler->y());
}

// Closed first (its flag cleared), then the export runs to its end before this returns.
void exportpdf::BoutonExporter_Action() {
    // Hiding clears the open flag through the hide event and makes Opened() return none while the
    // listeners run. The close comes last because it is what schedules this object's deletion.
    hide();
    Q_EMIT exportRequested();
    close();
}
