// Methods of the entry commands, reading and editor modes, definition page, interface texts,
// links between entries, favourites and history. Filled in by those subsystems.
#include "mainwindow/editor/entry_editor.h"
#include "mainwindow/frmmain.h"

void frmmain::DicoEdit(qint64 mode) { entryEditor_.enter(mode); }
