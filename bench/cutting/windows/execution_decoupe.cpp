// The program's own time per streaming round of a 100,000-salvo cut run from the main window
// offscreen against the simulated board: event pump, one exchange, the follow-up (salvo number,
// position, remaining time) and the wire drawn live on the cut view. And one frame of the
// simulation: the temporary layer cleared and the disc drawn.
#include "bench/banc_fenetre.h"
#include "core/model/demarrage.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "cutting/model/decoupe.h"
#include "cutting/model/simulation.h"
#include "cutting/windows/onglet_decoupe.h"
#include "cutting/windows/pilotage_machine.h"
#include "main_window/windows/fenetre_principale.h"
#include "texts/model/textes.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

class PompeComptee : public platform::EventPump
{
public:
    void processEvents() override { ++tours; }
    int64_t tours = 0;
};

// A zigzag of n moves of 0.1 mm at 5 mm/s (1,000 ticks each).
Sequence Zigzag(int n)
{
    Sequence s;
    s.Points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        PointSequence p;
        p.X = 10.0f + 0.1f * float(i % 2000) + ((i / 2000) % 2 ? 0.0f : 0.05f);
        p.Y = 10.0f + 0.002f * float(i);
        p.Vitesse = 5;
        s.Points.push_back(p);
    }
    return s;
}

frmTarvelo &FenetreBanc()
{
    ChargerLangueFrancais();
    CreerDossiersEtFichierIni();
    LireParametresIni();
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("bench"));
    ConnecterVueDecoupe();
    frmTarvelo &fenetre = FenetrePrincipale();
    fenetre.resize(1280, 800);
    fenetre.show();
    fenetre.Activate();
    InterfaceDetectee = CorrespondanceTable = true;
    return fenetre;
}

void TourDeStreaming(benchmark::State &state)
{
    Banc banc;
    frmTarvelo &fenetre = FenetreBanc();
    // Each round lets 20 ms of board time pass: about one salvo of the cut per round.
    HorlogeCarte horloge(banc.carte, 20000);
    PompeComptee pompe;
    platform::ScopedTime temps(horloge, pompe);
    banc.carte.setCapacity(64);
    for (auto _ : state) {
        state.PauseTiming();
        TrajetDecoupe = Zigzag(int(state.range(0)));
        PreparerDecoupe(TrajetDecoupe, 1, 50);
        fenetre.Decoupe().AffichageCadreDecoupe(0);
        fenetre.pctValidationDecoupe->show();
        pompe.tours = 0;
        banc.carte.reset();
        banc.carte.setCapacity(64);
        state.ResumeTiming();
        QElapsedTimer chrono;
        chrono.start();
        fenetre.Pilotage().cmdLancerLaDecoupe_Click();
        const double us = double(chrono.nsecsElapsed()) / 1000.0;
        state.counters["tours"] = double(pompe.tours);
        state.counters["us_par_tour"] = us / double(std::max<int64_t>(1, pompe.tours));
        if (fenetre.Pilotage().DerniereFin() != FinExecution::Terminee)
            state.SkipWithError("the cut did not run to its end");
    }
    DetruireFenetrePrincipale();
    CrochetsFenetre() = CrochetsFenetrePrincipale{};
}

BENCHMARK(TourDeStreaming)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the simulation on a route of a million points.
void ImageDeSimulation(benchmark::State &state)
{
    Banc banc;
    frmTarvelo &fenetre = FenetreBanc();
    PointsSimulation.resize(1000000);
    for (std::size_t k = 0; k < PointsSimulation.size(); ++k)
        PointsSimulation[k] = {float(k % 900), float(k % 400)};
    IndexPointSimulation = 1;
    for (auto _ : state) {
        fenetre.Pilotage().TimerFilm_Timer();
        if (IndexPointSimulation >= int32_t(PointsSimulation.size()))
            IndexPointSimulation = 1;
    }
    PointsSimulation.clear();
    DetruireFenetrePrincipale();
    CrochetsFenetre() = CrochetsFenetrePrincipale{};
}
BENCHMARK(ImageDeSimulation)->Unit(benchmark::kMicrosecond);

} // namespace
