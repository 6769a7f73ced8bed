// PDF of the shown entry and of the listed entries through the main window, over a real
// dictionary, with the converter found on this machine (Debian's reduced build, replaced by
// the program's converter front and WeasyPrint): the PDF's text and pictures read back with
// the poppler tools, nothing from outside the allowed folders, and a stop on Esc.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "app/widgets/prompts/askbox.h"
#include "dialogs/exportpdf.h"
#include "app/widgets/prompts/infobox.h"
#include "dictionary/entries/entry_rows.h"
#include "i18n/language_switch.h"
#include "mainwindow/editor/logic/snippet_popup.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/file_url.h"
#include "platform/process.h"
#include "platform/resources_folder.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"
#include "printing/logic/pdf_converter.h"
#include "support/byte_names.h"
#include "support/dictionary_fixture.h"
#include "support/pdf_reading.h"
#include "support/process_limits.h"
#include "support/prompt_answers.h"
#include "support/test_support.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

class PdfExport : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setResourcesFolder(testsupport::binaryDir());  // the converter front
        i18n::SwitchLanguage(app, 1);
        QImage secret(50, 50, QImage::Format_RGB32);
        secret.fill(Qt::green);
        ASSERT_TRUE(secret.save(outside.file("secret.png")));
        std::vector<dico::EntryValues> entries = {
            {"chat",
             "Le chat <img src='file://" + outside.file("secret.png") + "' /><iframe src='file://" +
                 outside.file("secret.png") + "'></iframe><img src='http://127.0.0.1:9/x.png' />",
             "voir chien", "", 0, 1},
            {"chien", "Un chien.", "", "", 0, 1},
            {"R&D <b>x</b>", "Recherche.", "", "", 0, 1},
        };
        for (int i = 0; i < 30; ++i)
            entries.push_back({QStringLiteral("mot%1").arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("définition %1 ").arg(i).repeated(12), "", "", 0, 1});
        const QString path = testsupport::makeDictionary(folder.path(), "essai.dico", entries);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        app.DB->execute("UPDATE Verbaro SET img = ?, imgname = 'chat.jpg' WHERE mot = 'chat'",
                        {testsupport::pictureBytes(300, 200, Qt::darkRed, "JPG")});
        app.Session = QStringLiteral("p%1").arg(++run);
        app.Redacteur = true;
        documents = platform::specialFolder(platform::SpecialFolder::Documents);
        QDir(documents).removeRecursively();
        w.resize(1000, 700);
        w.show();
        w.DicoRead();
        w.RefreshDico(1);
    }

    // Opens a dictionary of these entries in place of the fixture's one, in editor mode.
    void openDictionaryOf(const std::vector<dico::EntryValues> &entries) {
        const QString name = QStringLiteral("liste%1.dico").arg(++opened);
        ASSERT_TRUE(
            testsupport::openDictionary(app, testsupport::makeDictionary(lists.path(), name, entries)));
        app.Redacteur = true;
        w.DicoRead();
        w.RefreshDico(1);
    }

    void select(const QString &headword) {
        const qint64 id = app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
        ASSERT_TRUE(testsupport::selectEntryRow(w, id)) << qPrintable(headword);
        w.AfficheDef();
    }

    static inline int run = 0;
    int opened = 0;
    testsupport::TempFolder folder, outside, lists;
    testsupport::ByteNamedFiles named;
    Verbaro app;
    frmmain w;
    QString documents;
    testsupport::BoxReader boxes;  // message boxes (the PDF cannot be opened with no viewer here)
    const QStringList &messages = boxes.texts;
};

}  // namespace

TEST_F(PdfExport, TheShownEntryBecomesAPdfWithItsPictureOnly) {
    select("chat");
    w._MIDefPDF_Action();
    const QString pdf = QDir(documents).filePath("chat.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("chat"));
    EXPECT_TRUE(text.contains("Le chat"));
    EXPECT_TRUE(text.contains("voir chien"));
    EXPECT_EQ(testsupport::pdfImageCount(pdf),
              1);  // the entry's picture; not the file outside the allowed folders
    EXPECT_FALSE(app.Path_wkhtmltopdf.isEmpty());
}

// A link whose address the converter cannot take apart (a host in brackets that is no IP
// address, whatever its words) is one link's loss: the PDF is made, the link's text in it, and
// no box tells of a failure.
TEST_F(PdfExport, AnOddLinkAddressLosesOnlyItsLink) {
    for (const QString address : {"http://[x]/", "http://[MemoryError]/"}) {
        SCOPED_TRACE(qPrintable(address));
        app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'chien'",
                        {"<p>see <a href=\"" + address + "\">this page</a></p>"});
        const QString pdf = QDir(documents).filePath("chien.pdf");
        QFile::remove(pdf);
        boxes.texts.clear();
        select("chien");
        w._MIDefPDF_Action();
        ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
        const QString text = testsupport::pdfText(pdf);
        EXPECT_TRUE(text.contains("see")) << qPrintable(text);
        EXPECT_TRUE(text.contains("this page")) << qPrintable(text);
        for (const QString &said : messages) {
            EXPECT_FALSE(said.contains(app.Msg_ConversionMemoire)) << qPrintable(said);
            EXPECT_FALSE(said.contains(app.Msg_OperationImpossible)) << qPrintable(said);
        }
    }
}

