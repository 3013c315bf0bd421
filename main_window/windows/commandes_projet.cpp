/*
 * Opens, saves, exports and resets the cutting project held by ZoneTravailProgramme(), and wires
 * the library tree, the source preview and these commands to the main window. An open first tries
 * the file as a source profile and goes on to the project only when told it is one; that path runs
 * the new-project command, which may in turn run a save. The flag ProjetEnregistre and the ini key
 * DernierProjet carry the state between commands: the flag chooses between "Enregistrer" and
 * "Enregistrer sous...", the key holds the path to rewrite. The hooks reach the tree and the
 * preview through two guarded pointers.
 */
#include "main_window/windows/commandes_projet.h"

#include "core/model/chemins.h"
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "main_window/model/message_critique.h"
#include "main_window/model/ouverture.h"
#include "main_window/model/profils_source.h"
#include "main_window/model/projet.h"
#include "main_window/windows/apercu_fenetre.h"
#include "main_window/windows/arbre_bibliotheque.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_fichiers.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "ui_kit/drag_manager.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int MessageNouveauProjet = 11;
// Positions in the save dialog's filter list, counted from 1. The order of the entries in
// FiltreEnregistrer must agree with them, since the position chosen decides which format is
// written.
constexpr int FiltreProjet = 1;
constexpr int FiltreDxf = 2;

const QString SectionFichiers = QStringLiteral("Fichiers");
// Written after every successful save or export, and read back as the starting folder of the
// dialogs.
const QString CleDernierRepertoire = QStringLiteral("DernierRepertoire");
// Written only when a project file is saved, never by a DXF export, so that "Enregistrer" does not
// rewrite a drawing as a project.
const QString CleDernierProjet = QStringLiteral("DernierProjet");

// The folder a file dialog opens in: the last folder used, else the library.
QString DossierDeDepart()
{
    const QString dossier = LireCleIni(SectionFichiers, CleDernierRepertoire, DossierBibliotheque);
    // The default given to the read does not cover a key that is present but blank; this second
    // test does.
    return dossier.isEmpty() ? DossierBibliotheque : dossier;
}

// Reads the choice from the "index" property the button carries, not from its place in the group.
// A null group or one with nothing checked gives AucuneOptionDecoupe.
int OptionChoisie(const QButtonGroup *groupe)
{
    const QAbstractButton *choisie = groupe ? groupe->checkedButton() : nullptr;
    return choisie ? choisie->property("index").toInt() : AucuneOptionDecoupe;
}

// Counterpart of OptionChoisie. An index that no button carries leaves the present choice as it
// is.
void ChoisirOption(QButtonGroup *groupe, int index)
{
    if (!groupe)
        return;
    for (QAbstractButton *option : groupe->buttons())
        if (option->property("index").toInt() == index)
            uikit::selectOption(option);
}

// The tree and the preview of the main window, while it is loaded; the hooks reach them here.
QPointer<ArbreBibliotheque> ArbreEnService;
// A QPointer goes back to null when its object is destroyed with the window, so a hook called
// later does nothing instead of reaching a dead object.
QPointer<ApercuSource> ApercuEnService;

// Runs the same two hooks, in the same order, as a click that loads a file in the library tree.
void RafraichirApercu()
{
    Appeler(CrochetsFenetre().CalculAffichageInitial);
    Appeler(CrochetsFenetre().TraceSequ);
}

} // namespace

QString AjouterExtensionDuFiltre(const QString &chemin, const QString &filtre, int index)
{
    if (chemin.isEmpty() || !ExtensionDuFichier(chemin).isEmpty())
        return chemin;
    const QList<platform::FileFilter> filtres = platform::parseFileFilter(filtre);
    // The dialog counts filters from 1 and the list from 0. The range is tested first, so that the
    // access to index - 1 stays inside the list; an index of 0 or one past the end returns the
    // name as typed.
    if (index < 1 || index > filtres.size() || filtres[index - 1].patterns.isEmpty())
        return chemin;
    const QString motif = filtres[index - 1].patterns.first(); // "*.zpj"
    const qsizetype point = motif.lastIndexOf(QLatin1Char('.'));
    // A pattern must end in a real extension to be used: "*" has no dot, and "*.*" leaves "*"
    // after its last dot, so both return the name unchanged.
    if (point < 0 || motif.mid(point + 1).contains(QLatin1Char('*')))
        return chemin;
    // "projet." has an empty extension: it gets the filter's, not a second dot.
    QString nom = chemin;
    if (nom.endsWith(QLatin1Char('.')))
        nom.chop(1);
    // The part taken from the pattern includes its dot: "projet" with "*.zpj" gives "projet" +
    // ".zpj", and "projet." gives the same once its own dot is chopped.
    return nom + motif.mid(point);
}

