// Links between entries in the real definition viewer: a click on an entry link shows that
// entry, outside addresses reach the desktop's browser only as web addresses, Esc and the
// reload button rebuild the page, the find marks a word, and entry links take their colours.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "dictionary/entries/entry_rows.h"
#include "dictionary/entries/entry_save.h"
#include "links/kept_linker.h"
#include "links/logic/outside_address.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "support/address_catcher.h"
#include "support/during_transaction.h"
#include "support/held_answers.h"
#include "support/modal_script.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

// Receives what the program hands to the desktop's browser.
class BrowserCatcher : public testsupport::AddressCatcher {
public:
    BrowserCatcher()
        : AddressCatcher({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                          QStringLiteral("smb"), QStringLiteral("ext"), QStringLiteral("exts")}) {}
};

class EntryLinksWindow : public testsupport::ViewerWindowTest {
protected:
    void SetUp() override {
        openDictionaryFile(
            QStringLiteral("liens.dico"),
            {{"chat",
              "<p>Le chat voit le chien.</p><p>Voir <a href='https://example.org/web'>web</a>, "
              "<a href='ext://example.org/e'>ext</a>, <a href='file:///etc/hostname'>fichier</a>, "
              "<a href='smb://serveur/x'>smb</a>. Le Chat dort.</p>",
              "", "", 0, 1},
             {"chien", "Un chien suit le chat.", "", "", 0, 1},
             {"souris", "Une souris.", "", "", 0, 1}});
        app.Dico_Hyperlien = true;
        app.ChoixDefSansClic = true;
        w.AssigneIdlinkColors();
        // The user's inputs are timed by a clock of the test's own: what counts as soon after
        // an input never depends on how fast this machine is.
        w.HTMLDef()->setInputClock([this] { return now; });
        showWindow();
        ASSERT_TRUE(showEntry("chat"));
    }

    QToolButton *button(const char *name) { return qobject_cast<QToolButton *>(w.controlNamed(name)); }

    // The entry links of the shown page, "word=ID" in page order.
    QStringList pageLinks() {
        return js("Array.from(document.querySelectorAll('#iddef a#idlink')).map(a => a.textContent + '=' + "
                  "a.getAttribute('href').slice(1)).join('|')")
            .toString()
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }
    QString link(const QString &word) { return word + "=" + QString::number(idOf(word)); }
    static dico::EntryDraft draft(const QString &headword, bool visible = true) {
        dico::EntryDraft d;
        d.headword = headword;
        d.def = QStringLiteral("Un mot.");
        d.tag = QStringLiteral("0");
        d.visible = visible;
        return d;
    }

    // A click with the mouse, the pointer first moved over the spot, as a user does.
    void clickAt(const QPoint &at) {
        QWidget *view = w.HTMLDef();
        QWindow *window = view->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint spot = view->mapTo(view->window(), at);
        QSignalSpy status(w.HTMLDef(), &platform::HTMLViewer::statusChanged);
        ASSERT_EQ(view->window()->childAt(spot)->parentWidget(), view) << "the viewer is covered";
        const bool hovered = waitUntil(
            [&] {
                QTest::mouseMove(window, spot + QPoint(1, 0));
                QTest::mouseMove(window, spot);
                return !status.isEmpty() && !status.last().at(0).toString().isEmpty();
            },
            3000);
        ASSERT_TRUE(hovered) << "nothing under the pointer at " << spot.x() << "," << spot.y();
        QTest::mouseClick(window, Qt::LeftButton, {}, spot);
    }

    // Runs `activate`, waits until the page has handed a link over, then lets the program
    // handle it (it is handled after the engine's callback).
    void whenHandedOver(const std::function<void()> &activate) {
        QSignalSpy handed(w.HTMLDef(), &platform::HTMLViewer::linkClicked);
        activate();
        ASSERT_TRUE(waitUntil([&] { return !handed.isEmpty(); }));
        QCoreApplication::sendPostedEvents();
    }

    qint64 now = 1000;            // the input clock, in ms
    testsupport::HoldClock hold;  // the clock of the question's hold, stepped by the test
};

}  // namespace

TEST_F(EntryLinksWindow, AClickOnAnEntryLinkShowsThatEntry) {
    const qint64 chien = idOf("chien");
    // The shown entry's words are links, the page's own links and markup untouched.
    EXPECT_EQ(js("document.querySelectorAll('a#idlink').length").toInt(), 1);
    EXPECT_EQ(js("document.querySelector('a#idlink').getAttribute('href')").toString(),
              "#" + QString::number(chien));
    EXPECT_EQ(js("document.querySelector('a#idlink').title").toString(), app.Title_SimpleClic);
    EXPECT_EQ(js("document.querySelectorAll('#iddef a').length").toInt(), 5);
    // The links take the headword's colour (a new dictionary's colours: 800080 on d6e3f5).
    EXPECT_EQ(w.idlink_FontColor, app.Dico_MotFontColor);
    EXPECT_EQ(w.idlink_BGColor, app.Dico_MotBackGround);
    EXPECT_EQ(js("getComputedStyle(document.querySelector('a#idlink')).color").toString(),
              "rgb(128, 0, 128)");

    // A search narrowed the list: following the link brings back the whole list.
    w.ChampChercher()->setText(QStringLiteral("ch"));
    const QPoint at = centreOf("a#idlink");
    ASSERT_GE(at.x(), 0);
    ASSERT_TRUE(waitForPage([&] { clickAt(at); }));
    ASSERT_TRUE(waitUntil([&] { return shownHeadword() == "chien"; }));
    EXPECT_EQ(app.CurrentID, chien);
    EXPECT_TRUE(app.ChoixDefSansClic);
    EXPECT_TRUE(w.ChampChercher()->text().isEmpty());
    EXPECT_EQ(w.listModel()->rowCount(), 4);
    // chien's page links back to chat.
    EXPECT_EQ(js("document.querySelector('a#idlink').getAttribute('href')").toString(),
              "#" + QString::number(idOf("chat")));

    // That link activated from the keyboard, the pointer left where the click was: chat is
    // shown, not the entry the click followed.
    ASSERT_TRUE(
        js("document.querySelector('a#idlink').focus(); document.activeElement.id == 'idlink'").toBool());
    ASSERT_TRUE(waitForPage([&] { QTest::keyClick(w.HTMLDef()->focusProxy(), Qt::Key_Return); }));
    EXPECT_TRUE(waitUntil([&] { return shownHeadword() == "chat"; }));
    EXPECT_EQ(app.CurrentID, idOf("chat"));
}

