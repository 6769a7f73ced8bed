#include "platform/whole_file.h"

namespace platform {

bool commitWhole(QSaveFile &file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform
