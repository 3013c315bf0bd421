#pragma once
// The source preview pctSequ on the main window: the fit and drawing of the source profiles, the
// highlight of the profile under the pointer, the press that drags a profile towards the work
// area, the double-click that copies it into the chain, the drag of a profile within the preview,
// the add-point button pctAjoutPoint, and the mirror, reverse and direction buttons.
//
// pctSequ is in pixels with its origin at the bottom-left corner, Y upwards; pctAjoutPoint in
// plain pixels, Y downwards. A drag started here ends over the work area, whose drop reads the
// dragged profile from the work-area model (ZoneTravail::SequenceTransfert), set at the press.
#include <QObject>

class QAbstractButton;
class QLabel;
class QWidget;
namespace uikit {
class PictureBox;
}

struct ControlesApercu
{
    uikit::PictureBox *pctSequ = nullptr;
    uikit::PictureBox *pctAjoutPoint = nullptr;
    uikit::PictureBox *pctTransf = nullptr;
    QLabel *lblAvertissementSequ = nullptr;
    QAbstractButton *cmdMiroirFichierSource = nullptr;
    QAbstractButton *cmdInverserSensSequ = nullptr;
    QAbstractButton *cmdAfficherSensSequ = nullptr;
};

class ApercuSource : public QObject
{
public:
    ApercuSource(const ControlesApercu &controles, QObject *parent);

    // ---- Public methods ----
    // Fits the source profiles into the box (nothing without a source profile).
    void CalculAffichageInitial();
    // Draws the fitted profiles into the persistent picture (nothing without a source profile:
    // the box keeps what it showed).
    void TraceSequ();

    // ---- Event handlers ----
    void pctSequ_MouseMove(int bouton, float x, float y);
    void pctSequ_MouseDown(int bouton, float x, float y);
    void pctSequ_DblClick();
    void pctSequ_DragOver(QWidget *source, float x, float y);
    void pctSequ_DragDrop(QWidget *source, float x, float y);
    void pctAjoutPoint_MouseDown(int bouton, float x, float y);
    void pctAjoutPoint_DragOver(QWidget *source, float x, float y);
    void cmdMiroirFichierSource_Click();
    void cmdInverserSensSequ_Click();
    void cmdAfficherSensSequ_Click();

private:
    // Draws source profile k (1-based) from its pixel copy shifted by (dx, dy) in blue on the
    // temporary layer, with the given pen width.
    void DessinerProfilTemporaire(int k, float dx, float dy, int largeur);
    void MontrerAvertissement(int libelle, float x, float y);
    // Width of the preview left of the right-hand buttons that stand over its right edge: the
    // profiles are fitted there, so that no button hides them.
    int LargeurDegagee() const;

    ControlesApercu c_;
};
