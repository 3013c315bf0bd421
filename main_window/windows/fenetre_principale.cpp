/*
 * Builds the main window from an inventory table, connects its controls to the cutting, machine
 * and work-area code, and keeps one instance, created on first request. The constructor's order is
 * fixed: controls are created and registered by name and index, texts are applied through that
 * registry, helper objects and signals are connected, and the load step then uses those helpers.
 * Outside code is reached through one shared table of hooks and through lambdas given to the
 * helpers. An event filter on the application shows keys to a hook before the widgets get them,
 * and disables the left-column controls that a panel covers. The destructor cuts the ties held by
 * objects that can outlive the window.
 */
#include "main_window/windows/fenetre_principale.h"

#include "core/model/boucles_machine.h"
#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "core/windows/informations.h"
#include "core/windows/verification_carte.h"
#include "cutting/model/decoupe.h"
#include "cutting/windows/curseurs_coupe.h"
#include "cutting/windows/gestion_matieres.h"
#include "cutting/windows/onglet_decoupe.h"
#include "cutting/windows/pilotage_machine.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/commandes_projet.h"
#include "main_window/windows/inventaire_fenetre.h"
#include "texts/model/legendes.h"
#include "ui_kit/click.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "ui_kit/stacked_pair.h"
#include "ui_kit/units.h"
#include "work_area/model/zone_travail.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Only a guard: the window must go while the application object exists, so no static owns it
// (DetruireFenetresProgramme, run by main, destroys it).
QPointer<frmTarvelo> &Instance()
{
    // QPointer turns null by itself when the window is deleted, whichever way that happens, so the
    // functions below can test it without a separate reset.
    static QPointer<frmTarvelo> instance;
    return instance;
}

// The parent given here owns the new widget. A new kind of control needs its own case, since
// ConstruireControles uses the result at once without testing it for null.
QWidget *CreerControle(TypeControle type, QWidget *parent)
{
    switch (type) {
    case TypeControle::Bouton:
        return new QToolButton(parent);
    case TypeControle::Option:
    case TypeControle::Case: {
        // Options and check boxes are the same checkable button; what makes options exclusive is
        // the button group that ConstruireControles adds them to.
        auto *bouton = new QToolButton(parent);
        bouton->setCheckable(true);
        return bouton;
    }
    case TypeControle::Texte:
        return new QLineEdit(parent);
    case TypeControle::Etiquette:
    case TypeControle::Image:
        return new QLabel(parent);
    case TypeControle::Cadre:
        return new QGroupBox(parent);
    case TypeControle::Panneau: {
        auto *panneau = new QFrame(parent);
        panneau->setFrameShape(QFrame::StyledPanel);
        panneau->setAutoFillBackground(true);
        return panneau;
    }
    case TypeControle::Dessin:
        return new uikit::PictureBox(parent);
    case TypeControle::Defilement:
        return new QScrollBar(Qt::Horizontal, parent);
    case TypeControle::Curseur:
        return new QSlider(Qt::Horizontal, parent);
    case TypeControle::Progression: {
        auto *barre = new QProgressBar(parent);
        barre->setTextVisible(false);
        return barre;
    }
    case TypeControle::Liste:
        return new QComboBox(parent);
    case TypeControle::Arbre: {
        auto *arbre = new QTreeWidget(parent);
        arbre->setHeaderHidden(true);
        return arbre;
    }
    case TypeControle::Onglets:
        return new QTabWidget(parent);
    case TypeControle::Paire:
        return new uikit::StackedPair(parent);
    }
    return nullptr;
}

// Chooses the setter from the widget's real class, so the inventory and the language tables need
// not say which one applies. A line edit, a slider or a combo box matches none of the three and is
// left as it was.
void DonnerTexte(QWidget *controle, const QString &texte)
{
    if (auto *bouton = qobject_cast<QAbstractButton *>(controle))
        bouton->setText(texte);
    else if (auto *etiquette = qobject_cast<QLabel *>(controle))
        etiquette->setText(texte);
    else if (auto *cadre = qobject_cast<QGroupBox *>(controle))
        cadre->setTitle(texte);
}

// Works from the control's current size, so the geometry must be set first. A button's icon is 6
// pixels smaller each way than the button: 30 x 30 gives an icon of 24 x 24. A label gets a
// picture of its full size.
void DonnerImage(QWidget *controle, const QString &image)
{
    if (auto *bouton = qobject_cast<QToolButton *>(controle)) {
        bouton->setIcon(uikit::icon(image));
        bouton->setIconSize(controle->size() - QSize(6, 6));
    } else if (auto *etiquette = qobject_cast<QLabel *>(controle)) {
        etiquette->setPixmap(uikit::pixmap(image, controle->size()));
    }
}

} // namespace

// Empty until Load copies DossierBibliotheque into it, just before the hook that fills the library
// tree is called.
QString CleRacineArbre;

