#include "pages/script_free_copy.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "pages/hostile_pages.h"

using namespace pages;

TEST(ScriptFreeCopy, HostileDefinitionsLoseTheirScriptsAndKeepWhatTheyShow) {
    for (const hostile::Page &page : hostile::kPages) {
        const QString out = withoutScripts(QString::fromUtf8(page.html));
        if (*page.gone) {
            EXPECT_FALSE(out.contains(QLatin1String(page.gone), Qt::CaseInsensitive))
                << page.name << ": " << qPrintable(out);
        }
        EXPECT_TRUE(out.contains(QLatin1String(page.kept))) << page.name << ": " << qPrintable(out);
        // What is left holds nothing more to remove.
        EXPECT_EQ(withoutScripts(out), out) << page.name;
    }
}

// A page without scripts keeps its bytes: markup the parser would rewrite (unclosed and
// misnested tags, references, comments, styles, file and data pictures, links) included.
TEST(ScriptFreeCopy, PagesWithoutScriptsStayByteForByte) {
    const char *pages[] = {
        "<!DOCTYPE html><html><head><meta charset='utf-8'><META HTTP-EQUIV='Pragma' CONTENT='no-cache'>"
        "<style type='text/css'>a {color : black;} td#idmot::after {content: '<script>';}</style></head>"
        "<body><table width='100%'><tr><td id='idmot'>mot<hr /></td></tr><tr><td><p><p>Déf &amp; &sim;"
        "<img src='file:///tmp/a%20b/Lexique_img/article.svg' alt='Schéma d&#39;un article' /></p></td></tr>"
        "</table><!-- note --><a href='#12'>lien</a> <a href='ext:https://example.org/'>web</a>"
        "<img src='data:image/png;base64,iVBORw0KGgo='><b><i>x</b></i><p class='online' title='javascript'>z"
        "</body></html>",
        "texte sans balise < 3 && 4 > 2",
        "",
    };
    for (const char *page : pages)
        EXPECT_EQ(withoutScripts(QString::fromUtf8(page)), QString::fromUtf8(page));
}

TEST(ScriptFreeCopy, ThePolicyComesFirstInTheHeadAndAllowsOnlyTheCopysOwnScript) {
    const QString meta = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"");
    struct Case {
        const char *page, *before;
    } cases[] = {
        {"<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>x</body></html>",
         "<!DOCTYPE html><html><head>"},
        {"<!-- c -->\n<!doctype html><p>x", "<!-- c -->\n<!doctype html>"},
        {"<p>x</p>", ""},
        {"<html><head><script>top.ran=1</script><HEAD id=h><title>t</title></head>", "<html><head>"},
    };
    for (const Case &c : cases) {
        const QString out = scriptFreeCopy(QString::fromUtf8(c.page));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.before) + meta)) << qPrintable(out);
        EXPECT_EQ(out.count(meta), 1) << qPrintable(out);
    }
    const QString none = scriptFreePolicy();
    for (const char *rule : {"default-src 'none'", "script-src 'none'", "connect-src 'none'",
                             "object-src 'none'", "frame-src 'none'", "form-action 'none'", "base-uri 'none'",
                             "img-src file: data:", "style-src 'unsafe-inline' file: data:"})
        EXPECT_TRUE(none.contains(QLatin1String(rule))) << rule;
    const QString print = scriptFreePolicy(QStringLiteral("window.print();"));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash("window.print();", QCryptographicHash::Sha256).toBase64());
    EXPECT_TRUE(print.contains(QStringLiteral("script-src 'sha256-") + hash + QStringLiteral("';")))
        << qPrintable(print);
}
