/*
 * Checks two helpers on real widgets: one selects a combo box row by its text, the other gives the
 * children of a window fonts that depend on their kind and on a language code. The font test
 * builds one window with a mix of widgets and runs the helper on it repeatedly, so sizes must be
 * set outright and not build up from call to call.
 */
#include "app/widgets/modules_widgets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "app/print_qstring.h"

// From row 3, "ENGLISH" matches rows 1 and 2 and the first wins; a text found nowhere leaves the
// selection at 1.
TEST(SelectByText, FirstEqualRowIgnoringCase) {
    QComboBox popup;
    popup.addItems({"Français", "English", "english", "Deutsch"});
    popup.setCurrentIndex(3);
    Modules::SelectByText(&popup, "ENGLISH");
    EXPECT_EQ(popup.currentIndex(), 1);
    Modules::SelectByText(&popup, "Klingon");
    EXPECT_EQ(popup.currentIndex(), 1);
}

TEST(WindowFonts, SizesByKindAndLanguage) {
    QWidget window;
    auto *version = new QLabel("v", &window);
    version->setObjectName("LabelVersion");
    auto *visual = new QLabel("visuel", &window);
    visual->setObjectName("LabelInfoModeVisuel");
    auto *label = new QLabel("mot", &window);
    // The hidden label and the disabled button below must be given their fonts like visible,
    // enabled widgets.
    label->hide();
    auto *push = new QPushButton("OK", &window);
    push->setEnabled(false);
    auto *check = new QCheckBox("c", &window);
    auto *radio = new QRadioButton("r", &window);
    auto *field = new QLineEdit(&window);
    auto *bevel = new QToolButton(&window);
    auto *memo = new QTextEdit(&window);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    auto *spin = new QSpinBox(&window);
    // A font the helper would not choose, set on the kinds it must leave alone, so a change to
    // them shows.
    QFont odd("Courier", 31);
    for (QWidget *w : std::initializer_list<QWidget *>{memo, combo, spin}) w->setFont(odd);
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();

    struct Sizes {
        int label, push, check, radio, field, bevel;
    };
    // Code 16 gets the smaller sizes; the others, 0 and -1 included, share one set.
    const struct {
        qint64 code;
        Sizes sizes;
    } cases[] = {{16, {12, 11, 11, 11, 12, 11}}, {2, {14, 14, 13, 13, 14, 13}},
                 {0, {14, 14, 13, 13, 14, 13}},  {-1, {14, 14, 13, 13, 14, 13}},
                 {20, {14, 14, 13, 13, 14, 13}}, {1, {14, 14, 13, 13, 14, 13}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        Modules::SetWindowFontAndSize(&window, c.code);
        const std::pair<QWidget *, int> expected[] = {{label, c.sizes.label}, {push, c.sizes.push},
                                                      {check, c.sizes.check}, {radio, c.sizes.radio},
                                                      {field, c.sizes.field}, {bevel, c.sizes.bevel}};
        for (const auto &[w, size] : expected) {
            EXPECT_EQ(w->font().pixelSize(), size) << w->metaObject()->className();
            EXPECT_EQ(w->font().family(), system);
        }
        // These two labels are told apart by object name and keep Arial at 10 and 12 pixels
        // whatever the code.
        EXPECT_EQ(version->font().family(), "Arial");
        EXPECT_EQ(version->font().pixelSize(), 10);
        EXPECT_EQ(visual->font().family(), "Arial");
        EXPECT_EQ(visual->font().pixelSize(), 12);
        // The combo box's inner editor is a QLineEdit too, yet must keep the combo's font, unlike
        // the free-standing field. Sizes are compared in points here because a font set in pixels
        // reports a point size of -1.
        for (QWidget *w : std::initializer_list<QWidget *>{memo, combo, spin, combo->lineEdit()}) {
            EXPECT_EQ(w->font().family(), odd.family());
            EXPECT_EQ(w->font().pointSize(), 31);
        }
    }
}
