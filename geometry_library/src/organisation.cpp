#include "geometry_library/src/organisation.h"

#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Start value of the searches for a smallest value.
constexpr double TRES_GRAND = 9.99999999e107;

// An end of a piece or of a profile being welded.
struct Bout
{
    double x, y;
};

// Whether two ends meet: the one test of the welding, its grid's search included.
bool SeRejoignent(Bout a, Bout b)
{
    return std::fabs(a.x - b.x) < TOLERANCE_SOUDURE && std::fabs(a.y - b.y) < TOLERANCE_SOUDURE;
}

// Takes a sequence out of its list (it is never the list's first node here) and frees the node.
void RetirerDeLaListe(NoeudSequence *sequence)
{
    NoeudSequence *curseur = sequence;
    SupprimerNoeudSequence(&curseur);
}

// Frees the points of the pieces still holding theirs.
void LibererPieces(std::vector<PieceChaine> &pieces)
{
    for (PieceChaine &piece : pieces) {
        LibererChaine(&piece.Tete);
    }
}

// The piece of the chain from `tete` to `queue`.
PieceChaine PieceDe(NoeudPoint *tete, NoeudPoint *queue)
{
    return {tete, queue, tete->X, tete->Y, queue->X, queue->Y};
}

// Cuts a flat chain into pieces at every change of id (each piece's chain ends null at both
// ends). On failure every point is freed.
void CouperEnPieces(NoeudPoint *premier, std::vector<PieceChaine> &pieces)
{
    NoeudPoint *reste = premier;
    try {
        // Counted first: a vector grown by doubling would touch twice the memory it keeps.
        std::size_t nombre = 1;
        for (const NoeudPoint *p = premier; p->Suivant != nullptr; p = p->Suivant) {
            nombre += p->Suivant->Identifiant != p->Identifiant;
        }
        pieces.reserve(nombre);
        while (reste != nullptr) {
            NoeudPoint *dernier = reste;
            while (dernier->Suivant != nullptr &&
                   dernier->Suivant->Identifiant == dernier->Identifiant) {
                dernier = dernier->Suivant;
            }
            NoeudPoint *suite = dernier->Suivant;
            pieces.push_back(PieceDe(reste, dernier));
            dernier->Suivant = nullptr;
            reste = suite;
            if (reste != nullptr) {
                reste->Precedent = nullptr;
            }
        }
    } catch (...) {
        LibererChaine(&reste);
        LibererPieces(pieces);
        throw;
    }
}

// Starts a closed sequence at its largest x (then smallest y, then first met), keeping the
// former first and last points side by side and closing on a copy of the new start.
void CommencerAuPointLePlusADroite(NoeudSequence *sequence)
{
    NoeudPoint *choisi = sequence->Tete;
    for (NoeudPoint *point = sequence->Tete->Suivant; point != nullptr; point = point->Suivant) {
        if (point->X > choisi->X || (point->X == choisi->X && point->Y < choisi->Y)) {
            choisi = point;
        }
    }
    if (choisi == sequence->Tete) {
        return;
    }
    // The copy is made before any link changes, so a failed allocation leaves the chain whole.
    NoeudPoint *copie = nullptr;
    InsererNoeudPoint(&copie, choisi->X, choisi->Y, choisi->Identifiant, 0);
    NoeudPoint *tete = sequence->Tete;
    NoeudPoint *queue = sequence->Queue;
    queue->Suivant = tete;
    tete->Precedent = queue;
    NoeudPoint *avant = choisi->Precedent;
    avant->Suivant = copie;
    copie->Precedent = avant;
    choisi->Precedent = nullptr;
    sequence->Tete = choisi;
    sequence->Queue = copie;
}

// Position meaning "none" in the searches below.
constexpr std::size_t AUCUNE = std::numeric_limits<std::size_t>::max();

// ---- Welding: ends filed in a hash of small cells ------------------------------------------

// Cells about sixteen tolerances wide: two ends that meet lie in the same or neighbouring cells,
// with room to spare for the rounding of the division, and a search looks at a neighbour only
// for a point near a border (one search in three). The width, ten tolerances times the golden
// ratio, is no simple fraction of a millimetre: the round coordinates drawings are made of
// would otherwise all fall just past a border, and each search would look at four cells.
// From 2^40 mm up neighbouring doubles lie further apart than the tolerance, so ends there meet
// only when equal and are filed under their own bits.
constexpr double COTE_CASE = 16.180339887498949 * TOLERANCE_SOUDURE;
constexpr double LIMITE_CASES = 1099511627776.0;

