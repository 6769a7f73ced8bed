#include "pages/definition_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "app/print_qstring.h"
#include "pages/field_limits.h"
#include "pages/parse_child.h"
#include "pages/picture_links.h"
#include "pages/script_free_copy.h"
#include "support/byte_names.h"
#include "support/test_support.h"

using namespace pages;

namespace {

PageOptions frenchOptions() {
    PageOptions o;
    o.mot = {"#FFFFFF", "#000000", "Arial", 16};
    o.def = {"#FFFFCC", "#000080", "Georgia", 14};
    o.ref = {"#FFFFFF", "#000000", "Verdana", 12};
    o.notes = {"#EEEEEE", "#333333", "Tahoma", 11};
    o.titre = "Lexique";
    o.auteur = "A. Dupont";
    o.licence = "Tous droits réservés";
    o.footer = "<p class='footer'>Lexique</p></body></html>";
    o.strAuteur = "Auteur(s) : ";  // the label with its language's colon
    o.strFichierAssocie = "Fichier associé :";
    o.strFichiersAssocies = "Fichiers associés :";
    o.htmlImageNonChargee = "L\\'image n\\'a pas pu être chargée";
    o.htmlImageInfo = "Cliquez pour agrandir";
    o.strMotAbout = "! À PROPOS DE CE DICO...";
    o.tagColours = {"#100000", "#200000", "#300000", "#400000", "#500000",
                    "#600000", "#700000", "#800000", "#900000"};
    return o;
}

Page build(const EntryRow &row, const PageOptions &o, const QString &memoNotes = {}) {
    PageInput in;
    in.row = row;
    in.values = pageValues(row, o);
    in.memoNotes = memoNotes.isEmpty() ? row.notes : memoNotes;
    in.windowWidth = 1000;
    in.listWidth = 220;
    return buildPage(in, o);
}

}  // namespace

TEST(DefinitionPage, PlainEntryBodyAndBrowserCopy) {
    const PageOptions o = frenchOptions();
    const Page p = build({42, "chat", "<b>cat</b>", "", "", std::nullopt, "", "", ""}, o);
    EXPECT_EQ(p.body,
              "<body><table width='100%' height='100%'><tr><td id='idmot' colspan='2'>chat</td></tr><tr "
              "height='100%'>"
              "<td id='iddef' colspan='2'><p><b>cat</b></p><br /></td></tr></table></body></html>");
    EXPECT_TRUE(
        p.browserCopy.endsWith("<body><table width='100%' height='100%'><tr><td id='idmot' "
                               "colspan='2'>chat</td></tr><tr height='100%'>"
                               "<td id='iddef' colspan='2'><p><b>cat</b></p><br /></td></tr></table><p "
                               "class='footer'>Lexique</p></body></html>"));
    EXPECT_FALSE(p.browserCopy.contains("highslide"));
    EXPECT_TRUE(p.head.startsWith("<!DOCTYPE html><html><head><meta charset='utf-8'>"));
    EXPECT_TRUE(p.head.contains(
        "td#iddef {padding: 5px 5px 5px 5px; vertical-align: top; background-color: #FFFFCC; color: #000080; "
        "font-family: Georgia,Arial,Helvetica,sans-serif; font-weight: normal; font-size:14px;}"));
    EXPECT_TRUE(p.head.contains("<script type='text/javascript' src='js/highslide.js'></script>"));
    EXPECT_TRUE(p.head.endsWith("<title>Lexique</title></head>"));
}

