#include "platform/user_gestures.h"

namespace platform {

bool UserGestures::take(qint64 nowMs) {
    const std::optional<qint64> input = last_;
    last_.reset();
    return input && nowMs >= *input && nowMs - *input <= kWindowMs;
}

}  // namespace platform
