#pragma once
// Whether a local file lies in one of the folders a page may read, both taken at their real
// place: links followed where they exist, ".." taken out otherwise, so that neither a link nor
// a climbing path leads out of a folder.
#include <QString>
#include <QStringList>

namespace platform {

// True when the path is one of the folders or lies anywhere under one; empty folder names are
// skipped.
bool liesInside(const QString &path, const QStringList &folders);

}  // namespace platform
