// The restore marker's reader (the working record and the proof it carries) on any file content.
#include "dictionary/copies/restore_plan.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString marker = fuzzsupport::inputFile(data, size, QStringLiteral("Lexique.dico.restoring"));
    const QString dico = marker.chopped(QStringLiteral(".restoring").size());
    if (const std::optional<dico::RestorePlan> plan = dico::readRestoreMarker(dico)) {
        platform::WorkingRecord again;
        dico::addProof(again, plan->proof);
        (void)dico::proofOf(again);
    }
    return 0;
}
