/*
 * Edits a machine table, saves it to the settings file and the board, and opens the test panel
 * only after the board has taken it. For display a TableMachine becomes a ChampsTable and then
 * control values; saving goes the other way through LireTableMachineFenetre. Editing and testing
 * lock each other out, and ValiderParametres is the gate to testing. One window is built on demand
 * and hidden, not destroyed, on closing. TableMachineCourante, InterfaceDetectee and
 * CorrespondanceTable are shared state that must be kept in step with each probe and write.
 */
#include "machine_parameters/windows/parametres_tables.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/demarrage.h"
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/windows/fenetres.h"
#include "core/windows/verification_carte.h"
#include "machine_parameters/model/section_machine.h"
#include "machine_parameters/windows/nouvelle_table.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_parametres.h"
#include "ui_kit/click.h"
#include "ui_kit/pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QColor Noir(0, 0, 0);
const QColor GrisTexte(192, 192, 192);
const QColor JauneClair(255, 255, 192);
// Background given to the two output lists found to hold the same output.
const QColor RougeDouble(255, 128, 128);

QString Texte(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The parent owns the label, so callers that never change it need not keep the pointer.
QLabel *Etiquette(QWidget *parent, const char *texte)
{
    return new QLabel(Texte(texte), parent);
}

// Controls of one family share a name and are told apart by the index property; a negative index
// means a control that stands alone.
void Nommer(QWidget *w, const char *nom, int index = -1)
{
    w->setObjectName(QString::fromUtf8(nom));
    if (index >= 0) {
        w->setProperty("index", index);
    }
}

// A label the window shows and hides by state keeps its room while hidden: the window keeps
// one size and nothing beside the label moves.
void GarderPlace(QWidget *w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back.
    QSizePolicy politique = w->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politique);
}

// Labels, buttons and text fields each paint their text with a different palette role, so all
// three are set.
void CouleurTexte(QWidget *w, const QColor &couleur)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, couleur);
    p.setColor(QPalette::ButtonText, couleur);
    p.setColor(QPalette::Text, couleur);
    w->setPalette(p);
}

void CouleurFond(QWidget *w, const QColor &couleur)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleur);
    p.setColor(QPalette::Base, couleur);
    p.setColor(QPalette::Button, couleur);
    w->setPalette(p);
    // Without this a plain child widget lets its parent's background show through.
    w->setAutoFillBackground(true);
}

// Selects an option without running its handler (the window shows a state it already is in).
void SelectionMuette(QAbstractButton *option)
{
    const QSignalBlocker bloque(option);
    option->setChecked(true);
}

// Short form for boxes with a single OK button, whose answer is of no use to the caller.
void Boite(const QString &texte, const QString &titre = QString(),
           platform::MessageIcon icone = platform::MessageIcon::None, int numero = 0)
{
    platform::dialogs().message(texte, titre, icone, platform::MessageButtons::Ok, numero);
}

QString LigneContact()
{
    return QStringLiteral("Merci de contacter l'auteur du logiciel sur ") +
           QLatin1String(AdresseSupportTarvelo);
}

// Shows one box per correction, in the order received. It only informs: LireTableMachineFenetre
// has already put the corrected texts in the fields.
void BoiteCorrections(const std::vector<CorrectionChamps> &corrections)
{
    for (CorrectionChamps c : corrections) {
        QString texte;
        switch (c) {
        case CorrectionChamps::VitesseDecoupe:
            texte = QStringLiteral("V découpe est supérieure à V max sans accélération.\r\nCe "
                                   "n'est pas possible. V découpe va être modifiée");
            break;
        case CorrectionChamps::VitesseRapide:
            texte = QStringLiteral("V rapide est supérieure à V max avec accélération.\r\nCe "
                                   "n'est pas possible. V rapide va être modifiée");
            break;
        case CorrectionChamps::Saignee:
            texte = QStringLiteral("La valeur de saignée n'est pas réaliste, elle risque de faire "
                                   "planter le programme.\r\nElle va être modifiée.");
            break;
        }
        Boite(texte, QStringLiteral("Contrôle des valeurs"), platform::MessageIcon::Information);
    }
}

// Only a guard: the window must go while the application object exists (a post routine runs
// when the application is half destroyed), so no static owns it: the program's end destroys it
// with its other windows (FenetresProgramme).
QPointer<frmParametresTables> &Instance()
{
    // A QPointer turns null by itself when the window is deleted, so a later request builds a new
    // one instead of using a dead pointer.
    static QPointer<frmParametresTables> fenetre;
    return fenetre;
}

} // namespace

// Asking for the window creates it. Code that only wants to know whether it exists must call
// FenetreParametresTablesChargee.
frmParametresTables &FenetreParametresTables()
{
    if (!Instance()) {
        Instance() = new frmParametresTables;
    }
    return *Instance();
}

bool FenetreParametresTablesChargee()
{
    return Instance() != nullptr;
}

void DetruireFenetreParametresTables()
{
    // Deleting a null pointer does nothing, so this can be called when the window was never
    // opened.
    delete Instance().data();
}

// The refresh runs before the window appears, so nothing of an earlier showing is seen. exec
// returns once the dialog is hidden, which is how both the validation and the closing paths end
// it.
void MontrerParametresTables()
{
    frmParametresTables &f = FenetreParametresTables();
    f.ActualiserNomsMemoiresEtAffichageMachineDansFrmParametres();
    f.exec();
}

// ---- Construction --------------------------------------------------------------------------

frmParametresTables::frmParametresTables()
{
    setObjectName(QStringLiteral("frmParametresTables"));
    setModal(true);
    CouleurFond(this, Qt::white);
    const LegendesParametresTables &l = LegendesParametresTablesFrancais();
    setWindowTitle(Texte(l.Titre));
    // The order is fixed: the controls must exist before ConnecterEditeurs can join them to their
    // handlers, and Load then sets values on them.
    Construire(l);
    ConnecterEditeurs();
    Load();
}

frmParametresTables::~frmParametresTables() = default;

// Stacks the table choice, the table tabs, the mode row and the test panel from top to bottom.
// Each helper creates the block it is named for in a member, so it must run before that member is
// added to the layout.
void frmParametresTables::Construire(const LegendesParametresTables &l)
{
    auto *colonne = new QVBoxLayout(this);
    ConstruireChoixMachine(l);
    colonne->addWidget(pcbChoixMachine);
    ConstruireOngletsTable(l);
    colonne->addWidget(ssTabVexlor);

    auto *mode = new QFrame(this);
    Nommer(mode, "pcbModes");
    auto *ligneMode = new QHBoxLayout(mode);
    ligneMode->setContentsMargins(0, 0, 0, 0);
    // Button 0 asks for the tests and button 1 for editing; optReglagesVersManu_Click and the
    // isChecked tests rely on these numbers.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(Texte(l.Modes[i]), mode);
        Nommer(b, "optReglagesVersManu", i);
        b->setCheckable(true);
        // With auto-default on, Enter typed in one of the fields could press this button and start
        // a validation.
        b->setAutoDefault(false);
        optReglagesVersManu.add(i, b);
        ligneMode->addWidget(b);
    }
    ligneMode->addStretch();
    cmdValiderParam = new QPushButton(Texte(l.ValiderEtQuitter), mode);
    Nommer(cmdValiderParam, "cmdValiderParam");
    cmdValiderParam->setAutoDefault(false);
    ligneMode->addWidget(cmdValiderParam);
    colonne->addWidget(mode);

    ConstruireTests(l);
    colonne->addWidget(pcbTestManuels);
}

