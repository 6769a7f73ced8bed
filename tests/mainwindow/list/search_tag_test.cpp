// Search by tag through the operator and value fields and the tag-colour buttons, and the
// painting of the entry list's rows by tag, over a real dictionary.
#include <QGroupBox>
#include <QImage>

#include "mainwindow/list_window_fixture.h"
#include "support/control_overlaps.h"

using testsupport::ListWindowTest;

namespace {

const QString kAbout = QStringLiteral("À PROPOS DE CE DICO...");

std::vector<dico::EntryValues> entries() {
    return {
        {"a", "", "", "", 0, 1},  {"b", "", "", "", 3, 1}, {"c", "", "", "", 5, 1},
        {"d", "", "", "", 12, 1}, {"e", "", "", "", 3, 1}, {"f", "", "", "", -4, 1},
    };
}

class TagSearch : public ListWindowTest {
protected:
    void SetUp() override {
        open(entries());
        app.Dico_TagsEnCouleur = true;
        app.Dico_TagOptionsBG = 0;
        for (int n = 1; n <= 9; ++n)
            tagColour(n) = QStringLiteral("#%1%1%1").arg(n * 11, 2, 10, QLatin1Char('0'));
    }
    QString &tagColour(int n) {
        QString *colours[] = {&app.Dico_Tag1BackGround, &app.Dico_Tag2BackGround, &app.Dico_Tag3BackGround,
                              &app.Dico_Tag4BackGround, &app.Dico_Tag5BackGround, &app.Dico_Tag6BackGround,
                              &app.Dico_Tag7BackGround, &app.Dico_Tag8BackGround, &app.Dico_Tag9BackGround};
        return *colours[n - 1];
    }
    QLineEdit *value() const { return w.TextFieldTag(); }
    QComboBox *op() const { return w.ComboBoxTag(); }
    QColor valueBackground() const { return value()->palette().color(QPalette::Base); }

    // The colour the list paints at the right end of a row's headword cell.
    QColor rowColour(int row) {
        QTableView *list = w.ListeMots();
        const QRect cell = list->visualRect(w.listModel()->index(row, 1));
        const QImage shot = list->viewport()->grab().toImage();
        return shot.pixelColor(cell.right() - 3, cell.center().y());
    }
};

}  // namespace

TEST_F(TagSearch, EachOperatorThroughTheValueField) {
    struct Case {
        const char *op;
        const char *value;
        QStringList expected;
    } cases[] = {
        // The properties row's tag is the largest: listed, first, when it is matched.
        {"=", "3", {"b", "e"}},         {"<>", "3", {kAbout, "a", "c", "d", "f"}},
        {"<", "3", {"a", "f"}},         {"<=", "3", {"a", "b", "e", "f"}},
        {">", "3", {kAbout, "c", "d"}}, {">=", "5", {kAbout, "c", "d"}},
    };
    for (const Case &k : cases) {
        c<QRadioButton>("RadioParTag")->click();
        EXPECT_TRUE(op()->isVisible());
        EXPECT_FALSE(c<QCheckBox>("CheckMots")->isVisible());
        op()->setCurrentText(QString::fromLatin1(k.op));
        value()->clear();
        type(value(), QString::fromLatin1(k.value));
        key(value(), Qt::Key_Return);
        EXPECT_EQ(listed(), k.expected) << k.op;
        // One shot: the bar is back to its normal mode, the list keeps the tag results.
        EXPECT_FALSE(op()->isVisible());
        EXPECT_TRUE(c<QCheckBox>("CheckMots")->isVisible());
        EXPECT_TRUE(c<QRadioButton>("RadioCommencantPar")->isChecked());
        EXPECT_TRUE(w.ChampChercher()->text().isEmpty());
    }
    // Fields ticked in "containing" mode before the tag search: back in "starting with", only the
    // first of them stays ticked, as a click on "starting with" leaves them.
    c<QRadioButton>("RadioContenant")->click();
    for (const char *name : {"CheckDefinitions", "CheckNotes"}) c<QCheckBox>(name)->setChecked(true);
    c<QCheckBox>("CheckMots")->setChecked(false);
    c<QRadioButton>("RadioParTag")->click();
    op()->setCurrentText(QStringLiteral("="));
    value()->clear();
    type(value(), QStringLiteral("3"));
    key(value(), Qt::Key_Return);
    EXPECT_EQ(listed(), (QStringList{"b", "e"}));
    EXPECT_TRUE(c<QRadioButton>("RadioCommencantPar")->isChecked());
    int ticked = 0;
    for (const char *name : {"CheckMots", "CheckDefinitions", "CheckReferences", "CheckNotes"})
        ticked += c<QCheckBox>(name)->isChecked() ? 1 : 0;
    EXPECT_EQ(ticked, 1);
    EXPECT_TRUE(c<QCheckBox>("CheckDefinitions")->isChecked());
    op()->setCurrentText(QStringLiteral(">="));
    value()->setText(QStringLiteral("5"));

    // Entering tag mode again shows the last operator and value on the neutral background.
    c<QRadioButton>("RadioParTag")->click();
    EXPECT_EQ(op()->currentText(), QStringLiteral(">="));
    EXPECT_EQ(value()->text(), QStringLiteral("5"));
    EXPECT_EQ(valueBackground(), QColor(0xFF, 0xFF, 0xFE));
}