TEST(DefinitionPage, AttachmentListAndNotesRow) {
    const PageOptions o = frenchOptions();
    // Empty notes and a sound: a notes row of height 0 holding only the singular list.
    Page p = build({5, "chien", "def", "", "", 3, "", "aboie.mp3", ""}, o);
    EXPECT_TRUE(
        p.body.contains("<tr height='0%'><td id='idnotes'  colspan='2'><p><small>Fichier associé :"
                        "<br />&bull;&nbsp;aboie.mp3</small></p></td></tr>"));
    // Picture and PDF: plural caption, picture first; names are text.
    p = build({5, "chien", "def", "", "n", 3, "<x>.jpg", "", "doc.pdf"}, o);
    EXPECT_TRUE(
        p.body.contains("<p>n</p><p><small>Fichiers associés :<br />&bull;&nbsp;&lt;x&gt;.jpg"
                        "<br />&bull;&nbsp;doc.pdf</small></p>"));
    // A name past the longest headword shown whole is shown by its first characters.
    const QString huge =
        QStringLiteral("doc") + QString(3'000'000, QLatin1Char('x')) + QStringLiteral(".pdf");
    p = build({5, "chien", "def", "", "", 3, "", "", huge}, o);
    EXPECT_TRUE(p.body.contains("&bull;&nbsp;" + shownHeadword(huge) + "</small>"));
    EXPECT_LT(p.body.size(), 2000);
    const PageValues v = pageValues({5, "chien", "def", "r", "", 3, "", "", ""}, o);
    EXPECT_EQ((std::array<int, 3>{v.defHeight, v.refHeight, v.notesHeight}), (std::array<int, 3>{75, 25, 0}));
}

TEST(DefinitionPage, TagCellAndColours) {
    PageOptions o = frenchOptions();
    o.afficheTag = true;
    o.tagsEnCouleur = true;
    const Page p = build({1234, "mot", "d", "", "", 7, "", "", ""}, o);
    EXPECT_TRUE(p.body.contains(
        "<tr><td id='idmot' width='716px'>mot</td><td width='64px' align='center' "
        "valign='middle' title='Tag | ID' bgcolor='#700000'><small>7 | 1234</small></td></tr>"));
    o.afficheTag = false;
    EXPECT_TRUE(build({1234, "mot", "d", "", "", 7, "", "", ""}, o)
                    .body.contains("<td id='idmot' colspan='2'>mot</td>"));
    struct {
        qint64 option;
        const char *colour;
    } cases[] = {{0, "#FFFFFF"}, {1, "#100000"}, {2, "#300000"}, {5, "#FFFFFF"}};
    for (const auto &c : cases) {
        o.tagOptionsBG = c.option;
        EXPECT_EQ(pageValues({9, "m", "d", "", "", 12, "", "", ""}, o).tagColour, QLatin1String(c.colour));
    }
    // A NULL tag: no tag cell, caption 0.
    const PageValues nul = pageValues({9, "m", "", "", "", std::nullopt, "", "", ""}, o);
    EXPECT_TRUE(nul.tagText.isEmpty());
    EXPECT_EQ(nul.tagCaption, "0");
    EXPECT_EQ(nul.alignment, "left");  // empty definition
}

// A definition long enough to be parsed in a child gives the page a short one gives, the
// definition aside, with the footer ending the browser copy: one child for the whole page.
TEST(DefinitionPage, ALongPageIsTheShortOnesWithItsDefinition) {
    const PageOptions o = frenchOptions();
    const QString shortDef = "<b>cat</b>";
    QString longDef = "<p>zztop</p>";
    while (longDef.size() <= kParsedInProcess) longDef += "<p class=\"x\">a b</p>";
    for (const qint64 id : {qint64(42), qint64(1)}) {
        SCOPED_TRACE(id);
        const EntryRow shortRow{id, "chat", shortDef, "voir <i>chien</i>", "", std::nullopt, "", "", ""};
        EntryRow longRow = shortRow;
        longRow.def = longDef;
        const Page small = build(shortRow, o);
        const qint64 before = childrenStarted();
        const Page large = build(longRow, o);
        EXPECT_EQ(childrenStarted(), before + 1);
        // Compared whole, not printed: a page of this length would flood the report.
        EXPECT_TRUE(large.head == small.head);
        EXPECT_TRUE(large.body == QString(small.body).replace(shortDef, longDef));
        EXPECT_TRUE(large.browserCopy == QString(small.browserCopy).replace(shortDef, longDef));
        EXPECT_EQ(large.browserCopy.isEmpty(), id == 1);
        EXPECT_TRUE(large.definition == longDef);
        EXPECT_EQ(large.references, shortRow.ref);
    }
}

