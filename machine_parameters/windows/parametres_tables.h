#pragma once
// The machine parameters window frmParametresTables: choose the table in force, see and edit
// every field of it, validate it into the settings file and one of the board's three memories,
// and try it on the machine with test moves and test heating.
//
//   +- pcbChoixMachine (light yellow) ------------------------------------------------------+
//   |  Nom de la machine : [comboMachines v] [new] [delete] (Nom réservé)   memory n°1 2 3  |
//   +- ssTabVexlor -------------------------------------------------------------------------+
//   | Interface et moteurs | Réglages | Paramètres | Procédures                   padlock  |
//   |   the table's fields (ChampsTable), one page per tab                                 |
//   +--------------------------------------------------------------------------------------+
//   [Valider et tester ][Modifier]                                    [ Valider et Quitter]
//   +- pcbTestManuels ---------------------------------------------------------------------+
//   | Vitesse      | Incréments | Valeurs  (GO/STOP)                  | Chauffe  ON/OFF    |
//   +--------------------------------------------------------------------------------------+
//
// Working modes (optReglagesVersManu):
//
//   state                    fields              machine choice   tests
//   "Modifier" (editing)     unlocked (1)        unlocked         locked, heating off
//   "Valider et tester"      locked              locked           unlocked
//   a test move running      locked              locked           only its own STOP and
//                                                                 "Moteurs OFF", heating
//   (1) locked for a built-in table.
//
// The window is built at its first showing and afterwards only hidden, so it keeps its state;
// each showing (and the return from the new-table dialog) refreshes it from the board and the
// table in force and locks the tests.
//
// Machine safety: the test heating is switched off, acknowledged, whenever the tests are locked
// or the window is hidden; a test move passes the busy guard and the table guard, runs one at a
// time with the other controls disabled, and ends on STOP, "Moteurs OFF", a switch, the
// machine's STOP button, a lost board or the program closing.
#include "machine_parameters/model/champs_table.h"
#include "machine_parameters/model/essais_machine.h"
#include "ui_kit/control_array.h"
#include "ui_kit/stacked_pair.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QToolButton;
struct LegendesParametresTables;

// Contact line of the failure boxes of the saving.
inline constexpr char AdresseSupportTarvelo[] = "support@tarvelo.fr";

class frmParametresTables : public QDialog
{
    Q_OBJECT

public:
    frmParametresTables();
    ~frmParametresTables() override;

    // ---- Public methods ----
    void RemplirComboMachines();
    void LireEtAfficherNom3TablesVexlor();
    // The test frames enabled or locked: padlocks shown and captions greyed when locked.
    void VerrouillerCadresMouvements(bool verrouille);
    void DesactiverCadreMouvements();
    void ActiverCadreMouvements();
    void DesactiverCadreParametres();
    void DesactiverCadreChoixMachine();
    void ActiverCadreChoixMachine();
    void ActiverCadreParametres();
    // Reads the window into a new table (the list's name, trimmed), stores it in its settings
    // section (not for a built-in name), makes it the table in force and, with Vexloraussi,
    // writes it into board memory NumeroMemoire. False, after its box, when the reading, the
    // settings file or the board failed (the board failure leaves the table in force and saved).
    bool SauverParamMachineIniEtVexlor(uint8_t NumeroMemoire, bool Vexloraussi);
    // The activation refresh: board, memory names, table in force, locks.
    void ActualiserNomsMemoiresEtAffichageMachineDansFrmParametres();

    // Shows the window (not modal) and runs its activation refresh.
    void Afficher();

    // ---- Event handlers ----
    void comboMachines_Click();
    void optReglagesVersManu_Click(int index);
    void cmdValiderParam_Click();
    void cmdNouvelleTable_Click();
    void cmdEffacerTable_Click();
    // Test heating.
    void hscChauffeParam_Change();
    void hscChauffeParam_Scroll();
    void optChauffeParam_Click(int index);
    // Test moves.
    void cmdGoIncrements_Click();
    void cmdGoValeurs_Click();
    void cmdStopIncrements_Click();
    void cmdStopValeurs_Click();
    void cmdMoteursOff_Click();
    void optMvtParam_Click(int tour, int index);
    void chk1egal2_Click();
    void chkMvtValeurs1egal2_Click();
    void cmdRAZPlusMoins_Click(int index);
    // Closing (any way): true when the window may hide.
    bool QueryUnload();

    // ---- State ----
    bool RemplissageComboMachines = false;
    bool ChauffeTestActive = false;
    bool ArretTestIncrements = false;
    bool ArretTestValeurs = false;
    bool DemandeMoteursOff = false;
    bool MouvementTestEnCours() const { return mouvementEnCours_; }

    // The fields as the window shows them, and back.
    ChampsTable LireChampsFenetre() const;
    void AfficherChamps(const ChampsTable &champs);
    void AfficherTableMachine(const TableMachine &table);
    int16_t LireTableMachineFenetre(TableMachine &table);

    // ---- Controls ----
    QFrame *pcbChoixMachine = nullptr;
    QComboBox *comboMachines = nullptr;
    QToolButton *cmdNouvelleTable = nullptr;
    QToolButton *cmdEffacerTable = nullptr;
    QLabel *lblNomReserve = nullptr;
    QFrame *pcbChoixMemoireAEcraser = nullptr;
    QLabel *lblChoixMemoire = nullptr;
    uikit::OptionArray optChoixMemoire;

