// The visual and text modes of the entry editor's definition, references and notes: the
// switch between the text areas and the rich-text panes, the panes' events, and the
// conversions of picture links and field HTML around them.
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "app/modules.h"
#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "app/widgets/prompts/prompts.h"
#include "editing/logic/field_cleanup.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/window_modes.h"
#include "pages/picture_links.h"

namespace {

struct FieldControls {
    qint64 field;
    const char *memo;
    const char *pane;
    const char *radio;
    qint64 nextWhenBarred;
};
constexpr FieldControls kFields[] = {
    {mainwindow::FieldDef, "MemoDef", "MemoDefHTML", "RadioEditDef", mainwindow::FieldRef},
    {mainwindow::FieldRef, "MemoRef", "MemoRefHTML", "RadioEditRef", mainwindow::FieldNotes},
    {mainwindow::FieldNotes, "MemoNotes", "MemoNotesHTML", "RadioEditNotes", mainwindow::FieldMot},
};

const FieldControls *controlsOf(qint64 field) {
    for (const auto &f : kFields)
        if (f.field == field) return &f;
    return nullptr;
}

// The last complete HTML of the field's pane.
QString &undoCopyOf(mainwindow::FrmMainState &state, qint64 field) {
    return field == mainwindow::FieldRef     ? state.htmlStringUndoREF
           : field == mainwindow::FieldNotes ? state.htmlStringUndoNOTES
                                             : state.htmlStringUndoDEF;
}

}  // namespace

// ---- Picture links -------------------------------------------------------------------------

// PathDuDico already is the "file://" prefix of the dictionary's folder.
QString frmmain::LiensImgEnAbsolu(const QString &html) { return pages::LiensImgEnAbsolu(html, PathDuDico); }

QString frmmain::LiensImgEnRelatif(const QString &html) { return pages::LiensImgEnRelatif(html, PathDuDico); }

// The pictures folder's links take the located dictionary folder (the folder itself, not its
// address).
QString frmmain::ImagesLocalesEnAbsolu(const QString &html) {
    return pages::ImagesLocalesEnAbsolu(html, App()->DicoDossierImages,
                                        Verbaro::TestePath(App()->DossierDuDico));
}

QString frmmain::ImagesLocalesEnRelatif(const QString &html) {
    return pages::ImagesLocalesEnRelatif(html, App()->DicoDossierImages,
                                         Verbaro::TestePath(App()->DossierDuDico));
}

// ---- Field HTML clean-up -----------------------------------------------------------------

QString frmmain::SupprimeEntete() { return editing::headerExpression(); }

void frmmain::NettoieCSS() {
    const struct {
        QPlainTextEdit *memo;
        editing::CleanedField kind;
        const QString *header;
    } fields[] = {{MemoDef(), editing::CleanedField::Definition, &cssHTMLdef},
                  {MemoRef(), editing::CleanedField::References, &cssHTMLref},
                  {MemoNotes(), editing::CleanedField::Notes, &cssHTMLnotes}};
    for (const auto &f : fields) {
        const QString before = f.memo->toPlainText();
        const QString after = ImagesLocalesEnRelatif(editing::cleanFieldHtml(f.kind, before, *f.header));
        if (after != before) f.memo->setPlainText(after);
    }
}

// The editor's content comes straight from the page (no download folder is involved), so
// there is no exchange file to remove.
void frmmain::SupprimeCkTexte(const QString &) {}

// ---- The two modes -----------------------------------------------------------------------

