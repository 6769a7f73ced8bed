/*
 * Turns three lists of strings into DynamicItem descriptions and turns a headword into the text a
 * menu can draw. The list builders only read their input; creating and removing the actions is
 * left to the caller. For the viewed entries, frmmain::rebuildViewedItems takes the items from
 * viewedEntryItems, passes each text through entryCaption with the menu's font metrics, and keeps
 * the tag to recall the entry later.
 */
#include "mainwindow/window/logic/dynamic_menu_items.h"

#include <algorithm>

#include "pages/field_limits.h"

namespace mainwindow::menus {

QString literalCaption(const QString &text) {
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

namespace {

// A left-to-right mark (U+200E) has direction L, so by itself it does not count here, while a
// right-to-left mark has direction R and does.
bool turnsDirection(const QString &text) {
    for (const QChar c : text) {
        switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirPDF:
            case QChar::DirRLI:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

QString entryCaption(const QString &headword, const QFontMetrics &metrics) {
    // Far more characters than the width holds are not measured: the caption is cut anyway.
    constexpr qsizetype kMeasured = 1000;
    qsizetype n = std::min(headword.size(), kMeasured);
    // Here n is 1000, so n - 1 is a valid index. Stepping back one keeps a surrogate pair from
    // being cut in half.
    if (n < headword.size() && headword[n - 1].isHighSurrogate()) --n;
    const QString head = oneLineText(headword.left(n));
    QString shown = metrics.elidedText(head, Qt::ElideRight, kLargestEntryCaptionWidth);
    // elidedText adds an ellipsis only when the text is too wide; 1000 narrow characters that
    // still fit need theirs added here.
    if (n < headword.size() && shown == head) shown += QChar(0x2026);
    // A headword written right to left, or holding direction marks, is isolated: its marks act
    // inside it only, never on the item around it.
    constexpr QChar kFirstStrongIsolate(0x2068), kPopDirectionalIsolate(0x2069);
    // Doubling each "&" comes after the cut, so the extra characters are not measured and no pair
    // is split.
    if (!turnsDirection(shown)) return literalCaption(shown);
    return kFirstStrongIsolate + literalCaption(shown) + kPopDirectionalIsolate;
}

QList<DynamicItem> recentDictionaryItems(const QStringList &favoris) {
    QList<DynamicItem> items;
    for (const QString &path : favoris) {
        if (!path.isEmpty()) items.append({path, path, QString()});
    }
    return items;
}

QList<DynamicItem> viewedEntryItems(const std::array<std::array<QString, 9>, 2> &history) {
    QList<DynamicItem> items;
    for (std::size_t row = 0; row < history[0].size(); ++row) {
        const QString id = history[0][row].trimmed();
        if (id.isEmpty()) break;
        const QString shortcut = row == 0 ? QString() : QStringLiteral("Ctrl+%1").arg(row);
        // A headword kept before it was shortened is shortened for its caption.
        items.append({pages::shownHeadword(history[1][row]), id, shortcut});
    }
    return items;
}

QString favouriteShortcut(qint64 position) {
    if (position < 1) return QString();
    return QStringLiteral("Alt+%1").arg(position < 10 ? position : 0);
}

QList<DynamicItem> favouriteItems(QList<FavouriteRow> rows) {
    // The list is a copy, so the caller's order stays; rows sharing a position keep their given
    // order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FavouriteRow &a, const FavouriteRow &b) { return a.position < b.position; });
    QList<DynamicItem> items;
    for (const FavouriteRow &row : rows)
        items.append({pages::shownHeadword(row.entree), row.idEntree, favouriteShortcut(row.position)});
    return items;
}

}  // namespace mainwindow::menus
