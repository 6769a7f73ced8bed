#pragma once
// Controls of the main window that cover one another, for the layout tests of its modes.
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "mainwindow/frmmain.h"

namespace testsupport {

// Every pair of shown controls that lie directly on the window's content and overlap, as
// "A / B".
inline QStringList overlappingControls(const frmmain &w) {
    QList<QWidget *> shown;
    for (QWidget *c : w.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && w.controlNamed(c->objectName()) == c) shown << c;
    QStringList found;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                found << shown[i]->objectName() + " / " + shown[j]->objectName();
    return found;
}

// The shown controls inside `within`, at any depth, whose places in the window's content
// `control` covers, leaving out the containers among them (a control with shown controls in
// it), as "A / B".
inline QStringList controlsCoveredBy(const frmmain &w, const QWidget *control, const QWidget *within) {
    QWidget *content = w.centralWidget();
    const auto inContent = [content](const QWidget *c) {
        return QRect(c->mapTo(content, QPoint(0, 0)), c->size());
    };
    const auto shownControl = [&w](const QWidget *c) {
        return c->isVisible() && w.controlNamed(c->objectName()) == c;
    };
    const QRect place = inContent(control);
    QStringList found;
    for (QWidget *c : within->findChildren<QWidget *>()) {
        if (c == control || !shownControl(c) || control->isAncestorOf(c)) continue;
        bool container = false;
        for (QWidget *inside : c->findChildren<QWidget *>()) container = container || shownControl(inside);
        if (!container && inContent(c).intersects(place))
            found << control->objectName() + " / " + c->objectName();
    }
    return found;
}

}  // namespace testsupport
