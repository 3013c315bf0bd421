#include "geometry_library/src/listes.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Points live in blocks mapped at 2 MiB boundaries, so that a point finds its block by masking
// its address. A thread's blocks start small (a short call maps 64 KiB) and double up to 2 MiB.
// They are not offered to huge pages: a large list gives its pages back one by one while it is
// written out, which would split them, and faulting one in was measured no cheaper per byte.
constexpr std::uintptr_t kAlignementBloc = kTailleBlocBrut;
constexpr std::size_t kPremierBloc = std::size_t{64} << 10;

// While a large list is written out, memory goes back to the system page by page (larger slices
// empty too late: a list put in cutting order visits its blocks at random), hundreds of pages in
// one call: each call flushes the address caches, which one call per page would pay thousands
// of times.
constexpr std::size_t kTranche = 4096;
constexpr std::size_t kTranchesParBloc = kAlignementBloc / kTranche;

struct PointsDuFil;

struct BlocPoints
{
    PointsDuFil *fil = nullptr;    // the pool of the thread whose points it holds
    BlocPoints *suivant = nullptr; // among the blocks with a free slot
    BlocPoints *precedent = nullptr;
    void *libres = nullptr; // freed slots, each holding the address of the next
    std::size_t vivants = 0;
    std::size_t entames = 0; // slots handed out at least once since the block was empty
    std::size_t capacite = 0;
    std::size_t longueur = 0; // bytes mapped
    bool avecPlace = false;   // in the thread's list of blocks with a free slot
    // Live points touching each slice (a point may straddle two), so that a slice left empty
    // while a large list is written out can go back to the system at once.
    uint16_t vivantsTranche[kTranchesParBloc] = {};

    bool APlace() const { return libres != nullptr || entames < capacite; }
};

constexpr std::size_t kDebutCases =
    (sizeof(BlocPoints) + alignof(NoeudPoint) - 1) / alignof(NoeudPoint) * alignof(NoeudPoint);

void RendreBloc(BlocPoints *bloc) noexcept
{
    munmap(bloc, bloc->longueur);
}

// Empty blocks a thread keeps for its next points: a page given back costs a page fault when
// it is needed again, so a drawing read again and again runs on the same pages. Beyond that
// much, blocks go back to the system as soon as they empty, which lowers the peak while a
// large list is written out.
constexpr std::size_t kReserveMax = std::size_t{64} << 20;

struct PointsDuFil
{
    BlocPoints *avecPlace = nullptr; // blocks with a free slot, most recently freed into first
    BlocPoints *reserve = nullptr;   // empty blocks, through `suivant`
    std::size_t octetsReserve = 0;
    std::size_t blocsEnService = 0;
    std::size_t prochaineLongueur = kPremierBloc;
    // While a large list is written out (RestitutionPagesPoints): the slices left empty, not yet
    // given back (neighbours as one range), and this process's descriptor for giving them back
    // together.
    int restitution = 0;
    std::size_t permis = 0; // bytes that may still go back
    static constexpr std::size_t kLot = 256;
    iovec vides[kLot] = {};
    std::size_t nombreVides = 0;
    int descripteur = -1;
    pid_t processusDuDescripteur = 0;

    PointsDuFil() = default;
    PointsDuFil(const PointsDuFil &) = delete;
    PointsDuFil &operator=(const PointsDuFil &) = delete;
    ~PointsDuFil()
    {
        RendreTranchesVides();
        if (descripteur >= 0) {
            close(descripteur);
        }
        while (reserve != nullptr) {
            BlocPoints *bloc = reserve;
            reserve = bloc->suivant;
            RendreBloc(bloc);
        }
    }

