#pragma once
// Rewriting of local picture links in stored field HTML: relative to the dictionary's folder
// when stored, absolute when a page is shown, printed or converted.
#include <QString>

namespace pages {

// "file://" followed by the dictionary's folder, ending with the path separator: the prefix the
// page builders put in front of relative src values. Empty for an empty folder.
QString dictionaryPrefix(const QString &dicoFolder);

// Every quoted src value that is a relative path gets the prefix; values with a scheme (http:,
// data:, file:, mailto:...), rooted paths and fragments are left alone. A text that already
// holds the prefix is returned unchanged.
QString LiensImgEnAbsolu(const QString &html, const QString &prefix);
QString LiensImgEnRelatif(const QString &html, const QString &prefix);

// src values that start with the pictures folder name become "file://" links to the located
// dictionary folder (empty when it does not exist: nothing is rewritten then).
QString ImagesLocalesEnAbsolu(const QString &html, const QString &imagesFolderName, const QString &locatedDicoFolder);
QString ImagesLocalesEnRelatif(const QString &html, const QString &imagesFolderName, const QString &locatedDicoFolder);

}  // namespace pages
