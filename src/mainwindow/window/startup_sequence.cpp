// The main window's opening: the program's whole start-up, in its fixed order. The settings
// are read before the interface language is applied, the texts exist before the window copies
// them, the first-start question comes before a delivered dictionary is installed, and that
// one is installed before the start dictionary is reopened, last, in the window already shown.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "app/opening_marker.h"
#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/settings_ui.h"
#include "app/widgets/window_helpers.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/copies/delivered_dictionary.h"
#include "dictionary/file/recent_dictionaries.h"
#include "dictionary/journal_roads.h"
#include "mainwindow/frmmain.h"
#include "platform/special_folders.h"

QString &frmmain::deliveredFolder() {
    static QString folder;
    return folder;
}

void frmmain::Event_Open() {
    traceHandler(__func__);
    Verbaro *app = App();
    quitAtStart_ = false;

    // The title-bar buttons (close, resize, maximise, minimise, full screen) are the window's
    // own from its construction.
    app->NumeroVersion = QStringLiteral("Version %1.%2.%3")
                             .arg(Verbaro::MajorVersion)
                             .arg(Verbaro::MinorVersion)
                             .arg(Verbaro::BugVersion);
    LabelVersion()->setText(app->NumeroVersion);

    // Settings: English texts and the defaults first, then the file. A file that cannot be
    // read is left as it is; the defaults hold in memory.
    Verbaro::TraduisStr(2);
    const Verbaro::SettingsRead read = Verbaro::ReadSettingsFile();
    PremiereFois = read == Verbaro::SettingsRead::FirstStart;
    Verbaro::TraduisStr(app->Langue);
    if (read == Verbaro::SettingsRead::ReadError) ShowSettingsReadError();

    NoDico();
    loadRecentDictionaryList();
    placeAtStart();

    setWindowTitle(QStringLiteral("Verbaro 3"));
    Traduis();
    // The per-language character tables are constant data (Modules): nothing to fill.

    if (PremiereFois) {
        const qint64 code = inputlangue::ShowPrompt(QString());
        if (code < 1) {
            quitAtStart_ = true;  // the program ends without going further
            return;
        }
        app->Langue = code;
        Verbaro::TraduisStr(code);
        Traduis();
        PremiereFois = false;
    }

    // What an earlier run's trial of a journal's roads, or its record of a file open for
    // writing, left when it was ended part-way.
    dico::takeUpJournalLeftovers();
    installDeliveredDictionary();
    // The window is on screen, laid out and painted, before the start dictionary opens, whatever
    // its size: a long opening shows its progress in it.
    show();
    {
        const app::LongRun showing(this);
        QCoreApplication::processEvents();
    }
    openStartDictionary();
}

// The recent-dictionaries list from its file; paths that lead nowhere are dropped (the file is
// rewritten without them). A file that cannot be read gives an empty list and stays as it is.
void frmmain::loadRecentDictionaryList() {
    Verbaro *app = App();
    const dico::LoadResult loaded = dico::loadRecentDictionaries(dico::recentDictionariesFilePath());
    app->Favoris = loaded.paths;
    Q_EMIT app->FavorisChanged();
    const bool enabled = app->ShowFavoris && !app->Favoris.isEmpty();
    for (QAction *item : {MIHistoriqueDico()->menuAction(), FavorisSeparator(), MIViderHistorique()}) {
        item->setProperty("autoEnable", enabled);
        item->setEnabled(enabled);
    }
}

// The settings' window height is that of the window's content, below the menu bar.
int frmmain::menuBarHeight() const { return menuBar() ? menuBar()->sizeHint().height() : 0; }

// Size from the settings, then the place (or maximised); the controls follow their anchors.
void frmmain::placeAtStart() {
    const Verbaro *app = App();
    const int menuHeight = menuBarHeight();
    resize(int(app->Largeur), int(app->Hauteur) + menuHeight);
    PositionneFrmMain(true);
}

void frmmain::installDeliveredDictionary() {
    Verbaro *app = App();
    dico::DeliveredPlaces places;
    places.programFolder =
        deliveredFolder().isEmpty() ? QCoreApplication::applicationDirPath() : deliveredFolder();
    places.dicosPath = app->DicosPath;
    places.documents = platform::specialFolder(platform::SpecialFolder::Documents);
    // A new user's home may not have its documents folder yet: it is where the sample goes.
    if (!places.documents.isEmpty()) QDir().mkpath(places.documents);
    places.desktop = platform::specialFolder(platform::SpecialFolder::Desktop);
    places.recordFile = dico::deliveredRecordPath();
    dico::DeliveredInstall done;
    {
        const app::LongRun copying(this);  // the pictures are copied item by item
        done = dico::installDeliveredDictionary(places);
    }

    if (!done.name.isEmpty()) {
        app->DossierDuDico =
            QDir::toNativeSeparators(QDir(places.programFolder).absolutePath() + QLatin1Char('/'));
        app->DicoDossierImages = done.picturesName;
    }
    if (done.outcome == dico::DeliveredInstall::Outcome::Installed) {
        app->ThisDicoPath = done.installedPath;
        app->OpenThisDico = true;
        Verbaro::SauveParametres();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    if (done.editorModeOn()) Verbaro::EnModeAdmin(true);
}

// The dictionary the settings ask to open at start, without entering it in the recent list.
void frmmain::openStartDictionary() {
    Verbaro *app = App();
    if (!app->OpenThisDico) return;
    const QString path = app->ThisDicoPath;
    const QFileInfo file(path);
    if (!path.trimmed().isEmpty() && file.exists() && !file.isDir()) {
        // The last start ended while it opened this file: it is opened again only when the
        // user asks; otherwise the marker stays and the next start asks again.
        if (app::leftOpeningMarker() == path &&
            askbox::ShowPrompt(app->Str_OuvrirDicoParDefaut,
                               app->Msg_OuvertureInachevee + QLatin1Char('\n') + app->LabelColon(app->Str_Fichier) + path,
                               app->Str_Oui, app->Str_Non, QString(), QString(), 0, 210) != 1)
            return;
        app::writeOpeningMarker(path);
        OpenThisOne(path, path, false);
        app::removeOpeningMarker();
        return;
    }
    infobox::ShowPrompt(app->Str_OuvrirDicoParDefaut, app->Msg_OperationImpossible + QLatin1Char('\n') +
                                                          path + QStringLiteral(" -> ") +
                                                          app->Msg_FichierIntrouvable);
    // A path that names nothing at all leaves editor mode as it was.
    if (!path.trimmed().isEmpty()) Verbaro::EnModeAdmin(true);
    app->OpenThisDico = false;
    app->ThisDicoPath.clear();
}
