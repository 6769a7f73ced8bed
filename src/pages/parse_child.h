#pragma once
// Work on a page that may take without bound (a parser's loops over its stack of open elements,
// which no budget of memory reaches), run where it can be ended: in a child process of the
// program's, given up at a deadline.
#include <QByteArray>
#include <QDeadlineTimer>
#include <functional>
#include <optional>

namespace pages {

// Pages up to this many characters are parsed in the program's own process: their parse takes
// a moment whatever their shape.
inline constexpr qsizetype kParsedInProcess = 32 * 1024;

// What `work` returns, run in a child of this process (which shares nothing with it after
// the fork but what `work` returns); nothing when the child has not answered by `deadline` (it
// is ended then) or ended without answering.
std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, QDeadlineTimer deadline);

}  // namespace pages
