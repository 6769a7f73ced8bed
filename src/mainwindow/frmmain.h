#pragma once
// The main window: the open dictionary's list, definition page, search bar, toolbar and entry
// editor. Its definition is split by concern: structure and lifecycle (frmmain.cpp), the
// controls of each area (controls_*.cpp), the menu bar and its commands (menus.cpp,
// menu_commands.cpp), the control handlers of each area (handlers_*.cpp) and the methods of
// each subsystem (methods_*.cpp). Logic that needs no widget lives in mainwindow/logic.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

#include "controls/dialix_ctl.h"
#include "controls/pane_content_wait.h"
#include "controls/quillet.h"
#include "controls/updown_arrows.h"
#include "dictionary/copies/backup.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/window_hooks.h"
#include "links/kept_linker.h"
#include "links/logic/outside_address.h"
#include "mainwindow/editor/entry_editor.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "mainwindow/logic/frmmain_state.h"
#include "mainwindow/logic/keys.h"
#include "mainwindow/logic/window_layout.h"
#include "mainwindow/logic/window_modes.h"
#include "mainwindow/page/logic/reported_once.h"
#include "mainwindow/window/segmented_bar.h"
#include "pages/field_limits.h"
#include "pages/page_preparation.h"
#include "platform/widgets/htmlviewer.h"

class QMenu;
class QAction;
namespace dico {
struct CsvWindowHooks;
enum class AttachmentKind;
}  // namespace dico
namespace dialogs {
struct FeatureOpening;
}
class QPainter;

class frmmain : public QMainWindow, public mainwindow::FrmMainState {
    Q_OBJECT
public:
    using KeyStroke = mainwindow::KeyStroke;

    explicit frmmain(QWidget *parent = nullptr);
    ~frmmain() override;

    // The one main window: the existing one, or a new one that is built, opened and shown;
    // null when its opening ended the program.
    static frmmain *instance();
    // The existing main window, null when none exists; never creates one.
    static frmmain *existing();

    // Every handler and window event reports its name here as it starts (tests listen).
    static std::function<void(const char *)> &handlerTrace();

    // ---- Structure ---------------------------------------------------------------------
    void Layout();
    void CreateControls();
    void AddMenuHandlers();

    // Control lookup by name, null for a name the window does not hold or another kind. A text
    // field whose filling the showing left until it is asked for is filled first.
    QWidget *controlNamed(const QString &name) const;
    template <class T>
    T *control(const QString &name) const {
        return qobject_cast<T *>(controlNamed(name));
    }
    QStringList controlNames() const { return controlOrder_; }

    // Moves a control to a rectangle in its parent's coordinates; its anchors then act from
    // there when the window is resized.
    void PlaceControl(const QString &name, const QRect &rectInParent);
    // The same with new anchors ("LTRB" letters).
    void PlaceControl(const QString &name, const QRect &rectInParent, const char *anchors);
    // Locks or frees a control's bottom edge from its parent's, from where it stands now; its
    // other anchors stay.
    void setBottomAnchor(const QString &name, bool locked);
    // Puts a control back where the window's design places it at its parent's current size,
    // with its design anchors.
    void RestoreDesignPlace(const QString &name);
    // The size of the window's content, in which the controls are placed.
    int contentWidth() const;
    int contentHeight() const;

    // Sets control and menu item states in list order (mainwindow/logic/window_modes.h).
    void applyControlStates(const std::vector<mainwindow::windowmodes::ControlState> &states) const;
    void applyMenuStates(const std::vector<mainwindow::windowmodes::MenuState> &states) const;

    mainwindow::EntryListModel *listModel() const { return listModel_; }

