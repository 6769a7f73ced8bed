/*
 * Builds the editor page from the current settings and content, writes it to a temporary file,
 * loads it and drives it by script. loadEditor() runs the sequence: find the folders, fill the
 * template, write the file, set the readable folders, load. The page answers through its title,
 * decoded in handleChanges(), or through a script's return value, as in ActionJS(). htmlFile_
 * identifies the current page: late script answers are compared with it and dropped once another
 * page has taken its place.
 */
#include "controls/quilletvw.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/verbaro.h"
#include "editing/logic/pictures_folder.h"
#include "pages/definition_page.h"
#include "platform/file_url.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace {
// Shared by all viewers and only counted up, so each page file of this run gets its own number in
// its name.
qint64 g_nbrInst = 0;
}  // namespace

Quilletvw::Quilletvw(QWidget *parent) : platform::HTMLViewer(parent) {
    connect(this, &platform::HTMLViewer::pageTitleChanged, this, &Quilletvw::handleChanges);
    connect(this, &QWebEngineView::loadFinished, this, &Quilletvw::checkEditorStarted);
}

Quilletvw::~Quilletvw() {
    // Pending script answers reach this viewer's members: they are answered now, while the
    // members still exist, and reach no one outside (the viewer's signals are silenced).
    releasePage();
    if (!htmlFile_.isEmpty()) QFile::remove(htmlFile_);
}

void Quilletvw::setResourcesFolder(const QString &folder) { platform::setResourcesFolder(folder); }
QString Quilletvw::resourcesFolder() { return platform::resourcesFolder(); }
qint64 Quilletvw::nbrInst() { return g_nbrInst; }
QString Quilletvw::getEventUsed() { return quillet::eventUsed(); }

void Quilletvw::showEvent(QShowEvent *event) {
    platform::HTMLViewer::showEvent(event);
    // The viewer's first page is loaded when it is first shown, once the code that showed it
    // has run: a reload asked for meanwhile, or hiding it again, makes it needless.
    if (ckInst_ != 0 || openQueued_) return;
    // Several show events before the queued call runs lead to one load. The call tests ckInst_
    // again because a loadEditor() made meanwhile has already raised it through createHtml().
    openQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        openQueued_ = false;
        if (ckInst_ == 0 && isVisible()) loadEditor(QString());
    });
}

void Quilletvw::raiseError(const QString &message) { Q_EMIT ckError(message); }

// Looks in the resources folder first, then beside the program. Without an editor folder
// initialized_ stays false, so the next loadEditor() searches again; a missing skins folder is
// reported but does not prevent the start.
void Quilletvw::checkFolders() {
    QFileInfo item;
    bool found = false;
    if (!resourcesFolder().isEmpty()) {
        item = QFileInfo(QDir(resourcesFolder()).filePath(QStringLiteral("ckeditor")));
        found = item.exists();
    }
    if (!found)
        item = QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ckeditor")));
    if (!item.exists() || !item.isDir()) {
        raiseError(QStringLiteral("'ckeditor' subfolder not found in application folder"));
        return;
    }
    ckFolder_ = item.absoluteFilePath();
    if (Verbaro *app = App()) app->ckFolderNewDic = ckFolder_;
    const QFileInfo skins(QDir(ckFolder_).filePath(QStringLiteral("skins")));
    if (skins.exists() && skins.isDir())
        ckSkinsFolder_ = skins.absoluteFilePath();
    else
        raiseError(QStringLiteral("'skins' subfolder not found in 'ckeditor' folder"));
    initialized_ = true;
}

