#include "dictionary/file/dico_opening.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <algorithm>
#include <limits>

#include "dictionary/entries/display_fonts.h"
#include "dictionary/file/open_state.h"
#include "dictionary/messages.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using DicoOpening = testsupport::DictionaryTest;

TEST_F(DicoOpening, FilesThatAreNoDictionaryAreRefusedWithTheirMessage) {
    const QString good = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("bon.dico"));
    app.DB.reset();

    const QString plain = dir.file(QStringLiteral("plain.dico"));
    {
        platform::Database db;
        db.open(plain, QByteArray(), platform::Database::Mode::ReadWriteCreate);
        db.execute(QStringLiteral("CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, tag INTEGER, notes TEXT);"));
    }
    const QString text = dir.file(QStringLiteral("text.dico"));
    testsupport::writeFile(text, "Ceci n'est pas un dico.\nSeulement du texte.\n");
    const QString empty = dir.file(QStringLiteral("vide.dico"));
    testsupport::writeFile(empty, QByteArray());
    const QString noRow = dir.file(QStringLiteral("sansligne.dico"));
    const QString wrongTag = dir.file(QStringLiteral("mauvaistag.dico"));
    const QString noTable = dir.file(QStringLiteral("sanstable.dico"));
    for (const QString &path : {noRow, wrongTag, noTable}) {
        platform::Database db;
        db.open(path, keyText(app), platform::Database::Mode::ReadWriteCreate);
        if (path == noTable) {
            db.execute(QStringLiteral("CREATE TABLE autre (x);"));
            continue;
        }
        db.execute(createTableStatement());
        if (path == wrongTag) db.execute(QStringLiteral("INSERT INTO Verbaro (mot, tag) VALUES ('a', 5);"));
    }

    struct Case {
        QString path;
        const char *key;
        Connection::Status status;
    };
    const Case cases[] = {
        {good, "aes256:une autre clé", Connection::Status::ConnectionError},
        {plain, nullptr, Connection::Status::ConnectionError},
        {text, nullptr, Connection::Status::ConnectionError},
        {empty, nullptr, Connection::Status::NotADictionary},
        {noRow, nullptr, Connection::Status::NotADictionary},
        {wrongTag, nullptr, Connection::Status::NotADictionary},
        {noTable, nullptr, Connection::Status::NotADictionary},
        {good, nullptr, Connection::Status::Connected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray key = c.key ? QByteArray(c.key) : keyText(app);
        const Connection connection = connectDictionary(c.path, key);
        EXPECT_EQ(connection.status, c.status);
        EXPECT_EQ(bool(connection.db), c.status == Connection::Status::Connected);
        const BoxText box = refusedConnectionBox(app, connection, c.path);
        if (c.status == Connection::Status::ConnectionError) {
            EXPECT_EQ(box.title, QStringLiteral("Problème de base de données"));
            EXPECT_EQ(box.message, app.Msg_OperationImpossible + QStringLiteral("\nfile is not a database"));
            EXPECT_EQ(box.height, 210);
        } else if (c.status == Connection::Status::NotADictionary) {
            EXPECT_EQ(box.title, QStringLiteral("Ouvrir ce dico par défaut"));
            EXPECT_EQ(box.message, app.Msg_OperationImpossible + QStringLiteral("\n") +
                                       app.Msg_ChargementDicoImpossible + QStringLiteral("\nFichier : ") +
                                       c.path);
            EXPECT_EQ(box.height, 0);
        }
    }
    EXPECT_EQ(QFile(text).size(), 44) << "a refused file is left as it was";
}

TEST_F(DicoOpening, MissingFilesAndFoldersAreNotAccessible) {
    EXPECT_FALSE(dictionaryFileAccessible(dir.path()));
    EXPECT_FALSE(dictionaryFileAccessible(dir.file(QStringLiteral("absent.dico"))));
    EXPECT_FALSE(dictionaryFileAccessible(QString()));
    const BoxText box = notAccessibleBox(app, QStringLiteral("/x/absent.dico"));
    EXPECT_EQ(box.title, QStringLiteral("Ouvrir un dico"));
    EXPECT_EQ(box.message,
              QStringLiteral("Accès au répertoire ou au fichier impossible.\nFichier : /x/absent.dico\n"
                             "Essayez de restaurer une sauvegarde."));
    EXPECT_EQ(box.height, 300);
    EXPECT_EQ(missingValueBox(app, 57).message, app.Msg_PbOptions + QStringLiteral("\n\nindex: 57"));
    EXPECT_EQ(missingValueBox(app, 57).title, QStringLiteral("Ouvrir un dico"));  // no "&" shown
    EXPECT_EQ(wrongPasswordBox(app).message,
              QStringLiteral("Le mot de passe ne correspond pas. Impossible de charger ce dico."));
}

