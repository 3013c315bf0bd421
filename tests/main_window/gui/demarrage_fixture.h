#pragma once
// Fixture of the tests that run the program's start-up: a fresh work area and hooks, no main
// window or splash loaded yet, the default machine table; the window texts' hook that the
// start-up installs is taken away afterwards.
#include "main_window/gui/fenetre_test.h"
#include "texts/model/textes.h"

class DemarrageFenetresTest : public FenetreTest
{
public:
    void SetUp() override
    {
        CarteEnMemoireTest::SetUp();
        ZoneTravailProgramme() = ZoneTravail{};
        CrochetsFenetre() = CrochetsFenetrePrincipale{};
        DefinirFinProgramme([this] { ++finsProgramme; });
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        TableMachineCourante = TableMachine{};
    }

    void TearDown() override
    {
        DefinirCrochetTextesFenetres({});
        FenetreTest::TearDown();
    }
};
