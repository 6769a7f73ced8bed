// The words of the buttons that decide what happens to a dictionary, in every table: a button
// that rewrites the dictionary never reads as the word that dismisses a box.
#include <gtest/gtest.h>

#include <QSet>

#include "app/verbaro.h"
#include "i18n/language_switch.h"

using namespace i18n;

namespace {

// The Cancel verbs the tables use besides their own Str_Annuler (the short imperative beside the
// polite one, the verb beside the noun): a button that undoes a change must say more than these.
const char *const kCancelWords[] = {"Отменить", "Поништи", "Poništi", "Annulla", "Annuler", "Cancel"};

QString folded(const QString &text) { return text.trimmed().toCaseFolded(); }

}  // namespace

// The journal box's "Undo change" button is not any table's Cancel word, and the journal's two
// messages name its buttons as they read.
TEST(ButtonWords, UndoingTheChangeIsNotCancellingTheBox) {
    QSet<QString> cancelWords;
    for (const char *word : kCancelWords) cancelWords.insert(folded(QString::fromUtf8(word)));
    for (const TableFile &table : TableFiles()) {
        Verbaro app;
        ASSERT_TRUE(SwitchLanguage(app, table.codes.front()).empty()) << table.name.toStdString();
        cancelWords.insert(folded(app.Str_Annuler));
    }
    for (const TableFile &table : TableFiles())
        for (qint64 code : table.codes) {
            SCOPED_TRACE(table.name.toStdString() + " code " + std::to_string(code));
            Verbaro app;
            ASSERT_TRUE(SwitchLanguage(app, code).empty());
            const QString undo = app.Str_DefaireModif;
            EXPECT_NE(folded(undo), folded(app.Str_Annuler)) << undo.toStdString();
            EXPECT_FALSE(cancelWords.contains(folded(undo))) << undo.toStdString() << " is a Cancel word";
            for (const QString &message : {app.Msg_JournalLaisse, app.Msg_JournalEmpecheEcriture}) {
                EXPECT_TRUE(message.contains(undo)) << message.toStdString();
                EXPECT_TRUE(message.contains(app.Str_GarderTel)) << message.toStdString();
            }
        }
}
