// ASCII DXF drawings. One pass notes the switched-off layers and the block definitions; the
// ENTITIES section is then turned into points, every entity a sequence of its own. Curves are
// sampled at fixed counts; an INSERT reads its block again from the block's place in the text
// and transforms what it gives.
//
// Frames: an entity is built in its own frame (arcs and bulges counter-clockwise there) and, when
// its extrusion direction is (0, 0, -1), all its points are mirrored (x negated) once the entity
// is complete, whatever the order of its group codes.
#include "geometry_library/src/lecture_dxf.h"
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_texte.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace mordrix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeuxPi = 2.0 * kPi;
constexpr int kEchantillons = 100;       // a curve gives kEchantillons + 1 points
constexpr size_t kTableMax = 99;         // layers and blocks noted per drawing
constexpr int kProfondeurInsertion = 16; // nested INSERT levels read; deeper ones add nothing
constexpr int32_t kDegreMax = 25;
constexpr int32_t kPointsControleMax = 100'000;
// A section's insertions may ask up to this fraction of what is left before the whole rest of
// the section is measured (which reads its text once more).
constexpr int64_t kPartAvantMesureReste = 16;
// Points kept to replay blocks, all blocks of a reading together (24 bytes each).
constexpr size_t kPointsEnregistresMax = size_t{1} << 18;

struct DefinitionBloc
{
    std::string_view Nom;
    uint64_t Position; // offset of the line after the header's closing code 0
    double BaseX, BaseY;
};

struct Point2
{
    double X, Y;
    int32_t Sequence;
};

// Scratch state of one reading: the tables live as long as the call, never longer.
struct ContexteDXF
{
    explicit ContexteDXF(const LimitesLecture &limites)
        : Budget(limites.Points), LignesBlocs(limites.LignesBlocs)
    {
    }
    std::string_view Texte;
    std::vector<std::string_view> CalquesEteints;
    std::vector<DefinitionBloc> DefinitionsBlocs;
    int32_t Compteur = 0; // sequence counter, shared by block readings
    char *Nom = nullptr;
    BudgetPoints Budget;
    int64_t LignesBlocs;
    int64_t PointsInsertions = 0; // left for the drawing's top-level insertions
    int32_t Statut = 0;           // kErreurMemoire once a budget is spent
    bool PointLu = false;
    int64_t PrisAuBudget = 0; // points asked of the budget so far
    // Measuring a block (see BesoinInsertion): INSERTs are noted in Inserts, not read.
    bool Mesure = false;
    std::vector<size_t> Inserts;

    bool CalqueEteint(std::string_view calque) const
    {
        return std::find(CalquesEteints.begin(), CalquesEteints.end(), calque) !=
               CalquesEteints.end();
    }
    bool Prendre(int64_t n)
    {
        PrisAuBudget += n;
        if (!Budget.Prendre(n)) {
            Statut = kErreurMemoire;
            return false;
        }
        return true;
    }
    int64_t Reste() const { return Budget.Reste(); }
    int32_t NouvelleSequence()
    {
        if (Compteur < INT32_MAX) {
            ++Compteur;
        }
        return Compteur;
    }
};

class PuitsInsertion;

// Hands a run of points on, down the placements when there are some.
void Transmettre(PuitsPoints &puits, PuitsInsertion *placement, Point2 *points, size_t n);

// Applies an INSERT's placement to the points its block gives, then hands them on. Nested
// insertions chain these; a whole run of points goes down the chain one placement at a time
// (the same operations on each point as one by one, so the same results).
class PuitsInsertion : public PuitsPoints
{
public:
    // `suiteInsertion`: `suite` itself when it is the placement of an enclosing insertion.
    PuitsInsertion(PuitsPoints &suite, PuitsInsertion *suiteInsertion, double baseX, double baseY,
                   double sx, double sy, double ix, double iy, double rotation)
        : suite_(suite), suiteInsertion_(suiteInsertion), baseX_(baseX), baseY_(baseY), sx_(sx),
          sy_(sy), ix_(ix), iy_(iy), cos_(std::cos(rotation)), sin_(std::sin(rotation))
    {
    }
    void Point(double x, double y, int32_t sequence) override
    {
        const double xb = (x - baseX_) * sx_;
        const double yb = (y - baseY_) * sy_;
        suite_.Point(ix_ + xb * cos_ - yb * sin_, iy_ + xb * sin_ + yb * cos_, sequence);
    }
    // Places the points in place, then hands them on.
    void Points(Point2 *points, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const double xb = (points[i].X - baseX_) * sx_;
            const double yb = (points[i].Y - baseY_) * sy_;
            points[i].X = ix_ + xb * cos_ - yb * sin_;
            points[i].Y = iy_ + xb * sin_ + yb * cos_;
        }
        Transmettre(suite_, suiteInsertion_, points, n);
    }

private:
    PuitsPoints &suite_;
    PuitsInsertion *suiteInsertion_;
    double baseX_, baseY_, sx_, sy_, ix_, iy_, cos_, sin_;
};

// Points of one entity (or one polyline) in its own frame, mirrored when complete if needed.
struct TraceEntite
{
    std::vector<Point2> Points;
    int Signe = 1; // extrusion z: -1 mirrors

    void Mirroir()
    {
        if (Signe < 0) {
            for (Point2 &p : Points) {
                p.X = -p.X;
            }
        }
    }
};

void AjouterArc(std::vector<Point2> &points, double cx, double cy, double rayon, double debut,
                double fin, int32_t sequence)
{
    for (int i = 0; i <= kEchantillons; ++i) {
        const double angle = debut + (fin - debut) * i / kEchantillons;
        points.push_back({cx + rayon * std::cos(angle), cy + rayon * std::sin(angle), sequence});
    }
}

double Normaliser(double angle)
{
    double a = std::fmod(angle, kDeuxPi);
    if (a < 0.0) {
        a += kDeuxPi;
    }
    return a;
}

// Vertex chain shared by LWPOLYLINE, LINE, POINT and the VERTEX entities of a POLYLINE: a
// pending bulge turns the segment that ends at the next vertex into an arc.
struct ChaineSommets
{
    bool PremierExiste = false;
    double PremierX = 0.0, PremierY = 0.0;
    bool PrecedentExiste = false;
    double PrecedentX = 0.0, PrecedentY = 0.0;
    double Renflement = 0.0;
    int64_t Sommets = 0;

    void Reinitialiser() { *this = ChaineSommets{}; }

