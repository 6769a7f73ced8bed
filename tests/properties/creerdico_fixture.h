/*
 * Runs the properties window against one application object and a temporary folder of real
 * dictionary files. SetUp switches the texts to French and makes that folder the dictionaries'
 * folder; a test then opens a dictionary, sets options on app and calls open(), which chooses
 * create or modify mode. reread() reads through a separate application object, so a test can tell
 * what reached the file from what app only holds in memory.
 */
#pragma once
// The dictionary properties window over real dictionary files in a temporary folder, French
// interface texts.
#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "properties/creerdico.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace testsupport {

class CreerdicoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(App(), &app);
        i18n::SwitchLanguage(app, 1);
        app.DicosPath = folder.path();
        app.Langue = 1;
        Quilletvw::setResourcesFolder(testsupport::binaryDir());
    }
    void TearDown() override {
        // A test that stops at a failed assertion leaves its window behind; it has to go while app
        // still exists.
        if (properties::creerdico *w = properties::openCreerdico()) {
            w->close();
            delete w;
        }
        // folder is declared after app and so is destroyed before it; without this reset the
        // connection would still be open then.
        app.DB.reset();
    }
    properties::creerdico *open(bool create) {
        app.NouveauDic = create;
        return properties::showCreerdico({});
    }
    // Opens a dictionary of the test folder as the program does.
    void openDictionary(const QString &name) {
        const QString path =
            testsupport::makeDictionary(folder.path(), name, {{QStringLiteral("mot"), {}, {}, {}}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    // What the dictionary file holds, read by a second application object.
    dico::DicoSettings reread(const QString &name) {
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        EXPECT_TRUE(testsupport::openDictionary(other, folder.file(name)));
        dico::DicoSettings s = dico::DicoSettings::capture(other);
        other.DB.reset();
        return s;
    }
    void fillNewDictionary(properties::creerdico *w, const QString &fileName) {
        w->textField("TextFieldNomFichier")->setText(fileName);
        w->textField("TextFieldTitre")->setText(QStringLiteral("Champignons"));
        w->textField("TextFieldAuteur")->setText(QStringLiteral("A. Martin"));
        w->textField("TextFieldLicence")->setText(QStringLiteral("CC BY-SA 4.0"));
        w->TextAreaDescription()->setPlainText(QStringLiteral("Les champignons\nd'Europe"));
        w->textField("TextFieldPassRedacteur")->setText(QStringLiteral("Morille"));
        w->textField("TextFieldPassRedacteurBis")->setText(QStringLiteral("Morille"));
    }

    Verbaro app;
    testsupport::TempFolder folder;
};

// Cuts the record at its line ends and adds the description, so two sets of options compare as
// lists.
inline QStringList optionTexts(const dico::DicoSettings &s) {
    return dico::buildPropertiesRecord(s).split(QStringLiteral("\r\n")) << s.Dico_Description;
}

}  // namespace testsupport
