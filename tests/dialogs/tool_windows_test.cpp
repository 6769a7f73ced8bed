// The find-and-replace dialog's texts and the four tool windows (PDF export options, query,
// quiz editor, distribution): controls, texts, places, open flags, buttons, and nothing cut or
// covered in any interface language.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/verbaro.h"
#include "dialogs/distribuedico.h"
#include "dialogs/exportpdf.h"
#include "dialogs/quizzeditor.h"
#include "dialogs/replacebox.h"
#include "dialogs/requetes.h"
#include "i18n/language_switch.h"
#include "support/layout_check.h"
#include "support/box_reader.h"
#include "support/modal_script.h"
#include "support/wait_until.h"

namespace {

// The caption carries a mnemonic ampersand that the window title must lose: "E&xporter au format
// PDF" is expected as "Exporter au format PDF".
const dialogs::FeatureOpening kOpening{QStringLiteral("Mode rédacteur"), QColor(255, 0, 0),
                                       QStringLiteral("E&xporter au format PDF")};

// Opened() may still return the window just after close(), so this waits for it to become null.
// The result is false if that does not happen, and callers must check it. The window pointer is
// not to be used afterwards.
template <class W>
bool closeAndWait(W *window) {
    window->close();
    return waitUntil([] { return W::Opened() == nullptr; });
}

// Closes the window once it is checked, so that the next Instance() call makes a new one with the
// texts of the language then in force.
template <class W>
void checkLayout(W *window) {
    SCOPED_TRACE(window->objectName().toStdString());
    ExpectNothingCutOrCovered(window);
    EXPECT_TRUE(closeAndWait(window));
}

// Each test gets its own Verbaro, already switched to French (code 1) before its body runs; a test
// that needs another language calls language() before it makes its windows.
class ToolWindows : public ::testing::Test {
protected:
    Verbaro app;
    void SetUp() override { language(1); }
    void language(qint64 code) {
        i18n::SwitchLanguage(app, code);
        app.Langue = code;
        // Written after the switch, so the tests know this text whatever SwitchLanguage leaves
        // there; the quiz editor's version label is compared with it.
        app.NumeroVersion = QStringLiteral("Version 3.0.18");
    }
    // geometry() is relative to the parent widget, so the expected rectangles are in the
    // coordinates of each control's parent.
    static QRect rect(const QWidget *w) { return w->geometry(); }
};

}  // namespace

TEST_F(ToolWindows, ReplaceBoxTextsAndPlaces) {
    app.ShowTooltips = false;  // its tips show whatever the setting
    replacebox *box = replacebox::Instance({});
    EXPECT_TRUE(app.ReplaceboxOpened);
    EXPECT_EQ(box->size(), QSize(576, 160));
    EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Remplacer"));
    EXPECT_EQ(box->LabelChercher->text(), QStringLiteral("Chercher\u00A0:"));
    EXPECT_EQ(box->LabelRemplacerPar->text(), QStringLiteral("Remplacer par\u00A0:"));
    EXPECT_EQ(box->ReplaceAllButton->text(), app.Str_RemplacerTout);
    EXPECT_EQ(box->FermeButton->text(), app.Str_Fermer);
    EXPECT_EQ(box->ReplaceButton->toolTip(),
              app.StrTip_RemplaceUnALaFois + "\n" + app.Msg_SiSelectionRemplace);
    EXPECT_EQ(box->CheckMotEntier->toolTip(), app.StrTip_MotEntier);
    EXPECT_EQ(rect(box->ReplaceButton), QRect(407, 12, 157, 36));
    EXPECT_EQ(rect(box->ChampRemplacerPar), QRect(145, 53, 250, 36));
    EXPECT_EQ(rect(box->CheckMotEntier), QRect(217, 112, 178, 22));
    EXPECT_TRUE(box->ReplaceButton->isDefault());
    // The position counts from 1, and 0 means not found: the C of "un Chat" is the fourth
    // character. Once the case box is ticked, "chat" no longer matches "Chat".
    EXPECT_EQ(box->ChercheSelonCheckCase(QStringLiteral("un Chat"), QStringLiteral("chat")), 4);
    box->CheckCasse->setChecked(true);
    EXPECT_EQ(box->ChercheSelonCheckCase(QStringLiteral("un Chat"), QStringLiteral("chat")), 0);
    // A drag on the background moves the box by the pointer's offset.
    const QPoint before = box->pos();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 20));
    // A move event has no button of its own, hence NoButton first; the left button goes in the set
    // of buttons held down. From 100, 20 to 130, 25 the pointer travels 30, 5, which is how far
    // the box must move.
    QMouseEvent drag(QEvent::MouseMove, QPointF(130, 25), box->mapToGlobal(QPointF(130, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drag);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(130, 25));
    EXPECT_EQ(box->pos(), before + QPoint(30, 5));
    ASSERT_TRUE(closeAndWait(box));
    EXPECT_FALSE(app.ReplaceboxOpened);
}