// The links of a page follow the entries as they are when it is shown: entries added, renamed,
// hidden and deleted since the last page, the dictionary's link options and the editor mode.
TEST_F(EntryLinksWindow, EachPageLinksTheEntriesAsTheyAreNow) {
    platform::Database &db = *app.DB;
    const qint64 chien = idOf("chien");
    const struct {
        const char *name;
        std::function<void()> change;
        QStringList linked;  // the words linked on chat's page, each to the entry it spells
    } steps[] = {
        {"as opened", [] {}, {"chien"}},
        {"an entry added",
         [&] { ASSERT_TRUE(dico::insertEntry(db, draft("dort"), 1).stored()); },
         {"chien", "dort"}},
        {"another added, hidden",
         [&] { ASSERT_TRUE(dico::insertEntry(db, draft("voit", false), 1).stored()); },
         {"chien", "dort"}},
        {"hidden entries link in editor mode", [&] { app.Redacteur = true; }, {"voit", "chien", "dort"}},
        {"out of editor mode", [&] { app.Redacteur = false; }, {"chien", "dort"}},
        {"a headword changed",
         [&] { ASSERT_TRUE(dico::updateEntry(db, idOf("dort"), draft("Voir"), 1).stored()); },
         {"chien", "Voir"}},
        {"an entry hidden",
         [&] { ASSERT_TRUE(dico::updateEntry(db, chien, draft("chien", false), 1).stored()); },
         {"Voir"}},
        {"an entry deleted", [&] { ASSERT_TRUE(dico::deleteEntry(db, idOf("Voir"))); }, {}},
        {"shown again",
         [&] { ASSERT_TRUE(dico::updateEntry(db, chien, draft("chien", true), 1).stored()); },
         {"chien"}},
        {"a longer shortest headword", [&] { app.Dico_MinHyperlink = 6; }, {}},
        {"a shorter one", [&] { app.Dico_MinHyperlink = 4; }, {"chien"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Another page first, as a user moving about does.
        ASSERT_TRUE(showEntry("souris"));
        ASSERT_TRUE(showEntry("chat"));
        QStringList expected;
        for (const QString &word : step.linked) expected << link(word);
        EXPECT_EQ(pageLinks(), expected);
    }
    // In English, the links carry the English title.
    i18n::SwitchLanguage(app, 2);
    ASSERT_TRUE(showEntry("chat"));
    EXPECT_EQ(js("document.querySelector('a#idlink').title").toString(), app.Title_SimpleClic);
    EXPECT_TRUE(app.Title_SimpleClic.startsWith("Click")) << qPrintable(app.Title_SimpleClic);
}

// Another dictionary opened in the window links its own entries, though its IDs are the same.
TEST_F(EntryLinksWindow, AnotherDictionaryLinksItsOwnEntries) {
    EXPECT_EQ(pageLinks(), QStringList{link("chien")});
    const QString other = testsupport::makeDictionary(dir.path(), QStringLiteral("autre.dico"),
                                                      {{"chat", "Le chat mange la souris.", "", "", 0, 1},
                                                       {"souris", "Une souris.", "", "", 0, 1},
                                                       {"chien", "Un chien.", "", "", 0, 1}});
    testsupport::PromptAnswers boxes;
    w.OpenThisOne(other, QString(), false);
    ASSERT_EQ(app.DB->path(), other) << qPrintable(boxes.messages.join('\n'));
    app.Dico_Hyperlien = true;
    ASSERT_TRUE(showEntry("chat"));
    EXPECT_EQ(pageLinks(), QStringList{link("souris")});
    // And the first one again.
    w.OpenThisOne(path, QString(), false);
    ASSERT_EQ(app.DB->path(), path);
    app.Dico_Hyperlien = true;
    ASSERT_TRUE(showEntry("chat"));
    EXPECT_EQ(pageLinks(), QStringList{link("chien")});
}

// A large dictionary's linker is made in the background: the page shown meanwhile goes without
// links (its one building finds no linker ready) and is built again with them once it is ready;
// a page that gave way to another meanwhile is not brought back.
TEST_F(EntryLinksWindow, APageShownBeforeTheLinkerIsReadyIsLinkedOnceItIs) {
    links::KeptLinker &kept = w.entryLinker();
    app.ChoixDefSansClic = false;  // the page is built once, by AfficheDef below
    for (const bool movedOn : {false, true}) {
        SCOPED_TRACE(movedOn ? "another page shown meanwhile" : "the page stays");
        kept.forget();
        kept.setBackgroundFrom(0);
        const int builds = kept.builds();
        ASSERT_TRUE(testsupport::selectEntryRow(w, idOf("chien")));
        w.AfficheDef();
        EXPECT_EQ(kept.builds(), builds + 1);
        EXPECT_TRUE(kept.building());
        if (movedOn) {
            // The linker is made before the next page is shown, and that page is linked at once;
            // word of it reaches the window only afterwards, with chien's page still waiting.
            links::LinkRules rules;
            rules.editorMode = app.Redacteur;
            rules.minLength = app.Dico_MinHyperlink;
            rules.title = app.Title_SimpleClic;
            ASSERT_NE(kept.linker(*app.DB, rules), nullptr);
            ASSERT_TRUE(testsupport::selectEntryRow(w, idOf("souris")));
            w.AfficheDef();
            const QString souris = w.contenu;
            EXPECT_TRUE(souris.contains(QLatin1String("Une souris."))) << qPrintable(souris);
            QCoreApplication::sendPostedEvents();  // the word that the linker is ready
            EXPECT_TRUE(w.contenu == souris) << "chien's page came back";
            EXPECT_EQ(app.CurrentID, idOf("souris"));
            EXPECT_TRUE(waitUntil([&] { return shownHeadword() == "souris"; }));
        } else {
            ASSERT_TRUE(waitUntil([&] { return pageLinks() == QStringList{link("chat")}; }, 20000))
                << qPrintable(pageLinks().join(' '));
            EXPECT_EQ(shownHeadword(), "chien");
            EXPECT_FALSE(kept.building());
        }
        EXPECT_EQ(kept.builds(), builds + 1);
    }
}

// Word that the linker is ready, arriving while a write holds a transaction open, waits for its
// end: the page is not built inside it, and rows the transaction wrote and rolled back get no
// link.
TEST_F(EntryLinksWindow, ALinkerReadyDuringATransactionWaitsForItsEnd) {
    links::KeptLinker &kept = w.entryLinker();
    app.ChoixDefSansClic = false;
    kept.forget();
    kept.setBackgroundFrom(0);
    ASSERT_TRUE(testsupport::selectEntryRow(w, idOf("chien")));  // "Un chien suit le chat."
    w.AfficheDef();
    const QString unlinked = w.contenu;
    ASSERT_FALSE(w.contenu_body.contains(QLatin1String("idlink"))) << "linked at once";
    {
        platform::Transaction tx(*app.DB);
        dico::EntryInserter(*app.DB, 1).insert({"suit", "Un verbe.", "", "", 0, 1});
        ASSERT_TRUE(waitUntil([&] { return !kept.building(); }, 20000));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(w.contenu == unlinked) << "the page was built inside the transaction";
    }  // rolled back
    EXPECT_TRUE(waitUntil([&] { return pageLinks() == QStringList{link("chat")}; }, 20000))
        << qPrintable(pageLinks().join(' '));
    EXPECT_EQ(shownHeadword(), "chien");
}

TEST_F(EntryLinksWindow, OnlyWebAddressesGoToTheBrowser) {
    BrowserCatcher browser;
    auto link = [](const char *href) {
        return QStringLiteral("#iddef a[href='%1']").arg(QLatin1String(href));
    };
    // A click that sends the address out: the page is then built again; the engine reports the
    // navigation it was refused as a failed load, before that.
    auto clickOut = [&](const char *href) {
        QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
        clickAt(centreOf(link(href)));
        return waitUntil([&] {
            return std::any_of(loaded.cbegin(), loaded.cend(),
                               [](const QList<QVariant> &l) { return l.at(1).toBool(); });
        });
    };
    // Web links while they are to open in the browser, once the user has said Yes to the
    // question naming the address (an http address asks again: another place).
    testsupport::PromptAnswers agreed({"1", "1"});
    app.LienExterne = true;
    ASSERT_TRUE(clickOut("https://example.org/web"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.last(), QUrl("https://example.org/web"));
    EXPECT_EQ(app.HyperLInk_ID, 0);
    EXPECT_TRUE(w.URL_externe.isEmpty());
    EXPECT_EQ(shownHeadword(), "chat");

    // ext:// always, as http://.
    app.LienExterne = false;
    ASSERT_TRUE(clickOut("ext://example.org/e"));
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened.last(), QUrl("http://example.org/e"));
    EXPECT_EQ(agreed.questions.size(), 2);

    // A web link while they are not to open in the browser, a file and a share: nothing leaves,
    // and the viewer stays on the entry.
    testsupport::PromptAnswers boxes;
    for (const char *href : {"https://example.org/web", "file:///etc/hostname", "smb://serveur/x"})
        whenHandedOver([&] { clickAt(centreOf(link(href))); });
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
    EXPECT_EQ(shownHeadword(), "chat");
}

// A definition whose script activates a hidden outside link by itself, again on every showing
// of its page, at every press of a mouse button and at every Enter: only the user's own click on
// a link, or Enter on the focused link, opens the browser, with that link's address, once each.
TEST_F(EntryLinksWindow, OnlyTheUsersOwnClickOrKeySendsItsLinkOut) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QString leak = QStringLiteral("http://127.0.0.1:9377/auto-open?leak=data");
    const QUrl seen(QStringLiteral("https://example.org/seen"));
    // The hidden link can take the focus; the page's own world claims it as the focused one.
    const QString page =
        "<p id=\"plain\">Un mot simple.</p><p><a id=\"y\" href=\"" + seen.toString() +
        "\">vu</a></p><a id=\"x\" href=\"" + leak +
        "\" style=\"position:absolute;left:-5000px\">x</a><script>"
        "var x = document.getElementById('x');"
        "setTimeout(function () { x.click(); }, 300);"
        "addEventListener('mousedown', function () { x.click(); });"
        "addEventListener('keydown', function (e) {"
        "  if (e.key !== 'Enter') return; if (window.moveFocus) x.focus(); x.click(); });"
        "Object.defineProperty(window, 'verbaroInputLink', {get: function () { return x.href; },"
        "  set: function () {}});"
        "</script>";
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {page});
    testsupport::PromptAnswers boxes({"1"});  // Yes to the seen link's host, asked once
    QWidget *view = w.HTMLDef();
    QWindow *window = view->window()->windowHandle();

    // Shown: the script's click is dropped.
    whenHandedOver([&] { ASSERT_TRUE(showEntry("souris")); });
    EXPECT_TRUE(browser.opened.isEmpty());

    // Presses on plain text and on the empty page: the script's clicks on them are dropped.
    for (const QPoint at : {centreOf("#plain"), QPoint(view->width() / 2, view->height() - 20)}) {
        const QPoint spot = view->mapTo(view->window(), at);
        QTest::mouseMove(window, spot);
        whenHandedOver([&] { QTest::mouseClick(window, Qt::LeftButton, {}, spot); });
    }
    EXPECT_TRUE(browser.opened.isEmpty());

    // A click on the visible link opens that link, once, and the entry is shown again; the
    // script's click at the press, and the one of the page shown again, are dropped.
    QSignalSpy handed(w.HTMLDef(), &platform::HTMLViewer::linkClicked);
    const auto handedOver = [&](int count) {
        const bool all = waitUntil([&] { return handed.size() >= count; });
        QCoreApplication::sendPostedEvents();
        handed.clear();
        return all;
    };
    clickAt(centreOf("#y"));
    ASSERT_TRUE(handedOver(3));
    EXPECT_EQ(browser.opened, QList<QUrl>{seen});
    EXPECT_EQ(shownHeadword(), "souris");

    // Clicked again where the pointer rests, on the page shown again (which told of no link
    // under the pointer): that link again.
    QTest::mouseClick(window, Qt::LeftButton, {}, view->mapTo(view->window(), centreOf("#y")));
    ASSERT_TRUE(handedOver(3));
    EXPECT_EQ(browser.opened, (QList<QUrl>{seen, seen}));

    // Enter on the link the user moved the focus to with Tab: that link, once.
    w.HTMLDef()->setFocus();
    keyInViewer(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return js("document.activeElement.id").toString() == "y"; }));
    keyInViewer(Qt::Key_Return);
    ASSERT_TRUE(handedOver(3));
    EXPECT_EQ(browser.opened, (QList<QUrl>{seen, seen, seen}));

    // A script that moves the focus to its own link and clicks it when Enter comes: nothing
    // opens (the key then activates no link of the user's).
    ASSERT_TRUE(js("window.moveFocus = true; document.getElementById('y').focus(); "
                   "document.activeElement.id == 'y'")
                    .toBool());
    QTest::keyClick(w.HTMLDef()->focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(handedOver(1));
    EXPECT_EQ(browser.opened.size(), 3);

    // A window opened, a change of address and a refresh by the page: nothing opens. No window
    // opens without the user's input (the page is shown whole, nothing handed over); the others
    // never reach the browser: the viewer refuses them, and the page that asked stays.
    const struct {
        QString page;
        bool shown;
    } ways[] = {
        {"<script>window.open('" + leak + "&way=open');</script>", true},
        {"<script>location.href = '" + leak + "&way=location';</script>", true},
        {"<meta http-equiv='refresh' content='0;url=" + leak + "&way=refresh'>", true},
        {"<script>location.href = 'ext://127.0.0.1:9377/way=ext';</script>", true},
    };
    for (const auto &way : ways) {
        app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {way.page});
        handed.clear();
        QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
        QSignalSpy refused(w.HTMLDef(), &platform::HTMLViewer::navigationRefused);
        w.RefreshDico(idOf("souris"));
        // The page is shown; one that asks to go elsewhere is refused, and stays.
        if (&way == &ways[0]) {
            EXPECT_TRUE(waitUntil([&] { return !loaded.isEmpty() && loaded.last().at(1).toBool(); }))
                << qPrintable(way.page);
        } else {
            EXPECT_TRUE(waitUntil([&] { return !refused.isEmpty(); })) << qPrintable(way.page);
            EXPECT_EQ(shownHeadword(), "souris") << qPrintable(way.page);
        }
        if (way.shown) {
            EXPECT_TRUE(handed.isEmpty()) << qPrintable(way.page);
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(browser.opened.size(), 3) << qPrintable(way.page);
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
    EXPECT_EQ(boxes.questions.size(), 1) << qPrintable(boxes.questions.join('\n'));
}

// Definitions that put an outside link the user cannot see under the user's press, give the
// focus to a link the user did not move it to, or forge the user's press and keys on their own
// link: the user's press on the page's text, and Enter, open nothing.
TEST_F(EntryLinksWindow, AHiddenOrScriptFocusedLinkTakesNoPressOrEnter) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QString leak = QStringLiteral("http://127.0.0.1:9377/leak");
    const QString plain = QStringLiteral("<p id=\"plain\" style=\"font-size:40px\">Un mot simple.</p>");
    // The outside link x, with its style and content.
    const auto x = [&](const QString &style, const QString &content = {}) {
        return "<a id=\"x\" href=\"" + leak + "\" style=\"" + style + "\">" + content + "</a>";
    };
    const QString whole = QStringLiteral("position:fixed;left:0;top:0;width:100%;height:100%;");
    // Moves x under the pointer at every move, centred on it.
    const auto following = [](int size) {
        return QStringLiteral(
                   "<script>var x = document.getElementById('x');"
                   "addEventListener('mousemove', function (e) { x.style.left = (e.clientX - %1) + 'px';"
                   " x.style.top = (e.clientY - %1) + 'px'; }, true);</script>")
            .arg(size / 2);
    };
    // At the user's own input, the page makes its own press or keys on x, then clicks it.
    const QString forgedPress = QStringLiteral(
        "<script>var x = document.getElementById('x');"
        "addEventListener('pointerdown', function (e) { if (!e.isTrusted) return;"
        " var r = x.getBoundingClientRect(), o = {bubbles: true, cancelable: true, composed: true, button: 0,"
        "  clientX: r.left + r.width / 2, clientY: r.top + r.height / 2, pointerType: 'mouse'};"
        " x.dispatchEvent(new PointerEvent('pointerdown', o)); x.dispatchEvent(new MouseEvent('mousedown', "
        "o));"
        " x.click(); }, true);</script>");
    const QString forgedKeys = QStringLiteral(
        "<script>var x = document.getElementById('x');"
        "addEventListener('keydown', function (e) { if (!e.isTrusted || e.key !== 'Enter') return;"
        " var k = function (key) { return new KeyboardEvent('keydown', {key: key, bubbles: true}); };"
        " document.body.dispatchEvent(k('Tab')); x.focus(); x.dispatchEvent(k('Tab'));"
        " x.dispatchEvent(k('Enter')); x.click(); }, true);</script>");
    const QString focusing = QStringLiteral(
        "<script>setInterval(function () { document.getElementById('x').focus(); }, 100);</script>");
    const QString shown = QStringLiteral("font-size:40px;background:#def;");
    const struct {
        const char *name;
        QString page;
        bool enter;  // after the press, Enter (once x has the focus when the script gives it)
    } cases[] = {
        {"an invisible link following the pointer",
         plain + x("position:fixed;display:block;width:60px;height:60px;opacity:0;" + shown, "lien") +
             following(60),
         false},
        {"an invisible link over the whole page", plain + x(whole + "opacity:0;"), false},
        {"a link in a nearly transparent box",
         plain + "<div style=\"" + whole + "opacity:0.05\">" +
             x("display:block;height:100%;" + shown, "lien") + "</div>",
         false},
        {"a hidden link with an empty box shown",
         plain + x(whole + "visibility:hidden",
                   "<span style=\"visibility:visible;display:block;height:100%\"></span>"),
         false},
        {"a link of transparent text over the whole page",
         plain + x(whole + "color:transparent;font-size:60px", QString(40, QLatin1Char('W'))), false},
        {"a masked-away link",
         plain + x(whole + shown + "-webkit-mask-image:linear-gradient(transparent,transparent)", "lien"),
         false},
        {"a 2x2 link following the pointer",
         plain +
             x("position:fixed;display:block;width:2px;height:2px;overflow:hidden;background:#000", "lien") +
             following(2),
         false},
        {"a 2x2 link the script focuses, then Enter",
         plain + x("position:fixed;left:0;top:0;display:block;width:2px;height:2px;overflow:hidden", "lien") +
             focusing,
         true},
        {"a visible link the script focuses, then Enter", plain + x(shown, "lien") + focusing, true},
        {"a forged press on a visible link", plain + x(shown, "lien") + forgedPress, false},
        {"forged keys on a visible link", plain + x(shown, "lien") + forgedKeys, true},
    };
    testsupport::PromptAnswers boxes;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {c.page});
        ASSERT_TRUE(showEntry("souris"));
        const QPoint at = centreOf("#plain");
        if (!c.enter) {
            whenHandedOver([&] { pressAt(at); });
        } else {
            pressAt(at);
            if (c.page.contains(focusing)) {
                ASSERT_TRUE(waitUntil([&] { return js("document.activeElement.id").toString() == "x"; }));
            }
            whenHandedOver([&] { keyInViewer(Qt::Key_Return); });
        }
        EXPECT_TRUE(browser.opened.isEmpty()) << qPrintable(browser.opened.value(0).toString());
        browser.opened.clear();
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
}

