// The settings-file reader on any file content.
#include <QSize>

#include "app/verbaro.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzsupport::inputFile(data, size, QStringLiteral("verbaro.cfg"));
    Verbaro app;
    Verbaro::ReadSettingsFile(path, QSize(1920, 1080));
    Verbaro::ReadSettingsFile(path, QSize());  // no screen size known
    return 0;
}
