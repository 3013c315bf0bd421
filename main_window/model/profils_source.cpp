/*
 * Holds the profiles shared with the preview and takes candidate profiles through mirroring,
 * orientation, simplification and installation. PreparerProfilsSource simplifies its own list
 * first and then replaces the shared ones together, so they are not touched while candidates are
 * still changing. The display list starts as a copy of the source list, and the hover values
 * restart with it.
 */
#include "main_window/model/profils_source.h"

#include "core/model/demarrage.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::vector<Sequence> SequencesSource;
std::vector<Sequence> SequencesAffichage;
std::vector<PointFichier> PointsTravail;
float ToleranceSimplification = 0.0f;
int32_t SequenceSourceSurvolee = 0;
int32_t NbSequencesSousPointeur = 0;
int16_t MargeAffichage = 8;
QString CheminFichierArbre;
bool ProjetEnregistre = false;

void MiroirProfilSource(Sequence &profil)
{
    // Needs an up-to-date box. With a box from 10 to 30 the sum is 40 and a point at 12 goes to
    // 28; the limits stay the same, so the box is not computed again.
    const double somme = double(profil.Xmin) + double(profil.Xmax);
    for (PointSequence &p : profil.Points) {
        p.X = static_cast<float>(somme - double(p.X));
    }
}

void OrienterProfilSource(Sequence &profil)
{
    std::vector<PointSequence> &pts = profil.Points;
    const std::size_t n = pts.size();
    if (n < 2) {
        return;
    }
    const bool ferme = std::fabs(pts[n - 1].X - pts[0].X) < ToleranceFermetureProfil &&
                       std::fabs(pts[n - 1].Y - pts[0].Y) < ToleranceFermetureProfil;
    if (ferme) {
        // The first of equal minima wins: only a strictly smaller X replaces the candidate.
        std::size_t k = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (pts[i].X < pts[k].X) {
                k = i;
            }
        }
        // Closing is tested with a tolerance, so the last point may have a slightly smaller X than
        // the first. It is about to be removed, and the first point takes its place.
        if (k == n - 1) {
            k = 0;
        }
        // Drop the closing point, start the ring at k, close it again on the new first point.
        pts.pop_back();
        // With X values 5, 2, 8, 5 and k = 1, the ring is 5, 2, 8 here, turns into 2, 8, 5 and
        // closes as 2, 8, 5, 2.
        std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(k), pts.end());
        pts.push_back(pts.front());
    }
    // An open profile skips the rotation and gets only this step and the new box.
    InverserSensSequence(profil);
    CalculerEncombrementSequence(profil);
}

float SimplifierProfilsSource(std::vector<Sequence> &profils)
{
    // Returned unchanged when no profile has a point; otherwise the result is the tolerance of the
    // last profile handled.
    float tolerance = ToleranceSimplification;
    std::vector<PointFichier> travail;
    for (Sequence &profil : profils) {
        if (profil.Points.empty()) {
            continue;
        }
        // The tolerance below is taken from the box, so the box must match the points first.
        CalculerEncombrementSequence(profil);
        travail.assign(profil.Points.size(), PointFichier{});
        for (std::size_t i = 0; i < profil.Points.size(); ++i) {
            travail[i].X = profil.Points[i].X;
            travail[i].Y = profil.Points[i].Y;
        }
        tolerance = std::max(profil.Largeur, profil.Hauteur) / CoeffNett;
        SimplifierPoints(travail, tolerance);
        profil.Points.assign(travail.size(), PointSequence{});
        for (std::size_t i = 0; i < travail.size(); ++i) {
            profil.Points[i].X = travail[i].X;
            profil.Points[i].Y = travail[i].Y;
        }
        // Two equal points are one point: the preview draws it as a cross.
        if (profil.Points.size() == 2 && profil.Points[0].X == profil.Points[1].X &&
            profil.Points[0].Y == profil.Points[1].Y) {
            profil.Points.pop_back();
        }
        // Dropped points may have been on the edge of the box.
        CalculerEncombrementSequence(profil);
    }
    std::erase_if(profils, [](const Sequence &s) { return s.Points.empty(); });
    return tolerance;
}

void RemplacerProfilsSource(std::vector<Sequence> profils, float tolerance)
{
    std::erase_if(profils, [](const Sequence &s) { return s.Points.empty(); });
    for (Sequence &s : profils) {
        s.Etat = 0;
    }
    SequencesSource = std::move(profils);
    // Copied after Etat is reset, so both lists start out identical.
    SequencesAffichage = SequencesSource;
    ToleranceSimplification = tolerance;
    PointsTravail.clear();
    SequenceSourceSurvolee = 0;
    NbSequencesSousPointeur = 0;
}

void PreparerProfilsSource(std::vector<Sequence> profils)
{
    // Works in place, so it must run before the list is moved away. Drawing profiles were already
    // simplified when split and pass through again here, a .dat airfoil now at its 100 mm chord.
    const float tolerance = SimplifierProfilsSource(profils);
    RemplacerProfilsSource(std::move(profils), tolerance);
}