// Everything here hangs under pcbChoixMachine, so the table list, its two tools and the memory
// choice are locked and freed together.
void frmParametresTables::ConstruireChoixMachine(const LegendesParametresTables &l)
{
    pcbChoixMachine = new QFrame(this);
    Nommer(pcbChoixMachine, "pcbChoixMachine");
    CouleurFond(pcbChoixMachine, JauneClair);
    auto *ligne = new QHBoxLayout(pcbChoixMachine);
    ligne->addWidget(Etiquette(pcbChoixMachine, l.NomMachine));
    comboMachines = new QComboBox(pcbChoixMachine);
    Nommer(comboMachines, "comboMachines");
    // Not editable, because currentText is taken as the table's name when loading, saving and
    // deleting.
    comboMachines->setEditable(false);
    comboMachines->setMinimumWidth(130);
    ligne->addWidget(comboMachines);
    cmdNouvelleTable = new QToolButton(pcbChoixMachine);
    Nommer(cmdNouvelleTable, "cmdNouvelleTable");
    cmdNouvelleTable->setIcon(uikit::icon(QStringLiteral("new_project")));
    cmdNouvelleTable->setToolTip(Texte(l.NouvelleTable));
    ligne->addWidget(cmdNouvelleTable);
    cmdEffacerTable = new QToolButton(pcbChoixMachine);
    Nommer(cmdEffacerTable, "cmdEffacerTable");
    cmdEffacerTable->setIcon(uikit::icon(QStringLiteral("delete_file")));
    cmdEffacerTable->setToolTip(Texte(l.EffacerTable));
    ligne->addWidget(cmdEffacerTable);
    lblNomReserve = Etiquette(pcbChoixMachine, l.NomReserve);
    Nommer(lblNomReserve, "lblNomReserve");
    GarderPlace(lblNomReserve);
    ligne->addWidget(lblNomReserve);
    ligne->addStretch();
    pcbChoixMemoireAEcraser = new QFrame(pcbChoixMachine);
    Nommer(pcbChoixMemoireAEcraser, "pcbChoixMemoireAEcraser");
    auto *memoires = new QHBoxLayout(pcbChoixMemoireAEcraser);
    memoires->setContentsMargins(0, 0, 0, 0);
    lblChoixMemoire = Etiquette(pcbChoixMemoireAEcraser, l.ChoixMemoire);
    Nommer(lblChoixMemoire, "lblChoixMemoire");
    memoires->addWidget(lblChoixMemoire);
    for (int m = 0; m < 3; ++m) {
        auto *o = new QRadioButton(pcbChoixMemoireAEcraser);
        Nommer(o, "optChoixMemoire", m);
        // Wide enough for the longest caption, a name of eight wide letters, whatever the
        // memories hold: the captions never push the window wider.
        o->setText(QStringLiteral("n°%1 : WWWWWWWW").arg(m + 1));
        o->setFixedWidth(o->sizeHint().width());
        optChoixMemoire.add(m, o);
        memoires->addWidget(o);
    }
    ligne->addWidget(pcbChoixMemoireAEcraser);
}

