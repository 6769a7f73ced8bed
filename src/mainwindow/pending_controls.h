#pragma once
// Places of the window's own control kinds that live in src/controls: the rich-text editor
// panes. Until that control is wired in, the window holds these plain containers with the
// same names and the signals its handlers are bound to.
#include <QString>
#include <QWidget>

namespace mainwindow {

class RichTextPaneSlot : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

Q_SIGNALS:
    void ckDataChanged(const QString &html);
    void ckError(const QString &message);
};

}  // namespace mainwindow
