/*
 * Computes a closing window's geometry as a plain value, then copies it into the Verbaro object,
 * which SaveSizeDico does before it writes the properties record.
 */
#include "mainwindow/commands/logic/close_geometry.h"

#include <algorithm>

#include "app/verbaro.h"

namespace mainwindow::windowgeometry {

namespace {

// The start of a span of `size` within [low, low + extent): pulled back from the far edge,
// then never before `low`.
qint64 keepOn(qint64 start, qint64 size, qint64 low, qint64 extent) {
    start = std::max(start, low);
    // With size 800 on a span from 0 to 1920, a start of 1500 becomes 1120.
    if (low + extent - size < start) start = low + extent - size;
    // A size of 2500 on that span gives -580 above, so the start returns to 0.
    return std::max(start, low);
}

}  // namespace

DictionaryGeometry geometryAtClose(bool maximised, const QRect &window, const QRect &screen,
                                   const Verbaro &app) {
    DictionaryGeometry g;
    if (maximised) {
        g.fullScreen = true;
        g.width = app.Largeur;
        g.height = app.Hauteur;
        g.left = app.PositionLeft;
        g.top = app.PositionTop;
        return g;
    }
    g.width = window.width();
    g.height = window.height();
    g.left = window.x();
    g.top = window.y();
    // SaveSizeDico passes an empty rectangle when it finds no screen; the window's place is then
    // kept unadjusted.
    if (screen.isValid()) {
        g.left = keepOn(g.left, g.width, screen.x(), screen.width());
        g.top = keepOn(g.top, g.height, screen.y(), screen.height());
    }
    return g;
}

void storeGeometry(Verbaro &app, const DictionaryGeometry &geometry) {
    app.Dico_FullScreen = geometry.fullScreen;
    app.Dico_Width = geometry.width;
    app.Dico_Height = geometry.height;
    app.Dico_Left = geometry.left;
    app.Dico_Top = geometry.top;
}

}  // namespace mainwindow::windowgeometry
