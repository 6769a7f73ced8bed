#pragma once
// The dictionary test fixture: real encrypted dictionary files made with the program's own
// creation code in throw-away folders, opened into an application object the way the program
// opens them, and the French reference texts the dictionary code reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/entries/entry_rows.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "support/test_support.h"

namespace testsupport {

// Creates folder/fileName (a ".dico" name) in language `langue` with the title "Test" and the
// entries given, then closes it. Returns the file's path; fails the test on error.
QString makeDictionary(const QString &folder, const QString &fileName,
                       const std::vector<dico::EntryValues> &entries, qint64 langue = 1);

// The statements that fill a favourites table as another program could: `rows` rows of which
// only the first ten (by key) are the program's to read. Among those, the entry of headword
// `shown` holds place 10 and one entry that does not exist place 1; the other eight hold no
// place of their own (a place taken before, a place past ten, none, not a number). Every later
// row names a place from 1 to 12 and an entry that does not exist or, one in three, `shown`.
QByteArray crowdedFavourites(int rows, const QString &shown);

// The definition of the long entry of makeDamagedDictionary: held in overflow pages.
QString longDefinition();

// Creates folder/fileName with the entries "alpha" and "long" (longDefinition()), then flips one
// byte in the last page of the file, an overflow page of that definition: the file opens, but
// that page fails its check. Returns the file's path; fails the test on error.
QString makeDamagedDictionary(const QString &folder, const QString &fileName);

// Flips one byte in the middle of the file's last page. Fails the test on error.
void flipByteInLastPage(const QString &path);

// The headword and definition (6,007 characters) of the damaged entry of makeDamagedSample.
inline const char kDamagedHeadword[] = "zzlong";
QString damagedSampleDefinition();

// folder/fileName: the sample the build makes (builtSample; without one, a dictionary of 50 short
// entries) plus the entry kDamagedHeadword, with one byte flipped in the overflow page that
// holds the end of that entry's row: every other row reads whole, and the whole list's reading
// fails at that row. Returns the file's path; fails the test on error.
QString makeDamagedSample(const QString &folder, const QString &fileName);

// The kinds of damage a dictionary file meets, each made by bytes on a copy of the sample:
// one byte flipped in the sample's last page (at its size - 512); four bytes at offset 500 of
// the first, a middle or the last page of a long entry's overflow chain, or of a leaf of the
// entry table in its middle or of the one before its last; and a loop in the entry table's tree
// (page 2's right-most child pointer set to 2, the page re-encrypted with its HMAC made anew).
enum class Damage {
    SampleLastPage,
    OverflowFirst,
    OverflowMiddle,
    OverflowLast,
    EntryLeaf,
    LeafBeforeLast,  // the entry table's leaf before its last: few rows lie past the damage
    TreeLoop,
    // Where the properties row lies: four bytes at offset 500 of the entry table's first leaf;
    // the root's first child pointer set to the root (re-encrypted with its HMAC made anew); and,
    // on the long sample whose properties row holds a description of 6,000 characters, four
    // bytes at offset 500 of a middle page of that row's overflow chain.
    FirstLeaf,
    FirstChildLoop,
    PropertiesOverflow,
    // A copy or a download ended early: the long sample cut to two thirds of its bytes, within
    // a page, while its header counts every page.
    CutShort
};
const char *damageName(Damage damage);
// The test name of a damage: its name in letters only.
std::string damageTestName(const ::testing::TestParamInfo<Damage> &info);
// The damages where the properties row lies.
inline auto propertiesRowDamages() {
    return ::testing::Values(Damage::FirstLeaf, Damage::FirstChildLoop, Damage::PropertiesOverflow);
}

// The file a damage is made on, whole: the sample (as makeDamagedSample), or for the other
// kinds the sample plus kLongEntries entries of 6,000 characters (the long sample; for
// PropertiesOverflow with its long description). Copied to folder/fileName. Returns the file's
// path; fails the test on error.
inline constexpr int kLongEntries = 10;
QString makeUndamagedCopy(Damage damage, const QString &folder, const QString &fileName);
// folder/fileName: the sample (SampleLastPage) or the long sample with the damage made. Returns
// the file's path; fails the test on error.
QString makeDamagedCopy(Damage damage, const QString &folder, const QString &fileName);

// What the engine reads of a damaged copy one row at a time by its ID (a new connection after
// each failure), over the IDs of the undamaged file: the rows that read whole, and those whose
// ID still reads but not the rest of the row.
struct RowsReadOneByOne {
    QList<qint64> all;  // the IDs of the undamaged file
    QList<qint64> whole;
    QList<qint64> idOnly;
};
RowsReadOneByOne readOneByOne(const QString &damaged, const QString &undamaged);

// The IDs the headword list of the open dictionary lists (every row, the properties row
// included), sorted: those it read, and those it marks as unreadable. Fails the test when the
// list is not held in memory.
struct ListedIds {
    QList<qint64> read, marked;
};
ListedIds listedIds(platform::Database &db);

// Opens the dictionary into app (app.DB and the options), as the program does before it fills
// its window. Returns false when the file does not open as a dictionary.
bool openDictionary(Verbaro &app, const QString &path);

// Gives the texts the dictionary code reads their French reference wording.
inline void setFrenchTexts(Verbaro &app) {
    app.Str_MotAbout = QStringLiteral("! À PROPOS DE CE DICO...");
    app.Str_MotAboutAscii = QStringLiteral("! A PROPOS DE CE DICO...");
    app.Str_DateCreation = QStringLiteral("Créé le");
    app.Str_Auteur = QStringLiteral("Auteur(s)");
    app.Str_Indefini = QStringLiteral("Non renseigné");
    app.Str_Inconnu = QStringLiteral("Non renseigné");
    app.Str_Dico = QStringLiteral("Dico");
    app.Str_DicoLibre = QStringLiteral("Dico libre de droits");
    app.Str_OuvrirDico = QStringLiteral("&Ouvrir un dico");
    app.Str_OuvrirDicoParDefaut = QStringLiteral("Ouvrir ce dico par défaut");
    app.Str_Fichier = QStringLiteral("Fichier");
    app.Str_Dossier = QStringLiteral("Dossier");
    app.Str_Erreur = QStringLiteral("Erreur");
    app.Str_DeuxPoints = QStringLiteral(" :");
    app.Str_EssayezDe = QStringLiteral("Essayez de ");
    app.Str_Recuperer = QStringLiteral("&Restaurer une sauvegarde");
    app.Str_Backup = QStringLiteral("Faire une &sauvegarde de ce dico");
    app.Msg_ErreurDB = QStringLiteral("Problème de base de données");
    app.Msg_OperationImpossible =
        QStringLiteral("Une erreur est survenue... Impossible de réaliser cette opération.");
    app.Msg_AccesImpossible = QStringLiteral("Accès au répertoire ou au fichier impossible.");
    app.Msg_PbOptions = QStringLiteral("Les options de ce dico n'ont pu être chargées.");
    app.Msg_WrongPass = QStringLiteral("Le mot de passe ne correspond pas.");
    app.Msg_ChargementDicoImpossible = QStringLiteral("Impossible de charger ce dico.");
    app.Msg_CopieReussie = QStringLiteral("Copie réussie.");
    app.Msg_ErreurCopie = QStringLiteral("La copie n'a pas pu se faire.");
    app.Msg_OperationReussie = QStringLiteral("Opération réussie");
    app.Msg_RestaurationInachevee = QStringLiteral(
        "La restauration de la sauvegarde n'a pu être ni terminée ni annulée. Ni le dico ni ses images "
        "n'ont été effacés : elle sera reprise à la prochaine ouverture de ce dico.");
    app.Langue = 1;
    app.Largeur = 1100;
    app.Hauteur = 750;
    app.PositionLeft = 40;
    app.PositionTop = 30;
}

// A new dictionary's request: every option at its default, a short description.
inline dico::NewDictionary newDictionaryRequest(Verbaro &app, const QString &fileName) {
    dico::resetOptions(app, 0);
    app.Dico_Titre = QStringLiteral("Lexique d'essai");
    app.Dico_Description = QStringLiteral("Un dico<br />d'essai");
    dico::AssigneProprietesDuDico(app);
    dico::NewDictionary request;
    request.fileName = fileName;
    request.settings = dico::DicoSettings::capture(app);
    return request;
}

// Creates the dictionary `fileName` in `folder` (the dictionaries folder) and leaves it open
// as app.DB. Fails the test on error.
inline QString createDictionaryIn(Verbaro &app, const QString &folder, const QString &fileName) {
    app.DicosPath = folder;
    const auto out = dico::createDictionary(app, newDictionaryRequest(app, fileName), false);
    EXPECT_EQ(out.status, dico::CreationOutcome::Status::Created) << out.error.toStdString();
    return out.path;
}

// The 68 values of a record in which every option differs from its default.
inline QStringList distinctRecordValues() {
    Verbaro source;
    setFrenchTexts(source);
    dico::resetOptions(source, 0);
    for (int i = 0; i < dico::kOptionCount; ++i) {
        switch (dico::optionKind(i)) {
            case dico::OptionKind::Text:
                dico::setOptionFromText(source, i, QStringLiteral("v%1 ").arg(i));
                break;
            case dico::OptionKind::Integer:
                dico::setOptionFromText(source, i, QString::number(1000 + i));
                break;
            case dico::OptionKind::Boolean:
                dico::setOptionFromText(source, i,
                                        Verbaro::StrToBool(dico::optionText(source, i)) ? "False" : "True");
                break;
        }
    }
    return dico::buildPropertiesRecord(source).split(QStringLiteral("\r\n"));
}

// The stored `notes` of row 1, read through a fresh connection.
inline QString storedNotes(Verbaro &app, const QString &path) {
    platform::Database db;
    db.open(path, dico::keyText(app));
    return db.scalar(QStringLiteral("SELECT notes FROM Verbaro WHERE ID = 1")).toString();
}

// Replaces the `notes` of row 1 through a fresh connection.
inline void storeNotes(Verbaro &app, const QString &path, const QString &notes) {
    platform::Database db;
    db.open(path, dico::keyText(app));
    dico::writePropertiesRecord(db, notes);
}

// Gives the dictionary file an editor password of its own in its properties record.
inline void storeEditorPassword(Verbaro &app, const QString &path, const QString &password) {
    QStringList record = dico::splitPropertiesRecord(storedNotes(app, path));
    ASSERT_EQ(record.size(), dico::kOptionCount);
    record[4] = password;  // Dico_PassRedacteur
    storeNotes(app, path, record.join(QStringLiteral("\r\n")));
}

// A throw-away folder and an application object with the French texts.
class DictionaryTest : public ::testing::Test {
protected:
    DictionaryTest() { setFrenchTexts(app); }
    testsupport::TempFolder dir;
    Verbaro app;
};

}  // namespace testsupport
