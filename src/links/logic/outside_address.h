#pragma once
// An address leaving the program for the desktop's browser: how the question about it shows
// it, and the hosts the user has already agreed to for the open dictionary.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace links {

// The lines that name an address in the question asked before it goes out: the scheme and the
// host (with its port when the address gives one) on the first line, then the path, shortened
// in its middle to fit `pathLines` lines of `lineWidth` characters (a query is shown as "?…",
// a fragment not at all). Everything is shown in its encoded form (the host in its ASCII form,
// the path with escapes), so no letter that looks like another, invisible mark or direction
// change can make an address pass for a different one. A host too long for its line keeps its
// end, which names who owns it.
QStringList shownAddressLines(const QUrl &url, int lineWidth, int pathLines);

// How long the question takes no answer once it shows, in milliseconds: as long as the browsers
// hold their own security prompts, long past a double-click's second press.
inline constexpr qint64 kQuestionHoldMs = 1000;

// The question: its text, a blank line, then the address's lines.
QString outsideAddressQuestion(const QString &question, const QUrl &url, int lineWidth, int pathLines);

// The places (scheme, host and port) the user has said Yes to, for one opening of one
// dictionary: asked about another dictionary, or about another opening, it remembers none.
class RememberedHosts {
public:
    // `dictionary` names the open dictionary's opening (any value that changes with it).
    bool remembers(const QUrl &url, const void *dictionary, const QString &path) const;
    void remember(const QUrl &url, const void *dictionary, const QString &path);
    void forget();

private:
    static QString placeOf(const QUrl &url);
    const void *dictionary_ = nullptr;
    QString path_;
    QSet<QString> places_;
};

}  // namespace links