TEST_F(DicoOpening, InstallingSetsNamesAndViewSettings) {
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("Lexique.dico"));
    app.Dico_MinHyperlink = 0;
    app.Dico_PassObligatoire = true;
    app.Dico_Langue = 2;
    AssigneProprietesDuDico(app);
    writePropertiesRecord(*app.DB, app.ProprietesDico);
    app.DB.reset();
    app.DicoPathName.clear();
    app.RequeteParDefaut.clear();
    app.DicoModified = true;
    app.Redacteur = true;

    Connection connection = connectDictionary(path, keyText(app));
    ASSERT_EQ(connection.status, Connection::Status::Connected);
    const OpenedDictionary opened =
        installDictionary(app, path, std::move(connection), QList<QRect>{QRect(0, 0, 1920, 1080)});
    EXPECT_TRUE(app.DB && app.DB->isOpen());
    EXPECT_EQ(app.DicoFileName, QStringLiteral("Lexique.dico"));
    EXPECT_EQ(app.DicoDossierImages, QStringLiteral("Lexique_img"));
    EXPECT_EQ(app.DossierDuDico, QDir::toNativeSeparators(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(app.Dico_MinHyperlink, 4);
    EXPECT_EQ(app.RequeteParDefaut, QStringLiteral("ORDER BY mot_ascii COLLATE NOCASE ASC, ID"));
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));  // the dictionary's language
    // The connection is ready for the entry list: its search function and its page cache.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT verbaro_fieldtext('<p>mot&nbsp;</p>')")).toString(),
              QStringLiteral("mot"));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536);
    EXPECT_TRUE(opened.passwordRequired);
    EXPECT_FALSE(opened.recordWritten);
    finishOpening(app);
    EXPECT_FALSE(app.DicoModified);
    EXPECT_FALSE(app.Redacteur);
    EXPECT_FALSE(app.Session.isEmpty());
}

TEST_F(DicoOpening, WindowGeometryFollowsTheKeptOptionsWithinTheFirstScreen) {
    struct Case {
        bool saveSize, fullScreen;
        qint64 width, height, left, top;
        bool apply, maximise;
        int planWidth, planHeight;
        qint64 left2, top2;
    };
    const Case cases[] = {
        {false, true, 900, 600, 5000, 5000, false, false, -1, -1, 5000, 5000},
        {true, true, 500, 300, -50, -50, true, true, -1, -1, -50, -50},
        {true, false, 799, 429, 0, 0, true, false, -1, -1, 0, 0},
        {true, false, 800, 430, 0, 0, true, false, 800, 430, 0, 0},
        {true, false, 900, 600, -1, -1, true, false, 900, 600, -1, -1},
        {true, false, 900, 600, -2, -2, true, false, 900, 600, 0, 0},
        {true, false, 900, 600, 1500, 700, true, false, 900, 600, 1020, 480},
        {true, false, 700, 600, 1300, 0, true, false, -1, 600, 1120, 0},
        {true, false, 2400, 600, 0, 0, true, false, 1920, 600, 0, 0},
    };
    for (const Case &c : cases) {
        Verbaro app;
        app.Dico_SaveSize = c.saveSize;
        app.Dico_FullScreen = c.fullScreen;
        app.Dico_Width = c.width;
        app.Dico_Height = c.height;
        app.Dico_Left = c.left;
        app.Dico_Top = c.top;
        const WindowGeometryPlan plan = planWindowGeometry(app, QList<QRect>{QRect(0, 0, 1920, 1080)});
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        EXPECT_EQ(plan.apply, c.apply);
        EXPECT_EQ(plan.maximise, c.maximise);
        EXPECT_EQ(plan.width, c.planWidth);
        EXPECT_EQ(plan.height, c.planHeight);
        EXPECT_EQ(app.Dico_Left, c.left2);
        EXPECT_EQ(app.Dico_Top, c.top2);
        if (plan.apply && !plan.maximise) {
            EXPECT_EQ(plan.left, c.left2);
            EXPECT_EQ(plan.top, c.top2);
        }
    }
}

