#include "platform/user_gestures.h"

namespace platform {

void UserGestures::setFocusedLink(const QString &address) {
    if (focusedLinkWanted()) last_->link = QUrl(address);
}

bool UserGestures::take(const QUrl &link, qint64 nowMs) {
    if (!last_ || !last_->link) return false;
    if (nowMs < last_->atMs || nowMs - last_->atMs > kWindowMs) {
        last_.reset();  // too late for any link
        return false;
    }
    if (last_->link->isEmpty() || !link.isValid() || *last_->link != link) return false;
    last_.reset();
    return true;
}

}  // namespace platform
