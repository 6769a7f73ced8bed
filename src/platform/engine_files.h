#pragma once
// The engine's file layer of the program's own, over the system's (the engine's "unix" VFS),
// through which every connection the program opens reaches its files. Whatever a database file
// or a journal holds, the engine under this program opens, creates, deletes or truncates no file
// but the databases the program itself opens, their own companions ("-journal", "-wal", "-shm")
// and the engine's own temporaries (which it names itself): it never opens a "super-journal" (the
// program writes no transaction over several databases), so the name a journal's end gives is
// never reached, neither read nor deleted. Loading libraries through the engine is refused.
//
// It also gives the engine private views of a dictionary: a view is the dictionary and its
// journal read in place, untouched, under a private name, with every byte the engine writes into
// either kept in a private file of its own (copy on write), and a deletion of the journal seen
// by the view alone. The engine's rollback of a journal through a view costs the pages the
// journal holds, whatever the size of the dictionary.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

// The layer's name among the engine's file layers; it is also the engine's default.
inline constexpr char kEngineFilesName[] = "verbaro";

// Registers the layer (once per process, from any thread): the engine's default from then on.
void useOwnEngineFiles();

// sqlite3_open_v2 through the layer (the engine's default, which nothing in the program replaces).
int openEngineConnection(const QByteArray &file, sqlite3 **db, int flags);

// Whether a process other than this one holds any lock on the database file of `db`'s "main"
// (the engine's locks are the system's record locks on it), asked on the descriptor the engine
// itself holds: no descriptor of the file is opened or closed for it (closing any descriptor of a
// file lets go of every lock this process holds on it, the engine's included). The system never
// reports the asking process's own locks. 0 with `held` set, or the error number why it could
// not be asked.
int otherProcessesHoldLock(sqlite3 *db, bool *held);

// A private view of the dictionary `dictionary` and its journal `journal`, while it lives.
class PrivateView {
public:
    // `folder`: an existing private folder, the view's name and its private file go there.
    PrivateView(const QString &dictionary, const QString &journal, const QString &folder);
    ~PrivateView();
    PrivateView(const PrivateView &) = delete;
    PrivateView &operator=(const PrivateView &) = delete;

    // False when the private file could not be made (`failure()` says why).
    bool ready() const;
    // The name under which the engine opens the view (its journal: this name plus "-journal").
    // Nothing lies under it on disk.
    QString path() const { return path_; }
    // The bytes the engine wrote into the private file so far.
    qint64 privateBytes() const;
    // Why a private write failed (the system's words), and its error number (ENOSPC for no room);
    // empty and 0 while none did.
    QString failure() const;
    int failureError() const;

    // Has the engine roll the journal back through the view, the connection keyed with `key`
    // as every dictionary's: the engine's words when it did not, empty when it did. Every read
    // and write through the view ticks (platform::workTick, naming the dictionary) and fails
    // once the checks of the work are stopped (platform::stopChecks).
    QString rollBack(const QByteArray &key);

    struct State;

private:
    QString path_;
    std::shared_ptr<State> state_;
};

}  // namespace platform
