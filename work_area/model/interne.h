#pragma once
// Small helpers shared by the work-area model's sources.
#include "core/model/format.h"
#include "core/model/sequences.h"
#include "texts/model/legendes_zone_travail.h"

#include <QString>

namespace zone {

// Point k (1-based) of a profile.
inline PointSequence &Pt(Sequence &s, int32_t k)
{
    return s.Points[static_cast<size_t>(k - 1)];
}
inline const PointSequence &Pt(const Sequence &s, int32_t k)
{
    return s.Points[static_cast<size_t>(k - 1)];
}
inline PointSequence &Premier(Sequence &s)
{
    return s.Points.front();
}
inline const PointSequence &Premier(const Sequence &s)
{
    return s.Points.front();
}
inline PointSequence &Dernier(Sequence &s)
{
    return s.Points.back();
}
inline const PointSequence &Dernier(const Sequence &s)
{
    return s.Points.back();
}

// Union of the boxes of the selected profiles, starting from the first selected one in chain
// order. False when no profile is selected.
bool BoiteSelectionnees(const std::vector<Sequence> &chaine, float &xmin, float &xmax, float &ymin,
                        float &ymax);

// Numbers shown on screen, with the locale's decimal separator.
QString Fmt(double v, const char *masque);

// A caption of the work area's texts.
QString Legende(const char *LegendesZoneTravail::*texte);

// Status text 5, then the width and the height of the selection (mm).
QString TexteDimensionSelection(float largeur, float hauteur);

constexpr double Pi = 3.14159265358979;

} // namespace zone
