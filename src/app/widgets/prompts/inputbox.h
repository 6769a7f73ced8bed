#pragma once
// The text prompt: a title, a prompt line and one text field, plain or masked, with OK and
// Cancel.
#include "app/widgets/prompts/plain_box.h"
#include "app/widgets/prompts/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace inputbox {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    // Fills the box for one question (the arguments of ShowPrompt).
    void Fill(const QString &title, const QString &prompt, const QString &defaultText, qint64 maxLength,
              const QString &allowed, bool masked);

    QString PromptText;   // the confirmed text; empty until OK
    QString CaractereOK;  // the only characters the keyboard may type; empty: any

    QPushButton *OKButton;
    QPushButton *CancelButton;
    QLineEdit *champsaisie;
    QLineEdit *champsaisimasque;
    QLabel *CanvasVerbaro;
    QLabel *infosaisie;
    QLabel *infotitre;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *visibleField() const;
};

}  // namespace inputbox