    void Ajouter(BlocPoints *bloc) noexcept
    {
        bloc->precedent = nullptr;
        bloc->suivant = avecPlace;
        if (avecPlace != nullptr) {
            avecPlace->precedent = bloc;
        }
        avecPlace = bloc;
        bloc->avecPlace = true;
    }
    void Retirer(BlocPoints *bloc) noexcept
    {
        if (bloc->precedent != nullptr) {
            bloc->precedent->suivant = bloc->suivant;
        } else {
            avecPlace = bloc->suivant;
        }
        if (bloc->suivant != nullptr) {
            bloc->suivant->precedent = bloc->precedent;
        }
        bloc->suivant = bloc->precedent = nullptr;
        bloc->avecPlace = false;
    }
    // A block for new points: a kept one, else a new mapping.
    BlocPoints *Prendre()
    {
        ++blocsEnService;
        if (BlocPoints *bloc = reserve) {
            reserve = bloc->suivant;
            bloc->suivant = nullptr;
            octetsReserve -= bloc->longueur;
            bloc->fil = this;
            return bloc;
        }
        try {
            BlocPoints *bloc = NouveauBloc();
            bloc->fil = this;
            return bloc;
        } catch (...) {
            --blocsEnService;
            throw;
        }
    }
    // A whole block of the largest size, for other data: a kept one of that size, else a new
    // mapping.
    BlocPoints *PrendreBrut() noexcept
    {
        for (BlocPoints **lien = &reserve; *lien != nullptr; lien = &(*lien)->suivant) {
            BlocPoints *bloc = *lien;
            if (bloc->longueur == kAlignementBloc) {
                *lien = bloc->suivant;
                octetsReserve -= bloc->longueur;
                return bloc;
            }
        }
        return nullptr;
    }
    // `nombre` whole blocks in a row. Kept blocks are moved into place with their pages (no copy,
    // no page fault); the rest is new.
    void *PrendreBruts(std::size_t nombre)
    {
        if (nombre == 1) {
            if (BlocPoints *bloc = PrendreBrut()) {
                return bloc;
            }
        }
        if (nombre > SIZE_MAX / kAlignementBloc - 1) {
            throw std::bad_alloc();
        }
        auto *zone = static_cast<char *>(Projeter(nombre * kAlignementBloc));
        for (std::size_t i = 0; i < nombre && nombre > 1; ++i) {
            BlocPoints *bloc = PrendreBrut();
            if (bloc == nullptr) {
                break;
            }
            if (mremap(bloc, kAlignementBloc, kAlignementBloc, MREMAP_MAYMOVE | MREMAP_FIXED,
                       zone + i * kAlignementBloc) == MAP_FAILED) {
                RendreBloc(bloc);
                break;
            }
        }
        return zone;
    }
    // Takes back a block of PrendreBrut as an empty block for points.
    void RendreBrut(void *zone) noexcept
    {
        auto *bloc = new (zone) BlocPoints;
        bloc->longueur = kAlignementBloc;
        bloc->capacite = (kAlignementBloc - kDebutCases) / sizeof(NoeudPoint);
        ++blocsEnService;
        Vider(bloc);
    }
    void RendreReserve(std::size_t octets) noexcept
    {
        for (std::size_t rendus = 0; rendus < octets && reserve != nullptr;) {
            BlocPoints *bloc = reserve;
            reserve = bloc->suivant;
            octetsReserve -= bloc->longueur;
            rendus += bloc->longueur;
            RendreBloc(bloc);
        }
    }
    // Takes back a block whose last point was freed.
    void Vider(BlocPoints *bloc) noexcept
    {
        if (bloc->avecPlace) {
            Retirer(bloc);
        }
        if (--blocsEnService == 0) {
            prochaineLongueur = kPremierBloc;
        }
        OublierTranchesVides(bloc);
        if (octetsReserve + bloc->longueur > kReserveMax) {
            RendreBloc(bloc);
            return;
        }
        bloc->libres = nullptr;
        bloc->entames = 0;
        bloc->suivant = reserve;
        reserve = bloc;
        octetsReserve += bloc->longueur;
    }
    // Slice `tranche` of `bloc` holds no live point any more.
    void TrancheVide(BlocPoints *bloc, std::size_t tranche) noexcept
    {
        // The first slice holds the block's own header. A slice kept stays for the next points.
        if (restitution == 0 || tranche == 0 || permis < kTranche) {
            return;
        }
        permis -= kTranche;
        char *debut = reinterpret_cast<char *>(bloc) + tranche * kTranche;
        if (nombreVides > 0) {
            iovec &derniere = vides[nombreVides - 1];
            char *base = static_cast<char *>(derniere.iov_base);
            if (debut == base + derniere.iov_len) {
                derniere.iov_len += kTranche;
                return;
            }
            if (debut + kTranche == base) {
                derniere.iov_base = debut;
                derniere.iov_len += kTranche;
                return;
            }
        }
        if (nombreVides == kLot) {
            RendreTranchesVides();
        }
        vides[nombreVides++] = {debut, kTranche};
    }
    // Drops the slices waiting in `bloc`, which empties: unmapped, it gives them back itself (and
    // its addresses may then serve any other mapping); kept, its pages stay for the next points.
    void OublierTranchesVides(const BlocPoints *bloc) noexcept
    {
        const char *debut = reinterpret_cast<const char *>(bloc);
        std::size_t gardees = 0;
        for (std::size_t i = 0; i < nombreVides; ++i) {
            const char *base = static_cast<const char *>(vides[i].iov_base);
            if (base < debut || base >= debut + bloc->longueur) {
                vides[gardees++] = vides[i];
            }
        }
        nombreVides = gardees;
    }
    // Gives back the slices waiting. Freed slots in them may hold the links of a block's free
    // list: those read as null afterwards, which only shortens that list (the slots cut off come
    // back when the block empties).
    void RendreTranchesVides() noexcept
    {
        if (nombreVides == 0) {
            return;
        }
        std::size_t octets = 0;
        for (std::size_t i = 0; i < nombreVides; ++i) {
            octets += vides[i].iov_len;
        }
        if (ProcessusSurDescripteur() &&
            syscall(SYS_process_madvise, descripteur, vides, nombreVides, MADV_DONTNEED, 0) ==
                static_cast<long>(octets)) {
            nombreVides = 0;
            return;
        }
        // Older systems: one call per range.
        for (std::size_t i = 0; i < nombreVides; ++i) {
            madvise(vides[i].iov_base, vides[i].iov_len, MADV_DONTNEED);
        }
        nombreVides = 0;
    }
    // Whether `descripteur` designates this process. A child made by fork inherits its parent's
    // and must never advise the parent's memory: it opens its own.
    bool ProcessusSurDescripteur() noexcept
    {
        const pid_t moi = getpid();
        if (descripteur >= 0 && processusDuDescripteur == moi) {
            return true;
        }
        if (descripteur >= 0) {
            close(descripteur);
        }
        descripteur = static_cast<int>(syscall(SYS_pidfd_open, moi, 0));
        processusDuDescripteur = moi;
        return descripteur >= 0;
    }