uint64_t NumeroCase(double v)
{
    if (std::fabs(v) < LIMITE_CASES) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / COTE_CASE)));
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The ends of the pieces still waiting in the list, each cell holding its ends in list order,
// so that the first end that meets a point is found without looking further. The ends never
// move once filed (a piece leaves when it joins or takes its turn), so they are laid out once in
// one array, each cell's header followed by its ends: a cell is read from one or two
// neighbouring cache lines. An open-addressed table finds a cell's header.
// In a large drawing these arrays no longer stay in the caches while the profiles' points
// stream through, and each dependent random read costs a trip to memory, so a search skips the
// table where it can: a bit filter, small enough to stay in the caches, tells which neighbouring
// cells are surely empty (most are: ends that do not meet lie far apart next to a cell), and the
// cells the welding searches next are known and fetched ahead (a piece's ends when it takes its
// turn, the other end of a piece just found), then recognised by their numbers.
class GrilleExtremites
{
public:
    explicit GrilleExtremites(const std::vector<PieceChaine> &pieces)
        : attente_(pieces.size(), true), enAttente_(pieces.size()),
          casesDesPieces_(2 * pieces.size(), AUCUNE_CASE)
    {
        recentes_.fill(AUCUNE_CASE);
        // Each end is filed under its cell as it comes (list order, a head before its tail),
        // then the cells and their ends are laid out by counting: within a cell the ends keep
        // that order without a sort. The pieces are read twice rather than their ends copied
        // once more. The table grows with the cells (at most half full): ends that meet share
        // cells, and a table sized for every end would mostly stay empty.
        std::vector<CaseEnCours> cases;
        cases.reserve(2 * pieces.size());
        const auto cleEnCours = [&](uint32_t v) {
            return std::pair{cases[v - 1].cx, cases[v - 1].cy};
        };
        table_.assign(16, 0);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const PieceChaine &piece = pieces[i];
            for (int bout = 0; bout < 2; ++bout) {
                const double x = bout == 0 ? piece.XTete : piece.XQueue;
                const double y = bout == 0 ? piece.YTete : piece.YQueue;
                // The single point of a piece is filed once; an end that is not finite meets
                // nothing.
                if ((bout == 1 && piece.Queue == piece.Tete) || !Finie(x, y)) {
                    continue;
                }
                const uint64_t cx = NumeroCase(x), cy = NumeroCase(y);
                std::size_t k = Place(cx, cy, cleEnCours);
                if (table_[k] == 0) {
                    if (2 * (cases.size() + 1) > table_.size()) {
                        table_.assign(2 * table_.size(), 0);
                        for (std::size_t c = 0; c < cases.size(); ++c) {
                            table_[Place(cases[c].cx, cases[c].cy, cleEnCours)] =
                                static_cast<uint32_t>(c + 1);
                        }
                        k = Place(cx, cy, cleEnCours);
                    }
                    cases.push_back({cx, cy, 0, 0});
                    table_[k] = static_cast<uint32_t>(cases.size());
                }
                ++cases[table_[k] - 1].suivant;
                casesDesPieces_[2 * i + bout] = table_[k] - 1;
            }
        }
        // The count of a cell's ends gives the place of its header; `suivant` is then where
        // its next end goes, and the header is written once its ends are.
        std::vector<uint32_t> places(cases.size());
        uint32_t place = 0;
        for (std::size_t t = 0; t < cases.size(); ++t) {
            const uint32_t nombre = cases[t].suivant;
            cases[t].place = place;
            cases[t].suivant = place + 1;
            places[t] = place;
            place += 1 + nombre;
        }
        // The table is read in order and the places at random: from the small array of places
        // rather than from the cells.
        for (uint32_t &v : table_) {
            v = v == 0 ? 0 : places[v - 1] + 1;
        }
        nombreBlocs_ = place;
        blocs_ = std::make_unique_for_overwrite<Bloc[]>(nombreBlocs_);
        // Each end also notes the cell of its piece's other end (a single point: its own),
        // where the welding searches next once the piece has joined.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const PieceChaine &piece = pieces[i];
            uint32_t &tete = casesDesPieces_[2 * i], &queue = casesDesPieces_[2 * i + 1];
            CaseEnCours *caseTete = tete == AUCUNE_CASE ? nullptr : &cases[tete];
            CaseEnCours *caseQueue = queue == AUCUNE_CASE ? nullptr : &cases[queue];
            tete = caseTete == nullptr ? AUCUNE_CASE : caseTete->place;
            queue = caseQueue == nullptr ? AUCUNE_CASE : caseQueue->place;
            const auto numero = static_cast<uint32_t>(i);
            if (caseTete != nullptr) {
                blocs_[caseTete->suivant++] = {std::bit_cast<uint64_t>(piece.XTete),
                                               std::bit_cast<uint64_t>(piece.YTete), numero,
                                               piece.Queue == piece.Tete ? tete : queue};
            }
            if (caseQueue != nullptr) {
                blocs_[caseQueue->suivant++] = {std::bit_cast<uint64_t>(piece.XQueue),
                                                std::bit_cast<uint64_t>(piece.YQueue), numero,
                                                tete};
            }
        }
        std::size_t bitsFiltre = 64;
        while (bitsFiltre < 16 * cases.size()) {
            bitsFiltre *= 2;
        }
        filtre_.assign(bitsFiltre / 64, 0);
        decalageFiltre_ = 64 - std::countr_zero(bitsFiltre);
        for (const CaseEnCours &c : cases) {
            blocs_[c.place] = {c.cx, c.cy, c.place + 1, c.suivant};
            const uint64_t bit = Melange(c.cx, c.cy) >> decalageFiltre_;
            filtre_[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }

    bool EnAttente(std::size_t i) const { return attente_[i]; }
    void Retirer(std::size_t i)
    {
        attente_[i] = false;
        --enAttente_;
        // A piece taking its turn searches from its ends next: their cells are fetched now.
        // A piece that joins was just found, and the cell of its other end was fetched then.
        if (i == trouvees_[0] || i == trouvees_[1]) {
            return;
        }
        for (int bout = 0; bout < 2; ++bout) {
            Retenir(casesDesPieces_[2 * i + bout]);
        }
    }
    std::size_t NombreEnAttente() const { return enAttente_; }

    // The first waiting piece in list order one of whose ends meets (px, py).
    std::size_t PremiereQuiRejoint(double px, double py)
    {
        std::size_t premiere = AUCUNE;
        if (!Finie(px, py)) {
            return premiere;
        }
        const uint64_t cx = NumeroCase(px), cy = NumeroCase(py);
        uint64_t xBas = 0, xHaut = 0, yBas = 0, yHaut = 0;
        Voisines(px, cx, xBas, xHaut);
        Voisines(py, cy, yBas, yHaut);
        // The answer is the least piece over the cells, whatever their order: the point's own
        // cell first, which is most often among the cells just fetched.
        uint32_t autre = AUCUNE_CASE;
        Parcourir(CasePropre(cx, cy), px, py, premiere, autre);
        for (uint64_t dx = xBas; dx != xHaut + 1; ++dx) {
            for (uint64_t dy = yBas; dy != yHaut + 1; ++dy) {
                if ((dx != cx || dy != cy) && DansLeFiltre(dx, dy)) {
                    Parcourir(Trouver(dx, dy), px, py, premiere, autre);
                }
            }
        }
        // The piece found is about to join: the welding searches next from its other end.
        if (premiere != AUCUNE) {
            trouvees_[1] = trouvees_[0];
            trouvees_[0] = premiere;
            Retenir(autre);
        }
        return premiere;
    }

private:
    // A cell's header (a, b: its numbers; its waiting ends are blocs_[c, d), those before c have
    // all left) or an end (a, b: the bits of its x and y; c: its piece; d: the cell of its
    // piece's other end). Pieces and places are numbered in 32 bits.
    struct Bloc
    {
        uint64_t a, b;
        uint32_t c, d;
    };
    // A cell while its ends are counted (in `suivant`), then laid out.
    struct CaseEnCours
    {
        uint64_t cx, cy;
        uint32_t place, suivant;
    };
    static constexpr uint32_t AUCUNE_CASE = std::numeric_limits<uint32_t>::max();

    static uint64_t Melange(uint64_t cx, uint64_t cy)
    {
        return (cx * 0x9E3779B97F4A7C15ULL) ^ (cy * 0xC2B2AE3D27D4EB4FULL + (cx >> 29));
    }

    // A point with a coordinate that is not finite meets nothing.
    static bool Finie(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

    // The slot of cell (cx, cy), or the empty slot where it would go; cle(v) gives the numbers
    // of the cell a slot holding v stands for.
    template <class Cle> std::size_t Place(uint64_t cx, uint64_t cy, const Cle &cle) const
    {
        const std::size_t masque = table_.size() - 1;
        std::size_t k = static_cast<std::size_t>(Melange(cx, cy)) & masque;
        while (table_[k] != 0 && cle(table_[k]) != std::pair{cx, cy}) {
            k = (k + 1) & masque;
        }
        return k;
    }

    // The place of cell (cx, cy)'s header, AUCUNE_CASE when it holds no end.
    uint32_t Trouver(uint64_t cx, uint64_t cy) const
    {
        const std::size_t k = Place(cx, cy, [this](uint32_t v) {
            return std::pair{blocs_[v - 1].a, blocs_[v - 1].b};
        });
        return table_[k] - 1;
    }

    // The place of cell (cx, cy)'s header: one of the cells fetched ahead, as a rule.
    uint32_t CasePropre(uint64_t cx, uint64_t cy) const
    {
        for (const uint32_t c : recentes_) {
            if (c != AUCUNE_CASE && blocs_[c].a == cx && blocs_[c].b == cy) {
                return c;
            }
        }
        return Trouver(cx, cy);
    }

    // False: the cell surely holds no end.
    bool DansLeFiltre(uint64_t cx, uint64_t cy) const
    {
        const uint64_t bit = Melange(cx, cy) >> decalageFiltre_;
        return (filtre_[bit / 64] >> (bit % 64)) & 1;
    }

    // Remembers cell c among those searched next and fetches its lines (those of a cell
    // holding two ends, the common case).
    void Retenir(uint32_t c)
    {
        if (c == AUCUNE_CASE) {
            return;
        }
        recentes_[prochaineRecente_] = c;
        prochaineRecente_ = (prochaineRecente_ + 1) % recentes_.size();
        __builtin_prefetch(&blocs_[c]);
        __builtin_prefetch(&blocs_[std::min<std::size_t>(c + 2, nombreBlocs_ - 1)].d);
    }

    // Notes in `premiere` the first waiting piece before it with an end in cell c meeting
    // (px, py), and in `autre` the cell of that piece's other end.
    void Parcourir(uint32_t c, double px, double py, std::size_t &premiere, uint32_t &autre)
    {
        if (c == AUCUNE_CASE) {
            return;
        }
        Bloc &entete = blocs_[c];
        while (entete.c < entete.d && !attente_[blocs_[entete.c].c]) {
            ++entete.c;
        }
        for (uint32_t k = entete.c; k < entete.d; ++k) {
            const Bloc &x = blocs_[k];
            if (x.c >= premiere) {
                break;
            }
            if (attente_[x.c] &&
                SeRejoignent({std::bit_cast<double>(x.a), std::bit_cast<double>(x.b)}, {px, py})) {
                premiere = x.c;
                autre = x.d;
                break;
            }
        }
    }

    // The cells, among the nine around v's own, that may hold an end within the tolerance of
    // v: a point well inside its cell has no need of the neighbours on that side. Far from the
    // origin the rounding of v +- the margin is no longer negligible, and all three are kept.
    static void Voisines(double v, uint64_t c, uint64_t &bas, uint64_t &haut)
    {
        bas = c - 1;
        haut = c + 1;
        constexpr double MARGE = 1.25 * TOLERANCE_SOUDURE;
        if (std::fabs(v) < 1073741824.0) {
            if (NumeroCase(v - MARGE) == c) {
                bas = c;
            }
            if (NumeroCase(v + MARGE) == c) {
                haut = c;
            }
        }
    }

    std::vector<bool> attente_;
    std::size_t enAttente_;
    std::unique_ptr<Bloc[]> blocs_;
    std::size_t nombreBlocs_ = 0;
    std::vector<uint32_t> table_;          // 1 + the place of a cell's header, 0: an empty slot
    std::vector<uint32_t> casesDesPieces_; // the header of each piece's head and tail cells
    std::vector<uint64_t> filtre_;         // a bit per cell, at the top bits of its mix
    int decalageFiltre_ = 0;
    std::array<uint32_t, 6> recentes_{}; // cells searched lately or about to be
    std::size_t prochaineRecente_ = 0;
    std::array<std::size_t, 2> trouvees_{AUCUNE, AUCUNE}; // the last pieces found
};

// ---- Nesting and ordering: boxes in a 2-d tree over their centres ---------------------------

// Lists this short are scanned whole: cheaper than building a tree.
constexpr std::size_t LISTE_COURTE = 16;
constexpr uint32_t TAILLE_FEUILLE = 8;

// A static tree over points of D coordinates: each node covers a run of `elements`, split at the
// median of the coordinate of widest spread; items are numbered by their place in the caller's
// list. The items keep their coordinates in the tree's order, so that a leaf reads its items
// from one place rather than from all over the caller's arrays.
template <std::size_t D> struct ArbrePoints
{
    struct Noeud
    {
        uint32_t debut, fin; // the node's items: elements[debut, fin)
        uint32_t enfants[2];
        uint32_t parent;
        bool feuille;
    };
    struct Element
    {
        std::array<double, D> c;
        uint32_t numero;
    };
    std::vector<Element> elements;
    std::vector<Noeud> noeuds; // the root first, when there are items

    // Item i has the coordinates coordonnees(i), none of them NaN.
    template <class Coordonnees>
    void Construire(const std::vector<uint32_t> &numeros, Coordonnees &&coordonnees)
    {
        noeuds.clear();
        elements.resize(numeros.size());
        for (std::size_t k = 0; k < numeros.size(); ++k) {
            elements[k] = {coordonnees(numeros[k]), numeros[k]};
        }
        if (!elements.empty()) {
            noeuds.reserve(2 * (elements.size() / TAILLE_FEUILLE + 1));
            Batir(0, static_cast<uint32_t>(elements.size()), 0);
        }
    }

private:
    uint32_t Batir(uint32_t debut, uint32_t fin, uint32_t parent)
    {
        const auto n = static_cast<uint32_t>(noeuds.size());
        noeuds.push_back({debut, fin, {0, 0}, parent, true});
        if (fin - debut <= TAILLE_FEUILLE) {
            return n;
        }
        std::size_t axe = 0;
        double etendueMax = -1;
        for (std::size_t d = 0; d < D; ++d) {
            double bas = HUGE_VAL, haut = -HUGE_VAL;
            for (uint32_t k = debut; k < fin; ++k) {
                bas = std::min(bas, elements[k].c[d]);
                haut = std::max(haut, elements[k].c[d]);
            }
            if (haut - bas > etendueMax) {
                etendueMax = haut - bas;
                axe = d;
            }
        }
        const uint32_t milieu = debut + (fin - debut) / 2;
        std::nth_element(elements.begin() + debut, elements.begin() + milieu,
                         elements.begin() + fin,
                         [axe](const Element &u, const Element &v) { return u.c[axe] < v.c[axe]; });
        const uint32_t gauche = Batir(debut, milieu, n);
        const uint32_t droite = Batir(milieu, fin, n);
        noeuds[n].enfants[0] = gauche;
        noeuds[n].enfants[1] = droite;
        noeuds[n].feuille = false;
        return n;
    }
};

bool BoiteContient(double xmin, double ymin, double xmax, double ymax, const NoeudSequence *s)
{
    return xmin <= s->Xmin && s->Xmax <= xmax && ymin <= s->Ymin && s->Ymax <= ymax;
}

// The boxes of a sorted list, to walk the sequences that may hold a given one in list order.
// Left out, since they can hold nothing: a box with a NaN bound (no comparison holds), and a
// flat box (Ymin = Ymax): no edge of its polygon crosses a horizontal line, so the
// point-in-polygon test always answers 0.
class ArbreImbrication
{
public:
    explicit ArbreImbrication(const std::vector<NoeudSequence *> &liste) : liste_(liste)
    {
        // Boxes are grouped by all four bounds, so that a node's boxes are alike in size as well
        // as in place and the union of a node rarely holds a box none of them holds.
        std::vector<uint32_t> elements;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const NoeudSequence *s = liste[i];
            if (std::isnan(s->Xmin) || std::isnan(s->Ymin) || std::isnan(s->Xmax) ||
                std::isnan(s->Ymax) || s->Ymin == s->Ymax) {
                continue;
            }
            elements.push_back(static_cast<uint32_t>(i));
        }
        arbre_.Construire(elements, [&](uint32_t i) {
            const NoeudSequence *s = liste[i];
            return std::array<double, 4>{s->Xmin, s->Ymin, s->Xmax, s->Ymax};
        });
        // Each node's union of boxes and range of positions, children before parents.
        resumes_.resize(arbre_.noeuds.size());
        for (std::size_t n = arbre_.noeuds.size(); n-- > 0;) {
            const Arbre::Noeud &noeud = arbre_.noeuds[n];
            Resume r{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, UINT32_MAX, 0};
            for (uint32_t k = noeud.debut; k < noeud.fin; ++k) {
                const uint32_t i = arbre_.elements[k].numero;
                const std::array<double, 4> &b = arbre_.elements[k].c;
                r.xmin = std::min(r.xmin, b[0]);
                r.ymin = std::min(r.ymin, b[1]);
                r.xmax = std::max(r.xmax, b[2]);
                r.ymax = std::max(r.ymax, b[3]);
                r.premier = std::min(r.premier, i);
                r.dernier = std::max(r.dernier, i);
            }
            resumes_[n] = r;
        }
    }

    // Calls f(j) for every j after i whose box holds the box of sequence i (flat and NaN boxes
    // aside), by increasing j, until f returns true. Nodes are opened smallest position first,
    // so an item leaves the queue only when nothing left in it can come earlier; a deep nest
    // thus stops at the next enclosing profile.
    template <class F> void ParcourirConteneurs(std::size_t i, F &&f)
    {
        const NoeudSequence *s = liste_[i];
        const auto apres = static_cast<uint32_t>(i + 1);
        file_.clear();
        auto proposerNoeud = [&](uint32_t n) {
            if (Contient(n, s, apres)) {
                file_.push_back({std::max(resumes_[n].premier, apres), n, false});
                std::push_heap(file_.begin(), file_.end(), Apres{});
            }
        };
        if (!arbre_.noeuds.empty()) {
            proposerNoeud(0);
        }
        for (int tours = 0; !file_.empty(); ++tours) {
            if (tours == TOURS_AVANT_RECUEIL) {
                // Many nodes hold S's box but few of their boxes do: what is left in the queue
                // is tried in list order without the queue's cost, by windows of positions
                // that double in length, so that a profile held early does not gather every
                // box that holds it.
                Recueillir(apres, f);
                return;
            }
            std::pop_heap(file_.begin(), file_.end(), Apres{});
            const Entree entree = file_.back();
            file_.pop_back();
            if (entree.element) {
                if (f(static_cast<std::size_t>(entree.cle))) {
                    return;
                }
                continue;
            }
            const Arbre::Noeud &noeud = arbre_.noeuds[entree.noeud];
            if (!noeud.feuille) {
                proposerNoeud(noeud.enfants[0]);
                proposerNoeud(noeud.enfants[1]);
                continue;
            }
            for (uint32_t k = noeud.debut; k < noeud.fin; ++k) {
                const uint32_t j = arbre_.elements[k].numero;
                if (j >= apres && Contient(arbre_.elements[k].c, s)) {
                    file_.push_back({j, 0, true});
                    std::push_heap(file_.begin(), file_.end(), Apres{});
                }
            }
        }
    }

private:
    static constexpr int TOURS_AVANT_RECUEIL = 64;
    static constexpr uint64_t FENETRE_INITIALE = 256;

    static bool Contient(const std::array<double, 4> &b, const NoeudSequence *s)
    {
        return BoiteContient(b[0], b[1], b[2], b[3], s);
    }

    bool Contient(uint32_t n, const NoeudSequence *s, uint32_t apres) const
    {
        const Resume &r = resumes_[n];
        return r.dernier >= apres && BoiteContient(r.xmin, r.ymin, r.xmax, r.ymax, s);
    }

    // Tries the items the queue still leads to, by increasing position, until f returns true:
    // window after window of positions, each gathered whole, then sorted.
    template <class F> void Recueillir(uint32_t apres, F &&f)
    {
        const NoeudSequence *s = liste_[apres - 1];
        const auto nombre = static_cast<uint32_t>(liste_.size());
        uint32_t debut = apres;
        for (uint64_t largeur = FENETRE_INITIALE; debut < nombre && !file_.empty(); largeur *= 2) {
            const auto fin = static_cast<uint32_t>(std::min<uint64_t>(debut + largeur, nombre));
            candidats_.clear();
            std::size_t gardees = 0;
            for (const Entree &entree : file_) {
                if (entree.element) {
                    if (entree.cle < fin) {
                        candidats_.push_back(entree.cle);
                        continue;
                    }
                } else {
                    RecueillirSous(entree.noeud, s, debut, fin);
                    if (resumes_[entree.noeud].dernier < fin) {
                        continue; // nothing of it is left for the next windows
                    }
                }
                file_[gardees++] = entree;
            }
            file_.resize(gardees);
            std::sort(candidats_.begin(), candidats_.end());
            for (const uint32_t j : candidats_) {
                if (f(static_cast<std::size_t>(j))) {
                    return;
                }
            }
            debut = fin;
        }
    }

    // Every item under node `racine` in positions [debut, fin) whose box holds S's box, in no
    // particular order, into candidats_.
    void RecueillirSous(uint32_t racine, const NoeudSequence *s, uint32_t debut, uint32_t fin)
    {
        const auto dansLaFenetre = [&](uint32_t n) {
            return resumes_[n].premier < fin && Contient(n, s, debut);
        };
        if (!dansLaFenetre(racine)) {
            return;
        }
        pile_.assign(1, racine);
        while (!pile_.empty()) {
            const Arbre::Noeud &noeud = arbre_.noeuds[pile_.back()];
            pile_.pop_back();
            if (!noeud.feuille) {
                for (const uint32_t enfant : noeud.enfants) {
                    if (dansLaFenetre(enfant)) {
                        pile_.push_back(enfant);
                    }
                }
                continue;
            }
            for (uint32_t k = noeud.debut; k < noeud.fin; ++k) {
                const uint32_t j = arbre_.elements[k].numero;
                if (j >= debut && j < fin && Contient(arbre_.elements[k].c, s)) {
                    candidats_.push_back(j);
                }
            }
        }
    }

    struct Resume
    {
        double xmin, ymin, xmax, ymax;
        uint32_t premier, dernier; // smallest and largest position held
    };
    struct Entree
    {
        uint32_t cle; // the position (item) or the smallest position it may give (node)
        uint32_t noeud;
        bool element;
    };
    struct Apres
    {
        bool operator()(const Entree &a, const Entree &b) const { return a.cle > b.cle; }
    };

    const std::vector<NoeudSequence *> &liste_;
    using Arbre = ArbrePoints<4>;
    Arbre arbre_; // the boxes as (Xmin, Ymin, Xmax, Ymax)
    std::vector<Resume> resumes_;
    std::vector<Entree> file_;
    std::vector<uint32_t> pile_, candidats_;
};

// The polygons the nesting tests, each copied to one array at its second test: a polygon may be
// tested for many of the profiles its box holds, and its points lie all over the heap. The test
// is PointDansPolygone's, edge for edge.
class PolygonesCopies
{
public:
    explicit PolygonesCopies(std::size_t nombre) : etats_(nombre, kJamais) {}

    bool Contient(std::size_t j, const NoeudSequence *polygone, double x, double y)
    {
        if (const ProfilCompact *compact = polygone->Compact) {
            // Its points lie in one run already.
            return compact->Nombre > 1 && DansSommets(compact->Points, compact->Nombre, x, y);
        }
        uint32_t &etat = etats_[j];
        if (etat == kJamais) {
            etat = kUneFois;
        } else if (etat == kUneFois) {
            etat = Copier(polygone);
        }
        if (etat == kUneFois || etat == kEnPlace) {
            return PointDansPolygone(x, y, polygone->Tete, polygone->Queue) == 1;
        }
        const auto [debut, fin] = copies_[etat - kPremiereCopie];
        return DansSommets(sommets_.data() + 2 * debut, fin - debut, x, y);
    }

private:
    static constexpr uint32_t kJamais = 0, kUneFois = 1, kEnPlace = 2, kPremiereCopie = 3;

    // The test on n >= 1 vertices as x, y pairs, closing edge first.
    static bool DansSommets(const double *c, std::size_t n, double x, double y)
    {
        bool dedans = false;
        const double *a = c + 2 * (n - 1);
        for (const double *b = c, *fin = c + 2 * n; b != fin; b += 2) {
            dedans ^= AreteCroiseADroite(x, y, a[0], a[1], b[0], b[1]);
            a = b;
        }
        return dedans;
    }

    // The state of a polygon tested again: its copy, or kEnPlace when the test must read the
    // chain itself (a single point, or a chain running on past its Queue, where the test closes).
    uint32_t Copier(const NoeudSequence *polygone)
    {
        if (polygone->Tete == polygone->Queue || copies_.size() >= UINT32_MAX - kPremiereCopie) {
            return kEnPlace;
        }
        const std::size_t debut = sommets_.size();
        const NoeudPoint *dernier = nullptr;
        for (const NoeudPoint *p = polygone->Tete; p != nullptr; p = p->Suivant) {
            sommets_.push_back(p->X);
            sommets_.push_back(p->Y);
            dernier = p;
        }
        if (dernier != polygone->Queue) {
            sommets_.resize(debut);
            return kEnPlace;
        }
        copies_.push_back({debut / 2, sommets_.size() / 2});
        return static_cast<uint32_t>(kPremiereCopie + copies_.size() - 1);
    }

    std::vector<uint32_t> etats_;
    std::vector<std::pair<std::size_t, std::size_t>> copies_; // runs of points of sommets_
    std::vector<double> sommets_;                             // x, y pairs
};

// Distance between two boxes for the ordering: the smallest of the squared distances between
// same corners.
// Boxes are (Xmin, Ymin, Xmax, Ymax).
double DistanceCoins(const std::array<double, 4> &a, const std::array<double, 4> &b)
{
    auto carre = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double d1 = carre(a[0] - b[0], a[1] - b[1]);
    const double d2 = carre(a[2] - b[2], a[3] - b[3]);
    const double d3 = carre(a[2] - b[2], a[1] - b[1]);
    const double d4 = carre(a[0] - b[0], a[3] - b[3]);
    return std::min(std::min(d1, d2), std::min(d3, d4));
}

bool BoiteFinie(const NoeudSequence *s)
{
    return std::isfinite(s->Xmin) && std::isfinite(s->Ymin) && std::isfinite(s->Xmax) &&
           std::isfinite(s->Ymax);
}

// The choice of the ordering among the sequences left: the smallest distance below
// TRES_GRAND, the earlier in the list among equals (a NaN distance is never chosen).
struct Choix
{
    double distance = TRES_GRAND;
    std::size_t position = AUCUNE;

    void Proposer(double d, std::size_t j)
    {
        if (d < distance || (d == distance && position != AUCUNE && j < position)) {
            distance = d;
            position = j;
        }
    }
};

// The sequences of one sibling list not chosen yet, to find the nearest to a point or to a
// chosen sequence. The distance between boxes is the smallest over their four pairs of same
// corners, so each kind of corner has a tree of its own (corners of long boxes lie far from
// their centres) and a search takes the best over the four. Boxes with a bound that is not
// finite, and all of a short list, are looked at by every search.
class RestantsOrdonnes
{
public:
    explicit RestantsOrdonnes(const std::vector<NoeudSequence *> &liste)
        : liste_(liste), restant_(liste.size(), true), nombre_(liste.size())
    {
        boites_.resize(liste.size());
        for (std::size_t i = 0; i < liste.size(); ++i) {
            boites_[i] = {liste[i]->Xmin, liste[i]->Ymin, liste[i]->Xmax, liste[i]->Ymax};
        }
        std::vector<uint32_t> elements;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            if (liste.size() <= LISTE_COURTE || !BoiteFinie(liste[i])) {
                partout_.push_back(i);
            } else {
                elements.push_back(static_cast<uint32_t>(i));
            }
        }
        for (int c = 0; c < 4; ++c) {
            Coins &coins = coins_[c];
            coins.arbre.Construire(elements, [&](uint32_t i) {
                const auto [x, y] = Coin(boites_[i], c);
                return std::array<double, 2>{x, y};
            });
            coins.resumes.resize(coins.arbre.noeuds.size());
            coins.feuilleDe.assign(liste.size(), 0);
            for (std::size_t n = coins.arbre.noeuds.size(); n-- > 0;) {
                const ArbrePoints<2>::Noeud &noeud = coins.arbre.noeuds[n];
                for (uint32_t k = noeud.debut; k < noeud.fin && noeud.feuille; ++k) {
                    coins.feuilleDe[coins.arbre.elements[k].numero] = static_cast<uint32_t>(n);
                }
                Resumer(c, static_cast<uint32_t>(n));
            }
        }
        dansArbres_.assign(liste.size(), false);
        for (uint32_t i : elements) {
            dansArbres_[i] = true;
        }
    }

    bool Vide() const { return nombre_ == 0; }

    // The bounds shrink to the corners left, so that a search far from the sequences taken
    // away does not open their nodes again.
    void Retirer(std::size_t j)
    {
        restant_[j] = false;
        --nombre_;
        if (!dansArbres_[j]) {
            return;
        }
        for (int c = 0; c < 4; ++c) {
            // Once a node's bounds and first position stay as they were, so do those of the
            // nodes above it: only their counts change.
            bool change = true;
            for (uint32_t n = coins_[c].feuilleDe[j];; n = coins_[c].arbre.noeuds[n].parent) {
                Resume &r = coins_[c].resumes[n];
                if (change) {
                    const Resume avant = r;
                    Resumer(c, n);
                    change = !MemesBornes(avant, r);
                } else {
                    --r.restants;
                }
                if (n == 0) {
                    break;
                }
            }
        }
    }

    // The first choice: by the squared distance from (x, y) to each (Xmin, Ymin) corner.
    std::size_t PlusProcheDuPoint(double x, double y)
    {
        const Requete requete{{{x, y}}, 1, nullptr, x, y};
        return Chercher(requete);
    }

    // The next choices: by DistanceCoins from the sequence chosen last.
    std::size_t PlusProcheDe(std::size_t j)
    {
        const std::array<double, 4> &choisi = boites_[j];
        const Requete requete{
            {Coin(choisi, 0), Coin(choisi, 1), Coin(choisi, 2), Coin(choisi, 3)}, 4, &choisi, 0, 0};
        return Chercher(requete);
    }

