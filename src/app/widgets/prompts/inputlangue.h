#pragma once
// The interface-language chooser of the first start: the languages under their own names and
// one OK button.
#include "app/widgets/prompts/plain_box.h"
#include "app/widgets/prompts/prompts.h"

class QListWidget;
class QPushButton;
class QLabel;

namespace inputlangue {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    qint64 LangueChoisie = 0;  // the code OK chose; 0 when the window closed otherwise

    QPushButton *OKButton;
    QLabel *CanvasVerbaro;
    QListWidget *ListboxLangue;

protected:
    // The chooser offers no way out: Esc does nothing.
    void EscapePressed() override {}
};

}  // namespace inputlangue
