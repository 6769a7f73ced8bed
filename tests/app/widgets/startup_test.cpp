#include "app/widgets/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImageReader>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "app/widgets/prompts/infobox.h"
#include "platform/single_instance.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

// The test program doubles as a copy of the program: run with VERBARO_TEST_CHILD set, the
// StartupChild test starts the program's frame with a main window that stays open until the
// file VERBARO_TEST_RELEASE exists. A refusal box is read into VERBARO_TEST_REFUSAL and closed.
// Every copy shares the temporary folder VERBARO_TEST_TMPDIR, where the guard's lock lives.
QString env(const char *name) { return qEnvironmentVariable(name); }

void writeText(const QString &path, const QString &text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

QProcess *startCopy(const testsupport::TempFolder &dir, const QString &name) {
    auto *p = new QProcess;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("VERBARO_TEST_CHILD", "1");
    e.insert("VERBARO_TEST_TMPDIR", qEnvironmentVariable("TMPDIR"));
    e.insert("VERBARO_TEST_RELEASE", dir.file("release"));
    e.insert("VERBARO_TEST_STARTED", dir.file(name + ".started"));
    e.insert("VERBARO_TEST_REFUSAL", dir.file(name + ".refusal"));
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StartupChild.Run"});
    return p;
}

// A copy started once the release file exists: it opens its window, closes it and ends.
void expectNormalRun(const testsupport::TempFolder &dir, const QString &name) {
    std::unique_ptr<QProcess> copy(startCopy(dir, name));
    ASSERT_TRUE(copy->waitForFinished(30000));
    EXPECT_EQ(copy->exitCode(), 0);
    EXPECT_TRUE(QFile::exists(dir.file(name + ".started")));
    EXPECT_FALSE(QFile::exists(dir.file(name + ".refusal")));
}

}  // namespace

TEST(StartupChild, Run) {
    if (env("VERBARO_TEST_CHILD").isEmpty()) GTEST_SKIP() << "runs only as a child copy";
    // The test main gave this copy folders of its own: share the parent's temporary folder.
    qputenv("TMPDIR", env("VERBARO_TEST_TMPDIR").toLocal8Bit());
    testsupport::BoxReader refusal;
    Verbaro app;
    QWidget *window = nullptr;
    const int rc = RunVerbaro(app, [&window] {
        window = new QWidget;
        window->setObjectName("frmmain");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        writeText(env("VERBARO_TEST_STARTED"), "started");
        auto *poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [window] {
            if (QFile::exists(env("VERBARO_TEST_RELEASE"))) window->close();
        });
        poll->start(50);
    });
    if (refusal.count) writeText(env("VERBARO_TEST_REFUSAL"), refusal.title + '\n' + refusal.text);
    fflush(stdout);
    _exit(rc);
}

TEST(Startup, SecondCopyIsRefusedWhileTheFirstRuns) {
    testsupport::TempFolder dir;
    std::unique_ptr<QProcess> first(startCopy(dir, "first"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(dir.file("first.started")); }, 30000));
    EXPECT_TRUE(QFile::exists(platform::singleInstanceLockPath()));

    std::unique_ptr<QProcess> second(startCopy(dir, "second"));
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.file("second.started")));
    const QStringList refusal = testsupport::fileText(dir.file("second.refusal")).split('\n');
    ASSERT_EQ(refusal.size(), 7);
    EXPECT_EQ(refusal[0], "Attention");
    EXPECT_EQ(refusal[1], "EN-> You cannot have more than one copy of Verbaro running!\r");
    EXPECT_EQ(refusal[6], QStringLiteral("PT-> Não pode ter mais do que uma cópia de Verbaro a correr!"));
    EXPECT_FALSE(first->waitForFinished(200));  // the first copy runs on, still holding the lock
    EXPECT_TRUE(QFile::exists(platform::singleInstanceLockPath()));

    // A leftover file of the guard's old name goes at the next normal close.
    writeText(platform::tempFilePath("MutexVerbaro"), "old");
    writeText(dir.file("release"), "now");
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(platform::singleInstanceLockPath()));
    EXPECT_FALSE(QFile::exists(platform::tempFilePath("MutexVerbaro")));

    // Once the first copy has ended, a new one starts normally.
    expectNormalRun(dir, "third");
}

