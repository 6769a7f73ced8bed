/*
 * Decides from the one remembered input whether an action may go ahead within kWindowMs of it.
 */
#include "platform/user_gestures.h"

namespace platform {

void UserGestures::tellLink(const QString &address) {
    if (linkUntold()) last_->link = QUrl(address);
}

bool UserGestures::take(const QUrl &link, qint64 nowMs) {
    if (!last_ || !last_->link) return false;
    // For an input at 1000, times 1000 to 3000 pass; 999 and 3001 drop it.
    if (nowMs < last_->atMs || nowMs - last_->atMs > kWindowMs) {
        last_.reset();  // too late for any link
        return false;
    }
    // An input on no link holds an empty address: refused here, it stays for takeAny.
    if (last_->link->isEmpty() || !link.isValid() || *last_->link != link) return false;
    last_.reset();
    return true;
}

bool UserGestures::takeAny(qint64 nowMs) {
    const bool soon = last_ && nowMs >= last_->atMs && nowMs - last_->atMs <= kWindowMs;
    last_.reset();
    return soon;
}

bool UserGestures::takeWindow(qint64 nowMs) {
    if (!last_ || last_->openedWindow || nowMs < last_->atMs || nowMs - last_->atMs > kWindowMs) return false;
    last_->openedWindow = true;
    return true;
}

}  // namespace platform
