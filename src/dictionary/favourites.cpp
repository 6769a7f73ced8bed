#include "dictionary/favourites.h"

#include "dictionary/file/structure_proof.h"
#include "platform/database.h"

namespace dico {

namespace {

QString text(const platform::Statement &st, int column) {
    return st.isNull(column) ? QString() : st.text(column);
}

// Blanks the favourites whose entry no longer exists; those blank already (empty or NULL) are
// left as they are.
void blankGoneFavourites(platform::Database &db) {
    db.execute(QStringLiteral("UPDATE favoris SET entree = '', id_entree = '' "
                              "WHERE NOT (ifnull(entree, '') = '' AND ifnull(id_entree, '') = '') "
                              "AND NOT EXISTS (SELECT 1 FROM Verbaro WHERE ID = favoris.id_entree)"),
               {});
}

}  // namespace

bool hasFavouritesTable(platform::Database &db) {
    return db
               .scalar(QStringLiteral(
                   "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = 'favoris'"))
               .toLongLong() > 0;
}

qint64 favouritePosition(platform::Database &db, qint64 entryId) {
    if (!hasFavouritesTable(db)) return 0;
    const QVariant position = db.scalar(
        QStringLiteral("SELECT position FROM favoris WHERE id_entree = ? ORDER BY position LIMIT 1"),
        {QString::number(entryId)});
    return position.isValid() ? position.toLongLong() : 0;
}

Placement placeFavourite(platform::Database &db, qint64 entryId, const QString &headword, qint64 *position) {
    platform::Transaction transaction(db);
    if (!hasFavouritesTable(db)) db.execute(favouritesTableStatement());
    const QString idText = QString::number(entryId);
    qint64 rowCount = 0, freeRow = 0, freePlace = 0;
    {
        platform::Statement st =
            db.prepare(QStringLiteral("SELECT id, entree FROM favoris ORDER BY position ASC, id ASC"));
        while (st.step()) {
            ++rowCount;
            if (!text(st, 1).isEmpty()) continue;
            freeRow = st.int64(0);
            freePlace = rowCount;
            break;
        }
    }
    if (freePlace > 0) {
        db.execute(QStringLiteral("UPDATE favoris SET position = ?, entree = ?, id_entree = ? WHERE id = ?"),
                   {freePlace, headword, idText, freeRow});
        transaction.commit();
        if (position) *position = freePlace;
        return Placement::Reused;
    }
    if (rowCount >= kMaxFavourites) return Placement::Full;
    db.execute(QStringLiteral("INSERT INTO favoris (position, entree, id_entree) VALUES (?, ?, ?)"),
               {rowCount + 1, headword, idText});
    transaction.commit();
    if (position) *position = rowCount + 1;
    return Placement::Inserted;
}

bool replaceFavourite(platform::Database &db, qint64 position, qint64 entryId, const QString &headword) {
    if (!hasFavouritesTable(db)) return false;
    platform::Transaction transaction(db);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM favoris WHERE position = ?"), {position})
            .toLongLong() != 1)
        return false;
    db.execute(QStringLiteral("UPDATE favoris SET entree = ?, id_entree = ? WHERE position = ?"),
               {headword, QString::number(entryId), position});
    transaction.commit();
    return true;
}

void dropFavourites(platform::Database &db) { db.execute(QStringLiteral("DROP TABLE IF EXISTS favoris")); }

QList<Favourite> refreshFavourites(platform::Database &db) {
    QList<Favourite> favourites;
    if (!hasFavouritesTable(db)) return favourites;
    bool anyGone = false;  // a row whose entry no longer exists
    {
        platform::Statement st = db.prepare(
            QStringLiteral("SELECT id, position, entree, id_entree FROM favoris ORDER BY position DESC"));
        platform::Statement lookup = db.prepare(QStringLiteral("SELECT 1 FROM Verbaro WHERE ID = ?"));
        while (st.step()) {
            Favourite f{st.isNull(1) ? 0 : st.int64(1), text(st, 2), text(st, 3)};
            lookup.reset();
            lookup.bind(1, f.idEntree);
            if (!lookup.step()) {
                anyGone = anyGone || !f.entree.isEmpty() || !f.idEntree.isEmpty();
                f.entree.clear();
                f.idEntree.clear();
            }
            favourites.append(f);
        }
    }
    // Blanked in memory: the opening writes nothing into the file, and the tidy-up is no reason
    // to walk a file not proven yet. It is written with the next write.
    if (anyGone) {
        writeWithTheNextWrite(db, QStringLiteral("favourites"), [](platform::Database &connection) {
            if (hasFavouritesTable(connection)) blankGoneFavourites(connection);
        });
    }
    return favourites;
}

}  // namespace dico
