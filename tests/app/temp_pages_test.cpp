/*
 * Checks the temporary pages: the run identifier, the file names made from it, and the HTML
 * written under such names in a private folder. The static methods read and fill the live Verbaro,
 * so each test that depends on its state builds one and sets the fields first. The footer takes
 * two steps: UpdateFooter builds its text from the dictionary's fields, then CreerPageFooter
 * writes that text to a page. Tests remove the pages they write, because the folder is shared
 * between them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <csignal>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

namespace {

QByteArray readTemp(const QString &name) { return testsupport::fileBytes(platform::tempFilePath(name)); }

}  // namespace

TEST(RunId, MonthDayYearThenTimeDigits) {
    Verbaro app;
    const QDateTime when(QDate(2024, 12, 16), QTime(9, 5, 7));
    // 12 is the month, 16 the day, 2024 the year and 090507 the time. Each part is padded with
    // zeros, which keeps the length at 14; with the month first, identifiers do not sort by date
    // across years.
    EXPECT_EQ(Verbaro::RunIdFor(when), "12162024090507");
    Verbaro::AssigneSession();
    EXPECT_EQ(app.Session.size(), 14);
    EXPECT_FALSE(app.Session.contains(':') || app.Session.contains(' '));
}

TEST(RunId, TemporaryNames) {
    Verbaro app;
    // No identifier has been assigned yet, so its place stays empty and two underscores meet.
    EXPECT_EQ(Verbaro::AssigneTempName("html", 42), "verbaro3temp__42.html");
    app.Session = "12162024090507";
    EXPECT_EQ(Verbaro::AssigneTempName("mp3", 42), "verbaro3temp_12162024090507_42.mp3");
    EXPECT_EQ(Verbaro::AssigneTempHtmlPdf("htm", 42), "verbaro3temp_pdf_12162024090507_42.htm");
    EXPECT_TRUE(Verbaro::AssigneTempName("jpg", -1).endsWith("_-1.jpg"));
}

TEST(PageFiles, HtmlPageIsWrittenWholeInThePrivateFolder) {
    Verbaro app;
    const QString name = "verbaro3temp_page_test.htm";
    ASSERT_TRUE(Verbaro::CreerPageHtml(name, "<p>premier texte, plus long</p>"));
    // The second text is shorter on purpose: if the file were overwritten without being cut, the
    // end of the first would remain after it.
    ASSERT_TRUE(Verbaro::CreerPageHtml(name, QStringLiteral("<p>été</p>")));
    // The writer encodes the text as UTF-8 and adds one line end of its own.
    EXPECT_EQ(readTemp(name), QStringLiteral("<p>été</p>\r\n").toUtf8());
    EXPECT_TRUE(platform::tempFilePath(name).startsWith(platform::privateTempFolder() + '/'));
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath(name)));
    // A name that is not a plain file name writes nothing anywhere.
    EXPECT_FALSE(Verbaro::CreerPageHtml("../escape.htm", "x"));
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath("escape.htm")));
    EXPECT_FALSE(Verbaro::CreerPageHtml("", "x"));
    platform::removeTempFile(name);
}

// A page whose writing is cut short (here by a file-size limit) never replaces the page before.
TEST(PageFiles, APageCutShortLeavesThePageBefore) {
    Verbaro app;
    const QString name = "verbaro3temp_page_cut.htm";
    ASSERT_TRUE(Verbaro::CreerPageHtml(name, "<p>avant</p>"));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so the process can raise its
    // limit again without special rights.
    rlimit small = limit;
    small.rlim_cur = 1000;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Verbaro::CreerPageHtml(name, QString(5000, 'x'));
    // Restored before the checks, since the limit holds for the whole process and would also cut
    // other files it writes.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readTemp(name), "<p>avant</p>\r\n");
    // The pattern would also match a partial file under a longer name, so only the finished page
    // may remain.
    EXPECT_EQ(QDir(platform::privateTempFolder()).entryList({"verbaro3temp_page_cut*"}), QStringList({name}));
    platform::removeTempFile(name);
}

TEST(PageFiles, FooterLineEscapesTitleAndAuthor) {
    Verbaro app;
    app.Langue = 1;
    app.Str_CreeAvec = QStringLiteral("Créé avec ");
    app.Dico_Titre = "Mots <b>gras</b> & co";
    app.Dico_Auteur = "O'Brien";
    Verbaro::UpdateFooter();
    // The markup characters of the title are escaped, while the apostrophe of the author stays.
    // The caption loses its capital because it now stands inside a sentence, and language 1 gives
    // the "fr/" part of the address.
    EXPECT_EQ(
        app.Dico_Footer,
        QStringLiteral("<div align='center' style='color:#C0C0C0'><small>&copy; Mots &lt;b&gt;gras&lt;/b&gt; "
                       "&amp; co - O'Brien - créé avec <a href='") +
            Verbaro::MakerSiteAddress() +
            "fr/' target='_blank' style='color:#C0C0C0'>Verbaro</a></small></div></body></html>");
}

TEST(PageFiles, FreeDictionaryAndEmptyValues) {
    Verbaro app;
    app.Langue = 12;
    app.Str_CreeAvec = "Made with ";
    Verbaro::UpdateFooter();
    // Empty title and author leave their separators in place.
    EXPECT_TRUE(app.Dico_Footer.contains("<small>&copy;  -  - made with <a href='"));
    EXPECT_TRUE(app.Dico_Footer.contains(Verbaro::MakerSiteAddress() + "sr/'"));
    app.Dico_Libre = true;
    // The footer is stored text, so it has to be built again after the flag changes.
    Verbaro::UpdateFooter();
    EXPECT_FALSE(app.Dico_Footer.contains("&copy;"));
    ASSERT_TRUE(Verbaro::CreerPageFooter());
    const QByteArray page = readTemp("verbaro3temp_footer.htm");
    EXPECT_TRUE(
        page.startsWith("<!DOCTYPE html><html lang='sr-latn'><head><meta charset='UTF-8'></head><body>"));
    EXPECT_TRUE(page.endsWith(app.Dico_Footer.toUtf8() + "\r\n"));
    platform::removeTempFile("verbaro3temp_footer.htm");
}

TEST(PageFiles, ExtToHttp) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<a href='ext://a.org'>a</a> <a href='exts://b.org'>b</a>",
         "<a href='http://a.org'>a</a> <a href='https://b.org'>b</a>"},
        {"EXT://A.ORG", "http://A.ORG"},
        {"Exts://x", "https://x"},
        {"context://y", "conthttp://y"},
        {"plain http://z", "plain http://z"},
    };
    for (const auto &c : cases) EXPECT_EQ(Verbaro::ExtToHttp(c.in), c.out);
}

TEST(PageFiles, DefaultClauseAndHeader) {
    Verbaro app;
    Verbaro::InitialiseRequeteDefaut();
    // Called twice to show that the clause is set anew and not appended to itself.
    Verbaro::InitialiseRequeteDefaut();
    EXPECT_EQ(app.RequeteParDefaut, "ORDER BY mot_ascii COLLATE NOCASE ASC, ID");
    const QStringList before = QDir(platform::privateTempFolder()).entryList(QDir::Files);
    // The names in the folder are compared before and after, so this call must add no page.
    Verbaro::CreerPageHeader();
    EXPECT_EQ(QDir(platform::privateTempFolder()).entryList(QDir::Files), before);
}