    BlocPoints *NouveauBloc()
    {
        const std::size_t longueur = prochaineLongueur;
        auto *bloc = new (Projeter(longueur)) BlocPoints;
        bloc->longueur = longueur;
        bloc->capacite = (longueur - kDebutCases) / sizeof(NoeudPoint);
        prochaineLongueur = std::min<std::size_t>(longueur * 2, kAlignementBloc);
        return bloc;
    }
    // `longueur` bytes mapped at a block boundary.
    static void *Projeter(std::size_t longueur)
    {
        const std::size_t demande = longueur + kAlignementBloc;
        void *zone =
            mmap(nullptr, demande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zone == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto debut = reinterpret_cast<std::uintptr_t>(zone);
        const std::uintptr_t aligne = (debut + kAlignementBloc - 1) & ~(kAlignementBloc - 1);
        if (aligne > debut) {
            munmap(zone, aligne - debut);
        }
        if (debut + demande > aligne + longueur) {
            munmap(reinterpret_cast<void *>(aligne + longueur),
                   debut + demande - aligne - longueur);
        }
        return reinterpret_cast<void *>(aligne);
    }
};

thread_local PointsDuFil tPoints;

// Both node types link the same way through Suivant and Precedent.
template <class Noeud> void LierApresCurseur(Noeud **curseur, Noeud *nouveau)
{
    if (Noeud *avant = *curseur) {
        nouveau->Precedent = avant;
        nouveau->Suivant = avant->Suivant;
        if (avant->Suivant != nullptr) {
            avant->Suivant->Precedent = nouveau;
        }
        avant->Suivant = nouveau;
    }
    *curseur = nouveau;
}

template <class Noeud> void SupprimerSousCurseur(Noeud **curseur)
{
    Noeud *noeud = *curseur;
    if (noeud == nullptr) {
        return;
    }
    if (noeud->Precedent != nullptr) {
        noeud->Precedent->Suivant = noeud->Suivant;
    }
    if (noeud->Suivant != nullptr) {
        noeud->Suivant->Precedent = noeud->Precedent;
    }
    *curseur = noeud->Precedent != nullptr ? noeud->Precedent : noeud->Suivant;
    delete noeud;
}

// Under the address sanitizer points come from the ordinary heap, which it watches.
#if defined(__SANITIZE_ADDRESS__)
#define MORDRIX_POINTS_DU_TAS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORDRIX_POINTS_DU_TAS 1
#endif
#endif

// The first and last slices of its block a point touches (the same one unless it straddles two).
struct TranchesPoint
{
    std::size_t premiere, derniere;
};
TranchesPoint TranchesDe(const BlocPoints *bloc, const void *point)
{
    const auto decalage = static_cast<std::size_t>(static_cast<const char *>(point) -
                                                   reinterpret_cast<const char *>(bloc));
    return {decalage / kTranche, (decalage + sizeof(NoeudPoint) - 1) / kTranche};
}

BlocPoints *BlocDe(const void *point)
{
    return reinterpret_cast<BlocPoints *>(reinterpret_cast<std::uintptr_t>(point) &
                                          ~(kAlignementBloc - 1));
}

// Counts the point at `place` among the live points of its block and of its slices.
void CompterPoint(BlocPoints *bloc, void *place)
{
    ++bloc->vivants;
    const auto [premiere, derniere] = TranchesDe(bloc, place);
    ++bloc->vivantsTranche[premiere];
    if (derniere != premiere) {
        ++bloc->vivantsTranche[derniere];
    }
}

// A slot for a point from the thread's pool `fil`, in every case.
[[gnu::noinline]] void *AllouerPointLent(PointsDuFil &fil)
{
    if (fil.nombreVides != 0) {
        // A slice waiting to go back may hold the new point.
        fil.RendreTranchesVides();
    }
    BlocPoints *bloc = fil.avecPlace;
    if (bloc == nullptr) {
        bloc = fil.Prendre();
        fil.Ajouter(bloc);
    }
    void *place = bloc->libres;
    if (place != nullptr) {
        bloc->libres = *static_cast<void **>(place);
    } else {
        place = reinterpret_cast<char *>(bloc) + kDebutCases + bloc->entames * sizeof(NoeudPoint);
        ++bloc->entames;
    }
    CompterPoint(bloc, place);
    if (!bloc->APlace()) {
        fil.Retirer(bloc);
    }
    return place;
}

// The usual case, inline: a block with room that keeps some after this point and no slice
// waiting to go back; else null. The offset inserts its points one by one, and the call and the
// registers the rare cases need were a quarter of each insertion.
[[gnu::always_inline]] inline void *AllouerPointVite(PointsDuFil &fil)
{
    BlocPoints *bloc = fil.avecPlace;
    if (fil.nombreVides == 0 && bloc != nullptr) {
        void *place = bloc->libres;
        if (place != nullptr) {
            void *suivante = *static_cast<void **>(place);
            if (suivante != nullptr || bloc->entames < bloc->capacite) {
                bloc->libres = suivante;
                CompterPoint(bloc, place);
                return place;
            }
        } else if (bloc->entames + 1 < bloc->capacite) {
            place =
                reinterpret_cast<char *>(bloc) + kDebutCases + bloc->entames * sizeof(NoeudPoint);
            ++bloc->entames;
            CompterPoint(bloc, place);
            return place;
        }
    }
    return nullptr;
}

void *AllouerPoint(PointsDuFil &fil)
{
    void *place = AllouerPointVite(fil);
    return place != nullptr ? place : AllouerPointLent(fil);
}

} // namespace