TEST_F(ToolWindows, ExportOptionsWindowInFrench) {
    app.ShowTooltips = true;
    exportpdf *w = exportpdf::Instance(kOpening);
    EXPECT_TRUE(app.ExportPDFOpened);
    EXPECT_EQ(w->size(), QSize(600, 600));
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Exporter au format PDF"));
    EXPECT_EQ(w->BoutonExporter->text(), QStringLiteral(" &Exporter ce dico"));
    EXPECT_EQ(w->BoutonExporter->toolTip(), app.Str_ExporterPDF);
    EXPECT_EQ(w->BoutonAnnuler->text(), QStringLiteral(" Annuler"));
    EXPECT_EQ(w->BoutonAnnuler->toolTip(), app.StrTip_Annuler);
    // isVisibleTo tells whether the button would show along with its window, so a hidden button is
    // detected even if the window itself is not on screen. Its place is still checked, as the
    // right margin mirrors it.
    EXPECT_FALSE(w->BoutonAide->isVisibleTo(w));
    EXPECT_EQ(rect(w->BoutonAide), QRect(15, 560, 44, 30));
    EXPECT_EQ(rect(w->CanvasVerbaro), QRect(517, 5, 78, 23));
    EXPECT_EQ(w->BoutonExporter->y(), 558);
    EXPECT_EQ(w->BoutonExporter->height(), 32);
    // The widths from the captions' lengths, widened where the icon would cut the caption; the
    // right margin equals the Help button's left one.
    EXPECT_GE(w->BoutonExporter->width(), 145);
    EXPECT_GE(w->BoutonAnnuler->width(), 80);
    // The buttons are laid out from the right edge, so a wider caption pushes them left. With
    // Export at its least width of 145, it starts at 440 and Cancel must end at 425.
    EXPECT_EQ(w->BoutonExporter->x() + w->BoutonExporter->width(), 600 - 15);
    EXPECT_EQ(w->BoutonAnnuler->x() + w->BoutonAnnuler->width(), w->BoutonExporter->x() - 15);
    EXPECT_EQ(w->CheckGrayscale->text(), QStringLiteral("PDF en nuances de gris (noir et blanc)"));
    EXPECT_EQ(w->LabelNomFichierPDF->text(), QStringLiteral("Nom à donner au fichier PDF"));
    EXPECT_EQ(w->LabelVersion->text(), kOpening.versionText);
    EXPECT_EQ(w->LabelVersion->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Showing it again brings the same window back.
    EXPECT_EQ(exportpdf::Instance(kOpening), w);

    // Export: the window is closed (flag cleared) when the export is asked for.
    bool openWhenAsked = true;
    QObject::connect(w, &exportpdf::exportRequested, [&] { openWhenAsked = app.ExportPDFOpened; });
    QSignalSpy asked(w, &exportpdf::exportRequested);
    w->BoutonExporter->click();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(openWhenAsked);
    EXPECT_TRUE(waitUntil([] { return exportpdf::Opened() == nullptr; }));
    EXPECT_FALSE(app.ExportPDFOpened);
}

// Every caption of the options window follows the interface language, the options and the
// file name's label included; the title is the menu item's caption in that language.
TEST_F(ToolWindows, ExportOptionsWindowTextsFollowTheInterfaceLanguage) {
    // A null caption stands for one compared with the program's own string table instead: Cancel
    // without its ampersand, Export with it, both after a leading space.
    const struct {
        qint64 code;
        const char *label, *grey, *lowest, *cancel, *exporter;
    } cases[] = {
        {1, "Nom à donner au fichier PDF", "PDF en nuances de gris (noir et blanc)", "PDF en qualité minimum",
         " Annuler", " &Exporter ce dico"},
        {2, "Name to give the PDF file", "PDF in shades of grey (black and white)", "PDF in lowest quality",
         " Cancel", " &Export this dict"},
        {3, "Name der PDF-Datei", "PDF in Graustufen (schwarz-weiß)", "PDF in niedrigster Qualität", nullptr,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        language(c.code);
        // Built after language(), because the menu caption it copies changes with the language.
        const dialogs::FeatureOpening opening{kOpening.versionText, kOpening.versionColour,
                                              app.Str_ExporterPDF};
        exportpdf *w = exportpdf::Instance(opening);
        EXPECT_EQ(w->windowTitle(), Verbaro::EnleveEsperluette(app.Str_ExporterPDF));
        EXPECT_EQ(w->LabelNomFichierPDF->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(w->CheckGrayscale->text(), QString::fromUtf8(c.grey));
        EXPECT_EQ(w->CheckLowquality->text(), QString::fromUtf8(c.lowest));
        EXPECT_EQ(w->BoutonAnnuler->text(),
                  c.cancel ? QString::fromUtf8(c.cancel)
                           : QLatin1Char(' ') + Verbaro::EnleveEsperluette(app.Str_Annuler));
        EXPECT_EQ(w->BoutonExporter->text(),
                  c.exporter ? QString::fromUtf8(c.exporter) : QLatin1Char(' ') + app.Str_ExporterDico);
        // Instance() gives back a window that is still open, so a window left over here would show
        // the previous language's captions to the next pass; hence an ASSERT.
        ASSERT_TRUE(closeAndWait(w));
    }
}

// Cancel sends cancelled once, while the close box sends neither signal. Both clear the open flag
// at once, before the wait for the window to go.
TEST_F(ToolWindows, CancelAndTheCloseBoxExportNothing) {
    for (bool cancel : {true, false}) {
        exportpdf *w = exportpdf::Instance(kOpening);
        QSignalSpy asked(w, &exportpdf::exportRequested);
        QSignalSpy cancelled(w, &exportpdf::cancelled);
        if (cancel)
            w->BoutonAnnuler->click();
        else
            w->close();
        EXPECT_EQ(asked.count(), 0);
        EXPECT_EQ(cancelled.count(), cancel ? 1 : 0);
        EXPECT_FALSE(app.ExportPDFOpened);
        ASSERT_TRUE(waitUntil([] { return exportpdf::Opened() == nullptr; }));
    }
}

// Without tooltips no button has one; the captions and places are the same.
TEST_F(ToolWindows, TooltipsOff) {
    // Set before the windows are made, as in the other tests that depend on the setting.
    app.ShowTooltips = false;
    exportpdf *pdf = exportpdf::Instance(kOpening);
    requetes *query = requetes::Instance(kOpening);
    for (QToolButton *b : {pdf->BoutonExporter, pdf->BoutonAnnuler, pdf->BoutonAide, query->BoutonSauver,
                           query->BoutonAnnuler, query->BoutonAide})
        EXPECT_TRUE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(pdf->BoutonExporter->text(), QStringLiteral(" &Exporter ce dico"));
    EXPECT_EQ(query->BoutonSauver->text(), app.Str_Enregistrer);
    EXPECT_TRUE(closeAndWait(pdf));
    EXPECT_TRUE(closeAndWait(query));
}

// The query window's Save says that queries are not offered, with the SQLite notes, then closes.
TEST_F(ToolWindows, QuerySaveSaysItIsNotAvailable) {
    app.ShowTooltips = true;
    requetes *w = requetes::Instance(
        {QStringLiteral("Version 3.0.18"), QColor(255, 0, 0), QStringLiteral("Créer u&ne requête")});
    EXPECT_TRUE(app.RequetesOpened);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Créer une requête"));
    EXPECT_EQ(w->BoutonSauver->text(), QStringLiteral("&Enregistrer"));
    EXPECT_EQ(w->BoutonSauver->toolTip(), QStringLiteral("Enregistre cette requête"));
    // As designed, but widened to the left where the icon leaves its caption too little room.
    EXPECT_EQ(rect(w->BoutonSauver).bottomRight(), QRect(482, 550, 106, 30).bottomRight());
    EXPECT_EQ(rect(w->BoutonAnnuler).bottomRight(), QRect(356, 550, 89, 30).bottomRight());
    EXPECT_LE(rect(w->BoutonSauver).width(), 110);
    EXPECT_TRUE(w->BoutonAide->isVisibleTo(w));
    EXPECT_EQ(w->LabelVersion->text(), QStringLiteral("Version 3.0.18"));
    EXPECT_EQ(w->LabelVersion->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QString shown;
    // The script has to exist before the click, because the message box is modal and the click
    // returns only once the box has been accepted. That is also why the text can be read on the
    // next lines.
    testsupport::Script script({testsupport::Script::on<QMessageBox>([&](QMessageBox *box) {
        shown = box->text();
        box->accept();
    })});
    w->BoutonSauver->click();
    EXPECT_EQ(shown, QStringLiteral("Créer une requête\n\n") + app.Msg_OptionIndisponible +
                         QStringLiteral("\nVoir optimisation des requêtes SQLITE :\n"
                                        "https://www.sqlite.org/optoverview.html"));
    // The flag is already clear when the click returns; the window object itself may take longer
    // to go.
    EXPECT_FALSE(app.RequetesOpened);
    EXPECT_TRUE(waitUntil([] { return requetes::Opened() == nullptr; }));
}

// The quiz editor and the distribution window: their own titles in every language, Save and
// Cancel close them, Help opens their page.
TEST_F(ToolWindows, QuizEditorAndDistributionWindows) {
    language(2);
    // Both windows receive the PDF export caption in their opening, yet must show their own
    // titles, so the caption is not what names them.
    quizzeditor *quiz = quizzeditor::Instance(kOpening);
    distribuedico *bundle = distribuedico::Instance(kOpening);
    EXPECT_TRUE(app.QuizzEditorOpened);
    EXPECT_TRUE(app.DistribueDicoOpened);
    EXPECT_EQ(quiz->windowTitle(), QStringLiteral("Quizz Editor"));
    EXPECT_EQ(bundle->windowTitle(), QStringLiteral("Dico Packaging"));
    EXPECT_EQ(quiz->BoutonSauver->text(), app.Str_Enregistrer);
    // No leading space here, unlike the Cancel button of the export window.
    EXPECT_EQ(quiz->BoutonAnnuler->text(), Verbaro::EnleveEsperluette(app.Str_Annuler));
    EXPECT_EQ(quiz->LabelVersion->text(), app.NumeroVersion);  // not the editor-mode notice
    {
        // The pages are delivered beside the program, not beside the tests: the box that says
        // so names the page asked for.
        testsupport::BoxReader box;
        quiz->BoutonAide->click();
        EXPECT_TRUE(box.text.contains(QStringLiteral("doc/en/quizz.html"))) << box.text.toStdString();
        bundle->BoutonAide->click();
        EXPECT_TRUE(box.text.contains(QStringLiteral("doc/en/bundle.html"))) << box.text.toStdString();
        EXPECT_EQ(box.count, 2);
    }
    // One window is closed by Save and the other by Cancel, and each flag must be clear as soon as
    // the clicks return.
    quiz->BoutonSauver->click();
    bundle->BoutonAnnuler->click();
    EXPECT_FALSE(app.QuizzEditorOpened);
    EXPECT_FALSE(app.DistribueDicoOpened);
    EXPECT_TRUE(waitUntil([] { return !quizzeditor::Opened() && !distribuedico::Opened(); }));
}

TEST_F(ToolWindows, NothingIsCutOrCoveredInAnyLanguage) {
    // One table file can serve several language codes, so the codes of all the tables are gathered
    // first. A language added to the tables is then checked without a change here.
    std::vector<qint64> codes;
    for (const i18n::TableFile &table : i18n::TableFiles())
        codes.insert(codes.end(), table.codes.begin(), table.codes.end());
    for (qint64 code : codes) {
        SCOPED_TRACE(code);
        // The switch comes before the windows are made, and each checkLayout closes its window, so
        // no window carries over from one language to the next.
        language(code);
        checkLayout(replacebox::Instance({}));
        checkLayout(exportpdf::Instance(kOpening));
        checkLayout(requetes::Instance(kOpening));
        checkLayout(quizzeditor::Instance(kOpening));
        checkLayout(distribuedico::Instance(kOpening));
    }
}