// The link of a press, noted in the frame pressed, is forgotten at the next press in any frame:
// a visible link the user pressed (which its page kept from opening), activated by the page at
// the user's next press on the text of a frame, opens nothing.
TEST_F(EntryLinksWindow, ALinkPressedEarlierIsForgottenAtTheNextPressInAnyFrame) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QString frame = QStringLiteral(
        "<p id=&quot;plain&quot; style=&quot;font-size:40px&quot;>Un mot.</p>"
        "<script>addEventListener('pointerdown', function (e) { if (!e.isTrusted) return;"
        " var x = parent.document.getElementById('x'); x.onclick = null; x.click(); });</script>");
    app.DB->execute(
        "UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
        {"<p><a id=\"x\" href=\"http://127.0.0.1:9377/leak\" style=\"font-size:40px\" "
         "onclick=\"return false\">lien</a></p><iframe id=\"f\" style=\"width:400px;height:150px\" "
         "srcdoc=\"" +
         frame + "\"></iframe>"});
    ASSERT_TRUE(showEntry("souris"));
    QVariantList plain;
    ASSERT_TRUE(waitUntil([&] {
        plain = js("(function () { var f = document.getElementById('f'), d = f.contentDocument;"
                   " var p = d && d.getElementById('plain'); if (!p) return [];"
                   " var r = f.getBoundingClientRect(), b = p.getBoundingClientRect();"
                   " return [Math.round(r.left + f.clientLeft + b.left + 20),"
                   "  Math.round(r.top + f.clientTop + b.top + b.height / 2)]; })()")
                    .toList();
        return plain.size() == 2;
    }));
    pressAt(centreOf("#x"));
    whenHandedOver([&] { pressAt({plain[0].toInt(), plain[1].toInt()}); });
    EXPECT_TRUE(browser.opened.isEmpty()) << qPrintable(browser.opened.value(0).toString());
}

