// Exports that clean, smooth and offset the caller's records. One routine per job serves both
// record families through a small traits class.
#include "geometry_library/src/decalage.h"
#include "geometry_library/src/lissage.h"
#include "geometry_library/src/nettoyage.h"
#include "geometry_library/src/tableau.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Cleans, smooths or offsets the points in a caller's array and writes the result back into that
// array. Each job is a template over a family struct, Fichier or Seq, whose static members read
// and write the marks that differ between the two record layouts. A job checks the array, locks it
// through AccesTableau, copies out what it needs, computes, then releases the lock before
// ReecrireTableau stores the new records. NettoyerSynchro works differently: it takes its own lock
// and compacts the records where they lie. Results and error codes share one int32_t return value.
struct Fichier
{
    using Enregistrement = PointFichier;
    // Also picks the branch compiled in EcrireDecalage and the first sequence number there, 1
    // instead of 0.
    static constexpr bool PlumeLevee = true; // one-point sequences get a pen-up copy
    static bool Coin(const PointFichier &e) { return OctetBas(e.Commande[1]) == 'C'; }
    static NoeudSequence *Construire(const PointFichier *e, std::size_t n)
    {
        return ConstruireSequencesFichier(e, n);
    }
    // Each cleaned record gets sequence number 0, so the whole output forms one sequence and the
    // codes of the input are not carried over.
    static void EcrireNettoye(PointFichier &e, bool coin)
    {
        EcrireCommande(e, coin ? MORDRIX_PLUME_COIN : MORDRIX_PLUME_BAS);
        CodeSequencePourNumero(0, e.CodeSequence);
    }
    static void CopierMarques(PointFichier &e, const PointFichier &source)
    {
        // The low bytes of the two command and the two code characters.
        e.Commande[0] = OctetBas(source.Commande[0]);
        e.Commande[1] = OctetBas(source.Commande[1]);
        e.CodeSequence[0] = OctetBas(source.CodeSequence[0]);
        e.CodeSequence[1] = OctetBas(source.CodeSequence[1]);
    }
};

struct Seq
{
    using Enregistrement = PointSeq;
    static constexpr bool PlumeLevee = false;
    // Tested by equality, not as a bit: a record with further flags set beside the corner value
    // does not count as a corner.
    static bool Coin(const PointSeq &e) { return e.Flags == MORDRIX_DRAPEAU_COIN; }
    static NoeudSequence *Construire(const PointSeq *e, std::size_t n)
    {
        return ConstruireSequencesSeq(e, n);
    }
    static void EcrireNettoye(PointSeq &e, bool coin)
    {
        e.Flags = coin ? MORDRIX_DRAPEAU_COIN : 0;
        e.SeqNumber = 0;
    }
    static void CopierMarques(PointSeq &e, const PointSeq &source)
    {
        e.Flags = source.Flags;
        e.SeqNumber = source.SeqNumber;
    }
};

// Returns the number of points kept, or an error code. With fewer than three points there is
// nothing to remove, so the array stays as it is and its own count is returned.
template <class Famille> int32_t Nettoyer(MxSafeArray **points, const float *tolerance)
{
    using E = typename Famille::Enregistrement;
    MxSafeArray *tableau = TableauVerifie(points, sizeof(E));
    if (tableau == nullptr || tolerance == nullptr)
        return MORDRIX_ERR_ACCES_TABLEAU;
    const std::size_t total = tableau->rgsabound[0].cElements;
    if (total < 3)
        return static_cast<int32_t>(total);
    AccesTableau acces(tableau);
    if (!acces.Ouvert())
        return MORDRIX_ERR_ACCES_TABLEAU;
    // The count of records really present can be lower than the header's, since an array without
    // data holds none; hence a second test against 3 before any record is read.
    const std::size_t n = acces.Nombre();
    if (n < 3)
        return static_cast<int32_t>(total);
    const E *enregistrements = acces.template Enregistrements<E>();
    std::vector<double> x(n), y(n);
    std::vector<uint8_t> coin(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = enregistrements[i].X;
        y[i] = enregistrements[i].Y;
        coin[i] = Famille::Coin(enregistrements[i]);
    }
    const std::vector<PointGarde> gardes =
        NettoyerChemin({x.data(), y.data(), coin.data(), n}, *tolerance);
    // The result is built apart because the records are still being read through indice.
    // Coordinates come from the source record, the corner mark from the cleaner's answer.
    std::vector<E> sortie(gardes.size());
    for (std::size_t k = 0; k < gardes.size(); ++k) {
        sortie[k].X = enregistrements[gardes[k].indice].X;
        sortie[k].Y = enregistrements[gardes[k].indice].Y;
        Famille::EcrireNettoye(sortie[k], gardes[k].coin);
    }
    // The record pointer must not be used after this; ReecrireTableau gets the array only once
    // this lock is gone.
    acces.Liberer();
    const int32_t statut = ReecrireTableau<E>(tableau, sortie.size(), [&](E *donnees) {
        std::copy(sortie.begin(), sortie.end(), donnees);
    });
    return statut != 0 ? statut : static_cast<int32_t>(sortie.size());
}

