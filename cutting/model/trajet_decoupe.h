#pragma once
// The cut path: the chain of placed profiles joined into one path, simplified and clipped to the
// working area of the machine, and the entry and exit paths shown with it on the cut tab.
//
// Conventions: mm in the machine frame, X to the right, Y upwards; the wire's home is (0, 0), or
// (0, CourseY) when the origin is at the top. Points of a Sequence are 0-based in storage: "the
// first point" is Points[0]. Every loop counts with 32-bit or wider indexes, so paths of any
// length are handled.
#include "core/model/mesures_machine.h"
#include "core/model/sequences.h"

#include <QString>

#include <cstdint>
#include <vector>

// Block standing on the plate from X = MargeOrigineBloc to MargeOrigineBloc + X, Y = 0 to Y (mm).
struct DimensionsBloc
{
    float X = 0;
    float Y = 0;
};

// The working area: MargeOrigineBloc <= X <= CourseX and MargeFilPlateau <= Y <= CourseY, border
// lines inside. Border codes of the points the clipping inserts: 1 left, 2 top, 3 right, 4 bottom.
struct ZoneUtile
{
    float Gauche = 0;
    float Bas = 0;
    float Droite = 0;
    float Haut = 0;

    bool Contient(float x, float y) const
    {
        return Gauche <= x && x <= Droite && Bas <= y && y <= Haut;
    }
};
ZoneUtile ZoneUtileMachine(const MesuresMachine &machine);

inline constexpr int16_t BordGauche = 1;
inline constexpr int16_t BordHaut = 2;
inline constexpr int16_t BordDroit = 3;
inline constexpr int16_t BordBas = 4;

// The wire's home for that machine.
PointXY PositionOrigineFil(const MesuresMachine &machine);

struct ResultatAssemblage
{
    Sequence Assemblee;                // box fields valid; CodeBord, Vitesse, Rapide zero
    float ToleranceSimplification = 0; // mm, the larger side of the path / CoeffNett
};

// Joins the profiles end to end in chain order (the move from one profile's last point to the
// next one's first point is an ordinary segment), then simplifies the whole joined path with a
// tolerance of its larger side divided by CoeffNett (> 0). Only X and Y of the points are kept.
// An empty chain, or one whose profiles hold no point, gives a path without points.
ResultatAssemblage AssemblageSequencesTransfPourDecoupe(const std::vector<Sequence> &chaine,
                                                        float CoeffNett);

// Clips the path to the working area, in place, in three passes:
//   1. crossings: for the left, right, bottom and top border in this order, every segment that
//      crosses the border strictly inside both gets a point inserted at the crossing, with the
//      border's code and the other fields of the point that follows it (its coordinate across
//      the border is the border's value exactly);
//   2. every point outside the area is deleted;
//   3. corners: between two consecutive points whose codes are adjacent borders (1-2, 2-3, 3-4,
//      4-1, either order) the corner of those borders is inserted, a copy of the following point
//      moved there; a corner that coincides with either point of its pair is not inserted (a path
//      clipped before holds its corners already).
// No tolerance anywhere: comparisons are exact. The box fields are not recomputed. Returns true
// when at least one point was deleted (the overrun the caller reports). Paths of fewer than two
// points, and paths that end with fewer than two points or none, are handled: the caller checks
// what is left.
bool TronquerTrajetZoneUtile(Sequence &trajet, const ZoneUtile &zone);

// Entry and exit styles, the index of the option chosen on the cut tab: 0 along the left edge of
// the travel, 1 from above, 2 round the right-hand side of the block.
inline constexpr int StyleBordGauche = 0;
inline constexpr int StyleParDessus = 1;
inline constexpr int StyleCoteDroit = 2;

// The displayed entry path: from the home to F, the first point of the cut path, in the given
// style. Points carry X and Y only. With H the home, Yh = BlocY + MargeFilBloc (not limited) and
// Xd = BlocX + MargeOrigineBloc + MargeFilBloc limited to CourseX:
//   home at the bottom   0: H, (0, F.y), F           1: H, (0, Yh), (F.x, Yh), F
//                        2: H, (0, Yh), (Xd, Yh), (Xd, F.y), F
//   home at the top      0: H, (0, F.y), F           1: H, (F.x, CourseY), F
//                        2: H, (Xd, CourseY), (Xd, F.y), F
// A style outside 0..2 gives a path without points.
Sequence CreationTrajetEntree(int style, PointXY F, const MesuresMachine &machine,
                              DimensionsBloc bloc);
// The displayed exit path: the entry path of the same style with L (the last point of the cut
// path) for F, run backwards.
Sequence CreationTrajetSortie(int style, PointXY L, const MesuresMachine &machine,
                              DimensionsBloc bloc);

// Both displayed paths for the cut path: empty when the cut path has no point (there is nothing
// to enter), otherwise from its first and last points.
struct TrajetsEntreeSortie
{
    Sequence Entree;
    Sequence Sortie;
};
TrajetsEntreeSortie CreationTrajetsEntreeSortie(const Sequence &assemblee, int styleEntree,
                                                int styleSortie, const MesuresMachine &machine,
                                                DimensionsBloc bloc);

// First and last point of a path with at least one point.
PointXY PremierPoint(const Sequence &s);
PointXY DernierPoint(const Sequence &s);
