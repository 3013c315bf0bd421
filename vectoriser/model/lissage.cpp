/*
 * Turns a closed chain of pixel-edge vertices into a smaller polygon in two passes over the same
 * vector. The first only reads the points, storing for each run its fitted line and last vertex.
 * The second overwrites them with the crossings of neighbouring lines, so it must not start before
 * the last run is fitted.
 */
#include "vectoriser/model/lissage.h"

#include <cmath>

namespace {

// The fitted line of one run and the run's last vertex, where the next run starts. Raide tells
// which pair of coefficients holds the line; the other pair stays at 0.
struct SegmentAjuste
{
    float PenteY = 0.0f;
    float OrigineY = 0.0f;
    float PenteX = 0.0f;
    float OrigineX = 0.0f;
    float XFin = 0.0f;
    float YFin = 0.0f;
    bool Raide = false; // the line is held as x = PenteX y + OrigineX
};

// The squared distance of P(k) to the chord P(d) -> P(d + g), or to P(d) when the chord is no
// longer than the tolerance.
inline float EcartCorde(const PointFichier &a, const PointFichier &b, const PointFichier &p,
                        float t2)
{
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    const float c = dx * dx + dy * dy;
    // Comparing c with t2, a square and so never negative, also keeps a zero-length chord away
    // from the division, as when the contour comes back to a vertex.
    if (c > t2) {
        float u = ((p.Y - a.Y) * dy + (p.X - a.X) * dx) / c;
        if (u < 0.0f)
            u = 0.0f;
        else if (u > 1.0f)
            u = 1.0f;
        const float ex = u * dx + a.X - p.X;
        const float ey = u * dy + a.Y - p.Y;
        return ex * ex + ey * ey;
    }
    const float ex = p.X - a.X, ey = p.Y - a.Y;
    return ex * ex + ey * ey;
}

SegmentAjuste AjusterDroite(const std::vector<PointFichier> &p, size_t debut, size_t g,
                            const std::function<void()> &varianceNulle)
{
    double sx = 0, sy = 0;
    for (size_t i = debut; i < debut + g; ++i) {
        sx += p[i].X;
        sy += p[i].Y;
    }
    const float mx = float(sx / double(g)), my = float(sy / double(g));
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = debut; i < debut + g; ++i) {
        const double ex = double(p[i].X) - mx, ey = double(p[i].Y) - my;
        sxy += ey * ex;
        sxx += ex * ex;
        syy += ey * ey;
    }
    const float vxy = float(sxy / double(g)), vxx = float(sxx / double(g)),
                vyy = float(syy / double(g));
    SegmentAjuste s;
    s.XFin = p[debut + g - 1].X;
    s.YFin = p[debut + g - 1].Y;
    const auto raide = [&] {
        s.Raide = true;
        s.PenteX = vxy / vyy;
        s.OrigineX = mx - my * s.PenteX;
    };
    const auto plate = [&] {
        s.Raide = false;
        s.PenteY = vxy / vxx;
        s.OrigineY = my - mx * s.PenteY;
    };
    // The form is chosen so that the slope stays small. For (0,0) and (1,2), vxy = 0.5, vxx = 0.25
    // and vyy = 1: the slope 2 is steep, so the line is held as x = 0.5 y + 0. A vertical run has
    // vxx = 0 and goes straight to the steep form.
    if (vxx != 0.0f && vyy != 0.0f) {
        if (std::fabs(vxy / vxx) > 1.0f)
            raide();
        else
            plate();
    } else if (vyy != 0.0f) {
        raide();
    } else if (vxx != 0.0f) {
        plate();
    } else if (varianceNulle) {
        varianceNulle();
    }
    return s;
}

// Where the lines of the previous run p and the current run c cross.
PointFichier Intersection(const SegmentAjuste &p, const SegmentAjuste &c)
{
    PointFichier v{};
    const auto finCourante = [&] {
        v.X = c.XFin;
        v.Y = c.YFin;
    };
    if (!p.Raide && !c.Raide) {
        // Equal slopes would divide by zero: the end of c's run stands in, and LisserContour
        // replaces it with the end of p's run when the two are too far apart.
        if (p.PenteY == c.PenteY) {
            finCourante();
        } else {
            v.X = (c.OrigineY - p.OrigineY) / (p.PenteY - c.PenteY);
            v.Y = v.X * c.PenteY + c.OrigineY;
        }
    } else if (p.Raide && c.Raide) {
        if (p.PenteX == c.PenteX) {
            finCourante();
        } else {
            v.Y = (c.OrigineX - p.OrigineX) / (p.PenteX - c.PenteX);
            v.X = v.Y * c.PenteX + c.OrigineX;
        }
    } else {
        const SegmentAjuste &raide = p.Raide ? p : c;
        const SegmentAjuste &plate = p.Raide ? c : p;
        if (plate.PenteY == 0.0f) {
            v.Y = plate.OrigineY;
            v.X = raide.PenteX * v.Y + raide.OrigineX;
        } else if (raide.PenteX == 0.0f) {
            v.X = raide.OrigineX;
            v.Y = v.X * plate.PenteY + plate.OrigineY;
        } else {
            // Putting x = a' y + b' into y = a x + b gives y (1 - a' a) = a b' + b; q is 0 when
            // both lines have the same direction.
            const float q = 1.0f - raide.PenteX * plate.PenteY;
            if (q == 0.0f) {
                finCourante();
            } else {
                v.Y = (raide.OrigineX * plate.PenteY + plate.OrigineY) / q;
                v.X = raide.PenteX * v.Y + raide.OrigineX;
            }
        }
    }
    return v;
}

} // namespace

int32_t LisserContour(std::vector<PointFichier> &points, float tolerance, int lissage,
                      const std::function<void()> &varianceNulle)
{
    if (points.size() < 4)
        return int32_t(points.size());
    const size_t N = points.size() - 1;
    const float t2 = tolerance * tolerance;
    // With a tolerance of 1.9, a lissage of 10 allows a sum of 3.61, and 100 allows 36.1.
    const float budget = float(double(lissage) / 10.0 * double(t2));

    std::vector<SegmentAjuste> segments;
    size_t d = 0;
    do {
        // Even when this first chord fails, the run keeps P(d) and P(d + 1), so d advances by at
        // least one and the loop ends.
        size_t g = 2;
        for (;;) {
            float somme = 0.0f;
            size_t acceptes = 0;
            const PointFichier &a = points[d], &b = points[d + g];
            for (size_t k = 1; k < g; ++k) {
                const float e = EcartCorde(a, b, points[d + k], t2);
                if (e > t2)
                    break;
                somme += e;
                if (somme > budget)
                    break;
                ++acceptes;
            }
            if (acceptes == g - 1 && d + g + 1 <= N)
                ++g;
            else
                break;
        }
        segments.push_back(AjusterDroite(points, d, g, varianceNulle));
        d += g - 1;
    } while (d + 2 <= N);

    const size_t K = segments.size();
    // The copy lets i = K pair the last run with the first. A single run meets itself, counts as
    // parallel and gives two equal points.
    segments.push_back(segments.front());
    const float limite = 2.0f * t2;
    points.resize(K + 1);
    for (size_t i = 1; i <= K; ++i) {
        const SegmentAjuste &p = segments[i - 1];
        PointFichier v = Intersection(p, segments[i]);
        const float ey = v.Y - p.YFin, ex = v.X - p.XFin;
        if (ey * ey + ex * ex > limite) {
            v.X = p.XFin;
            v.Y = p.YFin;
        }
        points[i] = v;
    }
    points[0] = points[K];
    return int32_t(K + 1);
}
