#include "geometry_library/src/listes.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {

// Points live in blocks mapped at 2 MiB boundaries, so that a point finds its block by masking
// its address. A thread's blocks start small (a short call maps 64 KiB) and double up to 2 MiB,
// which the kernel may back with one huge page: one page fault instead of five hundred.
constexpr std::uintptr_t kAlignementBloc = std::uintptr_t{2} << 20;
constexpr std::size_t kPremierBloc = std::size_t{64} << 10;

struct BlocPoints
{
    BlocPoints *suivant = nullptr; // among the blocks with a free slot
    BlocPoints *precedent = nullptr;
    void *libres = nullptr; // freed slots, each holding the address of the next
    std::size_t vivants = 0;
    std::size_t entames = 0; // slots handed out at least once since the block was empty
    std::size_t capacite = 0;
    std::size_t longueur = 0; // bytes mapped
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
constexpr std::size_t kReserveMax = std::size_t{8} << 20;

struct PointsDuFil
{
    BlocPoints *avecPlace = nullptr; // blocks with a free slot, most recently freed into first
    BlocPoints *reserve = nullptr;   // empty blocks, through `suivant`
    std::size_t octetsReserve = 0;
    std::size_t blocsEnService = 0;
    std::size_t prochaineLongueur = kPremierBloc;

    PointsDuFil() = default;
    PointsDuFil(const PointsDuFil &) = delete;
    PointsDuFil &operator=(const PointsDuFil &) = delete;
    ~PointsDuFil()
    {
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
    }
    // A block for new points: a kept one, else a new mapping.
    BlocPoints *Prendre()
    {
        ++blocsEnService;
        if (BlocPoints *bloc = reserve) {
            reserve = bloc->suivant;
            bloc->suivant = nullptr;
            octetsReserve -= bloc->longueur;
            return bloc;
        }
        try {
            return NouveauBloc();
        } catch (...) {
            --blocsEnService;
            throw;
        }
    }
    // Takes back a block whose last point was freed.
    void Vider(BlocPoints *bloc) noexcept
    {
        Retirer(bloc);
        if (--blocsEnService == 0) {
            prochaineLongueur = kPremierBloc;
        }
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
    BlocPoints *NouveauBloc()
    {
        const std::size_t longueur = prochaineLongueur;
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
        if (longueur == kAlignementBloc) {
            madvise(reinterpret_cast<void *>(aligne), longueur, MADV_HUGEPAGE);
        }
        auto *bloc = new (reinterpret_cast<void *>(aligne)) BlocPoints;
        bloc->longueur = longueur;
        bloc->capacite = (longueur - kDebutCases) / sizeof(NoeudPoint);
        prochaineLongueur = std::min<std::size_t>(longueur * 2, kAlignementBloc);
        return bloc;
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

} // namespace

void *NoeudPoint::operator new([[maybe_unused]] std::size_t taille)
{
#ifdef MORDRIX_POINTS_DU_TAS
    return ::operator new(taille);
#endif
    PointsDuFil &fil = tPoints;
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
    if (++bloc->vivants == bloc->capacite) {
        fil.Retirer(bloc);
    }
    return place;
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
    PointsDuFil &fil = tPoints;
    auto *bloc = reinterpret_cast<BlocPoints *>(reinterpret_cast<std::uintptr_t>(noeud) &
                                                ~(kAlignementBloc - 1));
    *static_cast<void **>(noeud) = bloc->libres;
    bloc->libres = noeud;
    if (bloc->vivants-- == bloc->capacite) {
        fil.Ajouter(bloc);
    }
    if (bloc->vivants == 0) {
        fil.Vider(bloc);
    }
}

void InsererNoeudPoint(NoeudPoint **curseur, double x, double y, int32_t identifiant,
                       int32_t drapeaux)
{
    NoeudPoint *nouveau = new NoeudPoint;
    nouveau->X = x;
    nouveau->Y = y;
    nouveau->Identifiant = identifiant;
    nouveau->Drapeaux = drapeaux;
    LierApresCurseur(curseur, nouveau);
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
    // Nested lists are freed with an explicit stack: nesting can be as deep as the drawing has
    // profiles.
    std::vector<NoeudSequence *> listes;
    if (*curseur != nullptr) {
        listes.push_back(*curseur);
    }
    *curseur = nullptr;
    while (!listes.empty()) {
        NoeudSequence *liste = listes.back();
        listes.pop_back();
        while (liste != nullptr) {
            if (liste->PremierEnfant != nullptr) {
                listes.push_back(liste->PremierEnfant);
                liste->PremierEnfant = nullptr;
            }
            NoeudPoint *point = liste->Tete;
            LibererChaine(&point);
            NoeudSequence *suivante = liste->Suivant;
            delete liste;
            liste = suivante;
        }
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
