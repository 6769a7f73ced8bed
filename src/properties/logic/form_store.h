#pragma once
// Turning a checked properties form into a dictionary's options. The result is a separate
// value: the application object is changed only once the dictionary file has been written.
#include <QRect>
#include <QString>
#include <array>

#include "dictionary/file/dico_settings.h"
#include "properties/logic/form_state.h"
#include "properties/logic/properties_form.h"

class Verbaro;

namespace properties {

// The main window as the form stores it when the dictionary keeps its geometry.
struct MainWindowPlace {
    bool maximised = false;
    QRect frame;   // left, top, width, height
    QRect screen;  // the screen that shows the window (its whole area)
    // The settings' geometry, stored as it is for a maximised window.
    qint64 settingsLeft = 0, settingsTop = 0, settingsWidth = 0, settingsHeight = 0;
};

struct StoredForm {
    dico::DicoSettings options;
    bool linksNotice = false;                    // "automatic links" notice to show
    std::array<QString, kFieldCount> sizeTexts;  // the size boxes after the fallbacks
};

// The stored font size of a size box: an empty text or a number below 6 gives the field's
// fallback (14, 12, 10, 10); otherwise the number truncated.
qint64 storedFontSize(const QString &sizeText, Field field, QString *shownText = nullptr);

// The form over `base` (the options the dictionary has now, or those the application object
// holds for a new one): every part the state lets the user change is taken from the form,
// the rest kept from `base`. `storedPassword` is kept when no password was typed. The
// properties record is rebuilt from the result.
StoredForm storeForm(const PropertiesForm &form, const FormState &state, const dico::DicoSettings &base,
                     const Verbaro &texts, const MainWindowPlace &window);

// Where the dictionary stores the main window: a maximised window keeps the settings'
// geometry; otherwise the window's own, its left and top kept on the screen that shows it.
void storeGeometry(dico::DicoSettings &options, const MainWindowPlace &window);

}  // namespace properties
