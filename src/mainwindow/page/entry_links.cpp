// Links between entries in the definition viewer: the links made in the shown definition and
// their colours, following a clicked link (another entry, or an outside address for the
// browser), Esc and the reload button, and the find in the shown definition.
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/page_support.h"
#include "app/verbaro.h"
#include "app/widgets/browser_failure.h"
#include "app/widgets/window_helpers.h"
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "links/headword_rows.h"
#include "links/logic/find_marks.h"
#include "links/logic/link_colours.h"
#include "links/logic/link_state.h"
#include "links/logic/outside_address.h"
#include "mainwindow/frmmain.h"
#include "pages/definition_page.h"
#include "platform/database.h"
#include "platform/desktop.h"

namespace {

// How often a question that waits for another box looks whether that box is gone.
constexpr int kQuestionWaitTickMs = 50;

links::LinkRules linkRulesOf(const Verbaro &app) {
    links::LinkRules rules;
    rules.editorMode = app.Redacteur;
    rules.minLength = app.Dico_MinHyperlink;
    rules.title = app.Title_SimpleClic;
    return rules;
}

}  // namespace

QString frmmain::HyperLiens(const QString &definition, qint64 entryId) {
    const std::function<QString(const QString &)> pass = entryLinkPass(entryId);
    return pass ? pass(definition) : definition;
}

std::function<QString(const QString &)> frmmain::entryLinkPass(qint64 entryId) {
    Verbaro *app = App();
    linksPending_ = false;
    if (!app->DB) return nullptr;
    std::shared_ptr<const links::EntryLinker> linker;
    try {
        // A linker still being made leaves the page without links for now.
        linker = keptLinker_.readyLinker(*app->DB, linkRulesOf(*app));
        linksPending_ = !linker;
        if (!linker) return nullptr;
    } catch (const platform::DatabaseError &e) {
        dico::showDatabaseErrorBox(*app, e, 0, links::headwordRowsStatement());
        return nullptr;
    }
    // The pass holds the linker: the kept one is made anew rather than changed while another
    // holds it, and it reads nothing else.
    return [linker = std::move(linker), entryId](const QString &definition) {
        return linker->apply(definition, entryId);
    };
}

void frmmain::linkShownPageWhenReady(const pages::PageInput &unlinked, const pages::PageOptions &options,
                                     bool browserCopy, qint64 divisor, std::uint64_t asked) {
    relinkShownPage_ = [this, input = unlinked, options, browserCopy, divisor, asked]() mutable {
        // Another page was asked for meanwhile.
        if (pagePreparation_.newest() != asked || !App()->DB || App()->CurrentID != input.row.id) return;
        input.entryLinks = entryLinkPass(input.row.id);
        if (linksPending_) {
            // Made for other rules or other rows meanwhile: the next one is waited for.
            linkShownPageWhenReady(input, options, browserCopy, divisor, asked);
            return;
        }
        showEntryPage(input, options, browserCopy, divisor);
    };
}

void frmmain::entryLinksReady() {
    // Not while a transaction is open (a save, an import or a maintenance command handing
    // events over): linking reads the headwords inside it, rows it may still roll back among
    // them. The page waits for its end.
    if (platform::Database *db = App()->DB.get(); db && db->inTransaction()) {
        db->whenNoTransaction([window = QPointer<frmmain>(this)] {
            if (window) window->entryLinksReady();
        });
        return;
    }
    std::function<void()> relink;
    relink.swap(relinkShownPage_);
    if (relink) relink();
}

void frmmain::AssigneIdlinkColors() {
    const Verbaro *app = App();
    const links::LinkColours colours =
        links::linkColours(app->Dico_DefBackGround, app->Dico_MotBackGround, app->Dico_MotFontColor);
    idlink_FontColor = colours.font;
    idlink_BGColor = colours.background;
}

// ---- Definition viewer ------------------------------------------------------------------------

