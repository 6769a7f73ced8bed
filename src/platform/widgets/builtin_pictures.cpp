#include "platform/widgets/builtin_pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <unordered_map>

#include "platform/builtin_picture_table.h"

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

// Draws the picture's file at its size, sharp on the screen's pixel ratio; null when the file
// is missing or cannot be read.
QPixmap draw(const platform::BuiltinPicture &picture) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QImageReader reader(platform::builtinPicturePath(picture));
    reader.setScaledSize(picture.size * ratio);
    QImage image = reader.read();
    if (image.isNull()) return {};
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

}  // namespace

const QPixmap &builtinPicture(const QString &name) {
    static const QPixmap none;
    auto &pictures = cache();
    if (auto found = pictures.find(name); found != pictures.end()) return found->second;
    const platform::BuiltinPicture *picture = platform::findBuiltinPicture(name);
    if (!picture) return none;
    QPixmap drawn = draw(*picture);
    if (drawn.isNull()) return none;
    return pictures.emplace(name, std::move(drawn)).first->second;
}

const QIcon &programIcon() {
    static const QIcon icon = [] {
        QIcon drawn;
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QImageReader reader(QStringLiteral(":/ui/pictures/verbaro.svg"));
            reader.setScaledSize(QSize(side, side));
            const QImage image = reader.read();
            if (!image.isNull()) drawn.addPixmap(QPixmap::fromImage(image));
        }
        return drawn;
    }();
    return icon;
}

}  // namespace platform
