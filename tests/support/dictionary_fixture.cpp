#include "support/dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSize>

#include "app/verbaro.h"
#include "dictionary/dico_creation.h"
#include "dictionary/dico_opening.h"
#include "dictionary/properties_record.h"
#include "i18n/language_switch.h"

namespace testsupport {

QString makeDictionary(const QString &folder, const QString &fileName,
                       const std::vector<dico::EntryValues> &entries, qint64 langue) {
    Verbaro scratch;  // the test's own application object stays as it is
    scratch.Langue = langue;
    scratch.DicosPath = QDir(folder).absolutePath() + QLatin1Char('/');
    i18n::SwitchLanguage(scratch, langue);
    dico::resetOptions(scratch, 0);
    scratch.Dico_Langue = langue;
    scratch.Dico_Titre = QStringLiteral("Test");
    dico::AssigneProprietesDuDico(scratch);
    dico::NewDictionary request;
    request.fileName = fileName;
    request.settings = dico::DicoSettings::capture(scratch);
    const dico::CreationOutcome made = dico::createDictionary(scratch, request, true);
    EXPECT_EQ(made.status, dico::CreationOutcome::Status::Created) << made.error.toStdString();
    if (made.status != dico::CreationOutcome::Status::Created) return {};
    try {
        dico::insertEntries(*scratch.DB, entries, langue);
    } catch (const platform::DatabaseError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    scratch.DB.reset();
    return made.path;
}

bool openDictionary(Verbaro &app, const QString &path) {
    dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    if (c.status != dico::Connection::Status::Connected) return false;
    dico::installDictionary(app, path, std::move(c), QList<QRect>{QRect(0, 0, 1920, 1080)});
    dico::finishOpening(app);
    return true;
}

}  // namespace testsupport