void *NoeudPoint::operator new([[maybe_unused]] std::size_t taille)
{
#ifdef MORDRIX_POINTS_DU_TAS
    return ::operator new(taille);
#endif
    return AllouerPoint(tPoints);
}

void NoeudPoint::operator delete(void *noeud) noexcept
{
#ifdef MORDRIX_POINTS_DU_TAS
    ::operator delete(noeud);
    return;
#endif
    if (noeud == nullptr) {
        return;
    }
    BlocPoints *bloc = BlocDe(noeud);
    PointsDuFil &fil = *bloc->fil;
    const auto [premiere, derniere] = TranchesDe(bloc, noeud);
    if (--bloc->vivantsTranche[premiere] == 0) {
        fil.TrancheVide(bloc, premiere);
    }
    if (derniere != premiere && --bloc->vivantsTranche[derniere] == 0) {
        fil.TrancheVide(bloc, derniere);
    }
    if (--bloc->vivants == 0) {
        fil.Vider(bloc);
        return;
    }
    *static_cast<void **>(noeud) = bloc->libres;
    bloc->libres = noeud;
    if (!bloc->avecPlace) {
        fil.Ajouter(bloc);
    }
}

void *PrendreBlocsBruts(std::size_t nombre)
{
#ifdef MORDRIX_POINTS_DU_TAS
    if (nombre > SIZE_MAX / kTailleBlocBrut) {
        throw std::bad_alloc();
    }
    return ::operator new(nombre *kTailleBlocBrut);
#endif
    return tPoints.PrendreBruts(nombre);
}

