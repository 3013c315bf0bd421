/*
 * Links the buttons of the cut, resume and wire panels to the machine model, and turns the way an
 * action ended into what the panels offer next. A cut, a jog or a homing runs inside the click
 * that started it: the model calls back through the services for progress and warnings, and the
 * handler goes on only once the run is over. Other clicks can arrive meanwhile, so they test
 * whether the machine is busy, or just raise a flag such as ArretDemande, ArretManuel or
 * AnnulationOrigineDemandee for the running loop. When a run ends because of closing, the handler
 * returns without the usual restoring of its panel. The simulation is different: it sends nothing
 * to the machine and moves a dot over the preview on a timer.
 */
#include "cutting/windows/pilotage_machine.h"

#include "core/model/boucles_machine.h"
#include "core/model/demarrage.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "core/windows/verification_carte.h"
#include "cutting/model/procedures_fil.h"
#include "cutting/model/simulation.h"
#include "cutting/windows/onglet_decoupe.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_pilotage.h"
#include "texts/model/textes.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "ui_kit/stacked_pair.h"
#include "ui_kit/units.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace {

// The two raw values hold red in the lowest byte and blue in the third, the reverse of the usual
// RRGGBB reading: 0x000000FF is red and 0x00800000 a dark blue.
constexpr uikit::Colour Rouge = 0x000000FF;
constexpr uikit::Colour BleuNuit = 0x00800000;
constexpr uikit::Colour Jaune = uikit::rgb(255, 255, 0);
constexpr uikit::Colour Noir = uikit::rgb(0, 0, 0);
constexpr uikit::Colour Orange = uikit::rgb(240, 136, 0);
constexpr int EchelleBarre = 1000; // the heat-up bar of the cut, per mille

// Each number picks both the text and the title of a Yes/No question, and is also passed to the
// dialog.
constexpr int MessageQuestionRepos = 23;
constexpr int MessageQuestionRangement = 28;

const QString TitreOperationImpossible = QStringLiteral("Opération impossible");

// The style sheet set here replaces the label's former one, and the text becomes white whatever
// the colour.
void Fond(QLabel *etiquette, uikit::Colour couleur)
{
    etiquette->setAutoFillBackground(true);
    etiquette->setStyleSheet(
        QStringLiteral("background-color: %1; color: white;").arg(uikit::toQColor(couleur).name()));
}

// Handlers test this before they start an action, because a click can arrive while another action
// is still inside its own loop.
bool MachineOccupee()
{
    return GardeActionMachine::ActionEnCours();
}

} // namespace

