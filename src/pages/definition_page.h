#pragma once
// The definition page of one entry: the values worked out from its row, the page shown in the
// viewer (head and body), its browser copy, the quiz script, and the viewed-definitions history.
// Pure functions of their inputs; the window only loads what they return.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "pages/shown_fields.h"

class Verbaro;

namespace pages {

struct FieldStyle {
    QString background;
    QString color;
    QString fontName;
    qint64 fontSize = 0;
};

// What the page reads of the open dictionary and of the interface texts.
struct PageOptions {
    FieldStyle mot, def, ref, notes;
    QString titre, auteur, licence, footer, alignImage;
    bool hyperlien = false;
    bool afficheTag = false;
    bool tagsEnCouleur = false;
    qint64 tagOptionsBG = 0;
    std::array<QString, 9> tagColours;
    QString idlinkFontColor, idlinkBGColor;
    // strAuteur: the author's label with the language's colon ("Auteur(s) : ").
    QString strAuteur, strFichierAssocie, strFichiersAssocies, htmlImageNonChargee, htmlImageInfo,
        strMotAbout;
    // The line at the top of a page too long to show whole: its entry links left out, or its
    // formatting (none when empty).
    QString msgLinksLeftOut, msgFormattingLeftOut;

    static PageOptions fromApp(const Verbaro &app);
};

// The shown row as read by its ID.
struct EntryRow {
    qint64 id = 0;
    QString mot, def, ref, notes;
    std::optional<qint64> tag;  // NULL: no value
    QString imgName, soundName, pdfName;
};

// Values worked out from the row for the page.
struct PageValues {
    int defHeight = 100, refHeight = 0, notesHeight = 0;
    QString shownHeadword;
    QString alignment;
    QString tagText;  // "tag | ID", empty when there is no tag cell
    int tagWidth = 0;
    QString tagColour = QStringLiteral("#FFFFFF");
    QString tagCaption;     // caption of the tag label
    bool ordinary = false;  // not the properties row nor a row with its tag: the editing fields are filled
};

PageValues pageValues(const EntryRow &row, const PageOptions &options);

// The picture shown in the definition cell.
struct Picture {
    QString path;      // native path of the picture's temporary file
    QString sizeAttr;  // size attribute of the img tag, possibly empty
    QString dataUrl;   // when not empty (a picture replaced in the editor), the img source
};

struct PageInput {
    EntryRow row;
    PageValues values;
    std::optional<Picture> picture;
    QString memoNotes;         // the notes as the notes field holds them (quiz markers are read there)
    QString linkedDefinition;  // the definition with its entry links, used when the dictionary asks for them
    // The pass that makes linkedDefinition from the definition, when the dictionary asks for
    // links and they are still to be made: it runs where the page is built (a long page's on its
    // worker thread), so it touches no connection and no widget, and what it reads is its own
    // copy or held unchanged while the pass holds it. Each link it makes is one element (its
    // start and end tags) around a word of the text.
    std::function<QString(const QString &)> entryLinks;
    int windowWidth = 0;
    int listWidth = 0;
    QString imagesFolderName;   // pictures folder name of the dictionary
    QString locatedDicoFolder;  // the dictionary's folder when it exists, else empty
    QString dicoPrefix;         // "file://" + dictionary folder, for the browser copy's links
    // Where a long field is still to be read: the row's definition, references and notes are
    // read where the page is built (shown_fields.h), the values and notes above worked out there.
    std::optional<FieldsToRead> fieldsToRead;
};

// What a page too long to show whole leaves out: first the entry links (the program's own
// addition), then the formatting of its fields (in part, or all of it: their text).
enum class LeftOut { Nothing, Links, Formatting };

struct Page {
    QString head;         // from the document type to "</head>"
    QString body;         // from "<body>" to "</body></html>"
    QString browserCopy;  // empty when none is built (properties row)
    // The entry's fields as the page and its browser copy hold them: within the bound of the
    // page's parse (as stored, or written out from their parse, or their text), so that the
    // copies made of them need no bounding of their own (the definition without its entry
    // links, which only add links around words).
    QString definition, references, notes;
    LeftOut leftOut = LeftOut::Nothing;  // told by a line at the top of the page
    FieldsRead fieldsRead;  // what the read of its long fields found, where it read them
    // What building it took: the link passes run over its definition, and the parses made (of
    // the page, and past the bound of its fields), in this process or its children.
    struct Work {
        int linkPasses = 0;
        int parses = 0;
    } work;
    QString html() const { return head + body; }
};

// The input with its entry links made, when its link pass is still to run.
PageInput withEntryLinks(PageInput input);

// The page. Its page without entry links is parsed once: within the bound of its parse
// (pages::pageWithinBound), its entry links are made (when still to be made) and kept where the
// tree has room for them, else left out; past the bound, its links are not made, and its fields
// are bounded, or shown as their text.
Page buildPage(const PageInput &input, const PageOptions &options);
// Whether buildPage parses the page in a child process: the markup it holds is past what is
// parsed in the program's own process (a definition whose links are still to be made counts as
// at least its own length).
bool parsedInChild(const PageInput &input, const PageOptions &options);

// Quiz markers and values in the notes.
bool hasQuizBlock(const QString &notes);
QString GetValueQuizz(const QString &notes, const QString &key);
// The quiz script, or an empty text when the notes hold no quiz.
QString quizScript(const QString &notes);

// Escapes for text put into HTML and into a single-quoted script literal.
QString escapeHtml(const QString &text);
QString escapeScriptString(const QString &text);

// The viewed-definitions history: [0][i] the entry ID text, [1][i] its caption, row 0 most
// recent. Returns false when the entry is already at the top (nothing changes).
using History = std::array<std::array<QString, 9>, 2>;
bool pushHistory(History &history, const QString &idText, const QString &caption);
// Takes row `row` out: the later rows move up one place and row 8 becomes free.
void closeUpHistory(History &history, int row);
// Takes an entry out after it was deleted: 0 stands for row 0, any other ID for the first row
// holding it (none: nothing changes). With one row or none in use the history is to be
// cleared whole instead, and nothing changes here.
enum class HistoryRemoval { Removed, Cleared };
HistoryRemoval removeFromHistory(History &history, qint64 entryId);

}  // namespace pages
