/*
 * Measures a window's direct child labels, buttons and line edits, gathers the rectangle each
 * takes up, then compares those rectangles pair by pair. Failures are EXPECTs, so the check goes
 * on after one.
 */
#pragma once
// For window tests: every shown control of a window lies inside it, shows its whole caption
// and covers no other shown control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <vector>

inline void ExpectNothingCutOrCovered(QWidget *window) {
    struct Shown {
        QString name;
        QRect rect;
    };
    std::vector<Shown> shown;
    for (QWidget *c : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *label = qobject_cast<QLabel *>(c);
        auto *button = qobject_cast<QAbstractButton *>(c);
        // isVisibleTo asks whether the control would show along with the window, so the window
        // itself need not be on screen.
        if (!c->isVisibleTo(window) || !(label || button || qobject_cast<QLineEdit *>(c))) continue;
        QRect r(c->pos(), c->size());
        if (label && label->pixmap().isNull() && !label->wordWrap()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, r.width())
                << c->objectName().toStdString() << " is cut: " << label->text().toStdString();
            const Qt::Alignment a = label->alignment();
            // QRect::right() is x + width - 1, hence the + 1: at x 10, width 100 and a 40 pixel
            // text, left is 70 right-aligned, 40 centred, else 10.
            const int left = a & Qt::AlignRight     ? r.right() + 1 - needed
                             : a & Qt::AlignHCenter ? r.x() + (r.width() - needed) / 2
                                                    : r.x();
            // Only the text's span counts from here, so a label's empty part may overlap a
            // neighbour.
            r = QRect(left, r.y(), qMin(needed, r.width()), r.height());
        } else if (button && !button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), r.width())
                << c->objectName().toStdString() << " is cut: " << button->text().toStdString();
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(r)) << c->objectName().toStdString();
        shown.push_back({c->objectName(), r});
    }
    // Rectangles that merely touch do not intersect.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].rect.intersects(shown[j].rect))
                << shown[i].name.toStdString() << " and " << shown[j].name.toStdString();
}