TEST_F(TagSearch, TheValueFieldTakesOnlyDigitsAndEditingKeys) {
    c<QRadioButton>("RadioParTag")->click();
    type(value(), QStringLiteral("-5"));
    EXPECT_EQ(value()->text(), QStringLiteral("5"));
    value()->clear();
    type(value(), QStringLiteral("1.5a "));
    EXPECT_EQ(value()->text(), QStringLiteral("15"));
    key(value(), Qt::Key_Escape);  // empties and does not search
    EXPECT_TRUE(value()->text().isEmpty());
    const dico::ListClause clause = app.LastRequete;
    key(value(), Qt::Key_Return);  // nothing to search
    type(value(), QStringLiteral("  "));
    key(value(), Qt::Key_Return);
    EXPECT_EQ(app.LastRequete, clause);
    EXPECT_TRUE(op()->isVisible());
    type(value(), QStringLiteral("12"));
    key(value(), Qt::Key_Enter);  // the keypad's Enter searches too
    EXPECT_EQ(listed(), QStringList{"d"});
}

TEST_F(TagSearch, ColourButtonsSearchTheirTagAndShowWithTheEqualOperatorOnly) {
    QGroupBox *group = w.control<QGroupBox>(QStringLiteral("GroupBoxTags"));
    c<QRadioButton>("RadioParTag")->click();
    EXPECT_TRUE(group->isVisible());
    auto *three = w.control<QToolButton>(QStringLiteral("PickColorTag3"));
    EXPECT_EQ(three->toolTip(), app.StrTip_ParTagVaut + "3");
    three->click();
    EXPECT_EQ(value()->text(), QStringLiteral("3"));
    EXPECT_EQ(valueBackground(), QColor(tagColour(3)));
    EXPECT_EQ(listed(), (QStringList{"b", "e"}));
    EXPECT_FALSE(group->isVisible());

    // With "<" the buttons hide; shown again by "="; the field stays neutral with "<".
    c<QRadioButton>("RadioParTag")->click();
    op()->setCurrentText(QStringLiteral("<"));
    EXPECT_FALSE(group->isVisible());
    op()->setCurrentText(QStringLiteral("="));
    EXPECT_TRUE(group->isVisible());
    op()->setCurrentText(QStringLiteral("<"));
    w.control<QToolButton>(QStringLiteral("PickColorTag5"))->click();
    EXPECT_EQ(valueBackground(), QColor(0xFF, 0xFF, 0xFE));
    EXPECT_EQ(listed(), (QStringList{"a", "b", "e", "f"}));

    // Tags coloured by their first character: no buttons in tag mode; in the editor a button
    // changes nothing. Coloured by the whole tag, a button writes its tag into the editor.
    app.Dico_TagOptionsBG = 1;
    c<QRadioButton>("RadioParTag")->click();
    EXPECT_FALSE(group->isVisible());
    c<QRadioButton>("RadioCommencantPar")->click();
    c<QLineEdit>("ChampTag")->setText(QStringLiteral("4"));
    w.control<QToolButton>(QStringLiteral("PickColorTag7"))->click();
    EXPECT_EQ(c<QLineEdit>("ChampTag")->text(), QStringLiteral("4"));
    app.Dico_TagOptionsBG = 0;
    w.control<QToolButton>(QStringLiteral("PickColorTag7"))->click();
    EXPECT_EQ(c<QLineEdit>("ChampTag")->text(), QStringLiteral("7"));
    EXPECT_EQ(c<QLineEdit>("ChampTag")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFE));
}

