#pragma once
// The program's four modal prompt boxes, each reached through one ShowPrompt.
#include <QString>

namespace infobox {
// Message box: true when its OK button closed it (click, Enter or Esc), false otherwise.
// width 0 gives 380, height 0 gives 240.
bool ShowPrompt(const QString &title, const QString &message, qint64 align = 0, qint64 width = 0,
                qint64 height = 0);
}  // namespace infobox

namespace askbox {
// Question box with up to four buttons (an empty caption hides its button): returns 1-4 for the
// button pressed, 0 when closed otherwise. defaultButton is the number of the button that Return
// presses and the keyboard starts on (Yes unless told).
qint64 ShowPrompt(const QString &title, const QString &question, const QString &yes, const QString &no,
                  const QString &alt, const QString &cancel, qint64 align = 0, qint64 height = 0,
                  qint64 defaultButton = 1);
// The same box asked from inside long work (a tick of app::ShownWork, which may be inside a
// statement of the engine): it is shown and answered while no timer of the program runs.
qint64 ShowPromptWithoutTimers(const QString &title, const QString &question, const QString &yes,
                               const QString &no, const QString &alt, const QString &cancel, qint64 align = 0,
                               qint64 height = 0);
}  // namespace askbox

namespace inputbox {
// One-line text prompt: returns the confirmed text; empty means cancelled. allowed restricts
// the keys to those characters (empty: any); masked hides the text (passwords).
QString ShowPrompt(const QString &title, const QString &prompt, const QString &defaultText = {},
                   qint64 maxLength = 0, const QString &allowed = {}, bool masked = false);
}  // namespace inputbox

namespace inputlangue {
// Interface-language chooser: the chosen language code, 0 when closed without OK.
qint64 ShowPrompt(const QString &title);
}  // namespace inputlangue