void frmmain::ModeVisuel() {
    Verbaro *app = App();
    // A pane (re)loaded: a wait for a pane belongs to what was shown before.
    endPaneContentWait();
    SupprimeCkTexte(QStringLiteral("ckVerbaro.txt"));
    // A text area that holds the focus lets go of it as it hides: it passes through no other
    // field (whose gain of focus would change the field being edited).
    std::vector<mainwindow::windowmodes::ControlState> hidden;
    for (const char *name : {"PopupBalises", "MemoRef", "MemoDef", "MemoNotes", "LabelDef",
                             "BoutonRechercherDef", "BoutonRemplacerDef", "BoutonInsererimageDef",
                             "BoutonInsererligneDef", "LabelRef", "BoutonRechercherRef", "BoutonRemplacerRef",
                             "LabelNotes", "BoutonRechercherNotes", "BoutonRemplacerNotes"})
        hidden.push_back({name, mainwindow::windowmodes::Property::Visible, false});
    applyControlStates(hidden);

    QWidget *bar = BarreOutilsHTML();
    PlaceControl(QStringLiteral("BarreOutilsHTML"),
                 QRect(0, ChampMot()->y() + ChampMot()->height() + 1, width(), bar->height()));
    QLineEdit *sample = TextFieldDefautHTML();
    PlaceControl(QStringLiteral("TextFieldDefautHTML"),
                 QRect(4, sample->y(), sample->width(), sample->height()));
    QWidget *info = controlNamed(QStringLiteral("LabelInfoModeVisuel"));
    auto *infoLabel = qobject_cast<QLabel *>(info);
    PlaceControl(QStringLiteral("LabelInfoModeVisuel"), QRect(PushButtonTexte()->x() - (info->width() + 5),
                                                              info->y(), info->width(), info->height()));
    for (const auto &f : kFields) controlNamed(QLatin1String(f.radio))->show();
    infoLabel->setText(app->Str_AideModeVisuel);
    infoLabel->setToolTip(app->Str_AideModeVisuel);
    infoLabel->show();

    const bool rights[] = {app->Dico_Def, app->Dico_Ref, app->Dico_Notes};
    for (int i = 0; i < 3; ++i) {
        QWidget *radio = controlNamed(QLatin1String(kFields[i].radio));
        const bool barred = mainwindow::memoLocked(app->Redacteur, rights[i], ValeurNouveau);
        radio->setEnabled(!barred);
        if (barred && app->MemoFocus == kFields[i].field) app->MemoFocus = kFields[i].nextWhenBarred;
    }
    PushButtonTexte()->setEnabled(true);
    PushButtonVisuel()->setEnabled(false);

    const FieldControls *chosen = controlsOf(app->MemoFocus);
    if (!chosen) {
        app->cssHTML.clear();
        ModeTexte();
        return;
    }
    const QString *headers[] = {&cssHTMLdef, &cssHTMLref, &cssHTMLnotes};
    const QString fontNames[] = {app->Dico_DefFontName, app->Dico_RefFontName, app->Dico_NotesFontName};
    const qint64 fontSizes[] = {app->Dico_DefFontSize, app->Dico_RefFontSize, app->Dico_NotesFontSize};
    const QString backs[] = {app->Dico_DefBackGround, app->Dico_RefBackGround, app->Dico_NotesBackGround};
    const QString colours[] = {app->Dico_DefFontColor, app->Dico_RefFontColor, app->Dico_NotesFontColor};
    const int i = int(chosen - kFields);

    app->cssHTML = *headers[i];
    Quillet *pane = paneOfField(chosen->field);
    pane->ckToolbar = QStringLiteral("toolbar_small.js");
    QWidget *preview = ImgWellFit();
    preview->hide();
    if (chosen->field == mainwindow::FieldDef) {
        const bool withPicture = !ImgInDef.isNull() && DeleteImage()->isEnabled();
        if (withPicture) {
            // Beside the pane's top, where a taller window leaves it.
            PlaceControl(QStringLiteral("ImgWellFit"),
                         QRect(preview->x(), MemoDef()->y(), preview->width(), preview->height()));
            setBottomAnchor(QStringLiteral("ImgWellFit"), false);
            preview->show();
        }
        const int paneWidth = withPicture ? width() - preview->width() : width();
        PlaceControl(QStringLiteral("MemoDefHTML"), QRect(pane->x(), pane->y(), paneWidth, pane->height()));
    }

    auto *memo = controlNamed(QLatin1String(chosen->memo));
    auto *area = qobject_cast<QPlainTextEdit *>(memo);
    const QString text = area->toPlainText();
    if (text.trimmed().isEmpty())
        area->setPlainText(app->cssHTML + QStringLiteral("<p></p>"));
    else if (!text.contains(QLatin1String("<!--debut_entete-->")))
        area->setPlainText(app->cssHTML + ImagesLocalesEnAbsolu(text));
    const QString prepared = editing::lineEndsAsBreaks(area->toPlainText());

    pane->show();
    undoCopyOf(*this, chosen->field) = prepared;
    pane->reloadEditor(prepared);
    for (const auto &f : kFields)
        qobject_cast<QRadioButton *>(controlNamed(QLatin1String(f.radio)))->setChecked(&f == chosen);

    QPalette palette = sample->palette();
    palette.setColor(QPalette::Base, Modules::StrToColor(backs[i]));
    palette.setColor(QPalette::Text, Modules::StrToColor(colours[i]));
    sample->setPalette(palette);
    QFont font(fontNames[i]);
    font.setPointSize(12);
    sample->setFont(font);
    sample->setText(fontNames[i] + QLatin1Char(' ') + QString::number(fontSizes[i]));
    auto *radio = qobject_cast<QRadioButton *>(controlNamed(QLatin1String(chosen->radio)));
    sample->setToolTip(radio->text() + Verbaro::Tip(app->StrTip_DefautHTML) + QStringLiteral("\n\n") +
                       app->cssHTML);
    sample->show();

    if (chosen->field == mainwindow::FieldDef ? pane->isVisible() : pane->isEnabled()) pane->setFocus();
}

