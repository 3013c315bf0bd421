// Layout of the right-hand views after a resize, a tab change or the enlarge button, and the tab
// change itself.
//
// W and H are the window's inner width and height in pixels, B the height of the entry band.
// The views keep their left edge (273) and top (1); the band sits 27 pixels above the bottom.
//   widths (only when W > 312)  preview, work area and band W - 274 wide; the button column at
//                               W - button width - 3
//   heights                     H < 305 laid out as for 305 with the band at 278;
//                               305 <= H < 674: preview (H - B - 3) / 2 rounded down;
//                               H >= 674: preview 321; the work area takes the rest above the
//                               band, or the whole height from the preview's top when enlarged
#include "main_window/windows/fenetre_principale.h"

#include "main_window/windows/inventaire_fenetre.h"
#include "ui_kit/click.h"
#include "ui_kit/picture_box.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QFrame>
#include <QTabWidget>

void frmTarvelo::DisposerControlesFenetre()
{
    const int W = width();
    const int H = height();
    const int B = pctBandeauSaisie->height();
    const bool agrandie = ZoneTravailProgramme().ZoneTravailAgrandie;

    // 1.
    chkZoomDecoupe->move(chkZoomDecoupe->x(), 3);

    // 2. Widths and the button column.
    if (W > 312) {
        const int largeur = W - 274;
        pctSequ->resize(largeur, pctSequ->height());
        pctTransf->resize(largeur, pctTransf->height());
        pctBandeauSaisie->resize(largeur, pctBandeauSaisie->height());
        const int gauche = W - cmdAfficherSensSequ->width() - 3;
        for (QWidget *bouton :
             {cmdAfficherSensSequ, cmdInverserSensSequ, cmdMiroirFichierSource, chkVoirPoints,
              chkCouleurProfils, cmdAgrandirRetrecir, chkZoomProjet, chkZoomDecoupe, cmdSimulation})
            bouton->move(gauche, bouton->y());
        pctZoomInfo->move(chkZoomProjet->x() + 7, pctZoomInfo->y());
    }

    // 3. Heights, in three bands of H.
    const int hauteur = std::max(H, 305);
    pctBandeauSaisie->move(pctBandeauSaisie->x(), H < 305 ? 278 : H - 27);
    if (agrandie) {
        pctTransf->setGeometry(pctTransf->x(), pctSequ->y(), pctTransf->width(),
                               H < 305 ? 277 : H - 28);
    } else {
        const int hauteurSequ = hauteur >= 674 ? 321 : (hauteur - B - 3) / 2;
        pctSequ->resize(pctSequ->width(), hauteurSequ);
        pctTransf->setGeometry(pctTransf->x(), pctSequ->y() + hauteurSequ, pctTransf->width(),
                               hauteur - hauteurSequ - B - 3);
    }

    // 4. Button column, stacked up from the bottom of the preview, then down the work area.
    cmdMiroirFichierSource->move(cmdMiroirFichierSource->x(),
                                 pctSequ->y() + pctSequ->height() - 36);
    cmdInverserSensSequ->move(cmdInverserSensSequ->x(), cmdMiroirFichierSource->y() - 33);
    cmdAfficherSensSequ->move(cmdAfficherSensSequ->x(), cmdInverserSensSequ->y() - 33);
    int haut = agrandie ? pctTransf->y() + 2 : cmdMiroirFichierSource->y() + 39;
    for (QWidget *bouton : {chkVoirPoints, chkCouleurProfils, cmdAgrandirRetrecir, chkZoomProjet}) {
        bouton->move(bouton->x(), haut);
        haut += 33;
    }
    pctZoomInfo->move(pctZoomInfo->x(), chkZoomProjet->y() + chkZoomProjet->height() + 5);
    cmdSimulation->move(cmdSimulation->x(), chkZoomDecoupe->y() + 33);

    // 5. The cut view.
    if (H - 2 > 0)
        pctDecoupe->resize(pctDecoupe->width(), H - 2);
    pctDecoupe->resize(pctSequ->width(), pctDecoupe->height());

    // 6. The add-point button in the preview's lower left corner, with its cross.
    auto *ajout = static_cast<uikit::PictureBox *>(pctAjoutPoint);
    ajout->setGeometry(-1, pctSequ->height() - 29, 30, 30);
    ajout->setPixelScale();
    ajout->Cls();
    ajout->line(8, 9, 19, 20, 0);
    ajout->line(8, 20, 19, 9, 0);

    // 7. Redraw of the tab in view.
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.DefinirTailleVue(pctTransf->width(), pctTransf->height());
    if (SSTab1->currentIndex() == 0) {
        auto *sequ = static_cast<uikit::PictureBox *>(pctSequ);
        sequ->setPixelScale();
        sequ->setScaleTop(sequ->scaleHeight());
        sequ->setScaleHeight(-sequ->scaleHeight());
        Appeler(CrochetsFenetre().CalculAffichageInitial);
        Appeler(CrochetsFenetre().TraceSequ);
        if (chkZoomProjet->isChecked())
            zone.CadrerZoneTransf(0, zone.BlocX, 0, zone.BlocY);
        zone.SauverEtatAuTrace = false;
        zone.TraceTransf(0);
        Appeler(CrochetsFenetre().DessinerZoneTravail);
    } else {
        Appeler(CrochetsFenetre().AjusterEchelleVueDecoupe);
        Appeler(CrochetsFenetre().DessinerSilhouetteMachine);
        Appeler(CrochetsFenetre().DessinerBlocVueDecoupe);
        Appeler(CrochetsFenetre().TraceDecoupe);
    }
}

void frmTarvelo::SSTab1_Click(int)
{
    const bool decoupe = SSTab1->currentIndex() == 1;
    for (QWidget *vue : std::initializer_list<QWidget *>{
             pctSequ, pctTransf, pctBandeauSaisie, cmdAfficherSensSequ, cmdInverserSensSequ,
             cmdMiroirFichierSource, chkVoirPoints, chkCouleurProfils, cmdAgrandirRetrecir,
             chkZoomProjet, pctZoomInfo})
        vue->setVisible(!decoupe);
    chkZoomDecoupe->setVisible(decoupe);
    cmdSimulation->setVisible(decoupe);
    if (decoupe) {
        Appeler(CrochetsFenetre().RedessinerVueDecoupe);
        pctDecoupe->show();
    } else {
        pctDecoupe->hide();
        uikit::selectOption(optOutils(0), true);
    }
    DisposerControlesFenetre();
}
