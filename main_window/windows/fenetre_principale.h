#pragma once
// The main window frmTarvelo: its frame, the controls the other parts of the program fill, the
// load sequence, the layout after every resize, the Normal and Expert layouts, the refresh from
// the machine table at each activation, and the close procedure that stops the machine before
// the program ends.
//
// Units: controls placed directly on the window are in pixels; controls inside the tab control,
// inside frames and inside the panels laid over the left column are in twips (15 per pixel).
//
// The window (own design for the left column; the right-hand views follow the layout rules of
// DisposerControlesFenetre):
//
//   x: 0                              270  273                                        W
//   y: 2   [Interface][<=>][table][usb]     +------------------------------------+--+
//      26  [new][open][save as][save] [machine][info]   pctSequ (source preview) |b |
//      62  +-SSTab1------------------+      |                                    |u |
//          | Création | Découpe      |      +------------------------------------+t |
//          |  library tree           |      |  pctTransf (work area)             |t |
//          |  tools, commands        |      |                                    |o |
//          |  fit and centre, block  |      |                                    |n |
//          +-------------------------+      +------------------------------------+--+
//                                           | pctBandeauSaisie (entry band)          |
//                                     H-27  +----------------------------------------+
//
// Panels laid over the left column (cut validation, stop and resume, mask) cover it from the
// top; the wire panel from the toolbar down, so the status strip stays in view. A control that
// a visible panel covers is disabled as well as hidden, since keyboard focus reaches covered
// widgets.
//
// Calls into subsystems that are built separately (library tree, source preview, work-area
// drawing, cut view, cut-tab handlers, the settings dialog, the parameters window, the
// vectoriser) go through CrochetsFenetrePrincipale; an empty hook does nothing, so the frame
// loads, lays out, refreshes and closes without them.
#include "main_window/windows/inventaire_fenetre.h"

#include <QEvent>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <span>

class CurseursCoupe;
class FenetreZoneTravail;
class PilotageMachine;
class frmInformations;
class GestionMatieres;
class OngletDecoupe;
class QAbstractButton;
class QButtonGroup;
class QTimer;

struct CrochetsFenetrePrincipale
{
    // Library tree and source preview.
    std::function<void()> RemplirArbreBibliotheque;
    std::function<void()> CalculAffichageInitial;
    std::function<void()> TraceSequ;
    // Paints the work-area model (its two drawing layers) on pctTransf, after every TraceTransf.
    std::function<void()> DessinerZoneTravail;
    // Cut view.
    std::function<void()> ConstruireSilhouetteMachine;
    std::function<void()> AjusterEchelleVueDecoupe;
    std::function<void()> DessinerSilhouetteMachine;
    std::function<void()> DessinerBlocVueDecoupe;
    std::function<void()> TraceDecoupe;
    std::function<void()> RedessinerVueDecoupe;
    // Modal windows opened from the toolbar; the frame runs its activation refresh afterwards.
    std::function<void()> MontrerInformations;     // frmInformations
    std::function<void()> MontrerParametresTables; // frmParametresTables
    // Unloads the vectoriser (first step of the close).
    std::function<void()> DechargerVectorisation;
    // Key preview: every key of the window first goes here; true when handled.
    std::function<bool(int touche, int modificateurs, bool enfoncee)> ApercuTouches;
    // Timers of the cut tab and the wire panel.
    std::function<void()> TimerTempoChauffeManu;
    std::function<void()> TimerClignotement;
    std::function<void()> TimerFilm;
};
CrochetsFenetrePrincipale &CrochetsFenetre();
// Connects the hooks of the windows the program has (start-up, before the main window loads).
void BrancherCrochetsFenetre();
// The hooks nothing has connected yet, by name, in the order of CrochetsFenetrePrincipale.
QStringList CrochetsVides();
// Runs a hook when one is connected.
inline void Appeler(const std::function<void()> &crochet)
{
    if (crochet)
        crochet();
}

// A slider value in 16-bit bounds: a value outside [minimum, maximum] (or not a number) is
// brought to the nearest bound, halves rounded to even.
int BorneDefilement(double valeur, int minimum, int maximum);

// Key of the library tree's root node: the library folder, set by the main window's load.
extern QString CleRacineArbre;

// Every control of the inventory is a typed member (ControlesFenetrePrincipale).
class frmTarvelo : public QWidget, public ControlesFenetrePrincipale
{
public:
    frmTarvelo();
    ~frmTarvelo() override;

    // ---- Public methods ----
    void PositionEtAffichageDesControlesModeNormalOuExpert(const QString &ModeSoft);
    void ControleImageHautBasEtRetourOrigine();
    void MAJfrmTarvelo();
    void RemplirComboMatieres();
    // The activation refresh: at the first showing and after each modal window of the program
    // closes (never on the window system's activation, which follows every message box).
    void Activate();
    // Layout of the right-hand views after a resize, a tab change or the enlarge button.
    void DisposerControlesFenetre();

    // ---- Event handlers ----
    void cmdInformation_Click();
    void cmdSettings_Click();
    // The refresh button; ignored while a machine action runs. Machine actions refresh the link
    // themselves with RafraichirLienCarte before they act.
    void cmdRafraichirUsb_Click();
    void SSTab1_Click(int ongletPrecedent);
    void TimerScreenSaver_Timer();
    // The close procedure; true when the program ends.
    bool QueryUnload();
    // An end asked from outside (a stop signal): the close's steps without its question, as
    // answered Yes, and without a box.
    void FermetureDemandeeDeLExterieur();

