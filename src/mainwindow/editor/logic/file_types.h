#pragma once
// The picture and sound file types that the open dialogs offer: JPEG and PNG pictures, MP3 and
// WAV sounds. Each set starts with a type that combines the other two.
#include <QString>
#include <QStringList>
#include <span>

namespace mainwindow::filetypes {

struct FileType {
    const char *name;        // the type's name, which also shows in the dialog
    const char *extensions;  // accepted extensions, without dot, separated by ";"
};

std::span<const FileType> imageTypes();  // image/jpg|jpeg|png, image/jpeg, image/png
std::span<const FileType> soundTypes();  // audio/mpeg3|wav, audio/mpeg3, audio/x-wav

// The names of a set's types, each followed by ";": "image/jpg|jpeg|png;image/jpeg;image/png;".
QString imageTypesAll();
QString soundTypesAll();

// The extensions of one type, in their order.
QStringList extensionsOf(const FileType &type);

// Name filters for a file dialog, one per type in the set's order, the combined type first:
// "image/png (*.png *.PNG)".
QStringList nameFilters(std::span<const FileType> types);

// True when the file name's extension, in any letter case, is one the type accepts.
bool accepts(const FileType &type, const QString &fileName);

}  // namespace mainwindow::filetypes