// Each tab page holds an inner widget and a padlock side by side. Locking disables only the inner
// widgets, kept in pagesVexlor, so the padlock is not greyed and the tabs can still be turned.
void frmParametresTables::ConstruireOngletsTable(const LegendesParametresTables &l)
{
    ssTabVexlor = new QTabWidget(this);
    Nommer(ssTabVexlor, "ssTabVexlor");
    std::array<QGridLayout *, 4> grilles{};
    for (int t = 0; t < 4; ++t) {
        // Created without a parent: addTab below hands the page over to the tab widget.
        auto *page = new QWidget;
        auto *ligne = new QHBoxLayout(page);
        pagesVexlor[std::size_t(t)] = new QWidget(page);
        Nommer(pagesVexlor[std::size_t(t)], "pcbOngletVexlor", t);
        grilles[std::size_t(t)] = new QGridLayout(pagesVexlor[std::size_t(t)]);
        ligne->addWidget(pagesVexlor[std::size_t(t)], 1);
        auto *cadenas = new QLabel(page);
        Nommer(cadenas, "imgPetitCadenas", t);
        cadenas->setPixmap(uikit::pixmap(QStringLiteral("padlock_closed"), QSize(24, 24)));
        cadenas->setAlignment(Qt::AlignTop | Qt::AlignRight);
        GarderPlace(cadenas);
        imgPetitCadenas.add(t, cadenas);
        ligne->addWidget(cadenas, 0, Qt::AlignTop);
        ssTabVexlor->addTab(page, Texte(l.Onglets[t]));
    }

    // "Interface et moteurs": one column per axis, X1, X2, Y1, Y2.
    QWidget *p0 = pagesVexlor[0];
    QGridLayout *g0 = grilles[0];
    // Caption r goes on grid row r + 1, because row 0 holds the axis titles. The controls of each
    // column use the same rows 1 to 7, so a change of order here must be made there too.
    const char *lignes[] = {l.SortiesDir, l.ChangerSens, l.SortiesPas, l.InverserSignal,
                            l.PasParTour, l.MicroPas,    l.MmParTour};
    for (int r = 0; r < 7; ++r) {
        g0->addWidget(Etiquette(p0, lignes[r]), r + 1, 0);
    }
    for (int i = 0; i < NbColonnesAxes; ++i) {
        auto *titre = Etiquette(p0, l.Colonnes[i]);
        titre->setAlignment(Qt::AlignCenter);
        g0->addWidget(titre, 0, i + 1);
        auto *dir = new QComboBox(p0);
        auto *pas = new QComboBox(p0);
        Nommer(dir, "comboDirOut", i);
        Nommer(pas, "comboStepOut", i);
        for (QComboBox *liste : {dir, pas}) {
            // Items 0 to 9 are outputs 1 to 10 and item 10 means no output: a currentIndex of 3 is
            // output 4. These indexes are what ChampsTable carries and what the duplicate search
            // receives.
            for (int k = 1; k <= 10; ++k) {
                liste->addItem(Texte(l.PrefixeSortie) + QString::number(k));
            }
            liste->addItem(Texte(l.ElementAucuneSortie));
        }
        comboDirOut.add(i, dir);
        comboStepOut.add(i, pas);
        auto *invDir = new QCheckBox(p0);
        auto *invPas = new QCheckBox(p0);
        Nommer(invDir, "chkInversionDir", i);
        Nommer(invPas, "chkInversionPas", i);
        chkInversionDir.add(i, invDir);
        chkInversionPas.add(i, invPas);
        auto *ppt = new QLineEdit(p0);
        auto *mp = new QLineEdit(p0);
        auto *mpt = new QLineEdit(p0);
        Nommer(ppt, "txtPasParTour", i);
        Nommer(mp, "txtMicroPas", i);
        Nommer(mpt, "txtMmParTour", i);
        txtPasParTour.add(i, ppt);
        txtMicroPas.add(i, mp);
        txtMmParTour.add(i, mpt);
        // The prefix label and the micro-step field share one grid cell, hence this small layout.
        auto *cellule = new QHBoxLayout;
        cellule->addWidget(Etiquette(p0, l.PrefixeMicroPas));
        cellule->addWidget(mp);
        g0->addWidget(dir, 1, i + 1);
        g0->addWidget(invDir, 2, i + 1, Qt::AlignCenter);
        g0->addWidget(pas, 3, i + 1);
        g0->addWidget(invPas, 4, i + 1, Qt::AlignCenter);
        g0->addWidget(ppt, 5, i + 1);
        g0->addLayout(cellule, 6, i + 1);
        g0->addWidget(mpt, 7, i + 1);
    }
    chkInverserSignalOnMoteurs = new QCheckBox(Texte(l.InverserSignalOnMoteurs), p0);
    Nommer(chkInverserSignalOnMoteurs, "chkInverserSignalOnMoteurs");
    g0->addWidget(chkInverserSignalOnMoteurs, 8, 0, 1, 5);

    // "Réglages"
    QWidget *p1 = pagesVexlor[1];
    QGridLayout *g1 = grilles[1];
    txtVmaxSansAcc = new QLineEdit(p1);
    Nommer(txtVmaxSansAcc, "txtVmaxSansAcc", 0);
    txtVmaxAvecAcc = new QLineEdit(p1);
    Nommer(txtVmaxAvecAcc, "txtVmaxAvecAcc", 0);
    g1->addWidget(Etiquette(p1, l.VmaxSansAcc), 0, 0);
    g1->addWidget(txtVmaxSansAcc, 0, 1);
    g1->addWidget(Etiquette(p1, l.UniteVitesse), 0, 2);
    g1->addWidget(Etiquette(p1, l.VmaxAvecAcc), 1, 0);
    g1->addWidget(txtVmaxAvecAcc, 1, 1);
    g1->addWidget(Etiquette(p1, l.UniteVitesse), 1, 2);
    // `petit` is the arrow-key step and `grand` the page step. The range also clamps values set
    // later by code, which is why AfficherChamps reads some sliders back to write their labels.
    const auto curseur = [p1](const char *nom, int mini, int maxi, int petit, int grand) {
        auto *s = new QSlider(Qt::Horizontal, p1);
        Nommer(s, nom);
        s->setRange(mini, maxi);
        s->setSingleStep(petit);
        s->setPageStep(grand);
        return s;
    };
    slidPenteAcceleration = curseur("slidPenteAcceleration", PenteMini, PenteMaxi, 1, 5);
    slidFrequenceVexlor =
        curseur("slidFrequenceVexlor", FrequenceKHzMini, FrequenceKHzMaxi, 10, 10);
    slidChauffeMaxi = curseur("slidChauffeMaxi", ChauffeMaxiMini, ChauffeMaxiMaxi, 1, 10);
    slidAutoMoteursOffTimer =
        curseur("slidAutoMoteursOffTimer", DelaiMoteursOffMini, DelaiMoteursOffMaxi, 1, 5);
    lblPenteAcceleration = new QLabel(p1);
    Nommer(lblPenteAcceleration, "lblPenteAcceleration");
    lblFrequenceVexlor = new QLabel(p1);
    Nommer(lblFrequenceVexlor, "lblFrequenceVexlor");
    lblChauffeMaxi = new QLabel(p1);
    Nommer(lblChauffeMaxi, "lblChauffeMaxi");
    lblAutoMoteursOffTimer = new QLabel(p1);
    Nommer(lblAutoMoteursOffTimer, "lblAutoMoteursOffTimer");
    chkAutoMoteursOff = new QCheckBox(Texte(l.AutoMoteursOff), p1);
    Nommer(chkAutoMoteursOff, "chkAutoMoteursOff");
    g1->addWidget(Etiquette(p1, l.Acceleration), 2, 0);
    g1->addWidget(slidPenteAcceleration, 2, 1);
    g1->addWidget(lblPenteAcceleration, 2, 2);
    g1->addWidget(Etiquette(p1, l.Frequence), 3, 0);
    g1->addWidget(slidFrequenceVexlor, 3, 1);
    g1->addWidget(lblFrequenceVexlor, 3, 2);
    g1->addWidget(Etiquette(p1, l.ChauffeMaxi), 4, 0);
    g1->addWidget(slidChauffeMaxi, 4, 1);
    g1->addWidget(lblChauffeMaxi, 4, 2);
    g1->addWidget(chkAutoMoteursOff, 5, 0);
    g1->addWidget(slidAutoMoteursOffTimer, 5, 1);
    g1->addWidget(lblAutoMoteursOffTimer, 5, 2);

    // "Paramètres"
    QWidget *p2 = pagesVexlor[2];
    QGridLayout *g2 = grilles[2];
    // Puts the label of dimension i at row r, column c, and its field one column further. The
    // indexes in use have gaps (0, 1, 2, 4, 5 here, 8 and 9 on the last tab), so reading and
    // showing go through IndexDimensions and not a plain count.
    const auto dimension = [this, &l](QWidget *page, QGridLayout *g, int i, int r, int c) {
        auto *e = new QLineEdit(page);
        Nommer(e, "txtDimensions", i);
        txtDimensions.add(i, e);
        g->addWidget(Etiquette(page, l.Dimensions[i]), r, c);
        g->addWidget(e, r, c + 1);
    };
    dimension(p2, g2, 0, 0, 0);
    dimension(p2, g2, 1, 1, 0);
    dimension(p2, g2, 2, 3, 0);
    dimension(p2, g2, 4, 4, 0);
    dimension(p2, g2, 5, 5, 0);
    auto *origine = new QFrame(p2);
    Nommer(origine, "pcbOrigineHautBas");
    auto *ligneOrigine = new QHBoxLayout(origine);
    ligneOrigine->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(Texte(l.OrigineHautBas[i]), origine);
        Nommer(o, "optOrigineHautBas", i);
        optOrigineHautBas.add(i, o);
        ligneOrigine->addWidget(o);
    }
    // The dimension calls above skip row 2 to leave room for this choice.
    g2->addWidget(origine, 2, 0, 1, 2);
    txtTempoChauffe = new QLineEdit(p2);
    Nommer(txtTempoChauffe, "txtTempoChauffe");
    txtVDecoupe = new QLineEdit(p2);
    Nommer(txtVDecoupe, "txtVDecoupe");
    txtSaigneeNormal = new QLineEdit(p2);
    Nommer(txtSaigneeNormal, "txtSaigneeNormal");
    txtVRapide = new QLineEdit(p2);
    Nommer(txtVRapide, "txtVRapide");
    g2->addWidget(Etiquette(p2, l.TempoChauffe), 0, 2);
    g2->addWidget(txtTempoChauffe, 0, 3);
    g2->addWidget(Etiquette(p2, l.VDecoupe), 1, 2);
    g2->addWidget(txtVDecoupe, 1, 3);
    g2->addWidget(Etiquette(p2, l.Saignee), 2, 2);
    g2->addWidget(txtSaigneeNormal, 2, 3);
    g2->addWidget(Etiquette(p2, l.VRapide), 3, 2);
    g2->addWidget(txtVRapide, 3, 3);

    // "Procédures"
    QWidget *p3 = pagesVexlor[3];
    QGridLayout *g3 = grilles[3];
    chkFinsDeCoursesActives = new QCheckBox(Texte(l.FinsDeCoursesActives), p3);
    Nommer(chkFinsDeCoursesActives, "chkFinsDeCoursesActives");
    chkDetectionOrigineParInters = new QCheckBox(Texte(l.DetectionOrigine), p3);
    Nommer(chkDetectionOrigineParInters, "chkDetectionOrigineParInters");
    g3->addWidget(chkFinsDeCoursesActives, 0, 0, 1, 5);
    g3->addWidget(chkDetectionOrigineParInters, 1, 0, 1, 5);
    g3->addWidget(Etiquette(p3, l.DistancesOrigine), 3, 0);
    for (int i = 0; i < NbColonnesAxes; ++i) {
        auto *titre = Etiquette(p3, l.Colonnes[i]);
        titre->setAlignment(Qt::AlignCenter);
        g3->addWidget(titre, 2, i + 1);
        auto *e = new QLineEdit(p3);
        Nommer(e, "txtMmFDCOrigine", i);
        txtMmFDCOrigine.add(i, e);
        g3->addWidget(e, 3, i + 1);
    }
    chkRangementAutomatique = new QCheckBox(Texte(l.RangementAutomatique), p3);
    Nommer(chkRangementAutomatique, "chkRangementAutomatique");
    g3->addWidget(chkRangementAutomatique, 4, 0, 1, 5);
    dimension(p3, g3, 8, 5, 0);
    dimension(p3, g3, 9, 6, 0);
    for (QGridLayout *g : grilles) {
        // rowCount() is the index just after the last used row; the empty stretching row there
        // takes the spare height and keeps the controls at the top of the page.
        g->setRowStretch(g->rowCount(), 1);
    }
}