// Brings a computed value into a scroll bar's range in two steps: first into 16 bits, then between
// the caller's limits. With limits 1 and 32767, 40000 gives 32767 and 0 gives 1.
int BorneDefilement(double valeur, int minimum, int maximum)
{
    // NaN and both infinities go to the minimum, even plus infinity. Clamping before CInt keeps
    // the value inside the 16-bit range that its result type can hold.
    const double borne = std::isfinite(valeur) ? std::clamp(valeur, -32768.0, 32767.0) : minimum;
    const std::optional<int16_t> entier = CInt(borne);
    return std::clamp(entier ? int(*entier) : minimum, minimum, maximum);
}

// One table for the whole program, built at the first call. The hooks that Load uses must be
// filled before the window is first requested; the three timer hooks are filled by the window
// itself in ConnecterPilotage.
CrochetsFenetrePrincipale &CrochetsFenetre()
{
    static CrochetsFenetrePrincipale crochets;
    return crochets;
}

// The first call runs the whole constructor, Load included. Instance() is assigned only after the
// constructor returns, so code reached from Load must not call this function: it would find no
// window and start building another.
frmTarvelo &FenetrePrincipale()
{
    if (!Instance())
        Instance() = new frmTarvelo;
    return *Instance();
}

// Tells whether the window exists without creating it, which FenetrePrincipale() would do. The
// answer is still false while the constructor is running.
bool FenetrePrincipaleChargee()
{
    return Instance() != nullptr;
}

// Deleting clears the guard, so a second call deletes a null pointer and does nothing. A later
// call to FenetrePrincipale() would build a new window.
void DetruireFenetrePrincipale()
{
    delete Instance().data();
}

// Each step needs the one before: AppliquerTextes finds controls in the registry filled by
// ConstruireControles, and Load uses curseurs_ and matieres_, which ConnecterControles creates.
// The message for unavailable functions starts in the language recorded so far and is replaced by
// AppliquerLegendes.
frmTarvelo::frmTarvelo()
    : fonctionNonDisponible_(
          QString::fromUtf8(LegendesPour(LangueLegendes()).FonctionNonDisponible))
{
    setObjectName(QStringLiteral("frmTarvelo"));
    setWindowTitle(QStringLiteral("Tarvelo"));
    // The window is still hidden, so Qt holds the resize event back until it is shown. Otherwise
    // resizeEvent would lay out controls that have not been created yet.
    resize(1280, 800);
    ConstruireControles();
    AppliquerTextes(InfoBullesConceptionFenetrePrincipale());
    ConnecterControles();
    Load();
}