// Returns the page's skin option with its trailing comma: an empty ckSkin gives "skin:
// 'moono-lisa', " when that folder exists. After an error it returns nothing and the page is built
// without the option. A slash or a single quote is refused because the name goes into a path and
// between single quotes in the script.
QString Quilletvw::loadSkin() {
    if (ckSkin.isEmpty()) ckSkin = QStringLiteral("moono-lisa");
    ckSkin = ckSkin.toLower();
    if (ckSkinsFolder_.isEmpty() || ckSkin.contains(QLatin1Char('/')) || ckSkin.contains(QLatin1Char('\''))) {
        raiseError(QStringLiteral("Error processing CKEditor skin"));
        return {};
    }
    const QFileInfo skin(QDir(ckSkinsFolder_).filePath(ckSkin));
    if (skin.exists() && skin.isDir()) return QStringLiteral("skin: '") + ckSkin + QStringLiteral("', ");
    raiseError(QStringLiteral("'") + ckSkin + QStringLiteral("' subfolder not found in 'skins' folder"));
    return {};
}

QString Quilletvw::scriptEditor(const QString &templ) {
    quillet::PageSettings s;
    QString parent;
    if (!ckFolder_.isEmpty()) parent = QFileInfo(ckFolder_).absolutePath();
    s.ckeditorParentUrl = platform::fileUrl(parent);
    s.readOnly = ckIsReadOnly;
    s.skinOption = loadSkin();
    const quillet::ToolbarResult toolbar =
        quillet::buildToolbar({ckToolbar, parent, QCoreApplication::applicationDirPath(), ckAllowSource});
    for (const QString &error : toolbar.errors) raiseError(error);
    s.toolbarOptions = toolbar.options;
    s.mode = ckMode;
    s.language = Verbaro::CodeAideCkEditor(App() ? App()->Langue : 2);
    return quillet::fillTemplate(templ, s);
}

// Each page gets a new name, which lets answers to the previous one be told apart. htmlFile_ takes
// the new path only when the write succeeds; otherwise it keeps the old path, whose file has just
// been removed, and loadEditor() finds nothing to load.
void Quilletvw::createHtml(const QString &page) {
    if (!htmlFile_.isEmpty() && QFileInfo::exists(htmlFile_)) QFile::remove(htmlFile_);
    ckInst_ = ++g_nbrInst;
    const QString path = platform::tempFilePath(QStringLiteral("quillet") + QString::number(ckInst_) +
                                                QStringLiteral(".html"));
    if (path.isEmpty()) return;
    if (platform::writeWholeFile(path, page.toUtf8(), platform::Sync::None)) htmlFile_ = path;
}

void Quilletvw::loadEditor(const QString &html) {
    if (!initialized_) checkFolders();
    // Both flags speak of the latest page only, so they are cleared before it is built: a failure
    // of the previous page must not make the new one unusable, nor its start count for the new
    // one.
    pageFailed_ = false;
    editorStarted_ = false;
    const QString page = quillet::withContent(scriptEditor(quillet::pageTemplate()), html);
    createHtml(page);
    const QFileInfo file(htmlFile_);
    // The editor's page reads the editor's own folder and the open dictionary's pictures folder.
    setReadableFolders({ckFolder_, App() ? editing::readablePicturesFolder(*App()) : QString()});
    if (!htmlFile_.isEmpty() && file.exists() && file.isReadable()) loadFile(htmlFile_);
}

void Quilletvw::checkEditorStarted(bool ok) {
    if (htmlFile_.isEmpty() || url().toLocalFile() != htmlFile_) return;
    // The script answers later, when this viewer may be gone or hold another page; the guarded
    // pointer and the remembered file name cover both cases, and pageFailed_ limits the error to
    // one per page.
    QPointer<Quilletvw> self(this);
    const QString page = htmlFile_;
    auto failed = [self, page] {
        if (!self || self->htmlFile_ != page || self->pageFailed_) return;
        self->pageFailed_ = true;
        self->raiseError(QStringLiteral("CKEditor could not be started in the editor page"));
    };
    if (!ok) {
        failed();
        return;
    }
    runJavaScript(QStringLiteral("window.myCKE ? 1 : 0"), [failed](const QVariant &v) {
        if (v.toInt() != 1) failed();
    });
}

