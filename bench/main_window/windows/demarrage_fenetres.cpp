// Start-up to the main window shown, without the splash's minimum wait (the clock is the
// board's, so the 2.5 s pass at once), and one layout pass of the main window on resize.
#include "bench/banc_fenetre.h"
#include "core/model/demarrage.h"
#include "core/model/interpolateur.h"
#include "core/model/type_machine.h"
#include "core/windows/ecran_accueil.h"
#include "main_window/windows/demarrage_programme.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "platform/core/single_instance.h"
#include "texts/model/textes.h"
#include "virtual_board/include/virtual_board.h"
#include "work_area/model/zone_travail.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each pass replays a whole start. What the previous pass left is cleared with the clock paused,
// so that DemarrerProgramme again finds no window, no splash, a new work area and a reset board.
void DemarrageJusquALaFenetre(benchmark::State &state)
{
    Banc banc;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        ZoneTravailProgramme() = ZoneTravail{};
        banc.carte.reset();
        // A new lock name for each pass (bench-0.lock, bench-1.lock, ...) keeps one start from
        // meeting the lock of another. The object lives until the end of the pass, so its
        // destruction is timed.
        platform::SingleInstance instance(QStringLiteral("bench-%1.lock").arg(n++),
                                          banc.maison.path());
        state.ResumeTiming();
        const bool montree = DemarrerProgramme(instance);
        benchmark::DoNotOptimize(montree);
        if (!montree || !FenetrePrincipale().isVisible())
            state.SkipWithError("the main window was not shown");
    }
    // The hook is emptied before the windows go, and all of it happens while banc still exists.
    DefinirCrochetTextesFenetres({});
    DetruireFenetrePrincipale();
    DetruireEcranAccueil();
}
BENCHMARK(DemarrageJusquALaFenetre)->Unit(benchmark::kMillisecond);

void DispositionAuRedimensionnement(benchmark::State &state)
{
    Banc banc;
    // DemarrerProgramme does not run in this benchmark, so the language and the machine type are
    // loaded by hand before the window is first requested.
    ChargerLangueFrancais();
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("bench"));
    frmTarvelo &fenetre = FenetrePrincipale();
    fenetre.resize(1280, 800);
    fenetre.show();
    bool grande = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Alternates between 1280 x 800 and 1024 x 700, so that from the second pass on the layout
        // always has a new size to work with.
        grande = !grande;
        fenetre.resize(grande ? 1280 : 1024, grande ? 800 : 700);
        // Delivers the events posted by the resize while the clock is paused, which leaves only
        // the direct layout call below in the time.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        fenetre.DisposerControlesFenetre();
    }
    DetruireFenetrePrincipale();
}
BENCHMARK(DispositionAuRedimensionnement)->Unit(benchmark::kMicrosecond);

} // namespace
