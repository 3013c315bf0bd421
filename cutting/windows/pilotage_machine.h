#pragma once
// The machine side of the main window: the run of a prepared cut (launch, STOP, progress on the
// validation panel and the wire drawn live on the cut view), the stop and resume panel, the wire
// panel (homing, rest position, parking, jog, manual heating and its heat-up count), and the
// simulation with its masking panel and timers. The main window creates the controls and hands
// them over; the machine procedures themselves are model code (cutting/model/execution_decoupe.h,
// cutting/model/procedures_fil.h).
//
// One machine action at a time: every handler that would start one is ignored while another
// runs (its event pump may deliver a click or a key), except the STOP controls, the jog's
// direction pad and the manual heating, which the running action expects.
//
// The wire panel has two modes:
//
//   mode        opened by                     frames shown                 quit button
//   manual      "Piloter"                     jog, heating, information    stops jog and heat,
//                                                                           closes the panel
//   procedure   return to rest, parking       information only             STOP
#include "cutting/model/decoupe.h"
#include "cutting/model/execution_decoupe.h"
#include "cutting/model/procedures_fil.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollBar;
class QTabWidget;
class QTimer;
class QWidget;

namespace uikit {
class PictureBox;
class StackedPair;
} // namespace uikit

struct ControlesPilotage
{
    // Cut tab.
    QTabWidget *SSTab1 = nullptr;
    uikit::PictureBox *pctDecoupe = nullptr;
    QAbstractButton *cmdSimulation = nullptr;
    QAbstractButton *cmdDecouper = nullptr;
    QAbstractButton *cmdRetourOrigine = nullptr;
    QAbstractButton *cmdPlierLePortique = nullptr;
    QAbstractButton *cmdDeplacementsManuels = nullptr;
    QScrollBar *hscChauffeDecoupe = nullptr;
    QComboBox *comboMatieres = nullptr;
    std::array<QAbstractButton *, 3> cmdGestionMatiere{};
    std::array<QAbstractButton *, 3> optEntrerBloc{};
    std::array<QAbstractButton *, 3> optSortirBloc{};
    QLabel *lblAvertissementDecoupe = nullptr;

    // Validation panel, while the cut runs.
    QWidget *pctValidationDecoupe = nullptr;
    QLabel *lblInformationDecoupe = nullptr;
    QProgressBar *progrbarChauffe = nullptr;
    QAbstractButton *cmdLancerLaDecoupe = nullptr;
    QAbstractButton *cmdSTOP = nullptr;
    uikit::StackedPair *optChauffePendantDecoupe = nullptr;

    // Stop and resume panel.
    QWidget *pctRepriseDecoupe = nullptr;
    QLabel *lblArretParBoutonStop = nullptr;
    QLabel *lblNumSegmentStop = nullptr;
    std::array<QAbstractButton *, 2> optTrajetRetour{};
    QAbstractButton *cmdLancerRetourApresStop = nullptr;
    QAbstractButton *cmdStopRetourApresReprise = nullptr;
    QAbstractButton *cmdRepriseDecoupe = nullptr;
    QAbstractButton *cmdAnnulerReprise = nullptr;

    // Wire panel.
    QWidget *pctFil = nullptr;
    QWidget *frameFilManuel = nullptr;
    QWidget *frameChauffeFil = nullptr;
    std::array<QAbstractButton *, 8> optManuel{};
    uikit::StackedPair *optGoManuel = nullptr; // 0 GO, 1 STOP
    QAbstractButton *optHomeX = nullptr;
    QAbstractButton *optHomeY = nullptr;
    QAbstractButton *optAnnulerHome = nullptr;
    uikit::StackedPair *optChauffe = nullptr; // 0 ON, 1 OFF
    QProgressBar *progrbarChauffeManu = nullptr;
    QLabel *lblProcedure = nullptr;
    QLabel *lblAvertissementFil = nullptr;
    QLabel *lblAvertissementFil2 = nullptr;
    QAbstractButton *cmdAnnulerFil = nullptr;

    // Mask of the simulation, and the window's timers.
    QWidget *pctMasquage = nullptr;
    QTimer *TimerTempoChauffeManu = nullptr;
    QTimer *TimerClignotement = nullptr;
    QTimer *TimerFilm = nullptr;
};

// What the cut tab does for the run; an empty one is skipped.
struct LiensPilotage
{
    std::function<void(int16_t)> AffichageCadreDecoupe; // 0 prepared, 1 running
    std::function<void()> AnnulerDecoupe;               // the cancel of the validation panel
    std::function<void()> TraceDecoupe;                 // the preview of the cut
    std::function<void()> DessinerFond;                 // silhouette and block
    std::function<void()> OuvrirParametres;             // the parameters window, modal
    // The preparation's parameters from the cut tab's options (finish and return after a stop).
    std::function<std::optional<ParametresPreparationDecoupe>()> ParametresPreparation;
    std::function<int32_t()> NbTransf;
};

class PilotageMachine : public QObject
{
    Q_OBJECT

public:
    PilotageMachine(const ControlesPilotage &controles, LiensPilotage liens,
                    QObject *parent = nullptr);

    // ---- The cut run ----
    void cmdLancerLaDecoupe_Click();
    void cmdSTOP_Click();

    // ---- Stop and resume ----
    void cmdRepriseDecoupe_Click();
    void cmdLancerRetourApresStop_Click();
    void cmdStopRetourApresReprise_Click();
    void cmdAnnulerReprise_Click();

    // ---- Wire panel ----
    void cmdDeplacementsManuels_Click();
    void optManuel_Click(int index);
    void optGoManuel_Click(int index);
    void optChauffe_Click(int index);
    void TimerTempoChauffeManu_Timer();
    void optHomeX_Click();
    void optHomeY_Click();
    void optAnnulerHome_Click();
    void cmdRetourOrigine_Click();
    void cmdPlierLePortique_Click();
    void cmdAnnulerFil_Click();
    // The manual heat slider changed: the new heat goes to the board while the heating is on.
    void ChauffeManuelleModifiee();

    // ---- Simulation ----
    void cmdSimulation_Click();
    void TimerFilm_Timer();
    void TimerClignotement_Timer();

    const ControlesPilotage &Controles() const { return c_; }
    // The last end of a run (tests and the resume panel).
    FinExecution DerniereFin() const { return derniereFin_; }

private:
    ServicesMachine Services(QLabel *avertissement = nullptr);
    void Executer(bool SansRechercheOrigine);
    void Suivre(const SuiviDecoupe &suivi);
    bool Recalculer();
    void OrigineAxes(bool horizontal);
    bool PermissionOrigine(bool rangement) const;
    void ProcedureConfirmee(int libelle, int question,
                            FinProcedure (*procedure)(const ServicesMachine &));
    void AnnulerCoupe();
    void ArreterSimulation();
    void ActiverControlesSimulation(bool actifs);
    void AfficherAvertissementRouge(QLabel *etiquette, int libelle);
    bool ChauffeManuelleAllumee() const;

    ControlesPilotage c_;
    LiensPilotage liens_;
    FinExecution derniereFin_ = FinExecution::Refusee;
    bool origineDuPanneau_ = false; // a homing of the wire panel runs
    bool jogEnCours_ = false;       // the jog's loop runs
    // A homing clicked while the jog ran (true: horizontal): it starts once the jog's move has
    // stopped.
    std::optional<bool> origineApresJog_;
};
