// Where the dictionary properties window stands on a screen: whole and centred where it fits,
// as much as the screen's free area holds where it does not, never past that area.
#include <gtest/gtest.h>

#include "properties/logic/creerdico_layout.h"

using properties::propertiesWindowPlace;

TEST(PropertiesWindowPlace, WholeAndCentredWhereItFitsWithinTheFreeAreaWhereItDoesNot) {
    const struct {
        const char *screen;
        QRect area;
        QMargins frame;
        QRect place;
    } cases[] = {
        {"large", {0, 0, 1920, 1040}, {}, {559, 155, 802, 730}},
        {"large, framed, beside another", {1920, 30, 1920, 1050}, {4, 28, 4, 4}, {2479, 202, 802, 730}},
        {"200 % on 2560x1440", {0, 0, 1280, 720}, {}, {232, 0, 816, 720}},
        {"200 % on 2560x1440, framed", {0, 0, 1280, 720}, {4, 28, 4, 4}, {232, 28, 816, 688}},
        {"narrow", {0, 0, 700, 900}, {}, {0, 78, 700, 744}},
        {"small", {0, 0, 640, 480}, {}, {0, 0, 640, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect place = propertiesWindowPlace(c.area, c.frame, 14);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(c.area.contains(place.marginsAdded(c.frame)));
    }
}