    QTabWidget *ssTabVexlor = nullptr;
    std::array<QWidget *, 4> pagesVexlor{}; // the locked contents of each tab
    uikit::ControlArray<QLabel> imgPetitCadenas;
    uikit::ControlArray<QComboBox> comboDirOut, comboStepOut;
    uikit::ControlArray<QCheckBox> chkInversionDir, chkInversionPas;
    uikit::ControlArray<QLineEdit> txtPasParTour, txtMicroPas, txtMmParTour, txtMmFDCOrigine;
    QCheckBox *chkInverserSignalOnMoteurs = nullptr;
    QLineEdit *txtVmaxSansAcc = nullptr, *txtVmaxAvecAcc = nullptr;
    QSlider *slidPenteAcceleration = nullptr, *slidFrequenceVexlor = nullptr,
            *slidChauffeMaxi = nullptr, *slidAutoMoteursOffTimer = nullptr;
    QLabel *lblPenteAcceleration = nullptr, *lblFrequenceVexlor = nullptr,
           *lblChauffeMaxi = nullptr, *lblAutoMoteursOffTimer = nullptr;
    QCheckBox *chkAutoMoteursOff = nullptr;
    uikit::ControlArray<QLineEdit> txtDimensions;
    uikit::OptionArray optOrigineHautBas;
    QLineEdit *txtTempoChauffe = nullptr, *txtVDecoupe = nullptr, *txtSaigneeNormal = nullptr,
              *txtVRapide = nullptr;
    QCheckBox *chkFinsDeCoursesActives = nullptr, *chkDetectionOrigineParInters = nullptr,
              *chkRangementAutomatique = nullptr;

    uikit::OptionArray optReglagesVersManu;
    QPushButton *cmdValiderParam = nullptr;

    QFrame *pcbTestManuels = nullptr;
    QGroupBox *frmVitesseManu = nullptr;
    uikit::OptionArray optVitesseRelManu;
    QLineEdit *txtVitesseChoisieParam = nullptr;
    QPushButton *cmdMoteursOff = nullptr;
    QTabWidget *ssTabMouvementsTest = nullptr;
    QGroupBox *frmIncrements = nullptr, *frmBoutonsIncrements = nullptr,
              *frmMmPasIncrements = nullptr, *frmCote1 = nullptr, *frmCote2 = nullptr;
    uikit::OptionArray optIncrementParam, optMMPas, optMvtParam1, optMvtParam2;
    QCheckBox *chk1egal2 = nullptr;
    QPushButton *cmdGoIncrements = nullptr, *cmdStopIncrements = nullptr;
    QGroupBox *frmValeurs = nullptr, *frmMmPasValeurs = nullptr;
    uikit::ControlArray<QLineEdit> txtMvtValeur; // 1..4: X1, Y1, X2, Y2
    uikit::OptionArray optMmPasValeurs;
    QCheckBox *chkMvtValeurs1egal2 = nullptr;
    uikit::ControlArray<QPushButton> cmdRAZPlusMoins;
    QPushButton *cmdGoValeurs = nullptr, *cmdStopValeurs = nullptr;
    QGroupBox *frmChauffeTestMaxi = nullptr;
    QScrollBar *hscChauffeParam = nullptr;
    QLabel *lblChauffeParamSoft = nullptr, *lblChauffeParamFil = nullptr;
    uikit::StackedPair *optChauffeParam = nullptr;
    QLabel *lblWarningManu = nullptr;
    uikit::ControlArray<QLabel> imgMiniCadenas;

public slots:
    // Escape closes like the close box.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void Construire(const LegendesParametresTables &l);
    void ConstruireChoixMachine(const LegendesParametresTables &l);
    void ConstruireOngletsTable(const LegendesParametresTables &l);
    void ConstruireTests(const LegendesParametresTables &l);
    void ConnecterEditeurs();
    void Load();

    // Reserved-name lock of the fields after a table choice or an activation.
    void VerrouillerSelonNom();
    bool ValiderParametres(const QString &mot);
    void SelectionnerModifier();
    void CouleurSorties(int i, int j);
    void MarquerMemoire(int m, const QString &nom);

    // Test heating: off acknowledged; false (heating shown on) when the board did not confirm.
    bool CouperChauffeTest(const QString &procedure);
    void MontrerChauffeTest(bool allumee);
    uint8_t OctetChauffeCourant() const;

    // One test move, shared by both GO buttons.
    void MouvementTest(bool valeurs);
    void ActiverPendantMouvement(bool actif, bool valeurs);

    // Editing behaviour of a text field of the table: its format on leaving, the value that
    // replaces a zero, where Enter leads, the tab it needs in view, its key filter.
    struct EditeurChamp
    {
        QLineEdit *Champ = nullptr;
        const char16_t *Masque = u"";
        QString RemplaceZero; // empty: 0 is accepted
        QWidget *Suivant = nullptr;
        int Onglet = -1;      // tab shown when the field gets the focus, -1 none
        bool Syntaxe = false; // the number's syntax is checked before the focus may leave
        bool ChiffresSeuls = false;
        bool Tempo = false; // below 1: 1, without a message
    };
    const EditeurChamp *Editeur(const QObject *objet) const;
    void QuitterChamp(const EditeurChamp &e);
    void QuitterChampEssai(QLineEdit *champ);

    std::vector<EditeurChamp> editeurs_;
    bool mouvementEnCours_ = false;
    bool dansQuitterChamp_ = false;
};

// The program's parameters window, built at its first use.
frmParametresTables &FenetreParametresTables();
bool FenetreParametresTablesChargee();
void DetruireFenetreParametresTables();

// The toolbar's hook: shows the window modal and returns when it is hidden.
void MontrerParametresTables();
