#pragma once
// The about box and settings dialog: interface language (stored at once, used from the next
// start), cleaning coefficient of drawing files (this run only) and Normal / Expert mode.
//
// The dialog is built once, at its first use (the language step of the start-up gives it its
// texts), and afterwards only hidden and shown, so its controls keep their state. Every way of
// closing it validates: OK, Enter, Escape and the close box all run the OK handler.
//
// Wiring by the main window:
//   FenetreInformations().ReglerCurseursModeNormal = [](CurseursModeNormal c) { ...sliders... };
//   cmdInformation click:  if (AfficherInformations(this)) { layout for the mode; refill the
//                          material list }  then the activation refresh of the main window.
#include "core/model/curseurs_mode_normal.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
struct LegendesInformations;

// Range and default of the cleaning coefficient bar.
inline constexpr int NettoyageMini = 10;
inline constexpr int NettoyageMaxi = 5000;
inline constexpr int NettoyageParDefaut = 3000;

// Values of the language options 0 to 4, as stored in [Parametres] "Langue".
inline constexpr std::array<const char *, 5> ValeursLangue = {"francais", "USA", "english",
                                                              "deutsch", "espanol"};

// Warning shown when Expert mode is chosen (the same French text in every language).
inline constexpr char TexteAvertissementModeExpert[] =
    "Attention, le mode Expert permet de faire varier la vitesse.\r\n"
    "Vos paramètres de chauffe devrot être ajustés en conséquence.\r\n"
    "Ce mode n'est pas destiné aux débutants.\r\n"
    "En choisissant ce mode vous déclarez êtes suffisamment compétent\r\n"
    "pour vous en servir sans dommage pour la machine de découpe.";

class frmInformations : public QDialog
{
    Q_OBJECT

public:
    // Builds the window and runs its load step (coefficient, mode and language from the values
    // read at start-up).
    explicit frmInformations(QWidget *parent = nullptr);

    // Texts of the language chosen at start-up.
    void AppliquerLegendes(const LegendesInformations &legendes);

    // Called by OK in Normal mode with the slider values of the table in force; the main window
    // sets its sliders (their own handlers then update the speed and kerf in force).
    std::function<void(CurseursModeNormal)> ReglerCurseursModeNormal;

    // Handlers, as the controls run them.
    void hscNettoyageDXF_Change(int valeur);
    void cmdNettoyageValeurDefaut_Click();
    void chkActiverLeChangementDeMode_Click();
    void optNormalExpert_Click(int index);
    void cmdOK_Click();

    QGroupBox *frmLangue = nullptr;
    std::array<QRadioButton *, 5> optLangue{};
    QGroupBox *frmAPropos = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblTitre = nullptr;
    QLabel *lblSiteWeb = nullptr;
    QLabel *lblTraduction = nullptr;
    QGroupBox *frmParametres = nullptr;
    QGroupBox *frmReglageNettoyage = nullptr;
    QScrollBar *hscNettoyageDXF = nullptr;
    QLabel *imgMoinsDePoints = nullptr;
    QLabel *imgPlusDePoints = nullptr;
    QPushButton *cmdNettoyageValeurDefaut = nullptr;
    QGroupBox *frmModeExpert = nullptr;
    QCheckBox *chkActiverLeChangementDeMode = nullptr;
    std::array<QRadioButton *, 2> optNormalExpert{};
    QPushButton *cmdOK = nullptr;

public slots:
    // Escape: validates like OK.
    void reject() override;

protected:
    // The close box validates like OK.
    void closeEvent(QCloseEvent *event) override;

private:
    void Construire();
    void Charger();
    void ActiverOptionsMode(bool actif);
};

// The program's settings dialog, built at its first use.
frmInformations &FenetreInformations();
// Destroys it when it still exists (shown once, it belongs to its owner window and goes with it).
void DetruireFenetreInformations();

// Shows the settings dialog modal over `proprietaire` and returns once it is closed: true when
// the Normal / Expert mode was changed (the caller then lays itself out for the mode and refills
// its material list), before its own activation refresh.
bool AfficherInformations(QWidget *proprietaire);