// Lays out speed, move tabs and heating side by side. Which frame a control belongs to matters
// beyond looks: VerrouillerCadresMouvements locks by frame, and what stands outside the frames
// must be enabled and disabled one by one.
void frmParametresTables::ConstruireTests(const LegendesParametresTables &l)
{
    pcbTestManuels = new QFrame(this);
    Nommer(pcbTestManuels, "pcbTestManuels");
    pcbTestManuels->setFrameShape(QFrame::StyledPanel);
    auto *ligne = new QHBoxLayout(pcbTestManuels);
    const auto cadenas = [this](QWidget *cadre, QLayout *disposition, int i) {
        auto *img = new QLabel(cadre);
        Nommer(img, "imgMiniCadenas", i);
        img->setPixmap(uikit::pixmap(QStringLiteral("padlock_closed"), QSize(16, 16)));
        GarderPlace(img);
        imgMiniCadenas.add(i, img);
        disposition->addWidget(img);
    };

    // Speed of the test moves and the motors-off button.
    auto *gauche = new QVBoxLayout;
    frmVitesseManu = new QGroupBox(Texte(l.CadreVitesse), pcbTestManuels);
    Nommer(frmVitesseManu, "frmVitesseManu");
    auto *vitesse = new QGridLayout(frmVitesseManu);
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(Texte(l.VitessesTest[i]), frmVitesseManu);
        Nommer(o, "optVitesseRelManu", i);
        optVitesseRelManu.add(i, o);
        vitesse->addWidget(o, i, 0);
    }
    txtVitesseChoisieParam = new QLineEdit(frmVitesseManu);
    Nommer(txtVitesseChoisieParam, "txtVitesseChoisieParam");
    txtVitesseChoisieParam->setMaximumWidth(70);
    vitesse->addWidget(txtVitesseChoisieParam, 0, 1);
    // The padlock gets a layout of its own because the lambda calls the plain addWidget, which on
    // a grid would pick the cell by itself.
    auto *ligneCadenas = new QHBoxLayout;
    vitesse->addLayout(ligneCadenas, 3, 0);
    cadenas(frmVitesseManu, ligneCadenas, 0);
    gauche->addWidget(frmVitesseManu);
    cmdMoteursOff = new QPushButton(Texte(l.MoteursOff), pcbTestManuels);
    Nommer(cmdMoteursOff, "cmdMoteursOff");
    cmdMoteursOff->setAutoDefault(false);
    gauche->addWidget(cmdMoteursOff);
    ligne->addLayout(gauche);

    // The two move tabs.
    ssTabMouvementsTest = new QTabWidget(pcbTestManuels);
    Nommer(ssTabMouvementsTest, "ssTabMouvementsTest");
    // Returns the pile for the caller's layout, while the two buttons come out through the
    // reference parameters and so land directly in the members.
    const auto goStop = [&l](QWidget *parent, const char *nomGo, const char *nomStop,
                             QPushButton *&go, QPushButton *&stop) {
        // STOP lies under GO, at the same place: hiding GO shows STOP.
        auto *pile = new QWidget(parent);
        // The buttons are placed by hand, so no layout would give the pile a size.
        pile->setFixedSize(70, 40);
        stop = new QPushButton(Texte(l.Stop), pile);
        Nommer(stop, nomStop);
        stop->setGeometry(0, 0, 70, 40);
        go = new QPushButton(Texte(l.Go), pile);
        Nommer(go, nomGo);
        go->setGeometry(0, 0, 70, 40);
        go->raise();
        for (QPushButton *b : {go, stop}) {
            b->setAutoDefault(false);
        }
        return pile;
    };
    // The number of an option is its place in the text list, and it is this number that
    // MouvementTest reads back with selected(). The order of the captions is therefore part of the
    // meaning.
    const auto options = [](QGroupBox *cadre, uikit::OptionArray &famille, const char *nom,
                            const char *const *textes, int n, bool enLigne) {
        // Both layouts are cast to their common base because the conditional operator needs one
        // type for its two branches.
        QBoxLayout *d = enLigne ? static_cast<QBoxLayout *>(new QHBoxLayout(cadre))
                                : static_cast<QBoxLayout *>(new QVBoxLayout(cadre));
        for (int i = 0; i < n; ++i) {
            auto *o = new QRadioButton(Texte(textes[i]), cadre);
            Nommer(o, nom, i);
            famille.add(i, o);
            d->addWidget(o);
        }
        return d;
    };

    auto *ongletIncrements = new QWidget;
    auto *li = new QHBoxLayout(ongletIncrements);
    frmIncrements = new QGroupBox(Texte(l.CadreIncrement), ongletIncrements);
    Nommer(frmIncrements, "frmIncrements");
    auto *gi = new QGridLayout(frmIncrements);
    frmBoutonsIncrements = new QGroupBox(frmIncrements);
    Nommer(frmBoutonsIncrements, "frmBoutonsIncrements");
    // The captions must follow the order 1, 10, 100 of the table in MouvementTest, which is
    // indexed by the selected option.
    options(frmBoutonsIncrements, optIncrementParam, "optIncrementParam", l.Increments, 3, false);
    frmMmPasIncrements = new QGroupBox(frmIncrements);
    Nommer(frmMmPasIncrements, "frmMmPasIncrements");
    options(frmMmPasIncrements, optMMPas, "optMMPas", l.Unites, 2, false);
    frmCote1 = new QGroupBox(Texte(l.Cote[0]), frmIncrements);
    Nommer(frmCote1, "frmCote1");
    // The option number is cast straight to DirectionTest, so the captions must stand in the order
    // of that enumeration. The same holds for the other side.
    options(frmCote1, optMvtParam1, "optMvtParam1", l.Directions, 4, false);
    frmCote2 = new QGroupBox(Texte(l.Cote[1]), frmIncrements);
    Nommer(frmCote2, "frmCote2");
    options(frmCote2, optMvtParam2, "optMvtParam2", l.Directions, 4, false);
    chk1egal2 = new QCheckBox(Texte(l.UnEgalDeux), frmIncrements);
    Nommer(chk1egal2, "chk1egal2");
    gi->addWidget(frmBoutonsIncrements, 0, 0);
    gi->addWidget(frmMmPasIncrements, 1, 0);
    gi->addWidget(frmCote1, 0, 1, 2, 1);
    gi->addWidget(frmCote2, 0, 2, 2, 1);
    gi->addWidget(chk1egal2, 2, 1, 1, 2, Qt::AlignCenter);
    // This GO lies inside frmIncrements and is locked with it, unlike that of the values tab.
    gi->addWidget(goStop(frmIncrements, "cmdGoIncrements", "cmdStopIncrements", cmdGoIncrements,
                         cmdStopIncrements),
                  0, 3, 2, 1, Qt::AlignCenter);
    auto *lc1 = new QHBoxLayout;
    gi->addLayout(lc1, 2, 0);
    cadenas(frmIncrements, lc1, 1);
    li->addWidget(frmIncrements);
    ssTabMouvementsTest->addTab(ongletIncrements, Texte(l.OngletsTest[0]));

    auto *ongletValeurs = new QWidget;
    auto *lv = new QHBoxLayout(ongletValeurs);
    frmValeurs = new QGroupBox(Texte(l.CadreValeurs), ongletValeurs);
    Nommer(frmValeurs, "frmValeurs");
    auto *gv = new QGridLayout(frmValeurs);
    // The fields are numbered from 1 to 4, as the code that reads them expects; captions and
    // columns start at 0, hence k - 1.
    for (int k = 1; k <= 4; ++k) {
        gv->addWidget(Etiquette(frmValeurs, l.AxesValeurs[k - 1]), 0, k - 1, Qt::AlignCenter);
        auto *e = new QLineEdit(frmValeurs);
        Nommer(e, "txtMvtValeur", k);
        e->setMaximumWidth(80);
        txtMvtValeur.add(k, e);
        gv->addWidget(e, 1, k - 1);
    }
    chkMvtValeurs1egal2 = new QCheckBox(Texte(l.UnEgalDeux), frmValeurs);
    Nommer(chkMvtValeurs1egal2, "chkMvtValeurs1egal2");
    gv->addWidget(chkMvtValeurs1egal2, 2, 0, 1, 2);
    // The order gives the index received by cmdRAZPlusMoins_Click: 0 resets the fields, 1 changes
    // their sign.
    const char *outils[] = {l.RAZ, l.PlusMoins};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(Texte(outils[i]), frmValeurs);
        Nommer(b, "cmdRAZPlusMoins", i);
        b->setAutoDefault(false);
        cmdRAZPlusMoins.add(i, b);
        gv->addWidget(b, 2, 2 + i);
    }
    frmMmPasValeurs = new QGroupBox(frmValeurs);
    Nommer(frmMmPasValeurs, "frmMmPasValeurs");
    options(frmMmPasValeurs, optMmPasValeurs, "optMmPasValeurs", l.Unites, 2, true);
    gv->addWidget(frmMmPasValeurs, 3, 0, 1, 2);
    auto *lc2 = new QHBoxLayout;
    gv->addLayout(lc2, 3, 3);
    cadenas(frmValeurs, lc2, 2);
    lv->addWidget(frmValeurs);
    // GO and STOP of this tab stand beside the frame, on the tab itself.
    lv->addWidget(
        goStop(ongletValeurs, "cmdGoValeurs", "cmdStopValeurs", cmdGoValeurs, cmdStopValeurs));
    ssTabMouvementsTest->addTab(ongletValeurs, Texte(l.OngletsTest[1]));
    ligne->addWidget(ssTabMouvementsTest, 1);

    // Test heating.
    frmChauffeTestMaxi = new QGroupBox(Texte(l.CadreChauffe), pcbTestManuels);
    Nommer(frmChauffeTestMaxi, "frmChauffeTestMaxi");
    auto *gc = new QGridLayout(frmChauffeTestMaxi);
    hscChauffeParam = new QScrollBar(Qt::Horizontal, frmChauffeTestMaxi);
    Nommer(hscChauffeParam, "hscChauffeParam");
    hscChauffeParam->setRange(ChauffeTestMini, ChauffeTestMaxi);
    hscChauffeParam->setPageStep(10);
    hscChauffeParam->setMinimumWidth(140);
    gc->addWidget(hscChauffeParam, 0, 0, 1, 2);
    gc->addWidget(Etiquette(frmChauffeTestMaxi, l.Logiciel), 1, 0);
    lblChauffeParamSoft = new QLabel(QStringLiteral("100 %"), frmChauffeTestMaxi);
    Nommer(lblChauffeParamSoft, "lblChauffeParamSoft");
    gc->addWidget(lblChauffeParamSoft, 1, 1);
    gc->addWidget(Etiquette(frmChauffeTestMaxi, l.AlimFil), 2, 0);
    lblChauffeParamFil = new QLabel(QStringLiteral("100 %"), frmChauffeTestMaxi);
    Nommer(lblChauffeParamFil, "lblChauffeParamFil");
    gc->addWidget(lblChauffeParamFil, 2, 1);
    optChauffeParam = new uikit::StackedPair(frmChauffeTestMaxi);
    Nommer(optChauffeParam, "optChauffeParam");
    optChauffeParam->setFixedSize(60, 40);
    // Same numbering as the button pair: 0 for ON and 1 for OFF, which is what
    // optChauffeParam_Click tests.
    const char *faces[] = {l.On, l.Off};
    const char *bulles[] = {l.OnBulle, l.OffBulle};
    for (int i = 0; i < 2; ++i) {
        QToolButton *b = optChauffeParam->button(i);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setText(Texte(faces[i]));
        b->setToolTip(Texte(bulles[i]));
    }
    gc->addWidget(optChauffeParam, 3, 0);
    lblWarningManu = new QLabel(frmChauffeTestMaxi);
    Nommer(lblWarningManu, "lblWarningManu");
    lblWarningManu->setAlignment(Qt::AlignCenter);
    lblWarningManu->setStyleSheet(
        QStringLiteral("QLabel { color: white; background-color: red; font-weight: bold; }"));
    gc->addWidget(lblWarningManu, 3, 1);
    auto *lc3 = new QHBoxLayout;
    gc->addLayout(lc3, 4, 0);
    cadenas(frmChauffeTestMaxi, lc3, 3);
    ligne->addWidget(frmChauffeTestMaxi);
}