// Removes what others hold on this window. The information window is destroyed after this one by
// ~FenetresProgramme and would keep a lambda that captures `this`; the status strip would keep
// pointers to three labels that are about to go.
frmTarvelo::~frmTarvelo()
{
    if (informations_)
        informations_->ReglerCurseursModeNormal = {};
    DefinirBandeauEtatCarte({});
    // The filter comes off while the members read by eventFilter still exist. The test covers a
    // destruction that happens with no application object left.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

// The key is the inventory name with its index, because the elements of a family share one name.
// An unknown pair gives nullptr, which callers must test.
QWidget *frmTarvelo::Controle(const QString &nom, int index) const
{
    return controles_.value({nom, index}, nullptr);
}

// Goes through the inventory in order, so a container's line must come before the lines of its
// contents: the parent has to exist when the child is created. Adding a control means adding an
// inventory line, not code here.
void frmTarvelo::ConstruireControles()
{
    fenetre = this;
    for (const DefinitionControle &d : InventaireFenetrePrincipale()) {
        const QString conteneur = QString::fromUtf8(d.Conteneur);
        QWidget *parent = d.ConteneurDe(*this);
        // Coordinates are in pixels for direct children of the window and of picture boxes, and in
        // twips inside tab pages and other containers. A twip is 1/1440 inch, so 15 of them make
        // one pixel at 96 dpi.
        bool enPixels = true;
        if (parent == SSTab1) {
            // The tab widget itself holds no controls: the parent becomes the page that the line's
            // container index names.
            parent = SSTab1->widget(d.IndexConteneur);
            enPixels = false;
        } else if (parent != this) {
            enPixels = qobject_cast<uikit::PictureBox *>(parent) != nullptr;
        }
        QWidget *controle = CreerControle(d.Type, parent);
        // Stores the widget in its member of the window. This must come before the tab pages are
        // added below through SSTab1, and before any later line that uses this control as its
        // container.
        d.Ranger(*this, controle);
        const QString nom = QString::fromUtf8(d.Nom);
        controle->setObjectName(nom);
        // A negative index marks a control that stands alone; only elements of a family carry the
        // property.
        if (d.Index >= 0)
            controle->setProperty("index", d.Index);
        if (enPixels)
            controle->setGeometry(d.Gauche, d.Haut, d.Largeur, d.Hauteur);
        else
            uikit::setGeometryTwips(controle, d.Gauche, d.Haut, d.Largeur, d.Hauteur);
        DonnerTexte(controle, QString::fromUtf8(d.Texte));
        controles_.insert({nom, d.Index}, controle);
        if (d.Type == TypeControle::Paire) {
            // The pair's two buttons are the family's elements 0 and 1; faces "front|back".
            auto *paire = static_cast<uikit::StackedPair *>(controle);
            // If the image text has no bar, face 1 gets an empty name, because value(i) returns an
            // empty string instead of reading past the list.
            const QStringList faces = QString::fromUtf8(d.Image).split(QLatin1Char('|'));
            for (int i : {0, 1}) {
                paire->button(i)->setObjectName(nom);
                paire->button(i)->setProperty("index", i);
                paire->setFace(i, faces.value(i));
                controles_.insert({nom, i}, paire->button(i));
            }
        } else if (*d.Image) {
            DonnerImage(controle, QString::fromUtf8(d.Image));
        }

        if (d.Type == TypeControle::Onglets) {
            // The pages must exist before the first line placed in them. Their order is a rule for
            // the rest of the code: SSTab1_Click and DisposerControlesFenetre take 0 as the
            // creation tab and 1 as the cut tab. Nothing listens to currentChanged yet, so adding
            // them starts no layout.
            SSTab1->addTab(new QWidget, QStringLiteral("Création"));
            SSTab1->addTab(new QWidget, QStringLiteral("Découpe"));
        }
        if (d.Type == TypeControle::Option) {
            // One exclusive group per family, or per frame for options that stand alone.
            const QString groupe = d.Index >= 0 ? nom : conteneur;
            // A reference to the map's own slot, so the group created below is stored for the next
            // option of the same family. A key seen for the first time gives a null pointer.
            auto *&g = groupes_[groupe];
            if (!g) {
                g = new QButtonGroup(this);
                g->setExclusive(true);
            }
            g->addButton(static_cast<QAbstractButton *>(controle));
        }
        // Collects the controls that the panels can cover, for ActualiserControlesCouverts. The
        // panels are left out: a panel in the list would intersect its own area and be disabled
        // along with what it covers.
        if (parent == this && d.Type != TypeControle::Panneau && d.Haut < HautOnglets &&
            d.Gauche < LargeurColonneGauche)
            colonneGauche_ << controle;
    }
    // The tab widget counts as one control, since disabling it in Qt disables everything on its
    // pages too.
    colonneGauche_ << SSTab1;

    for (QLabel *etiquette : {lblInfoInterface, lblCorrespondance, lblNomMachineINI}) {
        etiquette->setAlignment(Qt::AlignCenter);
        etiquette->setFrameShape(QFrame::Box);
    }

    // The right-hand button column sits over the picture boxes.
    for (QWidget *bouton : ColonneBoutons())
        bouton->raise();
    // Their Show and Hide events drive ActualiserControlesCouverts. Once the application-wide
    // filter is installed, the same event arrives twice; the second pass changes nothing, because
    // each control already records whether it is covered.
    for (QFrame *panneau : {pctValidationDecoupe, pctRepriseDecoupe, pctFil, pctMasquage}) {
        panneau->raise();
        panneau->installEventFilter(this);
    }

    // Timers are created stopped. Load starts only this one; the other three are handed to
    // PilotageMachine in ConnecterPilotage.
    TimerScreenSaver = new QTimer(this);
    TimerScreenSaver->setInterval(30000);
    TimerTempoChauffeManu = new QTimer(this);
    TimerTempoChauffeManu->setInterval(1000);
    TimerClignotement = new QTimer(this);
    TimerClignotement->setInterval(500);
    TimerFilm = new QTimer(this);
    TimerFilm->setInterval(20);
}

// Serves to raise the buttons above the picture boxes. DisposerControlesFenetre and SSTab1_Click
// place and show them from lists of their own, so a button added here has to be added there as
// well.
QList<QWidget *> frmTarvelo::ColonneBoutons() const
{
    return {cmdAfficherSensSequ, cmdInverserSensSequ, cmdMiroirFichierSource, chkVoirPoints,
            chkCouleurProfils,   cmdAgrandirRetrecir, chkZoomProjet,          pctZoomInfo,
            chkZoomDecoupe,      cmdSimulation};
}

// The key is the family name, or the frame's name for options without an index. The search uses
// find so that asking for an unknown name returns nullptr and leaves no empty entry in the map.
QButtonGroup *frmTarvelo::GroupeOptions(const QString &famille) const
{
    const auto it = groupes_.find(famille);
    return it == groupes_.end() ? nullptr : it->second;
}

// The machine side: the cut run, the stop and resume panel, the wire panel and the simulation,
// with the three timers of the cut tab and the wire panel behind the frame's hooks.
void frmTarvelo::ConnecterPilotage()
{
    // decoupe_ and curseurs_ must already be set when this method runs, since both are
    // dereferenced further down. ConnecterControles calls it after creating them.
    ControlesPilotage c;
    c.SSTab1 = SSTab1;
    c.pctDecoupe = pctDecoupe;
    c.cmdSimulation = cmdSimulation;
    c.cmdDecouper = cmdDecouper;
    c.cmdRetourOrigine = cmdRetourOrigine;
    c.cmdPlierLePortique = cmdPlierLePortique;
    c.cmdDeplacementsManuels = cmdDeplacementsManuels;
    c.hscChauffeDecoupe = hscChauffeDecoupe;
    c.comboMatieres = comboMatieres;
    for (int i : {0, 1, 2}) {
        c.cmdGestionMatiere[std::size_t(i)] = cmdGestionMatiere(i);
        c.optEntrerBloc[std::size_t(i)] = optEntrerBloc(i);
        c.optSortirBloc[std::size_t(i)] = optSortirBloc(i);
    }
    c.lblAvertissementDecoupe = lblAvertissementDecoupe;
    c.pctValidationDecoupe = pctValidationDecoupe;
    c.lblInformationDecoupe = lblInformationDecoupe;
    c.progrbarChauffe = progrbarChauffe;
    c.cmdLancerLaDecoupe = cmdLancerLaDecoupe;
    c.cmdSTOP = cmdSTOP;
    c.optChauffePendantDecoupe = optChauffePendantDecoupe;
    c.pctRepriseDecoupe = pctRepriseDecoupe;
    c.lblArretParBoutonStop = lblArretParBoutonStop;
    c.lblNumSegmentStop = lblNumSegmentStop;
    c.optTrajetRetour = {optTrajetRetour(0), optTrajetRetour(1)};
    c.cmdLancerRetourApresStop = cmdLancerRetourApresStop;
    c.cmdStopRetourApresReprise = cmdStopRetourApresReprise;
    c.cmdRepriseDecoupe = cmdRepriseDecoupe;
    c.cmdAnnulerReprise = cmdAnnulerReprise;
    c.pctFil = pctFil;
    c.frameFilManuel = frameFilManuel;
    c.frameChauffeFil = frameChauffeFil;
    for (int i = 0; i < 8; ++i)
        c.optManuel[std::size_t(i)] = optManuel(i);
    c.optGoManuel = optGoManuel;
    c.optHomeX = optHomeX;
    c.optHomeY = optHomeY;
    c.optAnnulerHome = optAnnulerHome;
    c.optChauffe = optChauffe;
    c.progrbarChauffeManu = progrbarChauffeManu;
    c.lblProcedure = lblProcedure;
    c.lblAvertissementFil = lblAvertissementFil;
    c.lblAvertissementFil2 = lblAvertissementFil2;
    c.cmdAnnulerFil = cmdAnnulerFil;
    c.pctMasquage = pctMasquage;
    c.TimerTempoChauffeManu = TimerTempoChauffeManu;
    c.TimerClignotement = TimerClignotement;
    c.TimerFilm = TimerFilm;

    // The cut tab and PilotageMachine call each other: these links lead from the machine side to
    // the tab, and DefinirLancement below leads from the tab's launch to the machine side. The
    // lambdas read decoupe_ when they are called, not when they are made.
    LiensPilotage liens;
    liens.AffichageCadreDecoupe = [this](int16_t mode) { decoupe_->AffichageCadreDecoupe(mode); };
    liens.AnnulerDecoupe = [this] { decoupe_->cmdAnnulerDecoupe_Click(); };
    liens.TraceDecoupe = [this] { decoupe_->TraceDecoupe(); };
    liens.DessinerFond = [this] {
        decoupe_->DessinerSilhouetteMachine();
        decoupe_->DessinerBlocVueDecoupe();
    };
    liens.OuvrirParametres = [this] { cmdSettings_Click(); };
    liens.ParametresPreparation = [] {
        // Finishing or returning rebuilds the salvos of the rewritten path: only the values in
        // force and the block count, not the approach or return options.
        const ZoneTravail &zone = ZoneTravailProgramme();
        OptionsPreparationDecoupe options;
        options.Bloc = {zone.BlocX, zone.BlocY};
        options.NbTransf = zone.NbTransf();
        return std::optional<ParametresPreparationDecoupe>(ParametresPreparationCourants(options));
    };
    liens.NbTransf = [] { return ZoneTravailProgramme().NbTransf(); };
    pilotage_ = new PilotageMachine(c, liens, this);
    decoupe_->DefinirLancement([this] { pilotage_->cmdLancerLaDecoupe_Click(); });
    curseurs_->ChauffeManuelleModifiee = [this](float) { pilotage_->ChauffeManuelleModifiee(); };
    // The hooks live in a static table and can outlast the window. A guarded pointer turns null
    // when pilotage_ is destroyed, so a late call does nothing, where capturing `this` would leave
    // a dangling address. A window built again replaces all three.
    const QPointer<PilotageMachine> pilotage(pilotage_);
    CrochetsFenetre().TimerTempoChauffeManu = [pilotage] {
        if (pilotage)
            pilotage->TimerTempoChauffeManu_Timer();
    };
    CrochetsFenetre().TimerClignotement = [pilotage] {
        if (pilotage)
            pilotage->TimerClignotement_Timer();
    };
    CrochetsFenetre().TimerFilm = [pilotage] {
        if (pilotage)
            pilotage->TimerFilm_Timer();
    };
}

// The order follows the dependencies: curseurs_ first, because GestionMatieres takes a reference
// to it, then the cut tab, then the machine side, which uses both.
void frmTarvelo::ConnecterControles()
{
    DefinirBandeauEtatCarte({lblInfoInterface, lblCorrespondance, lblNomMachineINI});
    uikit::onClick(cmdRafraichirUsb, [this] { cmdRafraichirUsb_Click(); });
    uikit::onClick(cmdInformation, [this] { cmdInformation_Click(); });
    uikit::onClick(cmdSettings, [this] { cmdSettings_Click(); });
    // Qt signals the change after it has happened, so the old index has to be remembered here.
    // Going from tab 0 to tab 1 calls SSTab1_Click(0), then stores 1. SSTab1_Click reads the new
    // tab from SSTab1 itself.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        SSTab1_Click(ongletPrecedent_);
        ongletPrecedent_ = SSTab1->currentIndex();
    });
    // The cut tab's sliders and material list belong to the cutting windows; the frame hands
    // them its controls.
    ControlesCurseurs curseurs;
    curseurs.hscChauffeDecoupe = hscChauffeDecoupe;
    curseurs.lblChauffeDecoupe = lblChauffeDecoupe;
    curseurs.hscChauffePendantDecoupe = hscChauffePendantDecoupe;
    curseurs.lblChauffePendantDecoupe = lblChauffePendantDecoupe;
    curseurs.hscChauffeStop = hscChauffeStop;
    curseurs.lblChauffeStop = lblChauffeStop;
    curseurs.hscChauffeFilManuel = hscChauffeFilManuel;
    curseurs.lblChauffeManuel = lblChauffeManuel;
    curseurs.progrbarChauffeManu = progrbarChauffeManu;
    curseurs.hscVitesseBDD = hscVitesseBDD;
    curseurs.lblVitesseDecoupe = lblVitesseDecoupe;
    curseurs.hscVitesseManuel = hscVitesseManuel;
    curseurs.lblValeurVitesseManuel = lblValeurVitesseManuel;
    curseurs.hscSaigneeBDD = hscSaigneeBDD;
    curseurs.lblValeurSaignee = lblValeurSaignee;
    // Takes the addresses of the three current values, so the sliders work on the program's shared
    // values and not on copies of them.
    curseurs_ = new CurseursCoupe(
        curseurs, ValeursEnForce{&ChauffeCourante, &VitesseCourante, &SaigneeCourante}, this);
    ControlesMatieres matieres;
    matieres.comboMatieres = comboMatieres;
    for (int i : {0, 1, 2})
        matieres.cmdGestionMatiere[std::size_t(i)] = cmdGestionMatiere(i);
    matieres_ = new GestionMatieres(matieres, *curseurs_, this);
    ConnecterOngletDecoupe();
    informations_ = &FenetreInformations();
    // This lambda captures the window but is stored in another one; the destructor empties it for
    // that reason.
    informations_->ReglerCurseursModeNormal = [this](CurseursModeNormal valeurs) {
        curseurs_->ReglerCurseursModeNormal(valeurs);
    };
    ConnecterPilotage();
    connect(TimerScreenSaver, &QTimer::timeout, this, [this] { TimerScreenSaver_Timer(); });
    // The hook is looked up at each tick, so one that is filled or replaced later takes effect
    // without reconnecting the timer.
    connect(TimerTempoChauffeManu, &QTimer::timeout, this,
            [] { Appeler(CrochetsFenetre().TimerTempoChauffeManu); });
    connect(TimerClignotement, &QTimer::timeout, this,
            [] { Appeler(CrochetsFenetre().TimerClignotement); });
    connect(TimerFilm, &QTimer::timeout, this, [] { Appeler(CrochetsFenetre().TimerFilm); });

    ConnecterZoneTravail();
    // From here on, events for every object in the application's main thread pass through
    // eventFilter first, including those of other windows. That is why it checks the widget's
    // window before it handles a key.
    QApplication::instance()->installEventFilter(this);
    BrancherFichiersEtApercu(*this);
}

