// Creation helpers shared by every area of the main window.
#include <QFileInfo>
#include <QFont>

#include "mainwindow/frmmain_make.h"
#include "platform/widgets/builtin_pictures.h"

namespace mainwindow {

// Pictures are looked up by name without folder or last suffix: "icons/a.b.png" asks for "a.b". An
// unknown picture gives an empty icon.
QIcon builtinIcon(const QString &fileName) {
    const QPixmap &picture = platform::builtinPicture(QFileInfo(fileName).completeBaseName());
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// A null text or back leaves that group of colours as it was. Several roles are set together
// because different kinds of widget paint with different ones.
void setColours(QWidget *control, const char *text, const char *back) {
    QPalette p = control->palette();
    if (text) {
        p.setColor(QPalette::Text, QColor(QString::fromLatin1(text)));
        p.setColor(QPalette::WindowText, QColor(QString::fromLatin1(text)));
        p.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(text)));
    }
    if (back) {
        p.setColor(QPalette::Base, QColor(QString::fromLatin1(back)));
        p.setColor(QPalette::Button, QColor(QString::fromLatin1(back)));
        p.setColor(QPalette::Window, QColor(QString::fromLatin1(back)));
    }
    control->setPalette(p);
}

void setFontOf(QWidget *control, const char *family, int size, bool bold) {
    QFont f = control->font();
    // The name "System" keeps the control's current family, and a size of 0 or less keeps its
    // size; bold is set either way.
    if (qstrcmp(family, "System") != 0) f.setFamily(QString::fromLatin1(family));
    if (size > 0) f.setPixelSize(size);  // design sizes are pixels, as the window text sizes
    f.setBold(bold);
    control->setFont(f);
}

}  // namespace mainwindow

QToolButton *frmmain::makeIconButton(const char *name, const char *picture, const QRect &windowRect,
                                     const char *anchors, bool visible, QWidget *parent) {
    auto *b = make<QToolButton>(name, windowRect, anchors, visible, parent);
    b->setIcon(mainwindow::builtinIcon(QString::fromLatin1(picture)));
    // Leaves 4 pixels on each side, up to 28 by 28: a 30 by 24 button gets a 22 by 16 icon, a 40
    // by 40 one gets 28 by 28.
    b->setIconSize(QSize(windowRect.width() - 8, windowRect.height() - 8).boundedTo(QSize(28, 28)));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}
