#include "mainwindow/editor/entry_editor.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "dictionary/entries/display_fonts.h"
#include "dictionary/entries/field_css_header.h"
#include "mainwindow/editor/logic/attachment_row.h"
#include "mainwindow/editor/logic/entry_editor_layout.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/tag_search_frame.h"
#include "mainwindow/logic/window_modes.h"

namespace mainwindow {

namespace {

using mainwindow::entryeditor::Mode;

// The dictionary's font on a field, through the display substitution; the size in pixels.
void setFieldFont(QWidget *field, const QString &family, qint64 pixels) {
    QFont f = field->font();
    f.setFamily(dico::displayFontName(family));
    if (pixels > 0) f.setPixelSize(int(pixels));
    field->setFont(f);
}

void setFieldColours(QWidget *field, const QString &background, const QString &text) {
    QPalette p = field->palette();
    const QColor back = Modules::StrToColor(background), fore = Modules::StrToColor(text);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Text, fore);
    p.setColor(QPalette::WindowText, fore);
    field->setPalette(p);
}

void setBackground(QWidget *control, const QString &colour) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, Modules::StrToColor(colour));
    p.setColor(QPalette::Window, Modules::StrToColor(colour));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

void setWritable(QWidget *field) { field->setProperty("readOnly", false); }

}  // namespace

void EntryEditor::enter(qint64 mode) {
    // A new entry's fields are emptied (step 18): what the entry shown left for them is never
    // laid out, though the steps before look the fields up.
    if (mode == Mode::New) w_.forgetUnfilledFields();
    readingControlsOff(mode);
    attachmentButtons(mode);
    heading(mode);
    extra_ = extraButton(mode);
    at_ = layoutNow();
    open_ = true;
    givenUp_ = w_.MemoDef()->height() - at_.memoDef.height();
    layoutAndFonts(mode);
    fieldRights(mode);
    helpTags(mode);
    panesAndTexts(mode);
    coloursAndBottomButtons();
    visualEditor(mode);
}

// The tag colour frame and its nine buttons, narrowed here, serve the search by tag of the
// reading mode as designed; the memo fields' heights are where the next entry starts from.
void EntryEditor::leave() {
    open_ = false;
    givenUp_ = 0;
    mainwindow::restoreTagColourFrame(w_);
    for (const char *name : {"MemoDef", "MemoRef", "MemoNotes"}) w_.RestoreDesignPlace(QLatin1String(name));
}

