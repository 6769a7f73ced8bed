#pragma once
// Captions mark their access key with "&"; a caption reused as a label, a title or part of a
// message is shown without it.
#include <QString>

namespace i18n {

inline QString WithoutAmpersands(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace i18n
