// Fuzz target: the hpgl reader on arbitrary bytes.
#include "fuzz/cible_lecture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    mordrix_fuzz::PuitsNul puits;
    mordrix::LireFichierHPGL(mordrix_fuzz::Texte(donnees, taille), puits, mordrix_fuzz::kLimites);
    return 0;
}