void frmmain::HTMLDef_StatusChanged(platform::HTMLViewer *, const QString &status) {
    traceHandler(__func__);
    rememberLink(status);
}

// The link state: what a click will follow.
void frmmain::rememberLink(const QString &address) {
    const links::LinkState state = links::classifyLink(address, App()->LienExterne);
    App()->HyperLInk_ID = state.id;
    URL_externe = state.url;
}

// Whether what the shown page hands over may be followed now: only while its viewer is on view
// and usable, no entry is being edited and no write holds a transaction open (a save, an import
// or a maintenance command hands events over meanwhile). Otherwise it is dropped: the page's
// scripts keep running, but nothing they do reaches the window.
bool frmmain::pageMayAct() {
    const Verbaro *app = App();
    return !entryEditor_.isOpen() && HTMLDef()->isVisible() && HTMLDef()->isEnabled() &&
           !(app->DB && app->DB->inTransaction());
}

// Every link activated in the page comes here, and the viewer itself never follows one: an
// entry link shows its entry, an outside address goes to the desktop's browser. What the
// pointer was over decides an entry link; a link activated from the keyboard, with no pointer
// over a link, is read from its own address, and so is every entry link, whatever the pointer
// last passed. Only the user's own click or Enter sends an address out of the program, and only
// the address of the link pressed or focused: a link that a page's script, timer or window
// opening activates on its own is dropped, so a definition cannot open the browser by itself.
// What a page shows cannot be trusted to be what the user believes is pressed (a link under a
// button, painted in the page's colours), so an outside address goes out only once the user,
// shown it by the program, has said Yes; links between entries are followed as they are.
bool frmmain::HTMLDef_CancelLoad(platform::HTMLViewer *, const QString &url) {
    traceHandler(__func__);
    // While the question about an address is up, whatever else the page hands over is dropped.
    if (!pageMayAct() || askingToOpen_) return true;
    Verbaro *app = App();
    const qint64 hoveredId = app->HyperLInk_ID;
    if (app->HyperLInk_ID == 0 || links::classifyLink(url, app->LienExterne).id > 0) rememberLink(url);
    if (url.contains(QLatin1Char('#')) && app->HyperLInk_ID > 0) {
        followEntryLink(app->HyperLInk_ID);
        return true;
    }
    if (app->HyperLInk_ID >= 0) return true;
    if (!HTMLDef()->takeUserGesture(QUrl(url))) {
        // Dropped; the link under the pointer, if any, stays what a click follows.
        if (hoveredId == 0) rememberLink(QString());
        return true;
    }
    rememberLink(url);  // the link the user's own input was on
    if (app->HyperLInk_ID >= 0) return true;
    // The address asked about is the one opened, whatever the page does meanwhile.
    if (!links::isBrowserAddress(URL_externe)) {
        appui::showBrowserFailure(app->Msg_RaisonPasAdresseWeb + URL_externe, 300);
        return true;
    }
    openOutsideAddress(QUrl(URL_externe), app->CurrentID);
    return true;
}

void frmmain::openOutsideAddress(const QUrl &address, qint64 entryId) {
    // Another box is up (a question raised by a key pressed just after the click, a message):
    // the question never covers it, and waits. Whatever else the page hands over meanwhile is
    // dropped.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        askingToOpen_ = true;
        QTimer::singleShot(kQuestionWaitTickMs, this, [this, address, entryId] {
            askingToOpen_ = false;
            if (App()->CurrentID == entryId && pageMayAct()) openOutsideAddress(address, entryId);
        });
        return;
    }
    Verbaro *app = App();
    QString error;
    if (!userAgreesToOpen(address) || !pageMayAct()) {
        rememberLink(QString());
        return;
    }
    if (app->OpenOnDesktop(address, &error)) {
        URL_externe.clear();
        app->HyperLInk_ID = 0;
        AfficheDef();
        return;
    }
    appui::showBrowserFailure(error, 300);
}

