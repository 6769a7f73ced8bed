#pragma once

// Helpers shared by the program's windows: placing a window, framing a borderless one,
// bringing open prompt boxes and tool windows back to the front, and sizing and colouring
// bevel buttons.
//
// Prompt boxes, the find-and-replace dialog and the tool windows are recognised by their
// class (QObject::inherits "name" or "name::Window", e.g. infobox::Window) or, failing that,
// their object name: "inputbox", "infobox",
// "askbox", "inputlangue", "replacebox", "creerdico", "configure", "requetes", "exportpdf",
// "quizzeditor", "distribuedico".

#include <functional>

class QAbstractButton;
class QString;
class QWidget;
class LineControl;

// The main window: the top-level widget whose object name is "frmmain"; null when none.
QWidget *FindMainWindow();

// onScreen: centred on the main screen, unbounded; otherwise centred over the main window,
// with its left and top kept at 10 or more (on the screen when there is no main window).
void PositionneFenetre(QWidget *window, bool onScreen);

// Maximises the main window, or restores it and places it from the stored settings; on any
// failure it gets left 50, top 50, 700 by 430.
void PositionneFrmMain(bool usePosition);

// The four frame lines on the window's edges, colour #2E6985, width 5.
void EncadrePlainBox(QWidget *window, LineControl *top, LineControl *right, LineControl *bottom,
                     LineControl *left);

// True while a prompt box is open, which is brought to the front; an open find-and-replace
// dialog is brought to the front but gives false.
bool TesteFenetreBoxOuverte();

// As above, then the tool windows in their order: the first open one comes to the front.
bool TesteFenetreOuverte();

// A blank before the caption, left-aligned, and a width from the caption's length.
void LargeurBevelBouton(QAbstractButton *button);

// The button becomes a swatch of the colour: its face and an icon filling it, outlined grey;
// a tool button that shows only its icon gets its caption drawn over the swatch.
void BCBevelBouton(QAbstractButton *button, const QString &colour);

// Captions wider than their control (labels, check boxes and buttons of the window), and
// wrapped labels whose lines need more room than the label has, take a smaller font, down to
// 9 pixels, so that no text is cut. A window whose buttons are sized from their captions passes
// `only` to leave them alone.
void FitCaptions(QWidget *window, const std::function<bool(const QWidget *)> &only = {});