void frmmain::ModeTexte() {
    Verbaro *app = App();
    // Back in text mode by any way: nothing waits for a pane any more.
    endPaneContentWait();
    QWidget *preview = ImgWellFit();
    PlaceControl(QStringLiteral("ImgWellFit"),
                 QRect(preview->x(), MemoRef()->y(), preview->width(), preview->height()));
    setBottomAnchor(QStringLiteral("ImgWellFit"), true);
    preview->show();
    NettoieCSS();
    for (const char *name : {"RadioEditDef", "RadioEditRef", "RadioEditNotes", "LabelInfoModeVisuel"})
        controlNamed(QLatin1String(name))->hide();
    PopupBalises()->setCurrentIndex(0);
    PopupBalises()->show();
    PopupBalises()->setEnabled(false);
    TextFieldDefautHTML()->hide();
    QWidget *bar = BarreOutilsHTML();
    PlaceControl(QStringLiteral("BarreOutilsHTML"),
                 QRect(ChampMot()->x() + 1, bar->y(), width() - (ChampMot()->x() + 1), bar->height()));
    MemoDef()->show();
    MemoRef()->show();
    MemoNotes()->show();
    controlNamed(QStringLiteral("LabelDef"))->show();
    if (app->Dico_Def)
        for (QWidget *w : {(QWidget *)BoutonRechercherDef(), (QWidget *)BoutonRemplacerDef(),
                           (QWidget *)BoutonInsererligneDef(), (QWidget *)BoutonInsererimageDef()})
            w->show();
    controlNamed(QStringLiteral("LabelRef"))->show();
    if (app->Dico_Ref) {
        BoutonRechercherRef()->show();
        BoutonRemplacerRef()->show();
    }
    controlNamed(QStringLiteral("LabelNotes"))->show();
    if (app->Dico_Notes) {
        BoutonRechercherNotes()->show();
        BoutonRemplacerNotes()->show();
    }
    MemoDefHTML()->hide();
    MemoRefHTML()->hide();
    MemoNotesHTML()->hide();
    PushButtonTexte()->setEnabled(false);
    app->ckDataFound = false;
    app->SaveDefFromVisual = false;
    if (app->MemoFocus == mainwindow::FieldRef)
        MemoRef()->setFocus();
    else if (app->MemoFocus == mainwindow::FieldNotes)
        MemoNotes()->setFocus();
    else
        MemoDef()->setFocus();
}

