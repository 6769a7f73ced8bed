#pragma once
// The program's built-in pictures: the icons of its buttons and menu items, its small logo and
// the About picture. Each is reached by its name and drawn from one file among the program's
// resources (":/ui/pictures/<file>").
#include <QSize>
#include <QString>
#include <span>

namespace platform {

struct BuiltinPicture {
    const char *name;  // the name code asks for
    const char *file;  // the file it is drawn from, in the pictures resource folder
    QSize size;        // the size it is drawn at, in pixels
};

// The 56 pictures, in the program's order.
std::span<const BuiltinPicture> builtinPictures();

// The picture of that name (letter case counts), or null.
const BuiltinPicture *findBuiltinPicture(const QString &name);

// The resource path of a picture's file.
QString builtinPicturePath(const BuiltinPicture &picture);

}  // namespace platform
