#pragma once
// The program's outer frame, around an existing QApplication: the application object's open
// event (single-instance guard), the main window, the event loop, then the close event.
#include <functional>

class Verbaro;

// openMainWindow creates and shows the main window (its own start-up does the rest); when it
// is empty or leaves no window open, the program ends at once. Returns the exit code: 0 for
// a copy refused because another one runs.
int RunVerbaro(Verbaro &app, const std::function<void()> &openMainWindow);
