#include "platform/whole_file.h"

namespace platform {

bool commitWhole(QSaveFile &file, QString *error) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();  // before the cancel puts its own words there
        file.cancelWriting();
        return false;
    }
    if (file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace platform
