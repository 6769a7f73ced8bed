#pragma once
// Which parts of the dictionary properties form may be seen and changed, by the window's mode,
// editor mode, the free status and the readers' rights. Loading, checking and storing the form
// all follow this one table: a part the user cannot change is neither checked nor stored.

namespace properties {

struct StateInputs {
    bool create = false;           // a new dictionary is made (otherwise the open one is modified)
    bool editorMode = false;       // Redacteur
    bool free = false;             // Dico_Libre of the open dictionary
    bool addRight = false;         // Dico_Ajouter
    bool modifyRight = false;      // Dico_Modifier
    bool links = false;            // Dico_Hyperlien
    bool dictionaryShown = false;  // UnDicoAEteOuvert: a dictionary was shown in this run
};

struct FormState {
    enum class Who { Creator, Editor, FreeDictionary, Reader };
    Who who = Who::Creator;

    bool fileNameEditable = false;
    bool identityEditable = false;  // title, author, description
    bool licenceEditable = false;
    bool logoEditable = false;      // choose and remove the logo
    bool documentEditable = false;  // choose and remove the usage-rights document
    bool passwordShown = false;     // both password fields, their labels, "required at opening"
    bool infoPassShown = false;     // the note that editor mode is needed
    bool freeShown = false, freeEnabled = false;
    bool rightsEnabled = false;        // the five rights boxes and the eight part boxes
    bool stylesEnabled = false;        // font, size and colours of the four fields
    bool captionsEditable = false;     // the field names
    bool tagsEnabled = false;          // tag box, tag colours and their option
    bool mediaEnabled = false;         // picture, sound and PDF boxes and their limits
    bool otherOptionsEnabled = false;  // same headwords, play sound, show tag, list width, size
    bool linksShown = false, linksEnabled = false;
    bool languageEnabled = false;
    bool defaultsShown = false;  // BoutonParDefaut
    bool adminShown = false;     // BoutonAdmin
    bool submitEnabled = false;  // Create / Modify
    // The description's two mode buttons (Visuel, Texte): shown, and Visuel enabled, when the
    // description may be edited in the rich-text editor.
    bool descriptionModesShown = false;

    // What storing the form may change.
    bool storesEverything() const { return who != Who::Reader; }
};

FormState formState(const StateInputs &in);

// True when `now` lets the user change everything `opened` let him change: a window opened
// with some rights may store only while it still has them.
bool keepsItsRights(const FormState &opened, const FormState &now);

}  // namespace properties
