#include "main_window/windows/demarrage_programme.h"

#include "core/model/boucles_machine.h"
#include "core/model/chemins.h"
#include "core/model/demarrage.h"
#include "core/model/interpolateur.h"
#include "core/model/salves.h"
#include "core/windows/ecran_accueil.h"
#include "core/windows/informations.h"
#include "core/windows/verification_carte.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/clock.h"
#include "platform/core/stop_signals.h"
#include "texts/model/legendes.h"
#include "texts/model/legendes_decoupe.h"
#include "texts/model/legendes_informations.h"
#include "texts/model/textes.h"
#include "work_area/model/zone_travail.h"

void AppliquerTextesFenetresProgramme(LangueInterface langue, const QString &Langue)
{
    // Windows built later (the vectoriser, anew at each opening) take this language too.
    RetenirLangueLegendes(langue);
    // In the order the windows are loaded: splash, settings dialog, main window.
    const LegendesLangue &legendes = LegendesPour(langue);
    EcranAccueil().setWindowTitle(QString::fromUtf8(legendes.TitreAccueil));
    FenetreInformations().AppliquerLegendes(LegendesInformationsPour(langue));
    frmTarvelo &fenetre = FenetrePrincipale();
    fenetre.AppliquerLegendes(legendes, VarianteRoyaumeUni(Langue));
    // The cut tab's own texts, the same in every language.
    fenetre.AppliquerTextes(LegendesOngletDecoupeFrancais());
}

FenetresProgramme::~FenetresProgramme()
{
    DetruireFenetreParametresTables();
    DetruireFenetrePrincipale();
    DetruireFenetreInformations();
    DetruireEcranAccueil();
}

bool DemarrerProgramme(platform::SingleInstance &instance)
{
    BrancherCrochetsFenetre();
    DefinirCrochetTextesFenetres(AppliquerTextesFenetresProgramme);
    const ResultatDemarrage services =
        DemarrerServices(instance, [] { return VerifierVersionDllInterpolateur(); });
    if (!services.Continuer)
        return false;

    AfficherNomMachineIni(CouleurVertClair);
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.BlocX = services.Bloc.X;
    zone.BlocY = services.Bloc.Y;
    zone.ControleDimensionsBloc();
    zone.EchelleProjet = 1;
    // The main window's load stored the first undo snapshot before the block and the scale
    // were known: undoing back to the start must give the start-up block.
    if (!zone.EtatsAnnulation.empty()) {
        EtatAnnulation &premier = zone.EtatsAnnulation.front();
        premier.BlocX = zone.BlocX;
        premier.BlocY = zone.BlocY;
        premier.EchelleProjet = zone.EchelleProjet;
    }

    CorrespondanceTable = AffichageSplashEtTestsVexlor();
    CalculTableDiviseursVitesse();
    // A stop signal during the board check: the end is not kept waiting for the splash.
    if (!platform::StopSignals::received())
        Attendre(AttenteAccueil, false);
    while (PauseSplash && !FermetureDemandee) {
        PomperEvenements();
        PauseBoucle();
    }

    EcranAccueil().hide();
    frmTarvelo &fenetre = FenetrePrincipale();
    fenetre.show();
    fenetre.Activate();
    return true;
}
