#pragma once
// Work on a page that may take without bound (a parser's loops over its stack of open elements,
// which no budget of memory reaches), run where it can be ended: in a child process of the
// program's, ended past its processor time.
#include <QByteArray>
#include <functional>
#include <optional>

namespace pages {

// Pages up to this many characters are parsed in the program's own process: their parse takes
// a moment whatever their shape.
inline constexpr qsizetype kParsedInProcess = 32 * 1024;

// How long a child is waited for, whatever its processor time: only a child that is not given
// the machine at all (stopped, or on a machine too loaded to run it) is given up by it.
inline constexpr int kChildBackstopMs = 60 * 1000;

// What `work` returns, run in a child of this process (which shares nothing with it after
// the fork but what `work` returns); nothing when the child ended without answering, ended
// because it passed twice `processorNs` of processor time (std::numeric_limits<qint64>::max():
// no bound, and the child is waited for as long as it takes), or had not answered by the
// backstop. Work asked within such a child runs in it, within that child's bound.
std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, qint64 processorNs);

// How many children this process has started for such work.
qint64 childrenStarted();

}  // namespace pages
