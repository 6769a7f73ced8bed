#pragma once
// The script that tells, from the program's own script world, which link the user's own input in
// a page was on: the link the user saw under the pointer at a press of a mouse button, or the
// visible link the user had focused (by Tab or a press) at Enter. Run in every frame from the
// page's creation, before the page's own scripts, so that it sees each input before they do and
// uses the engine's own functions, which the page's scripts cannot change in that world.
namespace platform {

// Notes, in each frame, the link of every input of the user's (an empty address when the input
// was on no link the user could see), clearing what was noted in the other frames.
extern const char kUserInputLinkScript[];
// Read once from the main frame, in the same world: the link noted at the user's last input in
// any frame of the page (empty: none), which is then cleared everywhere.
extern const char kTakeUserInputLinkScript[];

}  // namespace platform