// First load: tabs, test heating and the list of tables.
void frmParametresTables::Load()
{
    const LegendesParametresTables &l = LegendesParametresTablesFrancais();
    ssTabVexlor->setCurrentIndex(0);
    ssTabMouvementsTest->setCurrentIndex(0);
    lblWarningManu->setText(Texte(l.AvertissementChauffe));
    lblWarningManu->hide();
    // The heating starts off, so ON lies in front, as MontrerChauffeTest keeps it afterwards.
    optChauffeParam->bringToFront(0);
    // The defaults are selected silently: a handler running from here would treat them as choices
    // of the user, for example by changing the locks before the window has a table to show.
    SelectionMuette(optChauffeParam->button(1));
    SelectionMuette(optChoixMemoire(0));
    SelectionMuette(optReglagesVersManu(1));
    SelectionMuette(optVitesseRelManu(1));
    SelectionMuette(optIncrementParam(0));
    SelectionMuette(optMMPas(0));
    SelectionMuette(optMvtParam1(0));
    SelectionMuette(optMvtParam2(0));
    SelectionMuette(optMmPasValeurs(0));
    SelectionMuette(optOrigineHautBas(1));
    chk1egal2->setChecked(true);
    txtVitesseChoisieParam->setText(QStringLiteral("4.0"));
    txtMvtValeur.forEach([](int, QLineEdit *e) { e->setText(QStringLiteral("0.0")); });
    {
        const QSignalBlocker bloque(hscChauffeParam);
        hscChauffeParam->setValue(100);
    }
    // Called by hand because the blocked setValue gave no signal. OFF is selected by now, so only
    // the labels are filled and nothing is sent.
    hscChauffeParam_Change();
    // Replaces the wide sample captions used for sizing. The real names come with the first
    // reading of the board.
    for (int m = 0; m < 3; ++m) {
        optChoixMemoire(m)->setText(QStringLiteral("n°%1 : ").arg(m + 1) +
                                    Texte(l.MemoireSansCarte));
    }
    RemplirComboMachines();
}

// ---- Public methods ------------------------------------------------------------------------

void frmParametresTables::RemplirComboMachines()
{
    // Clearing and refilling both move the current index; unblocked, that could load a table
    // nobody picked. The selection left afterwards is the combo box's own, so a caller that needs
    // the table in force must select it itself.
    const QSignalBlocker bloque(comboMachines);
    comboMachines->clear();
    comboMachines->addItems(NomsMachines);
}

// `m` counts from 0 and the caption from 1, so memory 0 shows as n°1. Only the caption changes,
// not the board.
void frmParametresTables::MarquerMemoire(int m, const QString &nom)
{
    optChoixMemoire(m)->setText(QStringLiteral("n°%1 : ").arg(m + 1) + nom);
}

// Reads the three memories one after the other into MemoiresInterpolateur and shows their names.
// Callers in this window make sure a board answers first, since each turn is an exchange with it.
void frmParametresTables::LireEtAfficherNom3TablesVexlor()
{
    for (int m = 0; m < 3; ++m) {
        LireMemoireVexlor(MemoiresInterpolateur[std::size_t(m)], static_cast<uint8_t>(m));
        MarquerMemoire(m, MemoiresInterpolateur[std::size_t(m)].Nom);
    }
}

// The inner frames are listed as well as frmIncrements and frmValeurs that hold them, so the
// result does not hang on how deep ActiverControlesDuCadre goes. The tab bar only turns grey and
// stays usable, so both tabs can be looked at while locked.
void frmParametresTables::VerrouillerCadresMouvements(bool verrouille)
{
    for (QWidget *cadre :
         {static_cast<QWidget *>(frmVitesseManu), static_cast<QWidget *>(frmCote1),
          static_cast<QWidget *>(frmCote2), static_cast<QWidget *>(frmMmPasIncrements),
          static_cast<QWidget *>(frmBoutonsIncrements), static_cast<QWidget *>(frmValeurs),
          static_cast<QWidget *>(frmMmPasValeurs), static_cast<QWidget *>(frmIncrements),
          static_cast<QWidget *>(frmChauffeTestMaxi)}) {
        ActiverControlesDuCadre(cadre, !verrouille);
    }
    imgMiniCadenas.forEach([verrouille](int, QLabel *img) { img->setVisible(verrouille); });
    for (QWidget *w :
         {static_cast<QWidget *>(frmVitesseManu), static_cast<QWidget *>(frmChauffeTestMaxi),
          static_cast<QWidget *>(ssTabMouvementsTest->tabBar())}) {
        CouleurTexte(w, verrouille ? GrisTexte : Noir);
    }
}

// Runs at each refresh of the window and each return to editing mode. After the heat and the
// frames, the "Moteurs OFF" button and the values tab's GO are disabled by name because no locked
// frame holds them.
void frmParametresTables::DesactiverCadreMouvements()
{
    // A locked panel never leaves the wire heating behind it.
    if (ChauffeTestActive) {
        CouperChauffeTest(QStringLiteral("DesactiverCadreMouvements"));
    }
    VerrouillerCadresMouvements(true);
    cmdMoteursOff->setEnabled(false);
    // GO of the values tab stands outside the frames: it would move the machine with a table
    // that may be in no board memory. Its STOP stays usable.
    cmdGoValeurs->setEnabled(false);
}

// Undoes DesactiverCadreMouvements item by item. ValiderParametres calls it once the board has
// taken the table; opened earlier, the panel could drive the machine with a table other than the
// one shown.
void frmParametresTables::ActiverCadreMouvements()
{
    VerrouillerCadresMouvements(false);
    cmdValiderParam->setEnabled(true);
    cmdMoteursOff->setEnabled(true);
    cmdGoValeurs->setEnabled(true);
    // The values tab's X2 and Y2 stay as their mirror box wants them.
    chkMvtValeurs1egal2_Click();
}

// The pages are disabled and not the tab widget, so a locked table can still be read tab by tab.
void frmParametresTables::DesactiverCadreParametres()
{
    for (QWidget *page : pagesVexlor) {
        page->setEnabled(false);
    }
    CouleurTexte(ssTabVexlor->tabBar(), GrisTexte);
    imgPetitCadenas.forEach([](int, QLabel *img) { img->show(); });
}

// Used on the way to test mode, so that neither the table nor the target memory can change under
// the tests.
void frmParametresTables::DesactiverCadreChoixMachine()
{
    ActiverControlesDuCadre(pcbChoixMachine, false);
}

void frmParametresTables::ActiverCadreChoixMachine()
{
    ActiverControlesDuCadre(pcbChoixMachine, true);
}