TEST_F(TagSearch, TheColourFrameCoversNothingOfTheBarAndStandsBesideTheValueFieldWhereItFits) {
    QGroupBox *group = w.control<QGroupBox>(QStringLiteral("GroupBoxTags"));
    QWidget *bar = w.controlNamed(QStringLiteral("BottomBar"));
    const auto checkAt = [&](int width) {
        SCOPED_TRACE(width);
        ASSERT_EQ(w.contentWidth(), width);
        ASSERT_TRUE(group->isVisible());
        const QStringList covered = testsupport::controlsCoveredBy(w, group, bar);
        EXPECT_TRUE(covered.isEmpty()) << qPrintable(covered.join(", "));
        EXPECT_LT(group->geometry().right(), width);
        for (int n = 1; n <= 9; ++n) {
            QWidget *button = w.controlNamed(QStringLiteral("PickColorTag%1").arg(n));
            EXPECT_TRUE(group->rect().contains(button->geometry())) << n;
            EXPECT_EQ(button->width(), 40) << n;
            // Nothing stands over it: a click there reaches it.
            const QWidget *hit = w.childAt(button->mapTo(&w, button->rect().center()));
            EXPECT_EQ(hit ? hit->objectName().toStdString() : "", button->objectName().toStdString());
        }
        // Where it fits, right of the value field, reaching 6 pixels above the bar, 44 high.
        if (width == 1280) {
            const QPoint valueAt = value()->mapTo(w.centralWidget(), QPoint(0, 0));
            EXPECT_EQ(group->geometry(), QRect(valueAt.x() + value()->width() + 4, bar->y() - 6, 366, 44));
            EXPECT_EQ(w.controlNamed(QStringLiteral("PickColorTag1"))->geometry(), QRect(3, 16, 40, 22));
        }
    };
    for (int width : {800, 1000, 1280}) {
        w.resize(width, 600);
        w.DicoRead();
        c<QRadioButton>("RadioParTag")->click();
        checkAt(width);
        // A click of the window where the button of tag 3 stands searches for that tag.
        const QWidget *three = w.controlNamed(QStringLiteral("PickColorTag3"));
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, three->mapTo(&w, three->rect().center()));
        EXPECT_EQ(listed(), (QStringList{"b", "e"})) << width;
        EXPECT_FALSE(group->isVisible());
    }
    // Resized in the search by tag, narrower and back.
    c<QRadioButton>("RadioParTag")->click();
    for (int width : {800, 1280}) {
        w.resize(width, 600);
        checkAt(width);
    }
}

TEST_F(TagSearch, RowsArePaintedByTheirTagColourOrShaded) {
    // Rows: properties row, a (0), b (3), c (5), d (12), e (3), f (-4); row 0 stays selected.
    const QColor white(Qt::white);
    struct Case {
        qint64 option;
        QColor rows[6];
    } cases[] = {
        {0, {white, QColor(tagColour(3)), QColor(tagColour(5)), white, QColor(tagColour(3)), white}},
        {1,
         {white, QColor(tagColour(3)), QColor(tagColour(5)), QColor(tagColour(1)), QColor(tagColour(3)),
          white}},
        {2,
         {white, QColor(tagColour(3)), QColor(tagColour(5)), QColor(tagColour(3)), QColor(tagColour(3)),
          white}},
    };
    for (const Case &k : cases) {
        app.Dico_TagOptionsBG = k.option;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(rowColour(r + 1), k.rows[r]) << "option " << k.option << " row " << r + 1;
    }
    // Tags not coloured: rows 2, 4, 6 shaded, the others left as they are.
    app.Dico_TagsEnCouleur = false;
    const QColor base = w.ListeMots()->palette().color(QPalette::Base);
    EXPECT_EQ(rowColour(1), base);
    EXPECT_EQ(rowColour(2), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(rowColour(3), base);
    EXPECT_EQ(rowColour(4), QColor(0xF5, 0xF5, 0xF5));

    // The properties row's headword cell takes the headword background once unselected.
    w.ListeMots()->selectionModel()->clearSelection();
    app.Dico_MotBackGround = QStringLiteral("#123456");
    EXPECT_EQ(rowColour(0), QColor(0x12, 0x34, 0x56));
}

TEST_F(TagSearch, ThePropertiesRowHeadwordTakesItsColourOnlyInAnUnfilteredList) {
    app.Dico_TagsEnCouleur = false;
    app.Dico_MotBackGround = QStringLiteral("#FFFFFF");
    app.Dico_MotFontColor = QStringLiteral("#FF0000");
    w.ListeMots()->selectionModel()->clearSelection();
    auto redPixels = [this] {
        QTableView *list = w.ListeMots();
        const QRect cell = list->visualRect(w.listModel()->index(0, 1));
        const QImage shot = list->viewport()->grab().toImage();
        int n = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (shot.pixelColor(x, y) == QColor(Qt::red)) ++n;
        return n;
    };
    EXPECT_GT(redPixels(), 0);
    c<QRadioButton>("RadioContenant")->click();
    w.ChampChercher()->setText(QStringLiteral("x"));
    EXPECT_EQ(redPixels(), 0);
    c<QRadioButton>("RadioCommencantPar")->click();
    EXPECT_GT(redPixels(), 0);
    app.ABC = true;
    EXPECT_EQ(redPixels(), 0);
}