// The command shows the options window; its Export button closes it and runs the export.
TEST_F(PdfExport, TheListedEntriesBecomeOnePdfWithCoverContentsAndFooters) {
    select("chien");
    const QString pdf = QDir(documents).filePath(app.Dico_Titre + ".pdf");
    EXPECT_TRUE(w._ExporterPDF_Action());
    exportpdf *options = exportpdf::Opened();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(app.ExportPDFOpened);
    EXPECT_FALSE(QFileInfo::exists(pdf));  // nothing before Export
    options->BoutonExporter->click();
    EXPECT_FALSE(app.ExportPDFOpened);
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(app.Dico_Auteur));
    EXPECT_TRUE(text.contains(app.Str_TOC));
    for (const QString &word : {QStringLiteral("chat"), QStringLiteral("chien"), QStringLiteral("mot00"),
                                QStringLiteral("mot29")}) {
        const QRegularExpression listed(QRegularExpression::escape(word) + "\\s+(\\d+)\\s*$",
                                        QRegularExpression::MultilineOption);
        EXPECT_TRUE(listed.match(text).hasMatch()) << qPrintable(word);  // in the contents, with its page
    }
    EXPECT_TRUE(text.contains(app.Dico_Titre + ".pdf"));  // the footer
    // The title sheet is one page: the program's picture and its line end the first page.
    const QString first =
        QString::fromUtf8(platform::runProcess("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).output);
    EXPECT_TRUE(first.contains(app.Dico_Auteur)) << qPrintable(first);
    const QString builtWith = app.Str_BuiltWithVerbaro.section(QLatin1Char('<'), 0, 0).trimmed();
    ASSERT_FALSE(builtWith.isEmpty());
    EXPECT_TRUE(first.contains(builtWith)) << qPrintable(first);
    const QString images = QString::fromUtf8(platform::runProcess("pdfimages", {"-list", pdf}).output);
    EXPECT_TRUE(QRegularExpression("^\\s*1\\s+\\d+\\s+image\\b", QRegularExpression::MultilineOption)
                    .match(images)
                    .hasMatch())
        << qPrintable(images);
    EXPECT_EQ(testsupport::pdfImageCount(pdf), 2) << qPrintable(QString::fromUtf8(
        platform::runProcess("pdfimages", {"-list", pdf}).output));  // the program's picture and the entry's
    // Afterwards the temporary pages are gone and the selected entry is shown again.
    EXPECT_TRUE(QDir(platform::privateTempFolder()).entryList({"verbaro3temp_cover*"}).isEmpty());
    EXPECT_EQ(app.CurrentID, app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = 'chien'").toLongLong());
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}

TEST_F(PdfExport, EscAndYesStopTheExportWithoutAPdf) {
    select("chien");
    testsupport::PromptAnswers answers({QStringLiteral("2")});  // the second button: yes, stop
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!QApplication::activeModalWidget() && w.GroupBoxProgression()->isVisible())
            QTest::keyClick(w.ListeMots(), Qt::Key_Escape);
    });
    escape.start(5);
    w.RunFullExportPDF();
    escape.stop();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(app.Dico_Titre + ".pdf")));
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    EXPECT_TRUE(QDir(platform::privateTempFolder()).entryList({"verbaro3temp_cover*"}).isEmpty());
}

// Texts of the dictionary are text on every page: the cover's author, title and rights, the
// body's heading and the contents made from it, and the one-entry page's headword.
TEST_F(PdfExport, DictionaryTextsPrintAsTheyReadOnTheCoverTheBodyAndTheContents) {
    const QString text = "R&D <b>x</b>";
    app.Dico_Auteur = app.Dico_Titre = app.Dico_Licence = text;
    select("chien");
    w.RunFullExportPDF();
    const QString pdf = QDir(documents).filePath(printing::pdfFileName(text));
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
    const QString first =
        QString::fromUtf8(platform::runProcess("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).output);
    EXPECT_EQ(first.count(text), 3) << qPrintable(first);
    const QString all = testsupport::pdfText(pdf);
    EXPECT_EQ(all.count(text), 5) << qPrintable(all);  // and the contents line and the entry's heading
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(text) + "\\s+(\\d+)\\s*$",
                                   QRegularExpression::MultilineOption)
                    .match(all)
                    .hasMatch());

    QFile::remove(pdf);  // the one-entry PDF has the same name
    select(text);
    w._MIDefPDF_Action();
    const QString one = QDir(documents).filePath(printing::pdfFileName(text));
    ASSERT_TRUE(QFileInfo(one).isFile()) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(testsupport::pdfText(one).contains(text));
}

