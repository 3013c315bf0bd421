#pragma once
// A cut prepared on the built-in "(Defaut)" table with the simulated board plugged in on its
// manual clock: the board and program helpers shared by the run, stop and wire-procedure tests.
#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/demarrage.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "cutting/model/curseurs.h"
#include "cutting/model/decoupe.h"
#include "cutting/model/execution_decoupe.h"
#include "cutting/model/procedures_fil.h"
#include "tests/core/carte_branchee.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Home (0, 0), then 10 mm right, up, left and down (2 s each at 5 mm/s, without ramp).
inline Sequence TrajetCarre(float vitesse)
{
    Sequence trajet;
    for (const auto &[x, y] : std::initializer_list<std::pair<float, float>>{
             {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) {
        PointSequence p;
        p.X = x;
        p.Y = y;
        p.Vitesse = vitesse;
        trajet.Points.push_back(p);
    }
    return trajet;
}

// The switch loops of the table in force wired on the board (memory 0 rewritten and active),
// the rest position 15 mm from the switches; the board's log emptied.
inline void ActiverInterrupteursTable(vexlor_sim::VirtualBoard &carte,
                                      bool origineAutomatique = true)
{
    TableMachineCourante.SwitchsActifs = true;
    TableMachineCourante.OrigineAutomatique = origineAutomatique;
    for (int axe = 1; axe <= 4; ++axe)
        TableMachineCourante.MmToOrigine[axe] = 15; // the rest position
    ASSERT_TRUE(PreparerTableInterpolateur());
    ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(0));
    carte.clearLog();
}

class CoupeMachineTest : public ::testing::Test, public CarteBranchee<>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(MettreTableDefautEnService(), ChargementReussi);
        CalculTableDiviseursVitesse();
        ViderTamponEnvoi();
        InterfaceDetectee = CorrespondanceTable = true;
        ChauffeCourante = 50;
        ChangementChauffeDemande = false;
        ArretManuel = ChangementDirectionManuel = false;
        services.RafraichirLien = [] {};
        services.Suivre = [this](const SuiviDecoupe &s) { suivis.push_back(s); };
    }
    void TearDown() override
    {
        TableMachineCourante = TableMachine{};
        BaisserDrapeauxArret();
        TrajetDecoupe = Sequence{};
        SalvesDecoupe.clear();
        TrajetPasDecoupe = TrajetPas{};
    }

    // The square cut of the examples, one second of heat-up.
    void PreparerCarre(float vitesse = 5)
    {
        TrajetDecoupe = TrajetCarre(vitesse);
        ASSERT_GE(PreparerDecoupe(TrajetDecoupe, 1, 50), 0.0f);
    }

    void ActiverInterrupteurs(bool origineAutomatique = true)
    {
        ActiverInterrupteursTable(carte, origineAutomatique);
    }

    // Every end of a machine action: the wire cold, nothing moving, the program cleared.
    void AttendreMachineSure(const char *cas)
    {
        const vexlor_sim::BoardState etat = carte.state();
        EXPECT_FALSE(etat.heatOn) << cas << ": the wire is still heated";
        EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle) << cas << ": program not cleared";
    }

    // Messages of the table shown, in order.
    std::vector<int> Messages() const
    {
        std::vector<int> numeros;
        for (const platform::MessageRequest &m : dialogues.messages())
            numeros.push_back(m.number);
        return numeros;
    }

    // Board position in steps of the element k of the prepared path.
    std::array<int32_t, 4> Element(int k) const
    {
        const PointPas &a = TrajetPasDecoupe.Cote1[std::size_t(k)];
        const PointPas &b = TrajetPasDecoupe.Cote2[std::size_t(k)];
        return {a.PasX, a.PasY, b.PasX, b.PasY};
    }

    ServicesMachine services;
    std::vector<SuiviDecoupe> suivis;
};