TEST(DefinitionPage, PropertiesRowShowsTitleBlockAndNoCopy) {
    PageOptions o = frenchOptions();
    o.titre = "Mots & <Choses>";
    o.hyperlien = true;
    const Page p = build(
        {1, "! À PROPOS DE CE DICO...", "Description", "", "68 lines of options", 2147483647, "", "", ""}, o);
    EXPECT_TRUE(p.body.contains("<td id='idmot' colspan='2'>À PROPOS DE CE DICO...</td>"));
    EXPECT_TRUE(
        p.body.contains("<p><big><strong>Mots &amp; &lt;Choses&gt;</strong></big><br />Description<br />"
                        "Auteur(s) : A. Dupont<br />Tous droits réservés</p>"));
    EXPECT_FALSE(p.body.contains("idnotes"));  // the record in the notes is never shown
    EXPECT_TRUE(p.browserCopy.isEmpty());
    EXPECT_TRUE(p.head.contains("<title>Mots &amp; &lt;Choses&gt;</title>"));
}

TEST(DefinitionPage, PictureLinkEscapesThePathAndUsesDataAddressOnlyInTheViewer) {
    const PageOptions o = frenchOptions();
    PageInput in;
    in.row = {7, "m", "d", "", "", 1, "chat.jpg", "", ""};
    in.values = pageValues(in.row, o);
    in.picture =
        Picture{"/tmp/o'brien/verbaro3temp_x_7.jpg", "width=\"120px\"", "data:image/jpg;base64,AAAA"};
    const Page p = buildPage(in, o);
    EXPECT_TRUE(
        p.body.contains("<a href='/tmp/o&#39;brien/verbaro3temp_x_7.jpg' class='highslide' "
                        "onclick='return hs.expand(this)' title=''><img width=\"120px\" "
                        "src='data:image/jpg;base64,AAAA'"));
    EXPECT_TRUE(p.body.contains("alt='L\\&#39;image n\\&#39;a pas pu être chargée' align='right'"));
    EXPECT_TRUE(p.browserCopy.contains("src='file:///tmp/o%27brien/verbaro3temp_x_7.jpg'"));
    EXPECT_TRUE(p.browserCopy.contains("title='Cliquez pour agrandir'></a>"));
}

TEST(DefinitionPage, QuizScriptCarriesAnswersSafelyAndHidesTheNotes) {
    const QString notes = "<quizz></0 3 /0></1 l'eau /1></2 a\\b /2></3 x</script>y /3></quizz>";
    const QString script = quizScript(notes);
    EXPECT_TRUE(
        script.startsWith("<script>var nbquestions = 3;var reponse = new Array(3);"
                          "reponse[0] = 'l\\'eau';reponse[1] = 'a\\\\b';reponse[2] = 'x\\x3C/script>y';"
                          "function isCheckbox (element) {"));
    EXPECT_TRUE(script.endsWith("</script>"));
    EXPECT_EQ(script.count("</script>"), 1);
    const Page p = build({3, "q", "<input name='prop1'>", "", notes, 1, "", "snd.wav", ""}, frenchOptions());
    EXPECT_TRUE(p.head.contains(script));
    EXPECT_FALSE(p.body.contains("idnotes"));
    EXPECT_FALSE(p.browserCopy.contains("<td id='idnotes'"));
    // No quiz: one marker missing, or a count of 0.
    EXPECT_TRUE(quizScript("<QUIZZ></0 2 /0>").isEmpty());
    EXPECT_TRUE(quizScript("<QUIZZ></0 0 /0></QUIZZ>").isEmpty());
}

