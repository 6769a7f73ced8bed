/*
 * Copies a dictionary's options between the application object and a separate value; both
 * directions expand the same option table, so an option added there is carried both ways, along
 * with the description and record text.
 */
#include "dictionary/file/dico_settings.h"

namespace dico {

DicoSettings DicoSettings::capture(const Verbaro &app) {
    DicoSettings s;
#define VERBARO_DICO_OPTION(pos, kind, name, def) s.name = app.name;
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    s.Dico_Description = app.Dico_Description;
    s.ProprietesDico = app.ProprietesDico;
    return s;
}

void DicoSettings::applyTo(Verbaro &app) const {
#define VERBARO_DICO_OPTION(pos, kind, name, def) app.name = name;
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    app.Dico_Description = Dico_Description;
    app.ProprietesDico = ProprietesDico;
}

}  // namespace dico
