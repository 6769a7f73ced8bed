// Pages prepared for a viewer: a short one handed back at once, a long one built by a worker
// (its parse in a real child process) and handed back through the event loop, and only the
// newest asked for ever handed back.
#include "pages/page_preparation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "pages/parse_child.h"
#include "support/held_child.h"

using namespace pages;

namespace {

// Only a bound for what would otherwise hang: a loaded machine never reaches it.
constexpr int kSlowWaitMs = 90000;

// Runs the event loop until `condition` holds; false past the bound.
bool eventsUntil(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (condition() || clock.elapsed() > kSlowWaitMs) loop.quit();
    });
    look.start(5);
    if (!condition()) loop.exec();
    return condition();
}

// Waits until `condition` holds without running the event loop; false past the bound.
bool noEventsUntil(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kSlowWaitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

PageInput entry(const QString &headword, bool longPage) {
    PageInput in;
    in.row.id = 2;
    in.row.mot = headword;
    in.row.def =
        longPage ? QStringLiteral("<p class=\"x\">a b</p>").repeated(5000) : QStringLiteral("<p>court</p>");
    in.values = pageValues(in.row, PageOptions());
    in.values.shownHeadword = headword;
    return in;
}

// Whether a child of this process has ended without being waited for.
bool anUnreapedChild() {
    siginfo_t info{};
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;  // no child at all
    return info.si_pid != 0;
}

// The headwords of the pages handed back, in their order.
struct HandedBack {
    QStringList headwords;
    PagePreparation::Shown shown() {
        return [this](const Page &page) {
            for (const char *word : {"un", "deux", "trois", "court"})
                if (page.body.contains(QStringLiteral("<td id='idmot' colspan='2'>") + word + "</td>"))
                    headwords << word;
        };
    }
};

}  // namespace

TEST(PagePreparation, AShortPageIsHandedBackAtOnceALongOneOnceBuiltAway) {
    PagePreparation preparation;
    HandedBack handed;
    ASSERT_FALSE(parsedInChild(entry("court", false), PageOptions()));
    ASSERT_TRUE(parsedInChild(entry("un", true), PageOptions()));

    const qint64 before = childrenStarted();
    preparation.request(entry("court", false), PageOptions(), handed.shown());
    EXPECT_EQ(handed.headwords, QStringList{"court"});
    EXPECT_FALSE(preparation.waiting());
    EXPECT_FALSE(preparation.busy());
    EXPECT_EQ(childrenStarted(), before);

    Page page;
    preparation.request(entry("un", true), PageOptions(), [&](const Page &p) { page = p; });
    EXPECT_TRUE(preparation.waiting());
    ASSERT_TRUE(eventsUntil([&] { return !preparation.busy(); }));
    EXPECT_FALSE(preparation.waiting());
    EXPECT_EQ(childrenStarted() - before, 1);
    const Page here = buildPage(entry("un", true), PageOptions());
    EXPECT_EQ(page.html(), here.html());
    EXPECT_EQ(page.definition, here.definition);
}

// The links of a short definition are made where its page is asked for; a long one's with its
// page, on the worker, so the asking thread never runs a long link pass. Either page holds them.
TEST(PagePreparation, ALongDefinitionsLinksAreMadeWithItsPageAway) {
    for (const bool longPage : {false, true}) {
        SCOPED_TRACE(longPage ? "long" : "short");
        PagePreparation preparation;
        PageInput in = entry("un", longPage);
        in.row.def += QStringLiteral("<p>voir le lexique</p>");
        std::thread::id linkedOn;
        in.entryLinks = [&linkedOn](const QString &html) {
            linkedOn = std::this_thread::get_id();
            return QString(html).replace(QStringLiteral("lexique"),
                                         QStringLiteral("<a id='idlink' href='#7'>lexique</a>"));
        };
        PageOptions options;
        options.hyperlien = true;
        Page page;
        preparation.request(in, options, [&](const Page &p) { page = p; });
        ASSERT_TRUE(eventsUntil([&] { return !preparation.busy() && !preparation.waiting(); }));
        EXPECT_EQ(linkedOn == std::this_thread::get_id(), !longPage);
        EXPECT_NE(linkedOn, std::thread::id());
        EXPECT_TRUE(page.body.contains(QStringLiteral("<a id='idlink' href='#7'>lexique</a>")));
        EXPECT_FALSE(page.definition.contains(QStringLiteral("idlink")));
    }
}

