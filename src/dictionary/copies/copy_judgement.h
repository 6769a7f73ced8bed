#pragma once
// The judgement of a file named like a backup copy: whether it is a whole copy of a dictionary,
// a damaged one, or none. The rotation asks it of each file its record (copy_records.h) does not
// already know.
#include <QByteArray>
#include <QString>
#include <functional>

#include "dictionary/copies/copy_records.h"

namespace dico {

// The format's page size: a dictionary file is whole pages, at least two of them.
inline constexpr qint64 kCopyPageSize = 1024;
// True when a file of `size` bytes could be a dictionary: at least two pages, whole pages only.
bool sizedLikeCopy(qint64 size);

// Judges the file `path` as a copy under `key`: a file that is not sized like one
// (sizedLikeCopy) is NotACopy, never opened; else read whole (checkDictionaryWhole) when `whole`,
// else only opened as a dictionary (a Whole verdict then says no more than that it is one).
// NotChecked when the read whole was stopped by the user.
CopyVerdict judgeCopy(const QString &path, const QByteArray &key, bool whole);

// Called with the path of every file judgeCopy opens (with the key). Tests count the reads with it. Empty by
// default.
void setCopyReadHook(std::function<void(const QString &path)> hook);

}  // namespace dico
