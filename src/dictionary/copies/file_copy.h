#pragma once
// The file operations of the dictionary code are those of platform/file_operations.h; this
// adds the naming of a dictionary file's working copies.
#include <QString>

#include "platform/file_operations.h"

namespace dico {

using platform::fsPath;
using platform::isPlainFile;
using platform::isPlainFolder;
using platform::isSameOrInside;
using platform::isWorkingNameOf;
using platform::itemPresent;
using platform::kWorkingSuffixLength;
using platform::renameOver;
using platform::workingName;
using platform::workingSuffix;

// True when `name` is a dictionary file's name: "x.dico", the extension in any letter case.
bool isDictionaryName(const QString &name);

// True when `name` is the working name that workingName gives a dictionary file ("x.dico") and
// the tag, such as a copy left behind by a program that was ended during the copy.
bool isDictionaryWorkingName(const QString &name, const QString &tag);

}  // namespace dico