// ---- Field choice in visual mode -----------------------------------------------------------

void frmmain::showFieldPane(qint64 field) {
    const FieldControls *chosen = controlsOf(field);
    if (!chosen) return;
    if (App()->MemoFocus == field && paneOfField(field)->isVisible()) return;
    App()->MemoFocus = field;
    for (const auto &f : kFields)
        if (f.field != field) controlNamed(QLatin1String(f.pane))->hide();
    ImgWellFit()->hide();
    try {
        ModeVisuel();
    } catch (...) {
        ModeTexte();
        controlNamed(QLatin1String(chosen->memo))->setFocus();
    }
}

void frmmain::RadioEditDef_Action(QRadioButton *) {
    traceHandler(__func__);
    chooseFieldPane(mainwindow::FieldDef);
}
void frmmain::RadioEditRef_Action(QRadioButton *) {
    traceHandler(__func__);
    chooseFieldPane(mainwindow::FieldRef);
}
void frmmain::RadioEditNotes_Action(QRadioButton *) {
    traceHandler(__func__);
    chooseFieldPane(mainwindow::FieldNotes);
}

// ---- The panes' events ---------------------------------------------------------------------

qint64 frmmain::paneField(const QWidget *pane) const {
    for (const auto &f : kFields)
        if (pane && controlNamed(QLatin1String(f.pane)) == pane) return f.field;
    return 0;
}

Quillet *frmmain::paneOfField(qint64 field) const {
    const FieldControls *f = controlsOf(field);
    return f ? control<Quillet>(QLatin1String(f->pane)) : nullptr;
}

// The content a shown pane reports goes into its field's text area. A pane hidden meanwhile
// (back in text mode, or another field chosen) may still report late: its field's text area
// is the one being edited now, and keeps its text.
void frmmain::richTextDataChanged(qint64 field, const QString &html) {
    const FieldControls *f = controlsOf(field);
    if (!f || paneOfField(field)->isHidden()) return;
    const QString text = editing::paneHtmlAsFieldText(html);
    undoCopyOf(*this, field) = text;
    auto *area = control<QPlainTextEdit>(QLatin1String(f->memo));
    if (area->toPlainText() != text) area->setPlainText(text);
}

// A content that came in parts lost one: the field keeps its last complete content, the user
// is told, and the editor goes back to the text areas. The box waits for the page's message
// to be handled to its end.
void frmmain::richTextIncomplete(qint64 field) {
    const FieldControls *f = controlsOf(field);
    if (!f) return;
    const QString previous = undoCopyOf(*this, field);
    control<QPlainTextEdit>(QLatin1String(f->memo))->setPlainText(previous);
    paneOfField(field)->reloadEditor(previous);
    QTimer::singleShot(0, this, [this] {
        Verbaro *app = App();
        infobox::ShowPrompt(app->Str_Information,
                            paneFailureText(*app, QStringLiteral(" Quillet chunks incomplete")), 0, 0, 270);
        ModeTexte();
    });
}

// A pane whose editor cannot run (no editor folder, or a page that did not start it) gives
// the field back to its text area, with a message, instead of leaving an empty pane.
void frmmain::richTextUnusable(QWidget *pane, const QString &message) {
    auto *quillet = qobject_cast<Quillet *>(pane);
    if (!quillet || quillet->editorUsable() || !quillet->isVisible()) return;
    QTimer::singleShot(0, this, [this, message, quillet] {
        if (!quillet->isVisible()) return;
        ModeTexte();
        Verbaro *app = App();
        infobox::ShowPrompt(app->Str_Information, paneFailureText(*app, QLatin1Char(' ') + message));
    });
}

