/*
 * Takes ink out of the matrix one region at a time: a byte search finds the next cell holding 1,
 * the walk records its outline, up and down steps are paired into runs, and the runs are cleared
 * or inverted in place. The order matters: filling needs the couples, and the next search starts
 * at the found cell, which filling has set to 0. No ink precedes that cell in raster order.
 */
#include "vectoriser/model/contours.h"

#include <algorithm>
#include <cstring>

namespace {

// The cells ahead-left and ahead-right of a step, and the step, for each heading.
struct Pas
{
    int dx, dy;   // the step
    int alx, aly; // ahead-left, relative to the vertex
    int arx, ary; // ahead-right
};
// Listed counter-clockwise, so adding 1 to the heading turns left and adding 3, modulo 4, turns
// right.
constexpr Pas Pas4[4] = {
    {1, 0, 0, 0, 0, -1},    // +X
    {0, 1, -1, 0, 0, 0},    // +Y
    {-1, 0, -1, -1, -1, 0}, // -X
    {0, -1, 0, -1, -1, -1}, // -Y
};

void Tracer(const MatriceNoirBlanc &m, int64_t c, int64_t r, ContourVecto &contour)
{
    const int64_t pas = m.Pas();
    const uint8_t *cellules = m.Cellules.data();
    // No bounds test: the walk looks one cell beyond the ink, so ink must stay off the matrix's
    // edge.
    const auto encre = [&](int64_t x, int64_t y) { return cellules[y * pas + x] == 1; };
    std::vector<PointContour> &points = contour.Points;
    points.push_back({float(c), float(r), 0});
    // The first step needs no test: the cell is ink and the one below it is not. A lone cell gives
    // five points, the start counted twice.
    int64_t x = c + 1, y = r;
    int d = 0;
    points.push_back({float(x), float(y), 0});
    while (x != c || y != r) {
        const Pas &p = Pas4[d];
        // Ahead-left is tested first, so where only the ahead-right cell is ink the walk turns
        // left and cells touching at a corner stay apart.
        if (!encre(x + p.alx, y + p.aly))
            d = (d + 1) & 3;
        else if (encre(x + p.arx, y + p.ary))
            d = (d + 3) & 3;
        x += Pas4[d].dx;
        y += Pas4[d].dy;
        points.push_back({float(x), float(y), int16_t(d)});
    }
}

void Etendue(ContourVecto &contour)
{
    const PointContour &premier = contour.Points.front();
    contour.Xmin = contour.Xmax = premier.X;
    contour.Ymin = contour.Ymax = premier.Y;
    for (const PointContour &p : contour.Points) {
        contour.Xmin = std::min(contour.Xmin, p.X);
        contour.Xmax = std::max(contour.Xmax, p.X);
        contour.Ymin = std::min(contour.Ymin, p.Y);
        contour.Ymax = std::max(contour.Ymax, p.Y);
    }
}

} // namespace

void AppairerVecteursContour(ContourVecto &contour)
{
    // Down vertices sorted by row, then by X; a stable sort keeps walking order among equals, so
    // the first met wins when two share an X.
    std::vector<const PointContour *> bas;
    size_t nbHaut = 0;
    for (const PointContour &p : contour.Points) {
        if (p.Direction == 3)
            bas.push_back(&p);
        else if (p.Direction == 1)
            ++nbHaut;
    }
    std::stable_sort(bas.begin(), bas.end(), [](const PointContour *a, const PointContour *b) {
        return a->Y != b->Y ? a->Y < b->Y : a->X < b->X;
    });
    contour.Couples.clear();
    contour.Couples.reserve(nbHaut);
    for (const PointContour &haut : contour.Points) {
        if (haut.Direction != 1)
            continue;
        // An up step ends at the top of its row and a down step at the bottom: a lone cell at (4,
        // 2) has its up vertex at (5, 3) and its down vertex at (4, 2).
        const float rangee = haut.Y - 1.0f;
        // First down vertex at or right of the up vertex on its row: the partner is just before.
        auto it = std::lower_bound(bas.begin(), bas.end(), haut.X,
                                   [rangee](const PointContour *b, float x) {
                                       return b->Y != rangee ? b->Y < rangee : b->X < x;
                                   });
        if (it == bas.begin() || (*(it - 1))->Y != rangee)
            continue; // cannot happen for a traced boundary
        auto partenaire = it - 1;
        while (partenaire != bas.begin() && (*(partenaire - 1))->Y == rangee &&
               (*(partenaire - 1))->X == (*partenaire)->X)
            --partenaire;
        contour.Couples.push_back({haut, **partenaire});
    }
}

void RemplirInterieurContour(const ContourVecto &contour, MatriceNoirBlanc &matrice,
                             bool interieurs)
{
    for (const CoupleContour &couple : contour.Couples) {
        const int64_t y = int64_t(couple.PointBas.Y);
        const int64_t x0 = int64_t(couple.PointBas.X);
        const int64_t x1 = int64_t(couple.PointHaut.X);
        if (x1 <= x0)
            continue;
        uint8_t *debut = &matrice(x0, y);
        // Clearing the whole run takes islands inside holes with it; inverting turns hole cells to
        // 1 and leaves islands at 0 until the hole's own outline is inverted.
        if (!interieurs) {
            std::memset(debut, 0, size_t(x1 - x0));
        } else {
            for (int64_t i = 0; i < x1 - x0; ++i)
                debut[i] ^= 1;
        }
    }
}

IssueTrace TrouverContours(MatriceNoirBlanc &matrice, bool interieurs,
                           std::vector<ContourVecto> &contours, SuiviTraitement &suivi)
{
    contours.clear();
    const int64_t total = int64_t(matrice.Cellules.size());
    const uint8_t *cellules = matrice.Cellules.data();
    suivi.Debut(total);
    int64_t position = 0;
    while (position < total) {
        const void *trouve = std::memchr(cellules + position, 1, size_t(total - position));
        if (trouve == nullptr)
            break;
        position = static_cast<const uint8_t *>(trouve) - cellules;
        // Tested only once another ink cell is found, so exactly 32767 contours can still end as
        // Termine.
        if (int64_t(contours.size()) >= NbContoursMaxi)
            return IssueTrace::TropDeContours;
        const int64_t c = position % matrice.Pas(), r = position / matrice.Pas();
        ContourVecto &contour = contours.emplace_back();
        Tracer(matrice, c, r, contour);
        AppairerVecteursContour(contour);
        RemplirInterieurContour(contour, matrice, interieurs);
        if (!suivi.Avancer(position))
            return IssueTrace::Interrompu;
    }
    // Extents are worked out only after a full scan; the two early returns leave them at 0.
    for (ContourVecto &contour : contours)
        Etendue(contour);
    suivi.Fin();
    return IssueTrace::Termine;
}