// The anchoring keeps the places that depend on the window's edges; what depends on the width
// itself is laid out again. Where the tag row must rise more (or less) to clear the bottom
// buttons, the definition gives up (or takes back) the difference: what stands below it rises
// (or sinks) with it and the panes over the fields follow, so the editor stands where entering
// it at this size puts it. Places set by the visual mode above the definition's foot stay.
void EntryEditor::followResize() {
    if (!open_ || !App() || !w_.controlNamed(QStringLiteral("BoutonAnnuler"))->isVisibleTo(&w_)) return;
    placeAttachmentRow();
    fitHeading();

    QWidget *def = w_.MemoDef();
    mainwindow::entryeditor::LayoutInput in = layoutInput();
    in.memoDefHeight += givenUp_;  // the height the anchoring gives it without the tag row's share
    const int givenUp = in.memoDefHeight - mainwindow::entryeditor::layout(in).memoDef.height();
    const int rise = givenUp - givenUp_;
    givenUp_ = givenUp;
    if (rise == 0) return;
    const int below = def->y() + def->height();
    w_.PlaceControl(QStringLiteral("MemoDef"), QRect(def->pos(), QSize(def->width(), def->height() - rise)));
    for (const char *name : {"LabelRef", "MemoRef", "BoutonRechercherRef", "BoutonRemplacerRef", "LabelNotes",
                             "MemoNotes", "BoutonRechercherNotes", "BoutonRemplacerNotes", "ImgWellFit",
                             "ChampTag", "LabelTag", "GroupBoxTags"}) {
        QWidget *control = w_.controlNamed(QLatin1String(name));
        if (control->y() >= below)
            w_.PlaceControl(QLatin1String(name), control->geometry().translated(0, -rise));
    }
    for (const char *name : {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"}) {
        QWidget *pane = w_.controlNamed(QLatin1String(name));
        w_.PlaceControl(QLatin1String(name), QRect(pane->pos(), QSize(pane->width(), pane->height() - rise)));
    }
}

// Steps 1 to 4: the reading controls off, the mode kept, a playing sound stopped, the search by
// tag ended, the menu commands off and the reading panels hidden. A control that holds the
// keyboard focus lets go of it as it goes: the focus passes through no other control (the list
// would move its row, and show the next entry, when the entry follows its selection) and the
// command puts it in its field.
void EntryEditor::readingControlsOff(qint64 mode) {
    Verbaro &app = *App();
    w_.applyControlStates(mainwindow::windowmodes::editorReadingControlsOff());
    app.MemoFocus = 0;
    w_.ValeurNouveau = mode;
    if (QObject *sound = app.SoundDef.data()) QMetaObject::invokeMethod(sound, "stop");
    w_.PasParTag();
    w_.applyMenuStates(mainwindow::windowmodes::editorMenus());
    w_.applyControlStates(mainwindow::windowmodes::editorHiddenPanels());
}

// Steps 5 to 7: the attachment row, each button by mode, stored attachment and right, and the
// pending names and preview emptied.
void EntryEditor::attachmentButtons(qint64 mode) {
    Verbaro &app = *App();
    placeAttachmentRow();
    if (mode == Mode::New) w_.ImgWell()->clear();
    if (mode == Mode::Modify || mode == Mode::New || mode == Mode::Duplicate) {
        const mainwindow::entryeditor::AttachmentKinds stored{
            !app.SoundFileName.isEmpty(), !app.ImgFileName.isEmpty(), !app.pdfFileName.isEmpty()};
        const mainwindow::entryeditor::AttachmentKinds rights{
            app.Redacteur || app.Dico_Son, app.Redacteur || app.Dico_Image, app.Redacteur || app.Dico_PDF};
        const mainwindow::entryeditor::AttachmentKinds held{w_.heldSound, w_.heldPicture, w_.heldPdf};
        for (const auto &[name, on] :
             mainwindow::entryeditor::attachmentButtons(mode, stored, rights, held)) {
            QWidget *button = w_.controlNamed(QLatin1String(name));
            button->setEnabled(on);
            button->setVisible(on);
        }
    }
    app.ImgFileNameProv.clear();
    app.pdfFileNameProv.clear();
    app.SoundFileNameProv.clear();
    w_.ImgWellFit()->clear();
    w_.attachmentEdits = {};
}

void EntryEditor::placeAttachmentRow() {
    for (const auto &[name, place] : mainwindow::attachmentrow::editorRow(w_.contentWidth()).buttons)
        w_.PlaceControl(QLatin1String(name), place);
}

// Step 8: the heading line names the mode in its colour.
void EntryEditor::heading(qint64 mode) {
    const Verbaro &app = *App();
    const QString colour = mainwindow::entryeditor::headingColour(mode);
    if (colour.isEmpty()) return;
    QLabel *label = w_.LabelInfoAjout();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Modules::StrToColor(colour));
    label->setPalette(p);
    const QString &text = mode == Mode::Modify ? app.Str_ModificationFiche
                          : mode == Mode::New  ? app.Str_NouvelleFiche
                                               : app.Str_DepuisDuplication;
    label->setText(text.toUpper());
}

