// The favourites table of a real encrypted dictionary: created when first needed, free places
// reused, ten at most, a place replaced by choice, blanked when an entry goes (in memory, then
// with the next write), erased whole.
#include "dictionary/favourites.h"

#include <gtest/gtest.h>

#include "app/print_qstring.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

namespace {

class Favourites : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        std::vector<dico::EntryValues> entries;
        for (int i = 0; i < 12; ++i) entries.push_back({QStringLiteral("mot%1").arg(i), "d", "", "", 0, 1});
        entries.push_back({"l'eau", "d", "", "", 0, 1});
        const QString path = testsupport::makeDictionary(dir.path(), "fav.dico", entries);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    platform::Database &db() { return *app.DB; }
    qint64 idOf(const QString &mot) {
        return db().scalar("SELECT ID FROM Verbaro WHERE mot = ?", {mot}).toLongLong();
    }
    // "position:entree:id_entree" for each row, in place order.
    QStringList rows() {
        QStringList out;
        platform::Statement st =
            db().prepare("SELECT position, entree, id_entree FROM favoris ORDER BY position");
        while (st.step()) out << st.text(0) + ":" + st.text(1) + ":" + st.text(2);
        return out;
    }
    QString row(int position, const QString &mot) {
        return QString::number(position) + ":" + mot + ":" + QString::number(idOf(mot));
    }
};

}  // namespace

TEST_F(Favourites, TheFirstCreatesTheTableAndTakesPlaceOne) {
    EXPECT_FALSE(dico::hasFavouritesTable(db()));
    EXPECT_TRUE(dico::refreshFavourites(db()).isEmpty());
    qint64 place = 0;
    EXPECT_EQ(dico::placeFavourite(db(), idOf("l'eau"), "l'eau", &place), dico::Placement::Inserted);
    EXPECT_EQ(place, 1);
    EXPECT_TRUE(dico::hasFavouritesTable(db()));
    EXPECT_EQ(rows(), QStringList{row(1, "l'eau")});
    EXPECT_EQ(dico::favouritePosition(db(), idOf("l'eau")), 1);
    EXPECT_EQ(dico::favouritePosition(db(), idOf("mot1")), 0);
}

TEST_F(Favourites, TenAtMostThenAPlaceIsReplacedByChoice) {
    QStringList expected;
    for (int i = 0; i < 10; ++i) {
        const QString mot = QStringLiteral("mot%1").arg(i);
        ASSERT_EQ(dico::placeFavourite(db(), idOf(mot), mot), dico::Placement::Inserted);
        expected << row(i + 1, mot);
    }
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(dico::favouritePosition(db(), idOf("mot9")), 10);
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot10"), "mot10"), dico::Placement::Full);
    EXPECT_EQ(rows(), expected);
    EXPECT_FALSE(dico::replaceFavourite(db(), 11, idOf("mot10"), "mot10"));
    EXPECT_TRUE(dico::replaceFavourite(db(), 5, idOf("l'eau"), "l'eau"));
    expected[4] = row(5, "l'eau");
    EXPECT_EQ(rows(), expected);
}

