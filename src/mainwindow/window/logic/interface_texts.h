#pragma once
// Texts of the main window computed from the interface texts and the open dictionary's own
// field names: the captions of the four entry fields, the help tags of the find and replace
// buttons, and the rows of the HTML snippet popup.
#include <QString>
#include <QStringList>
#include <array>

class Verbaro;

namespace mainwindow::texts {

// How one entry field is named in the window.
struct FieldCaption {
    QString label;     // the field label of the entry editor (cut short when long)
    QString labelTip;  // its help tag: the whole name, or nothing while tooltips are off
    QString radio;     // the editor's radio button of the field (none for the headword)
    QString check;     // the search bar's check box of the field
};

enum Field { Headword = 0, Definition, References, Notes };

// The four fields' captions: the dictionary's own name for a field when it gives one
// (Dico_StrMot .. Dico_StrNotes), the interface words otherwise.
std::array<FieldCaption, 4> fieldCaptions(const Verbaro &app);

// The help tag of a find or replace button of the definition, references or notes field:
// the verb, "in", and the field's name.
QString findReplaceTip(const Verbaro &app, const QString &verb, Field field);

// The online encyclopedia that a snippet links to, in the interface language: its host.
inline constexpr const char *kEncyclopediaHost = "wikipedia.org";

// The snippet popup's 28 rows: its title, three commands, then the snippets to insert. Rows of
// several lines hold CR LF between their lines.
QStringList snippetRows(const Verbaro &app);

}  // namespace mainwindow::texts
