#pragma once
// The application object: the one instance of Verbaro, reached through App(). It holds the
// interface texts of the current language, the program settings, the open dictionary's
// connection and options, the entry on show, the lists and histories, and one open flag
// per secondary window. Every part reads and writes these members directly.
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/database.h"

class QIODevice;

class Verbaro : public QObject {
    Q_OBJECT
public:
    Verbaro();
    ~Verbaro() override;
    Verbaro(const Verbaro &) = delete;
    Verbaro &operator=(const Verbaro &) = delete;

    // ---- Version ----------------------------------------------------------------------
    static constexpr int MajorVersion = VERBARO_VERSION_MAJOR;
    static constexpr int MinorVersion = VERBARO_VERSION_MINOR;
    static constexpr int BugVersion = VERBARO_VERSION_PATCH;

    // ---- Interface texts (one member per key of text_keys.def) ------------------------
#define VERBARO_TEXT_KEY(name) QString name;
#include "i18n/text_keys.def"
#undef VERBARO_TEXT_KEY

    // ---- Program settings, in the order of the settings file --------------------------
    qint64 Langue = 0;
    QString DicosPath;
    QString ThisDicoPath;
    bool OpenThisDico = false;
    QString BackupPath;
    qint64 NombreCopies = 0;
    bool BackupAuto = false;
    QString PlayerAudio;
    bool SaveListeWidth = false;
    bool ShowABC = false;
    bool SavePositions = false;
    bool ShowTooltips = false;
    bool ShowFavoris = false;
    qint64 ListeWidth = 220;
    qint64 Largeur = 0;
    qint64 Hauteur = 0;
    qint64 PositionLeft = 0;
    qint64 PositionTop = 0;
    bool PleinEcran = false;
    bool ShowHistoriqueDefs = false;
    bool LienExterne = false;
    bool ChoixModeVisuel = false;
    bool ChoixDefSansClic = false;
    QString Path_wkhtmltopdf;

    // ---- Open dictionary and list state -----------------------------------------------
    std::unique_ptr<platform::Database> DB;  // null when no dictionary is open
    QString DicoPathName;
    QString DicoFileName;
    QString DossierDuDico;
    QString DicoDossierImages;
    QString ProprietesDico;
    bool DicoModified = false;
    bool UnDicoAEteOuvert = false;
    bool NouveauDic = false;
    bool Redacteur = false;
    QString Session;
    QString LastRequete;          // list clause with "?" placeholders
    QVariantList LastRequeteArgs;  // the values bound to LastRequete's placeholders
    QString RequeteParDefaut;
    qint64 NombreEntrees = 0;
    bool ABC = false;
    QString csv;

    // ---- Entry on show and its attachments --------------------------------------------
    qint64 CurrentID = 0;
    QString CurrentNom;
    QString ImgFileName;
    QString SoundFileName;
    QString pdfFileName;
    QString ImgFileNameProv;
    QString SoundFileNameProv;
    QString pdfFileNameProv;
    QPointer<QObject> SoundDef;         // the sound opened for playback, owned by the window side
    std::unique_ptr<QIODevice> SoundBS;  // stream of a sound being attached or written out
    std::unique_ptr<QIODevice> pdfBS;    // stream of a PDF being attached or written out
    qint64 HyperLInk_ID = 0;

    // ---- Editing hand-over -------------------------------------------------------------
    qint64 MemoFocus = 0;
    QString MemoSelText;
    QString cssHTML;
    bool ckDataFound = false;
    QString ckFolderNewDic;  // the "ckeditor" folder beside the program; empty when not found

    // ---- Lists and histories ----------------------------------------------------------
    QStringList Favoris;
    std::array<std::array<QString, 9>, 2> HistoriqueDefs;  // [0][i] entry ID, [1][i] caption

    // ---- Run state ---------------------------------------------------------------------
    QString NumeroVersion;
    QString SlashSeparator;
    std::unique_ptr<QLockFile> mMUtex;
    QString PDFCurrentFolder;
    QString ImageCurrentFolder;
    QString SonCurrentFolder;

    // ---- Open-window flags --------------------------------------------------------------
    bool CreerDicoOpened = false;
    bool ConfigureOpened = false;
    bool RequetesOpened = false;
    bool ExportPDFOpened = false;
    bool DistribueDicoOpened = false;
    bool QuizzEditorOpened = false;
    bool InputboxOpened = false;
    bool InfoboxOpened = false;
    bool AskboxOpened = false;
    bool ReplaceboxOpened = false;
    bool InputlangueOpened = false;

    // ---- Open dictionary's options (record positions 1-68, then three more) -----------
#define VERBARO_DICO_OPTION_Text QString
#define VERBARO_DICO_OPTION_Integer qint64
#define VERBARO_DICO_OPTION_Boolean bool
#define VERBARO_DICO_OPTION(pos, kind, name, def) VERBARO_DICO_OPTION_##kind name{};
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    QString Dico_Description;
    QString Dico_Footer;
    qint64 Dico_GetScreen = 1;

    // ======================================================================================
    // Shared operations. Each group is kept together; new declarations go in their group.
    // ======================================================================================

    // ---- Application object and shared services ---------------------------------------

    // ---- Interface languages ----------------------------------------------------------

    // ---- Dictionary files ---------------------------------------------------------------
    // Settings that keep existing dictionaries readable: the key every dictionary file is
    // encrypted with (handed to the engine as "aes256:" + DicoKey) and the editor password a
    // new or reset dictionary receives. Secrets: never logged, shown or pre-filled.
    QString DicoKey = QStringLiteral("Ko92=Vb615?xhgTRunbowlers$\u00e0+z");
    QString PassRedacteurParDefaut = QStringLiteral("kalvetro");
    // The product web site named in the reference text of every properties row.
    QString SiteWebAdresse = QStringLiteral("https://www.verbaro.org");
    QString SiteWebNom = QStringLiteral("www.verbaro.org");
};

// The application object; null before it is created and after it is destroyed.
Verbaro *App();
