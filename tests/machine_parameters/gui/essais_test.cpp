// The test panel of the parameters window against the simulated board: test heating and test
// moves, with the faults they used to have.
#include "core/model/salves.h"
#include "machine_parameters/gui/fenetre_parametres.h"

#include <QCheckBox>
#include <QScrollBar>

namespace {

class EssaisTest : public FenetreParametresTest
{
protected:
    // The window open with "(Defaut)" validated into memory 1 and its tests unlocked.
    frmParametresTables &Testee()
    {
        frmParametresTables &f = Ouverte();
        Clic(f.optReglagesVersManu(0));
        EXPECT_TRUE(f.cmdGoIncrements->isEnabled());
        EXPECT_EQ(ChauffeMaxi, 80.0f);
        carte.clearLog();
        dialogues.clear();
        return f;
    }
    static void On(frmParametresTables &f) { Clic(f.optChauffeParam->button(0)); }
    static void Off(frmParametresTables &f) { Clic(f.optChauffeParam->button(1)); }
    bool Chauffe() { return carte.state().heatOn; }
    int Nombre(char lettre) const
    {
        int n = 0;
        for (const vexlor_sim::LogEntry &e : carte.log())
            n += e.letter == lettre ? 1 : 0;
        return n;
    }
};

TEST_F(EssaisTest, HeatingBytesOfTheSlider)
{
    frmParametresTables &f = Testee();
    const std::tuple<int, const char *, const char *, int> cas[] = {
        {100, "50.0 %", "40.0 %", 102},
        {101, "50.5 %", "40.5 %", 103},
        {99, "49.5 %", "39.5 %", 101},
        {1, "0.5 %", "0.5 %", 1},
    };
    for (const auto &[s, logiciel, fil, octet] : cas) {
        SCOPED_TRACE(s);
        f.hscChauffeParam->setValue(s);
        EXPECT_EQ(f.lblChauffeParamSoft->text(), QString::fromUtf8(logiciel));
        EXPECT_EQ(f.lblChauffeParamFil->text(), QString::fromUtf8(fil));
        On(f);
        EXPECT_TRUE(Chauffe());
        EXPECT_EQ(carte.state().heatByte, octet);
        EXPECT_TRUE(f.ChauffeTestActive);
        EXPECT_TRUE(f.lblWarningManu->isVisibleTo(&f));
        EXPECT_EQ(f.optChauffeParam->front(), 1) << "OFF in front while heating";
        Off(f);
        EXPECT_FALSE(Chauffe());
        EXPECT_FALSE(f.lblWarningManu->isVisibleTo(&f));
        EXPECT_EQ(f.optChauffeParam->front(), 0);
    }
    // While heating, a new slider value goes out; dragging sends nothing until the release.
    f.hscChauffeParam->setValue(100);
    On(f);
    f.hscChauffeParam->setValue(120);
    EXPECT_EQ(carte.state().heatByte, 122);
    const int envois = Nombre('P');
    f.hscChauffeParam->setSliderDown(true);
    f.hscChauffeParam->setValue(140);
    EXPECT_EQ(Nombre('P'), envois);
    EXPECT_EQ(f.lblChauffeParamSoft->text(), QStringLiteral("70.0 %"));
    f.hscChauffeParam->setSliderDown(false);
    EXPECT_EQ(carte.state().heatByte, 143);
    EXPECT_EQ(dialogues.messages().size(), 0);
}

TEST_F(EssaisTest, HeatSwitchesInTheWrongPositionRefuseTheHeating)
{
    frmParametresTables &f = Testee();
    const std::tuple<bool, bool, const char *> cas[] = {
        {false, true, "L'interrupteur de chauffe ON/OFF doit être mis sur ON"},
        {true, false, "L'interrupteur de chauffe PC(=AUTO)/MANU doit être mis sur PC(=AUTO)"},
        {false, false, "L'interrupteur de chauffe ON/OFF doit être mis sur ON"},
    };
    for (const auto &[on, pc, texte] : cas) {
        dialogues.clear();
        carte.setHeatSwitch(on, pc);
        On(f);
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_EQ(dialogues.messages()[0].text, QString::fromUtf8(texte));
        EXPECT_EQ(dialogues.messages()[0].title, QStringLiteral("Opération impossible"));
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_FALSE(f.ChauffeTestActive);
        EXPECT_EQ(f.optChauffeParam->front(), 0);
    }
}

// Regression guards: the test heating stayed on when the tests were locked or the window was
// hidden; its OFF was sent once and trusted; a failed ON exchange still showed the heating on.
TEST_F(EssaisTest, HeatingGoesOffWithTheLockAndTheWindowAndOnlyWhenConfirmed)
{
    frmParametresTables &f = Testee();
    On(f);
    ASSERT_TRUE(Chauffe());
    Clic(f.optReglagesVersManu(1)); // "Modifier" locks the tests
    EXPECT_FALSE(Chauffe());
    EXPECT_FALSE(f.ChauffeTestActive);

    Clic(f.optReglagesVersManu(0));
    On(f);
    ASSERT_TRUE(Chauffe());
    f.close(); // testing mode: hidden without a question
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(Chauffe());

    f.Afficher();
    Clic(f.optReglagesVersManu(0));
    On(f);
    ASSERT_TRUE(Chauffe());
    dialogues.clear();
    // The board lost under a heated wire: after the one box the window shows OFF, the wire's
    // state being unknown (it used to go on showing ON).
    carte.setConnected(false);
    Off(f);
    EXPECT_FALSE(f.ChauffeTestActive);
    EXPECT_FALSE(f.lblWarningManu->isVisibleTo(&f));
    EXPECT_EQ(f.optChauffeParam->front(), 0) << "ON in front";
    EXPECT_EQ(Messages(QStringLiteral("Procédure de l'erreur")), 1) << "one box, not one per try";
    EXPECT_TRUE(MiseEnSecuriteEnAttente()) << "the make-safe takes over";

    carte.setConnected(true);
    carte.reset();
    f.hide();
    f.Afficher();
    Clic(f.optReglagesVersManu(0));
    carte.clearLog();
    carte.failNext('I', 1, -202);
    On(f);
    EXPECT_FALSE(f.ChauffeTestActive);
    EXPECT_EQ(f.optChauffeParam->front(), 0);
    EXPECT_EQ(Nombre('P'), 0);
    EXPECT_FALSE(MiseEnSecuriteEnAttente()) << "done once the board answered again";
}

TEST_F(EssaisTest, IncrementMoveBytesAndHeatingRestoredAfterIt)
{
    frmParametresTables &f = Testee();
    On(f);
    carte.clearLog();
    Clic(f.cmdGoIncrements);
    const std::string lettres = Lettres();
    EXPECT_EQ(lettres.substr(0, 5), "BBDDB") << lettres;
    EXPECT_EQ(lettres.back(), 'P') << "heating sent again after the move";
    const std::array<int32_t, 4> attendu = {0, 320, 0, 320}; // 1 mm Y+ on both towers
    EXPECT_EQ(carte.state().position, attendu);
    EXPECT_TRUE(f.cmdGoIncrements->isVisible());
    EXPECT_TRUE(Chauffe());
    // The salvo on the board is the program's own for that move.
    const SalveDataPas salve = CalculSalveDataPas(6, 6, 6, 0, 320, 0, 320);
    EXPECT_EQ(carte.log()[2].arg1, salve.Octets[0]);
    EXPECT_EQ(carte.log()[2].arg2, salve.Octets[1]);

    // Values tab in steps, tower 2 mirrored.
    Clic(f.optMmPasValeurs(1));
    Clic(f.chkMvtValeurs1egal2);
    f.txtMvtValeur(1)->setText(QStringLiteral("-100"));
    QTest::keyClick(f.txtMvtValeur(1), Qt::Key_End); // a key released copies X1 into X2
    f.txtMvtValeur(2)->setText(QStringLiteral("0"));
    QTest::keyClick(f.txtMvtValeur(2), Qt::Key_End);
    EXPECT_EQ(f.txtMvtValeur(3)->text(), QStringLiteral("-100"));
    Clic(f.cmdGoValeurs);
    const std::array<int32_t, 4> apres = {-100, 320, -100, 320};
    EXPECT_EQ(carte.state().position, apres);
    EXPECT_EQ(dialogues.messages().size(), 0);
}

TEST_F(EssaisTest, StopMotorsOffAndEndWithoutCause)
{
    frmParametresTables &f = Testee();
    // STOP during the move: "S", GO back, the heating sent again.
    On(f);
    carte.clearLog();
    pompe.at(pompe.polls() + 3, [&] { Clic(f.cmdStopIncrements); });
    Clic(f.cmdGoIncrements);
    std::string lettres = Lettres();
    EXPECT_GT(lettres.find('S'), lettres.rfind("DB")) << lettres;
    EXPECT_EQ(lettres.back(), 'P');
    EXPECT_LT(carte.state().position[1], 320);
    EXPECT_TRUE(f.cmdGoIncrements->isVisible());

    // "Moteurs OFF" during a move: "S" then "M"; without a move: "M" alone.
    carte.clearLog();
    pompe.at(pompe.polls() + 3, [&] { Clic(f.cmdMoteursOff); });
    Clic(f.cmdGoIncrements);
    lettres = Lettres();
    EXPECT_NE(lettres.find("SM"), std::string::npos) << lettres;
    EXPECT_FALSE(carte.state().motorsOn);
    carte.clearLog();
    Clic(f.cmdMoteursOff);
    EXPECT_EQ(Lettres(), "M");

    // Regression guard: a finished report with no known cause left GO hidden for ever.
    carte.clearLog();
    pompe.at(pompe.polls() + 3, [&] {
        uint8_t b[vexlor_sim::kBufferSize] = {0, 'B', 0, 0};
        carte.send(b); // the program cleared behind the window's back: byte 12 = 0x02
    });
    Clic(f.cmdGoIncrements);
    EXPECT_TRUE(f.cmdGoIncrements->isVisible());
    EXPECT_EQ(dialogues.messages().size(), 0);
    EXPECT_EQ(Lettres().back(), 'P');
}

TEST_F(EssaisTest, MachineStopCutsTheHeatingBeforeItsBox)
{
    frmParametresTables &f = Testee();
    On(f);
    carte.clearLog();
    pompe.at(pompe.polls() + 3, [&] { carte.pressMachineStop(); });
    bool chauffeAuMessage = true;
    dialogues.setOnMessage([&](const platform::MessageRequest &) { chauffeAuMessage = Chauffe(); });
    Clic(f.cmdGoIncrements);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{35});
    EXPECT_FALSE(chauffeAuMessage);
    EXPECT_FALSE(f.ChauffeTestActive);
    EXPECT_EQ(f.optChauffeParam->front(), 0);
    EXPECT_TRUE(f.cmdGoIncrements->isVisible());
}

