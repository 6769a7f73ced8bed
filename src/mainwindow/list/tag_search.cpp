// Search by tag and tag colours: entering and leaving tag mode of the search bar, the operator
// and value fields, the nine tag-colour buttons, and the painting of the list's rows by tag.
#include <QPainter>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"
#include "mainwindow/list/logic/tag_search_frame.h"
#include "mainwindow/list/tag_search_frame.h"
#include "pages/tag_colour.h"

namespace {

constexpr int kReturn = 13, kEnter = 3, kEsc = 27, kBackspace = 8, kLeft = 28, kRight = 29, kUp = 30,
              kDelete = 127;
// The tag field's background whenever it does not show a tag's colour: on entering tag mode, after
// a change of operator, and in PushPickColor when no colour applies.
const char *const kNeutralField = "#FFFFFE";

// Finds a button by its object name, number 1 to 9. The callers use the result without testing it,
// so the nine buttons must exist under these names.
QToolButton *pickColourButton(const frmmain &w, int number) {
    return w.control<QToolButton>(QStringLiteral("PickColorTag%1").arg(number));
}

// The search by tag shows the colour buttons: the dictionary colours its tags 1 to 9.
bool colourButtonsInTagSearch(const Verbaro *app) {
    // A null app gives false, so RadioParTag_Action can dereference app in the branch this opens.
    return app && app->Dico_TagsEnCouleur && app->Dico_TagOptionsBG == 0;
}

}  // namespace

// Measures the controls, lets tagsearch::frame work out the layout and applies the result.
// Rectangles are mapped to the central widget because the controls may sit in different parents.
// The bar's own geometry() is relative to its parent, so it matches the others only while that
// parent is the central widget.
void mainwindow::placeTagSearchFrame(frmmain &w) {
    QWidget *content = w.centralWidget();
    const auto inContent = [content](const QWidget *c) {
        return QRect(c->mapTo(content, QPoint(0, 0)), c->size());
    };
    QWidget *bar = w.controlNamed(QStringLiteral("BottomBar"));
    const QWidget *group = w.controlNamed(QStringLiteral("GroupBoxTags"));
    mainwindow::tagsearch::FrameInput in;
    in.valueField = inContent(w.controlNamed(QStringLiteral("TextFieldTag")));
    in.bottomBar = bar->geometry();
    in.fieldsRow = inContent(w.controlNamed(QStringLiteral("CheckMots"))).topLeft();
    in.width = group->width();
    in.buttonHeight = pickColourButton(w, 1)->height();
    // Only the bar's direct children that the window knows by name and that are not hidden count
    // as occupied room. Controls must therefore be shown or hidden before this runs, as
    // RadioParTag_Action does.
    for (QWidget *c : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && w.controlNamed(c->objectName()) == c) in.others.push_back(inContent(c));
    const mainwindow::tagsearch::Frame at = mainwindow::tagsearch::frame(in);
    w.PlaceControl(QStringLiteral("GroupBoxTags"), at.rect);
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("PickColorTag%1").arg(n);
        // Without a buttonTop the buttons return to their design places, which also undoes an
        // earlier move at another window size. With one, only their vertical position changes.
        if (!at.buttonTop) {
            w.RestoreDesignPlace(name);
            continue;
        }
        const QToolButton *b = pickColourButton(w, n);
        w.PlaceControl(name, QRect(b->x(), *at.buttonTop, b->width(), b->height()));
    }
}

void frmmain::followResizeInTagSearch() {
    // A shown ComboBoxTag is the mark of tag mode, here as in PasParTag. Outside that mode the
    // frame is left where it is.
    if (!controlNamed(QStringLiteral("ComboBoxTag"))->isHidden() && colourButtonsInTagSearch(App()))
        mainwindow::placeTagSearchFrame(*this);
}

void mainwindow::restoreTagColourFrame(frmmain &w) {
    w.RestoreDesignPlace(QStringLiteral("GroupBoxTags"));
    for (int n = 1; n <= 9; ++n) w.RestoreDesignPlace(QStringLiteral("PickColorTag%1").arg(n));
}

qint64 frmmain::ReduisTag(qint64 tag) { return pages::ReduisTag(tag); }

// ---- Tag mode of the search bar ------------------------------------------------------------------