// A picture whose copy is cut short (here by a file-size limit) leaves no file that a later
// entry of the export would take for the picture: the next export writes it whole.
TEST_F(PdfExport, APictureCopyCutShortIsNeverTakenForThePicture) {
    const qint64 id = app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = 'chat'").toLongLong();
    const QString picture = platform::tempFilePath(Verbaro::AssigneTempName("jpg", id));
    QFile::remove(picture);
    {
        rlimit limit{}, small{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        small = limit;
        small.rlim_cur = 200;
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString rows = w.InsereDefDico(id, 0);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(rows.contains("class='imgdef'")) << qPrintable(rows);
    }
    EXPECT_FALSE(QFileInfo::exists(picture));
    EXPECT_TRUE(w.InsereDefDico(id, 0).contains("class='imgdef'"));
    EXPECT_EQ(QImage(picture).size(), QSize(300, 200));
}

// A converter that never answers its check (a hanging build) keeps the window alive: the busy
// bar shows and Esc stops the check; no PDF, no box.
TEST_F(PdfExport, EscStopsAConverterCheckThatHangs) {
    const QString converter = outside.file("bloque/wkhtmltopdf");
    QDir().mkpath(QFileInfo(converter).absolutePath());
    QFile script(converter);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 300\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app.Path_wkhtmltopdf = converter;
    select("chien");
    bool busyBarSeen = false;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!w.GroupBoxProgression()->isVisible()) return;
        busyBarSeen = true;
        QTest::keyClick(w.ListeMots(), Qt::Key_Escape);
    });
    escape.start(20);
    w._MIDefPDF_Action();
    escape.stop();
    EXPECT_TRUE(busyBarSeen);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath("chien.pdf")));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    EXPECT_EQ(app.Path_wkhtmltopdf, converter);
}

