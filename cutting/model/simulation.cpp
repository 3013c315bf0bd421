/*
 * Joins the three paths into one polyline kept in a global, then hands it out point by point
 * through a shared index that each build rewinds.
 */
#include "cutting/model/simulation.h"

std::vector<PointXY> PointsSimulation;
int32_t IndexPointSimulation = 0;
bool SimulationEnCours = false;
bool DessinPersistantDecoupe = false;
float CompteurClignotement = 0;

bool ConstruirePointsSimulation(const Sequence &entree, const Sequence &assemblee,
                                const Sequence &sortie)
{
    PointsSimulation.clear();
    PointsSimulation.reserve(entree.Points.size() + assemblee.Points.size() + sortie.Points.size());
    for (const PointSequence &p : entree.Points) {
        PointsSimulation.push_back({p.X, p.Y});
    }
    for (const Sequence *suite : {&assemblee, &sortie}) {
        // Starting at 1 drops the joint point: paths of 3, 4 and 3 points give 3 + 3 + 2 = 8
        // before resampling.
        for (std::size_t k = 1; k < suite->Points.size(); ++k) {
            PointsSimulation.push_back({suite->Points[k].X, suite->Points[k].Y});
        }
    }
    IndexPointSimulation = 1;
    if (PointsSimulation.empty() || !ReechantillonnerPolyligne(PointsSimulation, PasSimulation)) {
        PointsSimulation.clear();
        return false;
    }
    return true;
}

std::optional<ImageSimulation> ImageSuivanteSimulation()
{
    const int32_t nombre = int32_t(PointsSimulation.size());
    // The initial index 0 is refused too; with 5 points, the fifth call sets Derniere and leaves
    // 6, which stops later calls until a rebuild.
    if (IndexPointSimulation < 1 || IndexPointSimulation > nombre) {
        return std::nullopt;
    }
    ImageSimulation image;
    image.Point = PointsSimulation[std::size_t(IndexPointSimulation - 1)];
    image.Derniere = IndexPointSimulation == nombre;
    ++IndexPointSimulation;
    return image;
}