void RendreBlocsBruts(void *zone, std::size_t nombre) noexcept
{
#ifdef MORDRIX_POINTS_DU_TAS
    ::operator delete(zone);
    return;
#endif
    if (zone == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < nombre; ++i) {
        tPoints.RendreBrut(static_cast<char *>(zone) + i * kTailleBlocBrut);
    }
}

void RendreReserveAuSysteme([[maybe_unused]] std::size_t octets) noexcept
{
#ifndef MORDRIX_POINTS_DU_TAS
    tPoints.RendreReserve(octets);
#endif
}

RestitutionPagesPoints::RestitutionPagesPoints()
{
    ++tPoints.restitution;
}

RestitutionPagesPoints::~RestitutionPagesPoints()
{
    PointsDuFil &fil = tPoints;
    if (--fil.restitution == 0) {
        fil.RendreTranchesVides();
        fil.permis = 0;
    }
}

void RestitutionPagesPoints::Permettre(std::size_t octets) noexcept
{
    tPoints.permis += octets;
}

namespace {

void Remplir(NoeudPoint **curseur, NoeudPoint *nouveau, double x, double y, int32_t identifiant,
             int32_t drapeaux)
{
    nouveau->X = x;
    nouveau->Y = y;
    nouveau->Identifiant = identifiant;
    nouveau->Drapeaux = drapeaux;
    LierApresCurseur(curseur, nouveau);
}

[[gnu::noinline]] void InsererNoeudPointLent(NoeudPoint **curseur, double x, double y,
                                             int32_t identifiant, int32_t drapeaux)
{
#ifdef MORDRIX_POINTS_DU_TAS
    NoeudPoint *nouveau = new NoeudPoint;
#else
    // A neighbour's block names the thread's pool without a look-up of thread-local storage,
    // which a shared library pays on every access (the neighbour belongs to the same call, so
    // to this thread).
    NoeudPoint *nouveau = *curseur != nullptr ? ::new (AllouerPoint(*BlocDe(*curseur)->fil))
                                                    NoeudPoint
                                              : new NoeudPoint;
#endif
    Remplir(curseur, nouveau, x, y, identifiant, drapeaux);
}

} // namespace