// The heading line takes what the attachment row leaves it; a long heading gets a smaller font
// rather than being cut.
void EntryEditor::fitHeading() {
    QLabel *headingLabel = w_.LabelInfoAjout();
    const int headingWidth = mainwindow::attachmentrow::editorRow(w_.contentWidth()).headingWidth;
    w_.PlaceControl(QStringLiteral("LabelInfoAjout"),
                    QRect(mainwindow::attachmentrow::kHeadingLeft, 2, headingWidth, headingLabel->height()));
    QFont headingFont = headingLabel->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    while (headingFont.pixelSize() > 9 &&
           QFontMetrics(headingFont).horizontalAdvance(headingLabel->text()) > headingWidth)
        headingFont.setPixelSize(headingFont.pixelSize() - 1);
    headingLabel->setFont(headingFont);
}

// Steps 9 to 12: places, fonts, the find and replace buttons, the pending attachments of the
// shown entry, and the editing controls shown and writable.
void EntryEditor::layoutAndFonts(qint64 mode) {
    Verbaro &app = *App();
    QComboBox *popup = w_.PopupBalises();
    if (popup->count() > 0) popup->setCurrentIndex(0);
    popup->setVisible(true);
    popup->setEnabled(false);
    fitHeading();
    w_.LabelInfoAjout()->setVisible(true);

    setFieldFont(w_.ChampMot(), app.Dico_MotFontName, 16);
    setFieldFont(w_.MemoDef(), app.Dico_DefFontName, app.Dico_DefFontSize);
    setFieldFont(w_.MemoRef(), app.Dico_RefFontName, app.Dico_RefFontSize);
    setFieldFont(w_.MemoNotes(), app.Dico_NotesFontName, app.Dico_NotesFontSize);

    const mainwindow::entryeditor::Layout &at = at_;
    const auto place = [this](const char *name, const QRect &rect) {
        w_.PlaceControl(QLatin1String(name), rect);
    };
    place("LabelMot", at.labelMot);
    place("ChampMot", at.champMot);
    w_.PlaceControl(QStringLiteral("CheckVisible"), at.checkVisible, "TR");
    w_.PlaceControl(QStringLiteral("BarreOutilsHTML"), at.strip, "LTR");
    // The popup and the field lie on the strip: their places follow it.
    place("PopupBalises", QRect(QPoint(popup->x(), at.popupTop - at.strip.top()), popup->size()));
    place("TextFieldDefautHTML", QRect(at.textFieldDefaut.left(), at.textFieldDefaut.top() - at.strip.top(),
                                       w_.TextFieldDefautHTML()->width(), at.textFieldDefaut.height()));
    w_.TextFieldDefautHTML()->setReadOnly(false);
    place("MemoDef", at.memoDef);
    place("LabelDef", at.labelDef);
    place("MemoRef", at.memoRef);
    place("LabelRef", at.labelRef);
    place("MemoNotes", at.memoNotes);
    place("LabelNotes", at.labelNotes);
    w_.PlaceControl(QStringLiteral("ImgWellFit"), at.imgWellFit, "RB");
    place("ChampTag", at.champTag);
    place("LabelTag", QRect(w_.controlNamed(QStringLiteral("LabelTag"))->x(), at.labelTag.top(),
                            at.labelTag.width(), at.labelTag.height()));
    setBackground(w_.controlNamed(QStringLiteral("ChampTag")), QStringLiteral("#FFFFFF"));
    setFieldFont(w_.controlNamed(QStringLiteral("ChampTag")), QStringLiteral("Arial"), 16);
    if (app.Dico_TagsEnCouleur) {
        QWidget *group = w_.controlNamed(QStringLiteral("GroupBoxTags"));
        place("GroupBoxTags",
              QRect(at.groupBoxTags.topLeft(), QSize(group->width(), at.groupBoxTags.height())));
    }

    const struct {
        bool option;
        std::vector<std::pair<const char *, QRect>> buttons;
    } groups[] = {
        {app.Dico_Def,
         {{"BoutonRechercherDef", at.findDef},
          {"BoutonRemplacerDef", at.replaceDef},
          {"BoutonInsererligneDef", at.lineDef},
          {"BoutonInsererimageDef", at.pictureDef}}},
        {app.Dico_Ref, {{"BoutonRechercherRef", at.findRef}, {"BoutonRemplacerRef", at.replaceRef}}},
        {app.Dico_Notes,
         {{"BoutonRechercherNotes", at.findNotes}, {"BoutonRemplacerNotes", at.replaceNotes}}},
    };
    for (const auto &g : groups) {
        if (!g.option) continue;
        for (const auto &[name, rect] : g.buttons) {
            place(name, rect);
            w_.controlNamed(QLatin1String(name))->setVisible(true);
        }
    }

    if (mode == Mode::Modify || mode == Mode::Duplicate) {
        app.ImgFileNameProv = app.ImgFileName;
        app.pdfFileNameProv = app.pdfFileName;
        app.SoundFileNameProv = app.SoundFileName;
        if (!w_.ImgWell()->pixmap().isNull()) {
            w_.ImgInDef = w_.ImgWell()->pixmap().toImage();
            const QImage fitted = w_.ResizeToFit(w_.ImgInDef, at.imgWellFit.width(), at.imgWellFit.height());
            w_.ImgWellFit()->setPixmap(QPixmap::fromImage(fitted));
        } else if (w_.heldPicture) {
            // The stored picture stays in the entry; the preview says it cannot show it.
            w_.ImgWellFit()->setText(app.HTML_ImageNonChargee);
        }
    }

    w_.HTMLDef()->setVisible(false);
    for (const char *name : {"LabelMot", "LabelDef", "LabelRef", "LabelNotes", "LabelTag"})
        w_.controlNamed(QLatin1String(name))->setVisible(true);
    w_.ChampMot()->setVisible(true);
    setWritable(w_.ChampMot());
    w_.CheckVisible()->setVisible(true);
    w_.CheckVisible()->setEnabled(app.Redacteur);
    w_.CheckVisible()->setVisible(app.Redacteur);
    for (QWidget *radio : {w_.RadioEditDef(), w_.RadioEditRef(), w_.RadioEditNotes()})
        radio->setVisible(false);
    w_.BarreOutilsHTML()->setVisible(true);
    for (QWidget *memo : {w_.MemoDef(), w_.MemoRef(), w_.MemoNotes()}) {
        memo->setVisible(true);
        setWritable(memo);
    }
    w_.ImgWellFit()->setVisible(true);
    QWidget *tag = w_.controlNamed(QStringLiteral("ChampTag"));
    tag->setVisible(true);
    setWritable(tag);
    w_.fitFieldCaptions();  // the captions now have the editor's widths
}

