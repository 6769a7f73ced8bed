/*
 * Shows the dictionary's message boxes and asks for editor passwords. Damage is tracked by
 * connection number, so that one opening tells it once however many statements fail, while a
 * refused write gives the reason each time. The password functions share one question, which is
 * asked either once or in a loop until it is answered rightly or cancelled.
 */
#include "dictionary/widgets/boxes.h"

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/editor_password.h"
#include "platform/database.h"

namespace dico {

void showBox(const BoxText &box) { infobox::ShowPrompt(box.title, box.message, box.align, 0, box.height); }

namespace {

// The opening (its connection's number) whose damage was told.
quint64 damageToldFor = 0;

// The entries of a damaged file the headword list could not read.
QStringList unreadableEntries(platform::Database &db) {
    // The list stays empty when the connection has no row observer or one of another type, as the
    // cast then gives null.
    QStringList lost;
    if (const auto *index = dynamic_cast<const HeadwordIndex *>(db.rowObserver()))
        for (const HeadwordIndex::UnreadableRow &row : index->unreadableRows())
            lost << unreadableEntryName(row.id, row.headword);
    return lost;
}

}  // namespace

void tellDamageOnce(const Verbaro &app) {
    if (!app.DB || !app.DB->damageMet() || damageToldFor == app.DB->connectionNumber()) return;
    // Recorded before the box is shown, so a failure met while the box is open does not bring up a
    // second one. It is recorded also when a left journal keeps the box from showing.
    damageToldFor = app.DB->connectionNumber();
    // Beside a journal left in place the opening's box told why the file may not read whole.
    if (!app.DB->leftJournal().isEmpty()) return;
    showBox(damagedDictionaryBox(app, app.DicoPathName, unreadableEntries(*app.DB), settingsUnread(app)));
}

void showDatabaseErrorBox(const Verbaro &app, const platform::DatabaseError &error, int height,
                          const QString &statement) {
    // Damage goes through the once-only box, so a repeated damage error shows nothing. Other
    // errors, and damage that the open connection has not noted, get the ordinary error box with
    // its statement.
    if (error.isDamage() && app.DB && app.DB->damageMet()) {
        tellDamageOnce(app);
        return;
    }
    showBox(databaseErrorBox(app, error, height, statement));
}

// Does not look at damageToldFor: a user whose command is refused gets the reason at every
// attempt. A left journal has its own box, and a given title replaces that of either one.
bool refusedForDamage(const Verbaro &app, const QString &title) {
    if (!app.DB || !app.DB->damageMet()) return false;
    BoxText box = app.DB->leftJournal().isEmpty() ? damagedDictionaryBox(app, app.DicoPathName)
                                                  : journalKeepsReadOnlyBox(app, app.DB->leftJournal());
    if (!title.isEmpty()) box.title = title;
    showBox(box);
    return true;
}

bool stillOpenOrSay(const DictionaryMark &mark) {
    // The mark is compared with the dictionary open now, since another may have been opened after
    // the mark was taken.
    if (isStillOpen(*App(), mark)) return true;
    showBox(dictionaryGoneBox(*App(), mark.path));
    return false;
}

namespace {

PasswordAnswer askPasswordOnce(const Verbaro &app, const QString &stored, const QString &prompt,
                               const BoxText &wrongAnswer, const std::function<void()> &afterWrongAnswer) {
    QString answer = inputbox::ShowPrompt(Verbaro::EnleveEsperluette(app.Str_ModeRedacteur), prompt,
                                          QString(), 0, QString(), true);
    // Tested before the comparison, so an empty answer cancels even where the stored password is
    // empty.
    if (answer.isEmpty()) return PasswordAnswer::Cancelled;
    const bool right = editorPasswordMatches(answer, stored);
    answer.fill(QChar(0));  // the answer is kept no longer than the comparison
    if (right) return PasswordAnswer::Right;
    // Runs before the box, so a pause given here delays the news that the answer was wrong.
    if (afterWrongAnswer) afterWrongAnswer();
    showBox(wrongAnswer);
    return PasswordAnswer::Wrong;
}

bool askPassword(const Verbaro &app, const QString &stored, const QString &prompt, const BoxText &wrongAnswer,
                 const std::function<void()> &afterWrongAnswer) {
    for (;;) {
        const PasswordAnswer answer = askPasswordOnce(app, stored, prompt, wrongAnswer, afterWrongAnswer);
        // Right and Cancelled both end the loop, as true and false; Wrong asks again, with no
        // limit on the number of tries.
        if (answer != PasswordAnswer::Wrong) return answer == PasswordAnswer::Right;
    }
}

// The options in force are a new dictionary's: its own password is not known, and the default
// one opens nothing. True, after the box that says so, in that case.
bool refusedForUnreadSettings(const Verbaro &app) {
    // Must come before any question, because Dico_PassRedacteur then holds a default and not the
    // dictionary's password.
    if (!settingsUnread(app)) return false;
    BoxText box = damagedDictionaryBox(app, app.DicoPathName, {}, true);
    box.title = Verbaro::EnleveEsperluette(app.Str_ModeRedacteur);
    showBox(box);
    return true;
}

}  // namespace

PasswordAnswer askEditorPasswordOnce(const Verbaro &app, const QString &prompt, const BoxText &wrongAnswer,
                                     const std::function<void()> &afterWrongAnswer) {
    // The caller gets the same answer as for an empty prompt, so unread settings never count as a
    // wrong try.
    if (refusedForUnreadSettings(app)) return PasswordAnswer::Cancelled;
    return askPasswordOnce(app, app.Dico_PassRedacteur, prompt, wrongAnswer, afterWrongAnswer);
}

bool askEditorPassword(const Verbaro &app, const QString &prompt, const BoxText &wrongAnswer,
                       const std::function<void()> &afterWrongAnswer) {
    if (refusedForUnreadSettings(app)) return false;
    return askPassword(app, app.Dico_PassRedacteur, prompt, wrongAnswer, afterWrongAnswer);
}

bool askCopyPassword(const Verbaro &app, const QString &stored, const QString &prompt,
                     const BoxText &wrongAnswer) {
    // The unread-settings test is left out here: it concerns the open dictionary, and this
    // password is the caller's.
    return askPassword(app, stored, prompt, wrongAnswer, {});
}

}  // namespace dico
