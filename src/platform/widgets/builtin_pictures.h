#pragma once
// The program's built-in pictures, by name (mainwindow/logic/builtin_picture_table.h lists them).
// Each is drawn from its file the first time it is asked for and the same picture is handed to
// every later caller.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The picture of that name; a null pixmap when the name is unknown or its file cannot be drawn
// (the next call then tries the file again). Interface thread only.
const QPixmap &builtinPicture(const QString &name);

// The program's own icon, the one every window carries (":/ui/pictures/verbaro.svg"), drawn at
// the sizes desktops ask for. Interface thread only.
const QIcon &programIcon();

}  // namespace platform
