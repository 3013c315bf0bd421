// The cut tab's controls handed to the cutting windows, and the cut-view hooks of the frame.
#include "main_window/windows/fenetre_principale.h"

#include "cutting/windows/onglet_decoupe.h"

#include <QToolButton>

// Gathers the cut tab's widgets in one struct and builds the OngletDecoupe from it. The pointers
// are copied as they stand at this call, so the members must already hold the built controls, and
// matieres_ must be set because it is dereferenced.
void frmTarvelo::ConnecterOngletDecoupe()
{
    ControlesOngletDecoupe c;
    c.SSTab1 = SSTab1;
    c.pctDecoupe = pctDecoupe;
    c.chkZoomDecoupe = chkZoomDecoupe;
    for (int i = 0; i < 3; ++i) {
        c.optEntrerBloc[std::size_t(i)] = optEntrerBloc(i);
        c.optSortirBloc[std::size_t(i)] = optSortirBloc(i);
        // The optDecalage family is read from index 1, unlike its neighbours: options 1, 2 and 3
        // go to slots 0, 1 and 2.
        c.optDecalage[std::size_t(i)] = optDecalage(i + 1);
    }
    for (int i = 0; i < 2; ++i) {
        c.optApproche[std::size_t(i)] = optApproche(i);
        c.optRetour[std::size_t(i)] = optRetour(i);
    }
    c.cmdDecouper = cmdDecouper;
    c.pctValidationDecoupe = pctValidationDecoupe;
    c.frameDecalage = frameDecalage;
    c.lblInformationDecoupe = lblInformationDecoupe;
    c.lblAvertissementDecoupe = lblAvertissementDecoupe;
    c.progrbarChauffe = progrbarChauffe;
    c.frameAction = frameAction;
    c.cmdLancerLaDecoupe = cmdLancerLaDecoupe;
    c.frameAnnulationStop = frameAnnulationStop;
    c.cmdAnnulerDecoupe = cmdAnnulerDecoupe;
    c.cmdSTOP = cmdSTOP;
    c.imgCroixFermeDecoupe = imgCroixFermeDecoupe;
    c.optChauffePendantDecoupe = optChauffePendantDecoupe;
    c.hscChauffePendantDecoupe = hscChauffePendantDecoupe;
    c.hscChauffeDecoupe = hscChauffeDecoupe;
    c.hscVitesseBDD = hscVitesseBDD;
    c.hscSaigneeBDD = hscSaigneeBDD;
    decoupe_ = new OngletDecoupe(c, *matieres_, this);
}

// None of the hooks captures anything: each looks up the window and its cut tab when it fires, not
// when it is installed. MAJfrmTarvelo goes through the first one to rebuild the silhouette once
// the machine's measures are loaded.
void ConnecterVueDecoupe()
{
    CrochetsFenetrePrincipale &c = CrochetsFenetre();
    c.ConstruireSilhouetteMachine = [] {
        FenetrePrincipale().Decoupe().ConstruireSilhouetteMachine();
    };
    c.AjusterEchelleVueDecoupe = [] { FenetrePrincipale().Decoupe().AjusterEchelleVueDecoupe(); };
    c.DessinerSilhouetteMachine = [] { FenetrePrincipale().Decoupe().DessinerSilhouetteMachine(); };
    c.DessinerBlocVueDecoupe = [] { FenetrePrincipale().Decoupe().DessinerBlocVueDecoupe(); };
    c.TraceDecoupe = [] { FenetrePrincipale().Decoupe().TraceDecoupe(); };
    c.RedessinerVueDecoupe = [] { FenetrePrincipale().Decoupe().RedessinerVueDecoupe(); };
}