// Runs at the end of the constructor, before the window is shown and before DemarrerProgramme sets
// the block and the scale. It sets the starting state only; what depends on those values is
// completed there.
void frmTarvelo::Load()
{
    InitialisationPolicesEtPositionsControles();
    PositionEtAffichageDesControlesModeNormalOuExpert(ModeNormalExpert);
    ControleImageHautBasEtRetourOrigine();
    InitialiserBornesScrollBars();
    RemplirComboMatieres();
    InitialiserTabStops();
    CleRacineArbre = DossierBibliotheque;
    Appeler(CrochetsFenetre().RemplirArbreBibliotheque);
    uikit::selectOption(optOutils(0), true);
    pctSequ->setProperty("iconeGlisser", QStringLiteral("drag_profile"));
    pctAjoutPoint->setProperty("iconeGlisser", QStringLiteral("drag_profile"));
    pctTransf->setProperty("iconeGlisser", QStringLiteral("drag_selection"));
    // Opens the key part of eventFilter, which stays closed while the window is loading.
    KeyPreview = true;

    ZoneTravail &zone = ZoneTravailProgramme();
    zone.AfficherSaisieOutilInactive();
    zone.SequencesTransf.clear();
    zone.NbSelection = 0;
    NbSequencesSousPointeur = 0;
    SequenceSourceSurvolee = 0;
    for (QWidget *vue : {pctSequ, pctTransf}) {
        auto *dessin = static_cast<uikit::PictureBox *>(vue);
        dessin->Cls();
        dessin->setPixelScale();
        // Turns the vertical axis so that y grows upwards. For a view 300 pixels high, the top
        // becomes 300 and the height -300, which puts 0 at the bottom edge. The top must be set
        // first: once the height is negated, it would read -300.
        dessin->setScaleTop(dessin->scaleHeight());
        dessin->setScaleHeight(-dessin->scaleHeight());
    }
    MargeAffichage = 8;
    TimerScreenSaver->start();
    zone.PositionAnnulation = 0;
    // The undo list starts with exactly one blank snapshot at position 0, and anything older is
    // dropped. DemarrerProgramme later writes the start-up block and scale into this first entry.
    zone.EtatsAnnulation.assign(1, EtatAnnulation{});
    zone.InitialiserOutils();
    // The view's size is given before the framing, the same order as in DisposerControlesFenetre.
    // The frame runs from 0 to the table's travel on both axes, as the block is not known yet.
    zone.DefinirTailleVue(pctTransf->width(), pctTransf->height());
    zone.CadrerZoneTransf(0, float(TableMachineCourante.CourseX), 0,
                          float(TableMachineCourante.CourseY));
    zone.TraceTransf(0);
    Appeler(CrochetsFenetre().DessinerZoneTravail);
    ActualiserFonctionsDisponibles();
}

