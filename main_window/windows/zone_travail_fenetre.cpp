// The work area's controls handed to the work-area windows, and the hooks that paint it and
// give it the keys.
#include "main_window/windows/fenetre_principale.h"

#include "work_area/windows/fenetre_zone_travail.h"

#include <QPointer>
#include <QToolButton>

namespace {

// The work area of the main window once built: the window's own load already paints through
// the hook, before FenetrePrincipale() can return the window.
QPointer<FenetreZoneTravail> &ZoneEcran()
{
    // A QPointer resets itself to null when its object is destroyed, so the hooks below find no
    // work area instead of a dangling pointer.
    static QPointer<FenetreZoneTravail> zone;
    return zone;
}

} // namespace

// Copies the window's control pointers, adds two callbacks into the window and builds the work
// area from them. The controls must exist before this runs.
void frmTarvelo::ConnecterZoneTravail()
{
    ControlesZoneTravail zone;
    zone.pctTransf = pctTransf;
    zone.pctSequ = pctSequ;
    zone.pctAjoutPoint = pctAjoutPoint;
    zone.lblMesure = lblMesure;
    zone.lblAvertissementTransf = lblAvertissementTransf;
    zone.pctBandeauSaisie = pctBandeauSaisie;
    zone.lblMetre = lblMetre;
    zone.lblDimensionSelection = lblDimensionSelection;
    for (int i : {0, 1}) {
        zone.lblMesures[std::size_t(i)] = lblMesures(i);
        zone.txtMesures[std::size_t(i)] = txtMesures(i);
        zone.txtBloc[std::size_t(i)] = txtBloc(i);
        zone.cmdUndo[std::size_t(i)] = cmdUndo(i);
    }
    // Each tool button goes to the slot of its own index, so the family's numbering must stay
    // within the bounds of zone.optOutils.
    optOutils.forEach([&zone](int i, QToolButton *o) { zone.optOutils[std::size_t(i)] = o; });
    for (int i : {0, 1, 2})
        zone.chkCentrer[std::size_t(i)] = chkCentrer(i);
    zone.cmdPoubelle = cmdPoubelle;
    zone.cmdInsererPoint = cmdInsererPoint;
    zone.cmdDupliquer = cmdDupliquer;
    zone.cmdMiroir = cmdMiroir;
    zone.cmdInverser = cmdInverser;
    zone.chkVoirPoints = chkVoirPoints;
    zone.chkCouleurProfils = chkCouleurProfils;
    zone.chkZoomProjet = chkZoomProjet;
    zone.cmdAgrandirRetrecir = cmdAgrandirRetrecir;
    zone.pctZoomInfo = pctZoomInfo;
    zone.sliderZoom = sliderZoom;
    zone.SSTab1 = SSTab1;
    // Both callbacks capture this window, so they must not be called after it is gone.
    zone.DisposerControlesFenetre = [this] { DisposerControlesFenetre(); };
    zone.MontrerBoutonsApercu = [this](bool montres) {
        for (QWidget *bouton : {cmdMiroirFichierSource, cmdInverserSensSequ, cmdAfficherSensSequ})
            bouton->setVisible(montres);
    };
    zoneTravail_ = new FenetreZoneTravail(zone, this);
    // Published only once the constructor has returned; a paint hook fired before that finds null
    // and draws nothing.
    ZoneEcran() = zoneTravail_;
}

// Both hooks go through ZoneEcran() at each call, so they can be installed before the work area
// exists. Until then drawing does nothing and the key preview returns false.
void ConnecterDessinZoneTravail()
{
    CrochetsFenetrePrincipale &c = CrochetsFenetre();
    c.DessinerZoneTravail = [] {
        if (FenetreZoneTravail *zone = ZoneEcran())
            zone->Dessiner();
    };
    c.ApercuTouches = [](int touche, int modificateurs, bool enfoncee) {
        FenetreZoneTravail *zone = ZoneEcran();
        return zone && zone->Apercu(touche, modificateurs, enfoncee);
    };
}
