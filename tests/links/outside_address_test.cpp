// How the question before an outside address goes to the browser names it, and the hosts the
// user has said Yes to for one opening of a dictionary.
#include "links/logic/outside_address.h"

#include <gtest/gtest.h>

#include "app/print_qstring.h"

namespace {

struct ShownCase {
    const char *address;
    int width, pathLines;
    QStringList lines;
};

class ShownAddresses : public ::testing::TestWithParam<ShownCase> {};

const QString kLongPath = QStringLiteral("/") + QString(60, QLatin1Char('a')) + QStringLiteral("/") +
                          QString(60, QLatin1Char('b')) + QStringLiteral("/fin.html");

}  // namespace

TEST_P(ShownAddresses, NameSchemeHostAndPathInFewLines) {
    const ShownCase &c = GetParam();
    const QUrl url(QString::fromUtf8(c.address));
    ASSERT_TRUE(url.isValid()) << c.address;
    const QStringList lines = links::shownAddressLines(url, c.width, c.pathLines);
    EXPECT_EQ(lines, c.lines) << c.address;
    EXPECT_LE(lines.size(), 1 + c.pathLines);
    for (const QString &line : lines) EXPECT_LE(line.size(), c.width) << qPrintable(line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShownAddresses,
    ::testing::Values(
        ShownCase{"https://example.org/web", 40, 2, {"https://example.org", "/web"}},
        ShownCase{"HTTP://Example.ORG", 40, 2, {"http://example.org", "/"}},
        // The query and fragment are not shown, only that there is a query.
        ShownCase{"https://example.org/p?leak=secret&x=1#part", 40, 2, {"https://example.org", "/p?\u2026"}},
        ShownCase{"https://example.org/p#part", 40, 2, {"https://example.org", "/p"}},
        // The host the browser goes to, not the name put before it; its port.
        ShownCase{"http://bank.example@evil.example:8080/x", 40, 2, {"http://evil.example:8080", "/x"}},
        ShownCase{"http://[::1]:9377/x", 40, 2, {"http://[::1]:9377", "/x"}},
        // A letter that looks like another, spaces, a direction change: in their encoded form.
        ShownCase{"https://ex\u0430mple.org/a b\u202Egpj.exe",
                  40,
                  2,
                  {"https://xn--exmple-4nf.org", "/a%20b%E2%80%AEgpj.exe"}},
        // A long path is cut in its middle; a long host keeps its end.
        ShownCase{"https://example.org/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/zzzz.html",
                  20,
                  2,
                  {"https://example.org", "/aaaaaaaaaaaaaaaaaa\u2026", "aaaaaaaaaa/zzzz.html"}},
        ShownCase{"https://login.bank.example.very-long-name-of-the-owner.example/x",
                  40,
                  1,
                  {"https://\u2026-long-name-of-the-owner.example", "/x"}}));

TEST(ShownAddress, TheQuestionIsFollowedByTheAddress) {
    const QString q = links::outsideAddressQuestion(
        QStringLiteral("Open?"), QUrl(QStringLiteral("https://example.org") + kLongPath), 50, 2);
    const QStringList lines = q.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5) << qPrintable(q);
    EXPECT_EQ(lines[0], "Open?");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "https://example.org");
    EXPECT_TRUE(lines[3].startsWith("/aaaa")) << qPrintable(lines[3]);
    EXPECT_TRUE(lines[4].endsWith("bbb/fin.html")) << qPrintable(lines[4]);
    EXPECT_TRUE((lines[3] + lines[4]).contains(QChar(0x2026)));
}

TEST(RememberedHosts, HoldForOneOpeningOfOneDictionary) {
    links::RememberedHosts hosts;
    int first = 0, second = 0;
    const QString path = QStringLiteral("/d/a.dico");
    const QUrl agreed(QStringLiteral("https://example.org/one"));
    EXPECT_FALSE(hosts.remembers(agreed, &first, path));
    hosts.remember(agreed, &first, path);
    const struct {
        const char *address;
        const void *dictionary;
        QString path;
        bool remembered;
    } cases[] = {
        {"https://example.org/one", &first, path, true},
        {"https://EXAMPLE.org/another/page?x=1", &first, path, true},
        {"http://example.org/one", &first, path, false},
        {"https://example.org:8443/one", &first, path, false},
        {"https://www.example.org/one", &first, path, false},
        {"https://example.org.evil.example/one", &first, path, false},
        {"https://example.org/one", &second, path, false},
        {"https://example.org/one", &first, QStringLiteral("/d/b.dico"), false},
        {"https://example.org/one", nullptr, QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hosts.remembers(QUrl(QString::fromUtf8(c.address)), c.dictionary, c.path), c.remembered)
            << c.address;
    // Closed: nothing remembered, even for the same dictionary opened again.
    hosts.forget();
    EXPECT_FALSE(hosts.remembers(agreed, &first, path));
    // Another dictionary's Yes replaces the first one's.
    hosts.remember(agreed, &first, path);
    hosts.remember(QUrl(QStringLiteral("https://other.example/")), &second, path);
    EXPECT_FALSE(hosts.remembers(agreed, &first, path));
    EXPECT_FALSE(hosts.remembers(agreed, &second, path));
    EXPECT_TRUE(hosts.remembers(QUrl(QStringLiteral("https://other.example/x")), &second, path));
}