void frmTarvelo::InitialisationPolicesEtPositionsControles()
{
    const QFont normale(QStringLiteral("Arial"), 9);
    QFont grasse(QStringLiteral("Arial"), 9);
    grasse.setBold(true);
    for (QWidget *titre :
         {lblBoiteOutils, lblAlignerAjuster, lblDimensionsBloc, lblTitreChauffe, lblTrajet,
          lblDecoupe, lblFil, lblCadreDecoupe, lblStopReprise, lblChauffeDecoupe, lblChauffeManuel})
        titre->setFont(grasse);
    // The list type is written out because the controls have different classes, and a plain braced
    // list of mixed pointer types has no type the loop could deduce.
    for (QWidget *controle : std::initializer_list<QWidget *>{Tree,
                                                              SSTab1,
                                                              lblMesure,
                                                              lblAvertissementTransf,
                                                              lblAvertissementSequ,
                                                              lblAvertissementDecoupe,
                                                              lblMetre,
                                                              lblDimensionSelection,
                                                              comboMatieres,
                                                              lblInformationDecoupe,
                                                              lblArretParBoutonStop,
                                                              lblNumSegmentStop,
                                                              lblAvertissementFil,
                                                              lblAvertissementFil2,
                                                              frameEntreeBloc,
                                                              frameSortieBloc,
                                                              frameSimulation,
                                                              frameProcedures,
                                                              frameManuel,
                                                              frameMateriaux,
                                                              frameInformation,
                                                              frameAction,
                                                              frameAnnulationStop,
                                                              frameChauffeEnCoursDecoupe,
                                                              frameDecalage,
                                                              frameInformationStop,
                                                              frameReprendre,
                                                              frameModifierLaChauffe,
                                                              frameRetourOrigine,
                                                              frameTrajetRetour,
                                                              frameAnnulationReprise,
                                                              frameFilManuel,
                                                              frameChauffeFil,
                                                              frameInformationFil,
                                                              frameAnnulationFil})
        controle->setFont(normale);
    for (int i : {0, 1})
        for (QWidget *champ :
             std::initializer_list<QWidget *>{lblMm(i), txtBloc(i), lblMesures(i), txtMesures(i)})
            champ->setFont(normale);

    // 1. Views and tab.
    sliderZoom->lower();
    // The same hidden state that SSTab1_Click gives for the creation tab. It is set by hand
    // because the tab signal is blocked just below.
    pctDecoupe->hide();
    cmdSimulation->hide();
    chkZoomDecoupe->hide();
    {
        // currentChanged is already connected: without the blocker, a change of tab here would run
        // SSTab1_Click and a full layout and redraw in the middle of loading. As the signal is
        // silenced, ongletPrecedent_ is set by hand. The braces end the blocking at once.
        const QSignalBlocker bloque(SSTab1);
        SSTab1->setCurrentIndex(0);
        ongletPrecedent_ = 0;
    }
    txtBloc(0)->setEnabled(true);
    txtBloc(1)->setEnabled(true);
    // 2. The cut view takes the place of the source preview, full height.
    pctDecoupe->setGeometry(pctSequ->x(), pctSequ->y(), pctSequ->width(), height() - 2);
    // 3. Save is offered once a project file is known.
    cmdSauver(1)->setEnabled(false);
    // 4. Cut validation panel: STOP shows later in the place of the cancel button.
    progrbarChauffe->hide();
    cmdSTOP->hide();
    frameAnnulationStop->setTitle(QStringLiteral("Quitter"));
    cmdSTOP->move(cmdSTOP->x(), cmdAnnulerDecoupe->y());
    // 5. Panels over the left column.
    for (QFrame *panneau : {pctMasquage, pctValidationDecoupe, pctRepriseDecoupe}) {
        panneau->setGeometry(0, 0, SSTab1->width(), height());
        panneau->hide();
    }
    // 6. Two-state buttons: the partner with index 0 in front.
    for (uikit::StackedPair *paire : {optChauffePendantDecoupe, optGoManuel, optChauffe})
        paire->bringToFront(0);
    // 7. Stop and resume panel: its STOP stays below "Lancer le retour", where the panel shows
    // it while it waits for a choice (stacked on the launch, it would hide it).
    progrbarRetour->hide();
    // 8. Wire panel.
    pctFil->setGeometry(0, cmdNouveauProjet->y(), SSTab1->width(), height());
    for (QWidget *controle : std::initializer_list<QWidget *>{progrbarChauffeManu, pctFil,
                                                              frameFilManuel, frameChauffeFil})
        controle->hide();
    lblChauffeManuel->setText(QStringLiteral("0%"));
    // 9. Warning labels.
    for (QLabel *avertissement :
         {lblMesure, lblAvertissementTransf, lblAvertissementSequ, lblAvertissementDecoupe}) {
        avertissement->clear();
        avertissement->hide();
    }
    lblDimensionSelection->hide();
    // Called directly, since hiding panels in a window that has not been shown may bring no Hide
    // event for the filter to act on.
    ActualiserControlesCouverts();
}

