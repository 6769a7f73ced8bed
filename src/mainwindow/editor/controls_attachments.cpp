// The attachment buttons (picture, sound, PDF), the edit buttons that end the editing of an
// entry, and the picture preview.
#include <span>

#include "mainwindow/control_events.h"
#include "mainwindow/frmmain_make.h"

namespace {
// One row describes one attachment button, and createAttachmentButtons turns it into a widget.
// Only the left edge and the width vary; the loop supplies the shared top of 32 and height of 34,
// so the buttons stand in one line.
struct AttachmentButton {
    const char *name;
    const char *picture;
    int left;
    int width;
    bool sticky;  // stays shown pressed after a click
    // The handler is called with the button that was clicked, so it needs no lookup by name.
    void (frmmain::*handler)(QToolButton *);
};
}  // namespace

// One call creates one table's buttons, so both calls are needed for the full row: false gives the
// seven of the first table, true the five of the second.
void frmmain::createAttachmentButtons(bool afterVisibleFlag) {
    static const AttachmentButton first[] = {
        {"OpenImage", "ouvririmage.png", 557, 48, true, &frmmain::OpenImage_Action},
        {"DeleteImage", "SupprimerImage.png", 606, 48, false, &frmmain::DeleteImage_Action},
        {"OpenSon", "ouvrirson.png", 701, 32, false, &frmmain::OpenSon_Action},
        {"DeleteSon", "SupprimerSon.png", 734, 32, false, &frmmain::DeleteSon_Action},
        {"JoueSon", "jouerson.png", 768, 32, false, &frmmain::JoueSon_Action},
        {"ArretSon", "StopSon.png", 767, 32, false, &frmmain::ArretSon_Action},
        {"AffichePDF", "VoirPDF.png", 459, 36, false, &frmmain::AffichePDF_Action},
    };
    static const AttachmentButton second[] = {
        {"SaveImage", "enregistrerimage.png", 508, 48, true, &frmmain::SaveImage_Action},
        {"DeletePDF", "SupprimerPDF.png", 410, 48, false, &frmmain::DeletePDF_Action},
        {"OpenPDF", "OuvrirPDF.png", 361, 48, false, &frmmain::OpenPDF_Action},
        {"SaveSon", "enregistrerson.png", 668, 32, false, &frmmain::SaveSon_Action},
        {"SavePDF", "EnregistrerPDF.png", 312, 48, false, &frmmain::SavePDF_Action},
    };
    // The tables hold seven and five rows and so differ in type; turning both into spans gives the
    // two branches one type without copying a row.
    const auto buttons = afterVisibleFlag ? std::span<const AttachmentButton>(second)
                                          : std::span<const AttachmentButton>(first);
    for (const auto &b : buttons) {
        auto *button = makeIconButton(b.name, b.picture, {b.left, 32, b.width, 34}, "TR", true);
        // Qt flips a checkable button before it emits clicked, so the handlers of OpenImage and
        // SaveImage already see the new state.
        button->setCheckable(b.sticky);
        // The member pointer and the button are captured by value because the click comes long
        // after this loop has ended.
        connect(button, &QToolButton::clicked, this, [this, button, h = b.handler] { (this->*h)(button); });
    }
}

namespace {
// Returns the button it was given, so that a call can wrap make and keep the typed pointer for the
// connections.
QPushButton *editButton(QPushButton *button, const char *caption, bool enabled) {
    button->setText(QString::fromUtf8(caption));
    button->setEnabled(enabled);
    // In a dialog, Qt lets Enter press an auto-default button; with this off, Enter typed in a
    // field does not end the editing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
}  // namespace

void frmmain::createEditButtons() {
    auto *cancel =
        editButton(make<QPushButton>("BoutonAnnuler", {553, 441, 100, 34}, "RB", false), "Annuler", true);
    connect(cancel, &QPushButton::clicked, this, [this, cancel] { BoutonAnnuler_Action(cancel); });
    auto *save = editButton(make<QPushButton>("BoutonEnregistrer", {667, 441, 120, 34}, "RB", false),
                            "Enregistrer", true);
    connect(save, &QPushButton::clicked, this, [this, save] { BoutonEnregistrer_Action(save); });
    // A press is reported here before the release that makes it a click, so one full click reaches
    // both BoutonEnregistrer_MouseDown and BoutonEnregistrer_Action.
    mainwindow::ControlEvents::of(save)->mouseDown = [this, save](int x, int y) {
        return BoutonEnregistrer_MouseDown(save, x, y);
    };
}

// Both buttons start disabled: ModifieDef enables BoutonSaveAndNext and DupliqueDef enables
// BoutonDuplicateAgain, and EntryEditor shows at most one of them beside the save button.
void frmmain::createSecondEditButtons() {
    auto *label = make<QLabel>("LabelMot", {734, 43, 50, 20}, "LT", false);
    label->setTextFormat(Qt::PlainText);  // the dictionary's own name for the headword
    // A starting text: DupliqueDef replaces it with Dico_StrMot, or with Str_Mot when that is
    // empty.
    label->setText(QStringLiteral("Mot :"));
    mainwindow::setFontOf(label, "Arial", 16);
    mainwindow::setColours(label, "#808080");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *next = editButton(make<QPushButton>("BoutonSaveAndNext", {557, 568, 240, 34}, "RB", false),
                            "Enregistrer et modifier suivante", false);
    connect(next, &QPushButton::clicked, this, [this, next] { BoutonSaveAndNext_Action(next); });
    mainwindow::ControlEvents::of(next)->mouseDown = [this, next](int x, int y) {
        return BoutonSaveAndNext_MouseDown(next, x, y);
    };
    auto *again = editButton(make<QPushButton>("BoutonDuplicateAgain", {577, 588, 240, 34}, "RB", false),
                             "Enregistrer et dupliquer l'original", false);
    connect(again, &QPushButton::clicked, this, [this, again] { BoutonDuplicateAgain_Action(again); });
}

// EntryEditor scales a picture to the well with ResizeToFit before setting it, so the label itself
// does no scaling.
void frmmain::createPreviewWell() {
    auto *preview = make<QLabel>("ImgWellFit", {550, 344, 250, 66}, "LTRB");
    preview->setAlignment(Qt::AlignCenter);
    preview->setWordWrap(true);  // the words that stand for a picture it cannot show
}
