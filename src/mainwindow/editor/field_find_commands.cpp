// Find, next and previous in the definition, references and notes text areas, and the find
// and replace buttons beside them. The steps and the find state are editing::; this file asks,
// selects and tells.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "editing/logic/field_find.h"
#include "mainwindow/frmmain.h"

namespace {

editing::FindState findStateOf(mainwindow::FrmMainState &s, qint64 field) {
    switch (field) {
        case mainwindow::FieldRef:
            return {s.searchTextRef, s.OrdreOccurenceRef, s.FindSearchTextRef, s.MenuContextuelRefSuivant,
                    s.MenuContextuelRefPrecedent};
        case mainwindow::FieldNotes:
            return {s.searchTextNotes, s.OrdreOccurenceNotes, s.FindSearchTextNotes,
                    s.MenuContextuelNotesSuivant, s.MenuContextuelNotesPrecedent};
        default:
            return {s.searchTextDef, s.OrdreOccurenceDef, s.FindSearchTextDef, s.MenuContextuelDefSuivant,
                    s.MenuContextuelDefPrecedent};
    }
}

// The line of the text area (counting wrapped lines) that holds the character at `at`.
int lineOf(QPlainTextEdit *memo, qsizetype at) {
    const QTextBlock block = memo->document()->findBlock(int(at));
    if (!block.isValid()) return 0;
    const QTextLayout *layout = block.layout();
    const int inBlock = layout && layout->lineCount() > 0
                            ? layout->lineForTextPosition(int(at) - block.position()).lineNumber()
                            : 0;
    return block.firstLineNumber() + qMax(0, inBlock);
}

// The selected text with its line ends as "\n" (a text cursor gives paragraph separators).
QString selectedPlainText(const QPlainTextEdit *memo) {
    return memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void noneFound() {
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Str_Information, app->Msg_AucuneOccurence, 1, 0, 180);
}

// Selects what a step found, with its line at the top of the text area, and tells the user
// when nothing (further) was found.
void applyStep(QPlainTextEdit *memo, const editing::FindStep &step) {
    if (step.select >= 0) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(int(step.select));
        cursor.setPosition(int(step.select + step.length), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        memo->verticalScrollBar()->setValue(lineOf(memo, step.select));
    }
    if (step.noneFound) noneFound();
}

}  // namespace

QPlainTextEdit *frmmain::memoOfField(qint64 field) const {
    switch (field) {
        case mainwindow::FieldDef:
            return MemoDef();
        case mainwindow::FieldRef:
            return MemoRef();
        case mainwindow::FieldNotes:
            return MemoNotes();
        default:
            return nullptr;
    }
}

void frmmain::findInField(qint64 field) {
    QPlainTextEdit *memo = memoOfField(field);
    if (!memo) return;
    const Verbaro *app = App();
    const QString answer =
        inputbox::ShowPrompt(app->Str_Find, app->StrTip_ChampChercher, selectedPlainText(memo));
    if (!answer.isEmpty()) memo->setFocus();
    applyStep(memo, editing::findFirst(findStateOf(*this, field), memo->toPlainText(), answer));
}

void frmmain::findNextInField(qint64 field) {
    QPlainTextEdit *memo = memoOfField(field);
    if (!memo) return;
    applyStep(memo, editing::findNext(findStateOf(*this, field), memo->toPlainText(),
                                      memo->textCursor().selectionEnd()));
}

void frmmain::findPreviousInField(qint64 field) {
    QPlainTextEdit *memo = memoOfField(field);
    if (!memo) return;
    applyStep(memo, editing::findPrevious(findStateOf(*this, field), memo->toPlainText()));
}

void frmmain::ChercheOccurenceDef() { findInField(mainwindow::FieldDef); }
void frmmain::ChercheOccurenceRef() { findInField(mainwindow::FieldRef); }
void frmmain::ChercheOccurenceNotes() { findInField(mainwindow::FieldNotes); }
void frmmain::NextOccurenceDef() { findNextInField(mainwindow::FieldDef); }
void frmmain::NextOccurenceRef() { findNextInField(mainwindow::FieldRef); }
void frmmain::NextOccurenceNotes() { findNextInField(mainwindow::FieldNotes); }
void frmmain::PreviousOccurenceDef() { findPreviousInField(mainwindow::FieldDef); }
void frmmain::PreviousOccurenceRef() { findPreviousInField(mainwindow::FieldRef); }
void frmmain::PreviousOccurenceNotes() { findPreviousInField(mainwindow::FieldNotes); }

// ---- The find and replace buttons beside the three text areas -------------------------------

void frmmain::replaceInField(qint64 field) {
    QPlainTextEdit *memo = memoOfField(field);
    if (!memo) return;
    // The selection the user made is handed over, whatever the gain of focus does to it.
    const QString selected = selectedPlainText(memo);
    memo->setFocus();
    App()->MemoSelText = selected;
    if (field == mainwindow::FieldRef)
        RemplaceOccurenceRef();
    else if (field == mainwindow::FieldNotes)
        RemplaceOccurenceNotes();
    else
        RemplaceOccurenceDef();
}

void frmmain::BoutonRechercherDef_Action(QToolButton *) {
    traceHandler(__func__);
    MemoDef()->setFocus();
    ChercheOccurenceDef();
}
void frmmain::BoutonRechercherRef_Action(QToolButton *) {
    traceHandler(__func__);
    MemoRef()->setFocus();
    ChercheOccurenceRef();
}
void frmmain::BoutonRechercherNotes_Action(QToolButton *) {
    traceHandler(__func__);
    MemoNotes()->setFocus();
    ChercheOccurenceNotes();
}
void frmmain::BoutonRemplacerDef_Action(QToolButton *) {
    traceHandler(__func__);
    replaceInField(mainwindow::FieldDef);
}
void frmmain::BoutonRemplacerRef_Action(QToolButton *) {
    traceHandler(__func__);
    replaceInField(mainwindow::FieldRef);
}
void frmmain::BoutonRemplacerNotes_Action(QToolButton *) {
    traceHandler(__func__);
    replaceInField(mainwindow::FieldNotes);
}
