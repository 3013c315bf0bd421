#include "cutting/model/trajet_decoupe.h"

#include "core/model/decalage.h"
#include "core/model/type_machine.h"

#include <algorithm>
#include <array>

ZoneUtile ZoneUtileMachine(const MesuresMachine &machine)
{
    return {machine.MargeOrigineBloc, machine.MargeFilPlateau, static_cast<float>(machine.CourseX),
            static_cast<float>(machine.CourseY)};
}

PointXY PositionOrigineFil(const MesuresMachine &machine)
{
    return {0.0f, machine.OrigineEnHaut ? static_cast<float>(machine.CourseY) : 0.0f};
}

PointXY PremierPoint(const Sequence &s)
{
    return {s.Points.front().X, s.Points.front().Y};
}

PointXY DernierPoint(const Sequence &s)
{
    return {s.Points.back().X, s.Points.back().Y};
}

ResultatAssemblage AssemblageSequencesTransfPourDecoupe(const std::vector<Sequence> &chaine,
                                                        float CoeffNett)
{
    ResultatAssemblage resultat;
    // The simplification works on the flat record array a drawing file is read into.
    std::vector<PointFichier> travail = AplatirEnPointsFichier(chaine);
    const std::size_t total = travail.size();
    if (total == 0) {
        return resultat;
    }
    Sequence &a = resultat.Assemblee;
    a.Points.resize(total);
    for (std::size_t i = 0; i < total; ++i) {
        a.Points[i].X = travail[i].X;
        a.Points[i].Y = travail[i].Y;
    }
    CalculerEncombrementSequence(a);
    resultat.ToleranceSimplification = std::max(a.Largeur, a.Hauteur) / CoeffNett;

    const int32_t gardes = SimplifierPoints(travail, resultat.ToleranceSimplification);
    a.Points.assign(static_cast<std::size_t>(gardes), PointSequence{});
    for (std::size_t i = 0; i < a.Points.size(); ++i) {
        a.Points[i].X = travail[i].X;
        a.Points[i].Y = travail[i].Y;
    }
    CalculerEncombrementSequence(a);
    return resultat;
}

namespace {

struct Bord
{
    float x1, y1, x2, y2;
    int16_t code;
};

// Rebuilds the path with at most one point inserted between each pair of consecutive points:
// `entre(p, q, x, y)` says whether a point goes at (x, y); it is a copy of q moved there (the
// fields of the point that follows it), given the border code `code(q)`. One sweep instead of
// insertions into the vector, so a path with many insertions stays linear.
template <typename Entre, typename Code>
void InsererEntrePaires(std::vector<PointSequence> &points, std::vector<PointSequence> &tampon,
                        Entre entre, Code code)
{
    tampon.clear();
    tampon.reserve(points.size() + 16);
    for (std::size_t k = 0; k < points.size(); ++k) {
        tampon.push_back(points[k]);
        if (k + 1 == points.size()) {
            break;
        }
        const PointSequence &q = points[k + 1];
        float x = 0.0f;
        float y = 0.0f;
        if (entre(points[k], q, x, y)) {
            PointSequence insere = q;
            insere.X = x;
            insere.Y = y;
            insere.CodeBord = code(q);
            tampon.push_back(insere);
        }
    }
    points.swap(tampon);
}

// The corner between two adjacent borders, or none (opposite or equal borders, a code 0).
bool CoinEntre(int16_t a, int16_t b, const ZoneUtile &z, float &x, float &y)
{
    const int16_t bas = std::min(a, b);
    const int16_t haut = std::max(a, b);
    if (bas == BordGauche && haut == BordHaut) {
        x = z.Gauche;
        y = z.Haut;
    } else if (bas == BordHaut && haut == BordDroit) {
        x = z.Droite;
        y = z.Haut;
    } else if (bas == BordDroit && haut == BordBas) {
        x = z.Droite;
        y = z.Bas;
    } else if (bas == BordGauche && haut == BordBas) {
        x = z.Gauche;
        y = z.Bas;
    } else {
        return false;
    }
    return true;
}

} // namespace

