// Pictures kept in the dictionary's pictures folder, shown inside a definition: the delivered
// sample dictionary opened as the program opens it, its "article" entry read back from the real
// viewer (the picture decoded), and the browser and print copies pointing at files that exist.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "platform/file_url.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"
#include "support/dictionary_fixture.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

// The sample dictionary made from its source beside its pictures folder, in a folder whose
// name holds a blank and an accent, as a user's folder may.
QString makeSample(const QString &parent, const QString &name = QStringLiteral("Mes dicos é")) {
    const QString folder = QDir(parent).filePath(name);
    QDir().mkpath(folder + QStringLiteral("/Lexique_img"));
    const QDir source(testsupport::sourceDir() + QStringLiteral("/resources/sample"));
    const QJsonObject json =
        QJsonDocument::fromJson(
            testsupport::fileText(source.filePath(QStringLiteral("lexique.json"))).toUtf8())
            .object();
    std::vector<dico::EntryValues> entries;
    for (const QJsonValue &v : json.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        entries.push_back(
            {e.value(QStringLiteral("mot")).toString(), e.value(QStringLiteral("def")).toString(),
             e.value(QStringLiteral("ref")).toString(), e.value(QStringLiteral("notes")).toString(),
             e.value(QStringLiteral("tag")).toInteger(), e.value(QStringLiteral("visible")).toInteger(1)});
    }
    for (const QString &name : QDir(source.filePath(QStringLiteral("Lexique_img"))).entryList(QDir::Files))
        QFile::copy(source.filePath(QStringLiteral("Lexique_img/") + name),
                    folder + QStringLiteral("/Lexique_img/") + name);
    return testsupport::makeDictionary(folder, QStringLiteral("Lexique.dico"), entries);
}

// Every src address of the img tags of a page.
QStringList pictureAddresses(const QString &html) {
    QStringList out;
    static const QRegularExpression src(QStringLiteral("<img[^>]*\\ssrc=['\"]([^'\"]*)['\"]"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = src.globalMatch(html); it.hasNext();) out << it.next().captured(1);
    return out;
}

class SamplePictures : public ::testing::Test {
protected:
    void SetUp() override {
        path = makeSample(folder.path());
        ASSERT_FALSE(path.isEmpty());
        app.Session = QStringLiteral("pic%1").arg(++run);
        QString box;
        w = testsupport::windowOpening(path, &box);
        ASSERT_TRUE(app.DB) << qPrintable(box);
    }

    // Shows the entry as a click in the list does, and waits until the viewer has the page.
    bool show(const QString &headword) { return testsupport::clickEntry(*w, app, headword); }

    static QVariant js(platform::HTMLViewer *viewer, const QString &script) {
        return testsupport::scriptValue(viewer, script);
    }

    // Waits until every picture of the viewer's page is decoded or failed.
    void waitForPictures(platform::HTMLViewer *viewer) {
        EXPECT_TRUE(waitUntil(
            [&] { return js(viewer, "Array.from(document.images).every(i => i.complete)").toBool(); }));
    }

    static inline int run = 0;
    testsupport::TempFolder folder;
    Verbaro app;
    QString path;
    std::unique_ptr<frmmain> w;
};

}  // namespace