// Of the dictionary's folder, only its pictures folder reaches a PDF: a picture beside the
// dictionary file is left out of the shown entry's PDF and of the list's, one in the pictures
// folder is in both.
TEST_F(PdfExport, OnlyThePicturesFolderOfTheDictionarysFolderIsEmbedded) {
    ASSERT_TRUE(QDir().mkpath(folder.file("essai_img")));
    testsupport::writeFile(folder.file("essai_img/dedans.png"), testsupport::pictureBytes(40, 30, Qt::blue));
    testsupport::writeFile(folder.file("beside.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    const QString inside = QUrl::fromLocalFile(folder.file("essai_img/dedans.png")).toString();
    const QString beside = QUrl::fromLocalFile(folder.file("beside.png")).toString();
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'chien'",
                    {"Un chien <img src='" + inside + "' /><img src='" + beside + "' />"});

    select("chien");
    w._MIDefPDF_Action();
    const QString one = QDir(documents).filePath("chien.pdf");
    ASSERT_TRUE(QFileInfo(one).isFile()) << qPrintable(messages.join('\n'));
    EXPECT_EQ(testsupport::pdfImageCount(one), 1);  // the pictures folder's picture only

    const QString list = QDir(documents).filePath(app.Dico_Titre + ".pdf");
    EXPECT_TRUE(w._ExporterPDF_Action());
    ASSERT_NE(exportpdf::Opened(), nullptr);
    exportpdf::Opened()->BoutonExporter->click();
    ASSERT_TRUE(QFileInfo(list).isFile()) << qPrintable(messages.join('\n'));
    // The program's picture, chat's picture and the pictures folder's picture.
    EXPECT_EQ(testsupport::pdfImageCount(list), 3)
        << qPrintable(QString::fromUtf8(platform::runProcess("pdfimages", {"-list", list}).output));
}

// What a dictionary someone else wrote may hold, in an entry and in the description on the cover:
// pictures of the pictures folder print whatever their names hold (linked as the editor links
// them), a folder of the pictures folder named "%2e%2e" is a folder like another, and the picture
// beside the dictionary reaches neither PDF, however its address is written. The hostile
// addresses stand in the references: a field's relative links are made absolute only while it
// holds no absolute one.
TEST_F(PdfExport, HostileAddressesReachNeitherPdfWhilePicturesOfThePicturesFolderPrint) {
    const QString pictures = folder.file("essai_img");
    testsupport::writeFile(folder.file("secret.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    testsupport::writeFile(pictures + "/%2e%2e/secret.png", testsupport::pictureBytes(21, 21, Qt::red));
    QString definition = "Un chien ";
    QList<QSize> printed = {QSize(21, 21)};
    for (const QString &name :
         QStringList{"50%.png", "a#b.png", "q?r.png", "un deux.png", "\u00e9t\u00e9.png"}) {
        const QSize size(30 + int(printed.size()), 20 + int(printed.size()));  // tells them apart
        testsupport::writeFile(pictures + "/" + name,
                               testsupport::pictureBytes(size.width(), size.height(), Qt::darkGreen));
        definition += mainwindow::localPictureTag("essai_img", name, "manque", 1000, 10);
        printed << size;
    }
    // Names that are no UTF-8 text: a picture of the pictures folder, and a link to the root.
    named.file(pictures, "\xfe.png", testsupport::pictureBytes(23, 29, Qt::darkGreen));
    printed << QSize(23, 29);
    named.link(pictures, "\xff", "/");
    const QString at = platform::fileUrl(pictures);
    const QString hostile = "<img src='" + at + "/%252e%252e/secret.png' /><img src='" + at +
                            "/%2e%2e/secret.png' /><img src=" + at +
                            "/a.png\u00a0/../../secret.png /><img src='essai_img/../secret.png' /><img "
                            "src='http://127.0.0.1:9/x.png' /><img src='" +
                            at + "/%FF" + folder.file("secret.png") + "' /><img src='" + at + "/%FE.png' />";
    app.DB->execute("UPDATE Verbaro SET def = ?, ref = ? WHERE mot = 'chien'", {definition, hostile});
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE ID = 1", {"Description " + hostile});

    select("chien");
    w._MIDefPDF_Action();
    const QString one = QDir(documents).filePath("chien.pdf");
    ASSERT_TRUE(QFileInfo(one).isFile()) << qPrintable(messages.join('\n'));
    w.RunFullExportPDF();
    const QString list = QDir(documents).filePath(app.Dico_Titre + ".pdf");
    ASSERT_TRUE(QFileInfo(list).isFile()) << qPrintable(messages.join('\n'));
    for (const QString &pdf : {one, list}) {
        const QList<QSize> sizes = testsupport::pdfImageSizes(pdf);
        for (const QSize &size : printed)
            EXPECT_TRUE(sizes.contains(size)) << qPrintable(pdf) << size.width();
        EXPECT_FALSE(sizes.contains(QSize(45, 35))) << qPrintable(pdf);
    }
}

// A full wkhtmltopdf build (none here: a script stands in for it, that says it is one, keeps what
// it is given and has the converter front make the PDF) reads local files only in the temporary
// and pictures folders, nothing from the network, and is given the list's body and cover cleared
// of every file outside them, of scripts and of web addresses.
TEST_F(PdfExport, AFullBuildIsHeldToThePicturesFolderAndGivenPagesClearedOfFilesOutside) {
    const QString capture = outside.file("capture");
    const QString converter = outside.file("complet/wkhtmltopdf");
    QDir().mkpath(capture);
    testsupport::writeFile(
        converter,
        "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'wkhtmltopdf 0.12.6 (with patched qt)'; exit 0; "
        "fi\nprintf '%s\\n' \"$@\" > '" +
            capture.toUtf8() + "/arguments'\nfor a in \"$@\"; do case \"$a\" in *.htm) cp \"$a\" '" +
            capture.toUtf8() + "/';; esac; done\nexec '" + testsupport::binaryDir().toUtf8() +
            "/verbaro-pdf' \"$@\"\n");
    QFile(converter).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app.Path_wkhtmltopdf = converter;
    const QString pictures = folder.file("essai_img");
    testsupport::writeFile(folder.file("secret.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    testsupport::writeFile(pictures + "/dedans.png", testsupport::pictureBytes(40, 30, Qt::blue));
    named.link(pictures, "\xff", "/");
    const QString at = platform::fileUrl(pictures);
    const QString hostile = "<img src='" + at + "/dedans.png' /><img src='" +
                            platform::fileUrl(folder.file("secret.png")) + "' /><img src=" + at +
                            "/dedans.png\u00a0/../../secret.png /><img src='" + at +
                            "/%2e%2e/secret.png' /><img src='" + at + "/%FF" + folder.file("secret.png") +
                            "' />" + "<script>top.ran=1</script><img src='http://127.0.0.1:9/web.png'>";
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'chien'", {"Un chien " + hostile});
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE ID = 1", {"Description " + hostile});

    select("chien");
    w.RunFullExportPDF();
    const QString pdf = QDir(documents).filePath(app.Dico_Titre + ".pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
    const QStringList arguments = testsupport::fileText(capture + "/arguments").split('\n');
    EXPECT_TRUE(arguments.contains("--disable-local-file-access"));
    EXPECT_FALSE(arguments.contains("--enable-local-file-access"));
    QStringList allowed;
    for (qsizetype i = arguments.indexOf("--allow"); i >= 0; i = arguments.indexOf("--allow", i + 1))
        allowed << arguments.value(i + 1);
    EXPECT_EQ(allowed, (QStringList{platform::privateTempFolder(), pictures}));
    EXPECT_EQ(arguments.value(arguments.indexOf("--proxy") + 1), "http://127.0.0.1:0");

    const QStringList pages = QDir(capture).entryList({"*.htm"});
    ASSERT_EQ(pages.size(), 3) << qPrintable(pages.join(' '));  // the cover, the body and the footer
    for (const QString &page : pages) {
        const QString html = testsupport::fileText(capture + "/" + page);
        EXPECT_FALSE(html.contains("secret.png")) << qPrintable(page);
        EXPECT_FALSE(html.contains("top.ran")) << qPrintable(page);
        EXPECT_FALSE(html.contains("web.png")) << qPrintable(page);
        if (!page.contains("footer")) {
            EXPECT_TRUE(html.contains(at + "/dedans.png")) << qPrintable(page);
        }
    }
    const QList<QSize> sizes = testsupport::pdfImageSizes(pdf);
    EXPECT_TRUE(sizes.contains(QSize(40, 30)));
    EXPECT_FALSE(sizes.contains(QSize(45, 35)));
}

// A PDF that cannot be written whole (here under a file-size limit that the converter inherits)
// leaves nothing under its name or beside it, and a PDF of that name made before stays as it was:
// the list's PDF and one entry's alike.
TEST_F(PdfExport, APdfThatCannotBeWrittenWholeLeavesThePdfMadeBefore) {
    select("chien");
    auto underSizeLimit = [](rlim_t bytes, const std::function<void()> &work) {
        rlimit limit{}, small{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        small = limit;
        small.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        work();
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    };
    // The limit lets the list's pages be written (the one entry's page is there already) and cuts
    // the PDF short.
    const struct {
        const char *what;
        bool wholeList;
        rlim_t limit;
    } kinds[] = {{"list", true, 32768}, {"one entry", false, 4096}};
    for (const auto &k : kinds) {
        const QString pdf = QDir(documents).filePath(k.wholeList ? app.Dico_Titre + ".pdf" : "chien.pdf");
        auto convert = [&] { k.wholeList ? w.RunFullExportPDF() : (void)w._MIDefPDF_Action(); };
        boxes.texts.clear();
        underSizeLimit(k.limit, convert);  // no PDF before
        EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{}) << k.what;
        // The converter ran: its failure is told with the system's reason, and no advice to get
        // a converter follows (the one there ran; the place for the PDF is what failed).
        ASSERT_EQ(messages.size(), 1) << k.what << qPrintable(messages.join('\n'));
        const QString box = messages[0];
        EXPECT_TRUE(box.startsWith(app.Msg_OperationImpossible + "\n\n" + app.LabelColon(app.Str_Erreur) + "1\n"))
            << k.what << qPrintable(box);
        const qsizetype cause = box.indexOf(QString::fromLocal8Bit(strerror(EFBIG)));
        EXPECT_GT(cause, 0) << k.what << qPrintable(box);
        EXPECT_FALSE(box.contains(app.Msg_wkhtmltopdf_127)) << k.what << qPrintable(box);

        convert();
        ASSERT_TRUE(QFileInfo(pdf).isFile()) << k.what << qPrintable(messages.join('\n'));
        const QByteArray earlier = testsupport::fileBytes(pdf);
        ASSERT_GT(rlim_t(earlier.size()), k.limit) << k.what;
        {
            testsupport::PromptAnswers replace({QStringLiteral("1")});  // "write over it?": yes
            underSizeLimit(k.limit, convert);
        }
        EXPECT_TRUE(testsupport::fileBytes(pdf) == earlier) << k.what;
        EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()}) << k.what;
        QFile::remove(pdf);
    }
}

namespace {

// The converters this test process started that still run (their process ids).
QList<pid_t> runningConverters() {
    QList<pid_t> found;
    const QString self = QString::number(getpid());
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(name.toInt(&number));
        if (!number) continue;
        const QString stat = testsupport::fileText("/proc/" + name + "/stat");
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QStringList rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (rest.value(1) != self) continue;
        if (testsupport::fileBytes("/proc/" + name + "/cmdline").contains("verbaro-pdf")) found << pid;
    }
    return found;
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

// Lists past what one PDF bears, while the program's memory stays within a few hundred megabytes
// of their size all along: 2,000 entries whose unclosed formatting the parser would reopen in
// every later paragraph (ten million elements once joined), written entry by entry, are offered
// as several PDFs under names said (here answered No: no PDF); an entry that alone is past one
// PDF (three fields of escaped text) stops the list in plain words naming it, and the entries
// before it make the PDF, whose place is told when the desktop does not show it.
TEST_F(PdfExport, AListPastOnePdfIsOfferedInPartsAndAnEntryPastOnePdfIsRefusedNamingIt) {
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QString opener = outside.file("bin/xdg-open");
    testsupport::writeFile(opener, "#!/bin/sh\nexit 3\n");  // nothing on the machine opens a PDF
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFileInfo(opener).absolutePath().toLocal8Bit() + ':' + path);
    QString formatting;
    for (int i = 0; i < 50; ++i) formatting += QStringLiteral("<b id=%1>").arg(i);
    const QString reopened =
        "<p>top</p><p>" + formatting + "x" + QStringLiteral("<p>x").repeated(100) + "deep";
    const QString escaped = QString(1'999'000, '&');
    const struct {
        const char *what;
        int entries;
        QString definition;
        int large;  // the entry of three escaped fields, -1 none
    } cases[] = {{"parts", 2000, reopened, -1}, {"one entry past", 30, "<p>petit</p>", 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<dico::EntryValues> entries;
        for (int i = 0; i < c.entries; ++i) {
            if (i == c.large)
                entries.push_back({QStringLiteral("entree%1").arg(i, 4, 10, QLatin1Char('0')), escaped,
                                   escaped, escaped, 0, 1});
            else
                entries.push_back(
                    {QStringLiteral("entree%1").arg(i, 4, 10, QLatin1Char('0')), c.definition, "", "", 0, 1});
        }
        openDictionaryOf(entries);
        ASSERT_EQ(w.listModel()->rowCount(), c.entries + 1);
        const QString pdfName = printing::pdfFileName(app.Dico_Titre);
        testsupport::PromptAnswers answers(c.large < 0 ? std::deque<QString>{"2"} : std::deque<QString>{});
        {
            const testsupport::AddressSpaceLimit limit(qint64(1536) << 20);
            w.RunFullExportPDF();
        }
        if (c.large < 0) {
            EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{});
            ASSERT_EQ(answers.questions.size(), 1) << qPrintable(answers.messages.join('\n'));
            const QString question = answers.questions[0].section('|', 1);
            EXPECT_TRUE(question.startsWith(app.Msg_PdfListeEnParties)) << qPrintable(question);
            const QRegularExpression names(QRegularExpression::escape(printing::pdfPartName(pdfName, 1)) +
                                           "\n\u2026\n" + QRegularExpression::escape(pdfName.chopped(4)) +
                                           " \\((\\d+)\\)\\.pdf$");
            const QRegularExpressionMatch last = names.match(question);
            ASSERT_TRUE(last.hasMatch()) << qPrintable(question);
            EXPECT_GE(last.captured(1).toInt(), 10);  // ten million elements
            EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join('\n'));
        } else {
            EXPECT_TRUE(answers.questions.isEmpty()) << qPrintable(answers.questions.join('\n'));
            ASSERT_EQ(answers.messages.size(), 2) << qPrintable(answers.messages.join('\n'));
            const QString box = answers.messages[0].section('|', 1);
            EXPECT_EQ(box, app.Msg_PdfEntreeTropGrande + "\n\nentree0012\n\n" + app.Msg_PdfAvantConverties)
                << qPrintable(box.left(300));
            const QString pdf = QDir(documents).filePath(pdfName);
            EXPECT_EQ(answers.messages[1].section('|', 1), app.Str_CheminFichier + ' ' + pdf);
            ASSERT_EQ(QDir(documents).entryList(QDir::Files), QStringList{pdfName});
            const QString text = testsupport::pdfText(pdf);
            for (const char *before : {"entree0000", "entree0011"})
                EXPECT_TRUE(text.contains(before)) << before;
            for (const char *after : {"entree0012", "entree0013"})
                EXPECT_FALSE(text.contains(after)) << after;
        }
        EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
        EXPECT_TRUE(QDir(platform::privateTempFolder()).entryList({"verbaro3temp_cover*"}).isEmpty());
    }
}

// Esc while the converter lays out a long list stops it at once: the converter is gone, the PDF
// made before under that name stays, and the stop is told in plain words.
TEST_F(PdfExport, EscStopsALongConversionAndKeepsThePdfMadeBefore) {
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE ID <> 1", {QStringLiteral("<p>x</p>").repeated(600)});
    select("chien");
    const QString pdf = QDir(documents).filePath(printing::pdfFileName(app.Dico_Titre));
    QDir().mkpath(documents);
    testsupport::writeFile(pdf, "%PDF-1.4 the PDF made before\n%%EOF\n");
    testsupport::PromptAnswers answers({QStringLiteral("1")});  // write over it: yes
    QList<pid_t> converters;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!converters.isEmpty()) return;
        converters = runningConverters();
        if (!converters.isEmpty()) QTest::keyClick(w.ListeMots(), Qt::Key_Escape);
    });
    escape.start(20);
    w.RunFullExportPDF();
    escape.stop();
    ASSERT_FALSE(converters.isEmpty()) << "the converter never ran";
    for (const pid_t pid : converters) EXPECT_TRUE(processGone(pid)) << pid;
    EXPECT_EQ(testsupport::fileBytes(pdf), QByteArray("%PDF-1.4 the PDF made before\n%%EOF\n"));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join('\n'));
    EXPECT_TRUE(answers.messages[0].endsWith(app.Msg_ConversionArretee)) << qPrintable(answers.messages[0]);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}