private:
    // The corners in the order of DistanceCoins: (Xmin, Ymin), (Xmax, Ymax), (Xmax, Ymin),
    // (Xmin, Ymax).
    static std::pair<double, double> Coin(const std::array<double, 4> &b, int c)
    {
        switch (c) {
        case 0:
            return {b[0], b[1]};
        case 1:
            return {b[2], b[3]};
        case 2:
            return {b[2], b[1]};
        default:
            return {b[0], b[3]};
        }
    }

    struct Requete
    {
        std::pair<double, double> coins[4];
        int nombreCoins;
        const std::array<double, 4> *choisi; // null for the distance to (x, y)
        double x, y;

        double Distance(const std::array<double, 4> &b) const
        {
            if (choisi != nullptr) {
                return DistanceCoins(*choisi, b);
            }
            const double dx = b[0] - x;
            const double dy = b[1] - y;
            return dx * dx + dy * dy;
        }
        bool Finie() const
        {
            for (int c = 0; c < nombreCoins; ++c) {
                if (!std::isfinite(coins[c].first) || !std::isfinite(coins[c].second)) {
                    return false;
                }
            }
            return true;
        }
    };
    struct Resume
    {
        double xmin, ymin, xmax, ymax; // box of the corners left
        uint32_t restants;
        std::size_t premier; // smallest position left in the node
    };
    // One kind of corner: its tree and the summaries of its nodes.
    struct Coins
    {
        ArbrePoints<2> arbre;
        std::vector<Resume> resumes;
        std::vector<uint32_t> feuilleDe;
    };

    // Bit for bit, so that a summary kept is exactly the one recomputing would give.
    static bool MemesBornes(const Resume &a, const Resume &b)
    {
        const auto meme = [](double u, double v) {
            return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v);
        };
        return meme(a.xmin, b.xmin) && meme(a.ymin, b.ymin) && meme(a.xmax, b.xmax) &&
               meme(a.ymax, b.ymax) && a.premier == b.premier;
    }

    // A node's summary from the corners left in its leaf, or from its children's summaries.
    void Resumer(int c, uint32_t n)
    {
        const Coins &coins = coins_[c];
        const ArbrePoints<2>::Noeud &noeud = coins.arbre.noeuds[n];
        Resume r{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, 0, AUCUNE};
        if (!noeud.feuille) {
            for (const uint32_t enfant : noeud.enfants) {
                const Resume &e = coins.resumes[enfant];
                r.xmin = std::min(r.xmin, e.xmin);
                r.ymin = std::min(r.ymin, e.ymin);
                r.xmax = std::max(r.xmax, e.xmax);
                r.ymax = std::max(r.ymax, e.ymax);
                r.restants += e.restants;
                r.premier = std::min(r.premier, e.premier);
            }
        } else {
            for (uint32_t k = noeud.debut; k < noeud.fin; ++k) {
                const uint32_t i = coins.arbre.elements[k].numero;
                if (restant_[i]) {
                    const auto [x, y] = coins.arbre.elements[k].c;
                    r.xmin = std::min(r.xmin, x);
                    r.ymin = std::min(r.ymin, y);
                    r.xmax = std::max(r.xmax, x);
                    r.ymax = std::max(r.ymax, y);
                    ++r.restants;
                    r.premier = std::min<std::size_t>(r.premier, i);
                }
            }
        }
        coins_[c].resumes[n] = r;
    }

    static double Ecart(double q, double bas, double haut)
    {
        return q < bas ? bas - q : (q > haut ? q - haut : 0.0);
    }

    // Below or equal to the distance from q of every corner left in the node: rounding keeps
    // the order of the differences and of their squares.
    static double Borne(const Resume &r, std::pair<double, double> q)
    {
        const double ex = Ecart(q.first, r.xmin, r.xmax);
        const double ey = Ecart(q.second, r.ymin, r.ymax);
        return ex * ex + ey * ey;
    }

    static bool Inutile(const Resume &r, double borne, const Choix &choix)
    {
        if (r.restants == 0) {
            return true;
        }
        if (choix.position == AUCUNE) {
            return !(borne < choix.distance);
        }
        return borne > choix.distance || (borne == choix.distance && r.premier > choix.position);
    }

    void Proposer(std::size_t j, const Requete &requete, Choix &choix) const
    {
        if (restant_[j]) {
            choix.Proposer(requete.Distance(boites_[j]), j);
        }
    }

    // Every box left whose corner c may be nearer to q than the best so far is proposed with
    // its full distance, which is never more than that corner's.
    void Descendre(int c, uint32_t n, std::pair<double, double> q, const Requete &requete,
                   Choix &choix) const
    {
        const Coins &coins = coins_[c];
        const ArbrePoints<2>::Noeud &noeud = coins.arbre.noeuds[n];
        if (noeud.feuille) {
            for (uint32_t k = noeud.debut; k < noeud.fin; ++k) {
                Proposer(coins.arbre.elements[k].numero, requete, choix);
            }
            return;
        }
        uint32_t premier = noeud.enfants[0], second = noeud.enfants[1];
        double bornePremier = Borne(coins.resumes[premier], q);
        double borneSecond = Borne(coins.resumes[second], q);
        if (borneSecond < bornePremier) {
            std::swap(premier, second);
            std::swap(bornePremier, borneSecond);
        }
        if (!Inutile(coins.resumes[premier], bornePremier, choix)) {
            Descendre(c, premier, q, requete, choix);
        }
        if (!Inutile(coins.resumes[second], borneSecond, choix)) {
            Descendre(c, second, q, requete, choix);
        }
    }

    std::size_t Chercher(const Requete &requete)
    {
        Choix choix;
        if (!requete.Finie()) {
            // No bound holds for a corner that is not finite: every box is looked at.
            for (std::size_t j = 0; j < liste_.size(); ++j) {
                Proposer(j, requete, choix);
            }
        } else {
            for (std::size_t j : partout_) {
                Proposer(j, requete, choix);
            }
            for (int c = 0; c < requete.nombreCoins; ++c) {
                const Coins &coins = coins_[c];
                if (!coins.arbre.noeuds.empty() &&
                    !Inutile(coins.resumes[0], Borne(coins.resumes[0], requete.coins[c]), choix)) {
                    Descendre(c, 0, requete.coins[c], requete, choix);
                }
            }
        }
        if (choix.position != AUCUNE) {
            return choix.position;
        }
        // Nothing nearer than TRES_GRAND: the first sequence left.
        while (!restant_[premierRestant_]) {
            ++premierRestant_;
        }
        return premierRestant_;
    }

    const std::vector<NoeudSequence *> &liste_;
    // The boxes by position, close together: the nodes of the list lie all over the heap.
    std::vector<std::array<double, 4>> boites_;
    std::vector<bool> restant_;
    std::size_t nombre_;
    std::size_t premierRestant_ = 0;
    std::vector<std::size_t> partout_; // in list order
    std::vector<bool> dansArbres_;
    Coins coins_[4];
};

// Relinks `noeuds` as one sibling list in that order; the first node carries `parent`.
NoeudSequence *Relier(const std::vector<NoeudSequence *> &noeuds, NoeudSequence *parent)
{
    NoeudSequence *precedent = nullptr;
    for (NoeudSequence *noeud : noeuds) {
        noeud->Precedent = precedent;
        noeud->Suivant = nullptr;
        noeud->Parent = nullptr;
        if (precedent != nullptr) {
            precedent->Suivant = noeud;
        }
        precedent = noeud;
    }
    if (noeuds.empty()) {
        return nullptr;
    }
    noeuds.front()->Parent = parent;
    return noeuds.front();
}

// Orders one list of siblings by nearest jumps from (x, y); returns the new first node.
NoeudSequence *OrdonnerUneListe(NoeudSequence *premier, double x, double y)
{
    if (premier->Suivant == nullptr) {
        return premier; // most holes stand alone in their profile
    }
    std::vector<NoeudSequence *> liste;
    for (NoeudSequence *s = premier; s != nullptr; s = s->Suivant) {
        liste.push_back(s);
    }
    NoeudSequence *parent = premier->Parent;
    RestantsOrdonnes restants(liste);
    std::vector<NoeudSequence *> choisis;
    choisis.reserve(liste.size());
    for (std::size_t j = restants.PlusProcheDuPoint(x, y);; j = restants.PlusProcheDe(j)) {
        choisis.push_back(liste[j]);
        restants.Retirer(j);
        if (restants.Vide()) {
            break;
        }
    }
    return Relier(choisis, parent);
}