void frmmain::RadioParTag_Action(QRadioButton *button) {
    traceHandler(__func__);
    // The handler also runs when the button is unchecked, and that is how choosing another kind of
    // search leaves tag mode.
    if (!button->isChecked()) {
        PasParTag();
        return;
    }
    for (QWidget *c : std::initializer_list<QWidget *>{LabelParmi(), CheckMots(), CheckDefinitions(),
                                                       CheckReferences(), CheckNotes()})
        c->hide();
    ComboBoxTag()->show();
    TextFieldTag()->show();
    mainwindow::setColours(TextFieldTag(), nullptr, kNeutralField);
    const Verbaro *app = App();
    // The controls have been switched by now, so the placement measures the bar as it will be
    // seen. The frame itself is shown last, once its buttons are placed, coloured and labelled.
    if (colourButtonsInTagSearch(app)) {
        QGroupBox *group = GroupBoxTags();
        group->setTitle(QString());
        mainwindow::placeTagSearchFrame(*this);
        // Made before the bottom bar, the frame would lie under it and the bar would take the
        // buttons' clicks; it stays under the toolbar strip.
        group->stackUnder(BarreIcones());
        for (int n = 1; n <= 9; ++n) {
            QToolButton *b = pickColourButton(*this, n);
            BCBevelBouton(b, pages::tagColourText(*app, n));
            b->setToolTip(app->StrTip_ParTagVaut + QString::number(n));
        }
        group->show();
    }
    TextFieldTag()->setFocus();
}

void frmmain::ComboBoxTag_Change(QComboBox *list) {
    traceHandler(__func__);
    // A colour left by a button stands for "equal to this tag", so it no longer fits once the
    // operator changes.
    mainwindow::setColours(TextFieldTag(), nullptr, kNeutralField);
    if (!App() || App()->Dico_TagOptionsBG != 0) return;
    // A button enters one exact tag number, so the frame is offered for "=" only.
    GroupBoxTags()->setVisible(list->currentText() == QLatin1String("="));
}

// Return or Enter with a value searches; only digits and the editing keys reach the field.
bool frmmain::TextFieldTag_KeyDown(QLineEdit *field, const KeyStroke &key) {
    traceHandler(__func__);
    const int code = key.code();
    // With a blank field, Return and Enter start no search and drop through to the end, where they
    // are held back like other keys that are not on the list.
    if ((code == kReturn || code == kEnter) && !field->text().trimmed().isEmpty()) {
        ChercheDefs();
        return true;
    }
    if (code == kEsc) field->clear();
    // True means the key is kept from the field. For example '7' lies between '0' and '9', so the
    // result is false and the digit is typed, while a letter gives true. Esc has already cleared
    // the field and is then held back as well.
    const bool passed = (code >= '0' && code <= '9') || code == kBackspace || code == kLeft ||
                        code == kRight || code == kUp || code == kDelete;
    return !passed;
}

void frmmain::PasParTag() {
    // Outside tag mode there is nothing to undo. This test also ends a second call, should
    // checking the other radio button below uncheck RadioParTag and run its handler again, because
    // ComboBoxTag is hidden by then.
    if (ComboBoxTag()->isHidden()) return;
    for (QWidget *c : std::initializer_list<QWidget *>{LabelParmi(), CheckMots(), CheckDefinitions(),
                                                       CheckReferences(), CheckNotes()})
        c->show();
    ComboBoxTag()->hide();
    TextFieldTag()->hide();
    GroupBoxTags()->hide();
    mainwindow::restoreTagColourFrame(*this);
    // Done last, when the tag controls are already hidden. If another radio button was chosen,
    // RadioParTag is no longer checked and that choice stands.
    if (RadioParTag()->isChecked()) RadioCommencantPar()->setChecked(true);
}

// ---- Tag-colour buttons ----------------------------------------------------------------------------

void frmmain::PushPickColor(QToolButton *, qint64 colour, QLineEdit *tagField) {
    const Verbaro *app = App();
    if (!app || app->Dico_TagOptionsBG != 0) return;
    tagField->setText(QString::number(colour));
    const QString tagColour = pages::tagColourText(*app, colour);
    // The tag's colour is shown only in tag mode with "=". In the entry editor ComboBoxTag is
    // hidden, so ChampTag gets the number on the neutral background, as does a tag without a
    // colour text.
    const bool coloured = !ComboBoxTag()->isHidden() && ComboBoxTag()->currentText() == QLatin1String("=") &&
                          !tagColour.isEmpty();
    QPalette p = tagField->palette();
    p.setColor(QPalette::Base,
               coloured ? Modules::StrToColor(tagColour) : QColor(QLatin1String(kNeutralField)));
    tagField->setPalette(p);
}