// Each record pairs a point on two paths, (X1, Y1) and (X2, Y2), so a record can only be dropped
// as a whole. The array keeps its length: the return value tells the caller how many leading
// records count, and those after it are leftovers.
int32_t NettoyerSynchro(MxSafeArray **points, const float *tolerance)
{
    MxSafeArray *tableau = TableauVerifie(points, sizeof(PointSynchro));
    if (tableau == nullptr || tolerance == nullptr)
        return MORDRIX_ERR_ACCES_TABLEAU;
    const std::size_t total = tableau->rgsabound[0].cElements;
    if (total < 3)
        return static_cast<int32_t>(total);
    PointSynchro *enregistrements = nullptr;
    // The records are moved in place, so the lock is taken here rather than read-only.
    if (mx_access_data(tableau, reinterpret_cast<void **>(&enregistrements)) != MX_OK)
        return MORDRIX_ERR_ACCES_TABLEAU;
    // Declared only after the access succeeded, so a failed lock is never released; from here each
    // return, and an allocation that throws, unlocks the array.
    struct Verrou
    {
        MxSafeArray *t;
        ~Verrou() { mx_unaccess_data(t); }
    } verrou{tableau};
    if (enregistrements == nullptr)
        return static_cast<int32_t>(total);
    const std::size_t n = total;
    // The squared tolerance is held in single precision.
    const double carre = static_cast<float>(static_cast<double>(*tolerance) * *tolerance);
    std::vector<uint8_t> marques(n, 0);
    std::vector<double> x(n), y(n);
    // One pass per path. The marks are not cleared in between, so the second pass starts from
    // those of the first.
    for (int plan = 0; plan < 2; ++plan) {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = plan == 0 ? enregistrements[i].X1 : enregistrements[i].X2;
            y[i] = plan == 0 ? enregistrements[i].Y1 : enregistrements[i].Y2;
        }
        MarquerPointsUtiles({x.data(), y.data(), nullptr, n}, carre, marques);
    }
    // The first record stays whatever its mark. The write position never passes the read position,
    // so no unread record is overwritten: with marks 1, 0, 1, 1 record 2 moves to slot 1, record 3
    // to slot 2, and 3 is returned.
    std::size_t garde = 1;
    for (std::size_t i = 1; i < n; ++i) {
        if (marques[i])
            enregistrements[garde++] = enregistrements[i];
    }
    return static_cast<int32_t>(garde);
}