    // Appends (x, y), or the arc that replaces the segment to it; false when over budget.
    bool Ajouter(ContexteDXF &ctx, std::vector<Point2> &points, double x, double y,
                 int32_t sequence)
    {
        if (Renflement != 0.0 && PrecedentExiste) {
            if (!ctx.Prendre(kEchantillons + 1)) {
                return false;
            }
            const ArcRenflement arc = ArcDepuisRenflement(PrecedentX, PrecedentY, x, y, Renflement);
            AjouterArc(points, arc.CentreX, arc.CentreY, arc.Rayon, arc.Debut, arc.Fin, sequence);
        } else {
            if (!ctx.Prendre(1)) {
                return false;
            }
            points.push_back({x, y, sequence});
        }
        Renflement = 0.0;
        if (!PremierExiste) {
            PremierExiste = true;
            PremierX = x;
            PremierY = y;
        }
        PrecedentExiste = true;
        PrecedentX = x;
        PrecedentY = y;
        ++Sommets;
        return true;
    }

    // Closing side back to the first vertex, bulged or not.
    bool Fermer(ContexteDXF &ctx, std::vector<Point2> &points, int32_t sequence)
    {
        return Ajouter(ctx, points, PremierX, PremierY, sequence);
    }
};

enum class TypeEntite
{
    Aucune,
    Line,
    LwPolyline,
    Point,
    Polyline,
    Vertex,
    Circle,
    Arc,
    Ellipse,
    Spline,
    Insert,
    Text,
    Fin, // ENDBLK or ENDSEC
};

TypeEntite Reconnaitre(std::string_view nom)
{
    struct Nom
    {
        std::string_view Texte;
        TypeEntite Type;
    };
    static constexpr Nom kNoms[] = {
        {"LINE", TypeEntite::Line},     {"LWPOLYLINE", TypeEntite::LwPolyline},
        {"POINT", TypeEntite::Point},   {"POLYLINE", TypeEntite::Polyline},
        {"VERTEX", TypeEntite::Vertex}, {"CIRCLE", TypeEntite::Circle},
        {"ARC", TypeEntite::Arc},       {"ELLIPSE", TypeEntite::Ellipse},
        {"SPLINE", TypeEntite::Spline}, {"INSERT", TypeEntite::Insert},
        {"TEXT", TypeEntite::Text},     {"ENDBLK", TypeEntite::Fin},
        {"ENDSEC", TypeEntite::Fin},
    };
    if (nom.size() < 3 || nom.size() > 10) {
        return TypeEntite::Aucune;
    }
    for (const Nom &n : kNoms) {
        if (EgalSansCasse(nom, n.Texte)) {
            return n.Type;
        }
    }
    return TypeEntite::Aucune;
}

// What reading a block asks of the two budgets: points, and lines read inside blocks. Sums stop
// at kBesoinMax, beyond any budget.
constexpr int64_t kBesoinMax = INT64_MAX / 4;
struct Besoin
{
    int64_t Points = 0, Lignes = 0;
    Besoin &operator+=(const Besoin &autre)
    {
        Points = std::min(Points + autre.Points, kBesoinMax);
        Lignes = std::min(Lignes + autre.Lignes, kBesoinMax);
        return *this;
    }
};

class PuitsVide : public PuitsPoints
{
public:
    void Point(double, double, int32_t) override {}
};

// An INSERT's own values: the block it reads and where it places it.
struct Insertion
{
    size_t Bloc;
    double Sx, Sy, Ix, Iy, Rotation;
};

// What the first reading of a block did, to do it again at its next insertions without reading
// its text: the sequences it opened, the runs of points it handed on (in the block's frame,
// each in the sequence open at the time) and the insertions it made, in order. Its lines and
// points are taken from the budgets as its measure says.
struct Enregistrement
{
    enum class Etat : uint8_t
    {
        Aucun,
        EnCours,
        Pret,
        Refuse, // too many points to keep, or a point in a sequence other than the open one
    };
    struct Pas
    {
        enum class Type : uint8_t
        {
            Sequence,
            Points,   // Valeur points from Points
            Insertion // Insertions[Valeur]
        } Type;
        uint32_t Valeur;
    };
    Etat Avancement = Etat::Aucun;
    std::vector<Pas> Suite;
    std::vector<Point2> Points;
    std::vector<Insertion> Insertions;

    void Abandonner()
    {
        Avancement = Etat::Refuse;
        std::vector<Pas>().swap(Suite);
        std::vector<Point2>().swap(Points);
        std::vector<Insertion>().swap(Insertions);
    }
};

// What each block asks of the budgets when inserted at a given nesting level, measured once per
// block: nested insertions multiply, and a few hundred bytes of INSERTs can stand for billions
// of points that the budget would only stop after they were made.
class MesuresBlocs
{
public:
    Besoin Calculer(const ContexteDXF &ctx, size_t indice, int profondeur);
    // `propres` at nesting level `profondeur`, with what the blocks `inserts` ask one level down.
    Besoin AvecInseres(const ContexteDXF &ctx, Besoin propres, const std::vector<size_t> &inserts,
                       int profondeur);
    // What the block's own entities ask, once Calculer has measured it.
    Besoin Propres(size_t indice) const { return propres_[indice].Seul; }
    Enregistrement &EnregistrementDe(size_t indice) { return enregistrements_[indice]; }
    // Room left for recorded points, all blocks together.
    size_t &PlaceEnregistrements() { return placeEnregistrements_; }
    std::vector<Point2> &Tampon() { return tampon_; }

private:
    struct Propre
    {
        bool Mesure = false;
        Besoin Seul;                 // its own entities, its INSERTs left out
        std::vector<size_t> Inserts; // the blocks its INSERTs read, in order
    };
    struct Total
    {
        bool Calcule = false;
        Besoin Valeur;
    };
    size_t blocs_ = 0, calques_ = 0;
    std::vector<Propre> propres_;
    std::vector<Total> totaux_; // by block, then level 0 .. kProfondeurInsertion
    std::vector<Enregistrement> enregistrements_;
    size_t placeEnregistrements_ = kPointsEnregistresMax;
    std::vector<Point2> tampon_; // a replayed run of points on its way down the placements
};

// What reading the entities from `position` to the end of their block or section asks of the
// budgets, at nesting level `profondeur`: their own points and lines, and those of what they
// insert (noted in `inserts` when only their own are counted).
Besoin MesurerPropres(const ContexteDXF &ctx, size_t position, int profondeur,
                      MesuresBlocs &mesures, std::vector<size_t> &inserts);
Besoin MesurerEntites(const ContexteDXF &ctx, size_t position, int profondeur,
                      MesuresBlocs &mesures);

// Reads block `insertion.Bloc` (or replays its recording) at nesting level `profondeur`, placed
// by `insertion`, into `puits` (`placement`: `puits` itself when it is a placement too).
void InsererBloc(ContexteDXF &ctx, MesuresBlocs &mesures, const Insertion &insertion,
                 PuitsPoints &puits, PuitsInsertion *placement, int profondeur);