    // ---- Controls ----
    // Code reaches the controls through their members. By name and index (-1 for a single
    // control) only for tables that name controls as data, such as the captions of each
    // language; nullptr when there is none.
    QWidget *Controle(const QString &nom, int index = -1) const;
    QList<QWidget *> Controles() const { return controles_.values(); }
    // The exclusive group of an option family (or of the lone options of a frame).
    QButtonGroup *GroupeOptions(const QString &famille) const;
    // Applies a language's captions and tooltips (the language routine's last step), with its
    // British rows when `royaumeUni`.
    void AppliquerLegendes(const struct LegendesLangue &legendes, bool royaumeUni = false);
    // Applies caption and tooltip rows, each to the control it names; rows naming no control of
    // the window are passed over.
    void AppliquerTextes(std::span<const struct TexteControle> textes);
    // The buttons of a hook nothing has connected are disabled, with a tooltip saying that the
    // function is not available yet; connected, they get back their state and tooltip. Done at
    // the load and with the captions; whoever connects a hook later calls it again.
    void ActualiserFonctionsDisponibles();

    QTimer *TimerScreenSaver, *TimerTempoChauffeManu, *TimerClignotement, *TimerFilm;
    CurseursCoupe &Curseurs() const { return *curseurs_; }
    // The cut tab: cut view, cut button and validation panel (cutting windows).
    OngletDecoupe &Decoupe() const { return *decoupe_; }
    // The work area on screen (work-area windows).
    FenetreZoneTravail &ZoneTravailEcran() const { return *zoneTravail_; }
    PilotageMachine &Pilotage() const { return *pilotage_; }

    // Values kept by the window.
    QString ModePrecedent;
    bool KeyPreview = false;
    // Calls of the screen-saver keep-alive (there is nothing to call on this platform).
    int AppelsEconomiseur = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void ConstruireControles();
    void ConnecterControles();
    void ConnecterPilotage();
    void Load();
    void InitialisationPolicesEtPositionsControles();
    void InitialiserBornesScrollBars();
    void InitialiserTabStops();
    void ActualiserControlesCouverts();
    // The close's steps before its question and after a Yes. The first keeps the board's program
    // of a machine loop running below when a question is to come (No lets the loop offer the
    // resume) and returns true while that program is still to be cleared.
    bool ArreterMachinePourFermeture(bool questionAVenir);
    void TerminerFermeture(bool programmeBoucleAEffacer);
    void ConnecterOngletDecoupe();
    void ConnecterZoneTravail();
    // The right-hand button column, over the picture boxes.
    QList<QWidget *> ColonneBoutons() const;
    void RedessinerZoneTravail();

    QHash<QPair<QString, int>, QWidget *> controles_;
    CurseursCoupe *curseurs_ = nullptr;         // the cut tab's sliders (cutting windows)
    PilotageMachine *pilotage_ = nullptr;       // cut run, wire panel, simulation
    GestionMatieres *matieres_ = nullptr;       // the material list and its buttons
    OngletDecoupe *decoupe_ = nullptr;          // the cut tab
    FenetreZoneTravail *zoneTravail_ = nullptr; // the work area on screen
    QPointer<frmInformations> informations_;    // the settings dialog sets the sliders through us
    std::map<QString, QButtonGroup *> groupes_; // exclusive group of each option family
    int ongletPrecedent_ = 0;
    // Tooltip of a button whose function is missing, in the language of the captions. A copy:
    // the table it comes from may be gone by the time a hook is connected.
    QString fonctionNonDisponible_;
    QList<QWidget *> colonneGauche_; // controls the panels may cover
    // The key the preview saw last and the widget that had it: a key a widget ignores goes on
    // to its parent as the same event, which the preview must not take for a new key.
    struct ToucheVue
    {
        const QEvent *Evenement = nullptr;
        QEvent::Type Type = QEvent::None;
        int Touche = 0;
        quint64 Instant = 0;
        QPointer<QObject> Destinataire;
    } toucheVue_;
};

// Connects the cut-view hooks to the cut tab of the program's main window.
void ConnecterVueDecoupe();
// The work area's drawing and key preview hooks (BrancherCrochetsFenetre).
void ConnecterDessinZoneTravail();

// The program's one main window, made at its first use (the language step of start-up) and
// destroyed by DetruireFenetrePrincipale, never after the application object.
frmTarvelo &FenetrePrincipale();
bool FenetrePrincipaleChargee();
void DetruireFenetrePrincipale();

// A stop signal received (its number, unused): the program ends as its close answered Yes
// does. Ignored once the end is under way.
void FinDemandeeParSignal(int signal);
// Registers, once start-up has bound the board library, the hook that makes the machine safe
// when the process exits unasked (Qt's exit when the display connection breaks): while a machine
// loop runs, while a make-safe is pending, or with the board connected and no confirmed close
// (the manual or the test heating may be on). False when it could not be registered.
bool SecuriserSortiesImprevues();
// The hook itself: makes the machine safe, bounded and silent, when it may not be; touches
// neither the windows nor the application object, which may be gone.
void SecuriteALaSortie();