// The speed sliders count tenths of a mm/s: a top speed of 50 mm/s gives a range of 1 to 500. A
// speed of zero gives 1 to 1, so the upper limit never falls below the lower one.
void frmTarvelo::InitialiserBornesScrollBars()
{
    curseurs_->ReglerBornes(TableMachineCourante.VmaxSansAccXY);
    // The speed sliders hold 16-bit values: a table faster than 3,276.7 mm/s is brought to it.
    hscVitesseBDD->setRange(
        1, BorneDefilement(double(TableMachineCourante.VmaxSansAccXY) * 10.0, 1, INT16_MAX));
    hscVitesseManuel->setRange(hscVitesseBDD->minimum(), hscVitesseBDD->maximum());
}

void frmTarvelo::InitialiserTabStops()
{
    // Clears every widget first, including the ones Qt creates inside tabs and lists, then gives
    // focus back to the few named below. Run the other way round, the loop would take it from them
    // again. Widgets created after this call keep their own policy.
    for (QWidget *controle : findChildren<QWidget *>())
        controle->setFocusPolicy(Qt::NoFocus);
    for (int i : {0, 1})
        for (QLineEdit *champ : {txtMesures(i), txtBloc(i)})
            champ->setFocusPolicy(Qt::StrongFocus);
    // Out of the Tab order, but a click gives it the keys of the zoom (NoFocus would refuse
    // the click too).
    sliderZoom->setFocusPolicy(Qt::ClickFocus);
    // A click on the work area takes the focus from a field, so Delete and Esc then reach the
    // chain (and an unvalidated edit is dropped, as leaving the field by a click does).
    pctTransf->setFocusPolicy(Qt::ClickFocus);
}

