#pragma once
// The window geometry a dictionary that keeps its own size and place stores when it closes.
#include <QRect>

class Verbaro;

namespace mainwindow::windowgeometry {

struct DictionaryGeometry {
    bool fullScreen = false;
    qint64 width = 0, height = 0, left = 0, top = 0;
};

// A maximised (or full-screen) window stores the program-wide size and place (Largeur,
// Hauteur, PositionLeft, PositionTop). Any other window stores `window` (its frame's left and
// top, its width, its height less the menu bar) kept on `screen`, the screen it stands on: an
// edge past the screen's right or bottom is pulled back onto it, and the left and top never
// go past the screen's own, even for a window larger than the screen.
DictionaryGeometry geometryAtClose(bool maximised, const QRect &window, const QRect &screen,
                                   const Verbaro &app);

// Writes the geometry into the dictionary options (Dico_FullScreen, Dico_Width, ...).
void storeGeometry(Verbaro &app, const DictionaryGeometry &geometry);

}  // namespace mainwindow::windowgeometry
