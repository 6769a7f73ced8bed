#pragma once
// The boxes of the dictionary's messages (dictionary/messages.h) and the editor-password prompt,
// shown modally.
#include <QString>
#include <functional>

#include "dictionary/file/open_state.h"
#include "dictionary/messages.h"

class Verbaro;
namespace platform {
class DatabaseError;
}

namespace dico {

// Shows the message box with the box's texts, alignment and height (the default width).
void showBox(const BoxText &box);

// The box of a failure of the open dictionary's database (databaseErrorBox); its damage is told
// once per opening of the dictionary, and not again by a later failure.
void showDatabaseErrorBox(const Verbaro &app, const platform::DatabaseError &error, int height = 210,
                          const QString &statement = {});
// Tells once per opening that the open dictionary is damaged, when a statement of its
// connection met a page that fails its check, naming the entries its headword list could not
// read.
void tellDamageOnce(const Verbaro &app);
// True, after showing the damage as the reason, when the open dictionary is damaged: nothing
// is written to it then.
bool refusedForDamage(const Verbaro &app, const QString &title = {});

// True while the dictionary a window was opened for, or a command was confirmed for, is still
// the one open (dico::isStillOpen); otherwise shows so (dictionaryGoneBox) and gives false, and
// the caller writes nothing.
bool stillOpenOrSay(const DictionaryMark &mark);

// Asks for the open dictionary's editor password (title: the editor-mode command's caption,
// `prompt` under it, the answer masked) until the right one is typed (true) or the prompt is
// left empty (false: cancelled). A wrong answer runs `afterWrongAnswer` when given (a pause),
// shows `wrongAnswer`, then asks again. Every typed answer is wiped as soon as it has been
// compared. A dictionary whose own settings could not be read (settingsUnread) has no password
// known: the box says so, and nothing is asked (false).
bool askEditorPassword(const Verbaro &app, const QString &prompt, const BoxText &wrongAnswer,
                       const std::function<void()> &afterWrongAnswer = {});

// The same prompt, until the answer is `stored` (true) or the prompt is left empty (false): the
// editor password of a copy that is not the open dictionary, read from the copy itself.
bool askCopyPassword(const Verbaro &app, const QString &stored, const QString &prompt,
                     const BoxText &wrongAnswer);

// One question of the same prompt: the right password, a wrong one (after `afterWrongAnswer`
// and `wrongAnswer` shown), or none (cancelled or left empty).
enum class PasswordAnswer { Cancelled, Wrong, Right };
PasswordAnswer askEditorPasswordOnce(const Verbaro &app, const QString &prompt, const BoxText &wrongAnswer,
                                     const std::function<void()> &afterWrongAnswer = {});

}  // namespace dico
