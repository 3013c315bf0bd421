#pragma once
// The work area on screen: pctTransf painting the work-area model, its mouse, drags and keys,
// the tool options, the entry band, the block fields, the fit and view check boxes, the zoom
// slider, the undo and command buttons, and the messages the model queues.
//
// The main window builds the controls (its inventory lays them out) and hands them over; this
// class connects them to the program's ZoneTravail. Every handler follows one pattern:
//
//   widget event --> copy what the user typed into the model --> model call --> Dessiner()
//
// Dessiner() paints the model's two drawing lists and copies the model back to the widgets
// (labels, fields, check states, enabled buttons, pointer), acts on the model's focus and
// selection requests and shows its queued messages through the dialog service. The persistent
// picture is painted again only when the model rebuilt its list: a drag feedback event paints
// the temporary layer alone.
//
// Keys: the main window's key preview hands every key here first (Apercu). Ctrl swaps the
// pointer; Esc and Delete act on the chain only while the project tab is shown, no text field
// has the focus and no machine action runs.
#include "work_area/model/zone_travail.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;
class QWidget;

namespace uikit {
class PictureBox;
}

// The controls of the main window that belong to the work area. optOutils(3) does not exist.
struct ControlesZoneTravail
{
    uikit::PictureBox *pctTransf = nullptr;
    uikit::PictureBox *pctSequ = nullptr;
    uikit::PictureBox *pctAjoutPoint = nullptr;
    QLabel *lblMesure = nullptr;
    QLabel *lblAvertissementTransf = nullptr;
    QFrame *pctBandeauSaisie = nullptr;
    std::array<QLabel *, 2> lblMesures{};
    std::array<QLineEdit *, 2> txtMesures{};
    QLabel *lblMetre = nullptr;
    QLabel *lblDimensionSelection = nullptr;
    std::array<QAbstractButton *, 7> optOutils{};
    std::array<QAbstractButton *, 2> cmdUndo{};
    QAbstractButton *cmdPoubelle = nullptr;
    QAbstractButton *cmdInsererPoint = nullptr;
    QAbstractButton *cmdDupliquer = nullptr;
    QAbstractButton *cmdMiroir = nullptr;
    QAbstractButton *cmdInverser = nullptr;
    std::array<QAbstractButton *, 3> chkCentrer{};
    std::array<QLineEdit *, 2> txtBloc{};
    QAbstractButton *chkVoirPoints = nullptr;
    QAbstractButton *chkCouleurProfils = nullptr;
    QAbstractButton *chkZoomProjet = nullptr;
    QAbstractButton *cmdAgrandirRetrecir = nullptr;
    QAbstractButton *pctZoomInfo = nullptr;
    QSlider *sliderZoom = nullptr;
    QTabWidget *SSTab1 = nullptr;
    // The window's layout, run by the enlarge button between the model's two steps.
    std::function<void()> DisposerControlesFenetre;
    // Shows or hides the preview's three buttons that the enlarged layout hides.
    std::function<void(bool)> MontrerBoutonsApercu;
};

class FenetreZoneTravail : public QObject
{
public:
    FenetreZoneTravail(const ControlesZoneTravail &controles, QObject *parent);

    ZoneTravail &Zone() const;
    const ControlesZoneTravail &Controles() const { return c_; }

    // Paints the model on pctTransf and copies it to the widgets (the DessinerZoneTravail hook).
    void Dessiner();
    // Key preview: true when the key was taken (the ApercuTouches hook). Qt key code and
    // modifiers.
    bool Apercu(int touche, int modificateurs, bool enfoncee);

    // How many times the persistent picture was painted (a drag frame must not repaint it).
    int PeinturesPersistantes() const { return peinturesPersistantes_; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void Connecter();
    void PeindreListe(const ListeTrace &liste);
    void CopierVersControles();
    void TraiterDemandes();
    void MontrerMessages();
    void MettreAJourPointeur();
    void PlacerEtiquetteMm(QLabel *etiquette, const Etiquette &e, bool centree);
    void SourisEnfoncee(int bouton, int shift, float x, float y);
    void SurvolGlisser(QWidget *source, float x, float y);
    void DeposerGlisser(QWidget *source, float x, float y);
    void SaisieVersModele();
    bool ChampAFocus() const;
    int Modificateurs() const;

    ControlesZoneTravail c_;
    QPointer<QWidget> fenetre_; // the window the controls stand on
    // Design geometry of the entry band (pixels) that long captions push along.
    int gaucheDimensionSelection_ = 0;
    std::array<int, 2> gauchesLegendes_{};
    std::array<int, 2> largeursLegendes_{};
    std::array<int, 2> gauchesSaisies_{};
    int peinturesPersistantes_ = 0;
    bool dansDessiner_ = false;
    int modificateurs_ = 0; // Shift, Ctrl, Alt masks of the last key event the preview saw
};
