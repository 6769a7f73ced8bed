#pragma once
// Control creation helpers shared by the controls_*.cpp files of the main window.
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <type_traits>

#include "mainwindow/frmmain.h"
#include "platform/widgets/any_length.h"

namespace mainwindow {

// The built-in picture drawn from that file ("rechercher.png" is the picture "rechercher");
// empty when missing.
QIcon builtinIcon(const QString &fileName);

// Text and back colours of a control.
void setColours(QWidget *control, const char *text, const char *back = nullptr);

// A font by family ("System" for the interface font) and pixel-free point size (0: default).
void setFontOf(QWidget *control, const char *family, int size, bool bold = false);

}  // namespace mainwindow

template <class T>
T *frmmain::make(const char *name, const QRect &windowRect, const char *anchors, bool visible,
                 QWidget *parent) {
    auto *c = new T(parent ? parent : content_);
    c->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QLineEdit, T>) platform::takeAnyLength(c);
    registerControl(c, windowRect, anchors, visible, parent);
    return c;
}
