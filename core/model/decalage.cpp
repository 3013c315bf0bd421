/*
 * Shifts a cut path sideways by a signed distance and gives its points one speed. The path is
 * walked once: each segment is moved along its normal, then intersected with the previous moved
 * segment to place the point they share, so only that segment is carried between turns. The
 * intersection computes in double but rounds its determinant and positions to float before the
 * exact tests that choose a result code.
 */
#include "core/model/decalage.h"

#include <cmath>

int32_t IntersectionSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, float &x, float &y)
{
    const double ax = double(x2) - x1;
    const double ay = double(y2) - y1;
    // B is taken backwards, P4 to P3, so that s * a + t * b = c holds and both positions come from
    // Cramer's rule with the same determinant.
    const double bx = double(x3) - x4;
    const double by = double(y3) - y4;
    const double cx = double(x3) - x1;
    const double cy = double(y3) - y1;
    const float det = static_cast<float>(ax * by - ay * bx);
    if (det == 0.0f) {
        return 0;
    }
    const float s = static_cast<float>((cx * by - cy * bx) / det);
    const float t = static_cast<float>((ax * cy - cx * ay) / det);
    const auto pointSurA = [&] {
        x = static_cast<float>(x1 + ax * s);
        y = static_cast<float>(y1 + ay * s);
    };
    // Written as a negation so that a NaN position also lands here instead of passing for an
    // inside crossing.
    if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)) {
        pointSurA();
        return 2;
    }
    if (s == 0.0f) {
        x = x1;
        y = y1;
        return 3;
    }
    if (s == 1.0f) {
        x = x2;
        y = y2;
        return 4;
    }
    if (t == 0.0f) {
        x = x3;
        y = y3;
        return 5;
    }
    if (t == 1.0f) {
        x = x4;
        y = y4;
        return 6;
    }
    pointSurA();
    return 1;
}

namespace {

struct SegmentDecale
{
    float x1, y1, x2, y2;
};

void AppliquerVitesses(Sequence &s, const VitessesDecoupe &vitesses)
{
    const float vitesse =
        vitesses.ModeNormal ? vitesses.VitesseDecoupeParDefaut : vitesses.VitesseCourante;
    for (PointSequence &p : s.Points) {
        p.Vitesse = vitesse;
        p.Rapide = false;
    }
}

} // namespace

ResultatDecalage CalculerDecalageSequence(const Sequence &assemblee, float d,
                                          const VitessesDecoupe &vitesses)
{
    ResultatDecalage resultat;
    const std::vector<PointSequence> &p = assemblee.Points;
    const std::size_t n = p.size();
    if (d == 0.0f || n < 2) {
        resultat.Decalee = assemblee;
        AppliquerVitesses(resultat.Decalee, vitesses);
        return resultat;
    }
    constexpr float Confondus = 0.01f; // mm on both axes

    std::vector<PointSequence> &sortie = resultat.Decalee.Points;
    sortie.resize(n);
    SegmentDecale precedent{};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float dxf = p[i + 1].X - p[i].X;
        const float dyf = p[i + 1].Y - p[i].Y;
        // Runs before the division by the length. Both axes must be short: a step of 0.005 by 0.02
        // mm is still offset.
        if (std::fabs(dxf) < Confondus && std::fabs(dyf) < Confondus) {
            resultat.Decalee = Sequence();
            resultat.Statut = StatutDecalage::PointsConfondus;
            return resultat;
        }
        // Unit normal to the right of travel: (dy, -dx) / L, each component rounded to float.
        const double dx = double(p[i + 1].X) - p[i].X;
        const double dy = double(p[i + 1].Y) - p[i].Y;
        const double longueur = std::sqrt(dx * dx + dy * dy);
        const float nx = static_cast<float>(dy / longueur);
        const float ny = static_cast<float>(-dx / longueur);
        const SegmentDecale courant{static_cast<float>(p[i].X + double(d) * nx),
                                    static_cast<float>(p[i].Y + double(d) * ny),
                                    static_cast<float>(p[i + 1].X + double(d) * nx),
                                    static_cast<float>(p[i + 1].Y + double(d) * ny)};
        if (i == 0) {
            sortie[0].X = courant.x1;
            sortie[0].Y = courant.y1;
        } else {
            // Joint between the previous moved segment and this one (point i). Parallel
            // segments (code 0) leave x, y alone: the end of the previous moved segment.
            float x = precedent.x2;
            float y = precedent.y2;
            // The code is ignored because an outer corner normally gives 2. For (0,0), (10,0),
            // (10,10) with d = 0.5, the moved lines y = -0.5 and x = 10.5 meet at (10.5, -0.5),
            // with s = 1.05 and t = -0.05.
            IntersectionSegments(precedent.x1, precedent.y1, precedent.x2, precedent.y2, courant.x1,
                                 courant.y1, courant.x2, courant.y2, x, y);
            sortie[i].X = x;
            sortie[i].Y = y;
        }
        precedent = courant;
    }
    // With n at least 2 the loop has run, so this holds the last moved segment.
    sortie[n - 1].X = precedent.x2;
    sortie[n - 1].Y = precedent.y2;
    AppliquerVitesses(resultat.Decalee, vitesses);
    return resultat;
}
