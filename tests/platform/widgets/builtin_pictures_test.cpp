/*
 * Walks the whole built-in picture table and loads each entry by name, checking size, visible
 * content and reuse of the loaded object, then looks up single names to pin the name-to-file
 * mapping and the result for unknown names.
 */
#include "platform/widgets/builtin_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/builtin_picture_table.h"

namespace {

// Whether some pixel of the picture is drawn, not left transparent.
bool hasDrawing(const QPixmap &pixmap) {
    // A null pixmap gives an image of zero height, so the loops never run and the answer is false.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

}  // namespace

TEST(BuiltinPictures, EveryNameGivesItsOwnDrawingOnceLoaded) {
    const auto pictures = platform::builtinPictures();
    // Adding or removing a table entry means changing this count and the one for distinct files
    // below.
    ASSERT_EQ(pictures.size(), 56u);
    QStringList files;
    for (const platform::BuiltinPicture &picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        const QPixmap &first = platform::builtinPicture(name);
        ASSERT_FALSE(first.isNull()) << picture.name;
        // Compared in device-independent units: at a pixel ratio of 2, a 20x20 picture holds 40x40
        // pixels and still matches.
        EXPECT_EQ(first.deviceIndependentSize().toSize(), picture.size) << picture.name;
        EXPECT_TRUE(hasDrawing(first)) << picture.name;
        // The same object, not a copy drawn again.
        EXPECT_EQ(&platform::builtinPicture(name), &first) << picture.name;
        EXPECT_EQ(platform::builtinPicture(name).cacheKey(), first.cacheKey());
        files.append(QString::fromLatin1(picture.file));
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 56);  // names that differ by a suffix are distinct drawings
}

TEST(BuiltinPictures, FileNamesAndUnknownNames) {
    EXPECT_STREQ(platform::findBuiltinPicture("BoutonImprimerTout_20_20")->file, "1dico1.svg");
    // The file can't be derived from the name: the suffix 202 leads to the 20_20 file, while 201
    // has its own.
    EXPECT_STREQ(platform::findBuiltinPicture("redacteur_20_202")->file, "redacteur_20_20.svg");
    EXPECT_STREQ(platform::findBuiltinPicture("redacteur_20_201")->file, "redacteur_20_201.svg");
    EXPECT_EQ(platform::findBuiltinPicture("Refresh"), nullptr);  // letter case counts
    EXPECT_TRUE(platform::builtinPicture("nothing_20_20").isNull());
    EXPECT_TRUE(platform::builtinPicture(QString()).isNull());
}
