// The test panel of the parameters window: test heating and test moves.
#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <vector>

namespace {

// Both GO buttons share MouvementTest, so their failures are reported under this one name.
const QString ProcedureMouvement = QStringLiteral("MouvementTest");

QString EnPourcent(float valeur)
{
    return FormaterNombre(valeur, u"##0.0", SeparateurDecimalLocal()) + QStringLiteral(" %");
}

} // namespace

// ---- Test heating --------------------------------------------------------------------------

uint8_t frmParametresTables::OctetChauffeCourant() const
{
    // When OctetChauffeTest gives no value the byte falls back to 0, not to some earlier heat.
    return OctetChauffeTest(hscChauffeParam->value(), ChauffeMaxi).value_or(0);
}

// Changes only the display and the ChauffeTestActive flag and sends nothing to the board, so
// callers deal with the wire first. Button 0 is ON, button 1 is OFF.
void frmParametresTables::MontrerChauffeTest(bool allumee)
{
    ChauffeTestActive = allumee;
    lblWarningManu->setVisible(allumee);
    QAbstractButton *option = optChauffeParam->button(allumee ? 0 : 1);
    // The button's signals stay silent here, so showing a state does not count as the user asking
    // for it.
    const QSignalBlocker bloque(option);
    option->setChecked(true);
    // The front button is always the action not in force.
    optChauffeParam->bringToFront(allumee ? 1 : 0);
}

// Returns whether the heat-off was confirmed. Either way the window ends up showing OFF with
// ChauffeTestActive false; QueryUnload uses the result to decide whether the window may go.
bool frmParametresTables::CouperChauffeTest(const QString &procedure)
{
    // Not confirmed, the heat-off becomes the machine's make-safe, pending if the board stays
    // away.
    const ResultatBoucle arret = CouperChauffeSinonSecurite();
    if (!arret.Reussi) {
        // The wire's state is unknown and the heating is no longer the window's to drive, so
        // it shows OFF rather than an ON nothing backs any more.
        MontrerChauffeTest(false);
        // The flag is already down when the box opens, so a hideEvent arriving meanwhile does not
        // cut the heat a second time.
        AfficherEchecEnvoi(arret.Statut, procedure);
        return false;
    }
    MontrerChauffeTest(false);
    return true;
}

void frmParametresTables::hscChauffeParam_Scroll()
{
    const int s = hscChauffeParam->value();
    lblChauffeParamSoft->setText(EnPourcent(PourcentageLogicielChauffeTest(s)));
    lblChauffeParamFil->setText(EnPourcent(PourcentageFilChauffeTest(s, ChauffeMaxi)));
}

// Besides the bar itself, Load calls this for the first labels and ValiderParametres after a
// successful board write.
void frmParametresTables::hscChauffeParam_Change()
{
    hscChauffeParam_Scroll();
    // Both signs are needed to send heat: the flag says ON was confirmed, the button that it is
    // still selected. With the heating off, moving the bar changes the labels only and the new
    // byte goes out at the next ON.
    if (ChauffeTestActive && optChauffeParam->selected() == 0) {
        const ResultatBoucle r = AllumerChauffeAcquittee(OctetChauffeCourant(), false);
        if (!r.Reussi) {
            AfficherEchecEnvoi(r.Statut, QStringLiteral("hscChauffeParam_Change"));
        }
    }
}

