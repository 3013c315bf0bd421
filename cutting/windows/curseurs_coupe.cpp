/*
 * Links the heat, speed and kerf sliders of the cut to their labels, to each other and to the
 * values in force, which are written through the pointers in v_. A drag runs the Scroll handlers,
 * which change only a label; a new slider value runs the Change handlers, which write the value in
 * force and move the linked sliders. Those run their own Change handlers in turn, and the chain
 * ends because a QScrollBar set to the value it already has emits nothing.
 */
#include "cutting/windows/curseurs_coupe.h"

#include "core/model/format.h"
#include "core/model/salves.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>

#include <array>

namespace {

constexpr CurseurChauffe CurseursChauffe[] = {
    CurseurChauffe::ChauffeDecoupe, CurseurChauffe::ChauffePendantDecoupe,
    CurseurChauffe::ChauffeStop, CurseurChauffe::ChauffeFilManuel};

// Targets are optional: with a null pointer the value is dropped.
void Ecrire(float *cible, float valeur)
{
    if (cible) {
        *cible = valeur;
    }
}

} // namespace

CurseursCoupe::CurseursCoupe(const ControlesCurseurs &controles, const ValeursEnForce &valeurs,
                             QObject *parent)
    : QObject(parent), c_(controles), v_(valeurs)
{
    // Without tracking a drag reports only sliderMoved, and valueChanged comes once, when the
    // thumb is released: the classic Scroll and Change.
    for (const CurseurChauffe curseur : CurseursChauffe) {
        QScrollBar *barre = Curseur(curseur);
        barre->setTracking(false);
        // The lambda copies curseur because the loop variable is gone when the signal arrives;
        // with this as context the connection ends with the object.
        connect(barre, &QScrollBar::valueChanged, this,
                [this, curseur](int valeur) { hscChauffe_Change(curseur, valeur); });
        connect(barre, &QScrollBar::sliderMoved, this,
                [this, curseur](int valeur) { hscChauffe_Scroll(curseur, valeur); });
    }
    for (QScrollBar *barre : {c_.hscVitesseBDD, c_.hscVitesseManuel, c_.hscSaigneeBDD}) {
        barre->setTracking(false);
    }
    connect(c_.hscVitesseBDD, &QScrollBar::valueChanged, this,
            &CurseursCoupe::hscVitesseBDD_Change);
    connect(c_.hscVitesseBDD, &QScrollBar::sliderMoved, this, &CurseursCoupe::hscVitesseBDD_Scroll);
    connect(c_.hscVitesseManuel, &QScrollBar::valueChanged, this,
            &CurseursCoupe::hscVitesseManuel_Change);
    connect(c_.hscVitesseManuel, &QScrollBar::sliderMoved, this,
            &CurseursCoupe::hscVitesseManuel_Scroll);
    connect(c_.hscSaigneeBDD, &QScrollBar::valueChanged, this,
            &CurseursCoupe::hscSaigneeBDD_Change);
    connect(c_.hscSaigneeBDD, &QScrollBar::sliderMoved, this, &CurseursCoupe::hscSaigneeBDD_Scroll);

    // The values in force start as the sliders show them.
    const int chauffe = c_.hscChauffeDecoupe->value();
    // The four heat sliders may differ at this point, and the value of hscChauffeDecoupe is the
    // one put in force. The labels are filled through the Scroll handlers because Change would
    // also synchronise the sliders and set ChangementChauffeDemande.
    Ecrire(v_.Chauffe, ChauffeDuCurseur(chauffe));
    for (const CurseurChauffe curseur : CurseursChauffe) {
        hscChauffe_Scroll(curseur, Curseur(curseur)->value());
    }
    Ecrire(v_.Vitesse, VitesseDuCurseur(c_.hscVitesseBDD->value()));
    hscVitesseBDD_Scroll(c_.hscVitesseBDD->value());
    hscVitesseManuel_Scroll(c_.hscVitesseManuel->value());
    Ecrire(v_.Saignee, SaigneeDuCurseur(c_.hscSaigneeBDD->value()));
    hscSaigneeBDD_Scroll(c_.hscSaigneeBDD->value());
}

QScrollBar *CurseursCoupe::Curseur(CurseurChauffe curseur) const
{
    // The enumerator value is the index, so this table and the one in Libelle must both keep the
    // order of the enumeration.
    const std::array<QScrollBar *, 4> barres = {c_.hscChauffeDecoupe, c_.hscChauffePendantDecoupe,
                                                c_.hscChauffeStop, c_.hscChauffeFilManuel};
    return barres[std::size_t(curseur)];
}

QLabel *CurseursCoupe::Libelle(CurseurChauffe curseur) const
{
    const std::array<QLabel *, 4> libelles = {c_.lblChauffeDecoupe, c_.lblChauffePendantDecoupe,
                                              c_.lblChauffeStop, c_.lblChauffeManuel};
    return libelles[std::size_t(curseur)];
}

