#pragma once
// The program's rich-text editor control: a container around the editor viewer Quilletvw1
// that keeps the settings the editor page is built from, forwards the editing commands and
// relays the viewer's events, keeping the last content the page reported (rawHTML) and the
// editor's version on the way. The editor's print command prints rawHTML through a print
// viewer made when first needed.
#include <QKeyEvent>
#include <QWidget>
#include <functional>

class Quilletvw;
namespace platform {
class HTMLViewer;
}

class Quillet : public QWidget {
    Q_OBJECT
public:
    explicit Quillet(QWidget *parent = nullptr);

    bool ckAllowSource = true;
    bool ckIsReadOnly = false;
    qint64 ckStartupMode = 0;
    QString ckSkin;
    QString ckToolbar;
    QString ckLanguage;  // kept, read by nothing: the page follows the interface language

    QString rawHTML() const { return rawHTML_; }
    QString ckVersion() const { return ckVersion_; }
    Quilletvw *Quilletvw1() const { return viewer_; }
    // False when the editor cannot run (no editor folder, or its page did not start it).
    bool editorUsable() const;
    // True once the editor of the latest page is ready: before, nothing can have been typed in it.
    bool editorStarted() const;

    virtual void insertHTML(const QString &html);
    virtual void insertText(const QString &text);
    virtual void loadData(const QString &html, bool scrollToEnd);
    virtual void reloadEditor(const QString &html);
    virtual void scrollBottom();
    virtual void scrollTop();
    virtual void ExecuteJS();

    // Called for every key pressed in the editor page before the page sees it; true keeps it.
    void setKeyHandler(std::function<bool(QKeyEvent *)> handler);

Q_SIGNALS:
    void ckDataChanged(const QString &html);
    void ckDataIncomplete();
    void ckError(const QString &message);
    void ckReady(const QString &version);
    void ckResized();
    void Open();
    // The answer to ExecuteJS: the whole content, or the failure to get it.
    void wholeContent(const QString &html);
    void wholeContentFailed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void print();

    Quilletvw *viewer_;
    platform::HTMLViewer *htmlPrint_ = nullptr;
    qint64 ckMode_ = 0;
    bool opened_ = false;
    QString rawHTML_;
    QString ckVersion_;
};