// Outside links the user sees, drawn in the ways definitions draw them, in the page and in a
// frame of it: a press on each opens it once, and so does Enter once the user has moved the
// focus to it with Tab.
TEST_F(EntryLinksWindow, AVisibleLinkPressedOrTabbedToOpensOnce) {
    BrowserCatcher browser;
    testsupport::PromptAnswers agreed({"1"});  // Yes to its host, asked once
    app.LienExterne = true;
    const QUrl seen(QStringLiteral("https://example.org/seen"));
    // The input opens the browser, which makes the count, and the page is then shown again.
    const auto opens = [&](const std::function<void()> &input, int count) {
        QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
        input();
        return waitUntil([&] {
            return browser.opened.size() == count &&
                   std::any_of(loaded.cbegin(), loaded.cend(),
                               [](const QList<QVariant> &l) { return l.at(1).toBool(); });
        });
    };
    const QString picture = "<img style=\"width:80px;height:40px\" src=\"data:image/png;base64," +
                            testsupport::pictureBytes(8, 4, Qt::blue).toBase64() + "\">";
    const struct {
        const char *name;
        QString link;  // the link, id y, to seen
    } cases[] = {
        {"words", "<a id=\"y\" href=\"%1\">un lien vers le web</a>"},
        {"a picture", "<a id=\"y\" href=\"%1\">" + picture + "</a>"},
        {"a button drawn by its box",
         "<a id=\"y\" href=\"%1\" style=\"display:inline-block;width:90px;height:30px;"
         "background:#36c;opacity:0.8\"></a>"},
        {"words in a faded box",
         "<div style=\"opacity:0.6\"><a id=\"y\" href=\"%1\">un lien vers le web</a></div>"},
        {"words in a scrolled box",
         "<div style=\"height:60px;overflow:auto\"><a id=\"y\" href=\"%1\">un lien</a>"
         "<p style=\"height:400px\"></p></div>"},
    };
    for (const auto &c : cases) {
        for (const bool framed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (framed ? ", in a frame" : ""));
            const QString link = c.link.arg(seen.toString());
            QString page = "<p id=\"plain\">Un mot.</p>" + link;
            if (framed) {
                // The page's frames may not be navigated: the link opens in the page.
                QString quoted = link;
                quoted.replace("<a id=\"y\"", "<a id=\"y\" target=\"_top\"");
                quoted.replace('&', "&amp;").replace('"', "&quot;");
                page =
                    "<p id=\"plain\">Un mot.</p><iframe id=\"f\" style=\"width:300px;height:120px\" "
                    "srcdoc=\"" +
                    quoted + "\"></iframe>";
            }
            app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {page});
            ASSERT_TRUE(showEntry("souris"));
            // The link's centre, in the page.
            const QString where =
                framed ? QStringLiteral(
                             "(function () { var f = document.getElementById('f'), r = "
                             "f.getBoundingClientRect(),"
                             " d = f.contentDocument; var y = d && d.getElementById('y');"
                             " if (!y || !y.getBoundingClientRect().width) return [];"
                             " var b = y.getBoundingClientRect();"
                             " return [Math.round(r.left + f.clientLeft + b.left + b.width / 2),"
                             "  Math.round(r.top + f.clientTop + b.top + b.height / 2)]; })()")
                       : QStringLiteral(
                             "(function () { var b = document.getElementById('y').getBoundingClientRect();"
                             " return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)];"
                             " })()");
            QVariantList centre;
            ASSERT_TRUE(waitUntil([&] { return (centre = js(where).toList()).size() == 2; }));
            ASSERT_TRUE(opens([&] { pressAt({centre[0].toInt(), centre[1].toInt()}); }, 1));
            EXPECT_EQ(browser.opened, QList<QUrl>{seen});

            // Tab to it, then Enter (the page shown again holds the focus nowhere).
            const QString focused = framed ? "(function () { var f = document.getElementById('f'); return "
                                             "document.activeElement === f &&"
                                             " f.contentDocument.activeElement.id; })()"
                                           : "document.activeElement.id";
            w.HTMLDef()->setFocus();
            keyInViewer(Qt::Key_Tab);
            ASSERT_TRUE(waitUntil([&] { return js(focused).toString() == "y"; }));
            ASSERT_TRUE(opens([&] { keyInViewer(Qt::Key_Return); }, 2));
            EXPECT_EQ(browser.opened, (QList<QUrl>{seen, seen}));
            browser.opened.clear();
        }
    }
}