// Returns the number of smoothed samples that replace the records. Unlike in Nettoyer, fewer than
// three points is an error here.
template <class Famille> int32_t Lisser(MxSafeArray **points)
{
    using E = typename Famille::Enregistrement;
    MxSafeArray *tableau = TableauVerifie(points, sizeof(E));
    if (tableau == nullptr)
        return MORDRIX_ERR_ACCES_TABLEAU;
    AccesTableau acces(tableau);
    if (!acces.Ouvert())
        return MORDRIX_ERR_ACCES_TABLEAU;
    const std::size_t n = acces.Nombre();
    if (n < 3)
        return MORDRIX_ERR_LISSAGE_COURT;
    const E *enregistrements = acces.template Enregistrements<E>();
    std::vector<float> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = enregistrements[i].X;
        y[i] = enregistrements[i].Y;
    }
    // Counted before the samples are produced, so a result whose size would not fit the int32_t
    // return value is refused before memory is taken for it.
    if (NombreEchantillons(x.data(), y.data(), n) >
        static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return MORDRIX_ERR_MEMOIRE;
    std::vector<EchantillonLisse> echantillons;
    LisserChemin(x.data(), y.data(), n, echantillons);
    std::vector<E> sortie(echantillons.size());
    for (std::size_t k = 0; k < echantillons.size(); ++k) {
        sortie[k].X = echantillons[k].x;
        sortie[k].Y = echantillons[k].y;
        // A sample has no marks of its own; it takes those of the input record that its source
        // index names.
        Famille::CopierMarques(sortie[k], enregistrements[echantillons[k].source]);
    }
    acces.Liberer();
    const int32_t statut = ReecrireTableau<E>(tableau, sortie.size(), [&](E *donnees) {
        std::copy(sortie.begin(), sortie.end(), donnees);
    });
    return statut != 0 ? statut : static_cast<int32_t>(sortie.size());
}

// Record of an offset point: DecalSequence numbers sequences from 1 (codes from " B") and
// follows a one-point sequence with a pen-up copy; SeqOffset numbers from 0, drops points within
// 1e-6 of the point kept before them in the same sequence, and returns the count of sequences.
template <class Famille> int32_t EcrireDecalage(MxSafeArray *tableau, const NoeudPoint *tete)
{
    using E = typename Famille::Enregistrement;
    std::vector<E> sortie;
    // Holds the number of the sequence being written, not a count; the return at the end depends
    // on this.
    int32_t numero = Famille::PlumeLevee ? 1 : 0;
    const float seuil = 1e-6f;
    // Last point written, not last point visited. With x at 0, 0.0000006 and 0.0000012 and equal
    // y, the second is dropped and the third kept, being 0.0000012 from the first; measured from
    // its dropped neighbour it would go too.
    const NoeudPoint *garde = nullptr;
    for (const NoeudPoint *p = tete; p != nullptr; p = p->Suivant) {
        // Only a change of Identifiant matters, not its value: 7, 7, 9 gives 1, 1, 2 for Fichier
        // and 0, 0, 1 for Seq. A point that opens a sequence is never dropped below, so one change
        // cannot be counted twice.
        if (garde != nullptr && p->Identifiant != garde->Identifiant)
            ++numero;
        E e{};
        e.X = static_cast<float>(p->X);
        e.Y = static_cast<float>(p->Y);
        // Decided at compile time, since each branch uses fields that the other family's record
        // does not have.
        if constexpr (Famille::PlumeLevee) {
            EcrireCommande(e, (p->Drapeaux & DRAPEAU_COIN) == DRAPEAU_COIN ? MORDRIX_PLUME_COIN
                                                                           : MORDRIX_PLUME_BAS);
            CodeSequencePourNumero(static_cast<uint32_t>(numero), e.CodeSequence);
            sortie.push_back(e);
            // Alone means that neither neighbour in the chain shares its Identifiant. The copy
            // pushed next differs only in its command.
            const bool seul =
                (p->Precedent == nullptr || p->Precedent->Identifiant != p->Identifiant) &&
                (p->Suivant == nullptr || p->Suivant->Identifiant != p->Identifiant);
            if (seul) {
                EcrireCommande(e, MORDRIX_PLUME_LEVEE);
                sortie.push_back(e);
            }
        } else {
            if (garde != nullptr && p->Identifiant == garde->Identifiant &&
                std::fabs(p->X - garde->X) < seuil && std::fabs(p->Y - garde->Y) < seuil)
                continue;
            e.Flags = static_cast<int16_t>(p->Drapeaux & DRAPEAU_COIN);
            e.SeqNumber = static_cast<int16_t>(numero);
            sortie.push_back(e);
        }
        garde = p;
    }
    const int32_t statut = ReecrireTableau<E>(tableau, sortie.size(), [&](E *donnees) {
        std::copy(sortie.begin(), sortie.end(), donnees);
    });
    if (statut != 0)
        return statut;
    // Both forms give the count of sequences: after three, numero is 3 when counting from 1 and 2
    // when counting from 0. This needs at least one point, which Decaler ensures by returning
    // early on an empty chain.
    return Famille::PlumeLevee ? numero : numero + 1;
}