// Where the PDF was saved is told whenever the desktop's opener did not show it: here the opener
// takes a moment and then ends with an error, as it does when nothing on the machine opens PDF
// files. The box belongs to its own PDF: it is shown before the export ends, never inside the next.
TEST_F(PdfExport, WhereThePdfWasSavedIsToldWhenTheOpenerDidNotShowIt) {
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QString opener = outside.file("bin/xdg-open");
    testsupport::writeFile(opener, "#!/bin/sh\n/bin/sleep 0.3; exit 3\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFileInfo(opener).absolutePath().toLocal8Bit() + ':' + path);
    QStringList told;
    for (const QString headword : {"chien", "chat"}) {
        select(headword);
        const QString pdf = QDir(documents).filePath(headword + ".pdf");
        w._MIDefPDF_Action();
        ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
        told << app.Str_CheminFichier + ' ' + pdf;
        EXPECT_EQ(messages, told);
    }
}

// Esc while the converter lays out the shown entry's PDF of a heavy page stops it at once: the
// progress box names the PDF while it is made, the converter is gone, no PDF is left, and the
// stop is told in plain words.
TEST_F(PdfExport, EscStopsTheShownEntrysPdfThroughItsProgressBox) {
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'chien'",
                    {QStringLiteral("<p>x").repeated(20000)});
    select("chien");
    const QString pdf = QDir(documents).filePath("chien.pdf");
    testsupport::PromptAnswers answers(std::deque<QString>{});
    QList<pid_t> converters;
    QString boxTitle;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!converters.isEmpty() || !w.GroupBoxProgression()->isVisible()) return;
        converters = runningConverters();
        if (converters.isEmpty()) return;
        boxTitle = w.GroupBoxProgression()->title();
        QTest::keyClick(w.ListeMots(), Qt::Key_Escape);
    });
    escape.start(20);
    w._MIDefPDF_Action();
    escape.stop();
    ASSERT_FALSE(converters.isEmpty()) << "the converter never ran";
    EXPECT_TRUE(boxTitle.startsWith("chien.pdf")) << qPrintable(boxTitle);
    EXPECT_TRUE(boxTitle.endsWith(app.Msg_PressESCshort)) << qPrintable(boxTitle);
    for (const pid_t pid : converters) EXPECT_TRUE(processGone(pid)) << pid;
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{});
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join('\n'));
    EXPECT_TRUE(answers.messages[0].endsWith(app.Msg_ConversionArretee)) << qPrintable(answers.messages[0]);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}

