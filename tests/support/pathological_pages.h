#pragma once
// Definitions of a few hundred kilobytes whose parse nests elements without end or builds
// millions of them, each the text "top", then its markup, then "deep": shared by the tests of the
// page bound, the shown page and the copies.
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

namespace pathological {

struct Definition {
    const char *name;
    QString html;
};

inline QString repeated(const QString &piece, int times) { return piece.repeated(times); }

// 500 formatting elements, each of its own, opened once, then 20,000 paragraphs: the parser
// opens the 500 again around each of them.
inline QString reopenedFormatting() {
    QString html = QStringLiteral("<p>top</p><p>");
    for (int i = 0; i < 500; ++i) html += QStringLiteral("<b id=%1>").arg(i);
    return html + QStringLiteral("x") + repeated(QStringLiteral("<p>x"), 20'000) + QStringLiteral("deep");
}

// Whether the definition's last text is one a page shows: not inside a template, nor in a form
// field (which the copies leave out).
inline bool lastTextShown(const Definition &d) {
    return !d.html.contains(QStringLiteral("<template>")) && !d.html.contains(QStringLiteral("<optgroup>"));
}

inline std::vector<Definition> definitions(int times = 100'000) {
    // (within the 2,000,000 characters of a field: the longest piece 60,000 times)
    const auto made = [times](const char *piece, int most = 100'000) {
        return QStringLiteral("<p>top</p>") + repeated(QString::fromUtf8(piece), std::min(times, most)) +
               QStringLiteral("deep");
    };
    return {
        {"rt", made("<rt>")},
        {"rt and rp", made("<rt><rp>")},
        {"li and dd", made("<li><dd>")},
        {"table cells and template cells", made("<table><tr><td><template><td>", 60'000)},
        {"optgroup", made("<optgroup>")},
        {"a name lowered by Unicode rules", made("<lin\u212a>")},
        {"blocks", made("<div>")},
        {"formatting opened again around each paragraph", reopenedFormatting()},
    };
}

// The process's memory in kB as the system counts it: the peak of its resident size since the
// last reset (VmHWM), or its resident size now (VmRSS).
inline qint64 memoryKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new measure of the peak resident size (from the resident size now).
inline bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace pathological