// Returns the count of sequences after the offset. With fewer than two points or a zero distance
// the array is left untouched and MORDRIX_OK is returned.
template <class Famille>
int32_t Decaler(MxSafeArray **points, const float *tolerance, const float *distance,
                const int32_t *recouvrement)
{
    using E = typename Famille::Enregistrement;
    MxSafeArray *tableau = TableauVerifie(points, sizeof(E));
    if (tableau == nullptr || tolerance == nullptr || distance == nullptr ||
        recouvrement == nullptr)
        return MORDRIX_ERR_ACCES_TABLEAU;
    const double t = *tolerance, d = *distance;
    // A distance or tolerance that is not a number would give points that are not either.
    if (tableau->rgsabound[0].cElements < 2 || d == 0 || !std::isfinite(d) || !std::isfinite(t))
        return MORDRIX_OK;
    AccesTableau acces(tableau);
    if (!acces.Ouvert())
        return MORDRIX_ERR_ACCES_TABLEAU;
    if (acces.Nombre() < 2)
        return MORDRIX_OK;
    ListeSequences entrees;
    entrees.tete = Famille::Construire(acces.template Enregistrements<E>(), acces.Nombre());
    // The work allowed follows the drawing's size.
    BudgetDecalage budget(LimitesDecalage::Pour(static_cast<double>(acces.Nombre())));
    acces.Liberer();
    ChainePoints chaine;
    // Running out of budget is reported as a memory error. The array has not been written yet, so
    // the caller still has the original records.
    try {
        DecalerSequences(entrees, t, d, *recouvrement, chaine, budget);
    } catch (const BudgetDecalageEpuise &) {
        return MORDRIX_ERR_MEMOIRE;
    }
    // When the offset leaves no point, 0 is returned and the input records stay in the array, so
    // the caller must go by the return value.
    if (chaine.tete == nullptr)
        return 0;
    return EcrireDecalage<Famille>(tableau, chaine.tete);
}

} // namespace

extern "C" {

int32_t NettoyageFichier(MxSafeArray **points, float *tolerance)
{
    return ProtegerExport<int32_t>([&] { return Nettoyer<Fichier>(points, tolerance); });
}

int32_t PtClean(MxSafeArray **points, float *tolerance)
{
    return ProtegerExport<int32_t>([&] { return Nettoyer<Seq>(points, tolerance); });
}

int32_t NettoyageSynchro(MxSafeArray **points, float *tolerance)
{
    return ProtegerExport<int32_t>([&] { return NettoyerSynchro(points, tolerance); });
}

int32_t PtSyncClean(MxSafeArray **points, float *tolerance)
{
    // Not wrapped again, as NettoyageSynchro already runs inside ProtegerExport.
    return NettoyageSynchro(points, tolerance);
}

int32_t LissageSequence(MxSafeArray **points)
{
    return ProtegerExport<int32_t>([&] { return Lisser<Fichier>(points); });
}

int32_t PtSmooth(MxSafeArray **points)
{
    return ProtegerExport<int32_t>([&] { return Lisser<Seq>(points); });
}

int32_t DecalSequence(MxSafeArray **points, float *tolerance, float *distance,
                      int32_t *recouvrement)
{
    return ProtegerExport<int32_t>(
        [&] { return Decaler<Fichier>(points, tolerance, distance, recouvrement); });
}

int32_t SeqOffset(MxSafeArray **points, float *tolerance, float *distance, int32_t *recouvrement)
{
    return ProtegerExport<int32_t>(
        [&] { return Decaler<Seq>(points, tolerance, distance, recouvrement); });
}

} // extern "C"