bool frmmain::userAgreesToOpen(const QUrl &address) {
    const Verbaro *app = App();
    const void *dictionary = app->DB.get();
    const QString path = app->DB ? app->DB->path() : QString();
    if (agreedHosts_.remembers(address, dictionary, path)) return true;
    askingToOpen_ = true;
    const auto asked = qScopeGuard([this] { askingToOpen_ = false; });
    askbox::Window box;
    box.SetBoxHeight(1);  // the wide box: an address is long
    PositionneFenetre(&box, false);
    box.DrawFrame();
    box.SetTexts(app->Str_Attention, QString(), {app->Str_Oui, app->Str_Non, QString(), QString()}, 0);
    // The address as plain text, never read as markup; a line holds as many characters as it
    // holds of the widest letter.
    QLabel *text = box.questionmsg;
    const int letter = std::max(1, QFontMetrics(text->font()).horizontalAdvance(QLatin1Char('M')));
    text->setTextFormat(Qt::PlainText);
    text->setText(
        links::outsideAddressQuestion(app->Msg_OuvrirAdresseExterne, address, text->width() / letter, 2));
    // No is what Enter answers: a key pressed once more than meant sends nothing.
    box.SetDefaultButton(2);
    // A page knows where the box shows and can ask for a double-click on a link placed where Yes
    // will be: the buttons take no press or key for a while after the box shows, and Yes never
    // lies where the press on the link was, nor where the pointer rests (the question raised from
    // the keyboard).
    box.HoldAnswers(links::kQuestionHoldMs);
    box.KeepYesAwayFrom({HTMLDef()->lastPressPosition(), QCursor::pos()});
    box.exec();  // closed without a button: No
    // The window the question came from takes the keyboard back, as it had it before.
    if (isVisible()) activateWindow();
    if (box.Reponse != 1) return false;
    agreedHosts_.remember(address, dictionary, path);
    return true;
}

// Shows the entry of a followed link in the whole entry list; nothing happens when the entry
// is gone. The list's own showing of a moved selection is off meanwhile, so the entry is shown
// once.
void frmmain::followEntryLink(qint64 id) {
    Verbaro *app = App();
    const bool showOnMove = app->ChoixDefSansClic;
    app->ChoixDefSansClic = false;
    try {
        if (app->DB &&
            app->DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE ID = ?"), {id}).isValid()) {
            app->CurrentID = id;
            RefreshDico(id);
        }
    } catch (const platform::DatabaseError &) {
        // Left as it was, without a message.
    }
    app->ChoixDefSansClic = showOnMove;
}

bool frmmain::HTMLDef_KeyDown(platform::HTMLViewer *, const KeyStroke &key) {
    traceHandler(__func__);
    if (key.code() == 27 || key.qtKey == Qt::Key_Escape) AfficheDef();
    return false;
}

void frmmain::HTMLDef_DocumentComplete(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }
void frmmain::HTMLDef_TitleChanged(platform::HTMLViewer *, const QString &) { traceHandler(__func__); }

void frmmain::BoutonRechargerDef_Action(QToolButton *) {
    traceHandler(__func__);
    AfficheDef();
}

// Marks a word in the shown page; the page as built stays in contenu_entete and contenu_body,
// so the next page built shows no mark.
void frmmain::BoutonFindInDef_Action(QToolButton *) {
    traceHandler(__func__);
    const Verbaro *app = App();
    const QString word =
        inputbox::ShowPrompt(app->Str_Find, app->StrTip_ChercheMotEntier, QString(), 0, QString(), false);
    if (word.isEmpty()) return;
    // The marks go into the page of the entry shown, built first if it is still being prepared.
    finishShownPage();
    relinkShownPage_ = nullptr;  // the marks stay until another page is shown
    HTMLDef()->loadHtml(contenu_entete + links::markFoundText(contenu_body, word),
                        pagesupport::pageBaseUrl());
}