// Heat is granted in steps: the board answers an information request, its two heating switches
// allow it, and the heat order is acknowledged. Only then is ON shown.
void frmParametresTables::optChauffeParam_Click(int index)
{
    // OFF is handled before the information request, so an unanswered question never stands
    // between the user and the heat-off.
    if (index == 1) {
        CouperChauffeTest(QStringLiteral("optChauffeParam_Click"));
        return;
    }
    // Until the board has confirmed the heat, the window shows it off.
    if (EnvoiBytes(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
        MontrerChauffeTest(false);
        return;
    }
    // The answer lies in the shared TamponInterpolateur, so the switch byte is copied at once,
    // before a heat order follows.
    const uint8_t boucles = TamponInterpolateur[OctetBouclesInterrupteurs];
    // The heat is cut before the box opens. The display is set again afterwards from
    // ChauffeTestActive, which CouperChauffeTest has left false.
    const auto refuser = [this](const char *texte) {
        CouperChauffeTest(QStringLiteral("optChauffeParam_Click"));
        platform::dialogs().message(QString::fromUtf8(texte),
                                    QStringLiteral("Opération impossible"),
                                    platform::MessageIcon::Information);
        MontrerChauffeTest(ChauffeTestActive);
    };
    if (boucles & InterrupteurChauffeOff) {
        refuser("L'interrupteur de chauffe ON/OFF doit être mis sur ON");
        return;
    }
    if (boucles & BoucleChauffeManu) {
        refuser("L'interrupteur de chauffe PC(=AUTO)/MANU doit être mis sur PC(=AUTO)");
        return;
    }
    const ResultatBoucle r = AllumerChauffeAcquittee(OctetChauffeCourant(), false);
    if (!r.Reussi) {
        // The order may have been half taken: make sure the wire is off.
        CouperChauffeSinonSecurite();
        MontrerChauffeTest(false);
        AfficherEchecEnvoi(r.Statut, QStringLiteral("optChauffeParam_Click"));
        return;
    }
    MontrerChauffeTest(true);
}

// ---- Test moves ----------------------------------------------------------------------------

void frmParametresTables::cmdStopIncrements_Click()
{
    // Only raises a flag: the loop in MouvementTest reads it after pumping events and sends the
    // stop itself, between two exchanges with the board.
    ArretTestIncrements = true;
}

void frmParametresTables::cmdStopValeurs_Click()
{
    ArretTestValeurs = true;
}

void frmParametresTables::cmdMoteursOff_Click()
{
    // With no move running the order goes straight out. During a move the flag makes the loop stop
    // the machine first and cut the motors once that stop is acknowledged.
    if (!mouvementEnCours_) {
        EnvoiBytes(ArretMoteurs, 0, 0);
    } else {
        DemandeMoteursOff = true;
    }
}

void frmParametresTables::cmdGoIncrements_Click()
{
    MouvementTest(false);
}

void frmParametresTables::cmdGoValeurs_Click()
{
    MouvementTest(true);
}

// Called with false just before a move and with true after it; `valeurs` tells which tab started
// it. Only the other tab's GO is greyed here, as MouvementTest hides the pressed one.
void frmParametresTables::ActiverPendantMouvement(bool actif, bool valeurs)
{
    // One move at a time: nothing that changes the table, the mode or the window's life runs
    // while the machine moves. STOP, "Moteurs OFF" and the heating stay in reach.
    (valeurs ? cmdGoIncrements : cmdGoValeurs)->setEnabled(actif);
    // The parent frame holds both mode buttons, so one call greys the pair.
    optReglagesVersManu(0)->parentWidget()->setEnabled(actif);
    cmdValiderParam->setEnabled(actif);
    pcbChoixMachine->setEnabled(actif);
}

// Runs a whole test move inside the call: reads and checks the inputs, computes the packets, loads
// and starts them, then polls until the end. Events are pumped in the loop, which is how STOP,
// "Moteurs OFF" and a program close reach it. A refusal before mouvementEnCours_ is set sends no
// move order.
void frmParametresTables::MouvementTest(bool valeurs)
{
    // Events pumped by a running move can deliver another click on GO; it is dropped here.
    if (mouvementEnCours_) {
        return;
    }
    // Held as a local, the guard covers the loading, the polling and the closing heat orders
    // alike.
    GardeActionMachine garde;
    if (!garde.Accordee()) {
        return;
    }
    const int choix = std::max(0, optVitesseRelManu.selected());
    const std::optional<VitessesTest> v = LireVitessesMouvementTest(
        static_cast<ChoixVitesseTest>(choix), txtVitesseChoisieParam->text(), TableInterpolateur);
    if (!v) {
        platform::dialogs().message(QStringLiteral("Valeur de Vitesse incorrecte"));
        txtVitesseChoisieParam->setText(FormaterNombre(0, u"####0.0", SeparateurDecimalLocal()));
        txtVitesseChoisieParam->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Either branch yields four step counts, or nothing when the distance does not fit the 32-bit
    // count.
    std::optional<PasTest> pas;
    if (valeurs) {
        std::array<QString, 4> textes;
        // The fields are numbered from 1 and the array from 0: field 4 lands in textes[3].
        for (int k = 1; k <= 4; ++k) {
            textes[std::size_t(k - 1)] = txtMvtValeur(k)->text();
        }
        pas = CalculValeursPas(textes, optMmPasValeurs.selected() == 0, TableInterpolateur);
    } else {
        static constexpr int increments[] = {1, 10, 100};
        pas = CalculIncrementsPas(
            increments[std::max(0, optIncrementParam.selected())], optMMPas.selected() == 0,
            static_cast<DirectionTest>(std::max(0, optMvtParam1.selected())),
            static_cast<DirectionTest>(std::max(0, optMvtParam2.selected())), TableInterpolateur);
    }
    const QString tropGrand =
        QStringLiteral("Le déplacement demandé dépasse ce que l'interpolateur peut compter (32 "
                       "bits).\r\nAucune commande n'a été envoyée à l'interpolateur.");
    if (!pas) {
        platform::dialogs().message(tropGrand, QString(), platform::MessageIcon::Critical);
        return;
    }
    if (!VerifierTablePilotable(TableMachineCourante)) {
        return;
    }
    const PasTest &p = *pas;
    const SalveDataPas salve =
        CalculSalveDataPas(v->Debut, v->Croisiere, v->Fin, p[0], p[1], p[2], p[3]);
    if (salve.Statut != SalveReussie) {
        // 100 to 102 have shown their own box; a count whose double passes 32 bits gives -400.
        if (salve.Statut == SalveEchecCalcul) {
            platform::dialogs().message(tropGrand, QString(), platform::MessageIcon::Critical);
        }
        return;
    }

    bool &arret = valeurs ? ArretTestValeurs : ArretTestIncrements;
    QPushButton *go = valeurs ? cmdGoValeurs : cmdGoIncrements;
    // Cleared before the loop, so a press left over from an earlier run cannot end this one at
    // once.
    arret = false;
    DemandeMoteursOff = false;
    mouvementEnCours_ = true;
    go->hide();
    ActiverPendantMouvement(false, valeurs);

    // `fin` says why the move ended, `statutEchec` whether the exchange with the board failed. The
    // loop runs only while the latter shows success.
    FinMouvementTest fin = FinMouvementTest::Aucune;
    int32_t statutEchec = StatutEnvoiReussi;
    const auto acquittee = [] { return TamponInterpolateur[OctetAcquittement] == 1; };
    if (EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0) != StatutEnvoiReussi ||
        EnvoyerCommande(PilotageProgramme, ProgrammeCharger, 0) != StatutEnvoiReussi) {
        statutEchec = StatutEnvoi;
    }
    if (statutEchec == StatutEnvoiReussi) {
        // The packet is prepared inside the lambda, so each retry sends it newly filled, whatever
        // the last exchange left in the buffer.
        const ResultatBoucle chargement = RepeterJusquAcquittement(
            [&salve] {
                PreparerEnvoiSalveMouvement(salve);
                return EnvoyerTampon();
            },
            acquittee);
        // The end flag is sent only after an acknowledged load. Otherwise the load's failure is
        // passed on, so one test covers both steps and an incomplete program is not started.
        const ResultatBoucle finSalves =
            chargement.Reussi ? EnvoyerJusquAcquittement(SalveData, FlagSalveFin, 0, acquittee)
                              : chargement;
        if (!finSalves.Reussi) {
            statutEchec = finSalves.Statut;
        } else if (EnvoyerCommande(PilotageProgramme, ProgrammeDemarrer, 0) != StatutEnvoiReussi) {
            statutEchec = StatutEnvoi;
        }
    }

    bool interrompue = false;
    // Lives across the turns of the loop: it is told the status of each poll, good or bad, and
    // says when to give up.
    GardeScrutation scrutation;
    while (statutEchec == StatutEnvoiReussi) {
        // Pumping comes first, so a press made during the pause acts before the next poll.
        PomperEvenements();
        if (FermetureDemandee) {
            interrompue = true;
            break;
        }
        if (arret || DemandeMoteursOff) {
            fin = FinMouvementTest::ArretOnglet;
            const ResultatBoucle r = ArreterMouvementAcquitte();
            if (!r.Reussi) {
                statutEchec = r.Statut;
                break;
            }
            // The motors are cut only once the stop is acknowledged; an unacknowledged stop leaves
            // above as a failure.
            if (DemandeMoteursOff) {
                EnvoyerCommande(ArretMoteurs, 0, 0);
                DemandeMoteursOff = false;
                fin = FinMouvementTest::ArretMoteursOff;
            }
            break;
        }
        // The end byte is read only after a successful exchange, since otherwise the buffer holds
        // no answer to this request.
        const int32_t statut = EnvoyerCommande(DemandeInformation, 0, 0);
        if (statut == StatutEnvoiReussi) {
            fin = ClasserFinMouvementTest(TamponInterpolateur[OctetFinMouvement]);
            if (fin != FinMouvementTest::Aucune) {
                break;
            }
        }
        if (!scrutation.Continuer(statut)) {
            statutEchec = scrutation.StatutEchec();
            break;
        }
        PauseBoucle();
    }

    // Every way out of the loop passes here, so the buttons are back before any box opens.
    go->show();
    ActiverPendantMouvement(true, valeurs);
    mouvementEnCours_ = false;
    if (interrompue) {
        return;
    }
    // Tested before `fin`: a STOP that was not acknowledged has set `fin` too, but must end here
    // as a failure.
    if (statutEchec != StatutEnvoiReussi) {
        // Safe first, box after: a box halts everything until it is closed.
        MettreMachineEnSecurite();
        // Made safe or not, the heating shows OFF: with the board lost its state is unknown.
        MontrerChauffeTest(false);
        ViderTamponEnvoi();
        AfficherEchecEnvoi(statutEchec, ProcedureMouvement);
        return;
    }
    // One number picks the text, the title and the box itself; 0 means the end needs no box.
    int message = 0;
    switch (fin) {
    case FinMouvementTest::ArretMachine:
        message = 35;
        break;
    case FinMouvementTest::InterrupteurOrigine:
        message = 26;
        break;
    case FinMouvementTest::FinDeCourse:
        message = 27;
        break;
    default:
        break;
    }
    if (message == 0) {
        // Normal end, STOP, motors off, or finished for no known reason: the test heating
        // goes on as the user left it.
        if (ChauffeTestActive) {
            const ResultatBoucle r = AllumerChauffeAcquittee(OctetChauffeCourant(), false);
            if (!r.Reussi) {
                AfficherEchecEnvoi(r.Statut, ProcedureMouvement);
            }
        }
        return;
    }
    // Cut by the machine: the wire is not left heating behind the box.
    if (optChauffeParam->selected() == 0 || ChauffeTestActive) {
        // Either sign of heat is enough to cut it, where hscChauffeParam_Change needs both to send
        // it: doubt goes toward OFF.
        CouperChauffeTest(ProcedureMouvement);
    }
    EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0);
    platform::dialogs().message(MessagesLangue.Texte(message), MessagesLangue.Titre(message),
                                platform::MessageIcon::Critical, platform::MessageButtons::Ok,
                                message);
}

