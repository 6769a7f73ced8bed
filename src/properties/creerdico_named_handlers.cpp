// The properties window's handlers by the name of their control. Controls of one kind share
// one body (creerdico_handlers.cpp); each name here only says which control it serves.
#include <QLineEdit>

#include "properties/creerdico.h"

namespace properties {

// The suffix picks the field: Mot passes Headword, Def passes Definition, Ref passes References
// and Notes passes Notes. The groups below keep this pairing up to the tag buttons. A crossed pair
// would still compile and would act on another field.
void creerdico::BevelButtonBGMot_Action() { BevelButtonBG_Action(Headword); }
void creerdico::BevelButtonBGDef_Action() { BevelButtonBG_Action(Definition); }
void creerdico::BevelButtonBGRef_Action() { BevelButtonBG_Action(References); }
void creerdico::BevelButtonBGNotes_Action() { BevelButtonBG_Action(Notes); }

void creerdico::BevelButtonTextColorMot_Action() { BevelButtonTextColor_Action(Headword); }
void creerdico::BevelButtonTextColorDef_Action() { BevelButtonTextColor_Action(Definition); }
void creerdico::BevelButtonTextColorRef_Action() { BevelButtonTextColor_Action(References); }
void creerdico::BevelButtonTextColorNotes_Action() { BevelButtonTextColor_Action(Notes); }

// Only the field is handed over, not the chosen font, so the shared body has to find the choice
// from the field alone.
void creerdico::PopupPoliceMot_Change() { applyFieldFont(Headword); }
void creerdico::PopupPoliceDef_Change() { applyFieldFont(Definition); }
void creerdico::PopupPoliceRef_Change() { applyFieldFont(References); }
void creerdico::PopupPoliceNotes_Change() { applyFieldFont(Notes); }

// A size box has two handlers with separate bodies: ComboSize_Change here and
// ComboSize_TextChanged in the next group. Both take just a field, so swapping them would go
// unnoticed by the compiler.
void creerdico::ComboSizeMot_Change() { ComboSize_Change(Headword); }
void creerdico::ComboSizeDef_Change() { ComboSize_Change(Definition); }
void creerdico::ComboSizeRef_Change() { ComboSize_Change(References); }
void creerdico::ComboSizeNotes_Change() { ComboSize_Change(Notes); }

void creerdico::ComboSizeMot_TextChanged() { ComboSize_TextChanged(Headword); }
void creerdico::ComboSizeDef_TextChanged() { ComboSize_TextChanged(Definition); }
void creerdico::ComboSizeRef_TextChanged() { ComboSize_TextChanged(References); }
void creerdico::ComboSizeNotes_TextChanged() { ComboSize_TextChanged(Notes); }

// Tag numbers count from 1, as in the control names: Traduis builds "PickColorTag3" from 3, and
// this handler passes the same 3. A zero-based number would shift the colours by one button.
void creerdico::PickColorTag1_Action() { PickColorTag_Action(1); }
void creerdico::PickColorTag2_Action() { PickColorTag_Action(2); }
void creerdico::PickColorTag3_Action() { PickColorTag_Action(3); }
void creerdico::PickColorTag4_Action() { PickColorTag_Action(4); }
void creerdico::PickColorTag5_Action() { PickColorTag_Action(5); }
void creerdico::PickColorTag6_Action() { PickColorTag_Action(6); }
void creerdico::PickColorTag7_Action() { PickColorTag_Action(7); }
void creerdico::PickColorTag8_Action() { PickColorTag_Action(8); }
void creerdico::PickColorTag9_Action() { PickColorTag_Action(9); }

// The string names the limit field beside the arrows, not the arrows themselves; true stands for
// the up arrow and false for the down one. A misspelt name is not caught when compiling.
void creerdico::UpDownMinHyperlink_Up() { UpDown_Action("TextFieldMinHyperlink", true); }
void creerdico::UpDownMinHyperlink_Down() { UpDown_Action("TextFieldMinHyperlink", false); }
void creerdico::UpDownMaxImage_Up() { UpDown_Action("TextFieldMaxImage", true); }
void creerdico::UpDownMaxImage_Down() { UpDown_Action("TextFieldMaxImage", false); }
void creerdico::UpDownMaxSon_Up() { UpDown_Action("TextFieldMaxSon", true); }
void creerdico::UpDownMaxSon_Down() { UpDown_Action("TextFieldMaxSon", false); }
void creerdico::UpDownMaxPDF_Up() { UpDown_Action("TextFieldMaxPDF", true); }
void creerdico::UpDownMaxPDF_Down() { UpDown_Action("TextFieldMaxPDF", false); }

// The answer of LimitField_KeyDown goes back to the caller unchanged. It receives the key but not
// the field, so the four limit fields filter keys alike.
bool creerdico::TextFieldMinHyperlink_KeyDown(const QKeyEvent *key) const { return LimitField_KeyDown(key); }
bool creerdico::TextFieldMaxImage_KeyDown(const QKeyEvent *key) const { return LimitField_KeyDown(key); }
bool creerdico::TextFieldMaxSon_KeyDown(const QKeyEvent *key) const { return LimitField_KeyDown(key); }
bool creerdico::TextFieldMaxPDF_KeyDown(const QKeyEvent *key) const { return LimitField_KeyDown(key); }

// Unlike UpDown_Action, which gets a name, the shared body here gets the field already looked up.
void creerdico::TextFieldMinHyperlink_LostFocus() {
    LimitField_LostFocus(textField("TextFieldMinHyperlink"));
}
void creerdico::TextFieldMaxImage_LostFocus() { LimitField_LostFocus(textField("TextFieldMaxImage")); }
void creerdico::TextFieldMaxSon_LostFocus() { LimitField_LostFocus(textField("TextFieldMaxSon")); }
void creerdico::TextFieldMaxPDF_LostFocus() { LimitField_LostFocus(textField("TextFieldMaxPDF")); }

}  // namespace properties
