#pragma once
// A copy of one dictionary's options, description and properties record, taken from and put
// back into the application object. The properties window fills the application object with
// a new dictionary's values before the file exists; a copy keeps them apart from the
// dictionary that is open until the new file is made.
#include <QString>

#include "app/verbaro.h"

namespace dico {

struct DicoSettings {
#define VERBARO_DICO_OPTION(pos, kind, name, def) VERBARO_DICO_OPTION_##kind name{};
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    QString Dico_Description;
    QString ProprietesDico;

    static DicoSettings capture(const Verbaro &app);
    void applyTo(Verbaro &app) const;
};

}  // namespace dico
