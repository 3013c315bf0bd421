// Fuzz target: the dat reader on arbitrary bytes.
#include "fuzz/cible_lecture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    mordrix_fuzz::PuitsNul puits;
    mordrix_fuzz::TamponNom nom;
    mordrix::LireFichierDat(mordrix_fuzz::Texte(donnees, taille), nom.Octets, puits,
                            mordrix_fuzz::kLimites);
    return 0;
}
