#pragma once
// How the main window shows the proof of a dictionary file's structure before its first write:
// the progress box while the file is walked (Esc asks whether to stop), and the box that says a
// file is refused for writing.
class frmmain;

namespace mainwindow {

void showStructureProofIn(frmmain &window);

}  // namespace mainwindow