void CurseursCoupe::ReglerBornes(float VmaxSansAccXY)
{
    for (const CurseurChauffe curseur : CurseursChauffe) {
        QScrollBar *barre = Curseur(curseur);
        // A value outside the new range is moved by Qt, which runs the Change handler within this
        // call, with all its effects.
        barre->setRange(CurseurChauffeMini, CurseurChauffeMaxi);
        barre->setPageStep(CurseurChauffePas);
    }
    c_.hscVitesseManuel->setPageStep(CurseurVitesseManuelPas);
    c_.hscSaigneeBDD->setRange(CurseurSaigneeMini, CurseurSaigneeMaxi);
    AjusterMaximumVitesse(VmaxSansAccXY);
}

void CurseursCoupe::AjusterMaximumVitesse(float VmaxSansAccXY)
{
    const int32_t maxi = MaximumCurseurVitesse(VmaxSansAccXY);
    // With both sliders at 50 and a new maximum of 30, this call pulls hscVitesseBDD to 30 and its
    // Change handler takes hscVitesseManuel along, so the next setRange finds a value that already
    // fits.
    c_.hscVitesseBDD->setRange(CurseurVitesseMini, maxi);
    c_.hscVitesseManuel->setRange(CurseurVitesseMini, maxi);
}

void CurseursCoupe::ReglerCurseursModeNormal(CurseursModeNormal valeurs)
{
    // The scroll bars keep a value to their range themselves; the Change handlers then put the
    // clamped value in force.
    c_.hscVitesseBDD->setValue(valeurs.Vitesse);
    // Matters when hscVitesseBDD already held the value and emitted nothing while hscVitesseManuel
    // stood elsewhere, as it may after construction.
    c_.hscVitesseManuel->setValue(valeurs.Vitesse);
    c_.hscSaigneeBDD->setValue(valeurs.Saignee);
}

void CurseursCoupe::SynchroniserScrollBars(const QString &ScrollbarAppelant)
{
    const std::optional<CurseurChauffe> appelant = CurseurChauffeParNom(ScrollbarAppelant);
    if (!appelant) {
        return;
    }
    const int valeur = Curseur(*appelant)->value();
    for (const CurseurChauffe autre : OrdreSynchronisation(*appelant)) {
        QScrollBar *barre = Curseur(autre);
        // Each setValue re-enters this method through hscChauffe_Change; sliders that already
        // agree are skipped, so the nesting ends once they are equal. This relies on the common
        // range set in ReglerBornes: a slider that clamped the value could push its own back to
        // the others.
        if (barre->value() != valeur) {
            barre->setValue(valeur);
        }
    }
}

void CurseursCoupe::hscChauffe_Change(CurseurChauffe curseur, int valeur)
{
    const float chauffe = ChauffeDuCurseur(valeur);
    Ecrire(v_.Chauffe, chauffe);
    Libelle(curseur)->setText(TexteChauffe(chauffe, SeparateurDecimalLocal()));
    switch (curseur) {
    case CurseurChauffe::ChauffePendantDecoupe:
        // Also reached when the slider is moved by synchronisation, not only by hand.
        ChangementChauffeDemande = true;
        break;
    case CurseurChauffe::ChauffeFilManuel:
        if (c_.progrbarChauffeManu) {
            c_.progrbarChauffeManu->setMaximum(CalculTempoChauffe(chauffe));
        }
        if (ChauffeManuelleModifiee) {
            ChauffeManuelleModifiee(chauffe);
        }
        break;
    case CurseurChauffe::ChauffeDecoupe:
    case CurseurChauffe::ChauffeStop:
        break;
    }
    SynchroniserScrollBars(NomCurseurChauffe(curseur));
}

void CurseursCoupe::hscChauffe_Scroll(CurseurChauffe curseur, int valeur)
{
    // Uses the position passed in, since without tracking value() keeps the old value until the
    // thumb is released.
    Libelle(curseur)->setText(TexteChauffe(ChauffeDuCurseur(valeur), SeparateurDecimalLocal()));
}

void CurseursCoupe::hscVitesseBDD_Change(int valeur)
{
    // The other slider's handler calls back with the same value, which this slider already holds,
    // so it stops there. Both handlers write the same speed.
    c_.hscVitesseManuel->setValue(valeur);
    Ecrire(v_.Vitesse, VitesseDuCurseur(valeur));
    hscVitesseBDD_Scroll(valeur);
}

void CurseursCoupe::hscVitesseBDD_Scroll(int valeur)
{
    c_.lblVitesseDecoupe->setText(TexteVitesse(VitesseDuCurseur(valeur), SeparateurDecimalLocal()));
}

void CurseursCoupe::hscVitesseManuel_Change(int valeur)
{
    c_.hscVitesseBDD->setValue(valeur);
    Ecrire(v_.Vitesse, VitesseDuCurseur(valeur));
    hscVitesseManuel_Scroll(valeur);
}

void CurseursCoupe::hscVitesseManuel_Scroll(int valeur)
{
    c_.lblValeurVitesseManuel->setText(
        TexteVitesse(VitesseDuCurseur(valeur), SeparateurDecimalLocal()));
}

void CurseursCoupe::hscSaigneeBDD_Change(int valeur)
{
    Ecrire(v_.Saignee, SaigneeDuCurseur(valeur));
    hscSaigneeBDD_Scroll(valeur);
}

void CurseursCoupe::hscSaigneeBDD_Scroll(int valeur)
{
    c_.lblValeurSaignee->setText(TexteSaignee(SaigneeDuCurseur(valeur), SeparateurDecimalLocal()));
}
