// Normal and Expert layouts of the cut tab and the wire panel, the pictures for a machine whose
// origin is at the top or at the bottom, and the refresh from the machine table in force.
#include "main_window/windows/fenetre_principale.h"

#include "core/model/demarrage.h"
#include "core/model/fonctions.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "main_window/windows/inventaire_fenetre.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "ui_kit/pictures.h"
#include "ui_kit/units.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

// Gives a picture button its picture, and names it (property "image") for the tests.
void DonnerImage(QAbstractButton *controle, const QString &image)
{
    controle->setIcon(uikit::icon(image));
    controle->setProperty("image", image);
}

} // namespace

void frmTarvelo::PositionEtAffichageDesControlesModeNormalOuExpert(const QString &ModeSoft)
{
    const bool expert = ModeSoft == QLatin1String("Expert");
    // Tops in twips, Normal then Expert.
    struct PlaceMode
    {
        QWidget *Controle;
        int HautNormal;
        int HautExpert;
    };
    const PlaceMode places[] = {
        {lblTitreChauffe, 2820, 2760},
        {frameMateriaux, 3090, 3000},
        {imgChauffe, 330, 240},
        {hscChauffeDecoupe, 330, 240},
        {lblChauffeDecoupe, 360, 270},
        {imgVitesse, 570, 570},
        {hscVitesseBDD, 570, 570},
        {lblVitesseDecoupe, 600, 600},
        {imgReglageSaignee, 930, 930},
        {hscSaigneeBDD, 900, 900},
        {lblValeurSaignee, 930, 930},
        {comboMatieres, 830, 1290},
        {cmdGestionMatiere(0), 1360, 1740},
        {cmdGestionMatiere(1), 1360, 1740},
        {cmdGestionMatiere(2), 1360, 1740},
        {frameOriginesManu, 2300, 2740},
        {frameFleches, 300, 700},
        {imgVitesseManuel, 365, 365},
        {hscVitesseManuel, 340, 340},
        {lblValeurVitesseManuel, 360, 360},
        {optGoManuel, 795, 1195},
    };
    for (const PlaceMode &p : places) {
        const int haut = expert ? p.HautExpert : p.HautNormal;
        uikit::moveTwips(p.Controle, uikit::pixelsToTwips(p.Controle->x()), haut);
    }

    frameMateriaux->resize(frameMateriaux->width(), uikit::twipsToPixels(expert ? 2370 : 2210));
    frameFilManuel->resize(frameFilManuel->width(), uikit::twipsToPixels(expert ? 3805 : 3375));

    // Speed, kerf and jog speed are shown in Expert mode only; a control hidden by the mode
    // keeps its last position.
    for (QWidget *controle : std::initializer_list<QWidget *>{
             imgVitesse, hscVitesseBDD, lblVitesseDecoupe, imgReglageSaignee, hscSaigneeBDD,
             lblValeurSaignee, imgVitesseManuel, hscVitesseManuel, lblValeurVitesseManuel})
        controle->setVisible(expert);
    frameDecalage->setVisible(!expert);
    DonnerImage(cmdInformation, QLatin1String(expert ? "info_expert" : "info_normal"));
}

void frmTarvelo::ControleImageHautBasEtRetourOrigine()
{
    const bool haut = TableMachineCourante.OrigineEnHaut;
    const char *cote = haut ? "top" : "bottom";
    for (int i = 0; i < 3; ++i) {
        DonnerImage(optEntrerBloc(i),
                    QStringLiteral("entry_%1_%2").arg(QLatin1String(cote)).arg(i));
        DonnerImage(optSortirBloc(i), QStringLiteral("exit_%1_%2").arg(QLatin1String(cote)).arg(i));
    }
    DonnerImage(cmdDecouper, QLatin1String(haut ? "cut_top" : "cut_bottom"));
    DonnerImage(optHomeY, QLatin1String(haut ? "home_y_top" : "home_y_bottom"));
    cmdRetourOrigine->setEnabled(TableMachineCourante.OrigineAutomatique);
    cmdPlierLePortique->setEnabled(TableMachineCourante.ActiverRangementAuto);
}

void frmTarvelo::MAJfrmTarvelo()
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.ChargerMesuresMachine();
    // 1. Silhouette of the machine for the cut view.
    Appeler(CrochetsFenetre().ConstruireSilhouetteMachine);
    // 2. Block within its limits, shown in the block fields.
    zone.ControleDimensionsBloc();
    for (int i : {0, 1})
        txtBloc(i)->setText(zone.txtBloc[std::size_t(i)]);
    // 3. Speed range from the table: 16-bit slider bounds, at least the minimum of 1.
    const float maximum = TableMachineCourante.VmaxSansAccXY * 10.0f;
    if (maximum != float(hscVitesseBDD->maximum())) {
        const int borne = BorneDefilement(maximum, hscVitesseBDD->minimum(), INT16_MAX);
        hscVitesseBDD->setMaximum(borne);
        hscVitesseManuel->setMaximum(borne);
    }
    // 4. Expert mode: the material's stored speed, kept inside the slider's range.
    if (ModeNormalExpert == QLatin1String("Expert")) {
        const QString texte = LireCleIni(QLatin1String(PrefixeSectionMatiere) + MatiereCourante.Nom,
                                         QStringLiteral("VitesseDecoupeExpert"), QString());
        const float v = float(TexteEnNombre(texte));
        const float dixiemes = v * 10.0f;
        if (dixiemes > float(hscVitesseBDD->maximum())) {
            platform::dialogs().message(MessagesLangue.Texte(4), MessagesLangue.Titre(4),
                                        platform::MessageIcon::Critical,
                                        platform::MessageButtons::Ok, 4);
            hscVitesseBDD->setValue(hscVitesseBDD->maximum());
        } else {
            hscVitesseBDD->setValue(
                BorneDefilement(dixiemes, hscVitesseBDD->minimum(), hscVitesseBDD->maximum()));
        }
        hscVitesseManuel->setValue(hscVitesseBDD->value());
    }
    // 5. The work area framed on the machine travel.
    zone.DefinirTailleVue(pctTransf->width(), pctTransf->height());
    zone.CadrerZoneTransf(0, float(TableMachineCourante.CourseX), 0,
                          float(TableMachineCourante.CourseY));
    // 6. On the cut tab: the tab change as if coming from the project tab.
    if (SSTab1->currentIndex() == 1)
        SSTab1_Click(0);
    // 7. The whole project in view.
    auto *zoomProjet = chkZoomProjet;
    if (zoomProjet->isChecked()) {
        uikit::setCheck(zoomProjet, false); // its handler frames the whole project
    } else {
        zone.ZoomAutoToutVoir();
    }
    // 8. Redraw without an undo snapshot.
    zone.SauverEtatAuTrace = false;
    zone.TraceTransf(0);
    Appeler(CrochetsFenetre().DessinerZoneTravail);
    // 9.
    ControleImageHautBasEtRetourOrigine();
}