void frmTarvelo::RemplirComboMatieres()
{
    matieres_->RemplirComboMatieres();
}

// Refreshes the window's display. It is called explicitly, after the first show and after the
// information and settings commands; changeEvent does not call it when the window becomes active.
void frmTarvelo::Activate()
{
    MAJfrmTarvelo();
}

// Compares the mode before and after the information window, so that call must not return until
// the user has chosen. Only a real change places the controls again and refills the material list;
// the refresh at the end happens either way. A filled hook takes the place of the standard window.
void frmTarvelo::cmdInformation_Click()
{
    ModePrecedent = ModeNormalExpert;
    if (CrochetsFenetre().MontrerInformations)
        CrochetsFenetre().MontrerInformations();
    else
        AfficherInformations(this);
    if (ModeNormalExpert != ModePrecedent) {
        PositionEtAffichageDesControlesModeNormalOuExpert(ModeNormalExpert);
        RemplirComboMatieres();
    }
    Activate();
}

void frmTarvelo::cmdSettings_Click()
{
    Appeler(CrochetsFenetre().MontrerParametresTables);
    Activate();
}

void frmTarvelo::cmdRafraichirUsb_Click()
{
    // The strip stays in reach above the wire panel: a click pumped inside a running move must
    // not reload the table or exchange with the board between the move's polls.
    if (GardeActionMachine::ActionEnCours())
        return;
    RafraichirLienCarte();
}

void frmTarvelo::TimerScreenSaver_Timer()
{
    // Keeping the screen saver allowed needs no call on this platform.
    ++AppelsEconomiseur;
}

// The United Kingdom table goes on after the general one and overwrites it, so it needs only the
// texts that differ. The availability of functions is refreshed last, once the message in the new
// language is stored.
void frmTarvelo::AppliquerLegendes(const LegendesLangue &legendes, bool royaumeUni)
{
    AppliquerTextes(legendes.FenetrePrincipale);
    if (royaumeUni)
        AppliquerTextes(legendes.RoyaumeUni);
    fonctionNonDisponible_ = QString::fromUtf8(legendes.FonctionNonDisponible);
    ActualiserFonctionsDisponibles();
}

