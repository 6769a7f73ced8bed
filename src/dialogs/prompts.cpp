/*
 * Shows four kinds of modal prompt through Qt's own dialogs and turns each answer into a plain
 * value: a bool, a button number, a text or an integer. Each function sets its own flag on App()
 * before the dialog's event loop starts and clears it once the loop has ended, so code that runs
 * meanwhile can tell that a prompt is up. The unnamed parameters are accepted and ignored.
 */
#include "dialogs/prompts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/verbaro.h"

namespace infobox {
bool ShowPrompt(const QString &title, const QString &message, qint64, qint64, qint64) {
    App()->InfoboxOpened = true;
    QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::Ok);
    const int rc = box.exec();
    App()->InfoboxOpened = false;
    return rc == QMessageBox::Ok;
}
}  // namespace infobox

namespace askbox {
qint64 ShowPrompt(const QString &title, const QString &question, const QString &yes, const QString &no,
                  const QString &alt, const QString &cancel, qint64, qint64) {
    App()->AskboxOpened = true;
    QMessageBox box(QMessageBox::Question, title, question);
    const QString captions[4] = {yes, no, alt, cancel};
    QAbstractButton *buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        // An empty caption gets no button but keeps its slot, so the answer follows the caption's
        // place: with only yes and cancel given, cancel still returns 4.
        if (captions[i].isEmpty()) continue;
        QString c = captions[i];
        buttons[i] = box.addButton(c.remove(QLatin1Char('&')), QMessageBox::ActionRole);
    }
    box.exec();
    App()->AskboxOpened = false;
    // The null test keeps a null clickedButton() from matching the slot of an empty caption.
    for (int i = 0; i < 4; ++i)
        if (buttons[i] && box.clickedButton() == buttons[i]) return i + 1;
    return 0;
}
}  // namespace askbox

namespace inputbox {
QString ShowPrompt(const QString &title, const QString &prompt, const QString &defaultText, qint64, const QString &,
                   bool masked) {
    App()->InputboxOpened = true;
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, masked ? QLineEdit::Password : QLineEdit::Normal,
                                               defaultText, &ok);
    App()->InputboxOpened = false;
    // Cancelling gives a null string.
    return ok ? text : QString();
}
}  // namespace inputbox

namespace inputlangue {
qint64 ShowPrompt(const QString &title) {
    App()->InputlangueOpened = true;
    bool ok = false;
    // Starts at 2 and accepts 1 to 19, so the 0 returned on cancel is never a chosen value.
    const int code = QInputDialog::getInt(nullptr, title, title, 2, 1, 19, 1, &ok);
    App()->InputlangueOpened = false;
    return ok ? code : 0;
}
}  // namespace inputlangue
