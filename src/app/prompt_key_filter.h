#pragma once
// Which keys the text prompt's fields refuse.
#include <QString>

namespace inputbox {

// The characters by which the filter knows the editing keys.
inline constexpr char16_t kBackspaceKey = 8, kLeftKey = 28, kRightKey = 29, kUpKey = 30, kDownKey = 31,
                          kDeleteKey = 127;

// True when a field whose keys are restricted to the characters of allowed (empty: any key)
// refuses the key, given the field's text and where its selection starts. Letter case does not
// count; Backspace, Delete and the left, right and up arrows pass any restriction. A field
// restricted to a number (digits, with "." or "-") also takes one "." at most, and "-" only
// once and only as the first character.
bool RefusesKey(QChar key, const QString &allowed, const QString &text, qsizetype selectionStart);

}  // namespace inputbox