    // ---- Control accessors of the public controls -----------------------------------------
#define FRMMAIN_CONTROL_Public(name, type) \
    type *name() const { return control<type>(QStringLiteral(#name)); }
#define FRMMAIN_CONTROL_Private(name, type)
#define FRMMAIN_CONTROL(name, type, scope) FRMMAIN_CONTROL_##scope(name, type)
#include "mainwindow/controls.def"
#undef FRMMAIN_CONTROL
#undef FRMMAIN_CONTROL_Public
#undef FRMMAIN_CONTROL_Private

    // ---- Menu item accessors -----------------------------------------------------------
    QMenu *menuNamed(const QString &name) const;
    QAction *menuItemNamed(const QString &name) const;  // commands, separators, submenus' actions
    // One accessor per item of the bar (mainwindow/logic/menu_table.cpp), named after it: the
    // menus and submenus as menus, the commands and separators as actions.
    // clang-format off
#define FRMMAIN_MENU(name) \
    QMenu *name() const { return menuNamed(QStringLiteral(#name)); }
#define FRMMAIN_ITEM(name) \
    QAction *name() const { return menuItemNamed(QStringLiteral(#name)); }
    FRMMAIN_MENU(MnuDicos); FRMMAIN_ITEM(MINew); FRMMAIN_ITEM(MIOPen); FRMMAIN_MENU(MIHistoriqueDico);
    FRMMAIN_ITEM(FavorisSeparator); FRMMAIN_ITEM(MIViderHistorique); FRMMAIN_ITEM(MISauverSous);
    FRMMAIN_ITEM(UntitledSeparator0); FRMMAIN_ITEM(MIViderDico); FRMMAIN_ITEM(MISupprimerDico);
    FRMMAIN_ITEM(UntitledSeparator1); FRMMAIN_MENU(MIImporter); FRMMAIN_ITEM(MnuImportCSV);
    FRMMAIN_ITEM(Exportercedico); FRMMAIN_ITEM(ExporterPDF); FRMMAIN_ITEM(MIDistribuerCeDico);
    FRMMAIN_ITEM(UntitledSeparator2); FRMMAIN_ITEM(MIImprimer); FRMMAIN_ITEM(UntitledSeparator3);
    FRMMAIN_ITEM(MIClose); FRMMAIN_ITEM(UntitledSeparator4); FRMMAIN_ITEM(MIDicosDisposSurLeWeb);
    FRMMAIN_ITEM(UntitledSeparator5); FRMMAIN_ITEM(MIQuit);
    FRMMAIN_MENU(MnuDefinitions); FRMMAIN_ITEM(MIInsert); FRMMAIN_ITEM(MIEdit); FRMMAIN_ITEM(MIDuplicate);
    FRMMAIN_ITEM(MIDelete); FRMMAIN_ITEM(MIDeleteMore); FRMMAIN_ITEM(UntitledSeparator6);
    FRMMAIN_ITEM(MIImprimerDefinition); FRMMAIN_ITEM(MIAfficherDansNavigateur); FRMMAIN_ITEM(MIDefPDF);
    FRMMAIN_ITEM(UntitledSeparator7); FRMMAIN_ITEM(MIRecherche); FRMMAIN_ITEM(MIRefresh);
    FRMMAIN_ITEM(SeparatorDefinir); FRMMAIN_ITEM(MIDefinirCommeFavori); FRMMAIN_ITEM(SeparatorFavorisDefs);
    FRMMAIN_ITEM(SeparatorEffacerDef); FRMMAIN_ITEM(MIEffacerFavoris);
    FRMMAIN_MENU(MnuNavigation); FRMMAIN_ITEM(MINext); FRMMAIN_ITEM(MIPrior); FRMMAIN_ITEM(UntitledSeparator8);
    FRMMAIN_ITEM(MIFirst); FRMMAIN_ITEM(MILast); FRMMAIN_ITEM(UntitledSeparator); FRMMAIN_ITEM(HistoriqueSeparator);
    FRMMAIN_ITEM(MIRecharger); FRMMAIN_ITEM(HistoriqueDefsSeparator); FRMMAIN_ITEM(MIViderHistoriqueDef);
    FRMMAIN_MENU(MnuOutils); FRMMAIN_ITEM(MITools); FRMMAIN_ITEM(MnuTableCaracteres);
    FRMMAIN_ITEM(UntitledSeparator9); FRMMAIN_ITEM(MIModifierProprietes); FRMMAIN_ITEM(MIOptimisation);
    FRMMAIN_ITEM(AfficheInvisibles); FRMMAIN_ITEM(AfficheVisibles); FRMMAIN_ITEM(UntitledSeparator14);
    FRMMAIN_ITEM(MICreerRequete); FRMMAIN_ITEM(MIOuvrirRequete); FRMMAIN_ITEM(MIEnregistrerRequete);
    FRMMAIN_ITEM(UntitledSeparator10); FRMMAIN_ITEM(MIBackup); FRMMAIN_ITEM(MIRecuperer);
    FRMMAIN_ITEM(SeparatorRedacteur); FRMMAIN_ITEM(MIRedacteur);
    FRMMAIN_MENU(MnuAide); FRMMAIN_ITEM(MISommaire); FRMMAIN_ITEM(UntitledSeparator11);
    FRMMAIN_ITEM(MIVerbaroOnline); FRMMAIN_ITEM(UntitledSeparator12); FRMMAIN_ITEM(MIAbout);
#undef FRMMAIN_MENU
#undef FRMMAIN_ITEM
    // clang-format on

    // ---- Window events -------------------------------------------------------------------
    virtual void Event_Open();
    virtual void Event_Close();
    virtual void Event_Resized();
    virtual bool Event_CancelClose(bool appQuitting);
    virtual bool Event_KeyDown(const KeyStroke &key);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_Activate();
    virtual void Event_EnableMenuItems();
    virtual void Event_Maximize();
    virtual void Event_Minimize();
    virtual void Event_Restore();

    // ---- Control handlers: entry fields (headword, memos, tag, tag colours) --------------
    virtual void ChampMot_GotFocus(QLineEdit *field);
    virtual bool ChampMot_KeyDown(QLineEdit *field, const KeyStroke &key);
    virtual bool ChampMot_ConstructContextualMenu(QLineEdit *field, QMenu *base, int x, int y);
    virtual bool ChampMot_ContextualMenuAction(QLineEdit *field, QAction *chosen);
    virtual void ChampMot_SelChange(QLineEdit *field);
    virtual bool ChampMot_MouseDown(QLineEdit *field, int x, int y);
    virtual void MemoDef_GotFocus(QPlainTextEdit *field);
    virtual bool MemoDef_KeyDown(QPlainTextEdit *field, const KeyStroke &key);
    virtual bool MemoDef_ConstructContextualMenu(QPlainTextEdit *field, QMenu *base, int x, int y);
    virtual bool MemoDef_ContextualMenuAction(QPlainTextEdit *field, QAction *chosen);
    virtual void MemoDef_SelChange(QPlainTextEdit *field);
    virtual bool MemoDef_MouseDown(QPlainTextEdit *field, int x, int y);
    virtual void MemoDef_MouseExit(QPlainTextEdit *field);
    virtual void MemoRef_GotFocus(QPlainTextEdit *field);
    virtual bool MemoRef_KeyDown(QPlainTextEdit *field, const KeyStroke &key);
    virtual bool MemoRef_ConstructContextualMenu(QPlainTextEdit *field, QMenu *base, int x, int y);
    virtual bool MemoRef_ContextualMenuAction(QPlainTextEdit *field, QAction *chosen);
    virtual void MemoRef_SelChange(QPlainTextEdit *field);
    virtual bool MemoRef_MouseDown(QPlainTextEdit *field, int x, int y);
    virtual void MemoRef_MouseExit(QPlainTextEdit *field);
    virtual void MemoNotes_GotFocus(QPlainTextEdit *field);
    virtual bool MemoNotes_KeyDown(QPlainTextEdit *field, const KeyStroke &key);
    virtual bool MemoNotes_ConstructContextualMenu(QPlainTextEdit *field, QMenu *base, int x, int y);
    virtual bool MemoNotes_ContextualMenuAction(QPlainTextEdit *field, QAction *chosen);
    virtual void MemoNotes_SelChange(QPlainTextEdit *field);
    virtual bool MemoNotes_MouseDown(QPlainTextEdit *field, int x, int y);
    virtual void MemoNotes_MouseExit(QPlainTextEdit *field);
    virtual void BarreABC_Action(mainwindow::SegmentedBar *bar, int index);
    // Attachment buttons.
    virtual void OpenImage_Action(QToolButton *button);
    virtual void DeleteImage_Action(QToolButton *button);
    virtual void OpenSon_Action(QToolButton *button);
    virtual void DeleteSon_Action(QToolButton *button);
    virtual void JoueSon_Action(QToolButton *button);
    virtual void ArretSon_Action(QToolButton *button);
    virtual void AffichePDF_Action(QToolButton *button);
    virtual void SaveImage_Action(QToolButton *button);
    virtual void DeletePDF_Action(QToolButton *button);
    virtual void OpenPDF_Action(QToolButton *button);
    virtual void SaveSon_Action(QToolButton *button);
    virtual void SavePDF_Action(QToolButton *button);
    // Tag field and tag-colour buttons.
    virtual bool ChampTag_KeyDown(QLineEdit *field, const KeyStroke &key);
    virtual void ChampTag_TextChange(QLineEdit *field);
    virtual void ChampTag_GotFocus(QLineEdit *field);
    virtual bool ChampTag_ConstructContextualMenu(QLineEdit *field, QMenu *base, int x, int y);
    virtual bool ChampTag_ContextualMenuAction(QLineEdit *field, QAction *chosen);
    virtual void ChampTag_SelChange(QLineEdit *field);
    virtual bool ChampTag_MouseDown(QLineEdit *field, int x, int y);
#define FRMMAIN_PICKCOLOR_HANDLERS(n)                               \
    virtual void PickColorTag##n##_Action(QToolButton *button);     \
    virtual void PickColorTag##n##_MouseEnter(QToolButton *button); \
    virtual void PickColorTag##n##_MouseExit(QToolButton *button);
    FRMMAIN_PICKCOLOR_HANDLERS(9)
    FRMMAIN_PICKCOLOR_HANDLERS(3)
    FRMMAIN_PICKCOLOR_HANDLERS(8)
    FRMMAIN_PICKCOLOR_HANDLERS(7)
    FRMMAIN_PICKCOLOR_HANDLERS(6)
    FRMMAIN_PICKCOLOR_HANDLERS(2)
    FRMMAIN_PICKCOLOR_HANDLERS(5)
    FRMMAIN_PICKCOLOR_HANDLERS(1)
    FRMMAIN_PICKCOLOR_HANDLERS(4)
#undef FRMMAIN_PICKCOLOR_HANDLERS

    // ---- Control handlers: search options and logo -------------------------------------
    virtual void CheckNotes_Action(QCheckBox *box);
    virtual void RadioContenant_Action(QRadioButton *button);
    virtual void CheckReferences_Action(QCheckBox *box);
    virtual void RadioIdentiques_Action(QRadioButton *button);
    virtual void CheckDefinitions_Action(QCheckBox *box);
    virtual void CheckMots_Action(QCheckBox *box);
    virtual void RadioCommencantPar_Action(QRadioButton *button);
    virtual bool CanvasVerbaro_MouseDown(QLabel *canvas, int x, int y);
    virtual void CanvasVerbaro_MouseEnter(QLabel *canvas);
    virtual void CanvasVerbaro_MouseExit(QLabel *canvas);
    virtual bool TextFieldTag_KeyDown(QLineEdit *field, const KeyStroke &key);
    virtual void RadioParTag_Action(QRadioButton *button);
    virtual void ComboBoxTag_Change(QComboBox *list);

    // ---- Control handlers: toolbar and definition viewer --------------------------------
    virtual void ChampChercher_TextChange(QLineEdit *field);
    virtual bool ChampChercher_KeyDown(QLineEdit *field, const KeyStroke &key);
    virtual void ChampChercher_GotFocus(QLineEdit *field);
    virtual void BoutonChercher_Action(QToolButton *button);
    virtual void BoutonRefresh_Action(QToolButton *button);
    virtual void BoutonNouveau_Action(QToolButton *button);
    virtual void BoutonOuvrir_Action(QToolButton *button);
    virtual void BoutonSauver_Action(QToolButton *button);
    virtual void BoutonImprimer_Action(QToolButton *button);
    virtual void BoutonNaviguer_Action(QToolButton *button);
    virtual void BoutonConfigurer_Action(QToolButton *button);
    virtual void BoutonFirst_Action(QToolButton *button);
    virtual void BoutonPrevious_Action(QToolButton *button);
    virtual void BoutonNext_Action(QToolButton *button);
    virtual void BoutonLast_Action(QToolButton *button);
    virtual void BoutonAjouter_Action(QToolButton *button);
    virtual void BoutonDupliquer_Action(QToolButton *button);
    virtual void BoutonModifier_Action(QToolButton *button);
    virtual void BoutonSupprimer_Action(QToolButton *button);
    virtual void BoutonFindInDef_Action(QToolButton *button);
    virtual void BoutonRechargerDef_Action(QToolButton *button);
    virtual void HTMLDef_DocumentComplete(platform::HTMLViewer *viewer, const QString &url);
    virtual void HTMLDef_StatusChanged(platform::HTMLViewer *viewer, const QString &status);
    virtual bool HTMLDef_KeyDown(platform::HTMLViewer *viewer, const KeyStroke &key);
    virtual bool HTMLDef_CancelLoad(platform::HTMLViewer *viewer, const QString &url);
    virtual void HTMLDef_TitleChanged(platform::HTMLViewer *viewer, const QString &title);

    // ---- Control handlers: edit buttons and HTML editing toolbar -----------------------
    virtual void BoutonAnnuler_Action(QPushButton *button);
    virtual void BoutonEnregistrer_Action(QPushButton *button);
    virtual bool BoutonEnregistrer_MouseDown(QPushButton *button, int x, int y);
    virtual void PushButtonVisuel_Action(QPushButton *button);
    virtual void PushButtonTexte_Action(QPushButton *button);
    virtual void RadioEditNotes_Action(QRadioButton *button);
    virtual void RadioEditRef_Action(QRadioButton *button);
    virtual void RadioEditDef_Action(QRadioButton *button);
    virtual void TextFieldDefautHTML_GotFocus(QLineEdit *field);
    virtual void PopupBalises_Change(QComboBox *menu);
    virtual void BoutonSaveAndNext_Action(QPushButton *button);
    virtual bool BoutonSaveAndNext_MouseDown(QPushButton *button, int x, int y);
    virtual void BoutonDuplicateAgain_Action(QPushButton *button);

    // ---- Control handlers: entry list ----------------------------------------------------
    virtual void ListeMots_Open(QTableView *list);
    virtual bool ListeMots_MouseWheel(QTableView *list, int x, int y, int deltaX, int deltaY);
    virtual bool ListeMots_HeaderPressed(QTableView *list, int column);
    virtual bool ListeMots_SortColumn(QTableView *list, int column);
    // Painting hooks: g is clipped to the cell with (0, 0) at its top-left corner. The text
    // hook may set g's pen colour: the list then draws the text in that colour.
    virtual bool ListeMots_CellTextPaint(QTableView *list, QPainter *g, int row, int column, int x, int y);
    virtual bool ListeMots_CellBackgroundPaint(QTableView *list, QPainter *g, int row, int column);
    virtual void ListeMots_DoubleClick(QTableView *list);
    virtual bool ListeMots_CellClick(QTableView *list, int row, int column, int x, int y);
    virtual void ListeMots_Change(QTableView *list);
    virtual bool ListeMots_KeyDown(QTableView *list, const KeyStroke &key);
    virtual void UpDownListeMots_Up(controls::UpDownArrows *arrows);
    virtual void UpDownListeMots_Down(controls::UpDownArrows *arrows);

    // ---- Control handlers: find, replace and insert buttons; rich-text panes ------------
    virtual void BoutonRechercherDef_Action(QToolButton *button);
    virtual void BoutonRemplacerDef_Action(QToolButton *button);
    virtual void BoutonRechercherRef_Action(QToolButton *button);
    virtual void BoutonRechercherNotes_Action(QToolButton *button);
    virtual void BoutonRemplacerRef_Action(QToolButton *button);
    virtual void BoutonRemplacerNotes_Action(QToolButton *button);
    virtual void BoutonInsererligneDef_Action(QToolButton *button);
    virtual void BoutonInsererimageDef_Action(QToolButton *button);
    virtual void MemoNotesHTML_ckDataChanged(QWidget *pane, const QString &html);
    virtual void MemoNotesHTML_ckError(QWidget *pane, const QString &message);
    virtual bool MemoNotesHTML_KeyDown(QWidget *pane, const KeyStroke &key);
    virtual void MemoRefHTML_ckDataChanged(QWidget *pane, const QString &html);
    virtual void MemoRefHTML_ckError(QWidget *pane, const QString &message);
    virtual bool MemoRefHTML_KeyDown(QWidget *pane, const KeyStroke &key);
    virtual void MemoDefHTML_ckDataChanged(QWidget *pane, const QString &html);
    virtual void MemoDefHTML_ckError(QWidget *pane, const QString &message);
    virtual bool MemoDefHTML_KeyDown(QWidget *pane, const KeyStroke &key);

    // ---- Menu command handlers -------------------------------------------------------------
    virtual bool _MIQuit_Action();
    virtual bool _MIAbout_Action();
    virtual bool _MIViderHistoriqueDef_Action();
    virtual bool _MIOpen_Action();
    virtual bool _MISommaire_Action();
    virtual bool _MIVerbaroOnline_Action();
    virtual bool _MIDicosDisposSurLeWeb_Action();
    virtual bool _MINew_Action();
    virtual bool _MIInsert_Action();
    virtual bool _MITools_Action();
    virtual bool _MIClose_Action();
    virtual bool _MIDelete_Action();
    virtual bool _MIEdit_Action();
    virtual bool _MIRefresh_Action();
    virtual bool _MIFirst_Action();
    virtual bool _MIPrior_Action();
    virtual bool _MINext_Action();
    virtual bool _MILast_Action();
    virtual bool _MIViderDico_Action();
    virtual bool _MIDuplicate_Action();
    virtual bool _MIImprimerDefinition_Action();
    virtual bool _MIImprimer_Action();
    virtual bool _MIBackup_Action();
    virtual bool _MIDistribuerCeDico_Action();
    virtual bool _MISupprimerDico_Action();
    virtual bool _MnuImportCSV_Action();
    virtual bool _Exportercedico_Action();
    virtual bool _MISauverSous_Action();
    virtual bool _MnuTableCaracteres_Action();
    virtual bool _MICreerRequete_Action();
    virtual bool _MIEnregistrerRequete_Action();
    virtual bool _MIModifierProprietes_Action();
    virtual bool _MIOuvrirRequete_Action();
    virtual bool _MIRecuperer_Action();
    virtual bool _MIRedacteur_Action();
    virtual bool _MIAfficherDansNavigateur_Action();
    virtual bool _MIDeleteMore_Action();
    virtual bool _MIRecherche_Action();
    virtual bool _MIViderHistorique_Action();
    virtual bool _MIEffacerFavoris_Action();
    virtual bool _MIDefinirCommeFavori_Action();
    virtual bool _MIRecharger_Action();
    virtual bool _MIOptimisation_Action();
    virtual bool _MIDefPDF_Action();
    virtual bool _ExporterPDF_Action();
    virtual bool _AfficheInvisibles_Action();
    virtual bool _AfficheVisibles_Action();

    // The binding table of the menu commands: item name and handler, in registration order.
    struct MenuBinding {
        const char *item;
        bool (frmmain::*handler)();
    };
    static const std::vector<MenuBinding> &menuBindings();

    // ---- Methods ---------------------------------------------------------------------------
    virtual bool isConnected();
    virtual void RemplitListe(const QString &prefix, bool emptyFirst, const dico::ListClause &clause,
                              bool unused);
    virtual void AfficheDef();
    virtual void NoDico();
    virtual void ModifieDef();
    virtual void DicoRead();
    virtual void RefreshDico(qint64 entryId);
    virtual QString EncodeJPG(const QImage &picture);
    virtual QString EncodePNG(const QImage &picture);
    virtual QImage ResizeToFit(const QImage &picture, qint64 width, qint64 height);
    virtual void SupprimeTempFiles();
    virtual void ShowPDF(bool editing);
    virtual bool CopyFileOrFolder(const QString &source, const QString &destination);
    virtual void CreateDico();
    virtual void OpenDico(bool restore);
    virtual void PrintThisDef();
    // Makes a backup copy of the open dictionary (dico::BackupDico).
    virtual dico::BackupOutcome BackupDico(bool silent);
    virtual void OpenThisOne(const QString &path, const QString &file, bool addToRecent);
    virtual void VideHistorique();
    virtual void SupprimeFavorisFile();
    virtual void PlaySound(bool editing);
    virtual void AssigneLargeurListe(qint64 width);
    virtual void Traduis();
    virtual void ReinitialiseOptionsDico(qint64 firstPosition);
    virtual void PasParTag();
    virtual bool VerifieSiMemeMot(const QString &headword);
    virtual void ImporteDefs();
    virtual QString Aujourdhui();
    virtual qint64 ReduisTag(qint64 tag);
    virtual void AfficheDansNavigateur();
    virtual void DeselectionBarreABC();
    virtual void AssigneProprietesDuDico();
    virtual void SupprimeTheseTempFiles(qint64 entryId);
    virtual void RenameTheseTempFiles(qint64 entryId);
    virtual void SupprimeBasicTempFiles();
    virtual QString HyperLiens(const QString &definition, qint64 entryId);
    virtual void SupprimeHistoriqueDefs();
    virtual void SupprimeEntreeDef(qint64 entryId);
    virtual void AfficheFavorisDefs();
    virtual void SupprimeOpenRecentFav();
    virtual void SupprimeOpenRecentDef();
    virtual void ModeTexte();
    virtual void ModeVisuel();
    virtual QString RetourneTailleImg(const QImage &picture, qint64 widthLimit, qint64 heightLimit,
                                      qint64 divisor);
    virtual void DicoEdit(qint64 mode);
    virtual void SupprimeImage();
    virtual QString LiensImgEnAbsolu(const QString &html);
    virtual QString LiensImgEnRelatif(const QString &html);
    virtual void AssigneIdlinkColors();
    virtual QString SupprimeSelection(const QString &text, qint64 start, qint64 length);
    virtual void InitialiseBarreABC(qint64 language);
    virtual void RemplitFullListe();
    virtual void ClicBarreABC(qint64 index, const QString &title, qint64 rowToSelect);
    virtual void AfficheCetteDef(const QString &query);
    virtual void SaveSizeDico();
    virtual void BackupleDico();
    virtual void AssigneLabels();
    virtual bool BarreABCSelected(qint64 entryId);
    virtual void FocusSurLaLigne(qint64 entryId);
    virtual bool BarreABCisON();
    virtual void HTMLtoPDF(const QString &sourcePage, bool wholeList, qint64 entryId);
    virtual void SupprimeCeFichierTmp(const QString &fileName);
    virtual QString HTMLforPrinting(qint64 entryId, const QString &pictureSource, const QString &headword,
                                    const QString &pictureSize, const QString &pictureAlign,
                                    const QString &definition, const QString &references,
                                    const QString &notes, bool alignedPicture);
    virtual QString CSSforPrinting(const QString &pictureAlign, bool pdfBody);
    virtual QString InsereDefDico(qint64 entryId, qint64 position);
    virtual QString HTMLforPDF(qint64 entryId, const QString &pictureSource, const QString &headword,
                               const QString &pictureSize, const QString &pictureAlign,
                               const QString &definition, const QString &references, const QString &notes,
                               bool pdfBody, qint64 position);
    virtual QString CSSforCover(const QString &width, const QString &height);
    virtual bool TesteWkHtmlToPdf();
    virtual QString RetourneTailleImgPDF(const QImage &picture, qint64 a, qint64 b, qint64 c);
    virtual QString DarkestColor(const QString &a, const QString &b);
    virtual QString LightestColor(const QString &a, const QString &b);
    virtual void ChercheOccurenceDef();
    virtual void NextOccurenceDef();
    virtual void PreviousOccurenceDef();
    virtual void RemplaceOccurenceDef();
    virtual void ChercheOccurenceRef();
    virtual void ChercheOccurenceNotes();
    virtual void NextOccurenceRef();
    virtual void NextOccurenceNotes();
    virtual void PreviousOccurenceRef();
    virtual void PreviousOccurenceNotes();
    virtual void RemplaceOccurenceRef();
    virtual void RemplaceOccurenceNotes();
    virtual void FermeDico();
    virtual QString FaisLienSiNecessaire(const QString &text);
    virtual void AssigneUndo(qint64 field);
    virtual void AssigneRedo(qint64 field);
    virtual void AssigneUndoLess(qint64 field);
    virtual void AnnuleSaisie(qint64 field);
    virtual void RefaisSaisie(qint64 field);
    virtual void AssigneRedoLess(qint64 field);
    virtual void RunFullExportPDF();
    virtual QString ImagesLocalesEnAbsolu(const QString &html);
    virtual bool TesteLienImgLocales(QPlainTextEdit *field);
    virtual QString ImagesLocalesEnRelatif(const QString &html);
    virtual bool TesteDossierImage(QPlainTextEdit *field);
    virtual QString InfoDossierImage(bool flag);
    virtual QString OuvrirImageLocale();
    virtual bool BackupImagesDico(const QString &folder, bool withPrefix, const QString &prefix);
    virtual qint64 DeleteEntireFolder(const QString &folder, bool goOn);
    virtual QString GetPathImg();
    virtual QString GetValueQuizz(const QString &tag);
    virtual void RemplitListeDebutASCII();
    virtual void RemplitListeFinASCII();
    virtual void ActionBoutonEnregistrer();
    virtual void RemplitListeJaponais();
    virtual QString Assigne_ASCII(const QString &headword);
    virtual void NettoieCSS();
    virtual QString SupprimeEntete();
    virtual void ActionBoutonAnnuler();
    virtual void SupprimeCkTexte(const QString &fileName);
    virtual void ActionGetckData();
    virtual bool InitialiseProgressionBox(qint64 mode, const QString &caption, bool yieldFirst);
    virtual bool FermeProgressionBox(qint64 mode, bool yieldFirst);
    virtual bool AfficheProgressionBox(qint64 mode, const QString &caption, bool yieldFirst);
    virtual qint64 SupprimeDossier(const QString &folder, bool goOn);
    virtual void SupprimeSon();
    virtual void StopSon();

    int selectedListRow() const;  // -1 when no row is selected

    // The text of an editing field by its number (1-5), and its replacement with the caret
    // at the end.
    QString fieldText(qint64 field) const;
    void setFieldText(qint64 field, const QString &text);

protected:
    // Holds the interface thread still for that long (the optimising's pause before it
    // rebuilds the file).
    virtual void pauseInterface(int milliseconds);

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- Control accessors of the private controls ----------------------------------------
#define FRMMAIN_CONTROL_Private(name, type) \
    type *name() const { return control<type>(QStringLiteral(#name)); }
#define FRMMAIN_CONTROL_Public(name, type)
#define FRMMAIN_CONTROL(name, type, scope) FRMMAIN_CONTROL_##scope(name, type)
#include "mainwindow/controls.def"
#undef FRMMAIN_CONTROL
#undef FRMMAIN_CONTROL_Public
#undef FRMMAIN_CONTROL_Private

    // Private methods of the window.
    void AjouteDef();
    // The saves of the entry editor: true when the entry was stored and the window is back in
    // reading mode showing it; false when a check refused it or the dictionary did not take it
    // (the box has been shown, the editor stays open and nothing was written).
    bool EnregistreDef();
    void SupprimeDef();
    void FirstDef();
    void LastDef();
    void PreviousDef();
    void NextDef();
    void TotalListe(qint64 notCounted);
    // The count heading shows no count (until TotalListe writes the list's).
    void clearListCount();
    bool UpdateDef();
    void ChercheDefs();
    void DupliqueDef();
    void ConfigureVerbaro();
    void RestaureDico();
    void PushPickColor(QToolButton *button, qint64 colour, QLineEdit *tagField);

    // Places the progress box's frame, of that size, in the middle of the window.
    void placeProgressFrame(const QSize &frameSize);
    // Makes the progress box the one that shows long work as it goes (app::ShownWork).
    void showWorkInProgressBox();
    // What a tool window opened by the command of that menu item takes from this window.
    dialogs::FeatureOpening toolWindowOpening(const QAction *item) const;
    // Shows the find-and-replace dialog on the field (2, 3 or 4), opening it when none is open.
    void showReplaceBox(qint64 field);
    // True while the listed entries are being exported (a second start is refused).
    bool exportRunning_ = false;

    // Control creation, one function per area of the window.
    void createEntryFields();
    void createAlphabetBar();
    void createAttachmentButtons(bool afterVisibleFlag);
    void createVisibleFlag();
    void createTagControls();
    void createBottomBar();
    void createToolbar();
    void createEditButtons();
    void createHtmlToolbar();
    void createSecondEditButtons();
    void createEntryList();
    void createFindButtons();
    void createPreviewWell();
    void createRichTextPanes();
    // The rich-text panes' field: 2, 3 or 4 for the three panes, 0 for anything else.
    qint64 paneField(const QWidget *pane) const;
    Quillet *paneOfField(qint64 field) const;
    void richTextDataChanged(qint64 field, const QString &html);
    void richTextIncomplete(qint64 field);
    void richTextUnusable(QWidget *pane, const QString &message);
    // The answer of a pane to a whole-content request (null: none came).
    void richTextHandOver(Quillet *pane, const QString *html);
    void showFieldPane(qint64 field);

    // ---- Leaving the shown rich-text pane, or reading its field ------------------------------
    // Runs `then` once the shown pane's whole content is in its field's text area: after the
    // pane's answer (richTextHandOver), or at once when no pane's editor can hold anything
    // typed. False when dropped: the window already waits for the pane.
    bool afterPaneContent(std::function<void()> then);
    // Nothing waits for a pane any more.
    void endPaneContentWait();
    // A field button: the field's pane shown, once the pane shown now has given its content.
    void chooseFieldPane(qint64 field);
    // The picture button's work, once the shown pane has given its content.
    void attachPicture();
    PaneContentWait paneContent_;

    void createProgressBox();

    // Creates a control of type T under a name, in `parent` (the window's content when null),
    // at a rectangle in window coordinates with its anchors, and registers it.
    template <class T>
    T *make(const char *name, const QRect &windowRect, const char *anchors, bool visible = true,
            QWidget *parent = nullptr);
    void registerControl(QWidget *control, const QRect &windowRect, const char *anchors, bool visible,
                         QWidget *parent);
    QToolButton *makeIconButton(const char *name, const char *picture, const QRect &windowRect,
                                const char *anchors, bool visible, QWidget *parent = nullptr);
    void bindTextField(QLineEdit *field, qint64 fieldNumber);
    void bindMemo(QPlainTextEdit *memo, qint64 fieldNumber);
    void bindPickColor(QToolButton *button, int number);
    void applyTabOrder();
    void selectListRow(int row);
    void relayout(QWidget *container);
    void traceHandler(const char *name) const;

    QWidget *content_ = nullptr;
    QHash<QString, QWidget *> controls_;
    QStringList controlOrder_;
    QHash<QString, QRect> designRects_;  // window coordinates, for the children's offsets
    mainwindow::AnchorLayout layout_;
    mainwindow::AnchorLayout design_;  // the design places and anchors, never moved
    mainwindow::EntryListModel *listModel_ = nullptr;
    QMenuBar *menuBar_ = nullptr;
    bool laidOut_ = false;
    mainwindow::EntryEditor entryEditor_{*this};  // the editor's presentation of this window

    // ---- Entry list, search bar and navigation ---------------------------------------------
    qint64 halfWindowWidth() const;
    // What a saved preferences window changes in this window: the alphabet bar and the list,
    // the recent and history menus, the texts, the list width and a refreshed list.
    void applySavedPreferences();
    void settleListHeading();
    void resetSearchOptions();
    // Makes the clause the list clause, refills the list with it and shows its first row.
    void listByClause(const dico::ListClause &clause);
    // The version label, the editor-mode command's caption and, leaving editor mode, the
    // visible-entries command follow editor mode (Verbaro::editorModeChanged).
    void showEditorMode(bool on);
    void keepOnlyField(QCheckBox *ticked);
    void showFieldNotice();
    bool writeListWidth(qint64 width);

    // ---- Alphabet bar, reading modes and the start of an entry's editing ---------------------
public:
    // The save mode the entry editor's save and cancel actions read, kept as the save button's
    // tab index: 100 inserts a new row, 101 updates CurrentID's row, anything else stores nothing.
    qint64 saveMode() const;
    void setSaveMode(qint64 mode);
    // The entry editor's field captions and the search bar's searched-field boxes in the
    // language's font, a smaller one where a caption does not fit its control.
    void fitFieldCaptions();

private:
    // ---- Editor actions: find in a field, pictures folder, pasted addresses -------------------
    // The text area of field 2, 3 or 4; null for any other number.
    QPlainTextEdit *memoOfField(qint64 field) const;
    void findInField(qint64 field);
    void findNextInField(qint64 field);
    void findPreviousInField(qint64 field);
    // Hands the field and its selected text to the find-and-replace window.
    void replaceInField(qint64 field);
    // Makes the definition the field being edited and runs that row of the snippet popup.
    void insertThroughPopup(int row);

    // ---- Entry editing fields: focus, keys, context menus, tag check, snippet popup ----------
    // The newest snapshot of a field's undo or redo stack; none when the stack is empty.
    std::optional<QString> newestUndo(qint64 field);
    std::optional<QString> newestRedo(qint64 field);
    // A gain of focus that only hands the focus back (a menu or a box closed) is no new start.
    static bool focusReturned(QWidget *field);
    void lineFieldGotFocus(qint64 field, QLineEdit *edit);
    void memoGotFocus(qint64 field, QPlainTextEdit *memo);
    bool lineFieldKeyDown(qint64 field, QLineEdit *edit, const KeyStroke &key);
    bool memoKeyDown(qint64 field, QPlainTextEdit *memo, const KeyStroke &key);
    // The save question of Ctrl+S; true when it was answered yes and the save was asked for.
    bool saveAfterQuestion();
    // Ctrl+V in a memo: true when a web address went in as a link (the key is then consumed).
    bool pasteAsLink(qint64 field, QPlainTextEdit *memo);
    // Builds a field's context menu, and carries out the chosen item.
    void fillFieldMenu(qint64 field, QMenu *menu);
    void runFieldCommand(qint64 field, QAction *chosen);
    void checkTagText(QLineEdit *edit);
    // The snippet popup's chosen row on the memo being edited.
    void runSnippetRow(QComboBox *popup);
    void insertIntoMemo(QComboBox *popup, const QString &snippet);
    // Row 3: the picture's tag, or an empty text when nothing is to be inserted.
    QString chooseLocalPicture(QComboBox *popup);

    // ---- Entry saves and deletion ------------------------------------------------------------
    // The editor's save by the save mode; true when the entry was stored. Refused (false) while
    // a save runs.
    bool saveEditedEntry();
    bool savingEntry_ = false;
    bool entrySaveAllowed(bool update);
    dico::EntryDraft editedEntry(bool update);
    bool storeEditedEntry(bool update);
    // After a save: the list shows the stored row, selected, and the window reads it.
    void showSavedEntry(const dico::StoredRow &row);
    // After a deletion: the row leaves the list and the first row is shown (nothing when none).
    void removeDeletedEntry(qint64 id);
    // The one row of entry `id` brought up to date in the list the clause fills: taken out, and
    // put back where the clause's order puts it when the clause lists it. A list filled group
    // after group is brought up to date group by group.
    void updateListRow(qint64 id, const dico::ListClause &clause);
    // In a list filled group after group: the entry's row taken out of each group and put back
    // where the group's order puts it in each group that lists it. False, changing nothing, when
    // the rows cannot be changed in place (they are not the headword list's rows, or a group's
    // clause has no form for that list).
    bool updateGroupedRow(qint64 id);
    // The list filled again with the listings it was filled with, in their order.
    void refillListGroups();

    // ---- Start-up, closing and the dictionary commands' window side ----------------------
public:
    // The folder where a delivered dictionary is looked for; empty: the program's folder.
    static QString &deliveredFolder();
    // True when the opening ended the program (the first-start language chooser was closed
    // without a choice): the window is not to be shown.
    bool quitAtStart() const { return quitAtStart_; }
    // The window's methods as the dictionary commands call them.
    dico::DictionaryWindowHooks dictionaryHooks();
    // The window's part in the CSV export and import.
    dico::CsvWindowHooks csvHooks();
    // Opens the dictionary properties window (creerdico) and connects to it.
    void openPropertiesWindow();
    bool releaseDictionaryWindows();

private:
    void loadRecentDictionaryList();
    void placeAtStart();
    void installDeliveredDictionary();
    void openStartDictionary();
    void abandonEditAtClose();
    bool editAbandonedAtClose_ = false;  // the quit question ended an edit: the close goes on
    void rememberGeometry();
    void showFirstRow();
    void applyDictionaryGeometry();
    // Parts of the window's construction, destruction and resizing that its rooms define.
    void showStructureProof();       // commands/structure_proof_box.cpp
    void releaseListPainting();      // list/controls_search_list.cpp
    void followResizeInTagSearch();  // list/tag_search.cpp
    int menuBarHeight() const;
    bool quitAtStart_ = false;

    // ---- Definition display: page of the shown entry, its attachments, copies and history ----
public:
    bool RefreshDef = false;  // false once a page is loaded; set again by those that need a reload

private:
    void soundStep(qint64 id, qint64 soundBytes, const QString &soundName, int &edge);
    void pictureStep(qint64 id, qint64 pictureBytes, const QString &pictureName, int &edge);
    // The picture's size attribute in the page, for the viewer as the row of buttons leaves it.
    void pictureSizeStep(qint64 divisor);
    void pdfStep(qint64 id, qint64 pdfBytes, const QString &pdfName, int &edge);
    void placeAttachmentButton(QToolButton *button, int &edge);
    // Keeps what the shown entry's copies are made of: the fields as its page holds them.
    void keepPageCopies(qint64 id, const QString &definition, const QString &references, const QString &notes,
                        const QString &headword, const QString &alignment, qint64 divisor);

public:
    // Writes one of the shown entry's copies beside its attachments (each command writes the one
    // it opens), or all three; nothing when no entry with copies is shown.
    enum class PageCopy { Browser, Print, PdfSource };
    void writePageCopy(PageCopy copy);
    void writePageCopies();

private:
    void updateViewedHistory(const QString &headword);
    void attachmentBox(const QString &detail, qint64 height = 0);
    // True the first time a failure of the attachment ("img", "son", "pdf" of entry id) is to
    // be told while the dictionary is open; false after that, so no box comes back each time
    // the entry is shown.
    bool firstReport(const char *kind, qint64 id);
    // A saved entry's attachment that changed: its failure is told again.
    void forgetReport(const char *kind, qint64 id);
    // The size within which a picture too large to be decoded whole is decoded.
    QSize shownPictureBound() const;
    mainwindow::ReportedOnce reportedAttachments_;
    qint64 automaticPlayback_ = 0;  // the entry whose sound plays on its own as it is shown
    qint64 playbackReportId_ = 0;   // that entry while its playback runs, 0 when the user asked
    void ensureSoundPlayer();
    void exportAttachment(dico::AttachmentKind kind, QToolButton *button);
    QString pictureTempPath_;  // JPEG copy of the shown entry's picture, empty when it has none
    QString pictureSizeAttr_;  // size attribute of the page's img tag
    class QMediaPlayer *soundPlayer_ = nullptr;
    class QAudioOutput *soundOutput_ = nullptr;
    bool refreshingMissingRow_ = false;
    // The shown entry has a field or a headword longer than the program lays out
    // (pages/field_limits.h): the text fields do not hold it, and the editor refuses the entry.
    bool shownEntryTooLarge_ = false;
    pages::Oversize shownOversize_ = pages::Oversize::None;
    // The long fields of the entry shown (definition, references, notes), which the showing puts
    // in their hidden editing fields only when a field is shown or asked for (their layout would
    // take longer than the page): each field with the stored text it is to hold in its editing
    // form, made from the dictionary folder's address the showing read.
    void fillDefinitionWhenAsked(const QString &stored);
    // `leftInRow`: the row's column that holds the text, read only when the field is shown or
    // edited (`stored` is then empty).
    void fillWhenAsked(const QString &name, const QString &stored, const QString &leftInRow = {});
    void fillLeftField(const QWidget *control) const;
    struct UnfilledField {
        QPlainTextEdit *field = nullptr;
        QString stored, folderAddress;
        qint64 id = 0;   // the row whose column holds the text, when it is left in it
        QString column;  // that column
    };
    static QString storedText(const UnfilledField &left);
    // Takes what the read of a long entry's fields on the page's worker found: the entry's size
    // judged; false when the page is not to be shown (the read failed, its box shown).
    bool shownFieldsRead(const pages::FieldsRead &read);
    // The read-only connection of the page's worker, for the window's connection it was opened
    // alike (by its number).
    std::shared_ptr<platform::Database> fieldsReader_;
    quint64 readerOfConnection_ = 0;
    qint64 lastShowingFieldBytes_ = 0;
    mutable std::vector<UnfilledField> unfilledFields_;
    // The shown entry's page, built (a long one away from the window's thread, the window
    // answering meanwhile), then loaded and kept for the copies, unless another page was asked
    // for first; the history and the rest of the showing do not wait for it.
    void showEntryPage(const pages::PageInput &input, const pages::PageOptions &options, bool browserCopy,
                       qint64 divisor);
    pages::PagePreparation pagePreparation_;

public:
    // Waits for the shown entry's page if it is still being prepared, and shows it: for what
    // reads the page or its copies.
    void finishShownPage();
    // The texts left for the editing fields are forgotten unread: the fields are to be emptied
    // (a new entry).
    void forgetUnfilledFields() { unfilledFields_.clear(); }
    // The UTF-8 bytes of the definition, references and notes the last showing read on the
    // window's thread (a long field is read on the page's worker).
    qint64 lastShowingFieldBytes() const { return lastShowingFieldBytes_; }
    // The worker's read-only connection is closed (the dictionary closes).
    void closeFieldsReader();
    // Whether a page asked for is still being prepared, or built and not yet taken (a page
    // replaced by another one too).
    bool pagePreparing() const { return pagePreparation_.busy(); }
Q_SIGNALS:
    // The showing has handed the page of this entry to the viewer to load.
    void entryPageLoaded(qint64 id);

public:
    bool shownEntryTooLarge() const { return shownEntryTooLarge_; }
    pages::Oversize shownOversize() const { return shownOversize_; }

    // ---- Links between entries, favourites and viewed history ----
private:
    void rememberLink(const QString &address);
    bool pageMayAct();
    void followEntryLink(qint64 id);
    // Whether the user agrees to hand this outside address to the desktop's browser: asked in
    // a question box naming it, unless the user said Yes to its host since the dictionary opened.
    bool userAgreesToOpen(const QUrl &address);
    // Asks about the address and hands it to the browser on Yes; while another box is up, the
    // question waits for it to close (and is dropped if the entry shown changed meanwhile).
    void openOutsideAddress(const QUrl &address, qint64 entryId);
    void recallEntry(const QString &tag, const QString &viewedCaption);
    void setFavouritesGroupEnabled(bool enabled);
    void rebuildViewedItems();
    void dropDeletedFromHistory();
    // The shown page, built without its entry links while the linker was being made, is built
    // again with them once it is ready (as long as no other page was asked for since).
    void linkShownPageWhenReady(const pages::PageInput &unlinked, const pages::PageOptions &options,
                                bool browserCopy, qint64 divisor, std::uint64_t asked);
    void entryLinksReady();
    // The link pass of HyperLiens for the entry `entryId`, to be run later on any thread: it holds
    // the linker it uses, which is not changed while it is held. None when there is no
    // dictionary, its linker is still being made (linksPending_) or it could not be read (told).
    std::function<QString(const QString &)> entryLinkPass(qint64 entryId);
    links::KeptLinker keptLinker_;  // the open dictionary's entry linker, kept between pages
    bool linksPending_ = false;     // the last link pass asked for found no linker ready
    std::function<void()> relinkShownPage_;
    links::RememberedHosts agreedHosts_;  // outside hosts the user said Yes to, this opening
    bool askingToOpen_ = false;           // the question about an outside address is shown or waits

public:
    links::KeptLinker &entryLinker() { return keptLinker_; }
};
