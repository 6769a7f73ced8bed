/*
 * Holds the fixed plan of the properties window and works out where the window itself goes on the
 * screen. Each table entry ties a control's name to its kind, its rectangle, a number that is -1
 * for many of them, and the name of a containing control or null. Other code reaches the controls
 * by these same names, so renaming an entry means changing the strings used in the handlers and
 * texts too. The three entries that name BarreOutilsHTML have small offsets that fit inside its
 * 400 by 35 area, unlike the window-wide places of the others. The placing function does not read
 * the table: it starts from the window's constant size and fits that to the room available.
 */
#include "properties/logic/creerdico_layout.h"

#include <cstring>

namespace properties {

namespace {

using K = ControlKind;

// Places once the window has opened: the one-line fields 24 high, the document buttons in one
// row, the description under its tool bar, the bottom row 15 pixels above the bottom edge.
// The logo group (its caption, preview and two buttons) is at its designed place: the window's
// opening puts it above its preview (creerdico::PositionneOuvreImg). Where the designed places
// let two controls meet (a label over its field, the size boxes under the font lists, the
// version under the logo, the free box under the version, the logo's caption under its
// buttons), the labels and boxes are a few pixels smaller or lower and the logo buttons
// narrower.
const std::vector<ControlPlace> kControls = {
    {"LabelChampMot", K::TextField, {458, 192, 116, 40}, 85, nullptr},
    {"LabelChampDef", K::TextField, {458, 242, 116, 40}, 86, nullptr},
    {"LabelChampRef", K::TextField, {458, 296, 116, 40}, 87, nullptr},
    {"LabelChampNotes", K::TextField, {458, 348, 116, 40}, 88, nullptr},
    {"UpDownMinHyperlink", K::UpDown, {774, 601, 20, 24}, -1, nullptr},
    {"TextFieldMinHyperlink", K::TextField, {736, 602, 36, 24}, 77, nullptr},
    {"CheckHyperlien", K::CheckBox, {420, 602, 314, 22}, 45, nullptr},
    {"CheckSaveLargeurListe", K::CheckBox, {420, 626, 369, 22}, 83, nullptr},
    {"CheckSaveTaille", K::CheckBox, {420, 650, 369, 22}, 84, nullptr},
    {"BoutonCreer", K::BevelButton, {684, 683, 99, 32}, 46, nullptr},
    {"BoutonAnnuler", K::BevelButton, {550, 683, 102, 32}, 47, nullptr},
    {"BoutonAide", K::BevelButton, {10, 683, 44, 32}, 49, nullptr},
    {"LabelNomFichier", K::Label, {11, 9, 400, 18}, -1, nullptr},
    {"TextFieldNomFichier", K::TextField, {11, 28, 400, 24}, 1, nullptr},
    {"LabelTitre", K::Label, {11, 56, 400, 18}, -1, nullptr},
    {"TextFieldTitre", K::TextField, {11, 74, 400, 24}, 2, nullptr},
    {"LabelAuteur", K::Label, {11, 114, 70, 20}, -1, nullptr},
    {"TextFieldAuteur", K::TextField, {82, 113, 329, 24}, 3, nullptr},
    {"LabelLicence", K::Label, {11, 168, 240, 18}, -1, nullptr},
    {"TextFieldLicence", K::TextField, {11, 186, 400, 24}, 4, nullptr},
    {"LabelImageLogo", K::Label, {11, 468, 100, 20}, -1, nullptr},
    {"ImgWellFitDico", K::ImageWell, {13, 481, 184, 143}, -1, nullptr},
    {"LabelPassRedacteur", K::Label, {213, 464, 207, 20}, -1, nullptr},
    {"TextFieldPassRedacteur", K::TextField, {213, 510, 190, 24}, 7, nullptr},
    {"TextFieldPassRedacteurBis", K::TextField, {213, 563, 190, 24}, 8, nullptr},
    {"LabelPassRedacteurBis", K::Label, {213, 542, 202, 20}, -1, nullptr},
    {"CheckBoxPass", K::CheckBox, {214, 485, 206, 22}, 9, nullptr},
    {"CheckBoxDicoLibre", K::CheckBox, {600, 48, 196, 22}, 10, nullptr},
    {"LabelUser", K::Label, {420, 44, 174, 38}, -1, nullptr},
    {"CheckExporter", K::CheckBox, {420, 84, 180, 22}, 11, nullptr},
    {"CheckImprimer", K::CheckBox, {600, 84, 180, 22}, 12, nullptr},
    {"CheckAjouter", K::CheckBox, {420, 110, 340, 22}, 13, nullptr},
    {"CheckSupprimer", K::CheckBox, {420, 136, 340, 22}, 14, nullptr},
    {"CheckModifier", K::CheckBox, {420, 162, 340, 22}, 15, nullptr},
    {"CheckMot", K::CheckBox, {432, 201, 24, 22}, 16, nullptr},
    {"CheckDef", K::CheckBox, {432, 253, 24, 22}, 21, nullptr},
    {"CheckRef", K::CheckBox, {432, 305, 24, 22}, 26, nullptr},
    {"CheckNotes", K::CheckBox, {432, 357, 24, 22}, 31, nullptr},
    {"CheckTag", K::CheckBox, {432, 404, 66, 22}, 36, nullptr},
    {"CheckImage", K::CheckBox, {432, 463, 100, 22}, 37, nullptr},
    {"CheckSon", K::CheckBox, {548, 463, 100, 22}, 38, nullptr},
    {"CheckPDF", K::CheckBox, {664, 463, 100, 22}, 39, nullptr},
    {"CheckMemeNom", K::CheckBox, {420, 530, 365, 22}, 43, nullptr},
    {"CheckJoueAuto", K::CheckBox, {420, 554, 369, 22}, 44, nullptr},
    {"TextFieldMaxImage", K::TextField, {432, 486, 50, 24}, 40, nullptr},
    {"UpDownMaxImage", K::UpDown, {484, 485, 20, 24}, -1, nullptr},
    {"TextFieldMaxSon", K::TextField, {548, 486, 50, 24}, 41, nullptr},
    {"UpDownMaxSon", K::UpDown, {600, 485, 20, 24}, -1, nullptr},
    {"TextFieldMaxPDF", K::TextField, {664, 486, 50, 24}, 42, nullptr},
    {"UpDownMaxPDF", K::UpDown, {716, 485, 20, 24}, -1, nullptr},
    {"BevelButtonBGMot", K::BevelButton, {666, 214, 60, 24}, 19, nullptr},
    {"BevelButtonTextColorMot", K::BevelButton, {730, 214, 60, 24}, -1, nullptr},
    {"PopupPoliceMot", K::Popup, {580, 187, 210, 26}, 17, nullptr},
    {"BevelButtonBGDef", K::BevelButton, {666, 266, 60, 24}, 24, nullptr},
    {"BevelButtonTextColorDef", K::BevelButton, {730, 266, 60, 24}, 25, nullptr},
    {"PopupPoliceDef", K::Popup, {580, 239, 210, 26}, 22, nullptr},
    {"BevelButtonBGRef", K::BevelButton, {666, 319, 60, 24}, 29, nullptr},
    {"BevelButtonTextColorRef", K::BevelButton, {730, 319, 60, 24}, 30, nullptr},
    {"PopupPoliceRef", K::Popup, {580, 292, 210, 26}, 27, nullptr},
    {"BevelButtonBGNotes", K::BevelButton, {666, 371, 60, 24}, 34, nullptr},
    {"BevelButtonTextColorNotes", K::BevelButton, {730, 371, 60, 24}, 35, nullptr},
    {"PopupPoliceNotes", K::Popup, {580, 344, 210, 26}, 32, nullptr},
    {"BoutonParDefaut", K::BevelButton, {74, 683, 167, 32}, 48, nullptr},
    {"LabelInfoPass", K::Label, {64, 655, 320, 68}, -1, nullptr},
    {"ImgWellDico", K::ImageWell, {22, 560, 58, 45}, -1, nullptr},
    {"CheckTagCouleurs", K::CheckBox, {500, 404, 120, 22}, -1, nullptr},
    {"PickColorTag1", K::BevelButton, {430, 432, 40, 22}, -1, nullptr},
    {"PickColorTag2", K::BevelButton, {470, 432, 40, 22}, -1, nullptr},
    {"PickColorTag3", K::BevelButton, {510, 432, 40, 22}, -1, nullptr},
    {"PickColorTag4", K::BevelButton, {550, 432, 40, 22}, -1, nullptr},
    {"PickColorTag5", K::BevelButton, {590, 432, 40, 22}, -1, nullptr},
    {"PickColorTag6", K::BevelButton, {630, 432, 40, 22}, -1, nullptr},
    {"PickColorTag7", K::BevelButton, {670, 432, 40, 22}, -1, nullptr},
    {"PickColorTag8", K::BevelButton, {710, 432, 40, 22}, -1, nullptr},
    {"PickColorTag9", K::BevelButton, {750, 432, 40, 22}, -1, nullptr},
    {"PopupTagOptionsBG", K::Popup, {624, 401, 166, 28}, 72, nullptr},
    {"CanvasVerbaro", K::Canvas, {716, 10, 78, 23}, -1, nullptr},
    {"LabelVersion", K::Label, {662, 33, 134, 15}, -1, nullptr},
    {"CheckAfficheTag", K::CheckBox, {420, 578, 369, 22}, 75, nullptr},
    {"BoutonAdmin", K::BevelButton, {415, 683, 114, 32}, 76, nullptr},
    {"BarreOutilsHTML", K::Placard, {11, 220, 400, 35}, -1, nullptr},
    {"PushButtonVisuel", K::PushButton, {319, 1, 80, 32}, 79, "BarreOutilsHTML"},
    {"PushButtonTexte", K::PushButton, {239, 1, 80, 32}, 80, "BarreOutilsHTML"},
    {"LabelDescription", K::Label, {5, 8, 228, 20}, -1, "BarreOutilsHTML"},
    {"LabelAlphabetDico", K::Label, {423, 16, 80, 20}, -1, nullptr},
    {"ComboSizeMot", K::Combo, {580, 214, 80, 24}, 89, nullptr},
    {"PopupAlphabetDico", K::Popup, {510, 10, 150, 32}, 82, nullptr},
    {"ComboSizeRef", K::Combo, {580, 319, 80, 24}, 91, nullptr},
    {"ComboSizeDef", K::Combo, {580, 266, 80, 24}, 90, nullptr},
    {"ComboSizeNotes", K::Combo, {580, 371, 80, 24}, 92, nullptr},
    {"LineRight", K::Line, {20, 120, 0, 100}, -1, nullptr},
    {"LineLeft", K::Line, {40, 140, 0, 100}, -1, nullptr},
    {"LineTop", K::Line, {60, 160, 0, 100}, -1, nullptr},
    {"LineBottom", K::Line, {80, 180, 0, 100}, -1, nullptr},
    {"AfficheLicencePDF", K::BevelButton, {254, 146, 44, 40}, -1, nullptr},
    {"DeleteLicencePDF", K::BevelButton, {298, 146, 54, 40}, -1, nullptr},
    {"OpenLicencePDF", K::BevelButton, {352, 146, 54, 40}, 5, nullptr},
    {"DeleteLogoImage", K::BevelButton, {99, 455, 48, 34}, -1, nullptr},
    {"OpenLogoImage", K::BevelButton, {149, 455, 48, 34}, 7, nullptr},
    {"TextAreaDescription", K::TextArea, {11, 255, 400, 198}, 6, nullptr},
};

}  // namespace

// Returns a reference to the one constant table, not a copy, so callers may keep pointers to its
// entries for as long as the program runs. The table is filled during start-up, so code that runs
// while another file's globals are being built must not count on it.
const std::vector<ControlPlace> &creerdicoControls() { return kControls; }

// The name must not be null, since strcmp reads it at once. The match is exact, including case:
// "CheckMot" is found, "checkmot" is not.
const ControlPlace *findControl(const char *name) {
    // Searches from the top and stops at the first match, so if a name were entered twice the
    // later entry would never be returned.
    for (const ControlPlace &c : kControls)
        if (std::strcmp(c.name, name) == 0) return &c;
    // An unknown name gives null rather than an error, so callers must test the result before
    // using it.
    return nullptr;
}

// Fits the window into the given area, leaves room for scroll bars where the content will not fit,
// and centres the result. The rectangle returned is the window's inside, without its frame, so the
// caller must not take the frame off a second time.
QRect propertiesWindowPlace(const QRect &area, const QMargins &frame, int scrollBar) {
    // Taking the frame off first keeps the title bar and borders inside the area too. An area of
    // 1000 by 700 at 0,0 with margins of 8 left, 30 top, 8 right and 8 bottom leaves a room of 984
    // by 662 at 8,30.
    const QRect room = area.marginsRemoved(frame);
    int width = kWindowWidth, height = kWindowHeight;
    // Both answers are worked out from the full size before it is changed. A window that is too
    // tall needs a vertical bar, which takes width, so the bar is counted in the width test: with
    // a bar of 16, a window 10 pixels narrower than the room becomes too wide once it is also too
    // tall.
    const bool tall = height > room.height(), wide = width + (tall ? scrollBar : 0) > room.width();
    // Widens the window by the vertical bar so that the bar does not cover the right edge of the
    // controls.
    if (tall) width += scrollBar;
    // Adds height for the horizontal bar only when the full height fitted. When it did not, the
    // height is cut to the room below anyway, so adding to it would change nothing.
    if (wide && !tall) height += scrollBar;
    // Cuts the size to the room, but never below one pixel. If the frame is larger than the area,
    // the room's width is zero or negative, and without the lower bound the window would get an
    // empty rectangle.
    width = qMax(1, qMin(width, room.width()));
    height = qMax(1, qMin(height, room.height()));
    // Half of the space left over goes before the window: a room starting at 8 and 1000 wide, with
    // a window 900 wide, gives 8 + 50 = 58. An odd pixel falls on the right or at the bottom. The
    // lower bound of 0 matters when the room is smaller than the one-pixel minimum: a room of -10
    // would otherwise shift the window 5 pixels back, before the room's corner.
    return QRect(room.x() + qMax(0, (room.width() - width) / 2), room.y() + qMax(0, (room.height() - height) / 2),
                 width, height);
}

}  // namespace properties
