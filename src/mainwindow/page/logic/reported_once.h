#pragma once
// The attachment failures already told while a dictionary is open. A picture, sound or PDF that
// cannot be shown, copied or played is told the first time only, however often its entry is
// shown; it is told again once its attachment was stored or cleared anew, and every failure is
// told again at the next opening of a dictionary.
#include <QSet>
#include <QString>

namespace mainwindow {

class ReportedOnce {
public:
    // True the first time for the attachment ("img", "son", "pdf") of entry id since it was
    // last forgotten or the set was emptied; false after that.
    bool first(const char *kind, qint64 id);
    // Its next failure is told again.
    void forget(const char *kind, qint64 id);
    // Every failure is told again (a dictionary is opened).
    void clear();

private:
    static QString key(const char *kind, qint64 id);
    QSet<QString> told_;
};

}  // namespace mainwindow
