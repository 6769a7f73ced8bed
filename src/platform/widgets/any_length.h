#pragma once
// Qt's one-line fields keep at most 32767 characters unless told otherwise and cut a longer
// text put into them without a word. The program's fields take a text of any length, so that
// nothing on its way into a dictionary (a headword, a replacement, a new name) is shortened.
#include <QLineEdit>
#include <limits>

namespace platform {

inline void takeAnyLength(QLineEdit *field) { field->setMaxLength(std::numeric_limits<int>::max()); }

}  // namespace platform
