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

#include "app/list_clause.h"
#include "platform/database.h"
#include "platform/desktop.h"

class QDateTime;
class QIODevice;
class QSize;
class QUrl;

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
#include "app/text_keys.def"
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
    qint64 DicoOpeningNumber = 0;  // counts the openings: a file reopened or restored is a new one
    QString DicoFileName;
    QString DossierDuDico;
    QString DicoDossierImages;
    QString ProprietesDico;
    bool DicoModified = false;
    bool UnDicoAEteOuvert = false;
    bool NouveauDic = false;
    bool Redacteur = false;
    QString Session;
    dico::ListClause LastRequete;  // the list's active clause with its values; empty: none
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
    QPointer<QObject> SoundDef;          // the sound opened for playback, owned by the window side
    std::unique_ptr<QIODevice> SoundBS;  // stream of a sound being attached or written out
    std::unique_ptr<QIODevice> pdfBS;    // stream of a PDF being attached or written out
    qint64 HyperLInk_ID = 0;
    bool BlobSupprime = false;  // an attachment was removed from the open dictionary

    // ---- Editing hand-over -------------------------------------------------------------
    qint64 MemoFocus = 0;
    QString MemoSelText;
    QString cssHTML;
    bool ckDataFound = false;
    QString ckFolderNewDic;          // the "ckeditor" folder beside the program; empty when not found
    bool SaveDefFromVisual = false;  // the rich-text editor's hand-over saves the entry

    // ---- Lists and histories ----------------------------------------------------------
    QStringList Favoris;
    std::array<std::array<QString, 9>, 2> HistoriqueDefs;  // [0][i] entry ID, [1][i] caption

    // ---- Run state ---------------------------------------------------------------------
    QString NumeroVersion;
    QString SlashSeparator;
    std::unique_ptr<QLockFile> mMUtex;
    QString SettingsFailureTold;  // the last failed settings save that was said (SaveSettings)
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
    QString Dico_Header;  // the HTML header part of the open dictionary's pages
    QString Dico_Footer;
    qint64 Dico_GetScreen = 1;

    // ======================================================================================
    // Shared operations. Each group is kept together; new declarations go in their group.
    // ======================================================================================

    // ---- Application object and shared services ---------------------------------------
    // Application events (bodies in app/widgets: they show the refusal box and close windows).
    // Event_Open takes the single-instance lock; false when another copy runs, after the
    // refusal message has been shown: the program then ends with exit code 0.
    bool Event_Open();
    // Closes every window still open (last first), the database, and releases the lock.
    void Event_Close();

    // Settings file (verbaro.cfg in the "verbaro" folder of the configuration folder).
    enum class SettingsRead { FirstStart, Read, ReadError };
    static QString SettingsFilePath();
    // Applies the defaults, then reads the file by its line rules. ReadError leaves the
    // defaults in place and the file untouched. screen: the size of the main screen.
    static SettingsRead ReadSettingsFile(const QString &path, const QSize &screen);
    static SettingsRead ReadSettingsFile();  // the real file and the primary screen
    // Writes all 24 values atomically; on failure returns false with the reason in error: the
    // file or folder that could not be written, then why, in the interface's own words where it
    // has them (a full disk, no right to write), else the system's.
    static bool WriteSettingsFile(const QString &path, QString *error = nullptr);
    // Writes the settings file at path and gives what the user is to be told: nothing after a
    // save that succeeded, nor after one that failed as the save before it did (a failure is
    // said once until a save succeeds: the list's width saves at each move); else that the
    // settings could not be kept, what to do, and why.
    struct SettingsSave {
        bool saved = false;
        QString notice;  // empty: nothing to say
    };
    SettingsSave SaveSettings(const QString &path);
    // Writes the settings file; a failure is shown in the message box (body in app/widgets).
    static bool SauveParametres();
    static void ValeursParDefaut();
    static qint64 TesteInteger(const QString &text, qint64 min, qint64 max, qint64 defaultValue);
    static bool TesteBoolean(const QString &text, bool defaultValue);
    static bool StrToBool(const QString &text);
    static QString TestePath(const QString &path);

    // Run id, temporary names and page files. Temporary files live in the user's private
    // temporary folder (platform/temp_folder.h); names here are plain file names in it.
    static QString RunIdFor(const QDateTime &when);
    static void AssigneSession();
    static QString AssigneTempName(const QString &extension, qint64 number);
    static QString AssigneTempHtmlPdf(const QString &extension, qint64 number);
    static bool CreerPageHtml(const QString &fileName, const QString &html);
    static void UpdateFooter();
    static bool CreerPageFooter();
    static QString ExtToHttp(const QString &text);
    static void InitialiseRequeteDefaut();
    static void CreerPageHeader();

    // Text helpers.
    static QString RetourneValeurPath(const QString &path);  // empty path: "Nil"
    static QString EnleveEsperluette(const QString &text);
    // "<label>: " with the interface language's own colon (Str_DeuxPoints): "Erreur : ",
    // "Error: ".
    QString LabelColon(const QString &label) const;
    // Why the desktop did not open `url`, in the interface's language, naming it.
    QString OpenRefusalText(platform::OpenRefusal refusal, const QUrl &url) const;
    // Opens `url` with the desktop's default application; false, with the reason in `error`.
    bool OpenOnDesktop(const QUrl &url, QString *error) const;
    static QString Tip(const QString &text);
    static QString Minuscules(const QString &text);
    static QString TitleCaseFirstWord(const QString &text);
    static QString EnleveBalisesHTML(const QString &text);
    static QString Majuscule(const QString &text);
    static QString VerifieNomFichier(const QString &text);
    QString Repeat(qint64 count, const QString &text) const;
    bool FontAvailable(const QString &fontName) const;

    // Editor mode: sets Redacteur and emits editorModeChanged, which the main window follows.
    static void EnModeAdmin(bool on);
    // Help and contact pages, file errors. The first two have their bodies in app/widgets
    // (they show boxes).
    static void AfficheAide(const QString &title, const QString &page);
    static void ContactEnLigne();
    static QString MakerSiteAddress();  // App()->SiteWebAdresse, ending with "/"
    static QUrl HelpPageUrl(const QString &page);
    // The help page's file in the program folder's "doc": the language's own, or the English
    // one when the language has none.
    static QString HelpPagePath(const QString &programFolder, qint64 langue, const QString &page);
    static QUrl ContactPageUrl();
    // The message for a failed file operation; errorCode as given by platform/file_errors.h:
    // Msg_ErreurCopie, then FileErrorDetail.
    static QString AfficheErreurFolderItem(qint64 errorCode);
    // What the code says went wrong (a full disk, a missing folder, ...), or its number.
    static QString FileErrorDetail(qint64 errorCode);

    // Recently opened dictionaries (bodies in dictionary/recent_dictionaries.cpp):
    // UpdateFavoris puts the dictionary file first in Favoris, dropping other entries equal to
    // path; SupprimeUnFavori removes the last entry equal to path (none: nothing changes). Each
    // change emits FavorisChanged and rewrites favoris.cfg at once; false, with the reason in
    // error, when the file could not be written (the list keeps its new state) or, for
    // UpdateFavoris, when file is empty or its path holds a line end (the list is left as it
    // was).
    static bool UpdateFavoris(const QString &path, const QString &file, QString *error = nullptr);
    static bool SupprimeUnFavori(const QString &path, QString *error = nullptr);