// A piece taken into a profile, and whether it runs the other way there.
struct PiecePrise
{
    uint32_t numero;
    bool inversee;
};

// Calls f(prise) for the pieces of a welded profile in their order: those put before piece i
// (`devant`, the nearest first), i itself, then those put after it.
template <class F>
void PourLesPrises(std::size_t i, const std::vector<PiecePrise> &devant,
                   const std::vector<PiecePrise> &derriere, F &&f)
{
    for (auto prise = devant.rbegin(); prise != devant.rend(); ++prise) {
        f(*prise);
    }
    f(PiecePrise{static_cast<uint32_t>(i), false});
    for (const PiecePrise prise : derriere) {
        f(prise);
    }
}

// Links the pieces of one profile in their order, each reversed as noted and given the id of
// the profile's first piece `i`, in one walk per piece; pieces[i] then holds the profile and the
// pieces it took a null Tete. `devant` lists the pieces put before it, the nearest first.
void Assembler(std::vector<PieceChaine> &pieces, std::size_t i,
               const std::vector<PiecePrise> &devant, const std::vector<PiecePrise> &derriere)
{
    const int32_t identifiant = pieces[i].Tete->Identifiant;
    NoeudPoint *tete = nullptr, *queue = nullptr;
    const auto ajouter = [&](PiecePrise prise) {
        PieceChaine &piece = pieces[prise.numero];
        NoeudPoint *premier = piece.Tete, *dernier = piece.Queue;
        if (prise.numero != i) {
            NoeudPoint *fin = premier;
            for (NoeudPoint *point = premier; point != nullptr;) {
                NoeudPoint *suivant = point->Suivant;
                point->Identifiant = identifiant;
                if (prise.inversee) {
                    point->Suivant = point->Precedent;
                    point->Precedent = suivant;
                }
                fin = point;
                point = suivant;
            }
            if (prise.inversee) {
                dernier = premier;
                premier = fin;
            }
            piece.Tete = nullptr;
            piece.Queue = nullptr;
        }
        if (queue != nullptr) {
            queue->Suivant = premier;
            premier->Precedent = queue;
        } else {
            tete = premier;
        }
        queue = dernier;
    };
    PourLesPrises(i, devant, derriere, ajouter);
    pieces[i].Tete = tete;
    pieces[i].Queue = queue;
}

// Assembler for a profile that took other pieces: the pieces it took give it their points,
// under its id, and are left with a null Tete.
void AssemblerChaine(std::vector<PieceChaine> &pieces, std::size_t i,
                     const std::vector<PiecePrise> &devant, const std::vector<PiecePrise> &derriere)
{
    if (!devant.empty() || !derriere.empty()) {
        Assembler(pieces, i, devant, derriere);
    }
}

// Welds pieces whose ends meet, in list order: at its turn a piece takes every waiting piece
// that meets one of its ends, the first in list order first, reversed where only their heads
// or their tails meet. The welding reads only the pieces' ends (a piece whose Queue is its Tete
// is a single point): once a profile is whole, `fini(i, devant, derriere, plusieurs)` is
// called with the pieces it took, as PourLesPrises walks them; `plusieurs` tells whether the
// list holds more than this one profile once welded.
template <class Fini> void JoindrePieces(std::vector<PieceChaine> &pieces, Fini &&fini)
{
    GrilleExtremites grille(pieces);
    std::vector<PiecePrise> devant, derriere;
    bool premierProfil = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!grille.EnAttente(i)) {
            continue;
        }
        grille.Retirer(i);
        const PieceChaine &e = pieces[i];
        Bout tete{e.XTete, e.YTete}, queue{e.XQueue, e.YQueue};
        devant.clear();
        derriere.clear();
        // After every join the new end looks again from the start of the list. The other end's
        // answer still holds, pieces only ever leaving, unless it was the piece just joined.
        std::size_t pourTete = grille.PremiereQuiRejoint(tete.x, tete.y);
        std::size_t pourQueue =
            e.Queue != e.Tete ? grille.PremiereQuiRejoint(queue.x, queue.y) : pourTete;
        for (std::size_t j = std::min(pourTete, pourQueue); j != AUCUNE;
             j = std::min(pourTete, pourQueue)) {
            const PieceChaine &s = pieces[j];
            grille.Retirer(j);
            Bout sTete{s.XTete, s.YTete}, sQueue{s.XQueue, s.YQueue};
            const bool inversee = !SeRejoignent(queue, sTete) && !SeRejoignent(tete, sQueue);
            if (inversee) {
                // Head to head or tail to tail: reversed, the piece meets E end to start.
                std::swap(sTete, sQueue);
            }
            const PiecePrise prise{static_cast<uint32_t>(j), inversee};
            if (SeRejoignent(queue, sTete)) {
                derriere.push_back(prise);
                queue = sQueue;
                pourQueue = j;
            } else {
                devant.push_back(prise);
                tete = sTete;
                pourTete = j;
            }
            // The end that moved, and an end whose answer was the piece just joined, look again.
            if (pourTete == j) {
                pourTete = grille.PremiereQuiRejoint(tete.x, tete.y);
            }
            if (pourQueue == j) {
                pourQueue = grille.PremiereQuiRejoint(queue.x, queue.y);
            }
        }
        fini(i, devant, derriere, !premierProfil || grille.NombreEnAttente() > 0);
        premierProfil = false;
    }
}

// The output's notes on the profiles (ApercuChaine): each profile counted as it is moved out of
// the lists, while it is in the caches, then summed up in cutting order as it is emitted.
class NotesSortie
{
public:
    // A profile just moved out. The output drops a point lying within 1e-6 of the point kept
    // before it: how many it keeps depends on the direction when two neighbours are that
    // close, and holes are walked backwards.
    void Profil(ProfilCompact &p)
    {
        for (std::size_t k = 0; k < 2 * p.Nombre; k += 2) {
            NoterZero(p.Points[k], zerosX_);
            NoterZero(p.Points[k + 1], zerosY_);
        }
        p.Gardes = Gardes(p, false, &p.Proches);
        ++profils_;
    }

    // The next profile in cutting order, whose box `s` holds.
    void Emettre(const NoeudSequence *s, const ProfilCompact &p)
    {
        if (emis_ > 0) {
            voisinsMemeId_ = voisinsMemeId_ || p.Identifiant == dernierId_;
            Xmin_ = std::min(Xmin_, s->Xmin);
            Xmax_ = std::max(Xmax_, s->Xmax);
            Ymin_ = std::min(Ymin_, s->Ymin);
            Ymax_ = std::max(Ymax_, s->Ymax);
        } else {
            Xmin_ = s->Xmin;
            Xmax_ = s->Xmax;
            Ymin_ = s->Ymin;
            Ymax_ = s->Ymax;
        }
        dernierId_ = p.Identifiant;
        ++emis_;
        const std::size_t gardes = p.Inverse && p.Proches ? Gardes(p, true, nullptr) : p.Gardes;
        nombre_ += gardes;
        pointSeul_ = pointSeul_ || gardes == 1;
    }

    void Finir(ApercuChaine &apercu) const
    {
        // A +0 and a -0 on one axis only matter when a bound of the box is 0.
        const bool zeros = (zerosX_ == kLesDeux && (Xmin_ == 0 || Xmax_ == 0)) ||
                           (zerosY_ == kLesDeux && (Ymin_ == 0 || Ymax_ == 0));
        apercu.Complet = emis_ == profils_ && !voisinsMemeId_ && !zeros &&
                         !std::isnan(Xmin_ + Xmax_ + Ymin_ + Ymax_);
        apercu.PointSeul = pointSeul_;
        apercu.Nombre = nombre_;
        apercu.Xmin = Xmin_;
        apercu.Xmax = Xmax_;
        apercu.Ymin = Ymin_;
        apercu.Ymax = Ymax_;
    }

private:
    static constexpr unsigned kPlus = 1, kMoins = 2, kLesDeux = 3;

    // The points of a profile the output keeps, walked forwards or backwards; `proches`, when
    // not null, receives whether two neighbours lie within 1e-6 of each other.
    static std::size_t Gardes(const ProfilCompact &p, bool arriere, bool *proches)
    {
        const double *c = p.Points;
        const std::size_t dernier = 2 * (p.Nombre - 1);
        const auto point = [&](std::size_t k) { return c + (arriere ? dernier - 2 * k : 2 * k); };
        std::size_t n = 1;
        bool voisins = false;
        const double *garde = point(0), *avant = garde;
        for (std::size_t k = 1; k < p.Nombre; ++k) {
            const double *q = point(k);
            if (proches != nullptr) {
                voisins = voisins || ConfonduALaSortie(q[0], q[1], avant[0], avant[1]);
                avant = q;
            }
            if (!ConfonduALaSortie(q[0], q[1], garde[0], garde[1])) {
                garde = q;
                ++n;
            }
        }
        if (proches != nullptr) {
            *proches = voisins;
        }
        return n;
    }

