// The search bar: the rules that tie its options together, the type-ahead and keys of the
// search field, the search command and the search prompt of the menu.
#include <QGuiApplication>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"
#include "mainwindow/list/logic/search_prompt.h"
#include "platform/database.h"
#include "platform/widgets/wait_cursor.h"

namespace {
constexpr int kReturn = 13, kEnter = 3, kEsc = 27;
}

// ---- Options -----------------------------------------------------------------------------------

// While "starting with" is selected, only one field is searched: ticking a box unticks the
// others. Unticking changes nothing else.
void frmmain::keepOnlyField(QCheckBox *ticked) {
    // Unticking a box ends here, so no field at all may be left ticked; ChercheDefs tests for
    // that. If unticking the others below runs their handlers, those calls end here too.
    if (!ticked->isChecked() || !RadioCommencantPar()->isChecked()) return;
    for (QCheckBox *box : {CheckMots(), CheckDefinitions(), CheckReferences(), CheckNotes()})
        if (box != ticked) box->setChecked(false);
}

void frmmain::CheckMots_Action(QCheckBox *box) {
    traceHandler(__func__);
    keepOnlyField(box);
}

void frmmain::CheckDefinitions_Action(QCheckBox *box) {
    traceHandler(__func__);
    keepOnlyField(box);
}

void frmmain::CheckReferences_Action(QCheckBox *box) {
    traceHandler(__func__);
    keepOnlyField(box);
}

void frmmain::CheckNotes_Action(QCheckBox *box) {
    traceHandler(__func__);
    keepOnlyField(box);
}

void frmmain::RadioCommencantPar_Action(QRadioButton *button) {
    traceHandler(__func__);
    // A button that has just been turned off changes nothing: the one turned on does the work.
    if (!button->isChecked()) return;
    PasParTag();
    // The first ticked field in the field order stays ticked.
    for (QCheckBox *box : {CheckMots(), CheckDefinitions(), CheckReferences(), CheckNotes()}) {
        // With definitions and notes ticked, definitions stay and notes are unticked. With no box
        // ticked, none is chosen.
        if (box->isChecked()) {
            keepOnlyField(box);
            break;
        }
    }
}

void frmmain::RadioContenant_Action(QRadioButton *button) {
    traceHandler(__func__);
    if (button->isChecked()) PasParTag();
}

void frmmain::RadioIdentiques_Action(QRadioButton *button) {
    traceHandler(__func__);
    if (button->isChecked()) PasParTag();
}

// ---- Search field --------------------------------------------------------------------------------

// Type-ahead: the first row whose headword begins with the typed text, letter case ignored, or
// the first row; no query runs.
void frmmain::ChampChercher_TextChange(QLineEdit *field) {
    traceHandler(__func__);
    // Type-ahead looks at the start of headwords only, so it stays still for the other modes and
    // fields, which wait for the search command.
    if (!RadioCommencantPar()->isChecked() || !CheckMots()->isChecked()) return;
    const int found = listModel_->firstRowStartingWith(field->text());
    selectListRow(found < 0 ? 0 : found);
    // Gives the keyboard back to the field after the row is selected, so that typing can go on.
    field->setFocus();
}

bool frmmain::ChampChercher_KeyDown(QLineEdit *field, const KeyStroke &key) {
    traceHandler(__func__);
    const int code = key.code();
    if (code == kReturn || code == kEnter) {
        // Return on blank text reloads the list at the current entry instead of searching.
        // Trimming serves this test only: ChercheDefs takes the text with its spaces.
        if (!field->text().trimmed().isEmpty())
            ChercheDefs();
        else if (App())
            RefreshDico(App()->CurrentID);
    } else if (code == kEsc) {
        field->clear();
    }
    return false;
}

void frmmain::ChampChercher_GotFocus(QLineEdit *field) {
    traceHandler(__func__);
    mainwindow::setColours(field, "#000000");
}

void frmmain::BoutonChercher_Action(QToolButton *) {
    traceHandler(__func__);
    ChercheDefs();
}

// ---- Search command --------------------------------------------------------------------------------

