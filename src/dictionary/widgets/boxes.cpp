#include "dictionary/widgets/boxes.h"

#include "app/verbaro.h"
#include "dialogs/prompts.h"
#include "dictionary/editor_password.h"

namespace dico {

void showBox(const BoxText &box) { infobox::ShowPrompt(box.title, box.message, box.align, 0, box.height); }

bool askEditorPassword(const Verbaro &app, const QString &prompt, const BoxText &wrongAnswer,
                       const std::function<void()> &afterWrongAnswer) {
    for (;;) {
        QString answer = inputbox::ShowPrompt(Verbaro::EnleveEsperluette(app.Str_ModeRedacteur), prompt,
                                              QString(), 0, QString(), true);
        if (answer.isEmpty()) return false;  // cancelled
        const bool right = editorPasswordMatches(answer, app.Dico_PassRedacteur);
        answer.fill(QChar(0));  // the answer is kept no longer than the comparison
        if (right) return true;
        if (afterWrongAnswer) afterWrongAnswer();
        showBox(wrongAnswer);
    }
}

}  // namespace dico