void Rejouer(ContexteDXF &ctx, MesuresBlocs &mesures, const Enregistrement &e, size_t indice,
             PuitsInsertion &transformation, int profondeur);

void Transmettre(PuitsPoints &puits, PuitsInsertion *placement, Point2 *points, size_t n)
{
    if (placement != nullptr) {
        placement->Points(points, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        puits.Point(points[i].X, points[i].Y, points[i].Sequence);
    }
}

// Reads the entities of the ENTITIES section or of one block.
class LecteurEntites
{
public:
    // `insertion`: `puits` itself when it is an insertion's placement. `enregistrement`: where
    // to record what this reading does (see Enregistrement), or null.
    LecteurEntites(ContexteDXF &ctx, size_t position, PuitsPoints &puits, int profondeur,
                   MesuresBlocs &mesures, PuitsInsertion *insertion = nullptr,
                   Enregistrement *enregistrement = nullptr)
        : ctx_(ctx), curseur_(ctx.Texte, position), puits_(puits), profondeur_(profondeur),
          mesures_(mesures), insertion_(insertion), enregistrement_(enregistrement)
    {
    }

    // Reads up to ENDBLK, ENDSEC or the end of the text; leaves the cursor after the last line.
    void Lire()
    {
        Ligne ligne;
        bool precedentVertex = false;
        while (ctx_.Statut == 0 && LireLigne(ligne)) {
            const TypeEntite type = Reconnaitre(ligne.Contenu);
            if (precedentVertex && type != TypeEntite::Vertex) {
                TerminerPolyligne(true);
            }
            precedentVertex = type == TypeEntite::Vertex;
            switch (type) {
            case TypeEntite::Aucune:
                break;
            case TypeEntite::Fin:
                TerminerPolyligne(false);
                return;
            case TypeEntite::Vertex:
                LireVertex();
                break;
            default:
                ctx_.NouvelleSequence();
                Noter({Enregistrement::Pas::Type::Sequence, 0});
                LireEntite(type);
                break;
            }
        }
        TerminerPolyligne(false);
    }

    uint64_t Position() const { return curseur_.Position(); }

private:
    bool LireLigne(Ligne &ligne)
    {
        if (profondeur_ > 0 && --ctx_.LignesBlocs < 0) {
            ctx_.Statut = kErreurMemoire;
            return false;
        }
        return curseur_.Lire(ligne);
    }

    // One code/value pair; false at the closing code 0 or at the end of the text. The value of
    // the code 0 is not read: it is the next entity's name.
    bool LirePaire(int32_t &code, Ligne &valeur)
    {
        Ligne ligneCode;
        if (ctx_.Statut != 0 || !LireLigne(ligneCode)) {
            return false;
        }
        code = ValeurEntiere(ligneCode.Contenu);
        if (code == 0) {
            return false;
        }
        if (!LireLigne(valeur)) {
            valeur = Ligne{};
        }
        return true;
    }

    // Codes 8 (layer), 66 and 67 (attributes follow, paper space) that hide an entity.
    bool Masque(int32_t code, const Ligne &valeur) const
    {
        if (code == 8) {
            return ctx_.CalqueEteint(valeur.Contenu);
        }
        if (code == 66 || code == 67) {
            return ValeurEntiere(valeur.Contenu) != 0;
        }
        return false;
    }

    static bool ExtrusionInverse(int32_t code, const Ligne &valeur)
    {
        return code == 230 && ValeurDecimale(valeur.Contenu) == -1.0;
    }

    // Reads an entity's code/value pairs up to its closing code 0 and hands each to `champ`,
    // which returns false once the call's budget is spent. An extrusion of -1 mirrors `trace`
    // (when given). False when the entity is hidden (its remaining lines are then read as lines
    // of no known name) or the budget is spent.
    template <class Champ> bool LireChamps(TraceEntite *trace, Champ &&champ)
    {
        int32_t code = 0;
        Ligne valeur;
        while (LirePaire(code, valeur)) {
            if (Masque(code, valeur)) {
                return false;
            }
            if (trace != nullptr && ExtrusionInverse(code, valeur)) {
                trace->Signe = -1;
            }
            if (!champ(code, valeur)) {
                return false;
            }
        }
        return ctx_.Statut == 0;
    }

    void LireEntite(TypeEntite type)
    {
        switch (type) {
        case TypeEntite::Line:
        case TypeEntite::LwPolyline:
        case TypeEntite::Point:
            LireSommets(type);
            break;
        case TypeEntite::Polyline:
            LirePolyline();
            break;
        case TypeEntite::Circle:
        case TypeEntite::Arc:
        case TypeEntite::Ellipse:
            LireCourbe(type);
            break;
        case TypeEntite::Spline:
            LireSpline();
            break;
        case TypeEntite::Insert:
            LireInsert();
            break;
        case TypeEntite::Text:
            LireTexte();
            break;
        default:
            break;
        }
    }

    // LINE, LWPOLYLINE and POINT: codes 10/11 set x, 20/21 set y and append the vertex.
    void LireSommets(TypeEntite type)
    {
        const int32_t sequence = ctx_.Compteur;
        TraceEntite trace;
        ChaineSommets chaine;
        bool ferme = false;
        double x = 0.0;
        const bool lu = LireChamps(&trace, [&](int32_t code, const Ligne &valeur) {
            switch (code) {
            case 10:
            case 11:
                x = ValeurDecimale(valeur.Contenu);
                break;
            case 20:
            case 21:
                return chaine.Ajouter(ctx_, trace.Points, x, ValeurDecimale(valeur.Contenu),
                                      sequence);
            case 42:
                chaine.Renflement = ValeurDecimale(valeur.Contenu);
                break;
            case 70:
                ferme = (ValeurEntiere(valeur.Contenu) & 1) != 0;
                break;
            default:
                break;
            }
            return true;
        });
        if (!lu) {
            return;
        }
        if (type == TypeEntite::LwPolyline) {
            if (chaine.Sommets == 1) {
                trace.Points.clear();
            } else if (ferme && chaine.Sommets >= 2) {
                if (!chaine.Fermer(ctx_, trace.Points, sequence)) {
                    return;
                }
            }
        } else if (type == TypeEntite::Line && trace.Points.size() == 2 &&
                   std::fabs(trace.Points[1].X - trace.Points[0].X) < 0.0001 &&
                   std::fabs(trace.Points[1].Y - trace.Points[0].Y) < 0.0001) {
            trace.Points.pop_back();
        }
        Emettre(trace);
    }

    void Emettre(TraceEntite &trace)
    {
        if (!trace.Points.empty() && !ctx_.Mesure) {
            ctx_.PointLu = true;
            trace.Mirroir();
            Enregistrer(trace.Points);
            Transmettre(puits_, insertion_, trace.Points.data(), trace.Points.size());
        }
        trace.Points.clear();
    }

    void Noter(Enregistrement::Pas pas)
    {
        if (enregistrement_ != nullptr &&
            enregistrement_->Avancement == Enregistrement::Etat::EnCours) {
            enregistrement_->Suite.push_back(pas);
        }
    }

    void Enregistrer(const std::vector<Point2> &points)
    {
        Enregistrement *e = enregistrement_;
        if (e == nullptr || e->Avancement != Enregistrement::Etat::EnCours) {
            return;
        }
        size_t &place = mesures_.PlaceEnregistrements();
        const bool ouverte = std::all_of(points.begin(), points.end(), [&](const Point2 &p) {
            return p.Sequence == ctx_.Compteur;
        });
        if (!ouverte || points.size() > place || points.size() > UINT32_MAX) {
            place += e->Points.size();
            e->Abandonner();
            return;
        }
        place -= points.size();
        e->Points.insert(e->Points.end(), points.begin(), points.end());
        e->Suite.push_back(
            {Enregistrement::Pas::Type::Points, static_cast<uint32_t>(points.size())});
    }

    // POLYLINE header: its own point is skipped; the vertices follow as VERTEX entities.
    void LirePolyline()
    {
        TerminerPolyligne(false);
        polyligne_.Signe = 1;
        polyligneMasquee_ = false;
        polyligneFermee_ = false;
        sommets_.Reinitialiser();
        int32_t code = 0;
        Ligne valeur;
        while (LirePaire(code, valeur)) {
            if ((code == 8 && ctx_.CalqueEteint(valeur.Contenu)) ||
                (code == 67 && ValeurEntiere(valeur.Contenu) != 0)) {
                polyligneMasquee_ = true;
                return;
            }
            if (code == 70) {
                polyligneFermee_ = (ValeurEntiere(valeur.Contenu) & 1) != 0;
            } else if (ExtrusionInverse(code, valeur)) {
                polyligne_.Signe = -1;
            }
        }
    }

    void LireVertex()
    {
        double x = 0.0, y = 0.0, renflement = 0.0;
        int32_t drapeaux = 0;
        const bool lu = LireChamps(nullptr, [&](int32_t code, const Ligne &valeur) {
            switch (code) {
            case 10:
                x = ValeurDecimale(valeur.Contenu);
                break;
            case 20:
                y = ValeurDecimale(valeur.Contenu);
                break;
            case 42:
                renflement = ValeurDecimale(valeur.Contenu);
                break;
            case 70:
                drapeaux = ValeurEntiere(valeur.Contenu);
                break;
            default:
                break;
            }
            return true;
        });
        if (!lu || polyligneMasquee_ || (drapeaux & 16) != 0) {
            return; // spline frame control points are not part of the outline
        }
        if (sommets_.Ajouter(ctx_, polyligne_.Points, x, y, ctx_.Compteur)) {
            sommets_.Renflement = renflement;
        }
    }

    // End of a polyline's vertices: the closing side when it is closed, then its points.
    void TerminerPolyligne(bool fermer)
    {
        if (fermer && polyligneFermee_ && sommets_.Sommets > 0) {
            if (!sommets_.Fermer(ctx_, polyligne_.Points, ctx_.Compteur)) {
                return;
            }
        }
        if (fermer) {
            sommets_.Reinitialiser();
            polyligneFermee_ = false;
        }
        Emettre(polyligne_);
    }

    // CIRCLE, ARC and ELLIPSE: built each time all their values have been read.
    void LireCourbe(TypeEntite type)
    {
        enum : unsigned
        {
            kCx = 1,
            kCy = 2,
            kRayon = 4,
            kDebut = 8,
            kFin = 16,
            kAxeX = 32,
            kAxeY = 64,
        };
        unsigned requis = kCx | kCy | kRayon;
        if (type == TypeEntite::Arc) {
            requis |= kDebut | kFin;
        } else if (type == TypeEntite::Ellipse) {
            requis |= kDebut | kFin | kAxeX | kAxeY;
        }
        const int32_t sequence = ctx_.Compteur;
        TraceEntite trace;
        double cx = 0.0, cy = 0.0, rayon = 0.0, debut = 0.0, fin = 0.0, ax = 0.0, ay = 0.0;
        unsigned lus = 0;
        const bool lu = LireChamps(&trace, [&](int32_t code, const Ligne &valeur) {
            const double v = ValeurDecimale(valeur.Contenu);
            switch (code) {
            case 10:
                cx = v;
                lus |= kCx;
                break;
            case 20:
                cy = v;
                lus |= kCy;
                break;
            case 11:
                ax = v;
                lus |= kAxeX;
                break;
            case 21:
                ay = v;
                lus |= kAxeY;
                break;
            case 40:
                rayon = v;
                lus |= kRayon;
                break;
            case 41:
            case 50:
                if ((code == 41) == (type == TypeEntite::Ellipse)) {
                    debut = v;
                    lus |= kDebut;
                }
                break;
            case 42:
            case 51:
                if ((code == 42) == (type == TypeEntite::Ellipse)) {
                    fin = v;
                    lus |= kFin;
                }
                break;
            default:
                break;
            }
            if ((lus & requis) == requis) {
                lus = 0;
                if (!ctx_.Prendre(kEchantillons + 1)) {
                    return false;
                }
                ConstruireCourbe(type, trace.Points, cx, cy, rayon, debut, fin, ax, ay, sequence);
            }
            return true;
        });
        if (lu) {
            Emettre(trace);
        }
    }

    static void ConstruireCourbe(TypeEntite type, std::vector<Point2> &points, double cx, double cy,
                                 double rayon, double debut, double fin, double ax, double ay,
                                 int32_t sequence)
    {
        if (type == TypeEntite::Circle) {
            AjouterArc(points, cx, cy, rayon, 0.0, kDeuxPi, sequence);
            return;
        }
        if (type == TypeEntite::Arc) {
            debut = debut * kPi / 180.0;
            fin = fin * kPi / 180.0;
        }
        // An end below the start wraps once round: the arc always runs counter-clockwise.
        if (fin < debut) {
            fin += kDeuxPi;
        }
        if (type == TypeEntite::Arc) {
            AjouterArc(points, cx, cy, rayon, debut, fin, sequence);
            return;
        }
        const double a = std::sqrt(ax * ax + ay * ay);
        const double b = rayon * a;
        const double r = std::atan2(ay, ax);
        const double cr = std::cos(r), sr = std::sin(r);
        for (int i = 0; i <= kEchantillons; ++i) {
            const double theta = debut + (fin - debut) * i / kEchantillons;
            const double ct = std::cos(theta), st = std::sin(theta);
            points.push_back(
                {cx + a * ct * cr - b * st * sr, cy + a * ct * sr + b * st * cr, sequence});
        }
    }

    void LireSpline();
    void LireInsert();
    void LireTexte();

    ContexteDXF &ctx_;
    CurseurLignes curseur_;
    PuitsPoints &puits_;
    int profondeur_;
    MesuresBlocs &mesures_;
    PuitsInsertion *insertion_;
    Enregistrement *enregistrement_;
    // The polyline under way, from its POLYLINE header to its closing.
    TraceEntite polyligne_;
    ChaineSommets sommets_;
    bool polyligneMasquee_ = false;
    bool polyligneFermee_ = false;
    // Top level: what the section's insertions asked so far, until the rest is measured.
    Besoin inseres_;
    bool resteMesure_ = false;
};

// Bézier pieces of a SPLINE read without its knots (degree 1 to 3, planar flag clear).
void AjouterPiece(std::vector<Point2> &points, const double (*p)[2], int degre, int32_t sequence)
{
    auto ajouter = [&](double x, double y) { points.push_back({x, y, sequence}); };
    if (degre == 1) {
        ajouter(p[0][0], p[0][1]);
        ajouter(p[1][0], p[1][1]);
        return;
    }
    if (degre == 2) {
        if (p[0][0] == p[1][0] && p[0][1] == p[1][1]) {
            ajouter(p[0][0], p[0][1]);
            ajouter(p[2][0], p[2][1]);
            return;
        }
        for (int i = 0; i <= kEchantillons; ++i) {
            const double t = static_cast<double>(i) / kEchantillons;
            const double u = 1.0 - t;
            ajouter(u * u * p[0][0] + 2.0 * t * u * p[1][0] + t * t * p[2][0],
                    u * u * p[0][1] + 2.0 * t * u * p[1][1] + t * t * p[2][1]);
        }
        return;
    }
    if (p[0][0] == p[1][0] && p[0][1] == p[1][1] && p[2][0] == p[3][0] && p[2][1] == p[3][1]) {
        ajouter(p[0][0], p[0][1]);
        ajouter(p[3][0], p[3][1]);
        return;
    }
    for (int i = 0; i <= kEchantillons; ++i) {
        const double t = static_cast<double>(i) / kEchantillons;
        const double u = 1.0 - t;
        ajouter(u * u * u * p[0][0] + 3.0 * t * u * u * p[1][0] + 3.0 * t * t * u * p[2][0] +
                    t * t * t * p[3][0],
                u * u * u * p[0][1] + 3.0 * t * u * u * p[1][1] + 3.0 * t * t * u * p[2][1] +
                    t * t * t * p[3][1]);
    }
}

void LecteurEntites::LireSpline()
{
    const int32_t sequence = ctx_.Compteur;
    TraceEntite trace;
    int32_t drapeaux = 0;
    int32_t degre = 3;
    std::vector<double> noeuds;
    std::vector<double> controleX, controleY;
    // Counts announced by codes 72 and 73 (0: none, or out of range). The values are kept as
    // they come, up to those counts: memory follows what the file holds, not what it claims.
    size_t noeudsAnnonces = 0, controlesAnnonces = 0;
    bool premierExiste = false;
    double premierX = 0.0, premierY = 0.0;
    double x = 0.0;
    double piece[4][2] = {};
    int remplis = 0;

    const bool lu = LireChamps(&trace, [&](int32_t code, const Ligne &valeur) {
        switch (code) {
        case 70:
            drapeaux = ValeurEntiere(valeur.Contenu);
            break;
        case 71:
            degre = ValeurEntiere(valeur.Contenu);
            remplis = 0;
            break;
        case 72: {
            const int32_t n = ValeurEntiere(valeur.Contenu);
            noeudsAnnonces =
                n >= 1 && n <= kPointsControleMax + kDegreMax + 1 ? static_cast<size_t>(n) : 0;
            noeuds.clear();
            break;
        }
        case 73: {
            const int32_t n = ValeurEntiere(valeur.Contenu);
            controlesAnnonces = n >= 1 && n <= kPointsControleMax ? static_cast<size_t>(n) : 0;
            controleX.clear();
            controleY.clear();
            break;
        }
        case 40:
            if (noeuds.size() < noeudsAnnonces) {
                noeuds.push_back(ValeurDecimale(valeur.Contenu));
            }
            break;
        case 10:
            x = ValeurDecimale(valeur.Contenu);
            break;
        case 20: {
            const double y = ValeurDecimale(valeur.Contenu);
            if (!premierExiste) {
                premierExiste = true;
                premierX = x;
                premierY = y;
            }
            if (controleX.size() < controlesAnnonces) {
                controleX.push_back(x);
                controleY.push_back(y);
            }
            if ((drapeaux & 8) == 0 && degre >= 1 && degre <= 3) {
                piece[remplis][0] = x;
                piece[remplis][1] = y;
                if (++remplis == degre + 1) {
                    if (!ctx_.Prendre(kEchantillons + 1)) {
                        return false;
                    }
                    AjouterPiece(trace.Points, piece, degre, sequence);
                    piece[0][0] = piece[degre][0];
                    piece[0][1] = piece[degre][1];
                    // Shared end points: the next piece starts from this one's end.
                    remplis = (drapeaux & 4) ? 1 : 0;
                }
            }
            break;
        }
        default:
            break;
        }
        return true;
    });
    if (!lu) {
        return;
    }
    // A B-spline is sampled 100 times per control point, then ends on its last control point.
    // It is drawn only when the file gave every knot and control point it announced, the knots
    // in non-decreasing order: a short or shuffled list is a damaged entity, and announced
    // counts alone must not make a few bytes cost millions of points.
    const int64_t n = static_cast<int64_t>(controleX.size());
    if ((drapeaux & 8) != 0 && noeudsAnnonces > 0 && controlesAnnonces > 0 && degre >= 1 &&
        degre <= kDegreMax && static_cast<int64_t>(noeuds.size()) == n + degre + 1 &&
        noeuds.size() == noeudsAnnonces && controleX.size() == controlesAnnonces &&
        std::is_sorted(noeuds.begin(), noeuds.end())) {
        const int32_t k = degre + 1;
        const int64_t echantillons = kEchantillons * n;
        if (!ctx_.Prendre(echantillons + 1)) {
            return;
        }
        trace.Points.reserve(trace.Points.size() + static_cast<size_t>(echantillons) + 1);
        const double dernierNoeud = noeuds.back();
        std::vector<double> valeurs, travail;
        for (int64_t j = 0; j < echantillons; ++j) {
            double t =
                static_cast<double>(j) * dernierNoeud / static_cast<double>(echantillons - 1);
            if (j == echantillons - 1) {
                t -= 0.0001;
            }
            const int64_t premier =
                FonctionsBaseBSpline(noeuds, static_cast<int32_t>(n), k, t, valeurs, travail);
            double sx = 0.0, sy = 0.0, baseDernier = 0.0;
            if (premier >= 0) {
                for (size_t d = 0; d < valeurs.size(); ++d) {
                    const size_t i = static_cast<size_t>(premier) + d;
                    sx += valeurs[d] * controleX[i];
                    sy += valeurs[d] * controleY[i];
                    if (static_cast<int64_t>(i) == n - 1) {
                        baseDernier = valeurs[d];
                    }
                }
            }
            if (sx == 0.0 && sy == 0.0 && baseDernier == 0.0) {
                sx = controleX[0];
                sy = controleY[0];
            }
            trace.Points.push_back({sx, sy, sequence});
        }
        trace.Points.push_back({controleX.back(), controleY.back(), sequence});
    }
    if ((drapeaux & 1) != 0 && premierExiste) {
        if (!ctx_.Prendre(1)) {
            return;
        }
        trace.Points.push_back({premierX, premierY, sequence});
    }
    Emettre(trace);
}

void LecteurEntites::LireInsert()
{
    std::string_view nom;
    double ix = 0.0, iy = 0.0, sx = 1.0, sy = 1.0, rotation = 0.0;
    // Hidden, or followed by attributes: not inserted.
    const bool lu = LireChamps(nullptr, [&](int32_t code, const Ligne &valeur) {
        switch (code) {
        case 2:
            nom = valeur.Contenu;
            break;
        case 10:
            ix = ValeurDecimale(valeur.Contenu);
            break;
        case 20:
            iy = ValeurDecimale(valeur.Contenu);
            break;
        case 41:
            sx = ValeurDecimale(valeur.Contenu);
            break;
        case 42:
            sy = ValeurDecimale(valeur.Contenu);
            break;
        case 50:
            rotation = ValeurDecimale(valeur.Contenu) * kPi / 180.0;
            break;
        default:
            break;
        }
        return true;
    });
    if (!lu || nom.empty()) {
        return;
    }
    const auto bloc = std::find_if(ctx_.DefinitionsBlocs.begin(), ctx_.DefinitionsBlocs.end(),
                                   [&](const DefinitionBloc &b) { return b.Nom == nom; });
    if (bloc == ctx_.DefinitionsBlocs.end()) {
        return;
    }
    const size_t indice = static_cast<size_t>(bloc - ctx_.DefinitionsBlocs.begin());
    if (ctx_.Mesure) {
        ctx_.Inserts.push_back(indice);
        return;
    }
    const Insertion insertion{indice, sx, sy, ix, iy, rotation};
    if (enregistrement_ != nullptr &&
        enregistrement_->Avancement == Enregistrement::Etat::EnCours) {
        enregistrement_->Insertions.push_back(insertion);
        Noter({Enregistrement::Pas::Type::Insertion,
               static_cast<uint32_t>(enregistrement_->Insertions.size() - 1)});
    }
    if (profondeur_ >= kProfondeurInsertion) {
        return; // a block nested too deep (one that inserts itself) adds nothing
    }
    // An insertion that cannot fit what is left of the budgets fails now, as reading it
    // would, only without making millions of points first.
    Besoin besoin = mesures_.Calculer(ctx_, indice, profondeur_ + 1);
    const int64_t pointsInsertion = besoin.Points;
    if (profondeur_ == 0 && !resteMesure_) {
        // Many insertions that each fit can still spend the budgets together: once those of
        // this section ask for a fair share of what is left, the rest of the section is
        // measured as a whole (once, its blocks already measured).
        inseres_ += besoin;
        if (inseres_.Points >= ctx_.Reste() / kPartAvantMesureReste ||
            inseres_.Lignes >= ctx_.LignesBlocs / kPartAvantMesureReste) {
            resteMesure_ = true;
            besoin += MesurerEntites(ctx_, static_cast<size_t>(curseur_.Position()), 0, mesures_);
        }
    }
    if (besoin.Points > ctx_.Reste() || besoin.Lignes > ctx_.LignesBlocs ||
        (profondeur_ == 0 && pointsInsertion > ctx_.PointsInsertions)) {
        ctx_.Statut = kErreurMemoire;
        return;
    }
    if (profondeur_ == 0) {
        ctx_.PointsInsertions -= pointsInsertion;
    }
    InsererBloc(ctx_, mesures_, insertion, puits_, insertion_, profondeur_ + 1);
}

void InsererBloc(ContexteDXF &ctx, MesuresBlocs &mesures, const Insertion &insertion,
                 PuitsPoints &puits, PuitsInsertion *placement, int profondeur)
{
    const DefinitionBloc &bloc = ctx.DefinitionsBlocs[insertion.Bloc];
    PuitsInsertion transformation(puits, placement, bloc.BaseX, bloc.BaseY, insertion.Sx,
                                  insertion.Sy, insertion.Ix, insertion.Iy, insertion.Rotation);
    Enregistrement &e = mesures.EnregistrementDe(insertion.Bloc);
    if (e.Avancement == Enregistrement::Etat::Pret) {
        Rejouer(ctx, mesures, e, insertion.Bloc, transformation, profondeur);
        return;
    }
    // Each reading of a block not recorded yet is recorded; the first to end (in a block that
    // inserts itself, the deepest) is kept.
    Enregistrement nouveau;
    if (e.Avancement == Enregistrement::Etat::Aucun) {
        nouveau.Avancement = Enregistrement::Etat::EnCours;
    }
    LecteurEntites lecteur(ctx, static_cast<size_t>(bloc.Position), transformation, profondeur,
                           mesures, &transformation, &nouveau);
    lecteur.Lire();
    mesures.PlaceEnregistrements() += nouveau.Points.size();
    Enregistrement &fin = mesures.EnregistrementDe(insertion.Bloc);
    if (fin.Avancement == Enregistrement::Etat::Aucun) {
        if (nouveau.Avancement == Enregistrement::Etat::Refuse) {
            fin.Avancement = Enregistrement::Etat::Refuse;
        } else if (nouveau.Avancement == Enregistrement::Etat::EnCours && ctx.Statut == 0) {
            mesures.PlaceEnregistrements() -= nouveau.Points.size();
            fin = std::move(nouveau);
            fin.Avancement = Enregistrement::Etat::Pret;
        }
    }
}

// Does again what the first reading of block `indice` did. The insertion was measured against
// the budgets before (those inside it too, whose measure is part of its own), so nothing here
// can run out: the block's own lines and points are taken at once.
void Rejouer(ContexteDXF &ctx, MesuresBlocs &mesures, const Enregistrement &e, size_t indice,
             PuitsInsertion &transformation, int profondeur)
{
    const Besoin propres = mesures.Propres(indice);
    ctx.Prendre(propres.Points);
    ctx.LignesBlocs -= propres.Lignes;
    std::vector<Point2> &tampon = mesures.Tampon();
    size_t point = 0;
    for (const Enregistrement::Pas &pas : e.Suite) {
        switch (pas.Type) {
        case Enregistrement::Pas::Type::Sequence:
            ctx.NouvelleSequence();
            break;
        case Enregistrement::Pas::Type::Points:
            tampon.assign(e.Points.begin() + static_cast<std::ptrdiff_t>(point),
                          e.Points.begin() + static_cast<std::ptrdiff_t>(point + pas.Valeur));
            point += pas.Valeur;
            for (Point2 &p : tampon) {
                p.Sequence = ctx.Compteur;
            }
            ctx.PointLu = true;
            transformation.Points(tampon.data(), tampon.size());
            break;
        case Enregistrement::Pas::Type::Insertion:
            if (profondeur < kProfondeurInsertion) {
                InsererBloc(ctx, mesures, e.Insertions[pas.Valeur], transformation, &transformation,
                            profondeur + 1);
            }
            break;
        }
    }
}

Besoin MesuresBlocs::Calculer(const ContexteDXF &ctx, size_t indice, int profondeur)
{
    // Blocks and switched-off layers noted since change what a block gives.
    if (blocs_ != ctx.DefinitionsBlocs.size() || calques_ != ctx.CalquesEteints.size()) {
        blocs_ = ctx.DefinitionsBlocs.size();
        calques_ = ctx.CalquesEteints.size();
        propres_.assign(blocs_, {});
        totaux_.assign(blocs_ * (kProfondeurInsertion + 1), {});
        enregistrements_.assign(blocs_, {});
        placeEnregistrements_ = kPointsEnregistresMax;
    }
    Propre &propre = propres_[indice];
    if (!propre.Mesure) {
        // The block read once on its own, nothing kept: what it asks of the budgets, and the
        // blocks it inserts.
        propre.Seul =
            MesurerPropres(ctx, static_cast<size_t>(ctx.DefinitionsBlocs[indice].Position), 1,
                           *this, propre.Inserts);
        propre.Mesure = true;
    }
    Total &total = totaux_[indice * (kProfondeurInsertion + 1) + static_cast<size_t>(profondeur)];
    if (!total.Calcule) {
        total.Calcule = true;
        total.Valeur = AvecInseres(ctx, propre.Seul, propre.Inserts, profondeur);
    }
    return total.Valeur;
}

Besoin MesuresBlocs::AvecInseres(const ContexteDXF &ctx, Besoin propres,
                                 const std::vector<size_t> &inserts, int profondeur)
{
    if (profondeur < kProfondeurInsertion) {
        for (const size_t insere : inserts) {
            propres += Calculer(ctx, insere, profondeur + 1);
        }
    }
    return propres;
}

Besoin MesurerPropres(const ContexteDXF &ctx, size_t position, int profondeur,
                      MesuresBlocs &mesures, std::vector<size_t> &inserts)
{
    ContexteDXF mesure(LimitesLecture{kBesoinMax, kBesoinMax});
    mesure.Texte = ctx.Texte;
    mesure.CalquesEteints = ctx.CalquesEteints;
    mesure.DefinitionsBlocs = ctx.DefinitionsBlocs;
    mesure.Mesure = true;
    PuitsVide vide;
    LecteurEntites lecteur(mesure, position, vide, profondeur, mesures);
    lecteur.Lire();
    inserts = std::move(mesure.Inserts);
    return {mesure.Statut != 0 ? kBesoinMax : std::min(mesure.PrisAuBudget, kBesoinMax),
            kBesoinMax - std::max<int64_t>(mesure.LignesBlocs, 0)};
}

Besoin MesurerEntites(const ContexteDXF &ctx, size_t position, int profondeur,
                      MesuresBlocs &mesures)
{
    std::vector<size_t> inserts;
    const Besoin propres = MesurerPropres(ctx, position, profondeur, mesures, inserts);
    return mesures.AvecInseres(ctx, propres, inserts, profondeur);
}

// The first TEXT of the drawing names it, when the caller's name buffer is blank.
void LecteurEntites::LireTexte()
{
    int32_t code = 0;
    Ligne valeur;
    while (LirePaire(code, valeur)) {
        if (code == 1 && NomVierge(ctx_.Nom)) {
            // The value line as stored, line end included, at most 254 characters, then a zero.
            // (A value line missing at the end of the file is empty, with no bytes to copy.)
            std::string_view texte = valeur.Brut;
            const void *nul =
                texte.empty() ? nullptr : std::memchr(texte.data(), '\0', texte.size());
            if (nul != nullptr) {
                texte = texte.substr(
                    0, static_cast<size_t>(static_cast<const char *>(nul) - texte.data()));
            }
            const size_t n = std::min(texte.size(), kLongueurNom - 1);
            if (n > 0) {
                std::memcpy(ctx_.Nom, texte.data(), n);
            }
            ctx_.Nom[n] = '\0';
        }
    }
}

// Pre-pass entries: a LAYER table entry, a BLOCK header. Both read their pairs up to a code 0.
class LecteurEntetes
{
public:
    explicit LecteurEntetes(ContexteDXF &ctx) : ctx_(ctx), curseur_(ctx.Texte) {}

    void Lire()
    {
        Ligne ligne;
        while (ctx_.Statut == 0 && curseur_.Lire(ligne)) {
            const std::string_view s = ligne.Contenu;
            if (EgalSansCasse(s, "LAYER")) {
                LireCalque();
            } else if (EgalSansCasse(s, "BLOCK")) {
                LireBloc();
            } else if (EgalSansCasse(s, "ENTITIES")) {
                LecteurEntites entites(ctx_, static_cast<size_t>(curseur_.Position()), *puits_, 0,
                                       mesures_);
                entites.Lire();
                curseur_ = CurseurLignes(ctx_.Texte, static_cast<size_t>(entites.Position()));
            }
        }
    }

    void Puits(PuitsPoints &puits) { puits_ = &puits; }

private:
    bool LirePaire(int32_t &code, Ligne &valeur)
    {
        Ligne ligneCode;
        if (!curseur_.Lire(ligneCode)) {
            return false;
        }
        code = ValeurEntiere(ligneCode.Contenu);
        if (code == 0) {
            return false;
        }
        if (!curseur_.Lire(valeur)) {
            valeur = Ligne{};
        }
        return true;
    }

    void LireCalque()
    {
        bool nomLu = false, eteint = false;
        std::string_view nom;
        int32_t code = 0;
        Ligne valeur;
        while (LirePaire(code, valeur)) {
            if (code == 2) {
                nom = valeur.Contenu;
                nomLu = true;
            } else if (code == 62 && ValeurEntiere(valeur.Contenu) < 0) {
                eteint = true;
            }
        }
        if (nomLu && eteint && ctx_.CalquesEteints.size() < kTableMax) {
            ctx_.CalquesEteints.push_back(nom);
        }
    }

    void LireBloc()
    {
        DefinitionBloc bloc{{}, 0, 0.0, 0.0};
        bool utilisable = true;
        int32_t code = 0;
        Ligne valeur;
        while (LirePaire(code, valeur)) {
            switch (code) {
            case 2:
                // "$" names are the drawing's own spaces, never inserted.
                bloc.Nom = valeur.Contenu.substr(0, 1) == "$" ? std::string_view{} : valeur.Contenu;
                break;
            case 8:
                if (ctx_.CalqueEteint(valeur.Contenu)) {
                    utilisable = false;
                }
                break;
            case 10:
                bloc.BaseX = ValeurDecimale(valeur.Contenu);
                break;
            case 20:
                bloc.BaseY = ValeurDecimale(valeur.Contenu);
                break;
            case 66:
            case 67:
                if (ValeurEntiere(valeur.Contenu) != 0) {
                    utilisable = false;
                }
                break;
            default:
                break;
            }
        }
        if (!bloc.Nom.empty() && utilisable && ctx_.DefinitionsBlocs.size() < kTableMax) {
            bloc.Position = curseur_.Position();
            ctx_.DefinitionsBlocs.push_back(bloc);
        }
    }

    MesuresBlocs mesures_;
    ContexteDXF &ctx_;
    CurseurLignes curseur_;
    PuitsPoints *puits_ = nullptr;
};

} // namespace

