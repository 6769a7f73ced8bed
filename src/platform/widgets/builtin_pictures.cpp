#include "platform/widgets/builtin_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <unordered_map>

#include "mainwindow/logic/builtin_picture_table.h"

namespace platform {
namespace {

struct NameHash {
    std::size_t operator()(const QString &name) const { return qHash(name); }
};

// Loaded pictures; the map's nodes never move, so a reference handed out stays valid.
std::unordered_map<QString, QPixmap, NameHash> &cache() {
    static std::unordered_map<QString, QPixmap, NameHash> pictures;
    return pictures;
}

QPixmap draw(const menus::BuiltinPicture &picture) {
    QSvgRenderer renderer(menus::builtinPicturePath(picture));
    if (!renderer.isValid()) return {};
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(picture.size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    return pixmap;
}

}  // namespace

const QPixmap &builtinPicture(const QString &name) {
    static const QPixmap none;
    auto &pictures = cache();
    if (auto found = pictures.find(name); found != pictures.end()) return found->second;
    const menus::BuiltinPicture *picture = menus::findBuiltinPicture(name);
    if (!picture) return none;
    QPixmap drawn = draw(*picture);
    if (drawn.isNull()) return none;
    return pictures.emplace(name, std::move(drawn)).first->second;
}

}  // namespace platform
