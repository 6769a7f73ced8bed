// Links between entries in the real definition viewer: a click on an entry link shows that
// entry, outside addresses reach the desktop's browser only as web addresses, Esc and the
// reload button rebuild the page, the find marks a word, and entry links take their colours.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "app/verbaro.h"
#include "dictionary/entry_save.h"
#include "links/kept_linker.h"
#include "list_window_fixture.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/user_gestures.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

// Receives what the program hands to the desktop's browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    BrowserCatcher() {
        for (const char *scheme : {"http", "https", "file", "smb", "ext", "exts"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~BrowserCatcher() override {
        for (const char *scheme : {"http", "https", "file", "smb", "ext", "exts"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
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

    // The centre of the first element the selector finds, in the viewer's coordinates.
    QPoint centreOf(const QString &selector) {
        const QVariantList box = js("var r = document.querySelector(\"" + selector +
                                    "\").getBoundingClientRect();"
                                    "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]")
                                     .toList();
        return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint(-1, -1);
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

    qint64 now = 1000;  // the input clock, in ms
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
        if (movedOn) {
            ASSERT_TRUE(testsupport::selectEntryRow(w, idOf("souris")));
            w.AfficheDef();
            ASSERT_TRUE(waitUntil([&] { return !kept.building(); }, 20000));
            EXPECT_EQ(app.CurrentID, idOf("souris"));
            EXPECT_TRUE(w.contenu.contains(QLatin1String("Une souris."))) << qPrintable(w.contenu);
        } else {
            ASSERT_TRUE(waitUntil([&] { return pageLinks() == QStringList{link("chat")}; }, 20000))
                << qPrintable(pageLinks().join(' '));
            EXPECT_EQ(shownHeadword(), "chien");
            EXPECT_FALSE(kept.building());
        }
        EXPECT_EQ(kept.builds(), builds + 1);
    }
}

TEST_F(EntryLinksWindow, OnlyWebAddressesGoToTheBrowser) {
    BrowserCatcher browser;
    auto link = [](const char *href) {
        return QStringLiteral("#iddef a[href='%1']").arg(QLatin1String(href));
    };
    // Web links while they are to open in the browser.
    app.LienExterne = true;
    ASSERT_TRUE(waitForPage([&] { clickAt(centreOf(link("https://example.org/web"))); }));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.last(), QUrl("https://example.org/web"));
    EXPECT_EQ(app.HyperLInk_ID, 0);
    EXPECT_TRUE(w.URL_externe.isEmpty());
    EXPECT_EQ(shownHeadword(), "chat");

    // ext:// always, as http://.
    app.LienExterne = false;
    ASSERT_TRUE(waitForPage([&] { clickAt(centreOf(link("ext://example.org/e"))); }));
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened.last(), QUrl("http://example.org/e"));

    // A web link while they are not to open in the browser, a file and a share: nothing leaves,
    // and the viewer stays on the entry.
    testsupport::PromptAnswers boxes;
    for (const char *href : {"https://example.org/web", "file:///etc/hostname", "smb://serveur/x"})
        whenHandedOver([&] { clickAt(centreOf(link(href))); });
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
    EXPECT_EQ(shownHeadword(), "chat");
}

// A definition whose script activates an outside link by itself, again on every showing of its
// page: only the user's own click, or Enter on the focused link, opens the browser, once each.
TEST_F(EntryLinksWindow, OnlyTheUsersOwnClickOrKeySendsAnAddressOut) {
    BrowserCatcher browser;
    app.LienExterne = true;
    const QString leak = QStringLiteral("http://127.0.0.1:9377/auto-open?leak=data");
    const QString page = "<a id=\"x\" href=\"" + leak +
                         "\">x</a><script>setTimeout(function(){document.getElementById(\"x\").click()},300)"
                         "</script>";
    app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {page});
    testsupport::PromptAnswers boxes;

    // Shown: the script's click is dropped.
    whenHandedOver([&] { ASSERT_TRUE(showEntry("souris")); });
    EXPECT_TRUE(browser.opened.isEmpty());

    // A click by the user opens the browser once; the page shown again clicks again, in vain.
    ASSERT_TRUE(waitForPage([&] { clickAt(centreOf("#x")); }));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.last(), QUrl(leak));
    whenHandedOver([] {});
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(shownHeadword(), "souris");

    // Enter on the focused link, pressed by the user.
    w.HTMLDef()->setFocus();
    js("document.getElementById('x').focus(); 1");
    ASSERT_TRUE(waitForPage([&] { QTest::keyClick(w.HTMLDef()->focusProxy(), Qt::Key_Return); }));
    ASSERT_EQ(browser.opened.size(), 2);
    whenHandedOver([] {});
    EXPECT_EQ(browser.opened.size(), 2);

    // A script acting right after the user's click on the page counts as the user's; long
    // after it, it does not.
    QWidget *view = w.HTMLDef();
    const QPoint text = view->mapTo(view->window(), centreOf("#idmot"));
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {}, text);
    now += platform::UserGestures::kWindowMs + 1;
    whenHandedOver([&] { js("document.getElementById('x').click(); 1"); });
    EXPECT_EQ(browser.opened.size(), 2);
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {}, text);
    now += platform::UserGestures::kWindowMs;
    ASSERT_TRUE(waitForPage([&] { js("document.getElementById('x').click(); 1"); }));
    EXPECT_EQ(browser.opened.size(), 3);
    whenHandedOver([] {});  // the page shown again clicks again, in vain
    EXPECT_EQ(browser.opened.size(), 3);

    // A window opened, a change of address and a refresh by the page: nothing opens. The
    // window's address is handed to the program, which drops it; the others never reach the
    // program: the engine stops them (an error page) or the page goes on (it says when).
    const struct {
        QString page;
        bool handedOver;
    } ways[] = {
        {"<script>window.open('" + leak + "&way=open');</script>", true},
        {"<script>location.href = '" + leak + "&way=location'; window.tried = 1;</script>", false},
        {"<meta http-equiv='refresh' content='0;url=" + leak +
             "&way=refresh'><script>window.tried = 1;</script>",
         false},
        {"<script>location.href = 'ext://127.0.0.1:9377/way=ext'; window.tried = 1;</script>", false},
    };
    for (const auto &way : ways) {
        app.DB->execute("UPDATE Verbaro SET def = ? WHERE mot = 'souris'", {way.page});
        QSignalSpy handed(w.HTMLDef(), &platform::HTMLViewer::linkClicked);
        ASSERT_TRUE(showEntry("souris"));
        if (way.handedOver)
            EXPECT_TRUE(waitUntil([&] { return !handed.isEmpty(); })) << qPrintable(way.page);
        else
            EXPECT_TRUE(waitUntil([&] {
                return js("window.tried === 1 || location.protocol === 'chrome-error:'").toBool();
            })) << qPrintable(way.page);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(browser.opened.size(), 3) << qPrintable(way.page);
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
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

#include "entry_links_window_test.moc"
