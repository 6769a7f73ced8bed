/*
 * Turns /proc text into byte counts and a yes-or-no on descent. The size readers fetch a whole
 * file and hand it to one line parser, so an unreadable file, a missing line and a malformed one
 * all come out as -1. No figure is kept between calls.
 */
#include "platform/process_memory.h"

#include <unistd.h>

#include <QFile>
#include <QList>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The whole text of a /proc file (their size is not known beforehand); empty when unreadable.
QByteArray procText(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray statusText(qint64 pid) {
    if (pid <= 0) return {};
    return procText(QStringLiteral("/proc/%1/status").arg(pid));
}

// The parent of a process, from /proc/<pid>/stat ("pid (name) state ppid ..."; the name may
// hold spaces and parentheses, so it is read past its last ')'); -1 when unknown.
qint64 parentOf(qint64 pid) {
    const QByteArray stat = procText(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return -1;
    // The text " S 1234 ..." becomes "S 1234 ...", so field 0 is the state and field 1 the parent.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2) return -1;
    bool ok = false;
    const qint64 parent = fields.at(1).toLongLong(&ok);
    return ok ? parent : -1;
}

}  // namespace

qint64 kilobyteField(const QByteArray &text, const char *name) {
    // The colon is part of the key, so a longer name with the same beginning does not match.
    const QByteArray key = QByteArray(name) + ':';
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0) end = text.size();
        const QByteArray line = text.mid(at, end - at);
        at = end + 1;
        if (!line.startsWith(key)) continue;
        const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
        if (parts.size() != 2 || parts.at(1) != "kB") return -1;
        bool ok = false;
        const qint64 kb = parts.at(0).toLongLong(&ok);
        // Checked before the multiplication, which could otherwise overflow; "1234 kB" gives
        // 1263616.
        if (!ok || kb < 0 || kb > std::numeric_limits<qint64>::max() / 1024) return -1;
        return kb * 1024;
    }
    return -1;
}

qint64 residentBytes(qint64 pid) { return kilobyteField(statusText(pid), "VmRSS"); }

qint64 peakResidentBytes(qint64 pid) { return kilobyteField(statusText(pid), "VmHWM"); }

qint64 machineMemoryBytes() { return kilobyteField(procText(QStringLiteral("/proc/meminfo")), "MemTotal"); }

qint64 viewerMemoryCeiling(qint64 machineBytes) {
    if (machineBytes <= 0) return kUnknownMachineViewerCeiling;
    // A machine of 8 GiB gets 2 GiB; one of 2 GiB is raised to 1 GiB, and one of 32 GiB is held to
    // 4 GiB.
    return std::clamp(machineBytes / 4, kLeastViewerCeiling, kMostViewerCeiling);
}

bool isOwnDescendant(qint64 pid, int generations) {
    const qint64 self = qint64(::getpid());
    // Climbs one parent a turn and gives up at process 1 or an unknown parent (-1). This process
    // itself is not its own descendant; with one generation only a direct child passes.
    for (qint64 at = pid; generations > 0 && at > 1 && at != self; --generations) {
        at = parentOf(at);
        if (at == self) return true;
    }
    return false;
}

}  // namespace platform
