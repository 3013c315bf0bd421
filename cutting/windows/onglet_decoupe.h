#pragma once
// The cut tab of the main window: the cut view (machine silhouette, block, home and the preview
// of the cut), the entry and exit styles, the block zoom, the cut button and the validation
// panel laid over the left column, with its kerf, approach and return options, the heat-change
// lock, the information text, the launch button and the cancel.
//
// The main window creates the controls and hands them over; this object connects them and
// drives the program-wide cut state of cutting/model/decoupe.h. The view is drawn by replaying
// the model's drawing instructions on the picture box, so a resize redraws it from the paths in
// force without joining or clipping the chain again.
//
// The validation panel and what it offers:
//
//   state      shown      offered                                   left by
//   hidden     no         -                                         -
//   prepared   yes        kerf, approach, return options; launch;   cancel, cross, a failed
//                         cancel and cross                           rebuild
//   running    yes        STOP (the machine run drives this state)   the end of the run
//
// The panel is shown only for a cut whose preparation succeeded, and a prepared cut never goes
// stale: a change of option or of the heat, speed or kerf in force while it is prepared
// rebuilds it, and a rebuild that fails drops the cut and hides the panel. Each user action
// shows each message at most once.
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class GestionMatieres;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QProgressBar;
class QScrollBar;
class QTabWidget;
class QWidget;
struct ContexteVueDecoupe;
struct OptionsPreparationDecoupe;
struct PreparationDecoupe;

namespace uikit {
class PictureBox;
class StackedPair;
} // namespace uikit

// Shows the information text of a prepared cut. The label wraps its lines; when they need
// more than its design height (a long material name or duration), the label, its frame and the
// controls below that frame in the panel move down to give it room, and come back for a
// shorter text.
void MontrerInformationDecoupe(QLabel *etiquette, const QString &texte);

struct ControlesOngletDecoupe
{
    QTabWidget *SSTab1 = nullptr; // the cut tab is its tab 1
    uikit::PictureBox *pctDecoupe = nullptr;
    QAbstractButton *chkZoomDecoupe = nullptr;
    std::array<QAbstractButton *, 3> optEntrerBloc{}; // styles 0, 1, 2
    std::array<QAbstractButton *, 3> optSortirBloc{};
    QAbstractButton *cmdDecouper = nullptr;

    // The validation panel.
    QWidget *pctValidationDecoupe = nullptr;
    QWidget *frameDecalage = nullptr;
    std::array<QAbstractButton *, 3> optDecalage{}; // options 1 (left), 2 (none), 3 (right)
    std::array<QAbstractButton *, 2> optApproche{}; // 0 cutting speed, 1 rapid
    std::array<QAbstractButton *, 2> optRetour{};
    QLabel *lblInformationDecoupe = nullptr;
    QLabel *lblAvertissementDecoupe = nullptr;
    QProgressBar *progrbarChauffe = nullptr;
    QWidget *frameAction = nullptr;
    QAbstractButton *cmdLancerLaDecoupe = nullptr;
    QGroupBox *frameAnnulationStop = nullptr;
    QAbstractButton *cmdAnnulerDecoupe = nullptr;
    QAbstractButton *cmdSTOP = nullptr;
    QLabel *imgCroixFermeDecoupe = nullptr;
    uikit::StackedPair *optChauffePendantDecoupe = nullptr; // 0 unlocks, 1 locks the slider
    QScrollBar *hscChauffePendantDecoupe = nullptr;

    // The sliders of the heat, speed and kerf in force: a change makes a prepared cut stale.
    QScrollBar *hscChauffeDecoupe = nullptr;
    QScrollBar *hscVitesseBDD = nullptr;
    QScrollBar *hscSaigneeBDD = nullptr;
};

class OngletDecoupe : public QObject
{
    Q_OBJECT

public:
    // Every control must be given. `matieres` stores the values in force for the material when
    // the user answers Yes to the material question.
    OngletDecoupe(const ControlesOngletDecoupe &controles, GestionMatieres &matieres,
                  QObject *parent = nullptr);

    // ---- The cut view ----
    // The silhouette of the machine in force (after a change of machine).
    void ConstruireSilhouetteMachine();
    // The whole pipeline: scale, silhouette, block and home, then with a placed profile the
    // chain joined and clipped (message 17 when it leaves the working area), the entry and exit
    // paths and the preview.
    void RedessinerVueDecoupe();
    // The steps the layout runs after a resize, from the paths in force.
    void AjusterEchelleVueDecoupe();
    void DessinerSilhouetteMachine();
    void DessinerBlocVueDecoupe();
    void TraceDecoupe();

    // ---- The validation panel ----
    // 0 prepared, 1 running; any other value does nothing.
    void AffichageCadreDecoupe(int16_t ModeCadre);
    // True while the panel is shown and not running, over a final path with its salvos: every
    // failed or dropped preparation empties them.
    bool CoupeLancable() const;
    // The machine run: what the launch button does. Until one is given the button stays
    // disabled, with a tooltip saying so.
    void DefinirLancement(std::function<void()> lancement);

    // ---- Handlers, as the controls run them ----
    void cmdDecouper_Click();
    void optEntrerBloc_Click(int index);
    void optSortirBloc_Click(int index);
    void chkZoomDecoupe_Click();
    void optDecalage_Click(int index);
    void optApproche_Click(int index);
    void optRetour_Click(int index);
    void optChauffePendantDecoupe_Click(int index);
    void cmdAnnulerDecoupe_Click();
    void cmdLancerLaDecoupe_Click();

    const ControlesOngletDecoupe &Controles() const { return c_; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    enum class EtatCadre
    {
        Masque,
        Prepare,
        EnCours,
    };

    // The panel shows a prepared cut (not a running one).
    bool CoupePreparee() const;
    ContexteVueDecoupe Contexte() const;
    OptionsPreparationDecoupe Options() const;
    int StyleChoisi(const std::array<QAbstractButton *, 3> &options) const;
    // Prepares the cut, or rebuilds the prepared one; on failure the cut is dropped, the panel
    // hidden and the failure's one message shown.
    bool Preparer();
    void Echouer(const PreparationDecoupe &r);
    // A change of option or of a value in force while a cut is prepared.
    void ReconstruireSiPreparee();
    void MasquerCadre();
    void AppliquerEchelle();
    void MettreAJourLancement();

    ControlesOngletDecoupe c_;
    GestionMatieres &matieres_;
    std::function<void()> lancement_;
    EtatCadre etat_ = EtatCadre::Masque;
    QString infoBulleLancer_;
};