// Regression guard: while a move ran, the other GO, the mode options, validation, the machine
// choice and the close box all worked, starting a second move or saving a table under it.
TEST_F(EssaisTest, OneMoveAtATime)
{
    frmParametresTables &f = Testee();
    bool verifie = false;
    pompe.at(pompe.polls() + 2, [&] {
        verifie = true;
        EXPECT_TRUE(f.MouvementTestEnCours());
        EXPECT_FALSE(f.cmdGoValeurs->isEnabled());
        EXPECT_FALSE(f.optReglagesVersManu(1)->isEnabled());
        EXPECT_FALSE(f.cmdValiderParam->isEnabled());
        EXPECT_FALSE(f.comboMachines->isEnabled());
        EXPECT_FALSE(f.cmdNouvelleTable->isEnabled());
        EXPECT_FALSE(f.cmdEffacerTable->isEnabled());
        EXPECT_TRUE(f.cmdStopIncrements->isEnabled());
        EXPECT_TRUE(f.cmdMoteursOff->isEnabled());
        f.close(); // refused, and the move is stopped
        EXPECT_TRUE(f.isVisible());
    });
    Clic(f.cmdGoIncrements);
    EXPECT_TRUE(verifie);
    EXPECT_NE(Lettres().find('S'), std::string::npos) << Lettres();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.cmdGoValeurs->isEnabled());
    EXPECT_TRUE(f.optReglagesVersManu(1)->isEnabled());
    EXPECT_TRUE(f.cmdValiderParam->isEnabled());
    EXPECT_FALSE(f.comboMachines->isEnabled()) << "still locked by the testing mode";
}