void InsererNoeudPoint(NoeudPoint **curseur, double x, double y, int32_t identifiant,
                       int32_t drapeaux)
{
#ifndef MORDRIX_POINTS_DU_TAS
    // After a point, mostly: its block's slot, with no call and no register to keep (the rest
    // goes on in a call of its own).
    if (*curseur != nullptr) {
        if (void *place = AllouerPointVite(*BlocDe(*curseur)->fil)) {
            Remplir(curseur, ::new (place) NoeudPoint, x, y, identifiant, drapeaux);
            return;
        }
    }
#endif
    InsererNoeudPointLent(curseur, x, y, identifiant, drapeaux);
}

void SupprimerNoeudPoint(NoeudPoint **curseur)
{
    SupprimerSousCurseur(curseur);
}

void InsererNoeudSequence(NoeudSequence **curseur, NoeudPoint *premier)
{
    NoeudSequence *nouveau = new NoeudSequence;
    nouveau->Tete = premier;
    LierApresCurseur(curseur, nouveau);
}

void SupprimerNoeudSequence(NoeudSequence **curseur)
{
    SupprimerSousCurseur(curseur);
}

void LibererChaine(NoeudPoint **curseur)
{
    while (*curseur != nullptr) {
        SupprimerNoeudPoint(curseur);
    }
}

void LibererSequences(NoeudSequence **curseur)
{
    // A nested list is spliced in right after its parent, so that freeing asks for no memory (it
    // runs while a failed allocation unwinds) and needs no recursion (nesting can be as deep as
    // the drawing has profiles). Each list is walked once more, to find its end.
    NoeudSequence *liste = *curseur;
    *curseur = nullptr;
    while (liste != nullptr) {
        if (NoeudSequence *enfant = liste->PremierEnfant) {
            liste->PremierEnfant = nullptr;
            NoeudSequence *dernier = enfant;
            while (dernier->Suivant != nullptr) {
                dernier = dernier->Suivant;
            }
            dernier->Suivant = liste->Suivant;
            liste->Suivant = enfant;
        }
        NoeudPoint *point = liste->Tete;
        LibererChaine(&point);
        NoeudSequence *suivante = liste->Suivant;
        delete liste;
        liste = suivante;
    }
}

namespace {

// Builds the runs of either record layout; `marque(i)` gives the sequence mark of record i and
// `coin(i)` whether it is a corner.
template <class Enregistrement, class Marque, class Coin>
NoeudSequence *ConstruireSequences(const Enregistrement *enregistrements, std::size_t n,
                                   Marque marque, Coin coin)
{
    ListeSequences liste;
    NoeudSequence *courante = nullptr;
    NoeudPoint *dernier = nullptr;
    int32_t identifiant = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const Enregistrement &e = enregistrements[i];
        const int32_t drapeaux = coin(e) ? DRAPEAU_COIN : 0;
        if (i == 0 || marque(e) != marque(enregistrements[i - 1])) {
            ++identifiant;
            // The new run starts a chain of its own: the cursor starts empty.
            NoeudPoint *premier = nullptr;
            InsererNoeudPoint(&premier, e.X, e.Y, identifiant, drapeaux);
            try {
                InsererNoeudSequence(&courante, premier);
            } catch (...) {
                LibererChaine(&premier);
                throw;
            }
            if (liste.tete == nullptr) {
                liste.tete = courante;
            }
            dernier = premier;
        } else {
            InsererNoeudPoint(&dernier, e.X, e.Y, identifiant, drapeaux);
        }
        courante->Queue = dernier;
    }
    NoeudSequence *resultat = liste.tete;
    liste.tete = nullptr;
    return resultat;
}

} // namespace

NoeudSequence *ConstruireSequencesFichier(const PointFichier *enregistrements, std::size_t n)
{
    return ConstruireSequences(
        enregistrements, n, [](const PointFichier &e) { return OctetBas(e.CodeSequence[1]); },
        [](const PointFichier &e) { return OctetBas(e.Commande[1]) == MORDRIX_PLUME_COIN; });
}

NoeudSequence *ConstruireSequencesSeq(const PointSeq *enregistrements, std::size_t n)
{
    return ConstruireSequences(
        enregistrements, n, [](const PointSeq &e) { return e.SeqNumber; },
        [](const PointSeq &e) { return (e.Flags & MORDRIX_DRAPEAU_COIN) != 0; });
}