// ---- Direction and value tools -------------------------------------------------------------

void frmParametresTables::optMvtParam_Click(int tour, int index)
{
    if (!chk1egal2->isChecked()) {
        return;
    }
    uikit::OptionArray &autre = tour == 1 ? optMvtParam2 : optMvtParam1;
    // Selecting the other side may run its handler, which comes back here with the same index;
    // this test then finds both sides equal and ends the exchange.
    if (autre.selected() != index) {
        uikit::selectOption(autre, index);
    }
}

void frmParametresTables::chk1egal2_Click()
{
    if (chk1egal2->isChecked()) {
        optMvtParam_Click(1, optMvtParam1.selected());
    }
}

// While mirrored, fields 3 and 4 copy 1 and 2 and refuse typing. ActiverCadreMouvements also calls
// this, having just enabled the whole frame.
void frmParametresTables::chkMvtValeurs1egal2_Click()
{
    const bool miroir = chkMvtValeurs1egal2->isChecked();
    if (miroir) {
        txtMvtValeur(3)->setText(txtMvtValeur(1)->text());
        txtMvtValeur(4)->setText(txtMvtValeur(2)->text());
    }
    for (int k : {3, 4}) {
        QLineEdit *e = txtMvtValeur(k);
        // Field 1 shows whether the panel is locked, so clearing the mirror box on a locked panel
        // does not open fields 3 and 4.
        e->setEnabled(!miroir && frmValeurs->isEnabled() && txtMvtValeur(1)->isEnabled());
        QPalette p = e->palette();
        p.setColor(QPalette::Base, miroir ? QColor(224, 224, 224) : QColor(192, 255, 192));
        e->setPalette(p);
    }
}

// Index 0 resets the four fields; the other button flips their signs, so 12.5 becomes -12.5, kept
// to one decimal.
void frmParametresTables::cmdRAZPlusMoins_Click(int index)
{
    for (int k = 1; k <= 4; ++k) {
        QLineEdit *e = txtMvtValeur(k);
        if (index == 0) {
            e->setText(QStringLiteral("0"));
        } else {
            e->setText(
                FormaterNombre(-TexteEnNombre(e->text()), u"####0.0", SeparateurDecimalLocal()));
        }
    }
}
