#include "properties/logic/form_state.h"

namespace properties {

FormState formState(const StateInputs &in) {
    FormState s;
    if (in.create)
        s.who = FormState::Who::Creator;
    else if (in.free)
        s.who = FormState::Who::FreeDictionary;
    else if (in.editorMode)
        s.who = FormState::Who::Editor;
    else
        s.who = FormState::Who::Reader;

    if (s.who == FormState::Who::Reader) {
        // A reader changes only the look of the four fields, and only with the add or the
        // modify right; everything else is shown as it is stored.
        const bool styles = in.addRight || in.modifyRight;
        s.stylesEnabled = styles;
        s.submitEnabled = styles;
        s.infoPassShown = true;
        s.adminShown = true;
        s.linksShown = in.links;
        return s;  // the description stays text: no mode buttons
    }

    const bool freeDictionary = s.who == FormState::Who::FreeDictionary;
    s.fileNameEditable = s.who == FormState::Who::Creator;
    s.identityEditable = true;
    s.licenceEditable = !freeDictionary;
    s.logoEditable = true;
    s.documentEditable = !freeDictionary;
    s.passwordShown = !freeDictionary;
    s.freeShown = true;
    s.freeEnabled = !freeDictionary;  // a free dictionary stays free
    s.rightsEnabled = true;
    s.stylesEnabled = true;
    s.captionsEditable = true;
    s.tagsEnabled = true;
    s.mediaEnabled = true;
    s.otherOptionsEnabled = true;
    s.linksShown = true;
    s.linksEnabled = true;
    s.languageEnabled = true;
    s.defaultsShown = true;
    s.submitEnabled = true;
    // A new dictionary made by the editor or a free dictionary's reader offers the rich-text
    // description only once a dictionary has been shown in this run.
    s.descriptionModesShown =
        s.who != FormState::Who::Creator || !(in.editorMode || in.free) || in.dictionaryShown;
    return s;
}

bool keepsItsRights(const FormState &opened, const FormState &now) {
    const bool FormState::*const rights[] = {
        &FormState::fileNameEditable,    &FormState::identityEditable, &FormState::licenceEditable,
        &FormState::logoEditable,        &FormState::documentEditable, &FormState::passwordShown,
        &FormState::freeEnabled,         &FormState::rightsEnabled,    &FormState::stylesEnabled,
        &FormState::captionsEditable,    &FormState::tagsEnabled,      &FormState::mediaEnabled,
        &FormState::otherOptionsEnabled, &FormState::linksEnabled,     &FormState::languageEnabled,
        &FormState::submitEnabled};
    for (const auto right : rights)
        if (opened.*right && !(now.*right)) return false;
    return true;
}

}  // namespace properties
