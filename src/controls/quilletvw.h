#pragma once
// The HTML viewer that carries the rich-text editor: it writes the editor page around
// CKEditor 4 into a temporary file, loads it, sends JavaScript commands to it and turns the
// messages the page writes into its document title into signals.
#include <QPointer>
#include <QString>
#include <QTimer>

#include "controls/logic/editor_page.h"
#include "platform/widgets/htmlviewer.h"

class Quilletvw : public platform::HTMLViewer {
    Q_OBJECT
public:
    explicit Quilletvw(QWidget *parent = nullptr);
    ~Quilletvw() override;

    // The program's resources folder (platform/resources_folder.h), searched for "ckeditor"
    // before the program's own folder.
    static void setResourcesFolder(const QString &folder);
    static QString resourcesFolder();
    // How many page files all viewers have written in this run.
    static qint64 nbrInst();

    // Settings the next page is built from.
    bool ckAllowSource = false;
    bool ckIsReadOnly = false;
    qint64 ckMode = 0;
    QString ckSkin;
    QString ckToolbar;
    // How long a whole-content request waits for the page's answer before it counts as failed.
    int wholeContentWaitMs = 5000;

    virtual void insertHTML(const QString &html);
    virtual void insertText(const QString &text);
    virtual void loadEditor(const QString &html);
    virtual void loadHTML(const QString &html, bool scrollWhenReady);
    virtual void scrollBottom();
    virtual void scrollTop();
    // Asks the page for its whole content: answered by wholeContent, or wholeContentFailed
    // when the page holds no working editor or gives no answer within wholeContentWaitMs (an
    // answer that comes later is dropped). A page replaced by another meanwhile answers
    // nothing: neither its content nor its silence concerns the new page.
    virtual void ActionJS();
    // The handler of the timer QuilletTimer: the editor's data counts as not found.
    virtual void TimerAction(QTimer *timer);

    // A timer of the owner's whose every timeout runs TimerAction; none by default, and nothing
    // in the program sets one. Setting another one lets go of the previous one.
    QTimer *QuilletTimer() const { return quilletTimer_; }
    void setQuilletTimer(QTimer *timer);

    static QString getEventUsed();

    QString ckFolder() const { return ckFolder_; }
    QString htmlFile() const { return htmlFile_; }
    qint64 ckInst() const { return ckInst_; }
    bool initialized() const { return initialized_; }
    QString rawHTML() const { return rawHTML_; }
    bool scrollWhenReady() const { return scrollWhenReady_; }
    // False when the editor folder is missing or the last page holds no working editor.
    bool editorUsable() const { return initialized_ && !pageFailed_; }
    // True once the editor of the latest page has reported itself ready: before, nothing can
    // have been typed in it.
    bool editorStarted() const { return editorStarted_; }

Q_SIGNALS:
    void ckDataChanged(const QString &html);
    // A content that came in parts lost one of them: nothing of it is delivered.
    void ckDataIncomplete();
    void ckError(const QString &message);
    void ckReady(const QString &version);
    void ckResized();
    void ckPrint();
    void wholeContent(const QString &html);
    void wholeContentFailed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void checkFolders();
    QString loadSkin();
    QString scriptEditor(const QString &templ);
    void createHtml(const QString &page);
    void raiseError(const QString &message);
    void handleChanges(const QString &title);
    void runCommand(const QString &statement);
    void checkEditorStarted(bool ok);

    QString ckFolder_;
    QString ckSkinsFolder_;
    qint64 ckInst_ = 0;
    QString htmlFile_;
    bool initialized_ = false;
    bool pageFailed_ = false;
    bool editorStarted_ = false;
    bool openQueued_ = false;
    QString rawHTML_;
    bool scrollWhenReady_ = false;
    quillet::TitleDecoder decoder_;
    QPointer<QTimer> quilletTimer_;
};