Q_SIGNALS:
    void FavorisChanged();  // Favoris changed: the recent-dictionaries submenu follows it
    // EnModeAdmin ran: the version label and the editor-mode commands of the main window follow
    // it (sent at each call, also when the mode stays as it was).
    void editorModeChanged(bool on);

public:
    // ---- Interface languages ----------------------------------------------------------
    // Switches every interface text of App() to the language code (any code outside 1-19
    // counts as English). Stores no code and re-labels no window.
    static void TraduisStr(qint64 code);
    // Sets Str_MotAbout, Str_MotAboutAscii, Str_DateCreation and Str_Auteur of App() for the
    // language code.
    static void TraduisAPropos(qint64 code);
    // Help, rich-text editor and web codes of a language code.
    static QString CodeAide(qint64 code);
    static QString CodeAideCkEditor(qint64 code);
    static QString CodeWeb(qint64 code);

    // ---- Dictionary files ---------------------------------------------------------------
    // Settings that keep existing dictionaries readable: the key every dictionary file is
    // encrypted with (handed to the engine as "aes256:" + DicoKey) and the editor password a
    // new or reset dictionary receives. Secrets: never logged, shown or pre-filled.
    QString DicoKey = QStringLiteral("Ko92=Vb615?xhgTRunbowlers$\u00e0+z");
    QString PassRedacteurParDefaut = QStringLiteral("kalvetro");
    // The product web site: the address of its pages (help, contact, the link in the reference
    // text of every properties row) and the name its links show.
    QString SiteWebAdresse = QStringLiteral("https://verbaro.example/");
    QString SiteWebNom = QStringLiteral("verbaro.example");
};

// The application object; null before it is created and after it is destroyed.
Verbaro *App();
