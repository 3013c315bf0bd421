// The cut tab's controls handed to the cutting windows, and the cut-view hooks of the frame.
#include "main_window/windows/fenetre_principale.h"

#include "cutting/windows/onglet_decoupe.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/stacked_pair.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>

void frmTarvelo::ConnecterOngletDecoupe()
{
    const auto bouton = [this](const char *nom, int index = -1) {
        return C<QAbstractButton>(QString::fromUtf8(nom), index);
    };
    const auto etiquette = [this](const char *nom) { return C<QLabel>(QString::fromUtf8(nom)); };
    ControlesOngletDecoupe c;
    c.SSTab1 = SSTab1;
    c.pctDecoupe = static_cast<uikit::PictureBox *>(pctDecoupe);
    c.chkZoomDecoupe = bouton("chkZoomDecoupe");
    for (int i = 0; i < 3; ++i) {
        c.optEntrerBloc[std::size_t(i)] = bouton("optEntrerBloc", i);
        c.optSortirBloc[std::size_t(i)] = bouton("optSortirBloc", i);
        c.optDecalage[std::size_t(i)] = bouton("optDecalage", i + 1);
    }
    for (int i = 0; i < 2; ++i) {
        c.optApproche[std::size_t(i)] = bouton("optApproche", i);
        c.optRetour[std::size_t(i)] = bouton("optRetour", i);
    }
    c.cmdDecouper = bouton("cmdDecouper");
    c.pctValidationDecoupe = pctValidationDecoupe;
    c.frameDecalage = Controle(QStringLiteral("frameDecalage"));
    c.lblInformationDecoupe = etiquette("lblInformationDecoupe");
    c.lblAvertissementDecoupe = etiquette("lblAvertissementDecoupe");
    c.progrbarChauffe = C<QProgressBar>(QStringLiteral("progrbarChauffe"));
    c.frameAction = Controle(QStringLiteral("frameAction"));
    c.cmdLancerLaDecoupe = bouton("cmdLancerLaDecoupe");
    c.frameAnnulationStop = C<QGroupBox>(QStringLiteral("frameAnnulationStop"));
    c.cmdAnnulerDecoupe = bouton("cmdAnnulerDecoupe");
    c.cmdSTOP = bouton("cmdSTOP");
    c.imgCroixFermeDecoupe = etiquette("imgCroixFermeDecoupe");
    c.optChauffePendantDecoupe = C<uikit::StackedPair>(QStringLiteral("optChauffePendantDecoupe"));
    c.hscChauffePendantDecoupe = hscChauffePendantDecoupe;
    c.hscChauffeDecoupe = hscChauffeDecoupe;
    c.hscVitesseBDD = hscVitesseBDD;
    c.hscSaigneeBDD = hscSaigneeBDD;
    decoupe_ = new OngletDecoupe(c, *matieres_, this);
}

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
