/*
 * Holds a fixed table that ties each picture name to an SVG file and a drawing size, and answers
 * lookups in it. A caller either walks the whole table or finds one row by name, then hands that
 * row to the path function to get the resource path to load. The table is built at compile time
 * and never changes, so no set-up call has to come first. Nothing here opens or draws a picture.
 */
#include "platform/builtin_picture_table.h"

#include <array>

namespace platform {
namespace {

// Rows share these three sizes, so a change here resizes every row that uses the constant. Two
// rows carry their own size instead: "apropos_verbaro" (386 by 206) and "verbaromin" (78 by 23).
constexpr QSize kMenu(20, 20);     // menu items and small buttons
constexpr QSize kButton(24, 24);   // attachment and editing buttons
constexpr QSize kToolbar(28, 28);  // the main window's toolbar

// File names follow the picture names, except two: the whole-dictionary print item is drawn
// from "1dico1" and the editor-mode item from "redacteur_20_20".
// clang-format off
constexpr std::array<BuiltinPicture, 56> kPictures{{
    {"BoutonImprimerTout_20_20", "1dico1.svg", kMenu},
    {"apropos_verbaro", "apropos_verbaro.svg", QSize(386, 206)},
    {"navigateur28_28", "navigateur28_28.svg", kToolbar},
    {"boutonquitter_20_20", "boutonquitter_20_20.svg", kMenu},
    {"ouvrirdicos_20_20", "ouvrirdicos_20_20.svg", kMenu},
    {"boutonenregistrer_20_20", "boutonenregistrer_20_20.svg", kMenu},
    {"redacteur_20_202", "redacteur_20_20.svg", kMenu},
    {"ajouter20_20", "ajouter20_20.svg", kMenu},
    {"pdf_20_20", "pdf_20_20.svg", kMenu},
    {"BoutonImprimerUne_20_20", "BoutonImprimerUne_20_20.svg", kMenu},
    {"next20_20", "next20_20.svg", kMenu},
    {"previous20_20", "previous20_20.svg", kMenu},
    {"first20_20", "first20_20.svg", kMenu},
    {"last20_20", "last20_20.svg", kMenu},
    {"supprimer20_20", "supprimer20_20.svg", kMenu},
    {"modifier20_20", "modifier20_20.svg", kMenu},
    {"refresh_20_20", "refresh_20_20.svg", kMenu},
    {"outils20", "outils20.svg", kMenu},
    {"table_20_20", "table_20_20.svg", kMenu},
    {"restaurer_20_20", "restaurer_20_20.svg", kMenu},
    {"aide20_20", "aide20_20.svg", kMenu},
    {"info_20_20", "info_20_20.svg", kMenu},
    {"jouerson", "jouerson.svg", kButton},
    {"StopSon", "StopSon.svg", kButton},
    {"ouvrirson", "ouvrirson.svg", kButton},
    {"SupprimerSon", "SupprimerSon.svg", kButton},
    {"ouvririmage", "ouvririmage.svg", kButton},
    {"SupprimerImage", "SupprimerImage.svg", kButton},
    {"OuvrirPDF", "OuvrirPDF.svg", kButton},
    {"SupprimerPDF", "SupprimerPDF.svg", kButton},
    {"VoirPDF", "VoirPDF.svg", kButton},
    {"verbaromin", "verbaromin.svg", QSize(78, 23)},
    {"refresh", "refresh.svg", kToolbar},
    {"rechercher", "rechercher.svg", kToolbar},
    {"BoutonNouveauDico", "BoutonNouveauDico.svg", kToolbar},
    {"BoutonOuvrirDicos", "BoutonOuvrirDicos.svg", kToolbar},
    {"boutonenregistrer", "boutonenregistrer.svg", kToolbar},
    {"BoutonImprimerUne", "BoutonImprimerUne.svg", kToolbar},
    {"outils", "outils.svg", kToolbar},
    {"dupliquer20_20", "dupliquer20_20.svg", kMenu},
    {"enregistrer", "enregistrer.svg", kButton},
    {"annuler", "annuler.svg", kButton},
    {"enregistrerimage", "enregistrerimage.svg", kButton},
    {"EnregistrerPDF", "EnregistrerPDF.svg", kButton},
    {"enregistrerson", "enregistrerson.svg", kButton},
    {"navigateur20_20", "navigateur20_20.svg", kMenu},
    {"nouveaudico_20_20", "nouveaudico_20_20.svg", kMenu},
    {"rechercher_20_20", "rechercher_20_20.svg", kMenu},
    {"rechercher_20_201", "rechercher_20_201.svg", kMenu},
    {"remplacer_20_20", "remplacer_20_20.svg", kMenu},
    {"recharger", "recharger.svg", kMenu},
    {"masque", "masque.svg", kMenu},
    {"insererligne_20_20", "insererligne_20_20.svg", kMenu},
    {"insererimage_20_20", "insererimage_20_20.svg", kMenu},
    {"nomasque", "nomasque.svg", kMenu},
    {"redacteur_20_201", "redacteur_20_201.svg", kMenu},
}};
// clang-format on

}  // namespace

// The span views the static table itself, without a copy, so it stays valid for the whole run. The
// array's count is written out: a row added without raising it does not compile, while a count set
// too high leaves trailing rows with null names.
std::span<const BuiltinPicture> builtinPictures() { return kPictures; }

// Scans the rows in table order and stops at the first match, so a duplicated name would hide the
// later row. The pointer leads into the static table: callers may keep it and must not delete it.
const BuiltinPicture *findBuiltinPicture(const QString &name) {
    for (const BuiltinPicture &picture : kPictures) {
        if (name == QLatin1StringView(picture.name)) return &picture;
    }
    // "Refresh" ends here, for instance, since the table has only "refresh". Test for null before
    // passing the result on by reference to builtinPicturePath.
    return nullptr;
}

// Builds on the file, not the name: the row "BoutonImprimerTout_20_20" gives
// ":/ui/pictures/1dico1.svg". Whether that resource exists is not checked.
QString builtinPicturePath(const BuiltinPicture &picture) {
    return QStringLiteral(":/ui/pictures/") + QLatin1StringView(picture.file);
}

}  // namespace platform
