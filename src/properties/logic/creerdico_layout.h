#pragma once
// The dictionary properties window's controls as data: each control's name, kind, its place
// once the window has opened, its place in the focus order and the control it sits on. The
// window builds itself from this table; a test checks, in every language, that no shown
// control covers another.
#include <QMargins>
#include <QRect>
#include <vector>

namespace properties {

inline constexpr int kWindowWidth = 802;
inline constexpr int kWindowHeight = 730;

enum class ControlKind {
    TextField,
    Label,
    CheckBox,
    BevelButton,
    UpDown,
    Popup,  // a list to choose from
    Combo,  // a list that also takes typed text
    ImageWell,
    Canvas,
    Placard,  // a bar other controls sit on
    PushButton,
    Line,
    TextArea,
};

struct ControlPlace {
    const char *name;
    ControlKind kind;
    QRect rect;          // in the window, or in the parent when there is one
    int tabIndex;        // -1: takes no focus by the keyboard
    const char *parent;  // nullptr: on the window
};

// The hundred controls in their creation order, at their places once the window has opened
// (the bottom buttons that are sized from their captions and the logo group are placed by the
// window itself).
const std::vector<ControlPlace> &creerdicoControls();

const ControlPlace *findControl(const char *name);

// Where the window stands on a screen whose free area (without the desktop's panels) is `area`,
// its frame taking `frame` around it: its whole size, centred on the area, when it fits; where
// it does not, as much as the area holds, its controls then scrolled in it (each scroll bar
// `scrollBar` pixels, added where a bar shows and room is left). The geometry of its inside.
QRect propertiesWindowPlace(const QRect &area, const QMargins &frame, int scrollBar);

}  // namespace properties
