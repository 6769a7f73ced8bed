// The entry editor's HTML snippet popup: joins the lines of the memo being edited, strips its
// tags, or inserts a snippet or a local picture's tag at its cursor, each after an undo snapshot;
// then the popup goes back to its title row.
#include "mainwindow/editor/logic/snippet_popup.h"

#include <QDir>
#include <QSignalBlocker>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/prompts.h"
#include "mainwindow/frmmain.h"

namespace {
// Back to the title row without running the popup's handler again.
void backToTitle(QComboBox *popup) {
    const QSignalBlocker quiet(popup);
    popup->setCurrentIndex(mainwindow::kSnippetTitleRow);
}
}  // namespace

void frmmain::runSnippetRow(QComboBox *popup) {
    using mainwindow::SnippetAction;
    const SnippetAction action = mainwindow::snippetAction(popup->currentIndex());
    switch (action) {
        case SnippetAction::Nothing:
            return;
        case SnippetAction::JoinLines:
        case SnippetAction::StripTags: {
            const qint64 field = App()->MemoFocus;
            QPlainTextEdit *memo = memoOfField(field);
            if (!memo) return;
            ToucheSuppression = false;
            AssigneUndo(field);
            const QString text = memo->toPlainText();
            QString changed;
            {
                const app::LongRun stripping(this);  // the stripping gives the event loop turns
                changed = action == SnippetAction::JoinLines ? mainwindow::joinLines(text)
                                                             : Verbaro::EnleveBalisesHTML(text);
            }
            memo->setPlainText(changed);
            backToTitle(popup);
            memo->setFocus();
            return;
        }
        case SnippetAction::LocalPicture: {
            const QString tag = chooseLocalPicture(popup);
            if (!tag.isEmpty()) insertIntoMemo(popup, tag);
            return;
        }
        case SnippetAction::Insert:
            insertIntoMemo(popup, mainwindow::snippetText(popup->currentText()));
            return;
    }
}

void frmmain::insertIntoMemo(QComboBox *popup, const QString &snippet) {
    const qint64 field = App()->MemoFocus;
    QPlainTextEdit *memo = memoOfField(field);
    if (!memo) return;
    ToucheSuppression = false;
    AssigneUndo(field);
    // At the memo's own cursor, in place of its selection, as the user left it: the memo's gain
    // of focus, which follows, puts its caret at the end. The inserted text is left selected.
    QTextCursor cursor = memo->textCursor();
    memo->setFocus();
    const int at = cursor.selectionStart();
    cursor.insertText(snippet);
    cursor.setPosition(at);
    cursor.setPosition(at + int(snippet.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    backToTitle(popup);
}

QString frmmain::chooseLocalPicture(QComboBox *popup) {
    Verbaro &app = *App();
    if (GetPathImg().isEmpty()) {
        const qint64 answer = askbox::ShowPrompt(popup->currentText(), InfoDossierImage(true), app.Str_Oui,
                                                 app.Str_Non, QString(), QString(), 0, 480);
        if (answer != 1) {
            backToTitle(popup);
            return {};
        }
        const QString folder = QDir(app.DossierDuDico).filePath(app.DicoDossierImages);
        if (!Modules::MakeFolder(folder) || GetPathImg().isEmpty()) {
            infobox::ShowPrompt(app.Str_Erreur,
                                app.Msg_ImpossibleCreerRepertoire + QDir::toNativeSeparators(folder) +
                                    app.Msg_VerifierDroitsEcriture,
                                0, 0, 270);
            backToTitle(popup);
            return {};
        }
        infobox::ShowPrompt(
            app.Msg_OperationReussie,
            QDir::toNativeSeparators(folder) + QStringLiteral("\n\n") + app.Msg_AjouterImagesAuDico, 0, 0,
            330);
    }
    const QString name = OuvrirImageLocale();
    if (name.isEmpty()) {
        backToTitle(popup);
        return {};
    }
    const QString tag = mainwindow::localPictureTag(app.DicoDossierImages, name, app.Msg_ImageManquante,
                                                    HTMLDef()->width(), LargeurImgLocale);
    LargeurImgLocale = 0;
    HauteurImgLocale = 0;
    return tag;
}
