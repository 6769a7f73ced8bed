// The restore marker's reader (the working record and the proof it carries) on any file content,
// signed as the program signs its markers so that the reader goes past the MAC to the fields.
#include "dictionary/copies/restore_plan.h"
#include "fuzz_support.h"
#include "platform/record_secret.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString name = QStringLiteral("Lexique.dico.restoring");
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray bytes = text + "mac=" + platform::recordMac(name, text) + '\n';
    const QString marker = fuzzsupport::inputFile(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                  size_t(bytes.size()), name);
    const QString dico = marker.chopped(QStringLiteral(".restoring").size());
    if (const std::optional<dico::RestorePlan> plan = dico::readRestoreMarker(dico)) {
        platform::WorkingRecord again;
        dico::addProof(again, plan->proof);
        (void)dico::proofOf(again);
    }
    return 0;
}
