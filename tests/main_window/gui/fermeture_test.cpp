// The close of the main window: the machine is stopped before the question, Yes ends the
// program with the material stored, No keeps the window; with and without a board, and while a
// blocking move runs.
#include "core/model/deplacements.h"
#include "core/model/salves.h"
#include "main_window/gui/fenetre_test.h"
#include "platform/core/stop_signals.h"
#include "ui_kit/click.h"
#include "ui_kit/stacked_pair.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>

#include <csignal>

namespace {

class FermetureTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        EcrireMatiereIni(LigneMatiere{QStringLiteral("Depron"), 70, 5, 1});
        ChargerMatieresDuIni();
        Fenetre().RemplirComboMatieres();
        carte.clearLog();
    }
    QString MatiereStockee() const
    {
        return LireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"), {});
    }
};

TEST_F(FermetureTest, AnswersWithAndWithoutBoard)
{
    struct Cas
    {
        const char *nom;
        bool carte;
        platform::MessageAnswer reponse;
        const char *envois; // board commands of the close
    };
    const Cas cas[] = {
        {"board, Yes", true, platform::MessageAnswer::Yes, "SPB"},
        {"board, No", true, platform::MessageAnswer::No, "SPB"},
        {"no board, Yes", false, platform::MessageAnswer::Yes, ""},
        {"no board, No", false, platform::MessageAnswer::No, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        carte.setConnected(c.carte);
        dialogues.clear();
        finsProgramme = 0;
        FermetureDemandee = false;
        Fenetre().optChauffePendantDecoupe->select(0);
        uikit::setListIndex(Fenetre().comboMatieres, 1); // chosen after start-up
        dialogues.queueAnswer(c.reponse);

        const bool fin = Fenetre().QueryUnload();
        const bool oui = c.reponse == platform::MessageAnswer::Yes;
        EXPECT_EQ(fin, oui);
        EXPECT_EQ(Lettres(), c.envois);
        EXPECT_EQ(dialogues.messageNumbers(), QList<int>{9});
        const platform::MessageRequest question = dialogues.messages().back();
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(question.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(Fenetre().optChauffePendantDecoupe->selected(), 1)
            << "heating during the cut switched off";
        EXPECT_EQ(finsProgramme, oui ? 1 : 0);
        EXPECT_EQ(FermetureDemandee, oui);
        EXPECT_EQ(MatiereStockee(), oui ? QStringLiteral("Depron") : QStringLiteral("Par defaut"));
        if (c.carte) {
            EXPECT_FALSE(carte.state().heatOn);
            EXPECT_EQ(carte.log().back().arg1, ProgrammeEffacer) << "program cleared";
        }
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"),
                     QStringLiteral("Par defaut"));
    }
}

TEST_F(FermetureTest, WirePanelJogAndHeatingAreStoppedFirst)
{
    frmTarvelo &f = Montree(1280, 800);
    int arretsJog = 0, arretsChauffe = 0;
    f.optGoManuel->onClick([&](int i) { arretsJog += i; });
    f.optChauffe->onClick([&](int i) { arretsChauffe += i; });
    f.pctFil->show();
    f.optGoManuel->select(0);
    f.optChauffe->select(0);
    dialogues.queueAnswer(platform::MessageAnswer::No);

    EXPECT_FALSE(f.QueryUnload());
    EXPECT_EQ(arretsJog, 1);
    EXPECT_EQ(arretsChauffe, 1);
    EXPECT_EQ(f.optGoManuel->selected(), 1);
    EXPECT_EQ(f.optChauffe->selected(), 1);
}

// Regression guard: "S until stopped" and "P 0 until off" looped for ever on a board that never
// acknowledged, one box per turn. They now give up with one box, once the make-safe's delay is
// spent, and the question still comes.
TEST_F(FermetureTest, UnacknowledgedStopGivesUpWithOneBox)
{
    carte.failNext('S', 100000, -202);
    dialogues.queueAnswer(platform::MessageAnswer::No);
    EXPECT_FALSE(Fenetre().QueryUnload());
    ASSERT_EQ(dialogues.messages().size(), 2);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(QStringLiteral("-202")));
    EXPECT_EQ(dialogues.messages()[1].number, 9);
    const std::string lettres = Lettres();
    EXPECT_EQ(lettres.substr(lettres.size() - 2), "PB") << "heat off and program clear still sent";
    EXPECT_FALSE(carte.state().heatOn);
}

// A close arriving while a blocking move pumps events runs inside it: it stops the board, raises
// the stop flags so that the move winds down through its own stop path, and asks its question.
TEST_F(FermetureTest, CloseDuringABlockingMove)
{
    CalculTableDiviseursVitesse();
    for (platform::MessageAnswer reponse :
         {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
        const bool oui = reponse == platform::MessageAnswer::Yes;
        SCOPED_TRACE(oui ? "Yes" : "No");
        carte.reset();
        dialogues.clear();
        ArretDemande = AnnulationOrigineDemandee = FermetureDemandee = false;
        dialogues.queueAnswer(reponse);
        platform::ScriptedPump pompeMouvement;
        bool ferme = false;
        pompeMouvement.at(3, [&] { ferme = Fenetre().QueryUnload(); });
        platform::ScopedTime temps(horloge, pompeMouvement);

        int32_t nbrt = 0;
        const FinMouvement fin = MouvementUnique(32000, 0, 32000, 0, 10.0f, nbrt);
        EXPECT_EQ(ferme, oui);
        EXPECT_EQ(dialogues.messageNumbers(), QList<int>{9});
        EXPECT_TRUE(ArretDemande) << "the close raised the stop flags";
        EXPECT_EQ(fin, oui ? FinMouvement::Interrompue : FinMouvement::Signalee);
        EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Running);
        EXPECT_FALSE(carte.state().heatOn);
        if (oui) {
            // No exchange after the confirmed close: the close's own program clear is the last.
            EXPECT_EQ(carte.log().back().letter, 'B');
            EXPECT_EQ(carte.log().back().arg1, ProgrammeEffacer);
        }
    }
}

// A stop signal during a blocking move takes the same way without the question: the move winds
// down through its close path, the board is stopped and its program cleared, and no box shows.
TEST_F(FermetureTest, StopSignalDuringABlockingMove)
{
    CalculTableDiviseursVitesse();
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    platform::ScriptedPump pompeMouvement;
    pompeMouvement.at(3, [] {
        ASSERT_EQ(::raise(SIGTERM), 0);
        // The move's pump is scripted here: let Qt's own loop read the signal's pipe.
        for (int i = 0; i < 100 && !FermetureDemandee; ++i)
            QCoreApplication::processEvents();
    });
    platform::ScopedTime temps(horloge, pompeMouvement);

    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 10.0f, nbrt), FinMouvement::Interrompue);
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(finsProgramme, 1);
    EXPECT_EQ(carte.state().program, vexlor_sim::ProgramState::Idle);
    EXPECT_FALSE(carte.state().heatOn);
    EXPECT_EQ(Lettres().substr(Lettres().size() - 3), "SPB");
}

} // namespace