// Before the window leaves the shown pane or reads its field, the pane's whole content is
// taken (see PaneContentWait); its answer comes through richTextHandOver.
bool frmmain::afterPaneContent(std::function<void()> then) {
    Quillet *shown = nullptr;
    for (const auto &f : kFields)
        if (Quillet *pane = paneOfField(f.field); !pane->isHidden()) shown = pane;
    return paneContent_.after(shown, std::move(then));
}

void frmmain::endPaneContentWait() { paneContent_.end(); }

// A press dropped while the window waits leaves the button of the field shown checked.
void frmmain::chooseFieldPane(qint64 field) {
    if (afterPaneContent([this, field] { showFieldPane(field); })) return;
    for (const auto &f : kFields)
        control<QRadioButton>(QLatin1String(f.radio))->setChecked(paneOfField(f.field)->isVisible());
}

// The answer to a whole-content request: what waits for it runs (see afterPaneContent), or
// else the field is saved or cleaned; without an answer the field goes back to its last
// content in text mode, with a message, and what waited is dropped. A pane hidden meanwhile
// (the editor closed, another field chosen) answers no one.
void frmmain::richTextHandOver(Quillet *pane, const QString *html) {
    Verbaro *app = App();
    const std::function<void()> then = paneContent_.take(pane);
    if (pane->isHidden()) return;
    if (html) {
        if (then)
            then();
        else if (app->SaveDefFromVisual)
            saveEditedEntry();
        else
            NettoieCSS();
        return;
    }
    if (const FieldControls *f = controlsOf(app->MemoFocus)) {
        if (const QString &last = undoCopyOf(*this, f->field); !last.isEmpty())
            control<QPlainTextEdit>(QLatin1String(f->memo))->setPlainText(last);
    }
    NettoieCSS();
    ModeTexte();
    infobox::ShowPrompt(app->Str_Information, paneContentMissingText(*app));
}

void frmmain::ActionGetckData() {
    Verbaro *app = App();
    if (MemoDef()->isVisible() || MemoRef()->isVisible() || MemoNotes()->isVisible()) return;
    for (const auto &f : kFields) {
        if (control<QRadioButton>(QLatin1String(f.radio))->isChecked() || app->MemoFocus == f.field) {
            app->MemoFocus = f.field;
            paneOfField(f.field)->ExecuteJS();
            return;
        }
    }
}

void frmmain::MemoNotesHTML_ckDataChanged(QWidget *pane, const QString &html) {
    traceHandler(__func__);
    richTextDataChanged(paneField(pane), html);
}
void frmmain::MemoRefHTML_ckDataChanged(QWidget *pane, const QString &html) {
    traceHandler(__func__);
    richTextDataChanged(paneField(pane), html);
}
void frmmain::MemoDefHTML_ckDataChanged(QWidget *pane, const QString &html) {
    traceHandler(__func__);
    richTextDataChanged(paneField(pane), html);
}

void frmmain::MemoNotesHTML_ckError(QWidget *pane, const QString &message) {
    traceHandler(__func__);
    richTextUnusable(pane, message);
}
void frmmain::MemoRefHTML_ckError(QWidget *pane, const QString &message) {
    traceHandler(__func__);
    richTextUnusable(pane, message);
}
void frmmain::MemoDefHTML_ckError(QWidget *pane, const QString &message) {
    traceHandler(__func__);
    richTextUnusable(pane, message);
}

bool frmmain::MemoNotesHTML_KeyDown(QWidget *, const KeyStroke &) { return traceHandler(__func__), false; }
bool frmmain::MemoRefHTML_KeyDown(QWidget *, const KeyStroke &) { return traceHandler(__func__), false; }
bool frmmain::MemoDefHTML_KeyDown(QWidget *, const KeyStroke &) { return traceHandler(__func__), false; }
