// Fuzz target: the smoothing exports on arbitrary records.
#include "fuzz/cible_tableau.h"

// Picks the record family from the first byte's parity, smooths an array built from the remaining
// input, and aborts when the result, array size or descriptor state is unexpected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    mordrix_fuzz::Lecteur l(donnees, taille);
    const bool fichier = l.Valeur<uint8_t>() % 2 == 0;
    const uint32_t t_enregistrement = fichier ? sizeof(PointFichier) : sizeof(PointSeq);
    MxSafeArray *t = mordrix_fuzz::Tableau(l, t_enregistrement, 20000);
    const uint32_t avant = t->rgsabound[0].cElements;
    const int32_t r = fichier ? LissageSequence(&t) : PtSmooth(&t);
    // Five records may give only 44 or 24; fewer than three must be refused, so allocation errors
    // abort too.
    if (avant < 3 ? r != MORDRIX_ERR_LISSAGE_COURT
                  : (r != static_cast<int32_t>(11 * (avant - 1)) &&
                     r != static_cast<int32_t>(11 * (avant - 3) + 2)))
        std::abort();
    if (r > 0 && t->rgsabound[0].cElements != static_cast<uint32_t>(r))
        std::abort();
    mordrix_fuzz::Verifier(t, t_enregistrement);
    return 0;
}
