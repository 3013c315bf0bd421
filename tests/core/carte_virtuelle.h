#pragma once
// A fixture that sets up what every exchange test needs: the simulated board plugged in, the
// built-in "(Defaut)" table in force with its board image and ramp periods, the French texts,
// scripted dialogs, and the board's own clock as the program's clock (a pause in a loop lets board
// time pass), with a scripted event pump.
#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "tests/core/carte_branchee.h"
#include "texts/model/textes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

class EchangesCarteTest : public ::testing::Test, public CarteBranchee<>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(MettreTableDefautEnService(), ChargementReussi);
        CalculTableDiviseursVitesse();
        ViderTamponEnvoi();
        StatutEnvoi = 0;
    }
    void TearDown() override
    {
        TableMachineCourante = TableMachine{};
        BaisserDrapeauxArret();
    }

    QStringList Textes() const
    {
        QStringList textes;
        for (const platform::MessageRequest &m : dialogues.messages()) {
            textes << m.text;
        }
        return textes;
    }
    // The send-failure box text for a status and a procedure.
    static QString BoiteEchec(int32_t statut, const char *procedure)
    {
        return TexteErreurInterpolateur(statut) + QStringLiteral("\r\n") + MessagesLangue.Texte(6) +
               QStringLiteral("\r\nProcédure de l'erreur : ") + QLatin1String(procedure);
    }
};
