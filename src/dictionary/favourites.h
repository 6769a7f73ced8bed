#pragma once
// The favourite entries of a dictionary: up to ten rows of its table "favoris", each with its
// place (1 to 10, the digit of its shortcut), the headword stored when it was set and the
// entry's ID as text. A row whose headword and ID are empty is a blanked favourite: its entry
// was deleted, its place is free for the next favourite. A dictionary without the table has no
// favourites. Only the first ten rows by key are read (every row the program writes): of them,
// each place is the first row that names it, and the rest of a table another program filled is
// neither read nor written. Every function throws platform::DatabaseError.
#include <QList>
#include <QString>

#include "dictionary/format/tables.h"

namespace platform {
class Database;
}

namespace dico {

inline constexpr int kMaxFavourites = 10;

struct Favourite {
    qint64 position = 0;
    QString entree;    // the headword stored with it
    QString idEntree;  // the entry ID as decimal text
};

bool hasFavouritesTable(platform::Database &db);

// Whether the table holds any row, a place or not.
bool hasFavouriteRows(platform::Database &db);

// The place of the favourite holding this entry, 0 when it is none.
qint64 favouritePosition(platform::Database &db, qint64 entryId);

enum class Placement { Reused, Inserted, Full };

// Makes the entry a favourite in the first blanked place (in order of place), else in a new
// place after the last one while fewer than ten exist (one transaction); Full when the ten
// places are taken. Creates the table when the dictionary has none.
Placement placeFavourite(platform::Database &db, qint64 entryId, const QString &headword,
                         qint64 *position = nullptr);

// Puts the entry in the given place; false, changing nothing, when no row holds that place.
bool replaceFavourite(platform::Database &db, qint64 position, qint64 entryId, const QString &headword);

// Erases every favourite (the table goes).
void dropFavourites(platform::Database &db);

// The favourites, highest place first, those whose entry no longer exists given back blank.
// Empty without the table. Nothing is written: their blanking goes first with the connection's
// next write (dico::writeWithTheNextWrite), so that a new favourite finds their places free.
QList<Favourite> refreshFavourites(platform::Database &db);

}  // namespace dico