void frmmain::showFieldNotice() {
    // App() is not tested here; the caller must have done so, as ChercheDefs does.
    const Verbaro &a = *App();
    // The dictionary's own name for a field comes before the standard one, which is used when the
    // own name is empty.
    auto name = [](const QString &own, const QString &standard) {
        return Verbaro::Minuscules(own.isEmpty() ? standard : own);
    };
    const QString text =
        a.Str_Chercher + QLatin1Char(' ') + Verbaro::Minuscules(a.Str_Parmi) + QLatin1Char(' ') +
        name(a.Dico_StrMot, a.Str_Mots) + QLatin1Char(' ') + a.Str_EtOu + QLatin1Char(' ') +
        name(a.Dico_StrDef, Verbaro::EnleveEsperluette(a.Str_Definitions)) + QLatin1Char('\n') + a.Str_EtOu +
        QLatin1Char(' ') + name(a.Dico_StrRef, a.Str_References) + QLatin1Char(' ') + a.Str_EtOu +
        QLatin1Char(' ') + name(a.Dico_StrNotes, a.Str_Notes) + a.Str_Interrogation;
    infobox::ShowPrompt(a.Str_Attention, text, 0, 0, 300);
}

void frmmain::ChercheDefs() {
    Verbaro *app = App();
    if (!app || !app->DB) return;
    // Read before anything changes, because the tag branch below itself switches the options back
    // to "starting with".
    const bool byTag = RadioParTag()->isChecked();
    dico::SearchMode mode = dico::SearchMode::StartingWith;
    if (RadioIdentiques()->isChecked()) mode = dico::SearchMode::Identical;
    if (RadioContenant()->isChecked()) mode = dico::SearchMode::Containing;
    const dico::SearchFields fields{CheckMots()->isChecked(), CheckDefinitions()->isChecked(),
                                    CheckReferences()->isChecked(), CheckNotes()->isChecked()};
    const QString text = ChampChercher()->text();

    // Each path that leaves this empty returns early, so it can be dereferenced at the end.
    std::optional<dico::ListClause> clause;
    if (byTag) {
        // The operator and the value enter the statement only as one of the six operators and as
        // a bound whole number; anything else searches nothing.
        clause = dico::tagSearchClause(ComboBoxTag()->currentText(), TextFieldTag()->text());
        if (!clause) {
            TextFieldTag()->setFocus();
            return;
        }
        // The clause is already built, so resetting the field and the options from here on does
        // not change what is searched.
        ChampChercher()->clear();
        // "Starting with" comes back as a click brings it: with its single ticked field.
        RadioCommencantPar()->setChecked(true);
        RadioCommencantPar_Action(RadioCommencantPar());
    } else {
        if (!fields.any()) {
            showFieldNotice();
            return;
        }
        // "Starting with" lets an empty text through; the two other modes ask for one and put the
        // cursor in the field.
        if (mode != dico::SearchMode::StartingWith && text.isEmpty()) {
            infobox::ShowPrompt(app->Str_Attention, app->StrTip_ChampChercher, 1, 0, 180);
            ChampChercher()->setFocus();
            return;
        }
        clause = dico::textSearchClause(mode, fields, text, app->Dico_Langue);
    }
    listByClause(*clause);
    HTMLDef()->setFocus();
}

// ---- Search prompt ---------------------------------------------------------------------------------

bool frmmain::_MIRecherche_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    if (!app || !app->DB) return false;
    const QString note =
        mainwindow::searchPromptNote(app->Dico_Langue, Verbaro::Minuscules(app->Str_Attention),
                                     Verbaro::Minuscules(app->Str_SensibleCasse), app->Str_DeuxPoints);
    const QString answer =
        inputbox::ShowPrompt(Verbaro::EnleveEsperluette(MIRecherche()->text()),
                             app->Msg_ChaineARechercher + note, QString(), 0, QString(), false);
    // An empty answer leaves the options, the search field and the list as they were.
    if (answer.isEmpty()) return false;

    // Created after the prompt has closed, so the wait cursor does not show while the text is
    // being typed.
    platform::WaitCursor wait;
    // Must come before the boxes are ticked: under "starting with", their handlers would untick
    // the other fields through keepOnlyField. It also keeps type-ahead from acting when the answer
    // is put in the field.
    RadioContenant()->setChecked(true);
    PasParTag();
    for (QCheckBox *box : {CheckMots(), CheckDefinitions(), CheckReferences(), CheckNotes()})
        box->setChecked(true);
    ChampChercher()->setText(answer);
    try {
        ChercheDefs();
    } catch (const std::exception &e) {
        // The normal cursor is needed while the error box is open; the wait cursor comes back
        // until the release below.
        wait.release();
        const auto *db = dynamic_cast<const platform::DatabaseError *>(&e);
        dico::showBox(dico::databaseErrorBox(*app, db ? db->message() : QString::fromLocal8Bit(e.what())));
        wait.resume();
    }
    wait.release();
    // Reached after a failed search too: the first row of whatever the list then holds is selected
    // and displayed.
    selectListRow(0);
    AfficheDef();
    HTMLDef()->setFocus();
    return true;
}