// The legends are kept by reference and must outlive this object.
CommandesProjet::CommandesProjet(const ControlesProjet &controles, const LegendesFichiers &textes,
                                 QObject *parent)
    : QObject(parent), c_(controles), t_(textes)
{
    uikit::onClick(c_.cmdOuvrirFichierSequ, [this] { cmdOuvrirFichierSequ_Click(); });
    uikit::onClick(c_.cmdNouveauProjet, [this] { cmdNouveauProjet_Click(); });
    for (int index : {0, 1})
        uikit::onClick(c_.cmdSauver[index], [this, index] { cmdSauver_Click(index); });
}

// The flag, the state of "Enregistrer" and the caption change together here; setting the flag
// elsewhere would leave the other two behind. The path is ignored when the flag is cleared.
void CommandesProjet::DefinirProjetEnregistre(bool enregistre, const QString &chemin)
{
    ProjetEnregistre = enregistre;
    c_.cmdSauver[1]->setEnabled(enregistre);
    c_.fenetre->setWindowTitle(enregistre
                                   ? QString::fromUtf8(t_.PrefixeTitre) + NomFichierDuChemin(chemin)
                                   : QString::fromUtf8(t_.TitreFenetre));
}

// Redraws only the view in front: the cutting view on tab 1, otherwise the work area, whose chain
// is traced before it is drawn.
void CommandesProjet::RedessinerVue()
{
    if (c_.SSTab1->currentIndex() == 1) {
        Appeler(CrochetsFenetre().RedessinerVueDecoupe);
        return;
    }
    ZoneTravailProgramme().TraceTransf(0);
    Appeler(CrochetsFenetre().DessinerZoneTravail);
}

void CommandesProjet::cmdOuvrirFichierSequ_Click()
{
    platform::FileDialogRequest demande;
    demande.folder = DossierDeDepart();
    demande.title = QString::fromUtf8(t_.TitreOuvrir);
    demande.filter = QString::fromUtf8(t_.FiltreOuvrir);
    demande.filterIndex = 9;
    const platform::FileDialogResult choix = platform::dialogs().openFiles(demande);
    if (!choix.accepted || choix.files.isEmpty())
        return;
    const QString chemin = choix.files.first();
    // Only ProjetAOuvrir goes on below the switch. A loaded profile just refreshes the preview and
    // leaves the project alone; a failure or a refused extension ends the command.
    switch (ChargerFichierSource(chemin, OrigineChargement::BoutonOuvrir)) {
    case ResultatChargement::Charge:
        RafraichirApercu();
        return;
    case ResultatChargement::ProjetAOuvrir:
        break;
    case ResultatChargement::Echec:
    case ResultatChargement::ExtensionRefusee:
        return;
    }
    ZoneTravail &zone = ZoneTravailProgramme();
    // The new-project command is handed over as a callback, so its question about the current
    // chain, and its refusal, can stop the open.
    const OuvertureProjet ouverture =
        OuvrirProjet(chemin, zone, [this] { return cmdNouveauProjet_Click(); });
    if (ouverture.Resultat != ResultatOuvertureProjet::Ouvert)
        return;
    for (int i : {0, 1})
        c_.txtBloc[i]->setText(zone.txtBloc[std::size_t(i)]);
    RedessinerVue();
    ChoisirOption(c_.optEntrerBloc, ouverture.TypeEntree);
    ChoisirOption(c_.optSortirBloc, ouverture.TypeSortie);
    // Must come after OuvrirProjet: the new-project command run from there clears the flag and the
    // caption.
    DefinirProjetEnregistre(true, chemin);
    RafraichirApercu();
}

// Writes the chain, the block size and the entry and exit options as checked on screen. A failure
// is reported here, so callers only pass the false on.
bool CommandesProjet::EcrireProjet(const QString &chemin)
{
    const ZoneTravail &zone = ZoneTravailProgramme();
    if (EcritureProjet(chemin, zone.SequencesTransf, zone.BlocX, zone.BlocY,
                       int16_t(OptionChoisie(c_.optEntrerBloc)),
                       int16_t(OptionChoisie(c_.optSortirBloc))))
        return true;
    platform::dialogs().message(
        QString::fromUtf8(t_.EcritureProjetEchouee) + QStringLiteral("\r\n") + chemin,
        QString::fromUtf8(t_.TitreEcritureProjetEchouee), platform::MessageIcon::Critical);
    return false;
}

