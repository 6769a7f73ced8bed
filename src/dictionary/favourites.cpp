#include "dictionary/favourites.h"

#include <algorithm>
#include <array>
#include <optional>

#include "dictionary/file/structure_proof.h"
#include "platform/database.h"

namespace dico {

namespace {

QString text(const platform::Statement &st, int column) {
    return st.isNull(column) ? QString() : st.text(column);
}

struct FavouriteRow {
    qint64 id = 0;
    Favourite favourite;
};

// The table as far as the program keeps it: its first ten rows by key, which are every row the
// program ever writes (it adds at most ten and deletes none one at a time). Of these, each place
// from 1 to 10 is held by the first row that names it; the rest of a table another program
// made is neither read nor written.
struct KeptRows {
    int count = 0;                                                   // rows read, ten at most
    std::array<std::optional<FavouriteRow>, kMaxFavourites> places;  // place p at index p - 1
};

KeptRows keptRows(platform::Database &db) {
    KeptRows kept;
    platform::Statement st =
        db.prepare(QStringLiteral("SELECT id, position, entree, id_entree FROM favoris ORDER BY id LIMIT ") +
                   QString::number(kMaxFavourites));
    while (st.step()) {
        ++kept.count;
        if (st.type(1) != platform::Statement::Type::Integer) continue;
        const qint64 position = st.int64(1);
        if (position < 1 || position > kMaxFavourites) continue;
        std::optional<FavouriteRow> &place = kept.places[std::size_t(position - 1)];
        if (!place) place = FavouriteRow{st.int64(0), {position, text(st, 2), text(st, 3)}};
    }
    return kept;
}

// Blanks those of the given rows whose entry no longer exists.
void blankGoneFavourites(platform::Database &db, const QVariantList &ids) {
    for (const QVariant &id : ids)
        db.execute(QStringLiteral("UPDATE favoris SET entree = '', id_entree = '' WHERE id = ? "
                                  "AND NOT EXISTS (SELECT 1 FROM Verbaro WHERE ID = favoris.id_entree)"),
                   {id});
}

}  // namespace

bool hasFavouritesTable(platform::Database &db) {
    return db
               .scalar(QStringLiteral(
                   "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = 'favoris'"))
               .toLongLong() > 0;
}

bool hasFavouriteRows(platform::Database &db) {
    return hasFavouritesTable(db) && db.scalar(QStringLiteral("SELECT 1 FROM favoris LIMIT 1")).isValid();
}

qint64 favouritePosition(platform::Database &db, qint64 entryId) {
    if (!hasFavouritesTable(db)) return 0;
    const QString idText = QString::number(entryId);
    const KeptRows kept = keptRows(db);
    for (const std::optional<FavouriteRow> &place : kept.places)
        if (place && place->favourite.idEntree == idText) return place->favourite.position;
    return 0;
}

Placement placeFavourite(platform::Database &db, qint64 entryId, const QString &headword, qint64 *position) {
    platform::Transaction transaction(db);
    if (!hasFavouritesTable(db)) db.execute(favouritesTableStatement());
    const QString idText = QString::number(entryId);
    const KeptRows kept = keptRows(db);
    const auto free = std::find_if(kept.places.begin(), kept.places.end(), [](const auto &place) {
        return place && place->favourite.entree.isEmpty();
    });
    if (free != kept.places.end()) {
        const Favourite &place = (*free)->favourite;
        db.execute(QStringLiteral("UPDATE favoris SET entree = ?, id_entree = ? WHERE id = ?"),
                   {headword, idText, (*free)->id});
        transaction.commit();
        if (position) *position = place.position;
        return Placement::Reused;
    }
    if (kept.count >= kMaxFavourites) return Placement::Full;
    // The first place no row holds: after the last one, in a table the program wrote.
    const qint64 place =
        std::find_if(kept.places.begin(), kept.places.end(), [](const auto &p) { return !p; }) -
        kept.places.begin() + 1;
    db.execute(QStringLiteral("INSERT INTO favoris (position, entree, id_entree) VALUES (?, ?, ?)"),
               {place, headword, idText});
    transaction.commit();
    if (position) *position = place;
    return Placement::Inserted;
}

bool replaceFavourite(platform::Database &db, qint64 position, qint64 entryId, const QString &headword) {
    if (!hasFavouritesTable(db) || position < 1 || position > kMaxFavourites) return false;
    platform::Transaction transaction(db);
    const std::optional<FavouriteRow> place = keptRows(db).places[std::size_t(position - 1)];
    if (!place) return false;
    db.execute(QStringLiteral("UPDATE favoris SET entree = ?, id_entree = ? WHERE id = ?"),
               {headword, QString::number(entryId), place->id});
    transaction.commit();
    return true;
}

void dropFavourites(platform::Database &db) { db.execute(QStringLiteral("DROP TABLE IF EXISTS favoris")); }

QList<Favourite> refreshFavourites(platform::Database &db) {
    QList<Favourite> favourites;
    if (!hasFavouritesTable(db)) return favourites;
    QVariantList gone;  // the rows whose entry no longer exists
    const KeptRows kept = keptRows(db);
    platform::Statement lookup = db.prepare(QStringLiteral("SELECT 1 FROM Verbaro WHERE ID = ?"));
    for (auto it = kept.places.rbegin(); it != kept.places.rend(); ++it) {
        if (!*it) continue;
        Favourite f = (*it)->favourite;
        lookup.reset();
        lookup.bind(1, f.idEntree);
        if (!lookup.step()) {
            if (!f.entree.isEmpty() || !f.idEntree.isEmpty()) gone << (*it)->id;
            f.entree.clear();
            f.idEntree.clear();
        }
        favourites.append(f);
    }
    // Blanked in memory: the opening writes nothing into the file, and the tidy-up is no reason
    // to walk a file not proven yet. It is written with the next write.
    if (!gone.isEmpty()) {
        writeWithTheNextWrite(db, QStringLiteral("favourites"), [gone](platform::Database &connection) {
            if (hasFavouritesTable(connection)) blankGoneFavourites(connection, gone);
        });
    }
    return favourites;
}

}  // namespace dico