TEST_F(SamplePictures, PictureOfTheDefinitionShowsInTheViewer) {
    struct Case {
        const char *headword, *picture, *alt;
    } cases[] = {
        {"article", "article.svg", "Schéma d'un article"},
        {"dictionnaire", "etymologie.svg", "Étymologie de dictionnaire"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(show(QString::fromUtf8(c.headword))) << c.headword;
        waitForPictures(w->HTMLDef());
        EXPECT_EQ(js(w->HTMLDef(), "document.images.length").toInt(), 1) << c.headword;
        EXPECT_GT(js(w->HTMLDef(), "document.images[0].naturalWidth").toInt(), 0) << c.headword;
        EXPECT_TRUE(js(w->HTMLDef(), "document.images[0].src")
                        .toString()
                        .endsWith(QStringLiteral("/Lexique_img/") + QString::fromUtf8(c.picture)))
            << c.headword;
        EXPECT_EQ(js(w->HTMLDef(), "document.images[0].alt").toString(), QString::fromUtf8(c.alt))
            << c.headword;
    }
}

// In a folder whose name a page would read as holding a character reference, the pictures
// show in the viewer and in the browser copy, and the editing field goes back to the stored form.
TEST_F(SamplePictures, PicturesShowFromFoldersNamedWithReferences) {
    for (const QString name : {"dicos &amp; co", "&copy dicos"}) {
        testsupport::TempFolder parent;
        const QString sample = makeSample(parent.path(), name);
        ASSERT_FALSE(sample.isEmpty());
        QString box;
        w.reset();
        app.Session = QStringLiteral("pic%1").arg(++run);
        w = testsupport::windowOpening(sample, &box);
        ASSERT_TRUE(app.DB) << qPrintable(box);
        ASSERT_TRUE(show(QStringLiteral("article"))) << qPrintable(name);
        w->writePageCopies();  // as the browser and print commands write them
        waitForPictures(w->HTMLDef());
        EXPECT_GT(js(w->HTMLDef(), "document.images[0].naturalWidth").toInt(), 0) << qPrintable(name);
        const QString stored = app.DB->scalar("SELECT def FROM Verbaro WHERE mot = 'article'").toString();
        EXPECT_EQ(w->ImagesLocalesEnRelatif(w->ImagesLocalesEnAbsolu(stored)), stored) << qPrintable(name);

        platform::HTMLViewer viewer;
        viewer.setReadableFolders({QFileInfo(sample).absolutePath()});
        viewer.resize(800, 600);
        viewer.show();
        QSignalSpy loaded(&viewer, &platform::HTMLViewer::documentComplete);
        viewer.loadFile(
            platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("html"), app.CurrentID)));
        ASSERT_TRUE(loaded.wait(20000));
        waitForPictures(&viewer);
        EXPECT_GT(js(&viewer, "document.images[0].naturalWidth").toInt(), 0) << qPrintable(name);
        w.reset();
    }
}

TEST_F(SamplePictures, BrowserAndPrintCopiesPointAtThePictureFile) {
    ASSERT_TRUE(show(QStringLiteral("article")));
    w->writePageCopies();
    const qint64 id = app.CurrentID;
    const QString expected =
        QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("Lexique_img/article.svg"));
    const QString copies[] = {
        platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("html"), id)),
        platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("htm"), id)),
        platform::tempFilePath(Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), id)),
    };
    for (const QString &copy : copies) {
        const QStringList addresses = pictureAddresses(testsupport::fileText(copy));
        ASSERT_EQ(addresses.size(), 1) << qPrintable(copy);
        const QUrl url(addresses.first());
        EXPECT_EQ(url.scheme(), QStringLiteral("file")) << qPrintable(addresses.first());
        EXPECT_EQ(url.toLocalFile(), expected) << qPrintable(addresses.first());
    }

    // Opened as a browser opens it, the browser copy shows the picture.
    platform::HTMLViewer viewer;
    viewer.setReadableFolders({QFileInfo(path).absolutePath()});  // a browser reads any local file
    viewer.resize(800, 600);
    viewer.show();
    QSignalSpy loaded(&viewer, &platform::HTMLViewer::documentComplete);
    viewer.loadFile(copies[0]);
    ASSERT_TRUE(loaded.wait(20000));
    waitForPictures(&viewer);
    EXPECT_GT(js(&viewer, "document.images[0].naturalWidth").toInt(), 0);
}

