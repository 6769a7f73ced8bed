#pragma once
// Work on a page run in a child process of the program's, so that no loop of the parser's can
// hold the program: the child's parses end by their own budget of work (page_parse.h), and the
// child itself is ended only when its work stops going on (a loop of the parser over its stack
// of open elements that neither asks for memory nor reads its meter of work).
#include <QByteArray>
#include <functional>
#include <optional>

namespace pages {

// Pages up to this many characters are parsed in the program's own process: their parse takes
// a moment whatever their shape.
inline constexpr qsizetype kParsedInProcess = 32 * 1024;

// The processor time, in seconds, that a guarded child may spend past the last sign that its
// work goes on (workGoesOn): a parse reads its meter every few milliseconds of its work, so only
// a loop that never comes back to it is ended; how long the work takes, its budget decides.
inline constexpr int kChildIdleSeconds = 2;

// The time, in seconds, that a child may spend without running at all (stopped, or waiting on
// something the fork left it that never comes) before it is ended: a child that runs, however
// slowly on a busy machine, is never ended by it.
inline constexpr int kChildStalledSeconds = 30;

// What `work` returns, run in a child of this process (which shares nothing with it after the
// fork but what `work` returns), waited for as long as it takes: the answer depends on the work
// alone, never on the time that passes or the machine's load. Nothing when the child ended
// without answering, could not be started, or, when `guarded`, was ended by the guard above.
// Work asked within such a child runs in it. Any thread may ask (a long page is built on a
// worker while the window's thread may bound a copy's field); each waits for its own child.
std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, bool guarded,
                                         int stalledSeconds = kChildStalledSeconds);

// Called by long work on a page as it goes (a parse at each reading of its meter, a walk of a
// tree every so many nodes): a guarded child lives on while its work goes on.
void workGoesOn();

// How many children this process has started for such work (a child counts those it starts).
qint64 childrenStarted();

}  // namespace pages