TEST(DefinitionPage, QuizValueStartsRightAfterItsOpeningMarkerWhateverTheKeyLength) {
    struct Case {
        const char *notes, *key, *value;
    } cases[] = {
        {"</1 oui /1>", "1", "oui"},
        {"</10 dix /10>", "10", "dix"},
        {"</100 ans /100>", "100", "ans"},
        {"<QUIZZ></1000 mille fois /1000></QUIZZ>", "1000", "mille fois"},
        {"</12  deux espaces /12>", "12", " deux espaces"},  // only the marker's own space goes
        {"</1 un /1></10 dix /10>", "10", "dix"},            // "1" and "10" each find their own
        {"</1 un /1></10 dix /10>", "1", "un"},
        {"</ab texte /AB>", "AB", "texte"},  // letter case ignored
        {"</3 a\nb /3>", "3", "a\nb"},
        {"</25 /25>", "25", ""},  // markers back to back: nothing between
        {" /7></7 x", "7", ""},   // closing marker first
        {"</7 sans fin", "7", ""},
        {"sans debut /7>", "7", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetValueQuizz(c.notes, c.key), c.value) << c.notes << " / " << c.key;

    // A quiz of ten questions or more carries every answer whole.
    QString notes = "<QUIZZ></0 12 /0>";
    for (int i = 1; i <= 12; ++i) notes += QStringLiteral("</%1 r%1 /%1>").arg(i);
    const QString script = quizScript(notes + "</QUIZZ>");
    EXPECT_TRUE(script.contains("reponse[9] = 'r10';reponse[10] = 'r11';reponse[11] = 'r12';"))
        << qPrintable(script);
}

TEST(DefinitionPage, HistoryKeepsNineMostRecentWithoutDuplicates) {
    History h{};
    auto ids = [&] {
        QStringList out;
        for (const QString &s : h[0])
            if (!s.isEmpty()) out << s;
        return out;
    };
    EXPECT_TRUE(pushHistory(h, "1", "a"));
    EXPECT_FALSE(pushHistory(h, " 1 ", "a"));
    pushHistory(h, "2", "b");
    pushHistory(h, "1", "a");
    EXPECT_EQ(ids(), (QStringList{"1", "2"}));
    EXPECT_EQ(h[1][1], "b");
    for (int i = 3; i <= 11; ++i) pushHistory(h, QString::number(i), "x");
    EXPECT_EQ(ids(), (QStringList{"11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    pushHistory(h, "3", "x");  // the oldest comes back on top; nothing is lost
    EXPECT_EQ(ids(), (QStringList{"3", "11", "10", "9", "8", "7", "6", "5", "4"}));
}

TEST(DefinitionPage, HistoryRowsTakenOutAfterADeletion) {
    auto filled = [](int n) {
        History h{};
        for (int i = n; i >= 1; --i) pushHistory(h, QString::number(i), QStringLiteral("m%1").arg(i));
        return h;
    };
    auto ids = [](const History &h) {
        QStringList out;
        for (const QString &s : h[0]) out << s;
        return out.join(QLatin1Char(','));
    };
    struct Case {
        int rows;
        qint64 id;
        pages::HistoryRemoval result;
        const char *after;
    } cases[] = {
        {9, 0, pages::HistoryRemoval::Removed, "2,3,4,5,6,7,8,9,"},
        {8, 0, pages::HistoryRemoval::Removed, "2,3,4,5,6,7,8,,"},
        {2, 0, pages::HistoryRemoval::Removed, "2,,,,,,,,"},
        {5, 3, pages::HistoryRemoval::Removed, "1,2,4,5,,,,,"},
        {5, 42, pages::HistoryRemoval::Removed, "1,2,3,4,5,,,,"},
        {1, 0, pages::HistoryRemoval::Cleared, "1,,,,,,,,"},
        {1, 1, pages::HistoryRemoval::Cleared, "1,,,,,,,,"},
        {0, 0, pages::HistoryRemoval::Cleared, ",,,,,,,,"},
    };
    for (const Case &c : cases) {
        History h = filled(c.rows);
        EXPECT_EQ(pages::removeFromHistory(h, c.id), c.result) << c.rows << " " << c.id;
        EXPECT_EQ(ids(h), QString::fromLatin1(c.after)) << c.rows << " " << c.id;
    }
    History h = filled(3);
    pages::removeFromHistory(h, 2);
    EXPECT_EQ(h[1][1], "m3");  // captions move with their IDs
}

TEST(PictureLinks, AbsoluteAndRelativeRoundTrip) {
    const QString prefix = pages::dictionaryPrefix("/home/u/dicos");
    EXPECT_EQ(prefix, "file:///home/u/dicos/");
    const QString stored =
        "<img src='animaux_img/chat.jpg'><img SRC=\"http://x/y.png\"><img src=\u2018a.jpg\u2019>";
    const QString abs = pages::LiensImgEnAbsolu(stored, prefix);
    EXPECT_EQ(abs,
              "<img src='file:///home/u/dicos/animaux_img/chat.jpg'><img src=\"http://x/y.png\">"
              "<img src='file:///home/u/dicos/a.jpg\u2019>");
    EXPECT_EQ(pages::LiensImgEnAbsolu(abs, prefix), abs);  // already absolute: unchanged
    EXPECT_EQ(pages::LiensImgEnRelatif(abs, prefix),
              "<img src='animaux_img/chat.jpg'><img src=\"http://x/y.png\"><img src='a.jpg\u2019>");
    const QString local =
        pages::ImagesLocalesEnAbsolu("<img src=\"animaux_img/a.png\">", "animaux_img", "/d/");
    EXPECT_EQ(local, "<img src=\"file:///d/animaux_img/a.png\">");
    EXPECT_EQ(pages::ImagesLocalesEnRelatif(local, "animaux_img", "/d/"), "<img src=\"animaux_img/a.png\">");
    // A folder name with a quote, "#" or a space cannot end the link or its attribute.
    const QString odd =
        pages::ImagesLocalesEnAbsolu("<img src='animaux_img/a.png'>", "animaux_img", "/d/L'a #b/");
    EXPECT_EQ(odd, "<img src='file:///d/L%27a%20%23b/animaux_img/a.png'>");
    EXPECT_EQ(pages::ImagesLocalesEnRelatif(odd, "animaux_img", "/d/L'a #b/"),
              "<img src='animaux_img/a.png'>");
}

// A folder name holding what an attribute reads as a character reference ("&amp;", "&copy"
// followed by a blank, which a browser reads without its ";") still names that folder in the
// page: the address written holds no "&", reads back as the folder's path, and goes back to the
// stored form.
TEST(DefinitionPage, PictureAddressesOfFolderNamesWithReferencesNameThoseFolders) {
    for (const QString folder : {"/d/a &amp; b/", "/d/&copy x/", "/d/x&lt/"}) {
        const QString stored = "<img src=\"animaux_img/a.png\"><img src='animaux_img/b c.png'>";
        const QString local = pages::ImagesLocalesEnAbsolu(stored, "animaux_img", folder);
        EXPECT_FALSE(local.contains('&')) << qPrintable(local);
        const QString address = local.section('"', 1, 1);
        EXPECT_EQ(QUrl(address).toLocalFile(), folder + "animaux_img/a.png") << qPrintable(address);
        EXPECT_EQ(pages::ImagesLocalesEnRelatif(local, "animaux_img", folder), stored);
        const QString prefix = pages::dictionaryPrefix(folder);
        EXPECT_FALSE(prefix.contains('&')) << qPrintable(prefix);
        EXPECT_EQ(QUrl(prefix + "x.png").toLocalFile(), folder + "x.png");
        EXPECT_EQ(pages::LiensImgEnRelatif(pages::LiensImgEnAbsolu(stored, prefix), prefix), stored);
    }
}

TEST(DefinitionPage, TagColourAndPictureAlignmentCannotLeaveTheirAttribute) {
    struct Case {
        const char *colour, *alignment;
        const char *shownColour, *shownAlignment;
    } cases[] = {
        {"#12ab9F", "left", "#12ab9F", "left"},
        {"#123456", "CENTER", "#123456", "center"},
        {"red' onmouseover='alert(1)", "left' onerror='alert(1)", "#FFFFFF", "right"},
        {"#1234567", "", "#FFFFFF", "right"},
        {"#12345", "middle", "#FFFFFF", "middle"},
        {"'><script>x()</script>", "right\"><b>", "#FFFFFF", "right"},
    };
    for (const Case &c : cases) {
        PageOptions o = frenchOptions();
        o.afficheTag = o.tagsEnCouleur = true;
        o.tagColours[0] = c.colour;
        o.alignImage = c.alignment;
        EntryRow row{5, "mot", "une définition", "", "", 1, "", "", ""};
        PageInput in;
        in.row = row;
        in.values = pageValues(row, o);
        in.picture = Picture{"/tmp/p.jpg", "", ""};
        in.windowWidth = 1000;
        in.listWidth = 200;
        const Page p = buildPage(in, o);
        EXPECT_TRUE(p.body.contains(QStringLiteral("bgcolor='%1'>").arg(c.shownColour))) << c.colour;
        EXPECT_TRUE(p.body.contains(QStringLiteral("align='%1' title=").arg(c.shownAlignment)))
            << c.alignment;
        EXPECT_FALSE(p.body.contains("alert(1)") || p.body.contains("<script>") || p.body.contains("<b>"))
            << c.colour;
    }
}

TEST(PictureLinks, OnlyRelativeValuesTakeThePrefix) {
    const QString p = pages::dictionaryPrefix("/home/u/dicos");
    const struct {
        QString stored;
        QString absolute;
    } cases[] = {
        {"<img src='a_img/x.jpg'>", "<img src='" + p + "a_img/x.jpg'>"},
        {"<img src=\"data:image/png;base64,iVBO\">", "<img src=\"data:image/png;base64,iVBO\">"},
        {"<img src='file:///tmp/x.png'>", "<img src='file:///tmp/x.png'>"},
        {"<a href='mailto:a@b.c'><img src='mailto:a@b.c'></a>",
         "<a href='mailto:a@b.c'><img src='mailto:a@b.c'></a>"},
        {"<img src='https://x/y.png'><img src=\"HTTP://x/z.png\">",
         "<img src='https://x/y.png'><img src=\"HTTP://x/z.png\">"},
        {"<img src='/abs/x.png'><img src='#frag'>", "<img src='/abs/x.png'><img src='#frag'>"},
        {"<img data-src='a.png' SRC='b.png'>", "<img data-src='" + p + "a.png' src='" + p + "b.png'>"},
        {"<img src=a.png><img src = 'b.png'>", "<img src=a.png><img src = 'b.png'>"},
        {"<img src='c:x.png'><img src='\u00e9t\u00e9.png'>",
         "<img src='c:x.png'><img src='" + p + "\u00e9t\u00e9.png'>"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pages::LiensImgEnAbsolu(c.stored, p), c.absolute) << qPrintable(c.stored);
        EXPECT_EQ(pages::LiensImgEnRelatif(c.absolute, p), QString(c.stored).replace("SRC=", "src="))
            << qPrintable(c.stored);
    }
}

// A page copy for the browser names local files only in the folders a page may read: the
// pictures folder beside the dictionary, not the rest of the dictionary's folder. Each address is
// judged as the engine will open it, whatever spelling, link or byte name leads it out.
TEST(PictureLinks, CopiesNameNoLocalFileOutsideTheReadableFolders) {
    testsupport::TempFolder dir;
    testsupport::ByteNamedFiles named;
    const QString dico = dir.path();
    const QString pictures = dico + "/essai_img";
    const QString copies = dico + "/tmp";
    QDir().mkpath(pictures);
    QDir().mkpath(copies);
    testsupport::writeFile(pictures + "/a.png", "x");
    testsupport::writeFile(dico + "/secret.png", "x");
    QFile::link(dico + "/secret.png", pictures + "/lien.png");
    // A link to a folder two levels down, and a picture of the same name as the one beside the
    // dictionary: "s/../../secret.png" reaches that picture only when the link is followed first.
    QDir().mkpath(pictures + "/deep/deeper");
    QFile::link(pictures + "/deep/deeper", pictures + "/s");
    testsupport::writeFile(pictures + "/secret.png", "x");
    testsupport::writeFile(pictures + "/%2e%2e/secret.png", "x");  // a folder named so
    testsupport::writeFile(copies + "/verbaro3temp_1.jpg", "x");
    testsupport::writeFile(copies + "/x.png", "x");
    // Names that are no UTF-8 text: links leading out, to the root and to the dictionary's folder,
    // and a picture of the pictures folder.
    named.link(pictures, "\xff", "/");
    named.link(pictures, "\xc3\x28", dico);
    named.file(pictures, "\xfe.png", "x");
    const QStringList readable{pictures, copies};
    const QString inside = QUrl::fromLocalFile(pictures + "/a.png").toString();
    const QString beside = QUrl::fromLocalFile(dico + "/secret.png").toString();
    const QString folder = QUrl::fromLocalFile(pictures).toString();
    const struct {
        QString html;
        QStringList kept;  // the src values the copy keeps, in order
    } cases[] = {
        {"<img src='" + inside + "'>", {inside}},
        {"<img src='" + beside + "'>", {}},
        {"<img SRC = \"" + beside + "\" alt='x'>", {}},
        {"<img src=" + beside + " alt=x>", {}},
        // The word after an unquoted value does not become the address.
        {"<img src=" + beside + " " + beside + ">", {}},
        {"<img data-src='" + dico + "/secret.png'>", {}},
        {"<img src='" + pictures + "/a.png'><img src='" + pictures + "/../secret.png'>",
         {pictures + "/a.png"}},
        {"<img src='" + pictures + "/lien.png'>", {}},  // a link leading out
        {"<img src='verbaro3temp_1.jpg'><img src='../secret.png'>",
         {"verbaro3temp_1.jpg"}},  // relative: from the copy's folder
        {"<img src='" + pictures + "/&#46;&#46;/secret.png'><img src='" + pictures + "\\..\\secret.png'>",
         {}},
        {"<img src='fil&#101;:///etc/passwd'>", {}},
        {"<img src='file://serveur/x.png'>", {}},
        // A picture in data: stays; a web picture would be fetched from outside.
        {"<img src='data:image/png;base64,iVBO'><img src='https://x/y.png?a=1&amp;b=2'>",
         {"data:image/png;base64,iVBO"}},
        // A base element would make relative values resolve elsewhere than they were judged.
        {"<base href='file:///home/'><img src='x.png'>", {"x.png"}},
        {"<p>src</p>", {}},
        // An unquoted value ends at an ASCII blank only: other spaces are part of the address.
        {"<img src=" + inside + "\u00a0/../../secret.png alt=x>", {}},
        {"<img src=" + inside + "\u3000/../../secret.png><img src=" + inside + "\u2003/../../secret.png>",
         {}},
        {"<img src=" + inside + "\f/../../secret.png>", {inside}},
        {"<img src\f=\n" + beside + ">", {}},
        // The address the browser loads: dot segments, encoded or not, go before links are followed.
        {"<img src='" + folder + "/s/../../secret.png'>", {}},
        {"<img src='" + folder + "/%2e%2e/secret.png'><img src='" + folder + "/.%2E/secret.png'>", {}},
        {"<img src='" + folder + "/%252e%252e/secret.png'>", {folder + "/%252e%252e/secret.png"}},
        // The file the browser opens is named by the address's bytes, not by the text they make.
        {"<img src='" + folder + "/%FF" + dico + "/secret.png'><img src='" + folder + "/%C3%28/secret.png'>",
         {}},
        {"<img src=\"" + folder + "/%FF/etc/passwd\"><img src=" + folder + "/%ff" + dico + "/secret.png>",
         {}},
        {"<img src='../essai_img/%FF" + dico + "/secret.png'>", {}},  // relative to the copy
        {"<img src='" + folder + "/%FE.png'>", {folder + "/%FE.png"}},
        // A file that is not there cannot be judged: it is left out.
        {"<img src='" + folder + "/manque.png'><img src='manque.jpg'>", {}},
    };
    static const QRegularExpression source(QStringLiteral("\\ssrc=\"([^\"]*)\""));
    for (const auto &c : cases) {
        const QString copy = pages::clearedPage(c.html, {readable, copies});
        QStringList kept;
        for (const QRegularExpressionMatch &m : source.globalMatch(copy))
            kept << m.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&"));
        EXPECT_EQ(kept, c.kept) << qPrintable(c.html) << "\n" << qPrintable(copy);
        EXPECT_FALSE(copy.contains(QLatin1String("<base"), Qt::CaseInsensitive)) << qPrintable(copy);
    }
}

// The largest field the program shows and edits, stated: at the limit a field is laid out, past
// it the entry is told too large, whichever of its three fields passes it.
TEST(FieldLimits, AFieldIsTooLargeOnlyPastTheLimit) {
    EXPECT_EQ(kLargestShownField, 2'000'000);
    const QString at(kLargestShownField, QLatin1Char('a'));
    const QString past = at + QLatin1Char('a');
    EXPECT_FALSE(fieldTooLarge(at, at, at));
    EXPECT_TRUE(fieldTooLarge(past, {}, {}));
    EXPECT_TRUE(fieldTooLarge({}, past, {}));
    EXPECT_TRUE(fieldTooLarge({}, {}, past));
    EntryRow row;
    row.notes = past;
    EXPECT_TRUE(fieldTooLarge(row));
}

// The longest headword shown whole, stated: past it the headword is shown by its first
// characters, counted as the text fields count them whichever form (text or UTF-8) it is read in.
TEST(FieldLimits, AHeadwordPastTheLimitIsShownShortened) {
    EXPECT_EQ(kLargestShownHeadword, 100'000);
    const QString pair = QString::fromUcs4(U"\U0001F600");  // two units, four bytes
    const QString e = QStringLiteral("\u00E9");             // one unit, two bytes
    const struct {
        QString mot;
        bool tooLarge;
    } cases[] = {
        {QString(kLargestShownHeadword, QLatin1Char('a')), false},
        {QString(kLargestShownHeadword + 1, QLatin1Char('a')), true},
        {QString(kLargestShownHeadword, e[0]), false},  // twice as many bytes as the limit
        {QString(kLargestShownHeadword + 1, e[0]), true},
        {pair.repeated(kLargestShownHeadword / 2), false},  // four times as many bytes
        {pair.repeated(kLargestShownHeadword / 2) + QLatin1Char('a'), true},
        {QLatin1Char('a') + pair.repeated(kLargestShownHeadword / 2), true},  // the cut falls inside a pair
        {QStringLiteral("mot") + QString(15'000'000, QLatin1Char('m')), true},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mot.size());
        const QByteArray utf8 = c.mot.toUtf8();
        EXPECT_EQ(headwordTooLarge(c.mot), c.tooLarge);
        EXPECT_EQ(headwordTooLarge(QByteArrayView(utf8)), c.tooLarge);
        const QString shown = shownHeadword(c.mot);
        EXPECT_EQ(shownHeadword(QByteArrayView(utf8)), shown);
        if (!c.tooLarge) {
            EXPECT_EQ(shown, c.mot);
            continue;
        }
        EXPECT_LE(shown.size(), kShortenedHeadword + 1);
        EXPECT_GE(shown.size(), kShortenedHeadword);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_TRUE(c.mot.startsWith(shown.chopped(1)));
        EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    }
    // Bytes that are not UTF-8 count as the characters they decode to.
    const QByteArray malformed(kLargestShownHeadword + 1, char(0x80));
    EXPECT_TRUE(headwordTooLarge(QByteArrayView(malformed)));
    EXPECT_EQ(shownHeadword(QByteArrayView(malformed)), shownHeadword(QString::fromUtf8(malformed)));
    EntryRow row;
    row.mot = QString(kLargestShownHeadword + 1, QLatin1Char('a'));
    EXPECT_EQ(oversize(row), Oversize::Headword);
    EXPECT_TRUE(fieldTooLarge(row));
    row.def = QString(kLargestShownField + 1, QLatin1Char('a'));
    EXPECT_EQ(oversize(row), Oversize::Field);  // the field's limit is told first
    row.mot.clear();
    row.def.clear();
    EXPECT_EQ(oversize(row), Oversize::None);
}
