// The properties form as a value: loading a dictionary's options, the defaults of a new
// dictionary, the checks, the state by mode and rights, and storing it back.
#include "properties/logic/properties_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/modules.h"
#include "app/verbaro.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "properties/logic/form_check.h"
#include "properties/logic/form_state.h"
#include "properties/logic/form_store.h"
#include "properties/logic/preferences.h"

using namespace properties;

namespace {

// The order matters: DejaVu Sans comes before Arial, so applyDefaults must pick it. The blanks
// around Arial stand for a system list whose rows are not trimmed.
const QStringList kFonts = {QStringLiteral("Bitstream Charter"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Liberation Serif"), QStringLiteral("  Arial  "),
                            QStringLiteral("Courier New")};

// gtest builds a new fixture object for each test, so a test may change texts, directly or through
// shownForm, without touching the next one.
class PropertiesForm_ : public ::testing::Test {
protected:
    void SetUp() override {
        // Expected words such as "Définition" are French, so the language has to be set before a
        // test reads a caption or a message.
        i18n::SwitchLanguage(texts, 1);  // French
    }
    // Holds two things at once: the interface's words and messages, and the field names of the
    // open dictionary, which fieldCaption looks at first.
    Verbaro texts;
};

// A dictionary's options with every option away from its default.
dico::DicoSettings sampleOptions() {
    dico::DicoSettings o;
    // The double blank inside and the blank at the end must survive loading and storing, which
    // shows that titles are not trimmed.
    o.Dico_Titre = QStringLiteral("Champignons  d'Europe ");
    o.Dico_Auteur = QStringLiteral("A. Martin & B. Petit");
    o.Dico_Licence = QStringLiteral("CC BY-SA 4.0");
    o.Dico_OptionPlus = false;
    o.Dico_PassRedacteur = QStringLiteral("Secret Mot");
    o.Dico_PassObligatoire = true;
    // Has to be false for the password above to come back: effectivePassword returns an empty
    // password for a free dictionary.
    o.Dico_Libre = false;
    o.Dico_Exporter = true;
    o.Dico_Imprimer = false;
    o.Dico_Ajouter = true;
    o.Dico_Supprimer = false;
    o.Dico_Modifier = true;
    o.Dico_Mot = false;
    o.Dico_MotFontName = QStringLiteral("Liberation Serif");
    o.Dico_MotFontSize = 18;
    o.Dico_MotFontColor = QStringLiteral("#102030");
    o.Dico_MotBackGround = QStringLiteral("#A0B0C0");
    o.Dico_Def = true;
    o.Dico_DefFontName = QStringLiteral("Courier New");
    o.Dico_DefFontSize = 15;
    o.Dico_DefFontColor = QStringLiteral("#010203");
    o.Dico_DefBackGround = QStringLiteral("#FFFFFE");
    o.Dico_Ref = false;
    o.Dico_RefFontName = QStringLiteral("DejaVu Sans");
    o.Dico_RefFontSize = 9;
    o.Dico_RefFontColor = QStringLiteral("#0000FF");
    o.Dico_RefBackGround = QStringLiteral("#E4F0FF");
    o.Dico_Notes = true;
    o.Dico_NotesFontName = QStringLiteral("Bitstream Charter");
    o.Dico_NotesFontSize = 40;
    o.Dico_NotesFontColor = QStringLiteral("#123456");
    o.Dico_NotesBackGround = QStringLiteral("#654321");
    o.Dico_Tag = false;
    o.Dico_Image = true;
    o.Dico_ImagePoids = 0;
    o.Dico_Son = false;
    o.Dico_SonPoids = 1500;
    o.Dico_PDF = true;
    o.Dico_PDFPoids = 7;
    o.Dico_EntreesIdentiques = false;
    o.Dico_JouerSonAuto = true;
    o.Dico_Hyperlien = false;
    // A value that loading keeps; 3, for instance, is loaded as option 0 and could not make the
    // round trip.
    o.Dico_TagOptionsBG = 2;
    o.Dico_TagsEnCouleur = true;
    const char *tags[] = {"#010101", "#020202", "#030303", "#040404", "#050505",
                          "#060606", "#070707", "#080808", "#090909"};
    // The nine colours are separate members, so pointers let one loop fill them. Both arrays need
    // nine entries in the same order, as the loop pairs them by index.
    QString *tagOptions[] = {&o.Dico_Tag1BackGround, &o.Dico_Tag2BackGround, &o.Dico_Tag3BackGround,
                             &o.Dico_Tag4BackGround, &o.Dico_Tag5BackGround, &o.Dico_Tag6BackGround,
                             &o.Dico_Tag7BackGround, &o.Dico_Tag8BackGround, &o.Dico_Tag9BackGround};
    for (int t = 0; t < 9; ++t) *tagOptions[t] = QString::fromLatin1(tags[t]);
    o.Dico_AfficheTag = true;
    o.Dico_MinHyperlink = 50;
    o.Dico_Langue = 9;
    o.Dico_SaveListWidth = true;
    // Comes back only because Dico_SaveListWidth is on; with it off, storing writes 220 whatever
    // was here.
    o.Dico_ListWidth = 345;
    o.Dico_SaveSize = true;
    o.Dico_Width = 900;
    o.Dico_Height = 650;
    o.Dico_StrMot = QStringLiteral("Champignon");
    // An empty name is shown as the interface word "Définition", and storing has to turn that word
    // back into an empty name rather than save it.
    o.Dico_StrDef = QString();
    o.Dico_StrRef = QStringLiteral(" Voir aussi");
    o.Dico_StrNotes = QStringLiteral("Remarques");
    o.Dico_Left = 120;
    // -1 is a position that storeGeometry leaves alone, while -2 would be moved to 0 and break the
    // round trip.
    o.Dico_Top = -1;
    o.Dico_FullScreen = false;
    // Written with the exact form <br />, which loading turns into a line break and storing turns
    // back. A <br> would stay as text in the form.
    o.Dico_Description = QStringLiteral("<b>Un</b> dico<br />de champignons<br />");
    // Must stay last, since the record is built from the fields set above. A test that changes a
    // field afterwards has to build it again if it needs the record to agree.
    o.ProprietesDico = dico::buildPropertiesRecord(o);
    return o;
}

// The window that the sample's geometry describes, on a screen large enough for it.
MainWindowPlace placeOf(const dico::DicoSettings &o) {
    // The frame equals the stored geometry and fits the screen (120 + 900 is below 1920), so
    // storeGeometry has nothing to move and gives the same numbers back. The maximised flag is
    // left at its default.
    MainWindowPlace w;
    w.frame = QRect(int(o.Dico_Left), int(o.Dico_Top), int(o.Dico_Width), int(o.Dico_Height));
    w.screen = QRect(0, 0, 1920, 1080);
    return w;
}

// The record is one text with a value per option, separated by \r\n, so position i in the list
// belongs to dico::optionName(i). A line break inside a value would shift all the values after it.
QStringList recordValues(const dico::DicoSettings &o) {
    return dico::buildPropertiesRecord(o).split(QStringLiteral("\r\n"));
}

// Colours pass through QColor in the form, which does not remember the letter case of the hex
// digits, so these options are recognised by the end of their name and compared without regard to
// case.
bool isColourOption(int index) {
    const QString name = QString::fromLatin1(dico::optionName(index));
    return name.endsWith(QStringLiteral("FontColor")) || name.endsWith(QStringLiteral("BackGround"));
}

// Compares through the record, so a newly added option is covered without a change here. A failed
// ASSERT leaves only this function, before the loop could read past a short list; the calling test
// goes on.
void expectSameOptions(const dico::DicoSettings &expected, const dico::DicoSettings &actual) {
    const QStringList want = recordValues(expected), got = recordValues(actual);
    ASSERT_EQ(want.size(), dico::kOptionCount);
    ASSERT_EQ(got.size(), dico::kOptionCount);
    for (int i = 0; i < dico::kOptionCount; ++i) {
        if (isColourOption(i))
            EXPECT_EQ(want[i].toUpper(), got[i].toUpper()) << dico::optionName(i);
        else
            EXPECT_EQ(want[i], got[i]) << dico::optionName(i);
    }
    EXPECT_EQ(expected.Dico_Description, actual.Dico_Description);
}

// The state of an existing dictionary opened in editor mode, with no other input set. The storing
// tests use it because here all groups of the form except the file name may be edited.
FormState editorState() { return formState({.create = false, .editorMode = true}); }

// The form as the window shows a dictionary's options: loaded, with the field names its texts
// put in from the application object, which holds the open dictionary's.
PropertiesForm shownForm(const dico::DicoSettings &o, Verbaro &texts) {
    // Must come before fieldCaption below, which reads the names from texts. It also means that
    // texts holds this dictionary's names once the function returns.
    o.applyTo(texts);
    PropertiesForm form = loadForm(o, texts, QStringLiteral("x.dico"));
    for (int f = 0; f < kFieldCount; ++f) form.fields[f].caption = fieldCaption(texts, Field(f));
    return form;
}

}  // namespace

// ---- Round trip -------------------------------------------------------------------------------

TEST_F(PropertiesForm_, LoadThenStoreGivesBackEveryOption) {
    // Each variant changes a fresh sample, and editor says whether the window is opened in editor
    // mode. The free dictionary is opened without it, as its own flag is enough to allow editing.
    struct Variant {
        const char *name;
        std::function<void(dico::DicoSettings &)> change;
        bool editor;
    } variants[] = {
        {"sample in editor mode", [](dico::DicoSettings &) {}, true},
        {"every flag inverted",
         [](dico::DicoSettings &o) {
             // Dico_Libre is left out of the inversion, because a free dictionary loses its
             // password when stored; the third variant covers it with an empty password.
             o.Dico_PassObligatoire = !o.Dico_PassObligatoire;
             o.Dico_Exporter = !o.Dico_Exporter;
             o.Dico_Imprimer = !o.Dico_Imprimer;
             o.Dico_Ajouter = !o.Dico_Ajouter;
             o.Dico_Supprimer = !o.Dico_Supprimer;
             o.Dico_Modifier = !o.Dico_Modifier;
             o.Dico_Mot = !o.Dico_Mot;
             o.Dico_Def = !o.Dico_Def;
             o.Dico_Ref = !o.Dico_Ref;
             o.Dico_Notes = !o.Dico_Notes;
             o.Dico_Tag = !o.Dico_Tag;
             o.Dico_Image = !o.Dico_Image;
             o.Dico_Son = !o.Dico_Son;
             o.Dico_PDF = !o.Dico_PDF;
             o.Dico_EntreesIdentiques = !o.Dico_EntreesIdentiques;
             o.Dico_JouerSonAuto = !o.Dico_JouerSonAuto;
             o.Dico_Hyperlien = !o.Dico_Hyperlien;
             o.Dico_TagsEnCouleur = !o.Dico_TagsEnCouleur;
             o.Dico_AfficheTag = !o.Dico_AfficheTag;
             // With the width no longer saved, storing writes 220. The expected options need that
             // same number, or the sample's 345 would be reported as a difference.
             o.Dico_SaveListWidth = false;
             o.Dico_ListWidth = 220;
             o.Dico_SaveSize = false;
             o.Dico_TagOptionsBG = 0;
             o.Dico_Langue = 1;
         },
         true},
        {"free dictionary",
         [](dico::DicoSettings &o) {
             o.Dico_Libre = true;
             o.Dico_PassRedacteur.clear();
             o.Dico_PassObligatoire = false;
         },
         false},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        dico::DicoSettings stored = sampleOptions();
        v.change(stored);
        // The variant has changed fields since sampleOptions built the record, so the old text no
        // longer describes them.
        stored.ProprietesDico = dico::buildPropertiesRecord(stored);
        const PropertiesForm form = shownForm(stored, texts);
        const FormState state =
            formState({.create = false, .editorMode = v.editor, .free = stored.Dico_Libre});
        // A form nobody touched must pass the checks, and the old password must not be asked for,
        // since nothing typed means the stored one is kept.
        EXPECT_FALSE(checkTexts(form, state, texts));
        EXPECT_FALSE(checkPasswords(form, state, stored.Dico_PassRedacteur, texts));
        EXPECT_FALSE(needsOldPassword(form, state, stored.Dico_PassRedacteur));
        const StoredForm out = storeForm(form, state, stored, texts, placeOf(stored));
        expectSameOptions(stored, out.options);
        // The record handed back has to describe the options handed back with it, not those that
        // were loaded.
        EXPECT_EQ(out.options.ProprietesDico, dico::buildPropertiesRecord(out.options));
    }
}

TEST_F(PropertiesForm_, LoadingShowsDefaultTextsAsHintsAndKeepsTheStoredStyles) {
    dico::DicoSettings o = sampleOptions();
    // The default text counts in any letter case. The field is then empty and the stored text goes
    // to the cue exactly as written, capitals included, so that the user sees a hint and not a
    // value to delete.
    o.Dico_Titre = QStringLiteral("NON RENSEIGNÉ");
    o.Dico_Auteur = QStringLiteral("Non renseigné");
    o.Dico_Licence = QString();
    o.Dico_MotFontName = QStringLiteral("Not Installed");
    o.Dico_RefFontName = QStringLiteral("arial");
    o.Dico_Description = QStringLiteral("a<br />b<BR />c<br>");
    // An option number the form does not offer; it is expected to load as 0.
    o.Dico_TagOptionsBG = 3;
    const PropertiesForm form = loadForm(o, texts, QStringLiteral("x.dico"));
    EXPECT_EQ(form.fileName, QStringLiteral("x.dico"));
    EXPECT_EQ(form.title, QString());
    EXPECT_EQ(form.titleCue, o.Dico_Titre);
    EXPECT_EQ(form.author, QString());
    EXPECT_EQ(form.authorCue, o.Dico_Auteur);
    EXPECT_EQ(form.licence, QString());
    EXPECT_EQ(form.licenceCue, QString());
    // Only the exact spelling <br /> becomes a line break. <BR /> and <br> stay as they are, so
    // storing will not rewrite them.
    EXPECT_EQ(form.description, QStringLiteral("a\nb<BR />c<br>"));
    // The font rows are the window's to find: the form holds the stored names and sizes.
    EXPECT_EQ(form.fields[Headword].fontName, QStringLiteral("Not Installed"));
    // The stored spelling is kept even though the system's list has "  Arial  "; pairing the two
    // is the work of matchingFontRow.
    EXPECT_EQ(form.fields[References].fontName, QStringLiteral("arial"));
    EXPECT_EQ(form.fields[Definition].sizeText, QStringLiteral("15"));
    EXPECT_EQ(form.tagOption, 0);
}

// The names of the fields: those the application object holds, the interface's words where
// they are empty; a blank name is a name.
TEST_F(PropertiesForm_, FieldNamesAreTheHeldOnesOrTheInterfaceWords) {
    texts.Dico_StrMot = QStringLiteral("Vocable");
    texts.Dico_StrDef.clear();
    // A single blank is not empty, so it is shown as the name. checkTexts is stricter and refuses
    // a blank name at step 7 for the definition.
    texts.Dico_StrRef = QStringLiteral(" ");
    texts.Dico_StrNotes = QStringLiteral("Remarques");
    EXPECT_EQ(fieldCaption(texts, Headword), QStringLiteral("Vocable"));
    EXPECT_EQ(fieldCaption(texts, Definition), QStringLiteral("Définition"));
    EXPECT_EQ(fieldCaption(texts, References), QStringLiteral(" "));
    EXPECT_EQ(fieldCaption(texts, Notes), QStringLiteral("Remarques"));
}

// ---- Defaults ---------------------------------------------------------------------------------

// The defaults of a new dictionary over a dictionary's form, as the default button puts them:
// what a new dictionary does not decide stays.
TEST_F(PropertiesForm_, DefaultsReplaceWhatANewDictionaryDecides) {
    const dico::DicoSettings stored = sampleOptions();
    // Kept as a copy, so the checks below can tell what the defaults replaced from what they must
    // leave alone.
    const PropertiesForm before = shownForm(stored, texts);
    PropertiesForm form = before;
    applyDefaults(form, kFonts);
    // This array and the two after it have one entry per field in the order of the Field values,
    // since the loop uses the same index for the form.
    const char *backgrounds[] = {"#D6E3F5", "#FFFFFF", "#E4F0FF", "#F6F488"};
    const char *colours[] = {"#800080", "#000000", "#000000", "#000000"};
    const char *sizes[] = {"16", "14", "14", "12"};
    for (int f = 0; f < kFieldCount; ++f) {
        EXPECT_EQ(Modules::ColorToStr(form.fields[f].background), QLatin1String(backgrounds[f]));
        EXPECT_EQ(Modules::ColorToStr(form.fields[f].textColour), QLatin1String(colours[f]));
        EXPECT_EQ(form.fields[f].sizeText, QLatin1String(sizes[f]));
        EXPECT_EQ(form.fields[f].fontName, QStringLiteral("DejaVu Sans"));  // listed before Arial
        EXPECT_TRUE(form.fields[f].editable);
        // Names are not part of the defaults: a dictionary that calls its headwords "Champignon"
        // still does so after the button.
        EXPECT_EQ(form.fields[f].caption, before.fields[f].caption);
    }
    EXPECT_EQ(form.maxImage, QStringLiteral("10"));
    EXPECT_EQ(form.maxSound, QStringLiteral("20"));
    EXPECT_EQ(form.maxPdf, QStringLiteral("10"));
    EXPECT_EQ(form.minLink, QStringLiteral("4"));
    EXPECT_TRUE(form.exporter && form.imprimer && form.ajouter && form.supprimer && form.modifier);
    EXPECT_TRUE(form.tag && form.image && form.son && form.pdf && form.sameHeadwords && form.links &&
                form.tagColours);
    EXPECT_FALSE(form.playSound || form.free || form.passwordRequired);
    EXPECT_EQ(form.tagOption, 0);
    EXPECT_EQ(Modules::ColorToStr(form.tagColourValues[1]), QStringLiteral("#FAD7A0"));
    // Pointers to members let one loop compare the five texts that a new dictionary's defaults do
    // not decide.
    for (auto same : {&PropertiesForm::title, &PropertiesForm::author, &PropertiesForm::licence,
                      &PropertiesForm::description, &PropertiesForm::fileName})
        EXPECT_EQ(form.*same, before.*same);
    EXPECT_EQ(form.language, before.language);
    EXPECT_EQ(form.showTag, before.showTag);
    EXPECT_EQ(form.saveListWidth, before.saveListWidth);
    EXPECT_EQ(form.saveSize, before.saveSize);

    // Without any of the three fonts, the fonts stay as they were.
    form = before;
    // defaultFont returns an empty name for this list. Writing that into the fields would make
    // checkTexts refuse the form at step 10, so applyDefaults has to skip the fonts.
    applyDefaults(form, {QStringLiteral("Liberation Serif")});
    for (int f = 0; f < kFieldCount; ++f) EXPECT_EQ(form.fields[f].fontName, before.fields[f].fontName);
}

// The order of the system's list decides, not an order among the three names: Helvetica wins
// because it stands before Arial. "Arial Black" is a different font, as whole names are compared.
// The row is returned untouched, blanks and capitals included, and without a match the result is
// empty.
TEST_F(PropertiesForm_, DefaultFontIsTheFirstOfThreeNamesTheSystemLists) {
    const struct {
        QStringList fonts;
        QString expected;
    } cases[] = {
        {{"Arial Black", "Helvetica", "Arial"}, "Helvetica"},
        {{" ARIAL ", "DejaVu Sans"}, " ARIAL "},
        {{"Liberation Sans", "Noto"}, ""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultFont(c.fonts), c.expected) << c.fonts.join(',').toStdString();
}

// A stored font names the first row that is that font whatever its letter case and the blanks
// around the row; blanks around the stored name name no row.
TEST_F(PropertiesForm_, AStoredFontNamesItsRow) {
    // Rows 1 and 2 both match "ARIAL", and the lower index wins. Only the row is trimmed, not the
    // name, so " Arial" finds nothing although row 1 starts with the same blank. -1 means no row.
    const QStringList rows = {QStringLiteral("Serif"), QStringLiteral(" Arial "), QStringLiteral("arial")};
    const struct {
        QString name;
        int row;
    } cases[] = {{QStringLiteral("ARIAL"), 1},
                 {QStringLiteral("serif"), 0},
                 {QStringLiteral(" Arial"), -1},
                 {QStringLiteral("Courier"), -1},
                 {QString(), -1}};
    for (const auto &c : cases) EXPECT_EQ(matchingFontRow(rows, c.name), c.row) << c.name.toStdString();
}

// ---- Checks -----------------------------------------------------------------------------------

TEST_F(PropertiesForm_, ChecksRefuseInOrderWithTheirMessageAndFocus) {
    // Each case spoils a form that was valid. The step is the number of the check that refuses,
    // and the lowest one wins: with title and author both empty, step 2 hides step 3. An empty
    // message here means that the text is not compared.
    const struct {
        const char *name;
        std::function<void(PropertiesForm &)> change;
        int step;
        FocusTarget focus;
        QString message;
    } cases[] = {
        {"no extension", [](PropertiesForm &f) { f.fileName = QStringLiteral("dico"); }, 1,
         FocusTarget::FileName,
         texts.Str_Verifier + texts.Str_NomDuFichier.toLower() + "\n" + texts.StrTip_NomDuFichier},
        {"blank after the extension",
         [](PropertiesForm &f) { f.fileName = QStringLiteral("a.dico "); },
         1,
         FocusTarget::FileName,
         {}},
        {"blank title", [](PropertiesForm &f) { f.title = QStringLiteral("   "); }, 2, FocusTarget::Title,
         texts.Str_Verifier + texts.Str_TitreDico.toLower()},
        {"empty author", [](PropertiesForm &f) { f.author.clear(); }, 3, FocusTarget::Author, {}},
        {"empty rights",
         [](PropertiesForm &f) { f.licence = QStringLiteral("\n"); },
         4,
         FocusTarget::Licence,
         {}},
        {"empty description",
         [](PropertiesForm &f) { f.description.clear(); },
         5,
         FocusTarget::Description,
         {}},
        {"empty definition name",
         [](PropertiesForm &f) { f.fields[Definition].caption = QStringLiteral(" "); },
         7,
         FocusTarget::CaptionDefinition,
         {}},
        {"no font", [](PropertiesForm &f) { f.fields[Notes].fontName.clear(); }, 10, FocusTarget::None,
         texts.Str_Verifier + texts.Msg_PoliceVide},
        {"title and author empty: the title first",
         [](PropertiesForm &f) {
             f.title.clear();
             f.author.clear();
         },
         2,
         FocusTarget::Title,
         {}},
    };
    // A creator may edit the file name, texts, names and styles, so none of the checks in the
    // table is left out because of the mode.
    const FormState state = formState({.create = true});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PropertiesForm form;
        // Supplies the fonts that step 10 asks for. Names, file name and texts are not among the
        // defaults, so they are filled in next; otherwise an earlier step would refuse before the
        // one under test.
        applyDefaults(form, kFonts);
        for (int f = 0; f < kFieldCount; ++f) form.fields[f].caption = fieldCaption(texts, Field(f));
        // The extension is accepted in capitals, while the table's "a.dico " with a blank after it
        // is refused.
        form.fileName = QStringLiteral("Champignons.DICO");
        form.title = form.author = form.licence = form.description = QStringLiteral("x");
        // Shows that the form passes before the change, so a refusal afterwards can only come from
        // the change.
        EXPECT_FALSE(checkTexts(form, state, texts));
        c.change(form);
        const Refusal r = checkTexts(form, state, texts);
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.title, texts.Str_Attention);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.message, c.message);
        }
        // A refused empty name brings along the name to put back in its field, here the
        // interface's word.
        if (c.step == 7) {
            EXPECT_EQ(r.restoredCaption, QStringLiteral("Définition"));
        }
    }
}

