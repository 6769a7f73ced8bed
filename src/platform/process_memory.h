#pragma once
// The memory of processes of this program, as Linux tells it (/proc): how much of a process is
// resident and its peak, the machine's memory, and whether a process is one this program
// started, so that the viewer can end its page's process past a ceiling sized from the machine.
#include <QByteArray>
#include <QtGlobal>

namespace platform {

// The value of a "Name:   1234 kB" line of a /proc status or meminfo text, in bytes; -1 when the
// line is missing or is not a number of kB.
qint64 kilobyteField(const QByteArray &text, const char *name);

// A process's resident memory (VmRSS) and its peak (VmHWM), in bytes; -1 when it cannot be read
// (no such process).
qint64 residentBytes(qint64 pid);
qint64 peakResidentBytes(qint64 pid);

// The machine's memory (MemTotal), in bytes; -1 when it cannot be read.
qint64 machineMemoryBytes();

// The most a page's process of the viewer may hold on a machine of this much memory: a quarter
// of it, no less than kLeastViewerCeiling (a machine whose memory is not known gets
// kUnknownMachineViewerCeiling) and no more than kMostViewerCeiling.
constexpr qint64 kLeastViewerCeiling = qint64(1) << 30;
constexpr qint64 kMostViewerCeiling = qint64(4) << 30;
constexpr qint64 kUnknownMachineViewerCeiling = qint64(2) << 30;
qint64 viewerMemoryCeiling(qint64 machineBytes);

// True when the process is a descendant of this one within `generations` (its child, its
// child's child...): a process this program started, not one that took a number it had.
bool isOwnDescendant(qint64 pid, int generations = 4);

}  // namespace platform
