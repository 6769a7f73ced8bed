// The sample dictionary delivered beside the program, as the build makes it: three of its
// entries carry an attachment of each kind, stored whole and readable.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "app/verbaro.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

TEST(SampleDictionary, ThreeEntriesCarryAPictureASoundAndAPdf) {
    // The tests' own copy, made by the same build step as the sample beside the program.
    const QString built = testsupport::builtSample();
    if (built.isEmpty()) GTEST_SKIP() << "a widget-free build makes no sample";
    ASSERT_TRUE(QFile::exists(built)) << "the build did not make " << qPrintable(built);
    testsupport::TempFolder dir;
    ASSERT_TRUE(QFile::copy(built, dir.file("Lexique.dico")));
    Verbaro app;
    ASSERT_TRUE(testsupport::openDictionary(app, dir.file("Lexique.dico")));
    auto cell = [&](const char *column, const char *mot) {
        return app.DB->scalar(
            QStringLiteral("SELECT %1 FROM Verbaro WHERE mot = ?").arg(QLatin1String(column)),
            {QString::fromUtf8(mot)});
    };
    const QImage picture = QImage::fromData(cell("img", "dictionnaire").toByteArray(), "PNG");
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(cell("imgname", "dictionnaire").toString(), "dictionnaire.png");
    const QByteArray sound = cell("son", "prononciation").toByteArray();
    EXPECT_TRUE(sound.startsWith("RIFF") && sound.mid(8, 4) == "WAVE");
    EXPECT_EQ(cell("sonname", "prononciation").toString(), "prononciation.wav");
    const QByteArray pdf = cell("pdf", "abréviation").toByteArray();
    EXPECT_TRUE(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(cell("pdfname", "abréviation").toString(), "abreviations.pdf");
    // The sample stays small.
    EXPECT_LT(QFileInfo(built).size(), 1000 * 1000);
    EXPECT_EQ(app.DB
                  ->scalar("SELECT COUNT(*) FROM Verbaro WHERE length(img) > 0 OR length(son) > 0 "
                           "OR length(pdf) > 0")
                  .toInt(),
              3);
}