bool CommandesProjet::EnregistrerSous()
{
    platform::FileDialogRequest demande;
    demande.title = QString::fromUtf8(t_.TitreEnregistrer);
    demande.filter = QString::fromUtf8(t_.FiltreEnregistrer);
    demande.confirmOverwrite = true;
    demande.folder = DossierDeDepart();
    demande.filterIndex = FiltreProjet;
    const platform::FileDialogResult choix = platform::dialogs().saveFile(demande);
    if (!choix.accepted || choix.files.isEmpty())
        return false;
    // The filter chosen decides the format. A name typed without an extension gets the
    // filter's, or a project saved as "foo" could never be opened again; the dialog asked
    // about the name as typed, so a file the added extension names is asked about here.
    const QString tape = choix.files.first();
    const QString chemin = AjouterExtensionDuFiltre(tape, demande.filter, choix.filterIndex);
    // Asks only when the name was changed by the added extension: for "foo" turned into "foo.zpj"
    // the dialog had checked "foo" alone, while a name kept as typed has already been confirmed.
    if (chemin != tape && QFileInfo::exists(chemin) &&
        platform::dialogs().message(
            QString::fromUtf8(t_.RemplacerFichier).arg(chemin),
            QString::fromUtf8(t_.TitreRemplacerFichier), platform::MessageIcon::Exclamation,
            platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return false;
    const bool dxf = choix.filterIndex == FiltreDxf;
    if (dxf) {
        // Zero is the success value here. Leaving at this point keeps the ini keys, the tree and
        // the flag untouched.
        if (ExporterChaineDxf(chemin, ZoneTravailProgramme().SequencesTransf) != 0)
            return false;
    } else {
        if (!EcrireProjet(chemin))
            return false;
        EcrireCleIni(SectionFichiers, CleDernierProjet, chemin);
    }
    EcrireCleIni(SectionFichiers, CleDernierRepertoire, RepertoireDuChemin(chemin));
    // The new file may lie under the library folder, so the tree is read again from the disk.
    Appeler(CrochetsFenetre().RemplirArbreBibliotheque);
    if (c_.SSTab1->currentIndex() == 1)
        Appeler(CrochetsFenetre().TraceDecoupe);
    // A DXF export is no project file: "Enregistrer" must keep rewriting the project it named.
    if (!dxf)
        DefinirProjetEnregistre(true, chemin);
    return true;
}

// Index 0 always asks for a name; index 1 rewrites the last project file without a dialog and does
// nothing while the flag is clear.
bool CommandesProjet::cmdSauver_Click(int index)
{
    if (index == 0)
        return EnregistrerSous();
    if (!ProjetEnregistre)
        return false;
    const QString chemin = LireCleIni(SectionFichiers, CleDernierProjet, QString());
    // Without a project file to rewrite, "Enregistrer" asks for one.
    if (chemin.isEmpty())
        return EnregistrerSous();
    return EcrireProjet(chemin);
}

bool CommandesProjet::cmdNouveauProjet_Click()
{
    ZoneTravail &zone = ZoneTravailProgramme();
    // An empty chain has nothing to lose and is reset without a question. With a chain, "No" falls
    // through to the reset, and "Yes" does so only after a successful save.
    if (zone.NbTransf() > 0) {
        const platform::MessageAnswer reponse = platform::dialogs().message(
            MessagesLangue.Texte(MessageNouveauProjet), MessagesLangue.Titre(MessageNouveauProjet),
            platform::MessageIcon::Exclamation, platform::MessageButtons::YesNoCancel,
            MessageNouveauProjet);
        if (reponse == platform::MessageAnswer::Cancel)
            return false;
        // Yes asked for the chain to be kept in a file: without that file the chain stays.
        if (reponse == platform::MessageAnswer::Yes && !cmdSauver_Click(ProjetEnregistre ? 1 : 0))
            return false;
    }
    uikit::setCheck(c_.chkZoomProjet, false);
    zone.SequencesTransf.clear();
    zone.NbSelection = 0;
    zone.EchelleProjet = 1.0f;
    // Cleared only now, because the save offered above needed the old flag to choose between
    // rewriting and asking for a name.
    DefinirProjetEnregistre(false);
    // Frames the whole travel of the current machine, from 0 to CourseX and 0 to CourseY, before
    // the empty chain is traced and drawn.
    zone.CadrerZoneTransf(0, float(TableMachineCourante.CourseX), 0,
                          float(TableMachineCourante.CourseY));
    zone.TraceTransf(0);
    Appeler(CrochetsFenetre().DessinerZoneTravail);
    zone.AfficherSaisieOutilInactive();
    c_.SSTab1->setCurrentIndex(0);
    return true;
}

// The three objects built here are children of the window and are deleted with it, which is why
// the pointer to the file commands need not be kept.
void BrancherFichiersEtApercu(frmTarvelo &f)
{
    const LegendesFichiers &textes = LegendesFichiersFrancais();

    ControlesBibliotheque bibliotheque;
    bibliotheque.Tree = f.Tree;
    bibliotheque.cmdRafraichir = f.cmdRafraichir;
    bibliotheque.cmdImporterProfil = f.cmdImporterProfil;
    bibliotheque.cmdEffacerFichier = f.cmdEffacerFichier;
    auto *arbre = new ArbreBibliotheque(bibliotheque, textes, &f);

    ControlesApercu controlesApercu;
    controlesApercu.pctSequ = f.pctSequ;
    controlesApercu.pctAjoutPoint = f.pctAjoutPoint;
    controlesApercu.pctTransf = f.pctTransf;
    controlesApercu.lblAvertissementSequ = f.lblAvertissementSequ;
    controlesApercu.cmdMiroirFichierSource = f.cmdMiroirFichierSource;
    controlesApercu.cmdInverserSensSequ = f.cmdInverserSensSequ;
    controlesApercu.cmdAfficherSensSequ = f.cmdAfficherSensSequ;
    auto *apercu = new ApercuSource(controlesApercu, &f);
    const QCursor icone = uikit::cursor(QStringLiteral("drag_profile"));
    uikit::DragManager::instance().setDragIcon(f.pctSequ, icone);
    uikit::DragManager::instance().setDragIcon(f.pctAjoutPoint, icone);

    ControlesProjet projet;
    projet.fenetre = &f;
    projet.cmdNouveauProjet = f.cmdNouveauProjet;
    projet.cmdOuvrirFichierSequ = f.cmdOuvrirFichierSequ;
    projet.cmdSauver[0] = f.cmdSauver(0);
    projet.cmdSauver[1] = f.cmdSauver(1);
    projet.chkZoomProjet = f.chkZoomProjet;
    projet.SSTab1 = f.SSTab1;
    projet.optEntrerBloc = f.GroupeOptions(QStringLiteral("optEntrerBloc"));
    projet.optSortirBloc = f.GroupeOptions(QStringLiteral("optSortirBloc"));
    for (int i : {0, 1})
        projet.txtBloc[i] = f.txtBloc(i);
    new CommandesProjet(projet, textes, &f);

    ArbreEnService = arbre;
    ApercuEnService = apercu;
    // The window answers its hooks from its load on; a hook somebody connected already stays.
    const CrochetsFenetrePrincipale avant = CrochetsFenetre();
    // This call overwrites all three hooks, so the copy taken just before is what lets those
    // already connected be put back.
    BrancherCrochetsFichiers();
    CrochetsFenetrePrincipale &crochets = CrochetsFenetre();
    if (avant.RemplirArbreBibliotheque)
        crochets.RemplirArbreBibliotheque = avant.RemplirArbreBibliotheque;
    if (avant.CalculAffichageInitial)
        crochets.CalculAffichageInitial = avant.CalculAffichageInitial;
    if (avant.TraceSequ)
        crochets.TraceSequ = avant.TraceSequ;
}

// The lambdas capture nothing and look the pointers up at each call. They can therefore be
// connected before any window exists, and follow the latest one built.
void BrancherCrochetsFichiers()
{
    CrochetsFenetrePrincipale &crochets = CrochetsFenetre();
    crochets.RemplirArbreBibliotheque = [] {
        if (ArbreEnService)
            ArbreEnService->RemplirArbreBibliotheque();
    };
    crochets.CalculAffichageInitial = [] {
        if (ApercuEnService)
            ApercuEnService->CalculAffichageInitial();
    };
    crochets.TraceSequ = [] {
        if (ApercuEnService)
            ApercuEnService->TraceSequ();
    };
}
