#include "app/widgets/modules_widgets.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace Modules {

void SelectByText(QComboBox *popup, const QString &text) {
    for (int i = 0; i < popup->count(); ++i) {
        if (popup->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            popup->setCurrentIndex(i);
            return;
        }
    }
}

namespace {

// Widgets that are parts of a bigger control (the line edit of a spin box or combo box, the
// viewport of a list) keep their owner's font.
bool isPartOfControl(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QTextEdit *>(p) ||
            qobject_cast<const QPlainTextEdit *>(p) || p->inherits("QWebEngineView"))
            return true;
    }
    return false;
}

// The windows' text sizes were designed as pixels on a 96-dpi screen (the controls' widths
// fit them so); points would make every text a third larger than its control.
void setFont(QWidget *w, const QString &family, int size) {
    QFont font = w->font();
    font.setFamily(family);
    font.setPixelSize(size);
    w->setFont(font);
}

}  // namespace

void SetControlFontAndSize(QWidget *w, qint64 code) {
    const bool small = code == 16;
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString arial = QStringLiteral("Arial");
    if (qobject_cast<QLabel *>(w)) {
        if (w->objectName() == QLatin1String("LabelVersion"))
            setFont(w, arial, 10);
        else if (w->objectName() == QLatin1String("LabelInfoModeVisuel"))
            setFont(w, arial, 12);
        else
            setFont(w, system, small ? 12 : 14);
    } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) ||
               qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        const bool push = qobject_cast<QPushButton *>(w);
        setFont(w, system, small ? 11 : (push ? 14 : 13));
    } else if (qobject_cast<QLineEdit *>(w)) {
        setFont(w, system, small ? 12 : 14);
    }
}

void SetWindowFontAndSize(QWidget *window, qint64 code) {
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!isPartOfControl(w, window)) SetControlFontAndSize(w, code);
}

}  // namespace Modules