// Step 0 means accepted, and only then is the result compared. The required test (12) comes first,
// then the repeat (13), then the test for a blank password (15): three blanks are not empty and
// equal their repeat, so they get as far as 15. When modifying, an empty field keeps the stored
// "Old", and the old password is asked for only if the typed one differs from it, letter case
// included.
TEST_F(PropertiesForm_, PasswordChecksAreExactAndKeepTheStoredPassword) {
    const struct {
        const char *name;
        bool create;
        QString stored, typed, repeat;
        bool required;
        int step;
        bool oldAsked;
        QString result;
    } cases[] = {
        {"new dictionary without password", true, "", "", "", false, 15, false, ""},
        {"required but empty", true, "", "", "", true, 12, false, ""},
        {"blanks pass the required test, not the last", true, "", "   ", "   ", true, 15, false, ""},
        {"letter case counts", true, "", "Secret", "secret", false, 13, false, ""},
        {"a trailing blank counts", true, "", "Secret", "Secret ", false, 13, false, ""},
        {"new password", true, "", "Secret", "Secret", false, 0, false, "Secret"},
        {"modify, nothing typed: kept", false, "Old", "", "", true, 0, false, "Old"},
        {"modify, same password typed", false, "Old", "Old", "Old", false, 0, false, "Old"},
        {"modify, other case is another password", false, "Old", "old", "old", false, 0, true, "old"},
        {"modify, new password", false, "Old", "New", "New", false, 0, true, "New"},
        {"modify, no stored password, none typed", false, "", "", "", false, 15, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PropertiesForm form;
        form.password = c.typed;
        form.passwordRepeat = c.repeat;
        form.passwordRequired = c.required;
        const FormState state = formState({.create = c.create, .editorMode = true});
        EXPECT_EQ(checkPasswords(form, state, c.stored, texts).step, c.step);
        EXPECT_EQ(needsOldPassword(form, state, c.stored), c.oldAsked);
        if (c.step == 0) {
            EXPECT_EQ(effectivePassword(form, c.stored), c.result);
        }
    }
    // A free dictionary needs no password and keeps none.
    PropertiesForm free;
    // The repeat stays empty, so the two entries differ, which would be refused if the dictionary
    // were not free. Neither the typed text nor the stored "x" survives in the result.
    free.free = true;
    free.password = QStringLiteral("typed before ticking");
    EXPECT_FALSE(checkPasswords(free, formState({.create = true}), QString(), texts));
    EXPECT_EQ(effectivePassword(free, QStringLiteral("x")), QString());
}

// The default rights text is shown as a hint, which leaves the licence field empty. A free
// dictionary's licence cannot be edited, so step 4 must not refuse the empty field, and storing
// must keep the old text instead of writing an empty one.
TEST_F(PropertiesForm_, FreeDictionaryWithDefaultRightsTextIsNotRefused) {
    dico::DicoSettings o = sampleOptions();
    o.Dico_Libre = true;
    o.Dico_PassRedacteur.clear();
    o.Dico_Licence = texts.Str_Inconnu;
    const PropertiesForm form = shownForm(o, texts);
    EXPECT_TRUE(form.licence.isEmpty());
    const FormState state = formState({.free = true});
    EXPECT_FALSE(checkTexts(form, state, texts));
    EXPECT_FALSE(checkPasswords(form, state, o.Dico_PassRedacteur, texts));
    EXPECT_EQ(storeForm(form, state, o, texts, placeOf(o)).options.Dico_Licence, texts.Str_Inconnu);
}

// ---- State by mode and rights -----------------------------------------------------------------

TEST(PropertiesFormState, ByModeAndRights) {
    using W = FormState::Who;
    // The inputs are ranked: create wins over free, free wins over editor mode, and what remains
    // is a reader. A reader with the add or the modify right can reach the styles and submit, and
    // nothing else; without either right, submitting is off too. The numbers are 0 or 1 and are
    // compared with the state's flags.
    const struct {
        const char *name;
        StateInputs in;
        W who;
        int fileName, identity, licence, password, free, rights, styles, captions, tags, language, defaults,
            admin, submit, infoPass;
    } cases[] = {
        {"create", {.create = true}, W::Creator, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0},
        {"create while reading a free dictionary",
         {.create = true, .free = true},
         W::Creator,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         0,
         1,
         0},
        {"editor", {.editorMode = true}, W::Editor, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0},
        {"free", {.free = true}, W::FreeDictionary, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0},
        {"free in editor mode",
         {.editorMode = true, .free = true},
         W::FreeDictionary,
         0,
         1,
         0,
         0,
         0,
         1,
         1,
         1,
         1,
         1,
         1,
         0,
         1,
         0},
        {"reader with the add right",
         {.addRight = true},
         W::Reader,
         0,
         0,
         0,
         0,
         0,
         0,
         1,
         0,
         0,
         0,
         0,
         1,
         1,
         1},
        {"reader with the modify right",
         {.modifyRight = true},
         W::Reader,
         0,
         0,
         0,
         0,
         0,
         0,
         1,
         0,
         0,
         0,
         0,
         1,
         1,
         1},
        {"reader without rights", {}, W::Reader, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FormState s = formState(c.in);
        EXPECT_EQ(s.who, c.who);
        EXPECT_EQ(s.fileNameEditable, c.fileName);
        EXPECT_EQ(s.identityEditable, c.identity);
        EXPECT_EQ(s.licenceEditable, c.licence);
        EXPECT_EQ(s.passwordShown, c.password);
        EXPECT_EQ(s.freeEnabled, c.free);
        EXPECT_EQ(s.rightsEnabled, c.rights);
        EXPECT_EQ(s.stylesEnabled, c.styles);
        EXPECT_EQ(s.captionsEditable, c.captions);
        EXPECT_EQ(s.tagsEnabled, c.tags);
        EXPECT_EQ(s.languageEnabled, c.language);
        EXPECT_EQ(s.defaultsShown, c.defaults);
        EXPECT_EQ(s.adminShown, c.admin);
        EXPECT_EQ(s.submitEnabled, c.submit);
        EXPECT_EQ(s.infoPassShown, c.infoPass);
    }
    // The links input alone makes the links visible; being able to change them takes more, which a
    // reader without rights does not have.
    EXPECT_TRUE(formState({.links = true}).linksShown);
    EXPECT_FALSE(formState({.links = true}).linksEnabled);
    EXPECT_FALSE(formState({}).linksShown);
}

// A window may store only while it keeps the rights it was opened with.
TEST(PropertiesFormState, AWindowKeepsItsRightsOnlyWhileTheyLast) {
    // Three levels for the table below: an editor, a reader who may store styles, and a reader who
    // may store nothing.
    const StateInputs editor{.editorMode = true}, reader{.modifyRight = true}, bare{};
    // Gaining rights while the window is open does no harm, so a reader who becomes an editor may
    // still store. Losing one counts, as the form was filled in under rights that are gone. A
    // reader who had none has nothing to lose.
    const struct {
        const char *name;
        StateInputs opened, now;
        bool keeps;
    } cases[] = {
        {"editor still editor", editor, editor, true},
        {"editor now reader", editor, reader, false},
        {"reader now editor", reader, editor, true},
        {"reader lost the modify right", reader, bare, false},
        {"reader without rights", bare, bare, true},
        {"new dictionary", {.create = true}, {.create = true}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keepsItsRights(formState(c.opened), formState(c.now)), c.keeps) << c.name;
}

// For an existing dictionary the buttons depend on who opened it: an editor or a free dictionary
// has them, a reader does not, whatever his rights. For a new one, editor mode or a free
// dictionary also needs a dictionary to be shown, while a plain reader gets them at once.
TEST(PropertiesFormState, DescriptionModeButtonsByModeAndRights) {
    const struct {
        const char *name;
        StateInputs in;
        bool shown;
    } cases[] = {
        {"create, reader", {.create = true}, true},
        {"create, editor, nothing shown yet", {.create = true, .editorMode = true}, false},
        {"create, editor, a dictionary shown",
         {.create = true, .editorMode = true, .dictionaryShown = true},
         true},
        {"create, free, nothing shown yet", {.create = true, .free = true}, false},
        {"create, free, a dictionary shown", {.create = true, .free = true, .dictionaryShown = true}, true},
        {"editor", {.editorMode = true}, true},
        {"free", {.free = true}, true},
        {"reader with both rights", {.addRight = true, .modifyRight = true, .dictionaryShown = true}, false},
        {"reader without rights", {.dictionaryShown = true}, false},
    };
    for (const auto &c : cases) EXPECT_EQ(formState(c.in).descriptionModesShown, c.shown) << c.name;
}

TEST_F(PropertiesForm_, ReaderStoresOnlyTheFieldStyles) {
    const dico::DicoSettings stored = sampleOptions();
    PropertiesForm form = shownForm(stored, texts);
    // Everything a reader could reach in a changed window.
    form.title = QStringLiteral("Hijacked");
    // Both entries agree, so the password would pass the repeat check; only the state passed to
    // storeForm can keep it out.
    form.password = form.passwordRepeat = QStringLiteral("mine");
    form.free = true;
    form.exporter = !form.exporter;
    form.fields[Definition].caption = QStringLiteral("Other");
    form.language = 3;
    form.maxImage = QStringLiteral("999");
    form.fields[Definition].fontName = QStringLiteral("DejaVu Sans");
    form.fields[Definition].sizeText = QStringLiteral("20");
    form.fields[Definition].background = QColor(1, 2, 3);

    // Of all the changes above, only the definition's font, size and background are expected to
    // arrive; the rest must equal the stored options.
    dico::DicoSettings expected = stored;
    expected.Dico_DefFontName = QStringLiteral("DejaVu Sans");
    expected.Dico_DefFontSize = 20;
    expected.Dico_DefBackGround = QStringLiteral("#010203");
    // storeForm has to go by the state and not by the form's contents, since a disabled control
    // may still hold a changed value.
    const StoredForm withRight =
        storeForm(form, formState({.modifyRight = true}), stored, texts, placeOf(stored));
    expectSameOptions(expected, withRight.options);
    EXPECT_FALSE(withRight.linksNotice);

    // The same form without the modify right: now even the styles are dropped, and the stored
    // options come back whole.
    const StoredForm without = storeForm(form, formState({}), stored, texts, placeOf(stored));
    expectSameOptions(stored, without.options);
}

// ---- Storing ----------------------------------------------------------------------------------

TEST_F(PropertiesForm_, StoringAppliesTheFormRules) {
    const dico::DicoSettings stored = sampleOptions();
    PropertiesForm form = shownForm(stored, texts);
    // The line break is removed without a blank in its place, so the words join to "Deuxlignes";
    // the blank at the end stays.
    form.title = QStringLiteral("Deux\r\nlignes ");
    // Each of the three kinds of line ending becomes one <br />, the last one included.
    form.description = QStringLiteral("un\r\ndeux\rtrois\n");
    // A size that is no number or lies below 6 falls back to a value of its field: "abc" gives 14
    // for the headword and "5.9" gives 12 for the definition. These are not the 16 and 14 of
    // applyDefaults. "6.5" loses its fraction and is kept as 6, and 100 shows that large sizes
    // pass.
    form.fields[Headword].sizeText = QStringLiteral("abc");
    form.fields[Definition].sizeText = QStringLiteral("5.9");
    form.fields[References].sizeText = QStringLiteral("6.5");
    form.fields[Notes].sizeText = QStringLiteral("100");
    // Equal to the interface's word apart from letter case, so it is stored as empty and will
    // follow the interface language. "définition " has a blank at the end, which makes it a name
    // of its own.
    form.fields[Headword].caption = QStringLiteral("MOT");
    form.fields[Definition].caption = QStringLiteral("définition ");
    // The limits have no fallback like the sizes: the fraction is cut off, and an empty field or
    // one that is no number becomes 0.
    form.maxImage = QStringLiteral("15.7");
    form.maxSound = QString();
    form.minLink = QStringLiteral("x");
    // The sample has hyperlinks off, so this turns them on, and the result must ask for the notice
    // about links.
    form.links = true;
    // The width is then stored as 220 and the sample's 345 is given up.
    form.saveListWidth = false;
    const StoredForm out = storeForm(form, editorState(), stored, texts, placeOf(stored));
    const dico::DicoSettings &o = out.options;
    EXPECT_EQ(o.Dico_Titre, QStringLiteral("Deuxlignes "));
    EXPECT_EQ(o.Dico_Description, QStringLiteral("un<br />deux<br />trois<br />"));
    EXPECT_EQ(o.Dico_MotFontSize, 14);
    EXPECT_EQ(o.Dico_DefFontSize, 12);
    EXPECT_EQ(o.Dico_RefFontSize, 6);
    EXPECT_EQ(o.Dico_NotesFontSize, 100);
    // The sizes also come back as text, so the window can show what was really stored: "14" where
    // "abc" was typed.
    EXPECT_EQ(out.sizeTexts[Headword], QStringLiteral("14"));
    EXPECT_EQ(out.sizeTexts[Notes], QStringLiteral("100"));
    EXPECT_EQ(o.Dico_StrMot, QString());
    EXPECT_EQ(o.Dico_StrDef, QStringLiteral("définition "));
    EXPECT_EQ(o.Dico_ImagePoids, 15);
    EXPECT_EQ(o.Dico_SonPoids, 0);
    EXPECT_EQ(o.Dico_MinHyperlink, 0);
    EXPECT_EQ(o.Dico_ListWidth, 220);
    EXPECT_TRUE(out.linksNotice);
    EXPECT_EQ(o.ProprietesDico, dico::buildPropertiesRecord(o));
}

// A number typed too long for the stored integer stops at the end of the fields' range, in
// the properties' limits and sizes and in the preferences' list width alike.
TEST_F(PropertiesForm_, ATooLongNumberStopsAtTheFieldsRange) {
    // The range is that of a signed 32-bit integer. 2147483648 is one too many and stops at
    // 2147483647. The longest texts exceed 64 bits as well, so they must be caught while the
    // number is read and not wrap round to some other value.
    const struct {
        const char *text;
        qint64 expected;
    } cases[] = {
        {"15.7", 15},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"123456789012345678901234567890", 2147483647},
        {"-99999999999999999999", -2147483648LL},
    };
    const dico::DicoSettings stored = sampleOptions();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        PropertiesForm form = shownForm(stored, texts);
        form.maxImage = form.maxSound = form.maxPdf = form.minLink = text;
        form.fields[Notes].sizeText = text;
        form.links = true;
        const dico::DicoSettings o = storeForm(form, editorState(), stored, texts, placeOf(stored)).options;
        EXPECT_EQ(o.Dico_ImagePoids, c.expected);
        EXPECT_EQ(o.Dico_SonPoids, c.expected);
        EXPECT_EQ(o.Dico_PDFPoids, c.expected);
        EXPECT_EQ(o.Dico_MinHyperlink, c.expected);
        // The lower end of the range is no usable size: -2147483648 is below 6, so the notes fall
        // back to their 10, while the limits above keep the negative number.
        EXPECT_EQ(o.Dico_NotesFontSize, c.expected < 6 ? 10 : c.expected);
        // The preferences read their list width by the same rule, so both windows must agree on
        // the same text.
        EXPECT_EQ(prefs::listWidthValue(text), c.expected);
    }
}

// Positions are checked against the screen the window is on. On the left, -1 stays but -2 becomes
// 0. On the right, 1200 + 1000 passes 1920, so left becomes 1920 - 1000 = 920. The right edge has
// the last word: a window of 2000 ends at 1920 - 2000 = -80. The second screen ends at 1920 + 1280
// = 3200, which gives 3200 - 800 = 2400.
TEST(PropertiesFormGeometry, KeptOnTheScreenThatShowsTheWindow) {
    const struct {
        const char *name;
        bool maximised;
        QRect frame, screen;
        qint64 left, top;
    } cases[] = {
        {"left -1 stays", false, {-1, -1, 800, 600}, {0, 0, 1920, 1080}, -1, -1},
        {"left -2 becomes 0", false, {-2, -5, 800, 600}, {0, 0, 1920, 1080}, 0, 0},
        {"beyond the right edge", false, {1200, 10, 1000, 600}, {0, 0, 1920, 1080}, 920, 10},
        {"wider than the screen", false, {-5, 10, 2000, 600}, {0, 0, 1920, 1080}, -80, 10},
        {"on a second screen", false, {2100, 100, 800, 600}, {1920, 0, 1280, 1024}, 2100, 100},
        {"off the second screen's right edge",
         false,
         {3000, 100, 800, 600},
         {1920, 0, 1280, 1024},
         2400,
         100},
        {"maximised keeps the settings", true, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dico::DicoSettings o;
        MainWindowPlace w;
        w.maximised = c.maximised;
        w.frame = c.frame;
        w.screen = c.screen;
        // The settings differ from the frames in size, so the result shows which of the two was
        // used. A maximised window must store these, as its frame is just the screen and would
        // lose the size to return to.
        w.settingsLeft = w.settingsTop = -1;
        w.settingsWidth = 700;
        w.settingsHeight = 500;
        storeGeometry(o, w);
        EXPECT_EQ(o.Dico_FullScreen, c.maximised);
        EXPECT_EQ(o.Dico_Left, c.left);
        EXPECT_EQ(o.Dico_Top, c.top);
        EXPECT_EQ(o.Dico_Width, c.maximised ? 700 : c.frame.width());
    }
}