TEST_F(Favourites, DeletedEntriesAreBlankedAndTheirPlacesReused) {
    for (int i = 0; i < 10; ++i) {
        const QString mot = QStringLiteral("mot%1").arg(i);
        dico::placeFavourite(db(), idOf(mot), mot);
    }
    const qint64 gone3 = idOf("mot3"), gone6 = idOf("mot6");
    db().execute("DELETE FROM Verbaro WHERE ID IN (?, ?)", {gone3, gone6});
    const QList<dico::Favourite> favourites = dico::refreshFavourites(db());
    ASSERT_EQ(favourites.size(), 10);
    EXPECT_EQ(favourites.first().position, 10);  // highest place first
    EXPECT_EQ(favourites.at(3).position, 7);
    EXPECT_TRUE(favourites.at(3).idEntree.isEmpty() && favourites.at(3).entree.isEmpty());
    // Blanked in memory: the rows are written with the next write.
    EXPECT_EQ(rows().at(3), "4:mot3:" + QString::number(gone3));
    EXPECT_EQ(rows().at(6), "7:mot6:" + QString::number(gone6));
    EXPECT_EQ(dico::refreshFavourites(db()).size(), 10);  // a second pass changes nothing

    // Ten rows, two of entries gone: the free places are taken in order, without a question.
    qint64 place = 0;
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot10"), "mot10", &place), dico::Placement::Reused);
    EXPECT_EQ(place, 4);
    EXPECT_EQ(rows().at(6), "7::");
    EXPECT_EQ(dico::placeFavourite(db(), idOf("l'eau"), "l'eau", &place), dico::Placement::Reused);
    EXPECT_EQ(place, 7);
    EXPECT_EQ(rows().at(3), row(4, "mot10"));
    EXPECT_EQ(rows().at(6), row(7, "l'eau"));
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot11"), "mot11"), dico::Placement::Full);

    dico::dropFavourites(db());
    EXPECT_FALSE(dico::hasFavouritesTable(db()));
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot11"), "mot11", &place), dico::Placement::Inserted);
    EXPECT_EQ(place, 1);
}

// A table another program filled with 100,000 rows: the opening reads its ten places and writes
// nothing; the tidy-up of the next write and the commands touch none of the other rows.
TEST_F(Favourites, ACrowdedTableIsReadAsFarAsItsTenPlacesAndTheRestLeftAlone) {
    const QString path = testsupport::makeDictionary(
        dir.path(), "foule.dico", {{"mot5", "d", "", "", 0, 1}, {"mot6", "d", "", "", 0, 1}});
    testsupport::runAsAuthor(path, dico::keyText(app), testsupport::crowdedFavourites(100000, "mot5"));
    const QByteArray before = testsupport::fileBytes(path);
    app.DB.reset();
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const auto others = [&] {
        return db()
            .scalar(
                "SELECT group_concat(id || ':' || ifnull(position, '') || ':' || entree || ':' || "
                "id_entree, ',') FROM favoris WHERE id <> 2")
            .toString();
    };
    const QString othersBefore = others();

    const QList<dico::Favourite> favourites = dico::refreshFavourites(db());
    ASSERT_EQ(favourites.size(), 2);
    EXPECT_EQ(favourites.at(0).position, 10);
    EXPECT_EQ(favourites.at(0).entree, "mot5");
    EXPECT_EQ(favourites.at(1).position, 1);  // its entry is gone
    EXPECT_TRUE(favourites.at(1).entree.isEmpty() && favourites.at(1).idEntree.isEmpty());
    EXPECT_EQ(dico::favouritePosition(db(), idOf("mot5")), 10);
    EXPECT_EQ(dico::favouritePosition(db(), idOf("mot6")), 0);
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), before);

    // The next write blanks place 1 and reuses it; no other row is written, and the ten rows
    // read leave no room for an eleventh.
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    dico::refreshFavourites(db());
    qint64 place = 0;
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot6"), "mot6", &place), dico::Placement::Reused);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(db().scalar("SELECT entree || ':' || id_entree FROM favoris WHERE id = 2").toString(),
              "mot6:" + QString::number(idOf("mot6")));
    EXPECT_EQ(dico::placeFavourite(db(), idOf("mot5"), "mot5"), dico::Placement::Full);
    EXPECT_FALSE(dico::replaceFavourite(db(), 2, idOf("mot6"), "mot6"));   // a place no row holds
    EXPECT_FALSE(dico::replaceFavourite(db(), 11, idOf("mot6"), "mot6"));  // past the ten places
    EXPECT_EQ(others(), othersBefore);
    EXPECT_TRUE(dico::replaceFavourite(db(), 10, idOf("mot6"), "mot6"));
    EXPECT_EQ(db().scalar("SELECT group_concat(entree, ',') FROM favoris WHERE position = 10 AND id <= 10")
                  .toString(),
              "mot6,double");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM favoris").toInt(), 100000);
}
