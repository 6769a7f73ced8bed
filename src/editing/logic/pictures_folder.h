#pragma once
// The open dictionary's pictures folder: the folder beside the dictionary file named after it
// with "_img" (DicoDossierImages), where the pictures of its local picture links lie.
#include <QString>
#include <QStringList>

class Verbaro;

namespace editing {

// The folder's path (native, no final separator); empty when no dictionary is open.
QString picturesFolder(const Verbaro &app);

// The pictures folder when pages may read it: it exists, and neither it nor a folder on the way
// to it below the dictionary's folder is a link, and it holds neither the dictionary file nor
// the dictionary's folder. Else empty, and pages read no file of the dictionary's at all.
QString readablePicturesFolder(const Verbaro &app);

// The pictures folder when it exists but pages may not read it (a link, or one reached through a
// link): the folder the user is told about once the dictionary opens. Else empty.
QString refusedPicturesFolder(const Verbaro &app);

// The folders a printed or converted page may read: the private temporary folder, the
// program's resources and the pictures folder (never the rest of the dictionary's folder).
QStringList pageReadableFolders(const Verbaro &app);

// The folders a page converted to PDF may read: the private temporary folder, where its pages
// and their pictures are written, and the pictures folder.
QStringList pdfReadableFolders(const Verbaro &app);

// The folder's path when that folder exists, else empty.
QString existingPicturesFolder(const Verbaro &app);

// The explanation of where local pictures must lie and how to link them; when `missing`, it
// starts by saying that the folder does not exist and ends by asking whether to create it.
QString picturesFolderExplanation(const Verbaro &app, bool missing);

// True when the file lies directly in the folder (both taken as absolute, cleaned paths; letter
// case counts).
bool liesDirectlyIn(const QString &file, const QString &folder);

}  // namespace editing
