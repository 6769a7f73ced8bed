#include "mainwindow/editor/logic/file_types.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace mainwindow::filetypes;

namespace {

// Whether a dialog showing that name filter lists the file: its "*.ext" patterns taken as the
// dialog takes them, letter case counting.
bool filterLists(const QString &filter, const QString &fileName) {
    const QString patterns = filter.section(QLatin1Char('('), -1).chopped(1);
    for (const QString &pattern : patterns.split(QLatin1Char(' '))) {
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(fileName).hasMatch())
            return true;
    }
    return false;
}

}  // namespace

TEST(FileTypes, AllNamesEveryTypeOfTheSetOnce) {
    EXPECT_EQ(imageTypesAll(), "image/jpg|jpeg|png;image/jpeg;image/png;");
    EXPECT_EQ(soundTypesAll(), "audio/mpeg3|wav;audio/mpeg3;audio/x-wav;");
    // "|" and "/" belong to the names: splitting at ";" gives the three names and an empty tail.
    EXPECT_EQ(imageTypesAll().split(';').size(), 4);

    // The combined type accepts exactly the extensions of the other two.
    for (auto types : {imageTypes(), soundTypes()}) {
        ASSERT_EQ(types.size(), 3u);
        EXPECT_EQ(extensionsOf(types[0]), extensionsOf(types[1]) + extensionsOf(types[2]));
    }
}

TEST(FileTypes, DialogFiltersListTheRightFiles) {
    const QStringList images = nameFilters(imageTypes());
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0], "image/jpg|jpeg|png (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG)");
    EXPECT_EQ(images[2], "image/png (*.png *.PNG)");
    const QStringList sounds = nameFilters(soundTypes());
    EXPECT_EQ(sounds[2], "audio/x-wav (*.wav *.x-wav *.WAV *.X-WAV)");

    struct Case {
        const char *file;
        bool image;
        bool sound;
    };
    const Case cases[] = {
        {"photo.jpg", true, false}, {"PHOTO.JPEG", true, false},  {"a.b.png", true, false},
        {"logo.gif", false, false}, {"logo.bmp", false, false},   {"jpg", false, false},
        {"chant.mp3", false, true}, {"chant.MPEG3", false, true}, {"cri.wav", false, true},
        {"cri.X-WAV", false, true}, {"cri.ogg", false, false},    {"photo.jpg.txt", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(filterLists(images[0], c.file), c.image) << c.file;
        EXPECT_EQ(filterLists(sounds[0], c.file), c.sound) << c.file;
        EXPECT_EQ(accepts(imageTypes()[0], c.file), c.image) << c.file;
        EXPECT_EQ(accepts(soundTypes()[0], c.file), c.sound) << c.file;
    }
    // A jpeg file belongs to the combined type and to the JPEG type, not to PNG.
    EXPECT_TRUE(accepts(imageTypes()[1], "x.jpeg"));
    EXPECT_FALSE(accepts(imageTypes()[2], "x.jpeg"));
    // Mixed case: the dialog's patterns name lower and upper case only; the check takes any case.
    EXPECT_FALSE(filterLists(images[0], "x.Jpg"));
    EXPECT_TRUE(accepts(imageTypes()[0], "x.Jpg"));
}
