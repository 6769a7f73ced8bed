#pragma once
// The main window's own state: editor flags, undo and redo stacks of the five editing fields,
// remembered selections and caret positions, find state of the three memos, the parts of the
// definition page last built, CSS headers, progress values, attachment state, and the flags
// of start-up, CSV import and dictionary creation. Plain fields, read and written directly by
// the window's handlers and methods; a new window starts with every one empty.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "dictionary/entries/entry_save.h"
#include "editing/logic/undo_stack.h"

namespace mainwindow {

// Field numbers of the editing fields.
enum FieldNumber : qint64 { FieldMot = 1, FieldDef = 2, FieldRef = 3, FieldNotes = 4, FieldTag = 5 };

// What the shown entry's copies (browser copy, print page, PDF source page) are made of, kept
// from its showing: each is written when its command asks for it.
struct ShownCopies {
    qint64 id = 0;                          // 0: no copies (the properties row, or no entry shown)
    QString definition, references, notes;  // as the shown page holds them
    QString headword, alignment, pictureFile, pictureSize;
};

struct FrmMainState {
    bool misConnected = false;
    std::unique_ptr<QProcess> ShellAudio;
    QString MotInitial;
    QStringList TableauFullDefs;
    QString rapport_erreurs;
    QString contenu;
    QString contenuweb;
    ShownCopies shownCopies;
    bool ImportEncours = false;
    QString URL_externe;
    bool PremiereFois = false;
    QString cssHTMLdef;
    QString cssHTMLref;
    QString cssHTMLnotes;
    QImage ImgInDef;
    qint64 ValeurNouveau = 0;
    QString htmlStringUndoDEF;
    QString htmlStringUndoREF;
    QString htmlStringUndoNOTES;
    bool ImgModifiee = false;
    // The shown entry's visible flag is NULL: it shows as hidden, and a modification or a
    // duplicate keeps it NULL unless the visible box is ticked.
    bool VisibleNull = false;
    QString PathDuDico;
    editing::UndoStack ChampMotUndo;
    editing::UndoStack ChampTagUndo;
    editing::UndoStack MemoDefUndo;
    editing::UndoStack MemoRefUndo;
    editing::UndoStack MemoNotesUndo;
    editing::UndoStack ChampMotRedo;
    editing::UndoStack ChampTagRedo;
    editing::UndoStack MemoDefRedo;
    editing::UndoStack MemoNotesRedo;
    editing::UndoStack MemoRefRedo;
    QString idlink_FontColor;
    QString idlink_BGColor;
    bool ToucheSuppression = false;
    qint64 MemoDefSelLength = 0;
    qint64 MemoDefSelStart = 0;
    qint64 MemoRefSelLength = 0;
    qint64 MemoNotesSelLength = 0;
    qint64 ChampMotSelLength = 0;
    qint64 ChampTagSelLength = 0;
    qint64 MemoRefSelStart = 0;
    qint64 MemoNotesSelStart = 0;
    qint64 ChampMotSelStart = 0;
    qint64 ChampTagSelStart = 0;
    qint64 MemoDefPos = 0;
    qint64 ChampMotPos = 0;
    qint64 ChampTagPos = 0;
    qint64 MemoNotesPos = 0;
    qint64 MemoRefPos = 0;
    qint64 OrdreOccurenceDef = 0;
    bool MenuContextuelDefSuivant = false;
    bool MenuContextuelDefPrecedent = false;
    QString searchTextDef;
    bool FindSearchTextDef = false;
    bool FindSearchTextRef = false;
    bool FindSearchTextNotes = false;
    bool MenuContextuelRefPrecedent = false;
    bool MenuContextuelRefSuivant = false;
    bool MenuContextuelNotesPrecedent = false;
    bool MenuContextuelNotesSuivant = false;
    QString searchTextRef;
    QString searchTextNotes;
    qint64 OrdreOccurenceRef = 0;
    qint64 OrdreOccurenceNotes = 0;
    QString contenu_entete;
    QString contenu_body;
    qint64 MemoDefLastPos = 0;
    qint64 MemoNotesLastPos = 0;
    qint64 MemoRefLastPos = 0;
    qint64 LargeurImgLocale = 0;
    qint64 HauteurImgLocale = 0;
    double EnPourcentage = 0;
    double PourcentageEnCours = 0;
    bool SonModifie = false;
    bool PDFModifie = false;
    // What the user did to the edited entry's attachments since the editor opened: what the
    // save stores or clears (an attachment the editor cannot show is kept as stored).
    dico::AttachmentEdits attachmentEdits;
    // The shown entry's row holds a picture, a sound, a PDF, whether or not it could be shown
    // or copied: the editor offers to remove what it holds.
    bool heldPicture = false, heldSound = false, heldPdf = false;

    // The undo or redo stack of a field number (1-5); null for any other number.
    editing::UndoStack *undoStackOf(qint64 field);
    editing::UndoStack *redoStackOf(qint64 field);

    // Every stack emptied, as the entry editor does when it opens.
    void resetUndoStacks();

    // Remembered selection of a field: kept only when the new selection is not empty.
    void rememberSelection(qint64 field, qint64 start, qint64 length);
    // Caret at the press of the mouse button in a field.
    void rememberMousePosition(qint64 field, qint64 caret);
    // Caret when the pointer left a memo (2-4).
    void rememberExitPosition(qint64 field, qint64 caret);

    // What showing another entry resets: the three search texts and the nine find flags
    // (the occurrence ranks are kept).
    void resetFindState();
};

// The progress box is refreshed when the work done has risen by more than the step since the
// last refresh; the CSV import of more than 100 records uses a step of 4, everything else 0.
double progressStep(bool csvImport, qint64 recordCount);
double percentDone(qint64 place, qint64 recordCount);
bool progressRefreshDue(double current, double shown, double step);

}  // namespace mainwindow
