#include "core/model/sequences.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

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

// Squared distance (mm², rounded to float) from q to the chord from a with components dx, dy
// and squared length g: to the segment, not the line, u being the position of the projection
// along the chord. Used when the chord is longer than the tolerance.
inline float DistanceSegment2(float qx, float qy, float ax, float ay, float dx, float dy, float g)
{
    const float u = std::clamp(((qx - ax) * dx + (qy - ay) * dy) / g, 0.0f, 1.0f);
    const double ex = double(ax) + double(u) * double(dx) - double(qx);
    const double ey = double(ay) + double(u) * double(dy) - double(qy);
    return static_cast<float>(ex * ex + ey * ey);
}

// A chord not longer than the tolerance is taken as its anchor alone.
inline float DistanceAncre2(float qx, float qy, float ax, float ay)
{
    const double ex = double(qx) - double(ax);
    const double ey = double(qy) - double(ay);
    return static_cast<float>(ex * ex + ey * ey);
}

// The 256-bit values below never cross an interface (internal functions only), so the note that
// passing them depends on AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// The corridor test is the hot spot of the simplification (a straight run of n points costs
// about n²/2 distance tests). On processors with AVX it runs eight points at a time with the
// very operations of DistanceSegment2, in the same order, rounded the same way (IEEE, no
// contraction), so both paths give the same bits and the same kept points.
// Four lanes of the double part: (ax + u dx - qx)² + (ay + u dy - qy)², rounded to float.
__attribute__((target("avx"))) inline __m128
Distance4Avx(__m128 u, __m128 qx, __m128 qy, __m256d ax, __m256d ay, __m256d dx, __m256d dy)
{
    const __m256d ud = _mm256_cvtps_pd(u);
    const __m256d ex = _mm256_sub_pd(_mm256_add_pd(ax, _mm256_mul_pd(ud, dx)), _mm256_cvtps_pd(qx));
    const __m256d ey = _mm256_sub_pd(_mm256_add_pd(ay, _mm256_mul_pd(ud, dy)), _mm256_cvtps_pd(qy));
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(ex, ex), _mm256_mul_pd(ey, ey)));
}

__attribute__((target("avx"))) bool SegmentsDansCorridorAvx(const float *xs, const float *ys,
                                                            std::size_t &q, std::size_t fin,
                                                            float ax, float ay, float dx, float dy,
                                                            float g, float t2)
{
    const __m256 vax = _mm256_set1_ps(ax), vay = _mm256_set1_ps(ay);
    const __m256 vdx = _mm256_set1_ps(dx), vdy = _mm256_set1_ps(dy);
    const __m256 vg = _mm256_set1_ps(g), vt2 = _mm256_set1_ps(t2);
    const __m256 zero = _mm256_setzero_ps(), un = _mm256_set1_ps(1.0f);
    const __m256d dax = _mm256_set1_pd(ax), day = _mm256_set1_pd(ay);
    const __m256d ddx = _mm256_set1_pd(dx), ddy = _mm256_set1_pd(dy);
    const auto distance4 = [&](__m128 u, __m128 qx, __m128 qy) {
        return Distance4Avx(u, qx, qy, dax, day, ddx, ddy);
    };
    for (; q + 8 <= fin; q += 8) {
        const __m256 qx = _mm256_loadu_ps(xs + q);
        const __m256 qy = _mm256_loadu_ps(ys + q);
        const __m256 produit = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(qx, vax), vdx),
                                             _mm256_mul_ps(_mm256_sub_ps(qy, vay), vdy));
        __m256 u = _mm256_div_ps(produit, vg);
        // std::clamp(u, 0, 1) to the bit: max(a, b) is a > b ? a : b and min(a, b) is
        // a < b ? a : b, so max(0, u) is u < 0 ? 0 : u (a -0 or a NaN stays) and min(1, u)
        // is 1 < u ? 1 : u.
        u = _mm256_min_ps(un, _mm256_max_ps(zero, u));
        const __m128 d2bas = distance4(_mm256_castps256_ps128(u), _mm256_castps256_ps128(qx),
                                       _mm256_castps256_ps128(qy));
        const __m128 d2haut = distance4(_mm256_extractf128_ps(u, 1), _mm256_extractf128_ps(qx, 1),
                                        _mm256_extractf128_ps(qy, 1));
        const __m256 d2 = _mm256_insertf128_ps(_mm256_castps128_ps256(d2bas), d2haut, 1);
        if (_mm256_movemask_ps(_mm256_cmp_ps(d2, vt2, _CMP_GT_OQ)) != 0) {
            return false;
        }
    }
    return true;
}

bool ProcesseurAvx()
{
    static const bool avx = [] {
        __builtin_cpu_init(); // may run before the library's own start-up code
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

// True when every point debut <= q < fin (coordinates xs, ys) lies in the corridor (d2 <= t2)
// of the chord from (ax, ay) to (ax + dx, ay + dy). Which point fails first does not matter.
bool PointsDansCorridor(const float *xs, const float *ys, std::size_t debut, std::size_t fin,
                        float ax, float ay, float dx, float dy, float t2)
{
    const float g = dx * dx + dy * dy;
    std::size_t q = debut;
    if (g > t2) {
        if (ProcesseurAvx() && !SegmentsDansCorridorAvx(xs, ys, q, fin, ax, ay, dx, dy, g, t2)) {
            return false;
        }
        for (; q < fin; ++q) {
            if (DistanceSegment2(xs[q], ys[q], ax, ay, dx, dy, g) > t2) {
                return false;
            }
        }
        return true;
    }
    for (; q < fin; ++q) {
        if (DistanceAncre2(xs[q], ys[q], ax, ay) > t2) {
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
std::vector<PointFichier> AplatirEnPointsFichier(const std::vector<Sequence> &chaine)
{
    std::size_t total = 0;
    for (const Sequence &s : chaine)
        total += s.Points.size();
    std::vector<PointFichier> points;
    points.reserve(total);
    for (const Sequence &s : chaine) {
        for (const PointSequence &p : s.Points) {
            PointFichier f{};
            f.X = p.X;
            f.Y = p.Y;
            points.push_back(f);
        }
    }
    return points;
}

int32_t SimplifierPoints(std::vector<PointFichier> &points, float tolerance)
{
    const std::size_t n = points.size();
    if (n < 4) {
        return static_cast<int32_t>(n);
    }
    // Coordinates read from a copy: the compaction only writes at indexes not above the current
    // anchor, and every read is at or beyond it, so the copy always matches the records read.
    std::vector<float> xs(n);
    std::vector<float> ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = points[i].X;
        ys[i] = points[i].Y;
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
            echec = !PointsDansCorridor(xs.data(), ys.data(), a + 1, e, xs[a], ys[a], xs[e] - xs[a],
                                        ys[e] - ys[a], t2);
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
