#pragma once
// Checking the dictionary properties form before anything is stored. The checks run in a fixed
// order; the first that fails gives the box to show and the control to give the focus. Only
// what the user may change is checked: a part the form shows locked keeps its stored value.
#include <QString>

#include "properties/logic/form_state.h"
#include "properties/logic/properties_form.h"

class Verbaro;

namespace properties {

// The controls a refusal sends the focus to.
enum class FocusTarget {
    None,
    FileName,
    Title,
    Author,
    Licence,
    Description,
    CaptionHeadword,
    CaptionDefinition,
    CaptionReferences,
    CaptionNotes,
    Password,
};

struct Refusal {
    int step = 0;  // 0: the form passes
    QString title, message;
    qint64 align = 0, height = 0;
    FocusTarget focus = FocusTarget::None;
    // For an empty field name: the name the field gets back.
    int restoreCaption = -1;
    QString restoredCaption;
    explicit operator bool() const { return step != 0; }
};

// The required texts, the field names and the fonts, in this order.
Refusal checkTexts(const PropertiesForm &form, const FormState &state, const Verbaro &texts);

// Whether ticking "free of rights" must first be confirmed (the dictionary is not free yet).
bool needsFreeConfirmation(const PropertiesForm &form, const FormState &state);

// The editor password: a required password must exist, the two fields must agree (exactly),
// and a dictionary that is not free needs a password. `storedPassword` is the open
// dictionary's (empty in create mode): an empty field keeps it.
Refusal checkPasswords(const PropertiesForm &form, const FormState &state, const QString &storedPassword,
                       const Verbaro &texts);

// The password the dictionary will have: the typed one without line ends, or the stored one
// when none was typed; none for a free dictionary.
QString effectivePassword(const PropertiesForm &form, const QString &storedPassword);

// True when the form replaces an existing dictionary's password: the old one must be given.
bool needsOldPassword(const PropertiesForm &form, const FormState &state, const QString &storedPassword);

// Text without its line ends (CR and LF removed).
QString withoutLineEnds(QString text);

}  // namespace properties
