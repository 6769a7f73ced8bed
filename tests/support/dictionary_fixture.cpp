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

QString longDefinition() { return QStringLiteral("<p>%1</p>").arg(QString(20000, QLatin1Char('d'))); }

void flipByteInLastPage(const QString &path) {
    qint64 pageSize = 0;
    {
        Verbaro scratch;
        platform::Database db;
        db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_GT(pageSize, 0);
    ASSERT_EQ(file.size() % pageSize, 0);
    const qint64 at = file.size() - pageSize / 2;
    ASSERT_TRUE(file.seek(at));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    ASSERT_TRUE(file.seek(at));
    ASSERT_TRUE(file.putChar(char(byte ^ 0x5a)));
}

QString makeDamagedDictionary(const QString &folder, const QString &fileName) {
    const QString path = makeDictionary(folder, fileName,
                                        {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                         {QStringLiteral("long"), longDefinition(), {}, {}}});
    if (!path.isEmpty()) flipByteInLastPage(path);
    return path;
}

bool openDictionary(Verbaro &app, const QString &path) {
    dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    if (c.status != dico::Connection::Status::Connected) return false;
    dico::installDictionary(app, path, std::move(c), QList<QRect>{QRect(0, 0, 1920, 1080)});
    dico::finishOpening(app);
    return true;
}

}  // namespace testsupport
