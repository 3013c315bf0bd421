#pragma once
// The vectoriser window frmVectorisation: a picture from a file or the clipboard, cropped,
// previewed in black and white at a threshold, vectorised into closed profiles, shown, saved as
// DXF into the profile library, and handed to the main window's source preview on closing.
//
// Layout (pixels; own design for the left column, the display follows the limits below):
//
//   x: 8          190   200                                            W
//   +-Image----------+  +---------------------------------------------+
//   | [file] [paste] |  | pctCouleurRedim, with pctNoirBlancRedim and  |
//   +-Recadrer-------+  | pctVisuVecto laid over it at the same place  |
//   | [crop]  (hint) |  |  (progress bar over its top-left corner)     |
//   +-Noir et Blanc--+  |                                              |
//   | threshold bar  |  |                                              |
//   | (o)B&W (o)col. |  +---------------------------------------------+
//   +-Vectoriser-----+  lblCouleur                              H - 20
//   | outer / inner  |
//   | smoothing [10] |
//   | [x] points     |
//   | [vectorise]    |
//   +----------------+
//   [save]    [OK]
//
// Display limits: LargeurMaxAffichage = inner width - display left - 5, HauteurMaxAffichage =
// inner height - 26.
//
// Busy state: the threshold pass and a vectorising run let window events through every few tens
// of milliseconds (vectoriser/model/traitement.h). Meanwhile every control is disabled, Ctrl+V
// and the popup menu do nothing, and a close request waits until the pass ends.
//
// Profiles: SequencesVecto holds the last successful run's profiles in pixels of the picture and
// is never scaled in place; every save and the hand-over on closing take a millimetre copy.
#include "core/model/sequences.h"
#include "ui_kit/control_array.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frmTarvelo;
struct TexteControle;
namespace uikit {
class PictureBox;
}

class frmVectorisation : public QDialog
{
public:
    explicit frmVectorisation(QWidget *parent = nullptr);
    ~frmVectorisation() override;

    // ---- Public methods ----
    void AfficherContoursVectorises();
    void MettreAJourLimitesAffichage();
    void AppliquerLegendes(std::span<const TexteControle> textes);

    // ---- Handlers ----
    void cmdImporterImage_Click(int index);
    void cmdRecadrerLaSelection_Click();
    void optApercu_Click(int index);
    void hscSensibilite_Change(int valeur);
    void hscLissageVecto_Change(int valeur);
    void cmdDefautLissageVecto_Click();
    void cmdContoursLissageTransfert_Click();
    void chkVoirPointsVecto_Click();
    void cmdSauverVecto_Click();
    void pctCouleurRedim_MouseDown(int bouton, float x, float y);
    void pctCouleurRedim_MouseMove(int bouton, float x, float y);
    void pctCouleurRedim_MouseUp();

    // ---- Controls ----
    QGroupBox *frmImporterImage = nullptr, *frmRecadrer = nullptr, *frmApercu = nullptr,
              *frmLisserTransferer = nullptr;
    uikit::ControlArray<QPushButton> cmdImporterImage;
    QPushButton *cmdRecadrerLaSelection = nullptr;
    QLabel *imgSelectionerUneZone = nullptr;
    QScrollBar *hscSensibilite = nullptr;
    QLabel *lblSensibilite = nullptr;
    uikit::ControlArray<QRadioButton> optApercu;
    uikit::ControlArray<QRadioButton> optInterieur;
    QScrollBar *hscLissageVecto = nullptr;
    QPushButton *cmdDefautLissageVecto = nullptr;
    QCheckBox *chkVoirPointsVecto = nullptr;
    QPushButton *cmdContoursLissageTransfert = nullptr;
    QPushButton *cmdSauverVecto = nullptr;
    QPushButton *cmdQuitterImpConv = nullptr;
    uikit::PictureBox *pctCouleurRedim = nullptr;
    QFrame *Shape1 = nullptr;
    uikit::PictureBox *pctNoirBlancRedim = nullptr;
    uikit::PictureBox *pctVisuVecto = nullptr;
    QProgressBar *pbConvertir = nullptr;
    QLabel *lblCouleur = nullptr;
    QMenu *menuImage = nullptr;
    QAction *menuImporter = nullptr, *menuColler = nullptr;

    // ---- Window state ----
    int LargeurMaxAffichage = 0, HauteurMaxAffichage = 0;
    int AncrageX = 0, AncrageY = 0;
    int SelectionX1 = 0, SelectionY1 = 0, SelectionX2 = 0, SelectionY2 = 0;
    bool SelectionValide = false;
    bool ImageAffichee = false;
    bool ImageRecadree = false;
    int SeuilNoirBlanc = 100;
    // The imported picture and its cropped part, at full resolution, 32-bit RGB.
    QImage ImageOriginale, ImageOriginaleRecadree;
    // Profiles of the last successful run, in pixels of the picture.
    std::vector<Sequence> SequencesVecto;
    std::vector<Sequence> SequencesVectoAffichage;
    int32_t NbSequencesVecto() const { return int32_t(SequencesVecto.size()); }

    // A pixel pass is running.
    bool Occupe() const { return occupe_; }

public slots:
    // Escape closes the window as OK does (hand-over included, and not while a pass runs).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void Construire();
    void Connecter();
    void Load();
    void AfficherImageAjustee();
    void Fermeture();
    // A close asked while a pass ran, honoured once the pass has ended: true when it closed.
    bool FermerSiDemande();
    void EffacerImage();
    void Cloturer(bool actif);
    void DebutOccupation();
    void FinOccupation();
    void EffacerCroixPointeur();
    void DeplacerSelection(int x, int y, int w, int h);
    const QImage &ImageSource() const;

    bool occupe_ = false;
    bool fermetureDemandee_ = false;
    bool fermee_ = false;
    bool apercuSourceEfface_ = false;
    QRectF dessin_; // where the picture is drawn in the display
    std::vector<std::pair<QWidget *, bool>> etatsAvantOccupation_;
};

// Opens the vectoriser modal over the main window (placed and sized from it) and returns once it
// is closed; the main window then runs its activation refresh.
void MontrerVectorisation(frmTarvelo &fenetre);
// Closes the vectoriser if it is open (the main window's close procedure): a visible window
// hands its profiles over as its OK button would.
void DechargerVectorisation();
// The vectoriser open at the moment, if any.
frmVectorisation *VectorisationOuverte();
// Connects the main window's image-import button and its unload hook to the vectoriser.
void BrancherVectorisation(frmTarvelo &fenetre);