// The program's frame gives every window, the main one and every box, the program's own icon,
// drawn from its picture among the program's resources.
TEST(Startup, EveryWindowCarriesTheProgramsIcon) {
    QImageReader reader(QStringLiteral(":/ui/pictures/verbaro.svg"));
    reader.setScaledSize(QSize(32, 32));
    const QImage own = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(own.isNull());
    Verbaro app;
    QIcon window, box;
    RunVerbaro(app, [&] {
        const QWidget main;
        window = main.windowIcon();
        const QDialog dialog;
        box = dialog.windowIcon();
    });
    QApplication::setWindowIcon(QIcon());
    for (const QIcon &icon : {window, box}) {
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), own);
    }
}

TEST(Startup, CopyKilledWithoutClosingDoesNotBlockTheNext) {
    testsupport::TempFolder dir;
    std::unique_ptr<QProcess> crashed(startCopy(dir, "crashed"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(dir.file("crashed.started")); }, 30000));
    crashed->kill();
    crashed->waitForFinished();
    ASSERT_TRUE(QFile::exists(platform::singleInstanceLockPath()));  // left behind

    writeText(dir.file("release"), "now");
    expectNormalRun(dir, "next");
}

TEST(Startup, TheProgramStartsHeadlessAndWaitsForTheFirstStartQuestion) {
    const QString program = QDir(testsupport::binaryDir()).filePath("VerbaroReader");
    ASSERT_TRUE(QFile::exists(program));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted());
    // No settings file in the throw-away configuration: the program runs its whole start-up as
    // far as the interface-language question, holding the single-instance lock, and waits.
    ASSERT_TRUE(waitUntil([] { return QFile::exists(platform::singleInstanceLockPath()); }, 30000));
    EXPECT_FALSE(p.waitForFinished(3000));
    EXPECT_EQ(p.state(), QProcess::Running);
    p.kill();
    p.waitForFinished();
}

TEST(Startup, NoSafeTemporaryFolderIsSaidAndTheProgramGoesOn) {
    testsupport::TempFolder tmp, elsewhere;
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString planted = QDir(tmp.path()).filePath(QStringLiteral("verbaro-%1").arg(geteuid()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), planted));
    testsupport::BoxReader box;
    {
        Verbaro app;
        EXPECT_TRUE(app.Event_Open());
        app.Event_Close();
    }
    qputenv("TMPDIR", oldTmp);
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", oldRuntime);
    EXPECT_EQ(box.title, QStringLiteral("Attention"));
    EXPECT_TRUE(box.text.contains(planted)) << box.text.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());  // nothing written where the link points
}

TEST(Startup, OpenAndCloseEventsInProcess) {
    Verbaro app;
    ASSERT_TRUE(app.Event_Open());
    ASSERT_TRUE(app.mMUtex && app.mMUtex->isLocked());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    EXPECT_EQ(app.SlashSeparator, "/");

    testsupport::TempFolder dir;
    app.DB = std::make_unique<platform::Database>();
    app.DB->open(dir.file("plain.db"), QByteArray(), platform::Database::Mode::ReadWriteCreate);
    QWidget first, second;
    first.show();
    second.show();
    // A window that deletes itself, and a dialog of it, on closing.
    auto *owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    auto *dialog = new QWidget(owner, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> ownerGone(owner), dialogGone(dialog);
    owner->show();
    dialog->show();
    QDir(platform::privateTempFolder()).mkdir("MutexVerbaro");  // a folder of that name stays

    app.Event_Close();
    EXPECT_FALSE(first.isVisible() || second.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ownerGone || dialogGone);
    EXPECT_FALSE(app.DB);
    EXPECT_FALSE(app.mMUtex);
    EXPECT_FALSE(QFile::exists(platform::singleInstanceLockPath()));
    EXPECT_TRUE(QFileInfo(platform::tempFilePath("MutexVerbaro")).isDir());
    QDir(platform::privateTempFolder()).rmdir("MutexVerbaro");
}
