/*
 * Keeps one set of "kind:id" strings, so "img" and 12 make "img:12"; a failure is told when its
 * string is new, and forgetting removes that string alone.
 */
#include "mainwindow/page/logic/reported_once.h"

namespace mainwindow {

QString ReportedOnce::key(const char *kind, qint64 id) {
    return QLatin1String(kind) + QLatin1Char(':') + QString::number(id);
}

bool ReportedOnce::first(const char *kind, qint64 id) {
    const QString k = key(kind, id);
    if (told_.contains(k)) return false;
    told_.insert(k);
    return true;
}

void ReportedOnce::forget(const char *kind, qint64 id) { told_.remove(key(kind, id)); }

void ReportedOnce::clear() { told_.clear(); }

}  // namespace mainwindow
