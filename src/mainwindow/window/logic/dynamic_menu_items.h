#pragma once
// The items the menus gain while the program runs: recently opened dictionaries, viewed
// entries and favourite entries. Each list is rebuilt whole by the window from these
// descriptions; the fixed items named below mark where each list stands.
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "app/one_line_text.h"

namespace mainwindow::menus {

struct DynamicItem {
    QString text;      // the caption shown
    QString tag;       // what choosing it acts on: a dictionary path or an entry ID
    QString shortcut;  // portable QKeySequence text; empty for none
};

// A text shown as a menu item's caption exactly as it is: each "&" doubled, so that none is
// taken as the mark of an access key ("R&D" shows "R&D", not "RD").
QString literalCaption(const QString &text);

// The widest caption an entry's item takes in its menu, in pixels: a longer headword is cut
// and ends with an ellipsis, so that the menu and its commands stay on the screen.
inline constexpr int kLargestEntryCaptionWidth = 400;
using app::oneLineText;
// The caption of an entry's item drawn with these metrics: the headword as one line, cut at
// kLargestEntryCaptionWidth with an ellipsis when it is wider, shown literally, and, when it
// is written right to left or holds direction marks, isolated so that it turns nothing around it.
QString entryCaption(const QString &headword, const QFontMetrics &metrics);

// Recent dictionaries: at the top of the submenu MIHistoriqueDico, before this fixed item.
inline constexpr const char *kRecentItemsBefore = "FavorisSeparator";
// Viewed entries: in MnuNavigation right after this separator, row 0 first.
inline constexpr const char *kViewedItemsAfter = "UntitledSeparator";
// Favourite entries: in MnuDefinitions right after this item, in ascending position.
inline constexpr const char *kFavouriteItemsAfter = "MIDefinirCommeFavori";

// One item per path of the recent-dictionaries list, most recent first; empty elements give
// no item. The caption and the tag are the path.
QList<DynamicItem> recentDictionaryItems(const QStringList &favoris);

// One item per row of the viewed-entries history ([0][row] entry ID, [1][row] headword), from
// row 0 up to the first row whose ID is blank. Row 0, the entry on screen, has no shortcut;
// rows 1 to 8 have Ctrl with the row number.
QList<DynamicItem> viewedEntryItems(const std::array<std::array<QString, 9>, 2> &history);

// A favourite as stored in the dictionary's table of favourites.
struct FavouriteRow {
    qint64 position = 0;  // 1 to 10
    QString entree;       // the headword stored with it
    QString idEntree;     // the entry ID stored with it
};

// The favourite-entry shortcut: Alt with the position from 1 to 9, Alt+0 from 10 on; none for
// a position below 1, which no favourite has.
QString favouriteShortcut(qint64 position);

// One item per favourite, in ascending position, whatever the order of the rows given.
QList<DynamicItem> favouriteItems(QList<FavouriteRow> rows);

}  // namespace mainwindow::menus