// Step 13: each field open or locked; a locked tag field hides its colour frame.
void EntryEditor::fieldRights(qint64 mode) {
    const Verbaro &app = *App();
    const struct {
        bool right;
        QWidget *field, *pane;
    } fields[] = {
        {app.Dico_Mot, w_.ChampMot(), nullptr},
        {app.Dico_Def, w_.MemoDef(), w_.MemoDefHTML()},
        {app.Dico_Ref, w_.MemoRef(), w_.MemoRefHTML()},
        {app.Dico_Notes, w_.MemoNotes(), w_.MemoNotesHTML()},
        {app.Dico_Tag, w_.controlNamed(QStringLiteral("ChampTag")), nullptr},
    };
    for (const auto &f : fields) {
        // A locked field is disabled, not hidden.
        const bool open = !mainwindow::memoLocked(app.Redacteur, f.right, mode);
        f.field->setEnabled(open);
        if (f.pane) f.pane->setEnabled(open);
    }
    if (!fields[4].field->isEnabled())
        w_.controlNamed(QStringLiteral("GroupBoxTags"))->setVisible(false);
    else if (app.Dico_TagsEnCouleur)
        tagColourButtons();
}

// Step 14: the frame of the nine tag colour buttons, captioned with the dictionary's rule.
void EntryEditor::tagColourButtons() {
    const Verbaro &app = *App();
    auto *group = w_.control<QGroupBox>(QStringLiteral("GroupBoxTags"));
    group->setTitle(mainwindow::entryeditor::tagGroupCaption(app.Str_TagCouleurs, app.Dico_TagOptionsBG,
                                                             app.Str_TagOption0, app.Str_TagOption1,
                                                             app.Str_TagOption2));
    const QString *colours[] = {&app.Dico_Tag1BackGround, &app.Dico_Tag2BackGround, &app.Dico_Tag3BackGround,
                                &app.Dico_Tag4BackGround, &app.Dico_Tag5BackGround, &app.Dico_Tag6BackGround,
                                &app.Dico_Tag7BackGround, &app.Dico_Tag8BackGround, &app.Dico_Tag9BackGround};
    QWidget *first = w_.controlNamed(QStringLiteral("PickColorTag1"));
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("PickColorTag%1").arg(n);
        auto *button = w_.control<QToolButton>(name);
        w_.PlaceControl(name, QRect(first->x() + 30 * (n - 1), button->y(), 30, button->height()));
        BCBevelBouton(button, *colours[n - 1]);
        button->setToolTip(app.LabelColon(app.Str_Tag + QLatin1Char(' ') + button->text()) +
                           Verbaro::Tip(app.StrTip_ArrierePlanTag));
    }
    w_.PlaceControl(QStringLiteral("GroupBoxTags"), QRect(group->pos(), QSize(274, group->height())));
    group->setVisible(true);
}

