// The hooks of the main window: what the program connects, and the buttons that wait for them.
#include "machine_parameters/windows/parametres_tables.h"
#include "main_window/windows/commandes_projet.h"
#include "main_window/windows/fenetre_principale.h"
#include "texts/model/legendes.h"

#include <QAbstractButton>
#include <QVariant>

void BrancherCrochetsFenetre()
{
    // Each window connects its hooks here, except the vectoriser (main connects it once the
    // main window exists).
    BrancherCrochetsFichiers();
    ConnecterDessinZoneTravail();
    ConnecterVueDecoupe();
    CrochetsFenetre().MontrerParametresTables = [] { MontrerParametresTables(); };
}

namespace {

// Every hook and the buttons whose click only does something through it: the one place to
// update when a hook gets connected. MontrerInformations has no button here: without it the
// settings dialog of the program opens.
struct FonctionCrochet
{
    const char *Nom;
    bool (*Branche)(const CrochetsFenetrePrincipale &);
    QList<QAbstractButton *> (*Boutons)(const frmTarvelo &);
};

using Boutons = QList<QAbstractButton *>;
#define CROCHET(nom) #nom, [](const CrochetsFenetrePrincipale &c) { return bool(c.nom); }
const FonctionCrochet FonctionsCrochets[] = {
    {CROCHET(RemplirArbreBibliotheque),
     [](const frmTarvelo &f) { return Boutons{f.cmdRafraichir}; }},
    {CROCHET(CalculAffichageInitial), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(TraceSequ), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(DessinerZoneTravail),
     [](const frmTarvelo &f) {
         return Boutons{f.chkVoirPoints, f.chkCouleurProfils, f.chkZoomProjet};
     }},
    {CROCHET(ConstruireSilhouetteMachine), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(AjusterEchelleVueDecoupe), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(DessinerSilhouetteMachine), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(DessinerBlocVueDecoupe), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(TraceDecoupe), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(RedessinerVueDecoupe), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(MontrerInformations), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(MontrerParametresTables), [](const frmTarvelo &f) { return Boutons{f.cmdSettings}; }},
    {CROCHET(DechargerVectorisation), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(ApercuTouches), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(TimerTempoChauffeManu), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(TimerClignotement), [](const frmTarvelo &) { return Boutons{}; }},
    {CROCHET(TimerFilm), [](const frmTarvelo &) { return Boutons{}; }},
};
#undef CROCHET

// Enables or disables a control; one that a panel covers gets the state back when uncovered.
void Activer(QWidget *controle, bool actif)
{
    if (controle->property("couvert").toBool())
        controle->setProperty("actifAvantPanneau", actif);
    else
        controle->setEnabled(actif);
}

} // namespace

QStringList CrochetsVides()
{
    QStringList vides;
    for (const FonctionCrochet &f : FonctionsCrochets)
        if (!f.Branche(CrochetsFenetre()))
            vides << QString::fromLatin1(f.Nom);
    return vides;
}

void frmTarvelo::ActualiserFonctionsDisponibles()
{
    for (const FonctionCrochet &f : FonctionsCrochets) {
        const bool branche = f.Branche(CrochetsFenetre());
        for (QAbstractButton *bouton : f.Boutons(*this)) {
            // The tooltip of the captions is kept aside while the function is missing.
            const QString &nonDisponible = fonctionNonDisponible_;
            const char *gardee = "infoBulleDisponible";
            if (!branche && bouton->toolTip() != nonDisponible) {
                bouton->setProperty(gardee, bouton->toolTip());
                bouton->setToolTip(nonDisponible);
            } else if (branche && bouton->property(gardee).isValid()) {
                bouton->setToolTip(bouton->property(gardee).toString());
                bouton->setProperty(gardee, QVariant());
            }
            Activer(bouton, branche);
        }
    }
}
