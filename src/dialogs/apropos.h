#pragma once
// The About window: the version over the program's picture, the slogan, the default
// dictionaries folder, the version, system and build line, and the author and credits.
#include "app/widgets/prompts/plain_box.h"

class QLabel;
class QPushButton;

namespace apropos {

class Window : public dialogs::PlainBox {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    // Puts the interface-language texts into the dictionaries folder and author labels.
    void Traduis();

    QLabel *OSLabel;
    QLabel *LabelCurrentDir;
    QLabel *LabelUser;
    QLabel *Canvas1;
    QLabel *LabelVersion;
    QLabel *LabelAuteur;
    QPushButton *PushButton1;

protected:
    void EscapePressed() override {}  // only OK (or Enter) closes the window
    void changeEvent(QEvent *event) override;

private:
    void openWindow();
};

// The About window: made and opened on the first call, the same window while it is open.
Window *Instance();

// Shows the About window without waiting, or brings the open one to the front.
void Show();

}  // namespace apropos