// Whatever was asked for before, and however far its page got, only the page asked for last is
// handed back; after drop(), none.
TEST(PagePreparation, OnlyThePageAskedForLastIsHandedBack) {
    const struct {
        const char *name;
        std::vector<std::pair<const char *, bool>> asked;  // headword, long page
        bool dropped;
        QStringList handed;
    } cases[] = {
        {"long pages one after the other", {{"un", true}, {"deux", true}, {"trois", true}}, false, {"trois"}},
        {"a long page, then a short one", {{"un", true}, {"court", false}}, false, {"court"}},
        {"a short page, then a long one", {{"court", false}, {"un", true}}, false, {"court", "un"}},
        {"long pages, then dropped", {{"un", true}, {"deux", true}}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PagePreparation preparation;
        HandedBack handed;
        for (const auto &[headword, longPage] : c.asked)
            preparation.request(entry(headword, longPage), PageOptions(), handed.shown());
        if (c.dropped) preparation.drop();
        ASSERT_TRUE(eventsUntil([&] { return !preparation.busy(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(handed.headwords, c.handed);
        EXPECT_FALSE(preparation.waiting());
    }
}

// What needs the page now waits for it: it is handed back before finish() returns, once.
TEST(PagePreparation, FinishHandsTheLongPageBackBeforeItReturns) {
    PagePreparation preparation;
    HandedBack handed;
    preparation.request(entry("un", true), PageOptions(), handed.shown());
    preparation.request(entry("deux", true), PageOptions(), handed.shown());
    preparation.finish();
    EXPECT_EQ(handed.headwords, QStringList{"deux"});
    ASSERT_TRUE(eventsUntil([&] { return !preparation.busy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(handed.headwords, QStringList{"deux"});
    preparation.finish();  // nothing left to wait for
    EXPECT_EQ(handed.headwords, QStringList{"deux"});
}

// Ended while its child parses the page: the child is waited for, nothing is handed back, and
// the worker's news that comes after reaches nothing.
TEST(PagePreparation, EndedWhileAPageIsBuiltItReapsTheChildAndHandsNothingBack) {
    auto preparation = std::make_unique<PagePreparation>();
    HandedBack handed;
    const qint64 before = childrenStarted();
    preparation->request(entry("un", true), PageOptions(), handed.shown());
    ASSERT_TRUE(noEventsUntil([&] { return childrenStarted() > before; }));
    preparation.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(handed.headwords.isEmpty());
    EXPECT_FALSE(anUnreapedChild());
}

namespace {

bool exists(const QByteArray &path) { return ::access(path.constData(), F_OK) == 0; }
void touch(const QByteArray &path) {
    ::close(::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
}

}  // namespace

// Children started at once from two threads (the window's and the worker's): each one's answer
// comes as soon as it has ended, whatever the other still does. The second child is started
// while the first runs and is held until the first has answered; the first answers once it
// has seen the second start.
TEST(PagePreparation, AChildsAnswerDoesNotWaitForAnotherStartedMeanwhile) {
    const QTemporaryDir marks;
    ASSERT_TRUE(marks.isValid());
    const auto mark = [&](const char *name) {
        return QFile::encodeName(marks.filePath(QLatin1String(name)));
    };
    const QByteArray firstRuns = mark("first"), secondRuns = mark("second"), firstGoes = mark("go1"),
                     secondGoes = mark("go2");
    std::optional<QByteArray> first, second;
    // The first child runs all along (a child that does not run for the stalled time is ended).
    std::thread one([&] {
        first = inChildProcess(
            [&] {
                touch(firstRuns);
                while (!exists(firstGoes)) {
                }
                return QByteArray("first");
            },
            false, 5);
    });
    ASSERT_TRUE(noEventsUntil([&] { return exists(firstRuns); }));
    std::thread two([&] {
        second = inChildProcess(
            [&] {
                touch(secondRuns);
                while (!exists(secondGoes)) ::usleep(1000);
                return QByteArray("second");
            },
            false);
    });
    const bool secondStarted = noEventsUntil([&] { return exists(secondRuns); });
    touch(firstGoes);
    one.join();
    touch(secondGoes);
    two.join();
    ASSERT_TRUE(secondStarted);
    EXPECT_EQ(first, QByteArray("first"));
    EXPECT_EQ(second, QByteArray("second"));
}

using testsupport::HeldFirstChild;

// The child of a page no longer wanted is ended at once, however long its parse would run: at a
// newer request (of a long page or of a short one), when the page is dropped (a closing, another
// dictionary) and when the preparation ends (the quit); the page asked for then is handed back.
TEST(PagePreparation, TheChildOfAPageNoLongerWantedIsEndedAtOnce) {
    enum class Then { LongPage, ShortPage, Dropped, Ended };
    const struct {
        const char *name;
        Then then;
        QStringList handed;
    } cases[] = {
        {"a newer long page", Then::LongPage, {"deux"}},
        {"a newer short page", Then::ShortPage, {"court"}},
        {"dropped", Then::Dropped, {}},
        {"the preparation ended", Then::Ended, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto preparation = std::make_unique<PagePreparation>();
        HandedBack handed;
        std::thread ending;
        {
            const HeldFirstChild held;
            preparation->request(entry("un", true), PageOptions(), handed.shown());
            const pid_t child = held.pid();
            ASSERT_GT(child, 0);
            switch (c.then) {
                case Then::LongPage:
                    preparation->request(entry("deux", true), PageOptions(), handed.shown());
                    break;
                case Then::ShortPage:
                    preparation->request(entry("court", false), PageOptions(), handed.shown());
                    break;
                case Then::Dropped: preparation->drop(); break;
                case Then::Ended: ending = std::thread([&] { preparation.reset(); }); break;
            }
            EXPECT_TRUE(held.ends(child));
        }  // released, should it still run
        if (ending.joinable()) ending.join();
        if (preparation) {
            ASSERT_TRUE(eventsUntil([&] { return !preparation->busy(); }));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(handed.headwords, c.handed);
        EXPECT_FALSE(anUnreapedChild());
    }
}

// Once its page is no longer wanted, the work left of it (a field's parse after the page's)
// starts no child: it answers nothing at once, as while its child ran.
TEST(PagePreparation, NoChildIsStartedForAPageAlreadyStopped) {
    const auto work = [] { return QByteArray("answered"); };
    ChildStop stop;
    const StoppedBy by(stop);
    EXPECT_EQ(inChildProcess(work, false), QByteArray("answered"));
    stop.stop();
    const qint64 before = childrenStarted();
    for (const bool guarded : {false, true}) EXPECT_FALSE(inChildProcess(work, guarded));
    EXPECT_EQ(childrenStarted(), before);
    EXPECT_FALSE(anUnreapedChild());
}

// What the asking thread does meanwhile runs while the child works, before its answer is waited
// for (here the child's answer is what the asking thread hands it meanwhile); should that throw,
// the child is ended and reaped before the exception goes on.
TEST(PagePreparation, WorkMeanwhileRunsWhileTheChildWorks) {
    int handed[2];
    ASSERT_EQ(::pipe(handed), 0);
    const auto readHanded = [&] {
        char word[8] = {};
        return QByteArray(word, qsizetype(::read(handed[0], word, sizeof word)));
    };
    EXPECT_EQ(inChildProcess(readHanded, false, kChildStalledSeconds,
                             [&] { ASSERT_EQ(::write(handed[1], "handed", 6), 6); }),
              QByteArray("handed"));
    EXPECT_THROW(inChildProcess(readHanded, false, kChildStalledSeconds,
                                [] { throw std::runtime_error("meanwhile failed"); }),
                 std::runtime_error);
    siginfo_t info{};
    EXPECT_TRUE(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD);
    ::close(handed[0]);
    ::close(handed[1]);
}

// A long page waiting to be built while another is built is never built once a short page is
// asked for: only the child of the page being built was started.
TEST(PagePreparation, ALongPageWaitingWhenAShortOneIsAskedForIsNeverBuilt) {
    PagePreparation preparation;
    HandedBack handed;
    const qint64 before = childrenStarted();
    {
        const HeldFirstChild held;
        preparation.request(entry("un", true), PageOptions(), handed.shown());
        ASSERT_GT(held.pid(), 0);  // "un" is being built
        preparation.request(entry("deux", true), PageOptions(), handed.shown());
        preparation.request(entry("court", false), PageOptions(), handed.shown());
    }
    ASSERT_TRUE(eventsUntil([&] { return !preparation.busy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(handed.headwords, QStringList{"court"});
    EXPECT_EQ(childrenStarted() - before, 1);
}

// A child that runs is waited for however long it runs: one that runs for three times the
// stalled time by the clock answers.
TEST(PagePreparation, AChildThatRunsIsNeverEndedAsStalled) {
    constexpr int stalledSeconds = 1;
    const std::optional<QByteArray> answer = inChildProcess(
        [] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3 * stalledSeconds);
            while (std::chrono::steady_clock::now() < until) {
            }
            return QByteArray("answered");
        },
        false, stalledSeconds);
    EXPECT_EQ(answer, QByteArray("answered"));
}

// Children are started one at a time: a thread that asks for a child while another thread's
// child has been started and the pipe of its answer is still open there waits its turn, so that
// its child holds no end of the other's pipe and the other's answer comes as soon as its child
// has answered, while this one's child still runs.
TEST(PagePreparation, AChildIsStartedOnlyOnceTheOneStartedBeforeHoldsNoPipeOpen) {
    const QTemporaryDir marks;
    ASSERT_TRUE(marks.isValid());
    const QByteArray secondGoes = QFile::encodeName(marks.filePath("go")),
                     secondEnded = QFile::encodeName(marks.filePath("ended"));
    std::mutex mutex;
    std::condition_variable changed;
    bool secondWaits = false, secondStarted = false;
    std::thread second;
    const std::thread::id first = std::this_thread::get_id();
    setChildStepHook([&](ChildStep s) {
        if (s == ChildStep::Running) return;
        std::unique_lock lock(mutex);
        if (s == ChildStep::WaitingToStart) secondWaits = true;
        if (s == ChildStep::Started && std::this_thread::get_id() != first) secondStarted = true;
        changed.notify_all();
        if (s != ChildStep::Started || std::this_thread::get_id() != first || second.joinable()) return;
        // The first child started, its pipe still open here: another thread asks for a child.
        second = std::thread([&] {
            inChildProcess(
                [&] {
                    QElapsedTimer waited;  // a bound, should the first answer never come
                    waited.start();
                    while (::access(secondGoes.constData(), F_OK) != 0 && waited.elapsed() < kSlowWaitMs)
                        ::usleep(1000);
                    ::close(::open(secondEnded.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
                    return QByteArray("second");
                },
                false);
        });
        changed.wait_for(lock, std::chrono::milliseconds(kSlowWaitMs),
                         [&] { return secondWaits || secondStarted; });
    });
    const std::optional<QByteArray> answer = inChildProcess([] { return QByteArray("first"); }, false);
    const bool secondStillRan = ::access(secondEnded.constData(), F_OK) != 0;
    ::close(::open(secondGoes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    if (second.joinable()) second.join();
    setChildStepHook({});
    EXPECT_EQ(answer, QByteArray("first"));
    EXPECT_TRUE(secondWaits);
    EXPECT_TRUE(secondStillRan);
}

// A program killed while a page's child parses: the child does not run on alone.
TEST(PagePreparation, AChildEndsWithTheProgramKilled) {
    const HeldFirstChild held;
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        PagePreparation preparation;
        preparation.request(entry("un", true), PageOptions(), [](const Page &) {});
        for (;;) ::pause();
    }
    const pid_t child = held.pid();
    ::kill(program, SIGKILL);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_GT(child, 0);
    EXPECT_TRUE(held.ends(child));
}
