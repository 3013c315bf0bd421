// Fuzz target: the whole reading of a drawing file as LireFichier and File2Seq run it once the
// file is loaded: the reader, the organising of the sequences and the writing of the caller's
// array. The first byte chooses the format and the record family; the rest is the file.
#include "fuzz/cible_lecture.h"
#include "fuzz/cible_tableau.h"
#include "geometry_library/src/lecture_sortie.h"

#include <cmath>
#include <new>
#include <string>

namespace {

constexpr FormatDessin kFormats[] = {FormatDessin::Dat, FormatDessin::Dxf, FormatDessin::Hpgl,
                                     FormatDessin::Percage, FormatDessin::Eps};

// What a successful reading must leave: `n` records, moved into the box [0, width] x
// [0, height], with valid pen commands (French-named family) or sequence numbers that start at
// 0 and grow by one at each change (English-named family).
void VerifierEnregistrements(const MxSafeArray *t, bool fichier, int32_t n,
                             const EtenduePoints &boite)
{
    if (n < 1 || t->rgsabound[0].cElements != static_cast<uint32_t>(n))
        std::abort();
    const float largeur = static_cast<float>(boite.Xmax - boite.Xmin);
    const float hauteur = static_cast<float>(boite.Ymax - boite.Ymin);
    const auto dansLaBoite = [&](float x, float y) {
        return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x <= largeur &&
               y <= hauteur;
    };
    if (fichier) {
        const auto *r = static_cast<const PointFichier *>(t->pvData);
        for (int32_t i = 0; i < n; ++i) {
            if (!dansLaBoite(r[i].X, r[i].Y) || r[i].Commande[0] != MORDRIX_PLUME)
                std::abort();
            // A pen-up copy repeats the point before it, in the same sequence.
            if (r[i].Commande[1] == MORDRIX_PLUME_LEVEE) {
                if (i == 0 || r[i - 1].X != r[i].X || r[i - 1].Y != r[i].Y ||
                    r[i - 1].CodeSequence[0] != r[i].CodeSequence[0] ||
                    r[i - 1].CodeSequence[1] != r[i].CodeSequence[1])
                    std::abort();
            } else if (r[i].Commande[1] != MORDRIX_PLUME_BAS) {
                std::abort();
            }
        }
    } else {
        const auto *r = static_cast<const PointSeq *>(t->pvData);
        for (int32_t i = 0; i < n; ++i) {
            if (!dansLaBoite(r[i].X, r[i].Y) || r[i].Flags != 0)
                std::abort();
            const int16_t avant = i == 0 ? -1 : r[i - 1].SeqNumber;
            if (r[i].SeqNumber != avant && r[i].SeqNumber != static_cast<int16_t>(avant + 1))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    if (taille == 0)
        return 0;
    const uint8_t choix = donnees[0];
    const FormatDessin format = kFormats[(choix & 0x7F) % std::size(kFormats)];
    const bool fichier = (choix & 0x80) == 0;
    const uint32_t t_enregistrement = fichier ? sizeof(PointFichier) : sizeof(PointSeq);
    // The program's call: an array of two records and a name buffer of spaces.
    MxSafeArray *t = mx_create_vector(t_enregistrement, 0, 2);
    if (t == nullptr)
        std::abort();
    mordrix_fuzz::TamponNom nom;
    EtenduePoints boite;
    int32_t r = 0;
    try {
        const std::string_view brut = mordrix_fuzz::Texte(donnees + 1, taille - 1);
        mordrix::TexteFichier texte(brut.begin(), brut.end());
        r = LireTexteDessin(texte, format, t,
                            fichier ? FamilleEnregistrement::Fichier : FamilleEnregistrement::Seq,
                            boite, nom.Octets, mordrix_fuzz::kLimites);
    } catch (const std::bad_alloc &) {
        r = MORDRIX_ERR_MEMOIRE;
    }
    if (r >= 0) {
        VerifierEnregistrements(t, fichier, r, boite);
    } else if (r != MORDRIX_ERR_RIEN_LU && r != MORDRIX_ERR_MEMOIRE) {
        std::abort();
    }
    if (nom.Octets[260] != '\0')
        std::abort();
    mordrix_fuzz::Verifier(t, t_enregistrement);
    return 0;
}
