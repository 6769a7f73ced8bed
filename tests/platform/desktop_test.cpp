// The desktop's opener of a local file, as the PDF export asks it: whether the file was shown is
// told by the opener's exit status, not by its start.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <optional>

#include "app/print_qstring.h"
#include "support/test_support.h"

namespace {

// Hands control to the event loop until the condition holds; false after 20 s.
bool eventsUntil(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(20000)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The search path holds only a folder of the test's own, with the opener given (none: no
// opener at all), for as long as it lives.
class OwnOpener {
public:
    explicit OwnOpener(const QByteArray &script) : before_(qgetenv("PATH")) {
        if (!script.isEmpty()) {
            const QString opener = folder_.file("xdg-open");
            testsupport::writeFile(opener, "#!/bin/sh\n" + script + "\n");
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", folder_.path().toLocal8Bit());
    }
    ~OwnOpener() { qputenv("PATH", before_); }
    QString argumentsFile() const { return folder_.file("arguments"); }

private:
    testsupport::TempFolder folder_;
    QByteArray before_;
};

}  // namespace

TEST(Desktop, AFileIsShownOnlyWhenTheOpenerEndsWell) {
    testsupport::TempFolder documents;
    const QString pdf = documents.file("Lexique.pdf");
    testsupport::writeFile(pdf, "%PDF-1.4\n");
    const struct {
        const char *name;
        QByteArray opener;  // empty: none
        QString file;
        bool shown;
    } cases[] = {
        {"the opener showed it", "printf '%s' \"$1\" > \"${0%/*}/arguments\"; exit 0", pdf, true},
        {"nothing opens PDF files here", "exit 3", pdf, false},
        {"the opener failed", "exit 1", pdf, false},
        {"the opener was killed", "kill -9 $$", pdf, false},
        {"no opener on this machine", {}, pdf, false},
        {"no such file", "exit 0", documents.file("absent.pdf"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OwnOpener opener(c.opener);
        std::optional<bool> told;
        int calls = 0;
        platform::showFileWithDefaultApplication(c.file, [&](bool shown) {
            told = shown;
            ++calls;
        });
        ASSERT_TRUE(eventsUntil([&] { return told.has_value(); }));
        EXPECT_EQ(*told, c.shown);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        if (c.shown) {
            EXPECT_EQ(testsupport::fileText(opener.argumentsFile()), c.file);
        }
    }
}