void Quilletvw::handleChanges(const QString &title) {
    // Only the editor page this viewer wrote speaks.
    if (htmlFile_.isEmpty() || url().toLocalFile() != htmlFile_) return;
    using Kind = quillet::TitleMessage::Kind;
    const quillet::TitleMessage m = decoder_.decode(title);
    switch (m.kind) {
        case Kind::None:
            break;
        case Kind::Version:
            editorStarted_ = true;
            Q_EMIT ckReady(m.payload);
            break;
        case Kind::Resized:
            Q_EMIT ckResized();
            break;
        case Kind::Print:
            Q_EMIT ckPrint();
            break;
        case Kind::Ready:
            // Serves the scroll asked for in loadHTML(), once: the flag is cleared first, so a
            // later Ready message does not move the view again.
            if (scrollWhenReady_) {
                scrollWhenReady_ = false;
                scrollBottom();
            }
            break;
        case Kind::Data:
            // An incomplete content leaves rawHTML_ at the last whole one.
            if (m.complete) {
                rawHTML_ = m.payload;
                Q_EMIT ckDataChanged(m.payload);
            } else {
                Q_EMIT ckDataIncomplete();
            }
            break;
    }
}

void Quilletvw::runCommand(const QString &statement) { runJavaScript(statement); }

void Quilletvw::insertHTML(const QString &html) {
    if (html.isEmpty()) return;
    // The html ends up inside a single-quoted script string, so it is escaped last, after its line
    // ends are cleaned.
    runCommand(QStringLiteral("myCKE.insertHtml('") +
               pages::escapeScriptString(quillet::cleanEndOfLine(html)) + QStringLiteral("');"));
}

void Quilletvw::insertText(const QString &text) {
    if (text.isEmpty()) return;
    runCommand(QStringLiteral("myCKE.insertText('") + pages::escapeScriptString(text) +
               QStringLiteral("');"));
}

void Quilletvw::loadHTML(const QString &html, bool scrollWhenReady) {
    // Empty html changes nothing: the editor keeps its content and a pending scroll stays pending.
    if (html.isEmpty()) return;
    scrollWhenReady_ = scrollWhenReady;
    runCommand(QStringLiteral("myCKE.setData('") + pages::escapeScriptString(quillet::cleanEndOfLine(html)) +
               QStringLiteral("');"));
}

void Quilletvw::scrollBottom() { runCommand(QStringLiteral("myCKEscrollBottom();")); }
void Quilletvw::scrollTop() { runCommand(QStringLiteral("myCKEscrollTop();")); }

void Quilletvw::TimerAction(QTimer *) {
    if (Verbaro *app = App()) app->ckDataFound = false;
}

void Quilletvw::setQuilletTimer(QTimer *timer) {
    // Cuts only the old timer's links to this viewer; the timer itself is neither stopped nor
    // deleted.
    if (quilletTimer_) disconnect(quilletTimer_, nullptr, this, nullptr);
    quilletTimer_ = timer;
    if (timer) connect(timer, &QTimer::timeout, this, [this, timer] { TimerAction(timer); });
}

void Quilletvw::ActionJS() {
    // Whichever comes first, the page's answer or the end of the wait, answers the request, as
    // long as the page asked is still the one loaded.
    auto open = std::make_shared<bool>(true);
    const QString page = htmlFile_;
    QTimer::singleShot(wholeContentWaitMs, this, [this, open, page] {
        // The exchange reads the flag and closes the request in one step. If the page answered
        // after 2 seconds, the flag is already false when the timer fires at the default 5
        // seconds, and no failure is sent.
        if (std::exchange(*open, false) && htmlFile_ == page) Q_EMIT wholeContentFailed();
    });
    QPointer<Quilletvw> self(this);
    runJavaScript(QStringLiteral("saveastext()"), [self, open, page](const QVariant &v) {
        if (!self || !std::exchange(*open, false) || self->htmlFile_ != page) return;
        // A script that throws, for instance because the page has no saveastext(), yields no
        // string, so the failure is reported at once instead of at the end of the wait.
        if (v.typeId() != QMetaType::QString) {
            Q_EMIT self->wholeContentFailed();
            return;
        }
        const QString html = v.toString();
        self->rawHTML_ = html;
        Q_EMIT self->ckDataChanged(html);
        Q_EMIT self->wholeContent(html);
    });
}
