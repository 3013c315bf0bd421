#include "core/model/sequences.h"

#include <algorithm>
#include <cmath>

bool CalculerEncombrementSequence(Sequence &s)
{
    if (s.Points.empty()) {
        s.Xmin = s.Xmax = s.Ymin = s.Ymax = s.Largeur = s.Hauteur = 0.0f;
        return false;
    }
    float xmin = s.Points.front().X;
    float xmax = xmin;
    float ymin = s.Points.front().Y;
    float ymax = ymin;
    for (const PointSequence &p : s.Points) {
        xmin = std::min(xmin, p.X);
        xmax = std::max(xmax, p.X);
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
    }
    s.Xmin = xmin;
    s.Xmax = xmax;
    s.Ymin = ymin;
    s.Ymax = ymax;
    s.Largeur = std::fabs(xmax - xmin);
    s.Hauteur = std::fabs(ymax - ymin);
    return true;
}

void InverserSensSequence(Sequence &s)
{
    std::reverse(s.Points.begin(), s.Points.end());
}

void InverserOrdreSequencesSelectionnees(std::vector<Sequence> &chaine)
{
    auto debut = chaine.begin();
    while (debut != chaine.end()) {
        debut = std::find_if(debut, chaine.end(),
                             [](const Sequence &s) { return s.EstSelectionnee(); });
        const auto fin = std::find_if(debut, chaine.end(),
                                      [](const Sequence &s) { return !s.EstSelectionnee(); });
        std::reverse(debut, fin);
        debut = fin;
    }
}

int32_t TrouverSequenceSousPoint(const std::vector<Sequence> &chaine, float x, float y)
{
    constexpr float MargeLigne = 4.0f; // mm each side of a box without extent
    for (std::size_t i = 0; i < chaine.size(); ++i) {
        const Sequence &s = chaine[i];
        const float margeX = s.Xmin == s.Xmax ? MargeLigne : 0.0f;
        const float margeY = s.Ymin == s.Ymax ? MargeLigne : 0.0f;
        if (s.Xmin - margeX <= x && x <= s.Xmax + margeX && s.Ymin - margeY <= y &&
            y <= s.Ymax + margeY) {
            return static_cast<int32_t>(i + 1);
        }
    }
    return 0;
}

namespace {

// Squared distance (mm², rounded to float) from q to the chord a-e, the chord given by its
// components dx, dy and squared length g. A chord not longer than the tolerance (g <= t2) is
// treated as its anchor alone.
inline float DistanceCorde2(const PointFichier &a, const PointFichier &q, float dx, float dy,
                            float g, float t2)
{
    if (g > t2) {
        float u = ((q.X - a.X) * dx + (q.Y - a.Y) * dy) / g;
        u = std::clamp(u, 0.0f, 1.0f);
        const double ex = double(a.X) + double(u) * double(dx) - double(q.X);
        const double ey = double(a.Y) + double(u) * double(dy) - double(q.Y);
        return static_cast<float>(ex * ex + ey * ey);
    }
    const double ex = double(q.X) - double(a.X);
    const double ey = double(q.Y) - double(a.Y);
    return static_cast<float>(ex * ex + ey * ey);
}

// True when every point strictly between a and e lies within the corridor (d2 <= t2).
bool CordePasse(const std::vector<PointFichier> &p, std::size_t a, std::size_t e, float t2)
{
    const float dx = p[e].X - p[a].X;
    const float dy = p[e].Y - p[a].Y;
    const float g = dx * dx + dy * dy;
    for (std::size_t q = a + 1; q < e; ++q) {
        if (DistanceCorde2(p[a], p[q], dx, dy, g, t2) > t2) {
            return false;
        }
    }
    return true;
}

} // namespace

// How it works: from an anchor a, the chord to a + s + 1 is grown one point at a time while all
// the points it spans stay in the corridor. When a chord fails, the end of the last chord that
// passed is kept and becomes the next anchor. Kept records are written at index k, never above
// the current anchor, so the array is compacted in place.
int32_t SimplifierPoints(std::vector<PointFichier> &points, float tolerance)
{
    const std::size_t n = points.size();
    if (n < 4) {
        return static_cast<int32_t>(n);
    }
    const std::size_t u = n - 1;
    const float t2 = tolerance * tolerance;
    std::size_t k = 1;
    std::size_t a = 0;
    do {
        std::size_t s = 1;
        bool echec = false;
        for (;;) {
            const std::size_t e = a + s + 1;
            echec = !CordePasse(points, a, e, t2);
            if (echec || e + 1 > u) {
                break;
            }
            ++s;
        }
        a += s;
        if (echec) {
            points[k++] = points[a];
        }
    } while (a + 2 <= u);
    points[k] = points[u];
    points.resize(k + 1);
    return static_cast<int32_t>(k + 1);
}

bool ReechantillonnerPolyligne(std::vector<PointXY> &points, float pas)
{
    constexpr double PointsMaximum = 50.0e6;
    const std::size_t n = points.size();
    if (n < 2 || !(pas > 0.0f) || !std::isfinite(pas)) {
        return false;
    }
    // Cumulative lengths: cumul[i] is the length of the polyline up to points[i].
    std::vector<float> longueurs(n - 1);
    std::vector<float> cumul(n);
    cumul[0] = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float dx = points[i + 1].X - points[i].X;
        const float dy = points[i + 1].Y - points[i].Y;
        longueurs[i] = std::sqrt(dx * dx + dy * dy);
        cumul[i + 1] = cumul[i] + longueurs[i];
    }
    const float total = cumul[n - 1];
    if (!std::isfinite(total) || double(total) / double(pas) > PointsMaximum) {
        return false;
    }
    std::vector<PointXY> resultat;
    resultat.reserve(static_cast<std::size_t>(double(total) / double(pas)) + 2);
    std::size_t b = 0; // segment of the previous target: targets only grow
    for (std::size_t j = 0;; ++j) {
        const float d = pas * static_cast<float>(j);
        if (d > total) {
            break;
        }
        if (d == total) {
            b = n - 2;
        } else {
            std::size_t c = n - 1;
            while (c - b != 1) {
                const std::size_t m = (b + c) / 2;
                if (d >= cumul[m]) {
                    b = m;
                } else {
                    c = m;
                }
            }
        }
        if (longueurs[b] == 0.0f) {
            resultat.push_back(points[b + 1]); // end of a zero-length last segment
            continue;
        }
        // Interpolated in double and stored to float, so that a target on a round position
        // of a segment gives that position exactly (30 on a 50 mm segment from 0 is 30.0).
        const double f = (double(d) - double(cumul[b])) / double(longueurs[b]);
        const PointXY &p = points[b];
        const PointXY &q = points[b + 1];
        resultat.push_back({static_cast<float>(p.X + f * (double(q.X) - double(p.X))),
                            static_cast<float>(p.Y + f * (double(q.Y) - double(p.Y)))});
    }
    points = std::move(resultat);
    return true;
}
