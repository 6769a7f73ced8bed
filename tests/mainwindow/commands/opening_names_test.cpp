// Dictionaries whose names the opening cannot keep as they are: a name that leaves no room for
// the database engine's journal beside it, a name that is not UTF-8 text, a path the list of
// recent dictionaries cannot be written with. Real files, the real main window and boxes.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "dictionary/file/properties_record.h"
#include "dictionary/file/recent_dictionaries.h"
#include "mainwindow/list_window_fixture.h"
#include "mainwindow/window/logic/window_geometry.h"
#include "platform/database.h"

using namespace testsupport;

namespace {

class OpeningNames : public ListWindowTest {
protected:
    QString source() {
        if (made.isEmpty()) {
            QDir().mkpath(dir.file(QStringLiteral("source")));
            made = makeDictionary(dir.file(QStringLiteral("source")), QStringLiteral("s.dico"),
                                  {{"mot", "", "", ""}});
        }
        return made;
    }
    void SetUp() override { app.BackupAuto = false; }
    bool opened(const QString &path) const { return w.MIClose()->isEnabled() && app.DicoPathName == path; }
    QString made;
};

// The engine writes its journal beside the file under the name followed by "-journal": a name
// of 248 bytes or more would open, and every save in it would fail.
TEST_F(OpeningNames, ANameThatLeavesNoRoomForTheJournalIsRefusedWithTheReason) {
    w.show();
    for (const int bytes : {247, 248, 255}) {
        SCOPED_TRACE(bytes);
        const QString path = dir.file(QString(bytes - 5, QLatin1Char('n')) + QStringLiteral(".dico"));
        ASSERT_TRUE(QFile::copy(source(), path));
        PromptAnswers answers;
        w.OpenThisOne(path, QString(), false);
        if (bytes == 247) {
            EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
            ASSERT_TRUE(opened(path));
            EXPECT_NO_THROW(app.DB->execute(
                QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('x', 1, 1)")));
            w.FermeDico();
        } else {
            ASSERT_EQ(answers.messages.size(), 1);
            EXPECT_TRUE(answers.messages[0].contains(app.Msg_NomDicoTropLong))
                << answers.messages[0].toStdString();
            EXPECT_TRUE(answers.messages[0].contains(path));
            EXPECT_FALSE(opened(path));
        }
    }
}

// A file whose name is not UTF-8 text cannot be reached by the name the program reads: the box
// says why, not only that the file is missing.
TEST_F(OpeningNames, ANameThatIsNotUtf8TextIsToldAsSuch) {
    w.show();
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.dico";
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString read = QFile::decodeName(name);
    ASSERT_TRUE(read.contains(QChar::ReplacementCharacter));
    PromptAnswers answers;
    w.OpenThisOne(read, QString(), false);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].contains(app.Msg_NomNonUtf8)) << answers.messages[0].toStdString();
    EXPECT_FALSE(opened(read));
    ::unlink(name.constData());  // the temporary folder's clean-up cannot name it
}

// The dictionary opens, and a list of recent dictionaries that cannot take it is told: a file
// that cannot be written (a folder in its place), a path holding a line end.
TEST_F(OpeningNames, ARecentListThatCannotTakeTheDictionaryIsTold) {
    w.show();
    const QString listFile = dico::recentDictionariesFilePath();
    const QString plain = dir.file(QStringLiteral("plain.dico"));
    const QString broken = dir.file(QStringLiteral("deux\nlignes.dico"));
    ASSERT_TRUE(QFile::copy(source(), plain));
    ASSERT_TRUE(QFile::copy(source(), broken));
    struct Case {
        QString path;
        bool folderInPlace;
        QString reason;
    } cases[] = {{plain, true, QString()}, {broken, false, app.Msg_CheminFinDeLigne}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile::remove(listFile);
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkpath(listFile));
        }
        PromptAnswers answers;
        w.OpenThisOne(c.path, QString(), true);
        EXPECT_TRUE(opened(c.path));
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(app.Msg_ListeRecentsNonEcrite))
            << answers.messages[0].toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(answers.messages[0].contains(c.reason));
        }
        if (c.folderInPlace) QDir(listFile).removeRecursively();
        EXPECT_FALSE(QFileInfo::exists(listFile) && fileBytes(listFile).contains("lignes"));
        w.FermeDico();
    }
}

}  // namespace

namespace {

class OpeningGeometry : public ListWindowTest {};

}  // namespace

// A dictionary that keeps the window's size and place gets them at its opening, placed on the
// screen the window stands on; one that does not leaves the window as it is.
TEST_F(OpeningGeometry, TheWindowTakesTheSizeAndPlaceTheDictionaryKeeps) {
    app.BackupAuto = false;
    w.showNormal();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), mainwindow::kSmallestKeptWidth);
    ASSERT_GE(screen.height(), mainwindow::kSmallestKeptHeight + 100);
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept);
        const QString path =
            makeDictionary(dir.path(), kept ? QStringLiteral("garde.dico") : QStringLiteral("libre.dico"),
                           {{"mot", "", "", ""}});
        ASSERT_TRUE(openDictionary(app, path));
        app.Dico_SaveSize = kept;
        app.Dico_FullScreen = false;
        app.Dico_Width = mainwindow::kSmallestKeptWidth;
        app.Dico_Height = mainwindow::kSmallestKeptHeight;
        app.Dico_Left = screen.x();
        app.Dico_Top = screen.y() + 60;
        dico::AssigneProprietesDuDico(app);
        dico::writePropertiesRecord(*app.DB, app.ProprietesDico);
        app.DB.reset();
        w.setGeometry(screen.x() + 10, screen.y() + 20, mainwindow::kSmallestKeptWidth + 40,
                      mainwindow::kSmallestKeptHeight + 90);
        const QRect before = w.geometry();
        PromptAnswers answers;
        w.OpenThisOne(path, QString(), false);
        ASSERT_EQ(app.DicoPathName, path) << answers.messages.join('\n').toStdString();
        if (kept) {
            EXPECT_EQ(w.pos(), QPoint(screen.x(), screen.y() + 60));
            EXPECT_EQ(w.width(), mainwindow::kSmallestKeptWidth);
        } else {
            EXPECT_EQ(w.geometry(), before);
        }
        w.FermeDico();
    }
}
