// The exports that only pass through: the version, the no-op, and the shells of the two
// readers, which check what the caller gave before the reading starts.
#include "geometry_library/src/interface.h"

#include "geometry_library/src/tableau.h"

namespace {

int32_t Lire(MxSafeArray **points, FamilleEnregistrement famille, uint32_t taille,
             const char *const *chemin, float *x0, float *largeur, float *y0, float *hauteur,
             char **nom)
{
    return ProtegerExport<int32_t>([&]() -> int32_t {
        MxSafeArray *tableau = TableauVerifie(points, taille);
        if (tableau == nullptr) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        // Outputs the caller did not give are written to scratch values.
        float ignore[4] = {};
        const char *texteChemin = chemin != nullptr && *chemin != nullptr ? *chemin : "";
        return LireDessin(
            tableau, famille, texteChemin, x0 != nullptr ? x0 : &ignore[0],
            largeur != nullptr ? largeur : &ignore[1], y0 != nullptr ? y0 : &ignore[2],
            hauteur != nullptr ? hauteur : &ignore[3], nom != nullptr ? *nom : nullptr);
    });
}

} // namespace

int32_t LireFichier(MxSafeArray **points, const char *const *chemin, float *x0, float *largeur,
                    float *y0, float *hauteur, char **nom)
{
    return Lire(points, FamilleEnregistrement::Fichier, sizeof(PointFichier), chemin, x0, largeur,
                y0, hauteur, nom);
}

int32_t File2Seq(MxSafeArray **points, const char *const *chemin, float *x0, float *largeur,
                 float *y0, float *hauteur, char **nom)
{
    return Lire(points, FamilleEnregistrement::Seq, sizeof(PointSeq), chemin, x0, largeur, y0,
                hauteur, nom);
}

int32_t Version(void)
{
    return MORDRIX_VERSION;
}

int32_t SoudeSequences(void *, void *)
{
    return 0;
}
