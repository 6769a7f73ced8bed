#pragma once
// Rewriting of local picture links in stored field HTML: relative to the dictionary's folder
// when stored, absolute when a page is shown, printed or converted.
#include <QString>
#include <QStringList>

namespace pages {

// "file://" followed by the dictionary's folder, ending with the path separator: the prefix the
// page builders put in front of relative src values. Empty for an empty folder.
QString dictionaryPrefix(const QString &dicoFolder);

// Every quoted src value that is a relative path gets the prefix; values with a scheme (http:,
// data:, file:, mailto:...), rooted paths and fragments are left alone. A text that already
// holds the prefix is returned unchanged.
QString LiensImgEnAbsolu(const QString &html, const QString &prefix);
QString LiensImgEnRelatif(const QString &html, const QString &prefix);
// A stored field as the text-mode editing fields hold it: its relative picture addresses under
// `prefix` (the dictionary folder's address) and its "<br />" as line ends.
QString editingFieldForm(const QString &stored, const QString &prefix);

// The pictures folder's file address: "file:///" and its path, percent-encoded, so that no
// quote, "#" or "?" of a folder name can end the link or the attribute it stands in. Empty
// when the name or the located dictionary folder is.
QString picturesFolderAddress(const QString &imagesFolderName, const QString &locatedDicoFolder);

// src values that start with the pictures folder name become links under the pictures folder's
// address, and back (an empty located dictionary folder, one that does not exist, rewrites
// nothing). Folder names and paths are compared with letter case.
QString ImagesLocalesEnAbsolu(const QString &html, const QString &imagesFolderName,
                              const QString &locatedDicoFolder);
QString ImagesLocalesEnRelatif(const QString &html, const QString &imagesFolderName,
                               const QString &locatedDicoFolder);

// Whether a copy standing in baseFolder may fetch what the address (an attribute's value, its
// character references decoded) names: a picture in data:, a place in the page itself ("#..."),
// or a local file in one of the folders. Local means a file: address, a rooted path, or a path
// relative to baseFolder, judged as the viewer judges it (platform::addressLiesInside), so a
// file: address with a host and a file that does not exist are refused. Any other address, web
// addresses among them, is refused.
bool copyMayFetch(const QString &address, const QStringList &folders, const QString &baseFolder);

// Whether a link of such a copy (href of a or area: nothing is fetched before a click) may keep
// its address: any but a script (javascript:, vbscript:), a data: document, and a local file
// outside the folders.
bool copyMayLink(const QString &address, const QStringList &folders, const QString &baseFolder);

}  // namespace pages