TEST_F(SamplePictures, EditingFieldsHoldAbsoluteLinksThatGoBackToTheStoredForm) {
    ASSERT_TRUE(show(QStringLiteral("article")));
    const QString stored = app.DB->scalar("SELECT def FROM Verbaro WHERE mot = 'article'").toString();
    // The folder's address, its blank and accent encoded as in every address the program makes.
    const QString prefix = platform::folderUrl(QFileInfo(path).absolutePath());
    EXPECT_TRUE(prefix.contains(QStringLiteral("%20"))) << qPrintable(prefix);
    const QString field = w->MemoDef()->toPlainText();
    EXPECT_TRUE(field.contains(QStringLiteral("src='") + prefix + QStringLiteral("Lexique_img/article.svg'")))
        << qPrintable(field);
    EXPECT_EQ(w->LiensImgEnRelatif(w->LiensImgEnAbsolu(stored)), stored);
    EXPECT_EQ(w->ImagesLocalesEnRelatif(w->ImagesLocalesEnAbsolu(stored)), stored);
    EXPECT_TRUE(
        w->ImagesLocalesEnAbsolu(stored).contains(prefix + QStringLiteral("Lexique_img/article.svg")));
    // Web pictures are left as they are.
    const QString web = QStringLiteral("<img src='https://example.org/a.png'>");
    EXPECT_EQ(w->LiensImgEnAbsolu(web), web);
    EXPECT_EQ(w->ImagesLocalesEnAbsolu(web), web);
}

// The printable page of "article" as the program writes it when it is asked for: the style
// sheet, then the table of the headword over its rule, the definition with its picture, and the
// references and notes under the dictionary's own captions; the print page ends with the
// dictionary's footer and the print script.
TEST_F(SamplePictures, PrintablePageOfArticleFollowsTheEntryTable) {
    app.Dico_StrRef = QStringLiteral("voir aussi");
    app.Dico_StrNotes = QStringLiteral("remarque & note");
    ASSERT_TRUE(show(QStringLiteral("article")));
    w->writePageCopies();
    const qint64 id = app.CurrentID;
    const QString prefix = platform::folderUrl(QFileInfo(path).absolutePath());
    const QString pdfSource =
        testsupport::fileText(platform::tempFilePath(Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), id)));
    const QString print =
        testsupport::fileText(platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("htm"), id)));
    // (the copies are written out from the page's parse: the policy comes first in the head,
    // attributes in double quotes, references as the characters they stand for)
    const QString pieces[] = {
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">",
        "<style type=\"text/css\">a {text-decoration: none; color : black;}a:hover {color : blue;}"
        ".tab {margin-left: 3em;}img { page-break-inside: avoid; }",
        "table, tr, td, th, tbody, thead, tfoot, td div {page-break-inside: avoid !important;}"
        "img#imgdef, img.imgdef {border: 0px; border-radius: 5px; padding: 3px; float: right; "
        "padding-left: 8px}td#idmot, td.idmot {vertical-align: middle; color: black; font-family: " +
            app.Dico_MotFontName + ",Arial,Helvetica,sans-serif; font-weight: bold; font-size:" +
            QString::number(app.Dico_MotFontSize) + "px;}td#iddef, td.iddef {text-align: justify;",
        "div.breakafter {page-break-after: always;}</style></head><body>"
        "<table width=\"100%\" height=\"100%\"><tbody><tr><td id=\"idmot\">article<hr></td></tr>"
        "<tr><td id=\"iddef\"><p></p><p>Ensemble des informations",
        "<img src=\"" + prefix +
            "Lexique_img/article.svg\" alt=\"Schéma d'un article\"></p>"
            "<p></p><br></td></tr>",
        "<tr><td id=\"idref\"><br>∼&nbsp;voir aussi&nbsp;∼<p>Voir aussi : entrée, vedette, "
        "microstructure</p></td></tr>",
        "<tr><td id=\"idnotes\"><br>≡&nbsp;Remarque &amp; note&nbsp;≡<p>Le schéma ci-dessus "
        "montre les parties d'un article type.</p></td></tr></tbody></table>",
    };
    for (const QString &page : {pdfSource, print}) {
        qsizetype at = 0;
        for (const QString &piece : pieces) {
            const qsizetype found = page.indexOf(piece, at);
            EXPECT_GE(found, at) << qPrintable(piece) << "\nin\n" << qPrintable(page);
            if (found >= 0) at = found + piece.size();
        }
        EXPECT_FALSE(page.contains("hrmot")) << qPrintable(page);
        EXPECT_FALSE(page.contains("h1 {")) << qPrintable(page);
    }
    EXPECT_TRUE(pdfSource.trimmed().endsWith("</table></body></html>"));
    EXPECT_TRUE(print.contains("Verbaro</a></small></div></body></html>")) << qPrintable(print);
    EXPECT_TRUE(
        print.trimmed().endsWith("</body></html><script type='text/javascript'>window.print();</script>"));
}