// Opens the table choice along with the pages. It does not look at the table's name, so callers
// must first rule out a reserved one.
void frmParametresTables::ActiverCadreParametres()
{
    for (QWidget *page : pagesVexlor) {
        page->setEnabled(true);
    }
    ActiverControlesDuCadre(pcbChoixMachine, true);
    imgPetitCadenas.forEach([](int, QLabel *img) { img->hide(); });
    CouleurTexte(ssTabVexlor->tabBar(), Noir);
    // The origin detection follows the switch loops whatever the page lock did.
    chkDetectionOrigineParInters->setEnabled(chkFinsDeCoursesActives->isChecked());
}

// A reserved table can be looked at and validated but not changed. Must run after each change of
// the table in force, or the locks would still be those of the previous name.
void frmParametresTables::VerrouillerSelonNom()
{
    if (NomTableReserve(TableMachineCourante.Nom)) {
        lblNomReserve->show();
        DesactiverCadreParametres();
    } else {
        lblNomReserve->hide();
        ActiverCadreParametres();
    }
}

// Brings the window in step with the board and the table in force: probe, memory names, list
// selection, fields, then locks. The locks come last because they depend on the name of the table
// shown and on the mode just set.
void frmParametresTables::ActualiserNomsMemoiresEtAffichageMachineDansFrmParametres()
{
    const LegendesParametresTables &l = LegendesParametresTablesFrancais();
    if (Interpolateur().Vexlor_IsConnected() == 1) {
        InterfaceDetectee = true;
        CouleurInfoInterface(CouleurVertClair);
        LireEtAfficherNom3TablesVexlor();
    } else {
        InterfaceDetectee = false;
        CouleurInfoInterface(CouleurRougeClair);
        // With no board the table can match no memory, so this light turns red as well. When a
        // board is found the match colour is left as it was, since only a validation proves a
        // match.
        CouleurCorrespondance(CouleurRougeClair);
        for (int m = 0; m < 3; ++m) {
            MarquerMemoire(m, Texte(l.MemoireSansCarte));
        }
    }
    // Besides the signal blocker, this flag makes comboMachines_Click return at once, so selecting
    // the current name is not taken for a choice of the user.
    RemplissageComboMachines = true;
    const int i = comboMachines->findText(TableMachineCourante.Nom,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name that is not in the list gives -1 and leaves the selection alone.
    if (i >= 0) {
        const QSignalBlocker bloque(comboMachines);
        comboMachines->setCurrentIndex(i);
    }
    RemplissageComboMachines = false;
    AfficherTableMachine(TableMachineCourante);
    // Every showing starts in editing mode: the tests wait for a validation.
    SelectionMuette(optReglagesVersManu(1));
    ActiverCadreChoixMachine();
    VerrouillerSelonNom();
    DesactiverCadreMouvements();
}

// Shows the window and returns at once, where MontrerParametresTables blocks until it is hidden.
void frmParametresTables::Afficher()
{
    show();
    ActualiserNomsMemoiresEtAffichageMachineDansFrmParametres();
}

// ---- Fields --------------------------------------------------------------------------------

void frmParametresTables::AfficherChamps(const ChampsTable &c)
{
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const auto k = std::size_t(i);
        comboDirOut(i)->setCurrentIndex(c.SortieDir[k]);
        chkInversionDir(i)->setChecked(c.InversionDir[k]);
        comboStepOut(i)->setCurrentIndex(c.SortieStep[k]);
        chkInversionPas(i)->setChecked(c.InversionPas[k]);
        txtPasParTour(i)->setText(c.PasParTour[k]);
        txtMicroPas(i)->setText(c.MicroPas[k]);
        txtMmParTour(i)->setText(c.MmParTour[k]);
    }
    chkInverserSignalOnMoteurs->setChecked(c.InverserSignalOnMoteurs);
    txtVmaxSansAcc->setText(c.VmaxSansAcc);
    txtVmaxAvecAcc->setText(c.VmaxAvecAcc);
    slidPenteAcceleration->setValue(c.PenteAcceleration);
    // The slope label comes ready-made with the fields, and LireChampsFenetre reads it back as
    // text; the other slider labels are built from the slider.
    lblPenteAcceleration->setText(c.LibellePente);
    slidFrequenceVexlor->setValue(c.FrequenceKHz);
    // Written from the slider and not from `c`: a value outside the range has been clamped by
    // setValue, and the label must agree with what LireChampsFenetre will read. The next slider
    // labels follow the same rule.
    lblFrequenceVexlor->setText(QString::number(slidFrequenceVexlor->value()) +
                                QStringLiteral(" kHz"));
    slidChauffeMaxi->setValue(c.ChauffeMaxi);
    lblChauffeMaxi->setText(QString::number(slidChauffeMaxi->value()) + QStringLiteral(" %"));
    slidAutoMoteursOffTimer->setValue(c.DelaiMoteursOff);
    lblAutoMoteursOffTimer->setText(QString::number(slidAutoMoteursOffTimer->value()) +
                                    QStringLiteral(" s"));
    chkAutoMoteursOff->setChecked(c.AutoMoteursOff);
    txtVDecoupe->setText(c.VDecoupe);
    txtSaigneeNormal->setText(c.Saignee);
    txtVRapide->setText(c.VRapide);
    for (int i : IndexDimensions) {
        txtDimensions(i)->setText(c.Dimensions[std::size_t(i)]);
    }
    // Selected silently, since showing a table is not an edit by the user.
    SelectionMuette(optOrigineHautBas(c.OrigineEnHaut ? 0 : 1));
    txtTempoChauffe->setText(c.TempoChauffe);
    chkFinsDeCoursesActives->setChecked(c.FinsDeCoursesActives);
    chkDetectionOrigineParInters->setChecked(c.DetectionOrigineParInters);
    chkDetectionOrigineParInters->setEnabled(c.FinsDeCoursesActives);
    for (int i = 0; i < NbColonnesAxes; ++i) {
        txtMmFDCOrigine(i)->setText(c.MmFDCOrigine[std::size_t(i)]);
    }
    chkRangementAutomatique->setChecked(c.RangementAutomatique);
}

// The reverse of AfficherChamps. Texts are taken as typed, and conversion and checks are left to
// LireChamps. A field added to one of the two methods must be added to the other, or it would be
// shown and never saved, or saved from its default.
ChampsTable frmParametresTables::LireChampsFenetre() const
{
    ChampsTable c;
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const auto k = std::size_t(i);
        c.SortieDir[k] = comboDirOut(i)->currentIndex();
        c.InversionDir[k] = chkInversionDir(i)->isChecked();
        c.SortieStep[k] = comboStepOut(i)->currentIndex();
        c.InversionPas[k] = chkInversionPas(i)->isChecked();
        c.PasParTour[k] = txtPasParTour(i)->text();
        c.MicroPas[k] = txtMicroPas(i)->text();
        c.MmParTour[k] = txtMmParTour(i)->text();
        c.MmFDCOrigine[k] = txtMmFDCOrigine(i)->text();
    }
    c.InverserSignalOnMoteurs = chkInverserSignalOnMoteurs->isChecked();
    c.VmaxSansAcc = txtVmaxSansAcc->text();
    c.VmaxAvecAcc = txtVmaxAvecAcc->text();
    c.PenteAcceleration = slidPenteAcceleration->value();
    c.LibellePente = lblPenteAcceleration->text();
    c.FrequenceKHz = slidFrequenceVexlor->value();
    c.ChauffeMaxi = slidChauffeMaxi->value();
    c.AutoMoteursOff = chkAutoMoteursOff->isChecked();
    c.DelaiMoteursOff = slidAutoMoteursOffTimer->value();
    c.VDecoupe = txtVDecoupe->text();
    c.Saignee = txtSaigneeNormal->text();
    c.VRapide = txtVRapide->text();
    for (int i : IndexDimensions) {
        c.Dimensions[std::size_t(i)] = txtDimensions(i)->text();
    }
    c.OrigineEnHaut = optOrigineHautBas(0)->isChecked();
    c.TempoChauffe = txtTempoChauffe->text();
    c.FinsDeCoursesActives = chkFinsDeCoursesActives->isChecked();
    c.DetectionOrigineParInters = chkDetectionOrigineParInters->isChecked();
    c.RangementAutomatique = chkRangementAutomatique->isChecked();
    return c;
}

// The conversion uses the local decimal separator, so the numbers appear in the form the user
// types them.
void frmParametresTables::AfficherTableMachine(const TableMachine &table)
{
    AfficherChamps(ChampsDepuisTable(table, SeparateurDecimalLocal()));
}