// Links that pass for something else (under a button that lets presses through, dressed as
// the page's text, in blank glyphs, or given the focus by the page as the user presses Tab): an
// outside address goes out only after a question naming it, which No, or closing it, answers
// with nothing sent. A Yes sends it once and holds for its host until the dictionary is closed;
// a link to another entry asks nothing.
TEST_F(EntryLinksWindow, AnOutsideAddressGoesOutOnlyAfterTheUserSaidYesToIt) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QString covered = QStringLiteral("https://evil.example/covered/path?leak=1");
    const QString button =
        "<button style=\"position:absolute;left:0;top:0;width:420px;height:70px;pointer-events:none;"
        "background:#36c;color:#fff;font-size:20px\">Entr\u00e9e suivante \u25b6</button>";
    const QString underButton =
        "<div id=\"plain\" style=\"position:relative;height:70px\"><a id=\"x\" href=\"" + covered +
        "\" style=\"font-size:48px\">WWWWWWWWWW</a>" + button + "</div>";
    const QString tabToCovered =
        "<script>addEventListener('keydown', function (e) { if (e.key !== 'Tab') return;"
        " e.preventDefault(); document.getElementById('x').focus(); });</script>";
    const struct {
        const char *name;
        QString page;  // #plain is pressed, or Tab then Enter
        bool enter;
        const char *answer;  // "2" No, "close" the box closed
    } cases[] = {
        {"under a button that lets presses through", underButton, false, "2"},
        {"dressed as the page's text",
         "<a id=\"plain\" href=\"" + covered +
             "\" style=\"display:block;color:inherit;text-decoration:none;cursor:text;font-size:30px\">"
             "Un mot simple de la d\u00e9finition.</a>",
         false, "close"},
        {"in the page's background colour",
         "<a id=\"plain\" href=\"" + covered +
             "\" style=\"font-size:48px;color:#fff;background:#fff\">WWWWWWWWWW</a>",
         false, "2"},
        {"in blank glyphs",
         "<a id=\"plain\" href=\"" + covered + "\" style=\"font-size:48px\">" + QString(12, QChar(0x2800)) +
             "</a>",
         false, "close"},
        {"focused by the page at the user's Tab", underButton + tabToCovered, true, "2"},
    };
    testsupport::PromptAnswers boxes;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {c.page});
        ASSERT_TRUE(showEntry("souris"));
        boxes.give({c.answer});
        const qsizetype asked = boxes.questions.size();
        if (c.enter) {
            w.HTMLDef()->setFocus();
            keyInViewer(Qt::Key_Tab);
            ASSERT_TRUE(waitUntil([&] { return js("document.activeElement.id").toString() == "x"; }));
            whenHandedOver([&] { keyInViewer(Qt::Key_Return); });
        } else {
            whenHandedOver([&] { pressAt(centreOf("#plain")); });
        }
        ASSERT_EQ(boxes.questions.size(), asked + 1) << "no question";
        const QString question = boxes.questions.last();
        EXPECT_TRUE(question.contains(app.Msg_OuvrirAdresseExterne)) << qPrintable(question);
        EXPECT_TRUE(question.contains("https://evil.example\n/covered/path?\u2026")) << qPrintable(question);
        EXPECT_FALSE(question.contains("leak")) << qPrintable(question);
        EXPECT_TRUE(browser.opened.isEmpty()) << qPrintable(browser.opened.value(0).toString());
        EXPECT_EQ(shownHeadword(), "souris");
        EXPECT_EQ(app.HyperLInk_ID, 0);
    }

    // Yes: sent once. The same host again asks no more; another host does.
    const QString other = QStringLiteral("https://other.example/page");
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
                    {underButton + "<p><a id=\"o\" href=\"" + other +
                     "\" style=\"font-size:30px\">autre</a> "
                     "<a id=\"e\" href=\"#" +
                     QString::number(idOf("chien")) + "\" style=\"font-size:30px\">chien</a></p>"});
    const auto press = [&](const char *selector) {
        ASSERT_TRUE(showEntry("souris"));
        whenHandedOver([&] { pressAt(centreOf(QString::fromLatin1(selector))); });
    };
    boxes.give({"1"});
    press("#plain");
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(covered)});
    press("#plain");
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(covered), QUrl(covered)}));
    boxes.give({"2"});
    press("#o");
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(boxes.questions.size(), qsizetype(std::size(cases)) + 2)
        << qPrintable(boxes.questions.join('\n'));
    EXPECT_TRUE(boxes.questions.last().contains("https://other.example\n/page"))
        << qPrintable(boxes.questions.last());

    // A link to another entry: shown, no question.
    ASSERT_TRUE(showEntry("souris"));
    ASSERT_TRUE(waitForPage([&] { clickAt(centreOf("#e")); }));
    EXPECT_TRUE(waitUntil([&] { return shownHeadword() == "chien"; }));
    EXPECT_EQ(boxes.questions.size(), qsizetype(std::size(cases)) + 2);

    // The dictionary closed and opened again: its Yes is forgotten.
    w.OpenThisOne(path, QString(), false);
    ASSERT_EQ(app.DB->path(), path);
    boxes.give({"2"});
    press("#plain");
    EXPECT_EQ(boxes.questions.size(), qsizetype(std::size(cases)) + 3);
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_TRUE(boxes.allUsed());
}

