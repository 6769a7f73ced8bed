/*
 * Supplies two SQL fragments and hands the default order to the application object.
 */
#include "dictionary/format/tables.h"

#include "app/verbaro.h"

namespace dico {

QString favouritesTableStatement() {
    return QStringLiteral(
        "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, entree TEXT, id_entree "
        "TEXT);");
}

// ID settles ties between keys equal under NOCASE.
QString defaultClause() { return QStringLiteral("ORDER BY mot_ascii COLLATE NOCASE ASC, ID"); }

}  // namespace dico

void Verbaro::InitialiseRequeteDefaut() { App()->RequeteParDefaut = dico::defaultClause(); }
