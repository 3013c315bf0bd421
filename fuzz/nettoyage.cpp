// Fuzz target: the cleaning exports (file records, sequence records, synchronised records) on
// arbitrary records and tolerances.
#include "fuzz/cible_tableau.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    mordrix_fuzz::Lecteur l(donnees, taille);
    const uint8_t famille = l.Valeur<uint8_t>() % 4;
    float tolerance = l.Valeur<float>();
    const uint32_t tailles[4] = {sizeof(PointFichier), sizeof(PointSeq), sizeof(PointSynchro),
                                 sizeof(PointSynchro)};
    MxSafeArray *t = mordrix_fuzz::Tableau(l, tailles[famille], 20000);
    const uint32_t avant = t->rgsabound[0].cElements;
    int32_t r;
    switch (famille) {
    case 0:
        r = NettoyageFichier(&t, &tolerance);
        break;
    case 1:
        r = PtClean(&t, &tolerance);
        break;
    case 2:
        r = NettoyageSynchro(&t, &tolerance);
        break;
    default:
        r = PtSyncClean(&t, &tolerance);
        break;
    }
    // Cleaning never adds records; the synchronised form never resizes.
    if (r > static_cast<int32_t>(avant) || (r >= 0 && famille < 2 && avant >= 3 &&
                                            t->rgsabound[0].cElements != static_cast<uint32_t>(r)))
        std::abort();
    if (famille >= 2 && t->rgsabound[0].cElements != avant)
        std::abort();
    mordrix_fuzz::Verifier(t, tailles[famille]);
    return 0;
}