// Fills `table` from the controls and returns the code of LireChamps; on anything but
// LectureChampsReussie the callers drop the table. The name and the memory number are not among
// the fields, so callers set them beforehand when they need them.
int16_t frmParametresTables::LireTableMachineFenetre(TableMachine &table)
{
    ChampsTable champs = LireChampsFenetre();
    std::vector<CorrectionChamps> corrections;
    const int16_t resultat = LireChamps(champs, table, corrections);
    // Corrected texts go back to the fields only after a successful reading, so the window shows
    // the figures used for the table. They are written before the boxes that announce them.
    if (resultat == LectureChampsReussie && !corrections.empty()) {
        txtVDecoupe->setText(champs.VDecoupe);
        txtVRapide->setText(champs.VRapide);
        txtSaigneeNormal->setText(champs.Saignee);
        BoiteCorrections(corrections);
    }
    return resultat;
}

// ---- Table choice, modes, validation -------------------------------------------------------

void frmParametresTables::comboMachines_Click()
{
    // Leaves at once for selections made by the program and during a move, when the table in force
    // must not change.
    if (RemplissageComboMachines || mouvementEnCours_) {
        return;
    }
    const QString texte = comboMachines->currentText();
    // Picking the name already in force loads nothing, so edits not yet validated stay in the
    // fields.
    if (texte != TableMachineCourante.Nom) {
        const QString nom = texte.trimmed();
        // Kept because a load that fails midway may already have changed part of
        // TableMachineCourante.
        const TableMachine ancienne = TableMachineCourante;
        // The loader gets a copy of its own, so whatever it does to its argument, `nom` stays the
        // name picked in the list.
        QString nomCharge = nom;
        if (ChargerTypeMachine(nomCharge, QStringLiteral("comboMachines_Click")) !=
            ChargementReussi) {
            // The section holds a value the table cannot take, or the name cannot be a section
            // name at all: the table in force stays.
            TableMachineCourante = ancienne;
            // The reason shown is worked out from the name alone: if the name can be a section
            // name, the fault is put down to a value.
            const QString motif =
                NomTableUtilisable(nom)
                    ? QStringLiteral("une de ses valeurs dans le fichier de paramètres est hors "
                                     "limites.")
                    : QStringLiteral("son nom contient un caractère qu'un nom de section du "
                                     "fichier de paramètres ne peut pas contenir ([, ] ou =).");
            Boite(QStringLiteral("La table machine \"%1\" ne peut pas être chargée : ").arg(nom) +
                      motif,
                  QString(), platform::MessageIcon::Critical);
            // The list already shows the refused name. It is put back on the table in force,
            // silently, so this handler is not entered again.
            const int i = comboMachines->findText(TableMachineCourante.Nom,
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0) {
                const QSignalBlocker bloque(comboMachines);
                comboMachines->setCurrentIndex(i);
            }
        } else {
            TableMachineCourante.Nom = nom;
            // Recorded as soon as it is picked and not at validation: leaving the window without
            // validating still keeps this table as the one in use.
            EcrireMachineUtiliseeIni(nom);
            AfficherNomMachineIni(CouleurVertClair);
            AfficherTableMachine(TableMachineCourante);
        }
    }
    VerrouillerSelonNom();
}

// Uses selectOption and not SelectionMuette, because the handler must run for the locks to follow
// the button. When editing mode is already selected nothing happens.
void frmParametresTables::SelectionnerModifier()
{
    if (!optReglagesVersManu(1)->isChecked()) {
        uikit::selectOption(optReglagesVersManu, 1);
    }
}

// Asking for the tests means passing a full validation; if it fails, ValiderParametres itself goes
// back to button 1. Button 1 locks the tests and reopens the table.
void frmParametresTables::optReglagesVersManu_Click(int index)
{
    if (index == 0) {
        ValiderParametres(QStringLiteral("tester"));
        return;
    }
    DesactiverCadreMouvements();
    // The pages of a reserved table stay locked, but the choice frame opens below so that another
    // table can be picked.
    if (!NomTableReserve(TableMachineCourante.Nom)) {
        ActiverCadreParametres();
    }
    ActiverCadreChoixMachine();
}

// Positions 0 to 3 are the direction lists and 4 to 7 the step lists, the numbering
// ValiderParametres gives to the search. Position 6 is therefore comboStepOut(2).
void frmParametresTables::CouleurSorties(int i, int j)
{
    const auto liste = [this](int position) {
        return position < 4 ? comboDirOut(position) : comboStepOut(position - 4);
    };
    for (int p : {i, j}) {
        CouleurFond(liste(p), RougeDouble);
    }
}

// With "tester" the aim is test mode, with another word it is to leave the window. Duplicate
// outputs are looked for first, then the board, then the table is saved. Leaving succeeds with the
// settings file alone when no board answers, while testing needs the board. True means the caller
// may go on; a failure puts the window back in editing mode.
bool frmParametresTables::ValiderParametres(const QString &mot)
{
    const bool tester = mot == QLatin1String("tester");
    const auto echec = [this] {
        SelectionnerModifier();
        return false;
    };

    std::array<int, 8> listes{};
    for (int i = 0; i < 4; ++i) {
        listes[std::size_t(i)] = comboDirOut(i)->currentIndex();
        listes[std::size_t(i + 4)] = comboStepOut(i)->currentIndex();
    }
    int i = 0;
    int j = 0;
    // i and j receive the two positions that clash, and both lists are coloured so the user can
    // find them behind the box.
    if (ChercherSortiesEnDouble(listes, i, j)) {
        CouleurSorties(i, j);
        Boite(QStringLiteral("Validation impossible : deux sorties 'out' identiques sont "
                             "utilisées pour des fonctions différentes."),
              QString(), platform::MessageIcon::Critical);
        return echec();
    }

    // The board is probed again here, because InterfaceDetectee only remembers the last probe. The
    // difference between the two is used further down to notice a board plugged in since.
    if (Interpolateur().Vexlor_IsConnected() != 1) {
        InterfaceDetectee = false;
        CorrespondanceTable = false;
        CouleurInfoInterface(CouleurRougeClair);
        CouleurCorrespondance(CouleurRougeClair);
        // Without a board only the settings file is written. The memory number stays the one in
        // force, as there is no memory for the user to choose from.
        if (!SauverParamMachineIniEtVexlor(TableMachineCourante.NumeroMemoire, false)) {
            return echec();
        }
        if (!tester) {
            return true;
        }
        Boite(QStringLiteral("Operation impossible, l'interface n'est pas détectée.\r\nConnectez "
                             "l'interface puis demandez à nouveau la validation"),
              QString(), platform::MessageIcon::Information);
        // The board may have been plugged in while the box was open. The memory names are then
        // read so the user can choose one, but this attempt still fails and validation has to be
        // asked for again.
        if (Interpolateur().Vexlor_IsConnected() == 1) {
            CouleurInfoInterface(CouleurVertClair);
            LireEtAfficherNom3TablesVexlor();
            InterfaceDetectee = true;
        }
        return echec();
    }

    CouleurInfoInterface(CouleurVertClair);
    if (!InterfaceDetectee) {
        // Plugged in since the last probe: the memory names shown may be stale.
        Boite(QStringLiteral("L'interface vient d'être branchée\r\nCliquez sur OK pour lire les "
                             "noms en mémoire\r\npuis choisissez la mémoire à remplacer\r\net "
                             "demandez à nouveau la validation"),
              QString(), platform::MessageIcon::Critical);
        LireEtAfficherNom3TablesVexlor();
        InterfaceDetectee = true;
        CorrespondanceTable = false;
        // Ends here although the board is present: going on would write over a memory picked from
        // names that may no longer be true.
        return echec();
    }

    // Locked before the save, so the fields cannot change while its boxes are open. A failure
    // below reopens both frames through `echec`, since button 0 is the one selected at this point.
    if (tester) {
        DesactiverCadreParametres();
        DesactiverCadreChoixMachine();
    }
    // A negative selection falls back to the first memory, so the conversion to an unsigned byte
    // cannot turn it into a large number.
    const int memoire = std::max(0, optChoixMemoire.selected());
    TableMachineCourante.NumeroMemoire = static_cast<uint8_t>(memoire);
    if (!SauverParamMachineIniEtVexlor(static_cast<uint8_t>(memoire), true)) {
        // After a failed save nothing shows that the memory holds this table, so the match is
        // withdrawn rather than left from an earlier success.
        CorrespondanceTable = false;
        CouleurCorrespondance(CouleurRougeClair);
        return echec();
    }
    // The save has just put the validated table in force, so this is the name written to the
    // memory and no new reading is needed.
    MarquerMemoire(memoire, TableMachineCourante.Nom);
    CouleurCorrespondance(CouleurVertClair);
    CorrespondanceTable = true;
    if (tester) {
        ActiverCadreMouvements();
    }
    // The table just saved may bring another heating ceiling, so the heat labels are computed
    // again, and heat that is on is ordered again.
    hscChauffeParam_Change();
    return true;
}