// In tag mode a button searches for its tag; in the entry editor it writes the tag.
#define FRMMAIN_PICKCOLOR_HANDLERS(n)                                 \
    void frmmain::PickColorTag##n##_Action(QToolButton *button) {     \
        traceHandler(__func__);                                       \
        if (!TextFieldTag()->isHidden()) {                            \
            PushPickColor(button, n, TextFieldTag());                 \
            ChercheDefs();                                            \
        } else {                                                      \
            PushPickColor(button, n, ChampTag());                     \
        }                                                             \
    }                                                                 \
    void frmmain::PickColorTag##n##_MouseEnter(QToolButton *button) { \
        traceHandler(__func__);                                       \
        button->setCursor(Qt::PointingHandCursor);                    \
    }                                                                 \
    void frmmain::PickColorTag##n##_MouseExit(QToolButton *button) {  \
        traceHandler(__func__);                                       \
        button->setCursor(Qt::PointingHandCursor);                    \
    }

// Each line defines the three handlers of one button. The same n forms the method name and is
// passed on as the tag, so PickColorTag3_Action enters 3. Whether TextFieldTag is hidden decides
// which field receives it.
FRMMAIN_PICKCOLOR_HANDLERS(1)
FRMMAIN_PICKCOLOR_HANDLERS(2)
FRMMAIN_PICKCOLOR_HANDLERS(3)
FRMMAIN_PICKCOLOR_HANDLERS(4)
FRMMAIN_PICKCOLOR_HANDLERS(5)
FRMMAIN_PICKCOLOR_HANDLERS(6)
FRMMAIN_PICKCOLOR_HANDLERS(7)
FRMMAIN_PICKCOLOR_HANDLERS(8)
FRMMAIN_PICKCOLOR_HANDLERS(9)
#undef FRMMAIN_PICKCOLOR_HANDLERS

// ---- Painting of the list's rows ---------------------------------------------------------------

// Tag colours, or light shading of the even rows from row 2 on; the properties row's headword
// cell in the dictionary's headword colours.
bool frmmain::ListeMots_CellBackgroundPaint(QTableView *, QPainter *g, int row, int column) {
    traceHandler(__func__);
    const Verbaro *app = App();
    const int rows = listModel_->rowCount();
    if (!app || rows == 0 || row < 0 || row >= rows) return false;
    // The painter's clip is taken as the cell, so the caller must have set it to the cell before
    // calling.
    const QRectF cell = g->clipBoundingRect();
    if (!app->Dico_TagsEnCouleur) {
        // Rows count from 0: rows 0 and 1 stay plain, then 2, 4, 6 and so on are shaded.
        if (row > 1 && row % 2 == 0) g->fillRect(cell, QColor(0xF5, 0xF5, 0xF5));
    } else {
        // The tag is read through column 0 whichever column is painted, so both cells of a row get
        // the same colour. Index 0 means no colour and paints white.
        const int index = pages::colourIndex(
            listModel_->data(listModel_->index(row, 0), mainwindow::EntryListModel::TagRole).toLongLong(),
            app->Dico_TagOptionsBG);
        g->fillRect(cell, index ? Modules::StrToColor(pages::tagColourText(*app, index)) : QColor(Qt::white));
    }
    // Painted after the row's colour, which it covers; the other order would hide the headword
    // background.
    if (column == mainwindow::EntryListModel::HeadwordColumn && listModel_->idAt(row) == 1)
        g->fillRect(cell, Modules::StrToColor(app->Dico_MotBackGround));
    return false;
}

// The properties row's headword in the dictionary's headword colour while the list is not
// narrowed by a text or a letter.
bool frmmain::ListeMots_CellTextPaint(QTableView *, QPainter *g, int row, int column, int, int) {
    traceHandler(__func__);
    const Verbaro *app = App();
    if (!app || app->ABC) return false;
    // Text in the search field counts as narrowing the list unless RadioCommencantPar is checked.
    if (!ChampChercher()->text().isEmpty() && !RadioCommencantPar()->isChecked()) return false;
    // Only the pen is set here; no text is drawn. The properties row is recoloured only when it is
    // the first row.
    if (row == 0 && column == mainwindow::EntryListModel::HeadwordColumn && listModel_->rowCount() > 0 &&
        listModel_->idAt(0) == 1)
        g->setPen(Modules::StrToColor(app->Dico_MotFontColor));
    return false;
}
