// The sweep of the program's temporary files in the real main window: it runs only once a
// dictionary has been opened in this run and while one is open, shows the busy box while it
// lists the private temporary folder, and removes the run's copies and pages and those earlier
// runs left, and nothing else.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>

#include "mainwindow/list_window_fixture.h"
#include "platform/temp_folder.h"

using namespace testsupport;

namespace {

// What the sweep must remove: the copies and pages of this run and of an earlier one, the
// editor's pages, whatever the letter case of their names.
const char *const kSwept[] = {"verbaro3temp_s1_2.jpg",
                              "verbaro3temp_s1_2.html",
                              "verbaro3temp_pdf_s1_2.htm",
                              "verbaro3temp_cover.htm",
                              "verbaro3temp_20200101_7.wav",
                              "VERBARO3TEMP_OLD_3.PDF",
                              "quillet1.html",
                              "Quillet_page.htm"};
// What it must leave: the pending attachments (the editor's save reads them), the editor's
// exchange file, other files, names that only contain a prefix.
const char *const kKept[] = {"verbaro3temp.jpg", "verbaro3temp.pdf",       "ckVerbaro.txt",
                             "notes.txt",        "old_verbaro3temp_1.htm", "xquillet.html"};

class TempFilesSweep : public ListWindowTest {
protected:
    void SetUp() override {
        open({{"chat", "animal", "", ""}, {"chien", "animal", "", ""}});
        app.Session = QStringLiteral("s1");
        w.DicoRead();
        ASSERT_TRUE(w.MIClose()->isEnabled());
        ASSERT_TRUE(app.UnDicoAEteOuvert);
        folder = QDir(platform::privateTempFolder());
        ASSERT_FALSE(folder.path().isEmpty());
    }

    // Fills the private temporary folder with the files of both lists, a folder and a link
    // named like the run's files, and `extra` more swept files.
    void fill(int extra = 0) {
        for (const char *name : kSwept) writeFile(folder.filePath(QLatin1String(name)), "x");
        for (const char *name : kKept) writeFile(folder.filePath(QLatin1String(name)), "kept");
        for (int i = 0; i < extra; ++i)
            writeFile(folder.filePath(QStringLiteral("verbaro3temp_many_%1.htm").arg(i)), "x");
        folder.mkpath(QStringLiteral("verbaro3temp_folder"));
        writeFile(folder.filePath(QStringLiteral("verbaro3temp_folder/inside.htm")), "kept");
        ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("target.htm")),
                                folder.filePath(QStringLiteral("verbaro3temp_link.htm"))));
        writeFile(outside.file(QStringLiteral("target.htm")), "kept");
    }

    QStringList present(std::initializer_list<const char *> names) const {
        QStringList out;
        for (const char *name : names)
            if (QFileInfo(folder.filePath(QLatin1String(name))).exists()) out << QLatin1String(name);
        return out;
    }
    QStringList sweptPresent() const {
        QStringList out;
        for (const char *name : kSwept)
            if (QFileInfo::exists(folder.filePath(QLatin1String(name)))) out << QLatin1String(name);
        if (!folder.entryList({QStringLiteral("verbaro3temp_many_*")}, QDir::Files).isEmpty())
            out << QStringLiteral("verbaro3temp_many_*");
        return out;
    }
    QStringList keptMissing() const {
        QStringList out;
        for (const char *name : kKept)
            if (fileBytes(folder.filePath(QLatin1String(name))) != "kept") out << QLatin1String(name);
        if (fileBytes(folder.filePath(QStringLiteral("verbaro3temp_folder/inside.htm"))) != "kept")
            out << QStringLiteral("verbaro3temp_folder/inside.htm");
        if (fileBytes(outside.file(QStringLiteral("target.htm"))) != "kept")
            out << QStringLiteral("target.htm");
        return out;
    }

    QDir folder;
    TempFolder outside;
};

TEST_F(TempFilesSweep, RunsOnlyOnceADictionaryWasOpenedAndWhileOneIsOpen) {
    const struct {
        bool openedThisRun, closeEnabled, sweeps;
    } cases[] = {
        {true, true, true},
        {true, false, false},  // no dictionary open now
        {false, true, false},  // none opened in this run
        {false, false, false},
    };
    for (const auto &c : cases) {
        fill();
        app.UnDicoAEteOuvert = c.openedThisRun;
        w.MIClose()->setEnabled(c.closeEnabled);
        w.SupprimeTempFiles();
        const QString label = QStringLiteral("opened %1, close %2").arg(c.openedThisRun).arg(c.closeEnabled);
        EXPECT_TRUE(keptMissing().isEmpty())
            << qPrintable(label) << ": " << qPrintable(keptMissing().join(' '));
        if (c.sweeps) {
            EXPECT_TRUE(sweptPresent().isEmpty())
                << qPrintable(label) << ": " << qPrintable(sweptPresent().join(' '));
            EXPECT_FALSE(QFileInfo(folder.filePath(QStringLiteral("verbaro3temp_link.htm"))).isSymLink());
            EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("verbaro3temp_folder"))).isDir());
        } else {
            EXPECT_EQ(sweptPresent().size(), qsizetype(std::size(kSwept))) << qPrintable(label);
            EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("verbaro3temp_link.htm"))).isSymLink());
            QFile::remove(folder.filePath(QStringLiteral("verbaro3temp_link.htm")));
        }
    }
}

TEST_F(TempFilesSweep, ShowsTheBusyBoxWhileItListsAndHidesItAfter) {
    fill(45);
    // Looked at whenever the window is given time during the sweep.
    bool boxShown = false;
    QString caption;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!w.GroupBoxProgression()->isVisible()) return;
        boxShown = w.ProgressSansPourcentage()->isVisible();
        caption = w.GroupBoxProgression()->title();
    });
    look.start(0);
    w.SupprimeTempFiles();
    look.stop();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(caption, app.Msg_PatientezSVP);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    EXPECT_TRUE(sweptPresent().isEmpty()) << qPrintable(sweptPresent().join(' '));
    EXPECT_TRUE(keptMissing().isEmpty()) << qPrintable(keptMissing().join(' '));
}

TEST_F(TempFilesSweep, ClosingTheDictionarySweepsAndTheWindowsCloseAfterItLeavesFilesAlone) {
    fill();
    w.FermeDico();
    EXPECT_FALSE(w.MIClose()->isEnabled());
    EXPECT_TRUE(sweptPresent().isEmpty()) << qPrintable(sweptPresent().join(' '));
    // The pending attachments go with the dictionary's close too.
    EXPECT_TRUE(present({"verbaro3temp.jpg", "verbaro3temp.pdf"}).isEmpty());
    EXPECT_EQ(present({"notes.txt", "old_verbaro3temp_1.htm", "xquillet.html"}).size(), 3);

    // Without a dictionary, closing the window sweeps nothing more.
    writeFile(folder.filePath(QStringLiteral("verbaro3temp_other_1.html")), "x");
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("verbaro3temp_other_1.html"))));
}

}  // namespace
