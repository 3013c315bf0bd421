/*
 * Chains the tracing steps for one picture, then prepares the profiles for three uses: scaling to
 * the machine, file records and drawing on screen. Vectoriser runs threshold, contours and
 * smoothing in turn, gives up at the first step that does not finish, and passes each smoothed
 * polygon to OrienterProfilVectorise. The later functions read the profiles by const reference and
 * return new data, so repeated saves or redraws start from the same pixel values.
 * FacteurEchelleMachine depends on the boxes stored in the profiles, so these must be up to date
 * when it is called.
 */
#include "vectoriser/model/vectorisation.h"

#include "vectoriser/model/contours.h"
#include "vectoriser/model/lissage.h"
#include "vectoriser/model/seuil.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

ResultatVectorisation Interrompue()
{
    return {IssueVectorisation::Interrompue, {}};
}

} // namespace

void OrienterProfilVectorise(Sequence &profil)
{
    std::vector<PointSequence> &p = profil.Points;
    if (p.size() == 2 && p[0].X == p[1].X && p[0].Y == p[1].Y)
        p.resize(1);
    if (p.size() > 1) {
        size_t k = 0;
        // The strict comparison keeps the first of several leftmost points. In a closed list,
        // whose last point repeats the first, the last index is therefore not chosen.
        for (size_t i = 1; i < p.size(); ++i)
            if (p[i].X < p[k].X)
                k = i;
        if (k == p.size() - 1)
            k = 0;
        // The closing repeat goes before the rotation, or it would end up in the middle. With C
        // leftmost, A B C A becomes A B C, then C A B, then C A B C, and C B A C once reversed.
        p.pop_back();
        std::rotate(p.begin(), p.begin() + std::ptrdiff_t(k), p.end());
        p.push_back(p.front());
        InverserSensSequence(profil);
    }
    CalculerEncombrementSequence(profil);
}

ResultatVectorisation Vectoriser(const QImage &image, const ParametresVectorisation &parametres,
                                 SuiviTraitement &suivi, const std::function<void()> &varianceNulle)
{
    try {
        const std::optional<QImage> pixels = LirePixelsImage(image);
        if (!pixels)
            return Interrompue();
        MatriceNoirBlanc matrice;
        if (ConvertirNoirEtBlancMatrice(*pixels, parametres.Seuil, matrice, suivi) !=
            IssueTraitement::Termine)
            return Interrompue();
        std::vector<ContourVecto> contours;
        if (TrouverContours(matrice, parametres.Interieurs, contours, suivi) != IssueTrace::Termine)
            return Interrompue();
        // The matrix has one byte per cell and is not needed after the tracing, so its memory is
        // released before the smoothing allocates.
        matrice = MatriceNoirBlanc{};
        if (contours.empty())
            return {IssueVectorisation::AucunContour, {}};

        ResultatVectorisation resultat{IssueVectorisation::Profils, {}};
        resultat.Profils.resize(contours.size());
        std::vector<PointFichier> travail;
        suivi.Debut(int64_t(contours.size()));
        for (size_t i = 0; i < contours.size(); ++i) {
            std::vector<PointContour> &sommets = contours[i].Points;
            travail.resize(sommets.size());
            for (size_t j = 0; j < sommets.size(); ++j)
                travail[j] = PointFichier{sommets[j].X, sommets[j].Y, {0, 0}, {0, 0}};
            // Swapping with an empty vector gives the contour's memory back at once; clear() would
            // keep the capacity.
            std::vector<PointContour>().swap(sommets);
            // The smoothing works in place: the first m entries of travail are the points kept,
            // and the loop below copies just those.
            const int32_t m =
                LisserContour(travail, ToleranceLissage, parametres.Lissage, varianceNulle);
            Sequence &profil = resultat.Profils[i];
            profil.Points.resize(size_t(m));
            for (int32_t j = 0; j < m; ++j) {
                profil.Points[size_t(j)].X = travail[size_t(j)].X;
                profil.Points[size_t(j)].Y = travail[size_t(j)].Y;
            }
            OrienterProfilVectorise(profil);
            if (!suivi.Avancer(int64_t(i + 1)))
                return Interrompue();
        }
        suivi.Fin();
        return resultat;
    } catch (const std::bad_alloc &) {
        // Running out of memory at any step ends like an interruption, and the partly built
        // profiles are destroyed on the way out.
        return Interrompue();
    }
}