namespace {

// The plan for a record that keeps the window's size and place, with these values.
WindowGeometryPlan keptGeometry(Verbaro &app, qint64 width, qint64 height, qint64 left, qint64 top,
                                const QList<QRect> &screens) {
    app.Dico_SaveSize = true;
    app.Dico_Width = width;
    app.Dico_Height = height;
    app.Dico_Left = left;
    app.Dico_Top = top;
    return planWindowGeometry(app, screens);
}

}  // namespace

TEST_F(DicoOpening, AStoredPlaceOnASecondScreenStaysOnThatScreen) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    const struct {
        qint64 left, top, width, height;
        qint64 left2, top2;
    } cases[] = {
        {2000, 100, 900, 600, 2000, 100},    // where it was closed
        {3000, 100, 900, 600, 2300, 100},    // past the second screen's right edge
        {2000, 600, 900, 600, 2000, 224},    // past its bottom edge
        {2000, -150, 900, 600, 2000, -150},  // above the first screen, on the second
        {100, 100, 900, 600, 100, 100},      // on the first screen
        {-5000, 50, 900, 600, 0, 50},        // on no screen: the first one
    };
    for (const auto &c : cases) {
        Verbaro app;
        const WindowGeometryPlan plan = keptGeometry(app, c.width, c.height, c.left, c.top, screens);
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        EXPECT_EQ(plan.left, c.left2);
        EXPECT_EQ(plan.top, c.top2);
        EXPECT_EQ(app.Dico_Left, c.left2);
        EXPECT_EQ(app.Dico_Top, c.top2);
    }
}

// Whatever numbers the record holds, the window is no larger than the screen it is placed on
// and stands on it whole.
TEST_F(DicoOpening, AnyStoredSizeAndPlaceKeepTheWindowWhollyOnAScreen) {
    constexpr qint64 k31 = qint64(1) << 31, kMax = std::numeric_limits<qint64>::max(),
                     kMin = std::numeric_limits<qint64>::min();
    const QList<QRect> screens = {QRect(0, 0, 1400, 900), QRect(1400, -100, 1280, 1024)};
    const struct {
        qint64 width, height, left, top;
        int planWidth, planHeight;
        qint64 left2, top2;
    } cases[] = {
        {100'000, 100'000, 32472, 0, 1400, 900, 0, 0},
        {100'000, 600, 50, 50, 1400, 600, 0, 50},
        {k31 - 1, k31 - 1, k31 - 1, k31 - 1, 1400, 900, 0, 0},
        {-5, -5, -5, -5, -1, -1, 0, 0},
        {900, 600, -k31, -k31, 900, 600, 0, 0},
        {900, 600, k31, k31, 900, 600, 500, 300},
        {900, 600, kMax, kMax, 900, 600, 500, 300},
        {kMax, kMax, kMin, kMin, 1400, 900, 0, 0},
        {kMax, kMax, 2000, 0, 1280, 1024, 1400, -100},  // on the second screen, as large as it
        {900, 600, 2000, 900, 900, 600, 1780, 324},
    };
    for (const auto &c : cases) {
        Verbaro app;
        const WindowGeometryPlan plan = keptGeometry(app, c.width, c.height, c.left, c.top, screens);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        EXPECT_TRUE(plan.apply);
        EXPECT_EQ(plan.width, c.planWidth);
        EXPECT_EQ(plan.height, c.planHeight);
        EXPECT_EQ(plan.left, c.left2);
        EXPECT_EQ(plan.top, c.top2);
        EXPECT_EQ(app.Dico_Left, c.left2);
        EXPECT_EQ(app.Dico_Top, c.top2);
        if (plan.width >= 0 && plan.height >= 0) {
            const QRect placed(int(plan.left), int(plan.top), plan.width, plan.height);
            EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                                    [&](const QRect &s) { return s.contains(placed); }));
        }
    }
}