// Steps 15: the help tags of the save button and of the mode's extra button.
void EntryEditor::helpTags(qint64 mode) {
    const Verbaro &app = *App();
    QWidget *save = w_.controlNamed(QStringLiteral("BoutonEnregistrer"));
    save->setToolTip(Verbaro::Tip(mode == Mode::Modify ? app.StrTip_ModifieDef : app.StrTip_EnregistreDef));
    if (mode == Mode::Modify)
        w_.controlNamed(QStringLiteral("BoutonSaveAndNext"))
            ->setToolTip(save->toolTip() + QStringLiteral("\r\n") + Verbaro::Tip(app.StrTip_SaveAndNext));
    else if (mode == Mode::Duplicate)
        w_.controlNamed(QStringLiteral("BoutonDuplicateAgain"))
            ->setToolTip(save->toolTip() + QStringLiteral("\r\n") + Verbaro::Tip(app.StrTip_DuplicateAgain));
}

// Steps 16 to 19: the panes over the memo fields, the CSS headers, the memo texts in their
// stored form and the undo stacks back to the sentinel.
void EntryEditor::panesAndTexts(qint64 mode) {
    const Verbaro &app = *App();
    for (const char *name : {"MemoDefHTML", "MemoRefHTML", "MemoNotesHTML"})
        w_.PlaceControl(QLatin1String(name), at_.pane, "LTRB");

    w_.cssHTMLdef = dico::fieldCssHeader(app, dico::StyledField::Definition);
    w_.cssHTMLref = dico::fieldCssHeader(app, dico::StyledField::References);
    w_.cssHTMLnotes = dico::fieldCssHeader(app, dico::StyledField::Notes);

    for (QPlainTextEdit *field : {w_.MemoDef(), w_.MemoRef(), w_.MemoNotes()}) {
        if (mode == Mode::New)
            field->clear();
        else if (!field->toPlainText().trimmed().isEmpty())
            field->setPlainText(w_.LiensImgEnRelatif(field->toPlainText()));
    }
    w_.resetUndoStacks();
}