namespace {

// A whole ordinary dictionary: a suite of its own, so that its long conversion runs beside the
// others.
class PdfExportOfAWholeDictionary : public PdfExport {};

int pdfPages(const QString &pdf) {
    const QString info = QString::fromUtf8(platform::runProcess("pdfinfo", {pdf}).output);
    return QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
        .match(info)
        .captured(1)
        .toInt();
}

}  // namespace

// A dictionary of 5,000 ordinary entries (two short paragraphs each, a bold and an italic word)
// makes one PDF through the converter: its cover, its contents listing the first and the last
// entry with their pages, every entry; the progress box shows the entries counted, then the PDF
// being made.
TEST_F(PdfExportOfAWholeDictionary, FiveThousandOrdinaryEntriesMakeOnePdf) {
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < 5000; ++i)
        entries.push_back(
            {QStringLiteral("entree%1").arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("<p>Le mot %1 se dit d'une chose <b>commune</b> que l'on trouve dans "
                            "la maison, près du feu, le soir venu.</p><p>Il s'emploie aussi, par "
                            "extension, pour une <i>personne</i> qui reste chez elle.</p>")
                 .arg(i),
             "", "", 0, 1});
    openDictionaryOf(entries);
    ASSERT_EQ(w.listModel()->rowCount(), 5001);
    const QString pdfName = printing::pdfFileName(app.Dico_Titre);
    const QString pdf = QDir(documents).filePath(pdfName);
    bool dialSeen = false;
    QString convertingTitle;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.GroupBoxProgression()->isVisible()) return;
        if (w.Gauge()->isVisible())
            dialSeen = true;
        else if (convertingTitle.isEmpty() && !runningConverters().isEmpty())
            convertingTitle = w.GroupBoxProgression()->title();
    });
    watch.start(20);
    w.RunFullExportPDF();
    watch.stop();
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << qPrintable(messages.join('\n'));
    for (const QString &message : messages) EXPECT_FALSE(message.startsWith(app.Msg_PdfEntreeTropGrande));
    EXPECT_TRUE(dialSeen);
    EXPECT_TRUE(convertingTitle.startsWith(pdfName)) << qPrintable(convertingTitle);
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{pdfName});  // one PDF, no parts
    // About four entries a page, the cover's two pages and the contents' hundred or so.
    const int pages = pdfPages(pdf);
    EXPECT_GT(pages, 5000 / 8 + 50) << pages;
    EXPECT_LT(pages, 5000 + 200) << pages;
    const QString first =
        QString::fromUtf8(platform::runProcess("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).output);
    EXPECT_TRUE(first.contains(app.Dico_Auteur)) << qPrintable(first);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(app.Str_TOC));
    for (const char *word : {"entree0000", "entree2600", "entree4999"}) {
        const QRegularExpression listed(QString::fromLatin1(word) + "\\s+(\\d+)\\s*$",
                                        QRegularExpression::MultilineOption);
        const QRegularExpressionMatch inContents = listed.match(text);
        ASSERT_TRUE(inContents.hasMatch()) << word;
        EXPECT_GT(inContents.captured(1).toInt(), 2) << word;         // after the cover
        EXPECT_EQ(text.count(QString::fromLatin1(word)), 2) << word;  // the contents and the heading
    }
    EXPECT_TRUE(text.contains("Le mot 4999 se dit"));
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}