// Builds a new table from the window, checks it, then writes the settings file, puts it in force
// and, when asked, writes the board. TableMachineCourante is left alone until the checks and the
// file write have passed. If the board write then fails the result is false, but the table is
// already saved and in force.
bool frmParametresTables::SauverParamMachineIniEtVexlor(uint8_t NumeroMemoire, bool Vexloraussi)
{
    TableMachine table;
    // One name everywhere: the settings section, the machine in use, the board memory.
    table.Nom = comboMachines->currentText().trimmed();
    table.NumeroMemoire = NumeroMemoire;
    // Stays empty if either the reading of the fields or the calculation fails, so one test below
    // covers both.
    std::optional<ImageTableInterpolateur> image;
    if (LireTableMachineFenetre(table) == LectureChampsReussie) {
        image = CalculerImageTable(table);
    }
    if (!image) {
        Boite(QStringLiteral("Erreur : plantage lors de la lecture des tableaux de "
                             "paramètres\r\n") +
              LigneContact());
        return false;
    }
    // The list names the columns that hold a zero; a single one is enough to refuse the table
    // before anything is written.
    if (!ColonnesValeurNulle(table).empty()) {
        Boite(QStringLiteral("Valeur nulle impossible"), QString(),
              platform::MessageIcon::Critical);
        return false;
    }
    // What the board write would refuse is refused before the table is saved and put in force.
    if (Vexloraussi && !TableEcrivibleDansVexlor(table, *image)) {
        return false;
    }
    // For a reserved name the section write is skipped by the && and the rest goes on as for other
    // tables, so it can still be put in force and sent to the board.
    if (!NomTableReserve(table.Nom) && EcrireTableMachineIni(table) != EcritureSectionReussie) {
        Boite(QStringLiteral("Erreur : plantage lors de la sauvegarde dans le fichier .ini\r\n") +
              LigneContact());
        return false;
    }
    EcrireMachineUtiliseeIni(table.Nom);
    // The table and the image computed from it are put in force together. They come before the
    // board write, which receives only the memory number and not the table.
    TableMachineCourante = table;
    AppliquerImageTable(*image);
    if (!Vexloraussi) {
        return true;
    }
    if (!EcrireTableDansVexlorEtChargerEnRam(NumeroMemoire)) {
        // A failed sending gets a box with its status; another kind of refusal only comes back as
        // false.
        if (StatutEnvoi != StatutEnvoiReussi) {
            AfficherEchecEnvoi(StatutEnvoi, QStringLiteral("SauverParamMachineIniEtVexlor"));
        }
        return false;
    }
    return true;
}

void frmParametresTables::cmdValiderParam_Click()
{
    if (mouvementEnCours_) {
        return;
    }
    if (ValiderParametres(QStringLiteral("quitter"))) {
        // Done before hiding: the return to editing mode runs the handler, which locks the test
        // panel and cuts a test heating still on.
        SelectionnerModifier();
        hide();
    }
}

// ---- Creating and deleting tables ----------------------------------------------------------

void frmParametresTables::cmdNouvelleTable_Click()
{
    if (mouvementEnCours_) {
        return;
    }
    // The names come from the list on screen, reserved ones included, so the dialog refuses each
    // name the user can see there.
    QStringList existants;
    for (int i = 0; i < comboMachines->count(); ++i) {
        existants << comboMachines->itemText(i);
    }
    frmNouvelleTable dialogue(existants, this);
    dialogue.exec();
    if (!dialogue.NouvelleTableValidee) {
        return;
    }
    // The new table takes the values now in the fields, edited or not, and only its name is new.
    // The table those fields came from is not saved.
    TableMachine table;
    table.Nom = dialogue.NomNouvelleTable;
    if (LireTableMachineFenetre(table) != LectureChampsReussie) {
        Boite(QStringLiteral("Erreur : plantage lors de la lecture des caractéristiques de la "
                             "table\r\n") +
              LigneContact());
        return;
    }
    if (EcrireTableMachineIni(table) != EcritureSectionReussie) {
        Boite(QStringLiteral("Erreur : plantage lors de la sauvegarde dans le fichier .ini\r\n") +
              LigneContact());
        return;
    }
    {
        // The list is changed silently and the handler then called once by hand. This has to
        // follow the write to the settings file, because the handler loads the new table by its
        // name.
        const QSignalBlocker bloque(comboMachines);
        comboMachines->insertItem(0, table.Nom);
        comboMachines->setCurrentIndex(0);
    }
    comboMachines_Click();
}

void frmParametresTables::cmdEffacerTable_Click()
{
    if (mouvementEnCours_) {
        return;
    }
    const QString nom = comboMachines->currentText().trimmed();
    if (NomTableReserve(nom)) {
        Boite(QStringLiteral("La machine ") + nom + QStringLiteral(" ne peut pas être effacée"),
              QStringLiteral("Opération impossible"));
        return;
    }
    // The section goes first: if that fails, the list is still untouched and agrees with the file.
    if (!SupprimerSectionIni(SectionMachine(nom))) {
        Boite(QStringLiteral("Erreur : plantage lors de la suppression dans le fichier .ini\r\n") +
              LigneContact());
        return;
    }
    {
        // removeItem moves the current index by itself; blocked, the handler runs only once, after
        // the first table has been selected.
        const QSignalBlocker bloque(comboMachines);
        comboMachines->removeItem(comboMachines->currentIndex());
        comboMachines->setCurrentIndex(0);
    }
    comboMachines_Click();
    // If the first table could not be loaded, the handler has put the deleted one back in force.
    // The name is therefore moved to the table now listed and the load tried again.
    TableMachineCourante.Nom = comboMachines->currentText().trimmed();
    QString nomCharge = TableMachineCourante.Nom;
    ChargerTypeMachine(nomCharge, QStringLiteral("cmdEffacerTable_Click"));
    AfficherTableMachine(TableMachineCourante);
    VerrouillerSelonNom();
}

// ---- Closing -------------------------------------------------------------------------------

bool frmParametresTables::QueryUnload()
{
    if (mouvementEnCours_) {
        // The move winds down through its own stop path; the window stays until it has.
        ArretTestIncrements = ArretTestValeurs = true;
        return false;
    }
    // Only editing mode can hold changes not yet validated; in test mode the table is locked and
    // already written, so no question is asked. An answer other than Yes keeps the window open.
    if (optReglagesVersManu(1)->isChecked()) {
        const platform::MessageAnswer r = platform::dialogs().message(
            QStringLiteral("Les modifications qui n'ont pas été validée ne seront pas prises en "
                           "compte.\r\nQuitter quand même?"),
            QStringLiteral("Attention"), platform::MessageIcon::None,
            platform::MessageButtons::YesNo);
        if (r != platform::MessageAnswer::Yes) {
            return false;
        }
    }
    // With the heating off nothing is sent. If the heat-off is not confirmed the window stays this
    // time; CouperChauffeTest has lowered the flag even so, so the next attempt to close is not
    // held up by it.
    if (ChauffeTestActive && !CouperChauffeTest(QStringLiteral("QueryUnload"))) {
        return false;
    }
    return true;
}

// The close event is refused in each case and the window hidden instead, so the single instance
// and the state of its controls outlive the closing.
void frmParametresTables::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (QueryUnload()) {
        hide();
    }
}

// Escape reaches a QDialog through reject() and not through a close event, so the same questions
// are asked here.
void frmParametresTables::reject()
{
    if (QueryUnload()) {
        QDialog::reject();
    }
}

// Covers the hides that do not pass through QueryUnload. On the closing paths the flag is already
// down by now, so no second heat-off is sent.
void frmParametresTables::hideEvent(QHideEvent *event)
{
    // Whatever hides the window, the wire does not stay heated behind it.
    if (ChauffeTestActive) {
        CouperChauffeTest(QStringLiteral("frmParametresTables"));
    }
    QDialog::hideEvent(event);
}