    static void NoterZero(double v, unsigned &zeros)
    {
        if (v == 0) {
            zeros |= std::signbit(v) ? kMoins : kPlus;
        }
    }

    bool pointSeul_ = false, voisinsMemeId_ = false;
    unsigned zerosX_ = 0, zerosY_ = 0;
    std::size_t profils_ = 0, nombre_ = 0, emis_ = 0; // points the output keeps
    int32_t dernierId_ = 0;
    double Xmin_ = 0, Xmax_ = 0, Ymin_ = 0, Ymax_ = 0;
};

// Simplifies a welded profile, measures its box, starts it at its rightmost point when closed
// and orients it: counter-clockwise, or from right to left when it is the only one and open.
void PreparerProfil(NoeudSequence *s, bool plusieurs)
{
    SimplifierSequence(s, TOLERANCE_SOUDURE);
    CalculEncombrement(s);
    if (s->Fermee == 1) {
        CommencerAuPointLePlusADroite(s);
        if (s->Aire2 < 0) {
            InverserSequence(s);
        }
    } else if (plusieurs) {
        if (s->Aire2 < 0) {
            InverserSequence(s);
        }
    } else if (s->Queue->X > s->Tete->X) {
        InverserSequence(s);
    }
}

} // namespace

void JoindreExtremites(NoeudSequence *liste)
{
    std::vector<NoeudSequence *> sequences;
    std::vector<PieceChaine> pieces;
    for (NoeudSequence *s = liste; s != nullptr; s = s->Suivant) {
        sequences.push_back(s);
        pieces.push_back(PieceDe(s->Tete, s->Queue));
    }
    JoindrePieces(pieces, [&](std::size_t i, const std::vector<PiecePrise> &devant,
                              const std::vector<PiecePrise> &derriere,
                              bool) { AssemblerChaine(pieces, i, devant, derriere); });
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (pieces[i].Tete == nullptr) {
            RetirerDeLaListe(sequences[i]);
        } else {
            sequences[i]->Tete = pieces[i].Tete;
            sequences[i]->Queue = pieces[i].Queue;
        }
    }
}

void ImbriquerContours(NoeudSequence **curseur)
{
    std::vector<NoeudSequence *> liste;
    for (NoeudSequence *s = *curseur; s != nullptr; s = s->Suivant) {
        liste.push_back(s);
    }
    // Every sequence after S is still at the top level when S's turn comes, so the first
    // later one that holds S is the first by position.
    ArbreImbrication arbre(liste);
    PolygonesCopies polygones(liste.size());
    for (std::size_t i = 0; i + 1 < liste.size(); ++i) {
        NoeudSequence *s = liste[i];
        const double x = s->Compact != nullptr ? s->Compact->Points[0] : s->Tete->X;
        const double y = s->Compact != nullptr ? s->Compact->Points[1] : s->Tete->Y;
        NoeudSequence *p = nullptr;
        arbre.ParcourirConteneurs(i, [&](std::size_t j) {
            if (!polygones.Contient(j, liste[j], x, y)) {
                return false;
            }
            p = liste[j];
            return true;
        });
        if (p == nullptr) {
            continue;
        }

        // Out of the top-level list...
        if (s->Precedent != nullptr) {
            s->Precedent->Suivant = s->Suivant;
        } else {
            *curseur = s->Suivant;
        }
        s->Suivant->Precedent = s->Precedent;
        // ... and first of P's children, taking over the Parent mark.
        NoeudSequence *ancien = p->PremierEnfant;
        s->Precedent = nullptr;
        s->Suivant = ancien;
        s->Parent = p;
        if (ancien != nullptr) {
            ancien->Precedent = s;
            ancien->Parent = nullptr;
        }
        p->PremierEnfant = s;
    }
}

void OrdonnerPlusProche(NoeudSequence **curseur, double x, double y)
{
    struct Tache
    {
        NoeudSequence **liste;
        double x, y;
    };
    std::vector<Tache> taches{{curseur, x, y}};
    while (!taches.empty()) {
        const Tache tache = taches.back();
        taches.pop_back();
        if (*tache.liste == nullptr) {
            continue;
        }
        *tache.liste = OrdonnerUneListe(*tache.liste, tache.x, tache.y);
        for (NoeudSequence *s = *tache.liste; s != nullptr; s = s->Suivant) {
            if (s->PremierEnfant != nullptr) {
                taches.push_back({&s->PremierEnfant, s->Xmin, s->Ymin});
            }
        }
    }
}

namespace {

// TrierEtImbriquer for sequences whose boxes are already measured.
void TrierEtImbriquerMesurees(NoeudSequence **curseur)
{
    if (*curseur == nullptr || (*curseur)->Suivant == nullptr) {
        return;
    }
    double xDepart = TRES_GRAND, yDepart = TRES_GRAND;
    std::vector<NoeudSequence *> noeuds;
    for (NoeudSequence *s = *curseur; s != nullptr; s = s->Suivant) {
        xDepart = std::min(xDepart, s->Xmin);
        yDepart = std::min(yDepart, s->Ymin);
        noeuds.push_back(s);
    }
    // Smallest box first; equal areas keep their order. A box of no finite area sorts last.
    auto aire = [](const NoeudSequence *s) {
        const double a = (s->Xmax - s->Xmin) * (s->Ymax - s->Ymin);
        return std::isnan(a) ? HUGE_VAL : a;
    };
    std::stable_sort(
        noeuds.begin(), noeuds.end(),
        [&](const NoeudSequence *a, const NoeudSequence *b) { return aire(a) < aire(b); });
    *curseur = Relier(noeuds, nullptr);
    ImbriquerContours(curseur);
    OrdonnerPlusProche(curseur, xDepart, yDepart);
}

} // namespace

void TrierEtImbriquer(NoeudSequence **curseur)
{
    for (NoeudSequence *s = *curseur; s != nullptr; s = s->Suivant) {
        CalculEncombrement(s);
    }
    TrierEtImbriquerMesurees(curseur);
}

NoeudPoint *AplatirSequences(NoeudSequence **curseur, const EtapeAplatissement &etape)
{
    ListeSequences arbre;
    arbre.tete = *curseur;
    *curseur = nullptr;
    ChainePoints chaine;
    NoeudPoint *queue = nullptr;
    // Post-order walk with an explicit stack: children first, then the sequence itself.
    struct Cadre
    {
        NoeudSequence *sequence;
        int profondeur;
        bool enfantsFaits;
    };
    std::vector<Cadre> pile{{arbre.tete, 0, false}};
    while (!pile.empty()) {
        Cadre &cadre = pile.back();
        NoeudSequence *s = cadre.sequence;
        if (s == nullptr) {
            pile.pop_back();
            continue;
        }
        const int profondeur = cadre.profondeur;
        if (!cadre.enfantsFaits) {
            cadre.enfantsFaits = true;
            pile.push_back({s->PremierEnfant, profondeur + 1, false});
            continue;
        }
        cadre.sequence = s->Suivant;
        cadre.enfantsFaits = false;
        if (etape) {
            etape(s, profondeur);
        }
        // The sequence leaves the tree: detach it so the owner never reaches it twice.
        if (s == arbre.tete) {
            arbre.tete = s->Suivant;
        }
        if (s->Precedent != nullptr) {
            s->Precedent->Suivant = s->Suivant;
        }
        if (s->Suivant != nullptr) {
            s->Suivant->Precedent = s->Precedent;
            s->Suivant->Parent = s->Parent;
        }
        if (s->Parent != nullptr && s->Parent->PremierEnfant == s) {
            s->Parent->PremierEnfant = s->Suivant;
        }
        if (s->Tete != nullptr) {
            if (queue != nullptr) {
                queue->Suivant = s->Tete;
                s->Tete->Precedent = queue;
            } else {
                chaine.tete = s->Tete;
            }
            queue = s->Queue != nullptr ? s->Queue : s->Tete;
            while (queue->Suivant != nullptr) {
                queue = queue->Suivant;
            }
        }
        delete s;
    }
    NoeudPoint *premier = chaine.tete;
    chaine.tete = nullptr;
    return premier;
}