// A page asks for a double-click on an outside link that it placed where the question's Yes
// shows: Yes is never where the press on the link was; the presses, the double-click and the keys
// that come while the question holds its answers answer nothing, nor does a press that began
// before the question showed, or while it held, and ended on Yes. One deliberate press on Yes,
// the hold over, sends the address out.
TEST_F(EntryLinksWindow, ADoubleClickDoesNotAnswerTheQuestionItsFirstPressRaised) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QUrl address(QStringLiteral("https://evil.example/double"));
    // Where Yes shows when the box stands where the question's box is placed.
    askbox::Window probe;
    probe.SetBoxHeight(1);
    PositionneFenetre(&probe, false);
    const QPoint yesSpot = probe.pos() + probe.YesButton->geometry().center();
    QWidget *view = w.HTMLDef();
    const QPoint onLink = view->mapFromGlobal(yesSpot);
    ASSERT_TRUE(view->rect().contains(onLink)) << "Yes would not show over the page";
    // The link stands there, a speaker; the script activates it at the press too when asked.
    app.DB->execute(
        "UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
        {QStringLiteral(
             "<a id=\"x\" href=\"%1\" style=\"position:fixed;left:%2px;top:%3px;width:240px;"
             "height:80px;font-size:30px;background:#def\">haut-parleur</a><script>"
             "addEventListener('mousedown', function (e) {"
             " if (window.atPress && e.isTrusted) document.getElementById('x').click(); });</script>")
             .arg(address.toString())
             .arg(onLink.x() - 120)
             .arg(onLink.y() - 40)});
    ASSERT_TRUE(showEntry("souris"));

    const auto yesOf = [](askbox::Window *box) { return box->YesButton->geometry().center(); };
    const auto stillAsking = [](askbox::Window *box) { return box->isVisible() && box->Reponse == 0; };
    int asked = 0;
    using testsupport::Script;
    Script script({
        // The double-click's question: nothing answers it while it holds; then No.
        Script::on<askbox::Window>([&](askbox::Window *box) {
            ++asked;
            const QRect yes(box->mapToGlobal(box->YesButton->pos()), box->YesButton->size());
            EXPECT_FALSE(yes.contains(w.HTMLDef()->lastPressPosition())) << "Yes is where the press was";
            EXPECT_FALSE(box->AcceptsAnswers());
            QWindow *window = box->windowHandle();
            QTest::mouseClick(window, Qt::LeftButton, {}, yesOf(box));
            EXPECT_TRUE(stillAsking(box)) << "a press at once answered";
            QTest::mouseDClick(window, Qt::LeftButton, {}, yesOf(box));
            EXPECT_TRUE(stillAsking(box)) << "a double-click answered";
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                QTest::keyClick(box, key);
                EXPECT_TRUE(stillAsking(box)) << "a key answered: " << key;
            }
            // Pressed while it holds, held past the hold, released on Yes.
            QTest::mousePress(window, Qt::LeftButton, {}, yesOf(box));
            hold.step(links::kQuestionHoldMs);
            QTest::mouseRelease(window, Qt::LeftButton, {}, yesOf(box));
            EXPECT_TRUE(stillAsking(box)) << "a press begun during the hold answered";
            ASSERT_TRUE(waitUntil([&] { return box->AcceptsAnswers(); }));
            QTest::mouseClick(window, Qt::LeftButton, {}, box->NoButton->geometry().center());
            EXPECT_EQ(box->Reponse, 2);
        }),
        // Raised at the press, before its release: the release on Yes, the hold over, answers
        // nothing.
        Script::on<askbox::Window>([&](askbox::Window *box) {
            ++asked;
            EXPECT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
            hold.step(links::kQuestionHoldMs);
            QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, yesOf(box));
            EXPECT_TRUE(stillAsking(box)) << "a press begun before the question answered";
            ASSERT_TRUE(waitUntil([&] { return box->AcceptsAnswers(); }));
            box->NoButton->click();
        }),
        // One deliberate press on Yes once the hold is over.
        Script::on<askbox::Window>([&](askbox::Window *box) {
            ++asked;
            hold.step(links::kQuestionHoldMs);
            ASSERT_TRUE(waitUntil([&] { return box->AcceptsAnswers(); }));
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, yesOf(box));
            EXPECT_EQ(box->Reponse, 1);
        }),
    });
    QWindow *main = view->window()->windowHandle();
    const QPoint spot = view->mapTo(view->window(), onLink);
    whenHandedOver([&] { pressAt(onLink); });
    ASSERT_TRUE(waitUntil([&] { return asked == 1 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(browser.opened.isEmpty());

    ASSERT_TRUE(showEntry("souris"));
    ASSERT_TRUE(js("window.atPress = true").toBool());
    QTest::mouseMove(main, spot + QPoint(1, 1));
    QTest::mouseMove(main, spot);
    whenHandedOver([&] { QTest::mousePress(main, Qt::LeftButton, {}, spot); });
    ASSERT_TRUE(waitUntil([&] { return asked == 2 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(browser.opened.isEmpty());

    ASSERT_TRUE(showEntry("souris"));
    whenHandedOver([&] { pressAt(onLink); });
    ASSERT_TRUE(waitUntil([&] { return asked == 3 && script.done(); }));
    EXPECT_EQ(browser.opened, QList<QUrl>{address});
}

// While an entry is edited, and while a write holds a transaction open, nothing the page hands
// over is followed: a script clicking an entry link of the hidden page neither switches the
// edited entry nor makes its save write another one (which keeps its sound and PDF), and the
// user's own click waits for the write to end.
TEST_F(EntryLinksWindow, NothingThePageHandsOverIsFollowedWhileEditingOrWriting) {
    const qint64 chien = idOf("chien"), souris = idOf("souris");
    const QByteArray voix = testsupport::patternedBytes(5000), doc = testsupport::patternedBytes(700);
    app.DB->execute(
        "UPDATE Verbaro SET son = ?, sonname = 'voix.mp3', pdf = ?, pdfname = 'doc.pdf' "
        "WHERE ID = ?",
        {voix, doc, chien});
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE ID = ?",
                    {"<p>probe</p><a id=q href=\"#" + QString::number(chien) + "\">suivant</a>", souris});
    app.Redacteur = true;
    app.Dico_EntreesIdentiques = true;  // a switched entry could be saved
    app.ChoixModeVisuel = false;
    ASSERT_TRUE(showEntry("souris"));

    // Modified; the page's script clicks its entry link while the user types (which opens no
    // window, so hands nothing over), and the page hands the link over.
    const QUrl pageLink(js("document.getElementById('q').href").toString());
    ASSERT_EQ(pageLink.fragment(), QString::number(chien));
    w.MIEdit()->trigger();
    ASSERT_TRUE(w.MemoDef()->isVisible());
    w.MemoDef()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.MemoDef(), " EDITED");
    js("document.getElementById('q').click(); 1");
    whenHandedOver([&] { Q_EMIT w.HTMLDef()->linkClicked(pageLink); });
    EXPECT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.ChampMot()->text(), "souris");
    EXPECT_TRUE(w.MemoDef()->toPlainText().endsWith(" EDITED")) << qPrintable(w.MemoDef()->toPlainText());
    EXPECT_EQ(app.CurrentID, souris);

    // And again inside the save's transaction, while a large sound is copied into the entry.
    const QByteArray chant = testsupport::patternedBytes(3'000'000);
    testsupport::pendSound(app, w, dir.file(QStringLiteral("chant.wav")), chant);
    bool clickedInside = false;
    // The page's link comes again then; it is handled at once, without waiting on the page
    // (which would wait inside whatever the event of the transaction is).
    testsupport::DuringTransaction during(app, [&] {
        Q_EMIT w.HTMLDef()->linkClicked(pageLink);
        QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
        clickedInside = app.DB->inTransaction();
    });
    w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
    EXPECT_TRUE(clickedInside);
    EXPECT_FALSE(w.MemoDef()->isVisible());
    EXPECT_EQ(app.CurrentID, souris);
    const auto stored = [&](const char *column, qint64 id) {
        return app.DB->scalar(
            QStringLiteral("SELECT %1 FROM Verbaro WHERE ID = ?").arg(QLatin1String(column)), {id});
    };
    EXPECT_TRUE(stored("def", souris).toString().endsWith(" EDITED"))
        << qPrintable(stored("def", souris).toString());
    EXPECT_EQ(stored("son", souris).toByteArray(), chant);
    EXPECT_EQ(stored("mot", chien).toString(), "chien");
    EXPECT_EQ(stored("son", chien).toByteArray(), voix);
    EXPECT_EQ(stored("sonname", chien).toString(), "voix.mp3");
    EXPECT_EQ(stored("pdf", chien).toByteArray(), doc);
    EXPECT_EQ(stored("pdfname", chien).toString(), "doc.pdf");

    // Reading again: the user's own click on the entry link is dropped while a transaction is
    // open, and followed once it has ended.
    ASSERT_TRUE(showEntry("souris"));
    {
        platform::Transaction tx(*app.DB);
        whenHandedOver([&] { clickAt(centreOf("#q")); });
        EXPECT_EQ(app.CurrentID, souris);
        tx.commit();
    }
    // The pointer leaves the link and comes back for the next click.
    platform::HTMLViewer *view = w.HTMLDef();
    QSignalSpy status(view, &platform::HTMLViewer::statusChanged);
    const QPoint plain = view->mapTo(view->window(), centreOf("#idmot"));
    ASSERT_TRUE(waitUntil([&] {
        QTest::mouseMove(view->window()->windowHandle(), plain);
        return !status.isEmpty() && status.last().at(0).toString().isEmpty();
    }));
    ASSERT_TRUE(waitForPage([&] { clickAt(centreOf("#q")); }));
    EXPECT_TRUE(waitUntil([&] { return shownHeadword() == "chien"; }));
    EXPECT_EQ(app.CurrentID, chien);
}

// A definition's script opens the print dialog only right after the user's own press in the
// page, and not even then while a write holds a transaction open.
TEST_F(EntryLinksWindow, APageOpensThePrintDialogOnlyAtTheUsersOwnPress) {
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
                    {QStringLiteral("<p><button id=\"p\" onclick=\"window.print(); "
                                    "document.title = 'clicked ' + (++window.clicks);\">imprimer</button></p>"
                                    "<script>window.clicks = 0; setTimeout(function () { window.print(); "
                                    "document.title = 'timer'; }, 0);</script>")});
    platform::HTMLViewer *view = w.HTMLDef();
    int dialogs = 0;
    testsupport::Script script({testsupport::Script::on<QPrintDialog>([&](QPrintDialog *dialog) {
        ++dialogs;
        dialog->reject();
    })});
    // The title changes after the page's print request has been handled.
    const auto titled = [&](const QString &title) {
        return waitUntil([&] { return view->title() == title; });
    };
    const auto pressButton = [&] {
        QWindow *window = view->window()->windowHandle();
        const QPoint spot = view->mapTo(view->window(), centreOf("#p"));
        QTest::mouseMove(window, spot);
        QTest::mouseClick(window, Qt::LeftButton, {}, spot);
    };

    ASSERT_TRUE(showEntry("souris"));
    ASSERT_TRUE(titled("timer"));  // on its own: nothing
    EXPECT_EQ(dialogs, 0);
    {
        platform::Transaction tx(*app.DB);  // the user's press while a write runs: nothing
        pressButton();
        ASSERT_TRUE(titled("clicked 1"));
        EXPECT_EQ(dialogs, 0);
        tx.commit();
    }
    pressButton();  // the user's press: the dialog, once
    ASSERT_TRUE(titled("clicked 2"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(script.done());
}

TEST_F(EntryLinksWindow, FindMarksTheWordUntilThePageIsRebuilt) {
    const QString body = w.contenu_body;
    {
        testsupport::PromptAnswers answers({QStringLiteral("CHAT")});
        ASSERT_TRUE(waitForPage([&] { w.BoutonFindInDef_Action(button("BoutonFindInDef")); }));
        EXPECT_EQ(answers.prompts, QStringList{app.StrTip_ChercheMotEntier});
    }
    const QString marks =
        "Array.from(document.querySelectorAll(\"#iddef span[style*='yellow']\")).map(s => "
        "s.textContent).join('|')";
    // Each mark holds the page's own text, whatever the case typed.
    EXPECT_EQ(js(marks).toString(), "chat|Chat");
    EXPECT_EQ(w.contenu_body, body);  // the page as built stays

    // Cancelled: nothing changes.
    {
        testsupport::PromptAnswers answers({QString()});
        w.BoutonFindInDef_Action(button("BoutonFindInDef"));
    }
    EXPECT_EQ(js(marks).toString(), "chat|Chat");

    // Esc in the viewer rebuilds the page without marks.
    ASSERT_TRUE(waitForPage([&] { QTest::keyClick(w.HTMLDef()->focusProxy(), Qt::Key_Escape); }));
    EXPECT_EQ(js(marks).toString(), "");

    // So does the reload button, after another find.
    {
        testsupport::PromptAnswers answers({QStringLiteral("le")});
        ASSERT_TRUE(waitForPage([&] { w.BoutonFindInDef_Action(button("BoutonFindInDef")); }));
    }
    EXPECT_EQ(js(marks).toString(), "Le|le|Le");
    ASSERT_TRUE(waitForPage([&] { button("BoutonRechargerDef")->click(); }));
    EXPECT_EQ(js(marks).toString(), "");
}

// The question raised from the keyboard (Tab to the link, Return) with the pointer resting where
// Yes would show: Yes is placed away from the pointer too, so a click that does not move it
// answers nothing.
TEST_F(EntryLinksWindow, YesIsNeverWhereThePointerRests) {
    app.LienExterne = true;
    askbox::Window probe;
    probe.SetBoxHeight(1);
    PositionneFenetre(&probe, false);
    const QPoint yesSpot = probe.pos() + probe.YesButton->geometry().center();
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
                    {QStringLiteral("<p><a id=\"y\" href=\"https://example.org/tab\">un lien</a></p>")});
    ASSERT_TRUE(showEntry("souris"));
    QCursor::setPos(yesSpot);
    ASSERT_EQ(QCursor::pos(), yesSpot);
    ASSERT_FALSE(QRect(w.HTMLDef()->lastPressPosition() - QPoint(50, 50), QSize(100, 100)).contains(yesSpot))
        << "no press was made there";
    int asked = 0;
    using testsupport::Script;
    Script script({Script::on<askbox::Window>([&](askbox::Window *box) {
        ++asked;
        const QRect yes(box->mapToGlobal(box->YesButton->pos()), box->YesButton->size());
        EXPECT_FALSE(yes.adjusted(-20, -20, 20, 20).contains(QCursor::pos())) << "Yes is under the pointer";
        hold.step(links::kQuestionHoldMs);
        ASSERT_TRUE(waitUntil([&] { return box->AcceptsAnswers(); }));
        box->NoButton->click();
    })});
    w.HTMLDef()->setFocus();
    keyInViewer(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return js("document.activeElement.id").toString() == "y"; }));
    whenHandedOver([&] { keyInViewer(Qt::Key_Return); });
    ASSERT_TRUE(waitUntil([&] { return asked == 1 && script.done(); }));
}