float FacteurEchelleMachine(const std::vector<Sequence> &profils, int32_t CourseX, int32_t CourseY)
{
    if (profils.empty())
        return 1.0f;
    float xmin = profils[0].Xmin, xmax = profils[0].Xmax;
    float ymin = profils[0].Ymin, ymax = profils[0].Ymax;
    for (const Sequence &s : profils) {
        xmin = std::min(xmin, s.Xmin);
        xmax = std::max(xmax, s.Xmax);
        ymin = std::min(ymin, s.Ymin);
        ymax = std::max(ymax, s.Ymax);
    }
    const float W = std::fabs(xmax - xmin), H = std::fabs(ymax - ymin);
    const double margeX = double(CourseX - MargeEchelleMachine);
    const double margeY = double(CourseY - MargeEchelleMachine);
    // A flat drawing has no width-to-height ratio, so this case is settled before the division by
    // H.
    if (H == 0.0f)
        return W == 0.0f ? 1.0f : float(margeX / double(W));
    const float r = float(double(W) / double(H));
    const float R = CourseY != 0 ? float(double(CourseX) / double(CourseY)) : 0.0f;
    // A working area relatively wider than the drawing makes height the limit. With travel 1014 x
    // 514 and a 200 x 200 drawing, R is about 1.97 and r is 1, so the factor is (514 - 14) / 200 =
    // 2.5.
    return R >= r ? float(margeY / double(H)) : float(margeX / double(W));
}

std::vector<Sequence> MettreAEchelleMachine(const std::vector<Sequence> &profils, int32_t CourseX,
                                            int32_t CourseY)
{
    const float f = FacteurEchelleMachine(profils, CourseX, CourseY);
    std::vector<Sequence> mm = profils;
    for (Sequence &s : mm) {
        for (PointSequence &p : s.Points) {
            p.X *= f;
            p.Y *= f;
        }
        CalculerEncombrementSequence(s);
    }
    return mm;
}

void CodeProfil(int64_t j, uint16_t code[2])
{
    if (j < 10) {
        code[0] = uint16_t('0' + j);
        code[1] = u' ';
        return;
    }
    // Here the tens digit is written even when it is zero: 107 gives "07" where 7 gives "7 ", and
    // 100 gives "00".
    const int64_t n = j % 100;
    code[0] = uint16_t('0' + n / 10);
    code[1] = uint16_t('0' + n % 10);
}

std::vector<PointFichier> PointsFichierVectorises(const std::vector<Sequence> &profils)
{
    size_t total = 0;
    for (const Sequence &s : profils)
        total += s.Points.size();
    std::vector<PointFichier> points;
    points.reserve(total);
    for (size_t j = 0; j < profils.size(); ++j) {
        PointFichier f{};
        CodeProfil(int64_t(j + 1), f.CodeSequence);
        for (const PointSequence &p : profils[j].Points) {
            f.X = p.X;
            f.Y = p.Y;
            points.push_back(f);
        }
    }
    return points;
}

std::vector<Sequence> ProfilsAffichage(const std::vector<Sequence> &profils, double w, double h,
                                       double marge)
{
    std::vector<Sequence> copie = profils;
    bool premier = true;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (const Sequence &s : profils) {
        for (const PointSequence &p : s.Points) {
            if (premier) {
                xmin = xmax = p.X;
                ymin = ymax = p.Y;
                premier = false;
            }
            xmin = std::min(xmin, p.X);
            xmax = std::max(xmax, p.X);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
    }
    // No profile has a point, so there is no extent to centre or scale.
    if (premier)
        return copie;
    const double cx = (double(xmin) + xmax) / 2, cy = (double(ymin) + ymax) / 2;
    double s = 1;
    if (xmin == xmax && ymin == ymax)
        s = 1;
    else if (xmin == xmax)
        s = (h - 2 * marge) / std::fabs(double(ymax) - ymin);
    else if (ymin == ymax)
        s = (w - 2 * marge) / std::fabs(double(xmax) - xmin);
    else {
        // The smaller scale fits both directions. A 100 x 100 drawing in an 800 x 600 box with
        // margin 10 gives sx = 7.8 and sy = 5.8, so 5.8 is used.
        const float sx = float((w - 2 * marge) / std::fabs(double(xmax) - xmin));
        const float sy = float((h - 2 * marge) / std::fabs(double(ymax) - ymin));
        s = sy > sx ? sx : sy;
    }
    for (Sequence &q : copie) {
        for (PointSequence &p : q.Points) {
            p.X = float((p.X - cx) * s + w / 2);
            p.Y = float((p.Y - cy) * s + h / 2);
        }
        CalculerEncombrementSequence(q);
    }
    return copie;
}