// Each entry names a control, an index and the property to set. An entry whose control is not in
// the registry is skipped silently, so a misspelt name shows only as a text that does not change.
void frmTarvelo::AppliquerTextes(std::span<const TexteControle> textes)
{
    for (const TexteControle &t : textes) {
        const QString texte = QString::fromUtf8(t.Texte);
        // For a tab title the index is the page number, not part of the control's key: the tab
        // widget is looked up by name alone, and index 1 sets the title of the second page.
        if (t.Propriete == ProprieteTexte::LegendeOnglet) {
            if (auto *onglets = qobject_cast<QTabWidget *>(Controle(QString::fromUtf8(t.Controle))))
                onglets->setTabText(t.Index, texte);
            continue;
        }
        QWidget *controle = Controle(QString::fromUtf8(t.Controle), t.Index);
        if (!controle)
            continue;
        if (t.Propriete == ProprieteTexte::InfoBulle)
            controle->setToolTip(texte);
        else
            DonnerTexte(controle, texte);
    }
}

// The resize event held back since the constructor arrives when the window is first shown and
// brings the first layout. A minimised window is skipped; changeEvent makes up for it on
// restoring.
void frmTarvelo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        DisposerControlesFenetre();
}

// The type is tested before the cast, which is valid only for a window state change. Going from
// maximised to normal does not pass the test on the old state and gets its layout from
// resizeEvent.
void frmTarvelo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A minimised window skipped the layout of any resize meanwhile: restoring lays it out again.
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized) &&
        !isMinimized())
        DisposerControlesFenetre();
}

// QueryUnload decides: when it returns false, the event is ignored and the window stays open.
void frmTarvelo::closeEvent(QCloseEvent *event)
{
    if (QueryUnload())
        event->accept();
    else
        event->ignore();
}

// Has two tasks: following the panels that open and close, and showing keys to the ApercuTouches
// hook before the widget receives them. Returning true stops the event; false lets it go on to its
// target.
bool frmTarvelo::eventFilter(QObject *objet, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) &&
        (objet == pctValidationDecoupe || objet == pctRepriseDecoupe || objet == pctFil ||
         objet == pctMasquage)) {
        ActualiserControlesCouverts();
        return false;
    }
    // Qt also delivers keys to the native window object, which is not a widget; the isWidgetType
    // test keeps that delivery from counting as a first sight of the key.
    if (KeyPreview && (type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        objet->isWidgetType() && CrochetsFenetre().ApercuTouches) {
        auto *widget = static_cast<QWidget *>(objet);
        if (widget->window() == this) {
            auto *touche = static_cast<QKeyEvent *>(event);
            // When a widget ignores a key, Qt sends the same event to its parent, and the filter
            // sees it again. It is taken as passed up only if address, type, key and time match
            // and this object is the parent of the last receiver. The address alone would not do,
            // as a later event can reuse it.
            const bool transmise =
                event == toucheVue_.Evenement && type == toucheVue_.Type &&
                touche->key() == toucheVue_.Touche && touche->timestamp() == toucheVue_.Instant &&
                toucheVue_.Destinataire && objet == toucheVue_.Destinataire->parent();
            // Recorded even for a key that was passed up, so the next step is compared with the
            // widget directly below it. A key rising from a field to its page and then to the tab
            // widget's inner parts is thus recognised at each level.
            toucheVue_ = {event, type, touche->key(), touche->timestamp(), objet};
            if (transmise)
                return false; // passed up by a widget that left it alone: already seen
            // The hook's answer is the filter's answer: true means the key was used and the widget
            // does not receive it.
            return CrochetsFenetre().ApercuTouches(touche->key(), int(touche->modifiers()),
                                                   type == QEvent::KeyPress);
        }
    }
    return QWidget::eventFilter(objet, event);
}

// Can be called at any time and repeated without harm, because it acts only on controls whose
// covered state has changed. The rectangles are comparable only if panels and controls share the
// window as parent.
void frmTarvelo::ActualiserControlesCouverts()
{
    QList<QRect> couverts;
    // isVisibleTo gives the panel's own state relative to the window, so the result is also right
    // while the window itself is not shown yet.
    for (QFrame *panneau : {pctValidationDecoupe, pctRepriseDecoupe, pctFil, pctMasquage})
        if (panneau->isVisibleTo(this))
            couverts << panneau->geometry();
    for (QWidget *controle : std::as_const(colonneGauche_)) {
        bool couvert = false;
        for (const QRect &zone : std::as_const(couverts))
            couvert = couvert || zone.intersects(controle->geometry());
        // A covered control is disabled; uncovered, it gets back the state it had.
        const bool etaitCouvert = controle->property("couvert").toBool();
        // The state is saved only on the change from uncovered to covered. If a second panel opens
        // over the same control, saving again would record the disabled state set here, and the
        // control would stay disabled for good. One already disabled beforehand is saved as such
        // and stays so when uncovered.
        if (couvert && !etaitCouvert) {
            controle->setProperty("actifAvantPanneau", controle->isEnabled());
            controle->setEnabled(false);
        } else if (!couvert && etaitCouvert) {
            controle->setEnabled(controle->property("actifAvantPanneau").toBool());
        }
        controle->setProperty("couvert", couvert);
    }
}
