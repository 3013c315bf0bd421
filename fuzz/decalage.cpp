// Fuzz target: the offset exports on arbitrary records, tolerances, distances and overlaps
// (pocketing included).
#include "fuzz/cible_tableau.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    mordrix_fuzz::Lecteur l(donnees, taille);
    const bool fichier = l.Valeur<uint8_t>() % 2 == 0;
    float tolerance = l.Valeur<float>();
    float distance = l.Valeur<float>();
    int32_t recouvrement = l.Valeur<int32_t>();
    const uint32_t t_enregistrement = fichier ? sizeof(PointFichier) : sizeof(PointSeq);
    // A few hundred records already make thousands of offset segments and crossings.
    MxSafeArray *t = mordrix_fuzz::Tableau(l, t_enregistrement, 400);
    const uint32_t avant = t->rgsabound[0].cElements;
    void *donneesAvant = t->pvData;
    const int32_t r = fichier ? DecalSequence(&t, &tolerance, &distance, &recouvrement)
                              : SeqOffset(&t, &tolerance, &distance, &recouvrement);
    // Nothing left, or a refusal, leaves the array as it was.
    if ((r == 0 || r == MORDRIX_ERR_MEMOIRE) &&
        (t->pvData != donneesAvant || t->rgsabound[0].cElements != avant))
        std::abort();
    if (r < 0 && r != MORDRIX_ERR_MEMOIRE)
        std::abort();
    mordrix_fuzz::Verifier(t, t_enregistrement);
    return 0;
}