ArcRenflement ArcDepuisRenflement(double x1, double y1, double x2, double y2, double renflement)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double corde = std::sqrt(dx * dx + dy * dy);
    const double angle = 4.0 * std::atan(renflement);
    const double rayon = std::fabs(corde / (2.0 * std::sin(angle / 2.0)));
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    double cx = mx, cy = my;
    if (corde > 0.0 && std::isfinite(rayon)) {
        const double h = std::sqrt(std::max(0.0, rayon * rayon - corde * corde / 4.0));
        // Left of the chord (seen from the start) for the minor counter-clockwise arcs and the
        // major clockwise ones.
        const bool gauche = (renflement > 0.0 && renflement <= 1.0) || renflement < -1.0;
        const double s = gauche ? 1.0 : -1.0;
        cx = mx - s * h * dy / corde;
        cy = my + s * h * dx / corde;
    }
    double debut = Normaliser(std::atan2(y1 - cy, x1 - cx));
    double fin = Normaliser(debut + angle);
    if (renflement > 0.0 && fin < debut) {
        fin += kDeuxPi;
    } else if (renflement < 0.0 && fin > debut) {
        fin -= kDeuxPi;
    }
    return {cx, cy, std::isfinite(rayon) ? rayon : 0.0, debut, fin};
}