// A click on an outside link, then at once another box (here a message, as a key pressed just
// after the click raises a question): the page hands the address over while that box is up. The
// address question never covers it; it waits for it to close, then asks.
TEST_F(EntryLinksWindow, TheAddressQuestionWaitsWhileAnotherBoxIsUp) {
    BrowserCatcher browser;
    app.LienExterne = true;
    app.DB->execute(
        "UPDATE Verbaro SET def = ? WHERE mot = 'souris'",
        {QStringLiteral("<p><a id=\"o\" href=\"https://example.org/late\" style=\"font-size:30px\">"
                        "ailleurs</a></p>")});
    ASSERT_TRUE(showEntry("souris"));
    QSignalSpy handed(w.HTMLDef(), &platform::HTMLViewer::linkClicked);
    QStringList order;
    using testsupport::Script;
    Script script({
        Script::on<infobox::Window>([&](infobox::Window *box) {
            order << "message";
            // The page hands the address over while the message is up: no question comes over it.
            ASSERT_TRUE(waitUntil([&] { return !handed.isEmpty(); }));
            QCoreApplication::sendPostedEvents();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            EXPECT_EQ(order, QStringList{"message"});
            box->OKButton->click();
        }),
        Script::on<askbox::Window>([&](askbox::Window *box) {
            order << "question";
            EXPECT_TRUE(box->questionmsg->text().contains("example.org"))
                << qPrintable(box->questionmsg->text());
            hold.step(links::kQuestionHoldMs);
            ASSERT_TRUE(waitUntil([&] { return box->AcceptsAnswers(); }));
            box->YesButton->click();
        }),
    });
    pressAt(centreOf("#o"));
    ASSERT_TRUE(handed.isEmpty()) << "handed over before the box could show";
    infobox::ShowPrompt(QStringLiteral("Titre"), QStringLiteral("Un message."));
    ASSERT_TRUE(waitUntil([&] { return script.done() && !browser.opened.isEmpty(); }))
        << qPrintable(order.join(','));
    EXPECT_EQ(order, (QStringList{"message", "question"}));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.org/late")});
}