NoeudPoint *OrganiserPieces(std::vector<PieceChaine> &pieces)
{
    ListeSequences liste;
    try {
        // Each profile is prepared as soon as it is welded: its points were just walked.
        NoeudSequence *courante = nullptr;
        JoindrePieces(pieces, [&](std::size_t i, const std::vector<PiecePrise> &devant,
                                  const std::vector<PiecePrise> &derriere, bool plusieurs) {
            AssemblerChaine(pieces, i, devant, derriere);
            InsererNoeudSequence(&courante, pieces[i].Tete);
            courante->Queue = pieces[i].Queue;
            pieces[i].Tete = nullptr; // the list owns it now
            if (liste.tete == nullptr) {
                liste.tete = courante;
            }
            PreparerProfil(courante, plusieurs);
        });
    } catch (...) {
        LibererPieces(pieces);
        throw;
    }
    // The boxes measured above still hold: starting a closed sequence elsewhere or reversing
    // it moves no point.
    TrierEtImbriquerMesurees(&liste.tete);
    // Holes (odd depth) run the other way round from the profiles holding them.
    return AplatirSequences(&liste.tete, [&](NoeudSequence *s, int profondeur) {
        if (profondeur % 2 == 1) {
            InverserSequence(s);
        }
    });
}

PointsCompacts::~PointsCompacts()
{
    for (const Zone &zone : zones_) {
        RendreBlocsBruts(zone.debut, zone.blocs);
    }
}

ProfilCompact *PointsCompacts::Nouveau(std::size_t nombre)
{
    constexpr std::size_t kEntete = (sizeof(ProfilCompact) + sizeof(double) - 1) / sizeof(double);
    static_assert(alignof(ProfilCompact) <= alignof(double));
    const std::size_t doubles = kEntete + 2 * nombre;
    if (doubles > reste_) {
        constexpr std::size_t kParBloc = kTailleBlocBrut / sizeof(double);
        const std::size_t blocs = std::max<std::size_t>(1, (doubles + kParBloc - 1) / kParBloc);
        zones_.push_back({nullptr, blocs}); // first, so that a zone taken is never lost
        zones_.back().debut = PrendreBlocsBruts(blocs);
        libre_ = static_cast<double *>(zones_.back().debut);
        reste_ = blocs * kParBloc;
    }
    auto *profil = ::new (static_cast<void *>(libre_)) ProfilCompact;
    profil->Points = libre_ + kEntete;
    profil->Nombre = nombre;
    libre_ += doubles;
    reste_ -= doubles;
    return profil;
}

namespace {

// What the welding reads of a run of waiting points for a Tete and a Queue: whether the run is a
// single point (the same mark) or not. They are never followed.
NoeudPoint kMarquesDeBouts[2];

} // namespace

void OrganiserEnAttente(PointsEnAttente &points, DessinCompact &dessin)
{
    const std::size_t nombrePieces = points.NombrePieces();
    const auto debutDe = [&](std::size_t k) {
        return k < nombrePieces ? points.Debut(k) : points.Nombre();
    };
    ListeSequences liste;
    NotesSortie notes;
    // Holds a node while the profiles come and go, so that their block stays the same one rather
    // than going back to the thread's blocks and another one coming out after each profile.
    ChainePoints ancre;
    InsererNoeudPoint(&ancre.tete, 0, 0, 0, 0);
    {
        std::vector<PieceChaine> pieces;
        pieces.reserve(nombrePieces);
        for (std::size_t k = 0; k < nombrePieces; ++k) {
            const std::size_t debut = debutDe(k), dernier = debutDe(k + 1) - 1;
            const PointEnAttente &tete = points[debut], &queue = points[dernier];
            pieces.push_back({&kMarquesDeBouts[0], &kMarquesDeBouts[debut == dernier ? 0 : 1],
                              tete.X, tete.Y, queue.X, queue.Y});
        }
        NoeudSequence *courante = nullptr;
        // Each profile is made from its pieces' points, in its order, into a short chain that
        // reuses the nodes the profile before it left, prepared as the chains of OrganiserPieces
        // are, then moved out.
        JoindrePieces(pieces, [&](std::size_t i, const std::vector<PiecePrise> &devant,
                                  const std::vector<PiecePrise> &derriere, bool plusieurs) {
            const int32_t identifiant = points.IdentifiantPiece(i);
            ChainePoints chaine;
            NoeudPoint *queue = nullptr;
            PourLesPrises(i, devant, derriere, [&](PiecePrise prise) {
                points.Parcourir(debutDe(prise.numero), debutDe(prise.numero + 1) - 1,
                                 prise.inversee, [&](const PointEnAttente &p, int32_t drapeaux) {
                                     InsererNoeudPoint(&queue, p.X, p.Y, identifiant, drapeaux);
                                     if (chaine.tete == nullptr) {
                                         chaine.tete = queue;
                                     }
                                 });
            });
            InsererNoeudSequence(&courante, chaine.tete);
            chaine.tete = nullptr; // the list owns it now
            courante->Queue = queue;
            if (liste.tete == nullptr) {
                liste.tete = courante;
            }
            PreparerProfil(courante, plusieurs);
            std::size_t nombre = 0;
            for (const NoeudPoint *p = courante->Tete; p != nullptr; p = p->Suivant) {
                ++nombre;
            }
            ProfilCompact *profil = dessin.Stock.Nouveau(nombre);
            profil->Identifiant = identifiant;
            double *c = profil->Points;
            for (const NoeudPoint *p = courante->Tete; p != nullptr; p = p->Suivant, c += 2) {
                c[0] = p->X;
                c[1] = p->Y;
            }
            notes.Profil(*profil);
            courante->Compact = profil;
            LibererChaine(&courante->Tete);
            courante->Queue = nullptr;
            // Every piece up to i is in a profile now: the blocks behind it hold the next
            // profiles' points.
            points.RendreAvant(debutDe(i + 1));
        });
    }
    points.Rendre();
    TrierEtImbriquerMesurees(&liste.tete);
    // Holes (odd depth) are walked backwards, running the other way round from the profiles
    // holding them.
    ProfilCompact *dernier = nullptr;
    AplatirSequences(&liste.tete, [&](NoeudSequence *s, int profondeur) {
        ProfilCompact *profil = s->Compact;
        profil->Inverse = profondeur % 2 == 1;
        if (dernier != nullptr) {
            dernier->Suivant = profil;
        } else {
            dessin.Premier = profil;
        }
        dernier = profil;
        notes.Emettre(s, *profil);
    });
    notes.Finir(dessin.Apercu);
}

void OrganiserSequences(NoeudPoint **curseur)
{
    if (*curseur == nullptr) {
        return;
    }
    NoeudPoint *premier = *curseur;
    *curseur = nullptr;
    std::vector<PieceChaine> pieces;
    CouperEnPieces(premier, pieces);
    *curseur = OrganiserPieces(pieces);
}

int32_t SeqOrganize(MxSafeArray **points)
{
    return ProtegerExport<int32_t>([&]() -> int32_t {
        MxSafeArray *tableau = TableauVerifie(points, sizeof(PointSeq));
        if (tableau == nullptr) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        ListeSequences liste;
        {
            AccesTableau acces(tableau);
            if (!acces.Ouvert()) {
                return MORDRIX_ERR_ACCES_TABLEAU;
            }
            if (acces.Nombre() == 0) {
                return MORDRIX_OK;
            }
            liste.tete = ConstruireSequencesSeq(acces.Enregistrements<PointSeq>(), acces.Nombre());
        }
        TrierEtImbriquer(&liste.tete);
        ChainePoints chaine;
        chaine.tete = AplatirSequences(&liste.tete);
        // Points repeated in place within one sequence are dropped (compared with the last
        // point kept).
        const double proche = static_cast<double>(1e-6f);
        std::size_t nombre = 0;
        for (NoeudPoint *point = chaine.tete; point != nullptr;) {
            NoeudPoint *garde = point->Precedent;
            if (garde != nullptr && garde->Identifiant == point->Identifiant &&
                std::fabs(point->X - garde->X) < proche &&
                std::fabs(point->Y - garde->Y) < proche) {
                NoeudPoint *suivant = point->Suivant;
                NoeudPoint *curseur = point;
                SupprimerNoeudPoint(&curseur);
                point = suivant;
                continue;
            }
            ++nombre;
            point = point->Suivant;
        }
        const int32_t statut =
            ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *enregistrements) {
                int16_t numero = 0;
                std::size_t i = 0;
                for (const NoeudPoint *point = chaine.tete; point != nullptr;
                     point = point->Suivant, ++i) {
                    if (point->Precedent != nullptr &&
                        point->Identifiant != point->Precedent->Identifiant) {
                        ++numero;
                    }
                    enregistrements[i].X = static_cast<float>(point->X);
                    enregistrements[i].Y = static_cast<float>(point->Y);
                    enregistrements[i].Flags = static_cast<int16_t>(point->Drapeaux & DRAPEAU_COIN);
                    enregistrements[i].SeqNumber = numero;
                }
            });
        return statut != 0 ? statut : MORDRIX_OK;
    });
}