// A stored size too small to apply leaves the window its own size, and the window is placed with
// that size: it stands wholly on the screen however far the stored place lies.
TEST_F(DicoOpening, AStoredSizeTooSmallToApplyPlacesTheWindowWithItsOwnSize) {
    constexpr qint64 k31 = qint64(1) << 31;
    const QRect screen(0, 0, 1400, 900);
    const struct {
        qint64 width, height, left, top;
    } cases[] = {
        {0, 0, 99999, 99999},
        {799, 429, k31 - 1, k31 - 1},
        {700, 400, 1300, 800},
        {-5, -5, k31, k31},
        {799, 600, 1300, 800},
        {1000, 429, 1300, 800},
    };
    for (const QSize window : {QSize(), QSize(800, 430), QSize(1100, 700)}) {
        for (const auto &c : cases) {
            Verbaro app;
            app.Dico_SaveSize = true;
            app.Dico_Width = c.width;
            app.Dico_Height = c.height;
            app.Dico_Left = c.left;
            app.Dico_Top = c.top;
            const WindowGeometryPlan plan = planWindowGeometry(app, {screen}, window);
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top
                                            << " for a window of " << window.width() << "x" << window.height());
            const QSize now = window.isEmpty() ? QSize(kSmallestKeptWidth, kSmallestKeptHeight) : window;
            const QRect placed(int(plan.left), int(plan.top), plan.width >= 0 ? plan.width : now.width(),
                               plan.height >= 0 ? plan.height : now.height());
            EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                                 << placed.height();
            // Pushed back only as far as the screen's edge.
            EXPECT_EQ(placed.right(), screen.right());
            EXPECT_EQ(placed.bottom(), screen.bottom());
        }
    }
}

TEST_F(DicoOpening, MissingFontsAreReplacedForDisplayOnly) {
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_TRUE(app.FontAvailable(installed));
    EXPECT_EQ(displayFontName(installed), installed);
    const QString replacement = replacementFont();
    EXPECT_TRUE(replacement == QStringLiteral("Arial") || app.FontAvailable(replacement));
    EXPECT_EQ(displayFontName(QStringLiteral("Police Introuvable 42")), replacement);
    EXPECT_EQ(displayFontName(QString()), replacement);

    // Opening never rewrites the names the author chose.
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.Dico_DefFontName = QStringLiteral("Police Introuvable 42");
    AssigneProprietesDuDico(app);
    writePropertiesRecord(*app.DB, app.ProprietesDico);
    app.DB.reset();
    installDictionary(app, path, connectDictionary(path, keyText(app)),
                      QList<QRect>{QRect(0, 0, 1920, 1080)});
    EXPECT_EQ(app.Dico_DefFontName, QStringLiteral("Police Introuvable 42"));
}

// A mark names one opening of one file: once another file is open, the same file opened again,
// its connection closed or no dictionary open, it is no longer the open dictionary.
TEST_F(DicoOpening, AMarkNamesOneOpeningOfOneFile) {
    const QString a = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    const QString b = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("b.dico"));
    ASSERT_TRUE(testsupport::openDictionary(app, a));
    const DictionaryMark first = markOfOpenDictionary(app);
    EXPECT_EQ(first.path, QDir::toNativeSeparators(a));
    EXPECT_TRUE(isStillOpen(app, first));

    ASSERT_TRUE(testsupport::openDictionary(app, b));
    EXPECT_FALSE(isStillOpen(app, first));
    ASSERT_TRUE(testsupport::openDictionary(app, a));
    EXPECT_FALSE(isStillOpen(app, first));  // the same file, another opening
    const DictionaryMark again = markOfOpenDictionary(app);
    EXPECT_TRUE(isStillOpen(app, again));
    app.DB->close();
    EXPECT_FALSE(isStillOpen(app, again));
    app.DB.reset();
    EXPECT_FALSE(isStillOpen(app, again));
    EXPECT_TRUE(markOfOpenDictionary(app).path.isEmpty());
    EXPECT_FALSE(isStillOpen(app, markOfOpenDictionary(app)));
}
