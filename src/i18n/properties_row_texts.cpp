/*
 * Picks a row of four constant texts by language code, then either copies all four into the
 * application object or returns just the creation words. Both ways go through the same lookup, so
 * they agree on the row used for an unknown code.
 */
#include "i18n/properties_row_texts.h"

#include <array>

#include "app/verbaro.h"

namespace {

// One row serves one or two codes. The texts are UTF-16 literals, made into QStrings when a row is
// used.
struct PropertiesRowTexts {
    std::array<qint64, 2> codes;  // 0 where the line has one code
    const char16_t *motAbout;
    // The sort key that goes with motAbout. Nothing here derives it, so a changed caption needs
    // its key changed by hand.
    const char16_t *motAboutAscii;
    const char16_t *dateCreation;
    const char16_t *auteur;
};

// Stored as written: the sort keys are those each language's sort table gives, not computed.
constexpr PropertiesRowTexts kTexts[] = {
    {{2}, u"! ABOUT THIS DICT...", u"! ABOUT THIS DICT...", u"Created on", u"Author(s)"},
    {{1}, u"! À PROPOS DE CE DICO...", u"! A PROPOS DE CE DICO...", u"Créé le", u"Auteur(s)"},
    {{3}, u"! ÜBER DIESES WÖRTERBUCH...", u"! YCFT EJFUFU {QTWFTCXDI...", u"Erstellt am", u"Autor(en)"},
    {{4}, u"! SOBRE ESTE DICCIONARIO...", u"! TPBSE ETUE DICCIPNASIP...", u"Creado el", u"Autor(es)"},
    {{5}, u"! SU QUESTO DIZIONARIO...", u"! SU QUESTO DIZIONARIO...", u"Creato il", u"Autore-i"},
    {{6}, u"! SOBRE ESTE DICIONÁRIO...", u"! SOBRE ESTE DICIONARIO...", u"Criado em", u"Autor(se)"},
    {{7}, u"! OVER DIT WOORDENBOEK...", u"! OVER DIT WOORDENBOEK...", u"Gemaakt op", u"Author(s)"},
    {{8}, u"! O TYM SŁOWNIKU...", u"! S w{Q vPSYRLNW...", u"Utworzony", u"Autor(zy)"},
    {{9}, u"! ОБ ЭТОМ СЛОВАРЕ...", u"! M^ |QMK PJM`;OC...", u"Создан", u"Автор(ы)"},
    {{10, 11}, u"! O OVOM REČNIKA...", u"! U U|UR WIDSMOA...", u"Napravljeno na", u"Autor (i)"},
    {{12}, u"! O OVOM REČNIKA...", u"! O O\\OL QA|MEI....", u"Napravljeno na", u"Autor (i)"},
    {{13},
     u"! ΣΧΕΤΙΚΆ ΜΕ ΑΥΤΌ ΤΟ ΛΕΞΙΚΌ...",
     u"! RVESIJ? LE ATS? SO KENIJ?...",
     u"Δημιουργήθηκε στις",
     u"Συγγραφέα(εί)ς"},
    {{14}, u"! ПРО ЦИЙ ДИКТ ... ", u"! QRP XHK CHLT ... ", u"Дата створення: ", u"Автор()и "},
    {{15}, u"! ЗА ТОЗИ РЕЧНИК...", u"! HA SOHI QFXNIK...", u"Създадена на", u"Автор(и)"},
    {{16}, u"! О ОВОМ РЕЧНИКА...", u"! R R`RO TG|PJL;...", u"Направљено на", u"Аутор (и)"},
    {{17}, u"! DESPRE ACEST DICȚIONAR...", u"! DETQSE ;CETV DICWIPO;S...", u"Creat pe", u"Autor(i)"},
    {{18}, u"! OM DENNA ORDBOK...", u"! OM DENNA ORDBOK...", u"Skapad den", u"Författare"},
    {{19}, u"! この辞書について", u"! この辞書について", u"作成日", u"著者"},
};

const PropertiesRowTexts &textsFor(qint64 code) {
    // Either slot may match: code 11 is found through the second slot of the row for 10 and 11. An
    // unused slot holds 0, so code 0 is barred from matching and goes to the fallback below.
    for (const PropertiesRowTexts &t : kTexts)
        if (code != 0 && (t.codes[0] == code || t.codes[1] == code)) return t;
    // Relies on the English row staying first in kTexts.
    return kTexts[0];  // English for any code outside 1-19
}

}  // namespace

namespace i18n {

// Overwrites all four members together, so none keeps the text of the language shown before.
void SetPropertiesRowTexts(Verbaro &app, qint64 code) {
    const PropertiesRowTexts &t = textsFor(code);
    app.Str_MotAbout = QString::fromUtf16(t.motAbout);
    app.Str_MotAboutAscii = QString::fromUtf16(t.motAboutAscii);
    app.Str_DateCreation = QString::fromUtf16(t.dateCreation);
    app.Str_Auteur = QString::fromUtf16(t.auteur);
}

// An unknown code gives "Created on", from the fallback row.
QString CreationWords(qint64 code) { return QString::fromUtf16(textsFor(code).dateCreation); }

}  // namespace i18n

// Changes these four texts alone, without running the tables as TraduisStr does, and does nothing
// while App() gives null.
void Verbaro::TraduisAPropos(qint64 code) {
    if (Verbaro *app = App()) i18n::SetPropertiesRowTexts(*app, code);
}