// Regression guards: a speed of 0 started a move that never ends; a move whose salvo failed was
// sent anyway; a step count whose double passes 32 bits wrapped.
TEST_F(EssaisTest, RefusedMovesSendNothing)
{
    frmParametresTables &f = Testee();
    Clic(f.optVitesseRelManu(0));
    f.txtVitesseChoisieParam->setText(QStringLiteral("0"));
    Clic(f.cmdGoIncrements);
    EXPECT_EQ(Messages(QStringLiteral("Valeur de Vitesse incorrecte")), 1);
    EXPECT_EQ(f.txtVitesseChoisieParam->text(), QStringLiteral("0.0"));
    f.txtVitesseChoisieParam->setText(QStringLiteral("7"));
    Clic(f.cmdGoIncrements);
    EXPECT_EQ(Messages(QStringLiteral("Valeur de Vitesse incorrecte")), 2);

    f.txtVitesseChoisieParam->setText(QStringLiteral("4.0"));
    f.ssTabMouvementsTest->setCurrentIndex(1);
    Clic(f.optMmPasValeurs(1));
    f.txtMvtValeur(1)->setText(QStringLiteral("2000000000"));
    Clic(f.cmdGoValeurs);
    f.txtMvtValeur(1)->setText(QStringLiteral("99999999"));
    Clic(f.optMmPasValeurs(0));
    Clic(f.cmdGoValeurs);
    EXPECT_EQ(Messages(QStringLiteral("32 bits")), 2);
    EXPECT_TRUE(carte.log().empty()) << Lettres();
    EXPECT_TRUE(f.cmdGoValeurs->isVisible());
    EXPECT_FALSE(f.cmdGoIncrements->isHidden());
}

