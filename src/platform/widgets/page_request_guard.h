#pragma once
// What a page of the program's viewer may load: its own files and nothing from outside.
// Pages hold HTML written by whoever made the dictionary, scripts included; they may read files
// of the folders named here (the private temporary folder, the program's folder and the ones the
// owner adds, such as the open dictionary's pictures folder) and in-page data, and nothing else:
// no web or WebSocket address and no other local file.
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace platform {

class PageRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit PageRequestGuard(QObject *parent = nullptr);

    // Folders readable besides the private temporary folder and the program's folder.
    void setReadableFolders(const QStringList &folders);
    // Schemes handled inside the program (their requests are answered by the program itself).
    void setOwnSchemes(const QStringList &schemes) { ownSchemes_ = schemes; }

    bool allows(const QUrl &url) const;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Requests refused so far (for the curious: a page that tried to reach out).
    int refusedCount() const { return refused_; }

private:
    QStringList folders_;
    QStringList ownSchemes_;
    int refused_ = 0;
};

}  // namespace platform
