#pragma once
// The question box: a title, a question and up to four answer buttons.
#include <array>

#include "dialogs/plain_box.h"
#include "dialogs/prompts.h"

class QLabel;
class QPushButton;

namespace askbox {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    // Height 0 or 1 gives 240; 1 also widens the box to 640 with wider buttons.
    void SetBoxHeight(qint64 height);
    // Captions of the yes, no, alt and cancel buttons, without their "&"; an empty caption
    // hides its button.
    void SetTexts(const QString &title, const QString &question, const std::array<QString, 4> &captions,
                  qint64 align);

    qint64 Reponse = 0;  // 1 yes, 2 no, 3 alt, 4 cancel; 0 when closed otherwise

    QLabel *infotitre;
    QLabel *questionmsg;
    QLabel *CanvasVerbaro;
    QPushButton *YesButton;
    QPushButton *NoButton;
    QPushButton *AltButton;
    QPushButton *CancelButton;

protected:
    void EscapePressed() override;
};

}  // namespace askbox