// A list just past what one PDF bears (480 entries of 210 small paragraphs: 103,000 elements) is
// offered as two PDFs and, answered Yes, makes them: each whole, with its cover, its contents and
// its footers naming it, the entries shared between them in the list's order.
TEST_F(PdfExportOfAWholeDictionary, AListPastOnePdfMakesSeveralWholePdfs) {
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < 480; ++i)
        entries.push_back({QStringLiteral("entree%1").arg(i, 4, 10, QLatin1Char('0')),
                           QStringLiteral("<p>x").repeated(210), "", "", 0, 1});
    openDictionaryOf(entries);
    const QString pdfName = printing::pdfFileName(app.Dico_Titre);
    const QStringList parts = {printing::pdfPartName(pdfName, 1), printing::pdfPartName(pdfName, 2)};
    testsupport::PromptAnswers answers({QStringLiteral("1")});  // make them: yes
    w.RunFullExportPDF();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].endsWith(parts.join('\n'))) << qPrintable(answers.questions[0]);
    QStringList made = QDir(documents).entryList(QDir::Files);
    made.sort();
    ASSERT_EQ(made, parts) << qPrintable(answers.messages.join('\n'));
    QStringList texts;
    for (const QString &part : parts) {
        SCOPED_TRACE(qPrintable(part));
        const QString pdf = QDir(documents).filePath(part);
        const QString first =
            QString::fromUtf8(platform::runProcess("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).output);
        EXPECT_TRUE(first.contains(app.Dico_Auteur)) << qPrintable(first);  // the cover
        texts << testsupport::pdfText(pdf);
        EXPECT_TRUE(texts.last().contains(app.Str_TOC));
        EXPECT_TRUE(texts.last().contains(part));  // the footer
    }
    // Each entry in one of them, the first PDF's before the second's.
    int previous = 0;
    for (const auto &e : entries) {
        const int in = texts[0].contains(e.mot) ? 0 : 1;
        EXPECT_TRUE(texts[in].contains(e.mot)) << qPrintable(e.mot);
        EXPECT_FALSE(texts[1 - in].contains(e.mot)) << qPrintable(e.mot);
        EXPECT_GE(in, previous) << qPrintable(e.mot);
        previous = in;
    }
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}