// A board lost in the middle of a move: the loop gives up after a few failed polls, tries to make
// the machine safe and shows one box; closing the program ends the loop without an exchange.
TEST_F(EssaisTest, LostBoardAndProgramClosingEndTheMove)
{
    frmParametresTables &f = Testee();
    On(f);
    pompe.at(pompe.polls() + 3, [&] { carte.setConnected(false); });
    Clic(f.cmdGoIncrements);
    EXPECT_EQ(Messages(QStringLiteral("Procédure de l'erreur : MouvementTest")), 1);
    EXPECT_FALSE(f.ChauffeTestActive) << "the test heating shows OFF: its state is unknown";
    EXPECT_EQ(f.optChauffeParam->front(), 0);
    EXPECT_TRUE(f.cmdGoIncrements->isVisible());
    EXPECT_FALSE(f.MouvementTestEnCours());

    carte.setConnected(true);
    dialogues.clear();
    pompe.at(pompe.polls() + 3, [&] {
        FermetureDemandee = true;
        carte.clearLog();
    });
    Clic(f.cmdGoIncrements);
    EXPECT_TRUE(carte.log().empty()) << Lettres();
    EXPECT_EQ(dialogues.messages().size(), 0);
}

TEST_F(EssaisTest, DirectionMirrorAndValueTools)
{
    frmParametresTables &f = Testee();
    Clic(f.optMvtParam1(3)); // X+
    EXPECT_EQ(f.optMvtParam2.selected(), 3);
    Clic(f.optMvtParam2(1)); // Y-
    EXPECT_EQ(f.optMvtParam1.selected(), 1);
    Clic(f.chk1egal2);
    Clic(f.optMvtParam1(2));
    EXPECT_EQ(f.optMvtParam2.selected(), 1);

    f.txtMvtValeur(1)->setText(QStringLiteral("5"));
    f.txtMvtValeur(2)->setText(QStringLiteral("-2.5"));
    Clic(f.cmdRAZPlusMoins(1));
    EXPECT_EQ(f.txtMvtValeur(1)->text(), QStringLiteral("-5.0"));
    EXPECT_EQ(f.txtMvtValeur(2)->text(), QStringLiteral("2.5"));
    Clic(f.cmdRAZPlusMoins(0));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(f.txtMvtValeur(k)->text(), QStringLiteral("0"));
}

} // namespace