bool TronquerTrajetZoneUtile(Sequence &trajet, const ZoneUtile &zone)
{
    std::vector<PointSequence> &points = trajet.Points;
    std::vector<PointSequence> tampon;

    const std::array<Bord, 4> bords = {{
        {zone.Gauche, zone.Bas, zone.Gauche, zone.Haut, BordGauche},
        {zone.Droite, zone.Bas, zone.Droite, zone.Haut, BordDroit},
        {zone.Gauche, zone.Bas, zone.Droite, zone.Bas, BordBas},
        {zone.Gauche, zone.Haut, zone.Droite, zone.Haut, BordHaut},
    }};
    // A segment that crosses a border gets one point; the segment that then starts at that point
    // touches the border at its own end, which is no crossing.
    for (const Bord &b : bords) {
        InsererEntrePaires(
            points, tampon,
            [&b](const PointSequence &p, const PointSequence &q, float &x, float &y) {
                return IntersectionSegments(b.x1, b.y1, b.x2, b.y2, p.X, p.Y, q.X, q.Y, x, y) == 1;
            },
            [&b](const PointSequence &) { return b.code; });
    }

    const auto dehors = std::remove_if(points.begin(), points.end(), [&](const PointSequence &p) {
        return !zone.Contient(p.X, p.Y);
    });
    const bool depassement = dehors != points.end();
    points.erase(dehors, points.end());

    // A corner copies the point that follows it, border code included.
    InsererEntrePaires(
        points, tampon,
        [&zone](const PointSequence &p, const PointSequence &q, float &x, float &y) {
            return CoinEntre(p.CodeBord, q.CodeBord, zone, x, y) && !(x == p.X && y == p.Y) &&
                   !(x == q.X && y == q.Y);
        },
        [](const PointSequence &q) { return q.CodeBord; });
    return depassement;
}

Sequence CreationTrajetEntree(int style, PointXY F, const MesuresMachine &m, DimensionsBloc bloc)
{
    const float courseX = static_cast<float>(m.CourseX);
    const float courseY = static_cast<float>(m.CourseY);
    const PointXY H = PositionOrigineFil(m);
    const float yh = bloc.Y + m.MargeFilBloc;
    const float somme = bloc.X + m.MargeOrigineBloc + m.MargeFilBloc;
    const float xd = somme > courseX ? courseX : somme;

    std::vector<PointXY> p;
    switch (style) {
    case StyleBordGauche:
        p = {H, {0.0f, F.Y}, F};
        break;
    case StyleParDessus:
        if (m.OrigineEnHaut) {
            p = {H, {F.X, courseY}, F};
        } else {
            p = {H, {0.0f, yh}, {F.X, yh}, F};
        }
        break;
    case StyleCoteDroit:
        if (m.OrigineEnHaut) {
            p = {H, {xd, courseY}, {xd, F.Y}, F};
        } else {
            p = {H, {0.0f, yh}, {xd, yh}, {xd, F.Y}, F};
        }
        break;
    default:
        break;
    }
    Sequence s;
    s.Points.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        s.Points[i].X = p[i].X;
        s.Points[i].Y = p[i].Y;
    }
    return s;
}

Sequence CreationTrajetSortie(int style, PointXY L, const MesuresMachine &machine,
                              DimensionsBloc bloc)
{
    Sequence s = CreationTrajetEntree(style, L, machine, bloc);
    InverserSensSequence(s);
    return s;
}

TrajetsEntreeSortie CreationTrajetsEntreeSortie(const Sequence &assemblee, int styleEntree,
                                                int styleSortie, const MesuresMachine &machine,
                                                DimensionsBloc bloc)
{
    TrajetsEntreeSortie t;
    if (assemblee.Points.empty()) {
        return t;
    }
    t.Entree = CreationTrajetEntree(styleEntree, PremierPoint(assemblee), machine, bloc);
    t.Sortie = CreationTrajetSortie(styleSortie, DernierPoint(assemblee), machine, bloc);
    return t;
}
