#pragma once
// The frame of the nine tag colour buttons as the search by tag places it
// (mainwindow/logic/tag_search_frame.h), and back at its design place.
class frmmain;

namespace mainwindow {

// Places the frame and its buttons for the search by tag at the window's current size.
void placeTagSearchFrame(frmmain &w);
// The frame and its nine buttons back at their design places, as the search by tag and the
// entry editor expect to find them.
void restoreTagColourFrame(frmmain &w);

}  // namespace mainwindow