// Steps 20 and 21: colours, panes hidden, the text-mode button off, and the bottom buttons.
void EntryEditor::coloursAndBottomButtons() {
    const Verbaro &app = *App();
    setBackground(w_.MemoDefHTML(), app.Dico_DefBackGround);
    setBackground(w_.MemoRefHTML(), app.Dico_RefBackGround);
    setBackground(w_.MemoNotesHTML(), app.Dico_NotesBackGround);
    for (QWidget *pane : {static_cast<QWidget *>(w_.MemoDefHTML()), static_cast<QWidget *>(w_.MemoRefHTML()),
                          static_cast<QWidget *>(w_.MemoNotesHTML())})
        pane->setVisible(false);
    w_.PushButtonTexte()->setEnabled(false);
    setFieldColours(w_.ChampMot(), app.Dico_MotBackGround, app.Dico_MotFontColor);
    setFieldColours(w_.MemoDef(), app.Dico_DefBackGround, app.Dico_DefFontColor);
    setFieldColours(w_.MemoRef(), app.Dico_RefBackGround, app.Dico_RefFontColor);
    setFieldColours(w_.MemoNotes(), app.Dico_NotesBackGround, app.Dico_NotesFontColor);

    if (extra_) {
        w_.PlaceControl(extra_->objectName(), at_.extraButton);
        extra_->setVisible(true);
    }
    w_.PlaceControl(QStringLiteral("BoutonEnregistrer"), at_.saveButton);
    w_.PlaceControl(QStringLiteral("BoutonAnnuler"), at_.cancelButton);
    w_.controlNamed(QStringLiteral("BoutonEnregistrer"))->setVisible(true);
    w_.controlNamed(QStringLiteral("BoutonAnnuler"))->setVisible(true);
    QWidget *labelMot = w_.controlNamed(QStringLiteral("LabelMot"));
    w_.PlaceControl(QStringLiteral("LabelMot"), QRect(1, labelMot->y(), 50, labelMot->height()));
}

// The button beside save: save-and-next when a modified entry has a row after it, duplicate
// again for a duplicate, none otherwise.
QWidget *EntryEditor::extraButton(qint64 mode) const {
    if (mode == Mode::Modify)
        return w_.selectedListRow() < w_.listModel()->rowCount() - 1
                   ? w_.controlNamed(QStringLiteral("BoutonSaveAndNext"))
                   : nullptr;
    if (mode == Mode::Duplicate) return w_.controlNamed(QStringLiteral("BoutonDuplicateAgain"));
    return nullptr;
}

// The places of the whole editor, from the window's size, the memo fields' current heights,
// the sizes of the controls it does not size and the dictionary's options.
mainwindow::entryeditor::Layout EntryEditor::layoutNow() const {
    return mainwindow::entryeditor::layout(layoutInput());
}

mainwindow::entryeditor::LayoutInput EntryEditor::layoutInput() const {
    const Verbaro &app = *App();
    mainwindow::entryeditor::LayoutInput in;
    in.width = w_.contentWidth();
    in.height = w_.contentHeight();
    in.memoDefHeight = w_.MemoDef()->height();
    in.memoRefHeight = w_.MemoRef()->height();
    in.memoNotesHeight = w_.MemoNotes()->height();
    in.stripHeight = w_.BarreOutilsHTML()->height();
    in.captionHeight = w_.controlNamed(QStringLiteral("LabelDef"))->height();
    in.findButton = w_.BoutonRechercherDef()->size();
    in.save = w_.controlNamed(QStringLiteral("BoutonEnregistrer"))->size();
    in.cancel = w_.controlNamed(QStringLiteral("BoutonAnnuler"))->size();
    in.extra = extra_ != nullptr;
    in.extraWidth = extra_ ? extra_->width() : 0;
    in.editorMode = app.Redacteur;
    in.tagsInColour = app.Dico_TagsEnCouleur;
    return in;
}

// Step 22: the first open memo field in the visual editor, when the user prefers it.
void EntryEditor::visualEditor(qint64 mode) {
    Verbaro &app = *App();
    if (!app.ChoixModeVisuel) return;
    app.MemoFocus = mainwindow::entryeditor::firstVisualField(mode, app.Redacteur, app.Dico_Def, app.Dico_Ref,
                                                              app.Dico_Notes);
    w_.ModeVisuel();
}

}  // namespace mainwindow
