#pragma once
// The note the search prompt adds after its question: which letters the search tells apart in
// the dictionary's language.
#include <QString>

namespace mainwindow {

// attention and caseSensitive: the interface texts Str_Attention and Str_SensibleCasse, already
// lower-cased; colon: Str_DeuxPoints.
QString searchPromptNote(qint64 dicoLangue, const QString &attention, const QString &caseSensitive,
                         const QString &colon);

}  // namespace mainwindow
