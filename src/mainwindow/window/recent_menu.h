#pragma once
// The recently opened dictionaries in the submenu MIHistoriqueDico: one OpenRecentMenuItem per
// path of App()->Favoris, most recent first, ahead of the submenu's separator and its clear
// command. The submenu follows the list: each change of the list rebuilds it.
#include <QAction>
#include <QStringList>

class QMenu;
class frmmain;

// The item of one recent dictionary; choosing it opens that dictionary.
class OpenRecentMenuItem : public QAction {
    Q_OBJECT
public:
    OpenRecentMenuItem(const QString &path, QObject *parent);

    // The dictionary's full path (the caption shows it too).
    QString path() const { return path_; }

    // Opens the dictionary in the main window when a file is at its path; otherwise tells the
    // user and takes the path out of the list. True when handled.
    virtual bool Event_Action();

private:
    QString path_;
};

namespace mainwindow {

// Replaces the recent items of the submenu by one per non-empty path, in order, before its
// fixed items; the fixed items stay as they are.
void fillRecentMenu(QMenu *submenu, const QStringList &paths);

// Enables or disables the submenu MIHistoriqueDico, its separator and its clear command together.
void setRecentMenuEnabled(const frmmain *w, bool enabled);

// Fills the window's submenu from App()->Favoris and keeps it in step from now on: at each
// change the items are rebuilt and the submenu is usable exactly while the list holds a
// dictionary. (The start-up, which reads the list from its file, sets the submenu's state itself.)
void followRecentDictionaries(frmmain *w);

}  // namespace mainwindow
