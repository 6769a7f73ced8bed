/*
 * Opens the language list and checks the rows it shows, how a row is chosen and which code comes
 * back. The helper choose sets up the action for the open window, calls ShowPrompt and returns its
 * code, so the action must end by closing the box. Rows are looked up by their text, through row
 * and clickRow, not by position. OK follows the selection, and a box closed without confirmation
 * gives 0.
 */
#include "app/widgets/prompts/inputlangue.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "support/dialog_test_support.h"

namespace {

qint64 choose(std::function<void(inputlangue::Window *)> act) {
    WhenShown<inputlangue::Window> shown(act);
    return inputlangue::ShowPrompt(QString());
}

QListWidgetItem *row(inputlangue::Window *b, const QString &text) {
    // Asks for an exact match and gives a null pointer when there is none, which clickRow checks
    // before using the item.
    const auto found = b->ListboxLangue->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void clickRow(inputlangue::Window *b, const QString &text) {
    QListWidget *list = b->ListboxLangue;
    QListWidgetItem *item = row(b, text);
    // On failure this leaves clickRow alone; the calling action goes on with no row clicked.
    ASSERT_TRUE(item) << text.toStdString();
    // Comes before the click because the row may lie below the visible part of the list, and its
    // rectangle is taken relative to the viewport after scrolling.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace

TEST(InputLangue, ShowsTheThirteenLanguagesCentred) {
    Verbaro app;
    choose([&app](inputlangue::Window *b) {
        EXPECT_TRUE(app.InputlangueOpened);
        QStringList rows;
        for (int i = 0; i < b->ListboxLangue->count(); ++i) rows << b->ListboxLangue->item(i)->text();
        EXPECT_EQ(rows.join(QLatin1Char(',')),
                  QStringLiteral("Bosanski,Deutsch,English,Español,Français,Hrvatski,"
                                 "Italiano,Nederlands,Polski,Português,Srpski,Српски,"
                                 "Svenska"));
        // No language is chosen in advance, so OK stays disabled until the user picks one.
        EXPECT_TRUE(b->ListboxLangue->selectedItems().isEmpty());
        EXPECT_FALSE(b->OKButton->isEnabled());
        EXPECT_EQ(b->size(), QSize(200, 400));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // Centred on the whole primary screen: one of 800 by 800 would put the box at (300, 200).
        EXPECT_EQ(b->pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 400) / 2));
        EXPECT_EQ(b->focusWidget(), b->ListboxLangue);
        b->close();
    });
    EXPECT_FALSE(app.InputlangueOpened);
}

TEST(InputLangue, ClickedRowAndOkGiveItsCode) {
    Verbaro app;
    // The codes do not follow the order of the rows: Português is the tenth row and gives 6.
    // Srpski in Latin and in Cyrillic letters are two languages with codes of their own.
    const std::pair<const char *, qint64> cases[] = {{"Português", 6}, {"Srpski", 12},  {"Српски", 16},
                                                     {"Svenska", 18},  {"Français", 1}, {"Bosanski", 10}};
    for (const auto &[name, code] : cases) {
        EXPECT_EQ(choose([name](inputlangue::Window *b) {
                      clickRow(b, QString::fromUtf8(name));
                      EXPECT_TRUE(b->OKButton->isEnabled());
                      QTest::mouseClick(b->OKButton, Qt::LeftButton);
                  }),
                  code)
            << name;
    }
}

TEST(InputLangue, Keyboard) {
    Verbaro app;
    // Rows chosen with the arrow keys enable OK and Enter confirms them.
    EXPECT_EQ(choose([](inputlangue::Window *b) {
                  QTest::keyClick(b->ListboxLangue, Qt::Key_Return);  // nothing chosen yet
                  EXPECT_TRUE(b->isVisible());
                  QTest::keyClick(b->ListboxLangue, Qt::Key_Down);
                  QTest::keyClick(b->ListboxLangue, Qt::Key_Down);
                  ASSERT_EQ(b->ListboxLangue->selectedItems().size(), 1);
                  EXPECT_TRUE(b->OKButton->isEnabled());
                  QTest::keyClick(b->ListboxLangue, Qt::Key_Escape);  // Esc does nothing
                  EXPECT_TRUE(b->isVisible());
                  const QString chosen = b->ListboxLangue->selectedItems().first()->text();
                  // Two presses may end on the second or the third row, depending on whether the
                  // first one selects the top row or moves on from it.
                  EXPECT_TRUE(chosen == QStringLiteral("Deutsch") || chosen == QStringLiteral("English"))
                      << chosen.toStdString();
                  // Starts from Deutsch or English, so going down is enough to reach English,
                  // whose code is the 2 expected.
                  while (b->ListboxLangue->selectedItems().first()->text() != QStringLiteral("English"))
                      QTest::keyClick(b->ListboxLangue, Qt::Key_Down);
                  QTest::keyClick(b->ListboxLangue, Qt::Key_Return);
              }),
              2);
}

TEST(InputLangue, SelectionClearedDoubleClickAndClose) {
    Verbaro app;
    EXPECT_EQ(choose([](inputlangue::Window *b) {
                  clickRow(b, QStringLiteral("Italiano"));
                  // Taking the selection away must disable OK again, as no row is left to confirm.
                  b->ListboxLangue->clearSelection();
                  EXPECT_FALSE(b->OKButton->isEnabled());
                  QListWidgetItem *item = row(b, QStringLiteral("Polski"));
                  QTest::mouseDClick(b->ListboxLangue->viewport(), Qt::LeftButton, {},
                                     b->ListboxLangue->visualItemRect(item).center());
                  EXPECT_TRUE(b->isVisible()) << "a double-click does not confirm";
                  EXPECT_TRUE(b->OKButton->isEnabled());
                  // Polski is still selected at this point, yet closing the window gives 0 and not
                  // its code.
                  b->close();
              }),
              0);
}