PilotageMachine::PilotageMachine(const ControlesPilotage &controles, LiensPilotage liens,
                                 QObject *parent)
    : QObject(parent), c_(controles), liens_(std::move(liens))
{
    // Qt emits clicked for a click but not for setChecked, so the code can check an option, as the
    // lines further down do, without starting its handler and moving the machine.
    auto clic = [this](QAbstractButton *bouton, void (PilotageMachine::*handler)()) {
        connect(bouton, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    clic(c_.cmdSTOP, &PilotageMachine::cmdSTOP_Click);
    clic(c_.cmdRepriseDecoupe, &PilotageMachine::cmdRepriseDecoupe_Click);
    clic(c_.cmdLancerRetourApresStop, &PilotageMachine::cmdLancerRetourApresStop_Click);
    clic(c_.cmdStopRetourApresReprise, &PilotageMachine::cmdStopRetourApresReprise_Click);
    clic(c_.cmdAnnulerReprise, &PilotageMachine::cmdAnnulerReprise_Click);
    clic(c_.cmdDeplacementsManuels, &PilotageMachine::cmdDeplacementsManuels_Click);
    clic(c_.optHomeX, &PilotageMachine::optHomeX_Click);
    clic(c_.optHomeY, &PilotageMachine::optHomeY_Click);
    clic(c_.optAnnulerHome, &PilotageMachine::optAnnulerHome_Click);
    clic(c_.cmdRetourOrigine, &PilotageMachine::cmdRetourOrigine_Click);
    clic(c_.cmdPlierLePortique, &PilotageMachine::cmdPlierLePortique_Click);
    clic(c_.cmdAnnulerFil, &PilotageMachine::cmdAnnulerFil_Click);
    clic(c_.cmdSimulation, &PilotageMachine::cmdSimulation_Click);
    for (int i = 0; i < 8; ++i)
        connect(c_.optManuel[std::size_t(i)], &QAbstractButton::clicked, this,
                [this, i] { optManuel_Click(i); });
    // The pairs start on STOP and OFF, set before their handlers are connected: nothing may be
    // sent to the board while the window is being built.
    c_.optGoManuel->select(1);
    // The button in front is the one the next click will hit: while STOP is selected, GO (index 0)
    // lies on top, and while a jog runs, STOP does. Selection and stacking are set separately and
    // must be kept in step.
    c_.optGoManuel->bringToFront(0);
    c_.optChauffe->select(1);
    c_.optChauffe->bringToFront(0);
    c_.optGoManuel->onClick([this](int i) { optGoManuel_Click(i); });
    c_.optChauffe->onClick([this](int i) { optChauffe_Click(i); });
    // Direction 6 is the resting choice: the jog falls back to it when no direction is checked,
    // and closing the manual panel checks it again.
    c_.optManuel[6]->setChecked(true);
    c_.optAnnulerHome->setChecked(true);
    c_.optTrajetRetour[0]->setChecked(true);
    c_.optTrajetRetour[0]->setToolTip(QStringLiteral("En diagonale"));
    c_.optTrajetRetour[1]->setToolTip(QStringLiteral("Par la gauche"));
    c_.progrbarChauffe->setRange(0, EchelleBarre);
    for (const TexteControle &t : LegendesPilotageFrancais())
        if (QString::fromUtf8(t.Controle) == QLatin1String("lblArretParBoutonStop"))
            c_.lblArretParBoutonStop->setText(QString::fromUtf8(t.Texte));
    c_.lblArretParBoutonStop->setWordWrap(true);
    // One tick a second: the manual heat-up bar advances by one per tick, so its maximum is the
    // wait counted in seconds.
    c_.TimerTempoChauffeManu->setInterval(1000);
    c_.TimerClignotement->setInterval(500);
    c_.TimerFilm->setInterval(PeriodeFilmMs);
}

// Builds a fresh set of callbacks for one action. With no label given, Avertir stays empty, which
// suits the checks made before a run; a run passes the label of the panel it was started from.
ServicesMachine PilotageMachine::Services(QLabel *avertissement)
{
    ServicesMachine s;
    s.RafraichirLien = [] { RafraichirLienCarte(); };
    s.OuvrirParametres = liens_.OuvrirParametres;
    s.Suivre = [this](const SuiviDecoupe &suivi) { Suivre(suivi); };
    if (avertissement) {
        s.Avertir = [avertissement](int libelle) {
            avertissement->setText(Libelles(libelle));
            avertissement->show();
        };
    }
    // The cancel option follows the model only during a homing started from the wire panel. A
    // homing that is part of a cut also reports here, and must leave that option alone.
    s.AnnulationOrigine = [this](bool possible) {
        if (origineDuPanneau_)
            c_.optAnnulerHome->setEnabled(possible);
    };
    return s;
}

// ---- The cut run ----

void PilotageMachine::cmdLancerLaDecoupe_Click()
{
    if (MachineOccupee() || SalvesDecoupe.empty())
        return;
    // The checks come before the panel is switched to running, so a refusal leaves the prepared
    // cut on offer with nothing to undo.
    if (!ControlesLancementMachine(Services()))
        return;
    if (liens_.AffichageCadreDecoupe)
        liens_.AffichageCadreDecoupe(1);
    // A machine without automatic origin runs without the homing. The flag also matters at the
    // end: a finished cut that ran without homing is dropped, while one that began with homing
    // stays prepared and can be launched again.
    Executer(!TableMachineCourante.OrigineAutomatique);
}

void PilotageMachine::cmdSTOP_Click()
{
    // Nothing is stopped here: the flag is raised for the action in progress, which then ends and
    // reports how through its return value.
    ArretDemande = true;
}

void PilotageMachine::Executer(bool SansRechercheOrigine)
{
    // Kept before the run so that the same text can be put back if the cut is offered again.
    const QString information = c_.lblInformationDecoupe->text();
    c_.cmdLancerLaDecoupe->setEnabled(false);
    // Blocks until the run is over. The launch button is disabled around it, and progress reaches
    // Suivre through the services.
    derniereFin_ = ExecutionDecoupe(SansRechercheOrigine, Services(c_.lblAvertissementDecoupe));
    c_.cmdLancerLaDecoupe->setEnabled(true);
    c_.progrbarChauffe->setValue(0);
    c_.progrbarChauffe->hide();
    // Puts the panel back to its prepared state first, then the information text and the warning,
    // for the ends after which the same cut can be launched again.
    auto preparee = [&] {
        if (liens_.AffichageCadreDecoupe)
            liens_.AffichageCadreDecoupe(0);
        MontrerInformationDecoupe(c_.lblInformationDecoupe, information);
        c_.lblAvertissementDecoupe->hide();
    };
    switch (derniereFin_) {
    // Returns rather than breaks, so no panel is rearranged and the preview is not redrawn while
    // the program closes.
    case FinExecution::Fermeture:
        return;
    // The cut is kept, neither dropped nor put back to prepared: the resume panel goes on top and
    // its buttons decide what follows. Returning also skips the redraw of the preview.
    case FinExecution::Reprise:
        c_.lblNumSegmentStop->setText(TexteSegmentStop());
        c_.pctRepriseDecoupe->show();
        c_.pctRepriseDecoupe->raise();
        return;
    case FinExecution::Interrupteur:
        c_.pctValidationDecoupe->hide();
        c_.lblAvertissementDecoupe->hide();
        break;
    case FinExecution::Terminee:
        preparee();
        // Runs started from the resume panel always pass true here, so a completed remainder or
        // return path is dropped and cannot be launched again as if it were the whole cut.
        if (SansRechercheOrigine)
            AnnulerCoupe();
        break;
    case FinExecution::ErreurPositionStop:
        AnnulerCoupe();
        break;
    case FinExecution::Echec:
        // A cut that moved the wire is never offered again from its first point.
        if (SegmentCourant >= 2) {
            AnnulerCoupe();
            break;
        }
        preparee();
        break;
    // These four ends put the prepared panel back with its text, and the cut is neither
    // recalculated nor dropped.
    case FinExecution::Refusee:
    case FinExecution::OrigineInterrompue:
    case FinExecution::DemarrageImpossible:
    case FinExecution::ArretAvantMouvement:
        preparee();
        break;
    }
    if (liens_.TraceDecoupe)
        liens_.TraceDecoupe();
}

void PilotageMachine::Suivre(const SuiviDecoupe &suivi)
{
    QLabel *avertissement = c_.lblAvertissementDecoupe;
    switch (suivi.Phase) {
    case PhaseSuivi::RechercheOrigine:
        avertissement->setText(Libelles(24));
        avertissement->show();
        return;
    case PhaseSuivi::Chauffe:
        avertissement->setText(Libelles(28) + QStringLiteral(" - ") +
                               TexteDureeDecoupe(float(suivi.SecondesRestantes)));
        avertissement->show();
        c_.progrbarChauffe->show();
        // The fraction becomes thousandths of the bar: 0.25 gives 250 out of 1000.
        c_.progrbarChauffe->setValue(int(suivi.Fraction * EchelleBarre));
        return;
    case PhaseSuivi::Decoupe:
        break;
    }
    // Moves are numbered from 2, since move 2 joins the first point to the second. With 10
    // segments the numbers 2 to 11 are shown as 1/10 to 10/10, and 12 is ignored.
    if (suivi.Segment > suivi.NbSegments + 1)
        return;
    // Button 0 unlocks the heat slider. It becomes available at the first report of the cutting
    // phase, and testing it first avoids enabling it again on later reports.
    QAbstractButton *deverrouiller = c_.optChauffePendantDecoupe->button(0);
    if (!deverrouiller->isEnabled())
        deverrouiller->setEnabled(true);
    c_.progrbarChauffe->setValue(0);
    c_.progrbarChauffe->hide();
    avertissement->setText(Libelles(29) + QString::number(suivi.Segment - 1) + QStringLiteral("/") +
                           QString::number(suivi.NbSegments) + QStringLiteral(" - ") +
                           TexteDureeDecoupe(float(suivi.SecondesRestantes)));
    avertissement->show();
    if (!suivi.PositionConnue)
        return;
    // The wire drawn live: the part of the running move already cut in yellow, the move before
    // it in black, both on the temporary layer.
    uikit::PictureBox *vue = c_.pctDecoupe;
    const std::vector<PointSequence> &points = TrajetDecoupe.Points;
    // Index of the point where the running move starts: move 2 starts at point 0. A number below 2
    // would wrap to a huge unsigned value, which the size test below rejects too.
    const std::size_t debut = std::size_t(suivi.Segment - 2);
    if (debut >= points.size())
        return;
    // The drawing mode and pen width are saved and put back at the end, so that later drawing on
    // the view does not inherit the temporary layer or the pen of 2.
    const bool persistant = vue->autoRedraw();
    const int largeur = vue->drawWidth();
    vue->setAutoRedraw(false);
    vue->setDrawWidth(2);
    // PositionStopMm takes no argument, so the reported position is stored in the shared
    // PositionStop before the conversion to millimetres. Swapping the two lines would draw the
    // wire at its previous position.
    PositionStop = suivi.Position;
    const PositionMm fil = PositionStopMm();
    vue->line(points[debut].X, points[debut].Y, fil.X, fil.Y, Jaune);
    // The first move has no predecessor, so nothing is repainted in black for it.
    if (debut >= 1)
        vue->line(points[debut - 1].X, points[debut - 1].Y, points[debut].X, points[debut].Y, Noir);
    vue->setDrawWidth(largeur);
    vue->setAutoRedraw(persistant);
}

void PilotageMachine::AnnulerCoupe()
{
    // The panel leaves its running state first: a running cut is never dropped by its cancel.
    if (liens_.AffichageCadreDecoupe)
        liens_.AffichageCadreDecoupe(0);
    // The owner's cancel is preferred when it was given. Otherwise the model is cancelled directly
    // and the panel hidden here; inside this method the plain name AnnulerDecoupe means the model
    // function, not the link.
    if (liens_.AnnulerDecoupe) {
        liens_.AnnulerDecoupe();
    } else {
        AnnulerDecoupe();
        c_.pctValidationDecoupe->hide();
    }
}

// ---- Stop and resume ----

bool PilotageMachine::Recalculer()
{
    // Without the link, or when it yields no parameters, the recalculation fails with no message.
    // The callers then stop before hiding the resume panel, so the user can still choose something
    // else there.
    const std::optional<ParametresPreparationDecoupe> p =
        liens_.ParametresPreparation ? liens_.ParametresPreparation() : std::nullopt;
    if (!p)
        return false;
    const PreparationDecoupe r = CalculDureeEtInformationDecoupe(*p);
    if (!r.Lancable()) {
        AfficherMessage(r.Message, platform::MessageIcon::Critical);
        return false;
    }
    // The text must be refreshed before Executer is called, because Executer reads it from the
    // label to restore it later.
    MontrerInformationDecoupe(c_.lblInformationDecoupe, r.TexteInformation);
    return true;
}

void PilotageMachine::cmdRepriseDecoupe_Click()
{
    if (MachineOccupee() || SegmentCourant < 2)
        return;
    // The remainder of the cut is prepared before it is recalculated. The resume panel is hidden
    // only once both steps are done, so a failure leaves it on screen.
    PreparerFinDecoupe();
    if (!Recalculer())
        return;
    c_.pctRepriseDecoupe->hide();
    c_.pctValidationDecoupe->show();
    // No homing: the run must carry on from where the wire stopped, not from the origin.
    Executer(true);
}

void PilotageMachine::cmdLancerRetourApresStop_Click()
{
    if (MachineOccupee() || SegmentCourant < 2)
        return;
    // The speed in force counts only in Expert mode; any other mode returns at the machine's
    // default cutting speed.
    const float vitesse = ModeNormalExpert == QLatin1String("Expert")
                              ? VitesseCourante
                              : TableMachineCourante.VitesseDecoupeParDefaut;
    // Path 0 goes back diagonally and path 1 by the left, as the tooltips of the two options say.
    PreparerRetourApresStop(c_.optTrajetRetour[1]->isChecked() ? 1 : 0, vitesse);
    if (!Recalculer())
        return;
    c_.pctRepriseDecoupe->hide();
    c_.pctValidationDecoupe->show();
    Executer(true);
}

void PilotageMachine::cmdStopRetourApresReprise_Click()
{
    CouperChauffeApresStop();
}

void PilotageMachine::cmdAnnulerReprise_Click()
{
    if (MachineOccupee())
        return;
    AnnulerRepriseMachine();
    c_.lblAvertissementDecoupe->clear();
    c_.lblAvertissementDecoupe->hide();
    c_.progrbarChauffe->hide();
    c_.pctRepriseDecoupe->hide();
    AnnulerCoupe();
    // Hidden last because AnnulerCoupe first puts the panel back to prepared; whichever way the
    // cut is cancelled, the panel ends up hidden.
    c_.pctValidationDecoupe->hide();
    if (liens_.TraceDecoupe)
        liens_.TraceDecoupe();
}

// ---- Wire panel ----

void PilotageMachine::AfficherAvertissementRouge(QLabel *etiquette, int libelle)
{
    etiquette->setText(Libelles(libelle));
    Fond(etiquette, Rouge);
    etiquette->show();
}

bool PilotageMachine::ChauffeManuelleAllumee() const
{
    // In this pair index 0 is ON and 1 is OFF, so the selected button itself is the record of the
    // manual heating.
    return c_.optChauffe->selected() == 0;
}

void PilotageMachine::cmdDeplacementsManuels_Click()
{
    if (MachineOccupee())
        return;
    c_.frameFilManuel->show();
    // This frame also tells the two uses of the wire panel apart: cmdAnnulerFil_Click closes the
    // manual controls when it is visible, and asks a procedure to stop when it is not.
    c_.frameChauffeFil->show();
    for (QWidget *w : {static_cast<QWidget *>(c_.lblProcedure), c_.pctValidationDecoupe,
                       c_.pctRepriseDecoupe, static_cast<QWidget *>(c_.lblAvertissementFil),
                       static_cast<QWidget *>(c_.lblAvertissementFil2)})
        w->hide();
    c_.pctFil->show();
    c_.pctFil->raise();
}

void PilotageMachine::optManuel_Click(int)
{
    // Needed only while a jog runs: the flag tells its loop that the direction changed. With the
    // jog stopped, the direction is read when the next one starts.
    if (c_.optGoManuel->selected() == 0)
        ChangementDirectionManuel = true;
}

void PilotageMachine::optGoManuel_Click(int index)
{
    if (index == 1) {
        c_.lblProcedure->hide();
        ArretManuel = true;
        return;
    }
    auto refuser = [this] {
        c_.optGoManuel->select(1);
        c_.optGoManuel->bringToFront(0);
    };
    // The tests run from left to right and stop at the first failure, so the switches are not
    // queried while another action holds the machine or after the checks have refused.
    if (MachineOccupee() || !ControlesActionMachine(Services()) || ControleInterrupteurs() != 1) {
        refuser();
        return;
    }
    // The last STOP left this flag raised, so it is lowered before the loop starts; otherwise the
    // old request would still stand for the new jog.
    ArretManuel = false;
    c_.optGoManuel->bringToFront(1);
    c_.lblProcedure->setText(Libelles(30));
    c_.lblProcedure->show();
    AfficherAvertissementRouge(c_.lblAvertissementFil2, 18);
    const float vitesse = ModeNormalExpert == QLatin1String("Expert")
                              ? VitesseCourante
                              : TableMachineCourante.VitesseDecoupeParDefaut;
    // Lets OrigineAxes tell a jog from other actions. A homing asked during the jog leaves its
    // axis in origineApresJog_, emptied here so that an older request cannot start one.
    jogEnCours_ = true;
    origineApresJog_.reset();
    // Runs for the whole length of the jog. Direction and heat are passed as functions, not
    // values, so the loop can read the controls again while it runs; no heat byte is given while
    // the heating is off.
    const FinJog fin = BoucleJog(
        [this] {
            for (int i = 0; i < 8; ++i)
                if (c_.optManuel[std::size_t(i)]->isChecked())
                    return i;
            return 6;
        },
        vitesse,
        [this] {
            return ChauffeManuelleAllumee() ? std::optional<uint8_t>(OctetChauffeCourant())
                                            : std::nullopt;
        });
    jogEnCours_ = false;
    // Takes the pending axis and empties the field in one step, so it is used once even if the
    // handler returns early just below.
    const std::optional<bool> origine = std::exchange(origineApresJog_, std::nullopt);
    if (fin == FinJog::Fermeture)
        return;
    if (fin != FinJog::Arret && fin != FinJog::Refuse && ChauffeManuelleAllumee()) {
        // The run made the machine safe: the heating is off, the pair says so.
        c_.optChauffe->select(1);
    }
    if (c_.optGoManuel->selected() == 0)
        c_.optGoManuel->select(1);
    c_.lblAvertissementFil2->hide();
    // After a requested stop or a refusal the heating keeps its state, so its warning and ON/OFF
    // stacking stay. The other ends turned it off, and the display must follow.
    if (fin != FinJog::Arret && fin != FinJog::Refuse) {
        c_.lblAvertissementFil->hide();
        c_.lblProcedure->hide();
        c_.lblAvertissementFil->clear();
        Fond(c_.lblAvertissementFil, BleuNuit);
        c_.optChauffe->bringToFront(0);
    }
    c_.optGoManuel->bringToFront(0);
    if (!origine)
        return;
    // Only a jog whose move stopped as asked hands over to the homing; any other end has made
    // the machine safe and shown its box.
    if (fin == FinJog::Arret)
        OrigineAxes(*origine);
    else
        c_.optAnnulerHome->setChecked(true);
}

void PilotageMachine::optChauffe_Click(int index)
{
    if (index == 1) {
        CouperChauffeManuelle();
        c_.TimerTempoChauffeManu->stop();
        // GO was disabled for the heat-up, so turning the heat off partway through must give it
        // back; the timer that would have done so has just been stopped.
        c_.optGoManuel->button(0)->setEnabled(true);
        c_.progrbarChauffeManu->hide();
        c_.lblAvertissementFil->hide();
        c_.lblAvertissementFil->clear();
        Fond(c_.lblAvertissementFil, BleuNuit);
        c_.optChauffe->bringToFront(0);
        return;
    }
    // A homing of the panel is cancelled, a jog stopped (the model stops its move first).
    if (origineDuPanneau_)
        AnnulationOrigineDemandee = true;
    const ResultatChauffe r = AllumerChauffeManuelle(Services());
    if (c_.optGoManuel->selected() == 0)
        c_.optGoManuel->select(1);
    if (r != ResultatChauffe::Allumee) {
        c_.optChauffe->select(1);
        c_.optChauffe->bringToFront(0);
        return;
    }
    // No jog can start while the wire is still heating; the timer enables GO again once the wait
    // is over, or turning the heat off does.
    c_.optGoManuel->button(0)->setEnabled(false);
    c_.progrbarChauffeManu->setRange(0, CalculTempoChauffe(ChauffeCourante));
    c_.progrbarChauffeManu->setValue(0);
    c_.progrbarChauffeManu->show();
    AfficherAvertissementRouge(c_.lblAvertissementFil, 20);
    c_.TimerTempoChauffeManu->start();
    c_.optChauffe->bringToFront(1);
}

void PilotageMachine::TimerTempoChauffeManu_Timer()
{
    QProgressBar *barre = c_.progrbarChauffeManu;
    if (barre->value() < barre->maximum()) {
        // The wait is abandoned if the wire is found not to be heating, and the pair goes back to
        // OFF instead of announcing a hot wire.
        if (!FilChauffe()) {
            c_.optChauffe->select(1);
            return;
        }
        barre->setValue(barre->value() + 1);
        return;
    }
    // Reached on the tick after the bar fills: with a maximum of 20, twenty ticks fill it and the
    // next one shows the ready text and gives GO back.
    c_.lblAvertissementFil->setText(Libelles(19));
    barre->hide();
    c_.optGoManuel->button(0)->setEnabled(true);
    c_.TimerTempoChauffeManu->stop();
}

void PilotageMachine::ChauffeManuelleModifiee()
{
    // The wait depends on the heat in force, so its length is updated even when the panel is
    // hidden; the new heat is sent only if the panel is visible and the heating on.
    c_.progrbarChauffeManu->setMaximum(CalculTempoChauffe(ChauffeCourante));
    if (c_.pctFil->isVisible() && ChauffeManuelleAllumee())
        ChangerChauffeManuelle();
}

bool PilotageMachine::PermissionOrigine(bool rangement) const
{
    const TableMachine &t = TableMachineCourante;
    // Folding the gantry depends on one setting of its own, whereas homing needs both the switches
    // and the automatic origin. A refusal shows its message here, so callers simply return.
    if (rangement ? t.ActiverRangementAuto : (t.SwitchsActifs && t.OrigineAutomatique))
        return true;
    platform::dialogs().message(
        QStringLiteral("Les paramètres de la machine ne permettent pas le retour automatique"),
        TitreOperationImpossible, platform::MessageIcon::Information);
    return false;
}

void PilotageMachine::optHomeX_Click()
{
    OrigineAxes(true);
}

void PilotageMachine::optHomeY_Click()
{
    OrigineAxes(false);
}

void PilotageMachine::OrigineAxes(bool horizontal)
{
    QAbstractButton *autre = horizontal ? c_.optHomeY : c_.optHomeX;
    // A jog runs: its loop stops the move (acknowledged) and the homing starts after it, never
    // inside it. Any other action running refuses the homing.
    if (MachineOccupee()) {
        if (jogEnCours_) {
            origineApresJog_ = horizontal;
            ArretManuel = true;
        }
        return;
    }
    // Shared by refusals and completed homings. The cancel handler is called by hand because
    // setChecked does not emit clicked, and it is what hides the procedure label and frees both
    // axis options.
    auto finCommune = [this, autre] {
        autre->setEnabled(true);
        c_.optAnnulerHome->setChecked(true);
        optAnnulerHome_Click();
        c_.lblAvertissementFil2->hide();
        c_.optGoManuel->button(0)->setEnabled(true);
    };
    if (!PermissionOrigine(false) || !ControlesActionMachine(Services())) {
        finCommune();
        return;
    }
    // The other axis and GO are blocked before the switches are queried, so a failed query must
    // also go through finCommune to free them.
    autre->setEnabled(false);
    c_.optGoManuel->button(0)->setEnabled(false);
    if (ControleInterrupteurs() != 1) {
        finCommune();
        return;
    }
    c_.lblProcedure->setText(Libelles(horizontal ? 34 : 33));
    c_.lblProcedure->show();
    AfficherAvertissementRouge(c_.lblAvertissementFil2, 18);
    // While this is set, the model can enable or disable the cancel option, and turning the heat
    // on cancels the homing. It is cleared as soon as the procedure returns.
    origineDuPanneau_ = true;
    // The heat byte is read once, before the homing starts, unlike the jog, which is given a
    // function to read it again.
    const std::optional<uint8_t> octet =
        ChauffeManuelleAllumee() ? std::optional<uint8_t>(OctetChauffeCourant()) : std::nullopt;
    const FinProcedure fin =
        ExecuterOrigineAxes(horizontal, octet, Services(c_.lblAvertissementFil2));
    origineDuPanneau_ = false;
    if (fin == FinProcedure::Fermeture)
        return;
    if ((fin == FinProcedure::Arretee || fin == FinProcedure::Interrupteur ||
         fin == FinProcedure::Echec) &&
        ChauffeManuelleAllumee()) {
        // The machine was made safe: the manual heating is off too.
        c_.optChauffe->select(1);
        c_.optChauffe->bringToFront(0);
    }
    if (fin == FinProcedure::Interrupteur)
        c_.lblAvertissementFil->hide();
    finCommune();
}

void PilotageMachine::optAnnulerHome_Click()
{
    c_.lblProcedure->hide();
    AnnulationOrigineDemandee = true;
    c_.optHomeX->setEnabled(true);
    c_.optHomeY->setEnabled(true);
}

// The procedure mode of the wire panel: its label, the question, the procedure when the answer
// is Yes; the panel is hidden at every end.
void PilotageMachine::ProcedureConfirmee(int libelle, int question,
                                         FinProcedure (*procedure)(const ServicesMachine &))
{
    c_.lblProcedure->setText(Libelles(libelle));
    // Hiding the manual frames also changes the meaning of the cancel button: it now raises
    // ArretDemande for the procedure instead of closing the panel.
    for (QWidget *w :
         {c_.pctValidationDecoupe, c_.pctRepriseDecoupe,
          static_cast<QWidget *>(c_.lblAvertissementFil),
          static_cast<QWidget *>(c_.lblAvertissementFil2), c_.frameFilManuel, c_.frameChauffeFil})
        w->hide();
    c_.pctFil->show();
    c_.pctFil->raise();
    // The question is put with the panel already showing the procedure's label. Only Yes starts
    // it, and the panel stays up until it returns.
    if (platform::dialogs().message(MessagesLangue.Texte(question), MessagesLangue.Titre(question),
                                    platform::MessageIcon::None, platform::MessageButtons::YesNo,
                                    question) == platform::MessageAnswer::Yes)
        procedure(Services(c_.lblAvertissementFil));
    c_.pctFil->hide();
}

void PilotageMachine::cmdRetourOrigine_Click()
{
    if (MachineOccupee() || !PermissionOrigine(false) || !ControlesActionMachine(Services()) ||
        ControleInterrupteurs() != 1)
        return;
    ProcedureConfirmee(11, MessageQuestionRepos, &ExecuterRetourPositionRepos);
}

void PilotageMachine::cmdPlierLePortique_Click()
{
    if (MachineOccupee() || !PermissionOrigine(true) || !ControlesActionMachine(Services()))
        return;
    // The folding permission does not require the switches, so they are checked only on a machine
    // that uses them.
    if (TableMachineCourante.SwitchsActifs && ControleInterrupteurs() != 1)
        return;
    ProcedureConfirmee(15, MessageQuestionRangement, &ExecuterRangement);
}

void PilotageMachine::cmdAnnulerFil_Click()
{
    if (c_.frameChauffeFil->isVisible()) {
        if (c_.optGoManuel->selected() == 0)
            c_.optGoManuel->select(1);
        if (ChauffeManuelleAllumee())
            c_.optChauffe->select(1);
        c_.optManuel[6]->setChecked(true);
        c_.frameFilManuel->hide();
        c_.frameChauffeFil->hide();
        c_.pctFil->hide();
    } else {
        ArretDemande = true;
    }
}

// ---- Simulation ----

void PilotageMachine::ActiverControlesSimulation(bool actifs)
{
    // The tab widget is enabled before the other controls and disabled after them, since in Qt a
    // widget stays disabled as long as its parent is.
    if (actifs)
        c_.SSTab1->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{
             c_.hscChauffeDecoupe, c_.comboMatieres, c_.cmdGestionMatiere[0],
             c_.cmdGestionMatiere[1], c_.cmdGestionMatiere[2], c_.optEntrerBloc[0],
             c_.optEntrerBloc[1], c_.optEntrerBloc[2], c_.optSortirBloc[0], c_.optSortirBloc[1],
             c_.optSortirBloc[2], c_.cmdRetourOrigine, c_.cmdDecouper})
        w->setEnabled(actifs);
    if (!actifs)
        c_.SSTab1->setEnabled(false);
}

void PilotageMachine::cmdSimulation_Click()
{
    // The same button starts and stops the simulation, so the running case is handled before the
    // tests that guard a start.
    if (SimulationEnCours) {
        c_.lblAvertissementDecoupe->hide();
        c_.lblAvertissementDecoupe->clear();
        ArreterSimulation();
        return;
    }
    if (MachineOccupee() || !liens_.NbTransf || liens_.NbTransf() <= 0)
        return;
    CompteurClignotement = DepartClignotement;
    c_.TimerClignotement->start();
    SimulationEnCours = true;
    c_.cmdSimulation->setIcon(uikit::icon(QStringLiteral("stop")));
    // Set before the preview is redrawn, and the view switches to temporary drawing only
    // afterwards: the film clears the temporary layer on each tick, which must remove the dot and
    // not the path.
    DessinPersistantDecoupe = true;
    c_.pctMasquage->show();
    c_.pctMasquage->raise();
    ActiverControlesSimulation(false);
    if (liens_.TraceDecoupe)
        liens_.TraceDecoupe();
    ConstruirePointsSimulation(TrajetEntree, SequenceAssemblee, TrajetSortie);
    uikit::PictureBox *vue = c_.pctDecoupe;
    vue->setAutoRedraw(false);
    vue->setFillColor(Orange);
    vue->setFillStyle(uikit::FillStyle::Solid);
    c_.TimerFilm->setInterval(PeriodeFilmMs);
    c_.TimerFilm->start();
}

void PilotageMachine::TimerFilm_Timer()
{
    uikit::PictureBox *vue = c_.pctDecoupe;
    vue->clearTemporary();
    const std::optional<ImageSimulation> image = ImageSuivanteSimulation();
    if (!image) {
        ArreterSimulation();
        return;
    }
    // Converts 3 pixels to the units of the view, so the dot keeps its size at any zoom: a box 600
    // pixels wide showing 1200 units gives a radius of 6. A zero width gives 0 instead of a
    // division by zero.
    const double rayon = vue->width() > 0 ? vue->scaleWidth() * 3.0 / vue->width() : 0.0;
    vue->circle(image->Point.X, image->Point.Y, rayon, Orange);
    if (image->Derniere)
        ArreterSimulation();
}

void PilotageMachine::ArreterSimulation()
{
    // The timer is stopped and the flags lowered before the background and preview are redrawn, so
    // no further dot is drawn and the redraw finds the simulation over.
    c_.TimerFilm->stop();
    SimulationEnCours = false;
    c_.cmdSimulation->setIcon(uikit::icon(QStringLiteral("simulate")));
    DessinPersistantDecoupe = false;
    if (liens_.DessinerFond)
        liens_.DessinerFond();
    if (liens_.TraceDecoupe)
        liens_.TraceDecoupe();
    ActiverControlesSimulation(true);
    c_.pctMasquage->hide();
}

void PilotageMachine::TimerClignotement_Timer()
{
    c_.lblAvertissementDecoupe->setVisible(!c_.lblAvertissementDecoupe->isVisible());
    CompteurClignotement += 1;
    // The test is for equality, so the counter must start below the end value and rise by one. An
    // even number of ticks leaves the label as visible as it was at the start.
    if (CompteurClignotement == FinClignotement)
        c_.TimerClignotement->stop();
}
