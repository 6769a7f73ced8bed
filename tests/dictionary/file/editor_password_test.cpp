#include "dictionary/file/editor_password.h"

#include <gtest/gtest.h>

#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

using namespace dico;

TEST(EditorPassword, ExactWholeAnswerOnly) {
    struct Case {
        const char *typed;
        const char *stored;
        bool matches;
    };
    const Case cases[] = {
        {"Secret", "Secret", true},
        {"secret", "Secret", false},   // letter case counts
        {" Secret", "Secret", false},  // no trimming
        {"Secret ", "Secret", false},
        {"Secre", "Secret", false},
        {"Secrets", "Secret", false},
        {"", "", false},  // an empty answer is a cancel, even for an empty password
        {"", "Secret", false},
        {"x", "", false},
        {"mot de passe é", "mot de passe é", true},
        {"mot de passe e", "mot de passe é", false},
        {"kalvetro", "kalvetro", true},
        {"clé à molette", "clé à molette", true},
        {"Kalvetro", "kalvetro", false},
        {"kalvetr", "kalvetro", false},
        {"kalvetro ", "kalvetro", false},
        {" ", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(editorPasswordMatches(QString::fromUtf8(c.typed), QString::fromUtf8(c.stored)), c.matches)
            << c.typed << " / " << c.stored;
    }
}

namespace {

class EditorModeProof : public testsupport::DictionaryTest {};

}  // namespace

// A file another program wrote last is proven before editor mode, once: the program's own write
// after the walk lets the next switch through at once. A damaged file is let into editor mode
// without the walk once its damage was met, though its writes are not admitted at once.
TEST_F(EditorModeProof, TheWalkComesFirstUnlessWritesAreAdmittedOrTheFileIsKnownDamaged) {
    const QString whole =
        testsupport::makeDictionary(dir.path(), "entier.dico", {{"alpha", "<p>a</p>", "", "", 0, 1}});
    testsupport::runAsAuthor(whole, keyText(app),
                             "INSERT INTO Verbaro (mot, tag, visible) VALUES ('autre', 0, 1);");
    ASSERT_TRUE(testsupport::openDictionary(app, whole));
    EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
    EXPECT_TRUE(editorModeProvesStructureFirst(*app.DB));
    app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = 'autre'"), {});  // walks, then writes
    EXPECT_TRUE(app.DB->writesAdmittedAtOnce());
    EXPECT_FALSE(editorModeProvesStructureFirst(*app.DB));
    app.DB.reset();

    const QString damaged = testsupport::makeDamagedSample(dir.path(), "abime.dico");
    ASSERT_TRUE(testsupport::openDictionary(app, damaged));
    EXPECT_TRUE(editorModeProvesStructureFirst(*app.DB));  // nothing of the damage met yet
    EXPECT_THROW(app.DB->scalar(QStringLiteral("SELECT count(def) FROM Verbaro")), platform::DatabaseError);
    ASSERT_TRUE(app.DB->damageMet());
    EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
    EXPECT_FALSE(editorModeProvesStructureFirst(*app.DB));
}