int64_t FonctionsBaseBSpline(const std::vector<double> &noeuds, int32_t n, int32_t k, double t,
                             std::vector<double> &valeurs, std::vector<double> &travail)
{
    valeurs.clear();
    const int64_t m = static_cast<int64_t>(noeuds.size());
    if (n < 1 || k < 1 || m != static_cast<int64_t>(n) + k) {
        return -1;
    }
    // The one span [u_s, u_s+1) holding t is the only order-1 function that is 1.
    const auto haut = std::upper_bound(noeuds.begin(), noeuds.end(), t);
    const int64_t s = (haut - noeuds.begin()) - 1;
    if (s < 0 || s > m - 2) {
        return -1;
    }
    // travail[d] holds N(s - d, ordre) for d = 0 … ordre - 1 (the non-zero triangle).
    travail.assign(static_cast<size_t>(k), 0.0);
    travail[0] = 1.0;
    for (int32_t ordre = 2; ordre <= k; ++ordre) {
        for (int32_t d = ordre - 1; d >= 0; --d) {
            const int64_t j = s - d;
            double valeur = 0.0;
            if (j >= 0 && j + ordre <= m - 1) {
                const double nj = d <= ordre - 2 ? travail[static_cast<size_t>(d)] : 0.0;
                const double nj1 = d >= 1 ? travail[static_cast<size_t>(d - 1)] : 0.0;
                const size_t ju = static_cast<size_t>(j);
                const size_t o = static_cast<size_t>(ordre);
                double gauche = 0.0, droite = 0.0;
                const double den1 = noeuds[ju + o - 1] - noeuds[ju];
                if (den1 > 0.0) {
                    gauche = (t - noeuds[ju]) / den1 * nj;
                }
                const double den2 = noeuds[ju + o] - noeuds[ju + 1];
                if (den2 > 0.0) {
                    droite = (noeuds[ju + o] - t) / den2 * nj1;
                }
                valeur = gauche + droite;
            }
            travail[static_cast<size_t>(d)] = valeur;
        }
    }
    // N(i, k) for i = s - k + 1 … s, kept within 0 … n - 1.
    const int64_t premier = std::max<int64_t>(0, s - k + 1);
    const int64_t dernier = std::min<int64_t>(s, n - 1);
    if (premier > dernier) {
        return -1;
    }
    for (int64_t i = premier; i <= dernier; ++i) {
        valeurs.push_back(travail[static_cast<size_t>(s - i)]);
    }
    return premier;
}

int32_t LireFichierDXF(std::string_view texte, char *nom, PuitsPoints &puits,
                       const LimitesLecture &limites)
{
    ContexteDXF ctx(limites);
    ctx.Texte = texte;
    ctx.PointsInsertions = std::max(limites.PointsInsertions,
                                    kPointsInsertionsParOctet *
                                        static_cast<int64_t>(std::min<size_t>(
                                            texte.size(), INT64_MAX / kPointsInsertionsParOctet)));
    ctx.Nom = nom;
    try {
        LecteurEntetes lecteur(ctx);
        lecteur.Puits(puits);
        lecteur.Lire();
    } catch (const std::bad_alloc &) {
        return kErreurMemoire;
    }
    if (ctx.Statut != 0) {
        return ctx.Statut;
    }
    return ctx.PointLu ? kLecturePoints : kLectureVide;
}

} // namespace mordrix
