#pragma once
// The start-up window: shown while the board is probed and its three memories are read, it
// tells the user whether a board memory holds the machine table in force (cutting is allowed
// only then). Hidden, never destroyed, at the end of start-up.
//
// Layout, pixels of the window (731 x 568, that is 10,965 x 8,520 twips):
//
//   +--------------------------------------------------------------+  teal border
//   | +----------------------------------------------------------+ |
//   | |                 Tarvelo (imgSplashTarvelo)                | |  white frame
//   | |  +-last machine-----+              +-board--------------+  | |
//   | |  | Dernière machine |---green----->| [x] memory 0       |  | |
//   | |  | [x] (Defaut)     |-----X------->| [ ] memory 1       |  | |  red cross over a line:
//   | |  +------------------+              | [ ] memory 2       |  | |  same name, other fields
//   | |                                    +--------------------+  | |
//   | |              verdict (Arial 12 bold)             [Pause]   | |
//   | +----------------------------------------------------------+ |
//   +--------------------------------------------------------------+
#include <QColor>
#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// A straight line drawn between two points of its parent (a classic line control).
class LigneAccueil : public QWidget
{
public:
    LigneAccueil(QWidget *parent, QPoint de, QPoint a, QColor couleur, int epaisseur);
    QPoint Depart() const { return de_; }
    QPoint Arrivee() const { return a_; }
    QColor Couleur() const { return couleur_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint de_, a_; // in the parent's pixels
    QColor couleur_;
    int epaisseur_;
};

class frmSplashScreen : public QWidget
{
public:
    frmSplashScreen();

    // Load: hides the model pictures, the lines, the memory labels and the verdict.
    void Load();
    // cmdPause Click: holds or releases the end of start-up (PauseSplash).
    void cmdPause_Click();

    // Background of the window and verdict colours.
    static constexpr QRgb CouleurFond = qRgb(0, 192, 192);     // &H00C0C000
    static constexpr QRgb VertVerdict = qRgb(0, 128, 0);       // &H00008000
    static constexpr QRgb RougeVerdict = qRgb(255, 0, 0);      // &H000000FF
    static constexpr QRgb VertLigne = qRgb(0, 192, 0);         // &H0000C000
    static constexpr QRgb VertDetection = qRgb(192, 255, 192); // &H00C0FFC0

    QFrame *pctCadreSplash;
    QLabel *imgSplashTarvelo;
    QFrame *pcbDerniereMachine;
    QLabel *lblDerniereMachine;
    QCheckBox *chkDerniereMachine;
    QLabel *imgPandricv10;
    QLabel *imgPandricv12;
    QFrame *pcbInterfaceDetectee;
    QLabel *lblDetectionInterface;
    QLabel *lblNomMachinesMemoire;
    std::array<QCheckBox *, 3> chkMemoiresVexlor{};
    std::array<LigneAccueil *, 3> lineCorrespondance{};
    std::array<LigneAccueil *, 6> lineRouge{}; // 2i and 2i + 1 cross line i
    QLabel *lblPasDeCorrespondance;
    QPushButton *cmdPause;

    // Shows the verdict in the given colour.
    void AfficherVerdict(const QString &texte, QRgb couleur);
};

// The program's one splash window, made at its first use.
frmSplashScreen &EcranAccueil();
// True once EcranAccueil() has made it.
bool EcranAccueilCharge();
// Destroys it: at the program's end, while the application object exists, and in tests that
// start each case from a fresh window.
void DetruireEcranAccueil();
