#include "dictionary/file/editor_password.h"

#include <gtest/gtest.h>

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
