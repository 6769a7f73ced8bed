#pragma once
// The message shown when the desktop's browser could not be opened.
#include <QString>

namespace appui {

// Title Str_Attention; Msg_ErreurBrowser, an empty line, Str_Erreur, " : " and the reason.
void showBrowserFailure(const QString &error, qint64 height);

}  // namespace appui
