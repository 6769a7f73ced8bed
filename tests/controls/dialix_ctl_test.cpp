// The dial gauge in the real web engine with the real drawing libraries installed beside the
// program: the dial is drawn from the options, moves on a value update, keeps or takes a new
// maximum, writes the end texts the library lacks, and shows an early value at the next build.
#include "controls/dialix_ctl.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/dialix_dkt.h"
#include "platform/resources_folder.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using controls::DialixCtl;
using controls::DialixDkt;

namespace {

class GaugeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setResourcesFolder(testsupport::binaryDir()); }

    // A shown gauge whose first dial has been drawn.
    std::unique_ptr<DialixCtl> shownGauge(const std::function<void(controls::GaugeOptions &)> &set = {}) {
        auto gauge = std::make_unique<DialixCtl>();
        if (set) set(gauge->options);
        QSignalSpy shown(gauge->gg(), &DialixDkt::Shown);
        gauge->resize(240, 220);
        gauge->show();
        EXPECT_TRUE(shown.wait(20000));
        EXPECT_TRUE(
            waitUntil([&] { return eval(*gauge, "typeof DialixDkt.refresh").toString() == "function"; }));
        return gauge;
    }

    static QVariant eval(DialixCtl &gauge, const QString &script) {
        return testsupport::scriptValue(gauge.gg(), script);
    }

    static bool becomes(DialixCtl &gauge, const QString &script, const QVariant &expected) {
        return waitUntil([&] { return eval(gauge, script) == expected; });
    }
};

}  // namespace

TEST_F(GaugeTest, DrawsTheDialFromItsOptions) {
    auto gauge = shownGauge([](controls::GaugeOptions &o) {
        o.valueMax = 100;
        o.value = 30;
        o.valueSymbol = "%";
        o.titleText = "Export \"PDF\" </script>";
        o.label = "[Esc] to stop";
        o.valueMinTxt = "empty";
        o.valueMaxTxt = "full";
    });
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.max").toDouble(), 100);
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.title").toString(), "Export \"PDF\" </script>");
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.label").toString(), "[Esc] to stop");
    EXPECT_TRUE(becomes(*gauge, "DialixDkt.txtValue.attr('text')", "30%"));
    EXPECT_EQ(eval(*gauge, "DialixDkt.txtMin.attr('text')").toString(), "empty");
    EXPECT_EQ(eval(*gauge, "DialixDkt.txtMax.attr('text')").toString(), "full");
    EXPECT_EQ(eval(*gauge, "document.querySelectorAll('#DialixDkt svg').length").toInt(), 1);
}

TEST_F(GaugeTest, ValueUpdatesMoveTheDialAndKeepOrTakeTheMaximum) {
    const struct {
        double max;
        double storedMax;
    } cases[] = {{0, 100}, {-5, 100}, {250, 250}};
    for (const auto &c : cases) {
        auto gauge = shownGauge([](controls::GaugeOptions &o) {
            o.valueMax = 100;
            o.valueMaxTxt = "top";
        });
        gauge->UpdateValue(40, c.max);
        EXPECT_EQ(gauge->options.value, 40);
        EXPECT_EQ(gauge->options.valueMax, c.storedMax);
        EXPECT_TRUE(becomes(*gauge, "DialixDkt.config.value", 40)) << c.max;
        EXPECT_EQ(eval(*gauge, "DialixDkt.config.max").toDouble(), c.storedMax);
        // The refresh rewrites the maximum's number; its text comes back.
        EXPECT_EQ(eval(*gauge, "DialixDkt.txtMax.attr('text')").toString(), "top");
    }
}

TEST_F(GaugeTest, ANewMaximumRedrawsADialWithSectors) {
    auto gauge = shownGauge([](controls::GaugeOptions &o) {
        o.valueMax = 100;
        o.customLevel = {{QColor(0, 200, 0), 50}, {QColor(200, 0, 0), 100}};
    });
    QSignalSpy shown(gauge->gg(), &DialixDkt::Shown);
    gauge->UpdateValue(40, 100);  // same maximum: a plain refresh
    EXPECT_TRUE(becomes(*gauge, "DialixDkt.config.value", 40));
    EXPECT_EQ(shown.count(), 0);
    gauge->UpdateValue(120, 250);  // a new maximum: the page is built again
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_TRUE(becomes(*gauge, "DialixDkt.config.max", 250));
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.customSectors[1].hi").toDouble(), 250);
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.value").toDouble(), 120);
    EXPECT_EQ(eval(*gauge, "document.querySelectorAll('#DialixDkt svg').length").toInt(), 1);
}

TEST_F(GaugeTest, OptionChangesShowOnReloadAndAnEarlyValueIsNotLost) {
    auto gauge = std::make_unique<DialixCtl>();
    gauge->options.valueMax = 100;
    gauge->UpdateValue(5, 0);  // before the page exists: stored, no error
    QSignalSpy shown(gauge->gg(), &DialixDkt::Shown);
    gauge->show();
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_TRUE(becomes(*gauge, "DialixDkt.config.value", 5));

    gauge->options.titleText = "Second";
    EXPECT_EQ(eval(*gauge, "DialixDkt.config.title").toString(), "");
    gauge->Reload();
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_TRUE(becomes(*gauge, "DialixDkt.config.title", "Second"));
    EXPECT_EQ(eval(*gauge, "document.querySelectorAll('#DialixDkt svg').length").toInt(), 1);
}