// A pictures folder that is a link, to the root or to the dictionary's own folder, lets a page
// read no picture through it nor beside it: the entry's own picture no more than a stranger's.
// The user is told once, as the dictionary opens, naming the folder.
TEST(LinkedPicturesFolder, APageReadsNoPictureThroughTheLink) {
    static int run = 0;
    testsupport::TempFolder outside;
    const QString secret = outside.file("secret.png");
    QImage red(88, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(secret));
    for (const char *target : {"/", "."}) {
        testsupport::TempFolder folder;
        const QString dicoFolder = folder.file("Dicos");
        QDir().mkpath(dicoFolder + "/Private_img");
        ASSERT_TRUE(red.save(dicoFolder + "/Private_img/photo.png"));
        // Through the link, the secret picture and the other dictionary's photo; straight, the same.
        const QString far = outside.path().mid(1) + "/secret.png";
        const QString def = "<img src='Lexique_img/" + far +
                            "'><img src='Lexique_img/Private_img/photo.png'>" + "<img src='" +
                            platform::fileUrl(secret) + "'><img src='" +
                            platform::fileUrl(dicoFolder + "/Private_img/photo.png") + "'>";
        const QString path =
            testsupport::makeDictionary(dicoFolder, "Lexique.dico", {{"piege", def, "", "", 0, 1}});
        ASSERT_TRUE(QFile::link(QString::fromUtf8(target), dicoFolder + "/Lexique_img"));

        Verbaro app;
        i18n::SwitchLanguage(app, 2);
        app.Session = QStringLiteral("lnk%1").arg(++run);
        testsupport::BoxReader boxes;
        auto w = std::make_unique<frmmain>();
        w->resize(1000, 700);
        w->show();
        w->OpenThisOne(path, QString(), false);
        ASSERT_TRUE(app.DB) << target;
        EXPECT_EQ(boxes.count, 1) << target;
        EXPECT_TRUE(boxes.text.contains(app.Msg_DossierImagesLien)) << qPrintable(boxes.text);
        EXPECT_TRUE(boxes.text.contains(QDir::toNativeSeparators(dicoFolder + "/Lexique_img")))
            << qPrintable(boxes.text);
        EXPECT_FALSE(app.Msg_DossierImagesLien.isEmpty());

        ASSERT_TRUE(testsupport::clickEntry(*w, app, "piege")) << target;
        w->writePageCopies();
        EXPECT_TRUE(waitUntil([&] {
            return testsupport::scriptValue(w->HTMLDef(),
                                            "Array.from(document.images).every(i => i.complete)")
                .toBool();
        }));
        EXPECT_EQ(testsupport::scriptValue(w->HTMLDef(), "document.images.length").toInt(), 4) << target;
        // Each picture drawn into a canvas: nothing to draw, nothing to read.
        const QVariant read = testsupport::scriptValue(
            w->HTMLDef(),
            "(function () { var out = []; for (const i of document.images) {"
            " var c = document.createElement('canvas'); c.width = c.height = 4;"
            " var x = c.getContext('2d'); try { x.drawImage(i, 0, 0); } catch (e) {}"
            " var p; try { p = x.getImageData(0, 0, 1, 1).data.join(','); } catch (e) { p = 'tainted'; }"
            " out.push(i.naturalWidth + ':' + p); } return out.join(' '); })()");
        EXPECT_EQ(read.toString(), QStringLiteral("0:0,0,0,0 0:0,0,0,0 0:0,0,0,0 0:0,0,0,0")) << target;
        // Nor do the copies name them.
        for (const QString &copy :
             {Verbaro::AssigneTempName("html", app.CurrentID), Verbaro::AssigneTempName("htm", app.CurrentID),
              Verbaro::AssigneTempHtmlPdf("htm", app.CurrentID)}) {
            const QString text = testsupport::fileText(platform::tempFilePath(copy));
            EXPECT_FALSE(text.contains("secret.png")) << qPrintable(copy) << qPrintable(text);
            EXPECT_FALSE(text.contains("photo.png")) << qPrintable(copy) << qPrintable(text);
        }
        w.reset();
    }
}
