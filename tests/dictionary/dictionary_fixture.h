#pragma once
// Shared set-up for the dictionary tests: an application object with French reference texts
// and real encrypted dictionary files in a temporary folder.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "app/verbaro.h"
#include "dictionary/dico_creation.h"
#include "support/test_support.h"

namespace dicotest {

void setFrenchTexts(Verbaro &app);

// A throw-away folder and an application object with the French texts.
class DictionaryTest : public ::testing::Test {
protected:
    DictionaryTest() { setFrenchTexts(app); }
    testsupport::TempFolder dir;
    Verbaro app;
};

// Writes a file, making its folder when missing.
void writeFile(const QString &path, const QByteArray &bytes);

// Gives the texts the dictionary code reads their French reference wording.
void setFrenchTexts(Verbaro &app);

// A new dictionary's request: every option at its default, a short description.
dico::NewDictionary newDictionaryRequest(Verbaro &app, const QString &fileName);

// Creates the dictionary `fileName` in `folder` (the dictionaries folder) and leaves it open
// as app.DB. Fails the test on error.
QString createDictionaryIn(Verbaro &app, const QString &folder, const QString &fileName);

// The 68 values of a record in which every option differs from its default.
QStringList distinctRecordValues();

// The stored `notes` of row 1, read through a fresh connection.
QString storedNotes(Verbaro &app, const QString &path);

// Replaces the `notes` of row 1 through a fresh connection.
void storeNotes(Verbaro &app, const QString &path, const QString &notes);

}  // namespace dicotest
