#pragma once
// The simulated board plugged in place of the board library, for the window suites: the board,
// its clock as the program's clock, scripted dialogs, the French texts and the built-in
// "(Defaut)" table in force. Helpers write a board memory directly, as another program would.
#include "core/carte_branchee.h"
#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/demarrage.h"
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/model/type_machine.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "virtual_board/include/virtual_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The board library as the program sees it, with faults of its own: the library file missing, a
// board reporting itself absent for a while, and a look at the version check.
class CarteEnMemoire : public CarteVirtuelle
{
public:
    using CarteVirtuelle::CarteVirtuelle;
    std::optional<int32_t> Vexlor_Dll_Version() override
    {
        if (avantVersion)
            avantVersion();
        if (absente)
            return std::nullopt;
        return CarteVirtuelle::Vexlor_Dll_Version();
    }
    int32_t Vexlor_IsConnected() override
    {
        if (absentePendant > 0) {
            --absentePendant;
            return 0;
        }
        return absente ? 0 : CarteVirtuelle::Vexlor_IsConnected();
    }
    int32_t Vexlor_Send(uint8_t *Tampon, int32_t &Parametre) override
    {
        if (absentePendant > 0) {
            --absentePendant;
            return -200;
        }
        if (absente)
            return StatutBibliothequeAbsente;
        return CarteVirtuelle::Vexlor_Send(Tampon, Parametre);
    }

    bool absente = false; // the library file is missing
    // A board that reports itself absent for this many calls (a USB glitch, a cable pulled and
    // put back): IsConnected 0, Send -200; then back.
    int absentePendant = 0;
    std::function<void()> avantVersion; // sees the version check
};

class CarteEnMemoireTest : public ::testing::Test, public CarteBranchee<CarteEnMemoire>
{
public:
    void SetUp() override
    {
        ASSERT_EQ(MettreTableDefautEnService(), ChargementReussi);
        ReinitialiserEtatDemarrage();
    }
    void TearDown() override
    {
        BaisserDrapeauxArret();
        TableMachineCourante = TableMachine{};
    }

    // Writes the header of `table` into board memory m (T 4), under the name given.
    void EcrireMemoire(int m, TableMachine table, const QString &nom)
    {
        table.Nom = nom;
        const std::optional<ImageTableInterpolateur> image = CalculerImageTable(table);
        ASSERT_TRUE(image);
        const std::optional<EnteteTable> entete = ConstruireEnteteTable(*image);
        ASSERT_TRUE(entete);
        uint8_t tampon[TailleTamponInterpolateur] = {0, 'T', 4, static_cast<uint8_t>(m)};
        std::memcpy(tampon + 4, entete->data(), entete->size());
        ASSERT_EQ(carte.send(tampon), 1);
    }

    // The table in force with one board field changed.
    static TableMachine TableAutresChamps()
    {
        TableMachine autre = TableMachineCourante;
        autre.PenteAcceleration = static_cast<uint8_t>(autre.PenteAcceleration + 1);
        return autre;
    }

    int BoitesEchec() const
    {
        int n = 0;
        for (const platform::MessageRequest &m : dialogues.messages())
            n += m.text.contains(QStringLiteral("Procédure de l'erreur")) ? 1 : 0;
        return n;
    }
};
