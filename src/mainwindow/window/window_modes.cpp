// The main window's no-dictionary and reading presentations: what each forgets or records of
// the open dictionary, and the control and menu states of mainwindow/logic/window_modes.h.
#include "mainwindow/logic/window_modes.h"

#include <QAction>
#include <QHeaderView>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "dialogs/exportpdf.h"
#include "mainwindow/editor/entry_editor.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"
#include "platform/file_url.h"

namespace {

// Stops the shown entry's sound when it plays, and lets it go.
void releaseSound(Verbaro &app) {
    if (QObject *sound = app.SoundDef.data()) {
        QMetaObject::invokeMethod(sound, "stop");
        sound->deleteLater();
    }
    app.SoundDef = nullptr;
}

// A control about to be hidden or disabled lets go of the keyboard focus when it (or a control
// inside it) holds it: Qt would pass the focus on to the next control, and the entry list takes
// that as a Tab that moves its current row. The mode's own steps then put the focus where it goes.
void letGoOfFocus(const QWidget *control) {
    QWidget *focused = control->window()->focusWidget();
    if (focused && (focused == control || control->isAncestorOf(focused))) focused->clearFocus();
}

}  // namespace

void frmmain::applyControlStates(const std::vector<mainwindow::windowmodes::ControlState> &states) const {
    for (const auto &s : states) {
        QWidget *c = controlNamed(QString::fromLatin1(s.name));
        if (!c) continue;
        switch (s.property) {
            case mainwindow::windowmodes::Property::Visible:
                if (!s.value) letGoOfFocus(c);
                c->setVisible(s.value);
                break;
            case mainwindow::windowmodes::Property::Enabled:
                if (!s.value) letGoOfFocus(c);
                c->setEnabled(s.value);
                break;
            case mainwindow::windowmodes::Property::ReadOnly:
                c->setProperty("readOnly", s.value);
                break;
        }
    }
}

void frmmain::applyMenuStates(const std::vector<mainwindow::windowmodes::MenuState> &states) const {
    for (const auto &s : states) {
        QAction *item = menuItemNamed(QString::fromLatin1(s.name));
        if (!item) continue;
        const bool autoEnableNow = item->property("autoEnable").toBool();
        item->setEnabled(mainwindow::windowmodes::shownEnabled(s, autoEnableNow, item->isEnabled()));
        if (s.autoEnable) item->setProperty("autoEnable", *s.autoEnable);
    }
}

void frmmain::NoDico() {
    Verbaro &app = *App();
    // The PDF export options window was opened for the dictionary that goes. (The properties
    // window, which can hold changes, was let go before the command went this far.)
    if (exportpdf *window = exportpdf::Opened()) window->close();
    app.SaveDefFromVisual = false;
    applyControlStates(mainwindow::windowmodes::noDictionaryFirstControls());

    app.csv.clear();
    app.CurrentID = 0;
    app.CurrentNom.clear();
    app.DicoPathName.clear();
    app.DicoFileName.clear();
    app.DicoDossierImages.clear();
    app.DicoModified = false;
    app.ProprietesDico.clear();
    app.Dico_Header.clear();
    app.Dico_Footer.clear();
    PathDuDico.clear();
    app.DossierDuDico.clear();
    app.LastRequete.clear();
    app.NombreEntrees = 0;
    releaseSound(app);

    // The run's temporary files go while the close command still says a dictionary is open.
    SupprimeTempFiles();
    SupprimeBasicTempFiles();
    SupprimeCkTexte(QStringLiteral("ckVerbaro.txt"));
    app.Session.clear();
    reportedAttachments_.clear();  // the next dictionary's failures are all told
    app.BlobSupprime = false;
    SupprimeHistoriqueDefs();
    SupprimeOpenRecentFav();

    setWindowTitle(QStringLiteral("Verbaro 3"));
    applyMenuStates(mainwindow::windowmodes::noDictionaryMenus());
    PasParTag();
    applyControlStates(mainwindow::windowmodes::noDictionaryControls());

    for (QString *name : {&app.ImgFileNameProv, &app.pdfFileNameProv, &app.SoundFileNameProv,
                          &app.ImgFileName, &app.pdfFileName, &app.SoundFileName})
        name->clear();
    PositionneFrmMain(false);
}

void frmmain::DicoRead() {
    Verbaro &app = *App();
    setWindowTitle(mainwindow::windowmodes::readingTitle(app.Dico_Titre));
    app.SaveDefFromVisual = false;
    app.UnDicoAEteOuvert = true;
    const QString folder = mainwindow::windowmodes::dictionaryFolder(app.DicoPathName, app.DicoFileName);
    PathDuDico = platform::folderUrl(folder);
    app.DossierDuDico = folder;
    Verbaro::UpdateFooter();
    Verbaro::CreerPageFooter();

    content_->setAutoFillBackground(true);
    QPalette back = content_->palette();
    back.setColor(QPalette::Window, Qt::white);
    content_->setPalette(back);

    applyMenuStates(mainwindow::windowmodes::readingMenus(app.ShowFavoris));
    applyControlStates(mainwindow::windowmodes::readingControls(app.Dico_Ajouter));
    entryEditor_.leave();
    mainwindow::setColours(ChampChercher(), "#000000", "#FFFFFE");

    mainwindow::windowmodes::ReadingLayoutInput in;
    in.window = content_->size();
    in.showABC = app.ShowABC;
    in.barWidth = BarreABC()->width();
    in.toolbarHeight = BarreIcones()->height();
    in.bottomBarHeight = BottomBar()->height();
    in.listWidth = ListeMots()->width();
    in.arrowsWidth = UpDownListeMots()->width();
    in.listHeaderHeight = ListeMots()->horizontalHeader()->height();
    const mainwindow::windowmodes::ReadingLayout at = mainwindow::windowmodes::readingLayout(in);
    PlaceControl(QStringLiteral("BarreABC"), at.bar);
    if (at.showBar) BarreABC()->setVisible(true);
    PlaceControl(QStringLiteral("ListeMots"), at.list);
    ListeMots()->setVisible(true);
    PlaceControl(QStringLiteral("UpDownListeMots"), at.arrows);
    PlaceControl(QStringLiteral("HTMLDef"), at.viewer);
    HTMLDef()->setVisible(true);
    HTMLDef()->setFocus();
}
