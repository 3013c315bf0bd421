// From a click on the cut button to the validation panel shown, on the main window offscreen,
// for a chain of one 20,000-point profile that the joining keeps whole: material check, offset,
// clipping, approach and return, final path, salvos, information text and the preview drawn.
#include "bench/banc_fenetre.h"
#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "cutting/model/decoupe.h"
#include "cutting/windows/onglet_decoupe.h"
#include "main_window/windows/fenetre_principale.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "work_area/model/zone_travail.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A zigzag across the block, 0.8 mm high: far above the joining's tolerance, so every point stays.
Sequence Zigzag(int n)
{
    Sequence s;
    s.Points.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        PointSequence p;
        p.X = 10.0f + 900.0f * float(i) / float(n);
        p.Y = 200.0f + 150.0f * std::sin(float(i) * 0.0005f) + ((i & 1) ? 0.4f : -0.4f);
        s.Points.push_back(p);
    }
    return s;
}

void DuBoutonAuCadreDeValidation(benchmark::State &state)
{
    Banc banc;
    ChargerLangueFrancais();
    if (!CreerDossiersEtFichierIni()) {
        state.SkipWithError("no settings file");
        return;
    }
    LireParametresIni();
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("bench"));
    ZoneTravail &zone = ZoneTravailProgramme();
    zone = ZoneTravail{};
    zone.BlocX = 920;
    zone.BlocY = 450;
    ConnecterVueDecoupe();
    frmTarvelo &fenetre = FenetrePrincipale();
    fenetre.resize(1280, 800);
    fenetre.show();
    fenetre.Activate();
    // After the window's load, which empties the chain.
    zone.SequencesTransf = {Zigzag(int(state.range(0)))};
    // The material agrees with the values in force: no question stops the click.
    EcrireCleIni(QStringLiteral("Matiere_") + MatiereCourante.Nom, QStringLiteral("ChauffeDecoupe"),
                 FormaterNombre(ChauffeCourante, u"0.0"));
    const ControlesOngletDecoupe &c = fenetre.Decoupe().Controles();
    QTabBar *onglets = fenetre.SSTab1->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
    uikit::selectOption(c.optDecalage[0]); // a kerf to the left: the offset is computed
    for (auto _ : state) {
        QTest::mouseClick(c.cmdDecouper, Qt::LeftButton);
        if (c.pctValidationDecoupe->isHidden()) {
            state.SkipWithError("the validation panel was not shown");
            break;
        }
        state.PauseTiming();
        QTest::mouseClick(c.cmdAnnulerDecoupe, Qt::LeftButton);
        state.ResumeTiming();
    }
    state.counters["points_trajet"] = double(SequenceAssemblee.Points.size());
    DetruireFenetrePrincipale();
    CrochetsFenetre() = CrochetsFenetrePrincipale{};
}
BENCHMARK(DuBoutonAuCadreDeValidation)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
