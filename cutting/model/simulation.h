#pragma once
// The simulation of the wire's path: the route of the entry path, the cut path and the exit path
// resampled every 2 mm, and the frames that show a disc running along it (one point per frame).
// Nothing is sent to the board.
#include "core/model/sequences.h"

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr float PasSimulation = 2.0f;   // mm between two frames
inline constexpr int PeriodeFilmMs = 20;       // one frame every 20 ms
inline constexpr float DepartClignotement = 4; // the warning blinks twice, 500 ms apart
inline constexpr float FinClignotement = 6;

// Program-wide state of the simulation.
extern std::vector<PointXY> PointsSimulation; // the points the disc visits, in order
extern int32_t IndexPointSimulation;          // 1-based number of the next point to draw
extern bool SimulationEnCours;
extern bool DessinPersistantDecoupe; // the preview is drawn into the persistent image
extern float CompteurClignotement;

// The route: every point of the entry path, then the cut path and the exit path each from its
// second point (their first point is the one copied just before), resampled every 2 mm. False,
// with an empty route, when there is nothing to run along.
bool ConstruirePointsSimulation(const Sequence &entree, const Sequence &assemblee,
                                const Sequence &sortie);

// One frame: the point to draw (the current one) and whether it is the last.
struct ImageSimulation
{
    PointXY Point;
    bool Derniere = false;
};
// The frame of IndexPointSimulation, advancing the index; nothing when the route is empty or
// already run.
std::optional<ImageSimulation> ImageSuivanteSimulation();
