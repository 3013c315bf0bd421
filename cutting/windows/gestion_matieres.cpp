/*
 * Keeps the material list, the vector Matieres, MatiereCourante and the sliders in agreement. Row
 * r of the list stands for Matieres[r], so both must keep the same order and length. A selection
 * made from code goes through SelectionnerItem, which ends in comboMatieres_Click as a user's pick
 * does: that handler copies the material, stores its name and moves the sliders. The button
 * actions go the other way: they take the values in force, write the material first, and touch the
 * list and the selection only if the write succeeded.
 */
#include "cutting/windows/gestion_matieres.h"

#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/type_machine.h"
#include "cutting/model/materiaux.h"
#include "cutting/windows/curseurs_coupe.h"
#include "cutting/windows/message_table.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {

// Shared by the new, update and delete actions. They call it before changing the list or
// MatiereCourante, so after a failed write both stay as they were.
void SignalerEchecEcriture()
{
    platform::dialogs().message(QString::fromUtf8(TexteEcritureMatiereImpossible),
                                QString::fromUtf8(TitreBaseMatieres),
                                platform::MessageIcon::Critical);
}

// Puts a stored value on a slider: the message first when the slider cannot show it. Returns
// the slider's value afterwards.
int PlacerCurseur(QScrollBar *barre, const ValeurCurseur &valeur, int message)
{
    // The message comes before the move, so the slider still shows the previous material's value
    // while the user reads it.
    if (valeur.HorsLimites) {
        AfficherMessageTable(message, platform::MessageIcon::Critical,
                             platform::MessageButtons::Ok);
    }
    // setValue keeps the value within the slider's range, which is why the result is read back: on
    // a heat slider of 1..200, setting 250 leaves 200 and 200 is returned. A value already held
    // emits no signal.
    barre->setValue(valeur.Valeur);
    return barre->value();
}

} // namespace

GestionMatieres::GestionMatieres(const ControlesMatieres &controles, CurseursCoupe &curseurs,
                                 QObject *parent)
    : QObject(parent), c_(controles), curseurs_(curseurs)
{
    // A pick in the open list runs Click even for the item already shown; the kit's
    // runClick and setListIndex run the same handlers from code.
    uikit::onClick(c_.comboMatieres, [this] { comboMatieres_Click(); });
    // The index is captured by value, so each button keeps its own number: 0, 1 or 2.
    for (int i = 0; i < int(c_.cmdGestionMatiere.size()); ++i) {
        uikit::onClick(c_.cmdGestionMatiere[std::size_t(i)],
                       [this, i] { cmdGestionMatiere_Click(i); });
    }
    // The closed box keeps the width of the tab's layout, and with some styles its open list
    // takes that width too: a long name was cut there, and the heat, speed and kerf after it.
    // Every change of the items sets the open list's width again.
    QAbstractItemModel *modele = c_.comboMatieres->model();
    const auto ajuster = [this] {
        if (!remplissage_)
            AjusterLargeurListe();
    };
    // addItem arrives here as rowsInserted and setItemText as dataChanged, so a material added or
    // renamed in place widens the list without a call from the action that did it.
    connect(modele, &QAbstractItemModel::rowsInserted, this, ajuster);
    connect(modele, &QAbstractItemModel::rowsRemoved, this, ajuster);
    connect(modele, &QAbstractItemModel::dataChanged, this, ajuster);
    connect(modele, &QAbstractItemModel::modelReset, this, ajuster);
}

void GestionMatieres::AjusterLargeurListe()
{
    QComboBox *liste = c_.comboMatieres;
    QAbstractItemView *vue = liste->view();
    // Worked example: a longest item of 400 pixels and a frame of 1 give 402. If there are more
    // items than the list shows at once, a scroll bar of 16 makes it 418, as the bar would
    // otherwise cover the end of the text.
    int largeur = vue->sizeHintForColumn(0) + 2 * vue->frameWidth();
    if (liste->count() > liste->maxVisibleItems())
        largeur += vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
    // The open list is a window of its own around the view: its frame counts against the
    // screen.
    QWidget *fenetre = vue->window();
    QMargins cadre = fenetre->contentsMargins();
    if (fenetre->layout())
        cadre += fenetre->layout()->contentsMargins();
    if (const QScreen *ecran = liste->screen())
        largeur =
            std::min(largeur, ecran->availableGeometry().width() - cadre.left() - cadre.right());
    // The size hint can be negative when the view has nothing to measure, and a narrow screen can
    // push the result below zero; a minimum width must not be negative.
    vue->setMinimumWidth(std::max(largeur, 0));
}

void GestionMatieres::SelectionnerItem(int index)
{
    {
        // The blocker keeps setCurrentIndex silent, so the Click below is the one run of the
        // handler. It also runs when the index was already current, which the callers need after
        // the values of the same row have changed.
        const QSignalBlocker bloque(c_.comboMatieres);
        c_.comboMatieres->setCurrentIndex(index);
    }
    uikit::runClick(c_.comboMatieres);
}

void GestionMatieres::RemplirComboMatieres()
{
    const bool expert = EstModeExpert(ModeNormalExpert);
    const QString separateur = SeparateurDecimalLocal();
    {
        const QSignalBlocker bloque(c_.comboMatieres);
        // The blocker silences the list but not its model, which is a separate object and still
        // reports each row. Without this flag the width would be measured again after every item
        // added.
        remplissage_ = true;
        c_.comboMatieres->clear();
        for (const LigneMatiere &ligne : Matieres) {
            c_.comboMatieres->addItem(TexteItemMatiere(ligne, expert, separateur));
        }
        remplissage_ = false;
    }
    AjusterLargeurListe();
    // With no material there is nothing to select: no Click runs, and MatiereCourante and the
    // sliders keep their values.
    if (Matieres.empty()) {
        return;
    }
    // Row 0 stands when no name matches, for example after the material in use was deleted. The
    // comparison is exact, upper and lower case included.
    int choisi = 0;
    for (std::size_t r = 0; r < Matieres.size(); ++r) {
        if (Matieres[r].Nom == MatiereCourante.Nom) {
            choisi = int(r);
            break;
        }
    }
    SelectionnerItem(choisi);
}

void GestionMatieres::comboMatieres_Click()
{
    // The index is -1 when nothing is selected. The upper bound protects the access to Matieres
    // should the list hold more rows than it.
    const int r = c_.comboMatieres->currentIndex();
    if (r < 0 || r >= int(Matieres.size())) {
        return;
    }
    // This is a copy: later changes to Matieres[r] do not reach MatiereCourante, so the actions
    // that replace values assign it again.
    MatiereCourante = Matieres[std::size_t(r)];
    EcrireMatiereUtilisee(MatiereCourante.Nom);

    const ControlesCurseurs &c = curseurs_.Controles();
    const ValeursEnForce &v = curseurs_.Valeurs();
    const bool expert = EstModeExpert(ModeNormalExpert);
    // The limits are read from the sliders at each pick, because the speed maximum changes with
    // the table (AjusterMaximumVitesse).
    const MaximaCurseurs maxima{c.hscChauffeDecoupe->maximum(), c.hscVitesseBDD->maximum(),
                                c.hscSaigneeBDD->maximum()};
    const ReglageMatiere reglage = CurseursPourMatiere(MatiereCourante, expert, maxima);

    // Each value in force is taken from its slider afterwards: a slider that already held the
    // value runs no Change.
    const int chauffe = PlacerCurseur(c.hscChauffeDecoupe, reglage.Chauffe, MessageChauffeMatiere);
    if (v.Chauffe) {
        *v.Chauffe = ChauffeDuCurseur(chauffe);
    }
    // In Normal mode speed and kerf belong to the table's settings, not to the material, so their
    // sliders and values in force stay untouched.
    if (!expert) {
        return;
    }
    // Vitesse and Saignee of the result are dereferenced past the Expert test only;
    // CurseursPourMatiere has to fill them in that mode.
    const int vitesse = PlacerCurseur(c.hscVitesseBDD, *reglage.Vitesse, MessageVitesseMatiere);
    // Set directly, since a material slider that already held the value ran no Change to carry it
    // over. It takes the value read back from the slider, not the stored one, so both show the
    // same speed.
    c.hscVitesseManuel->setValue(vitesse);
    if (v.Vitesse) {
        *v.Vitesse = VitesseDuCurseur(vitesse);
    }
    const int saignee = PlacerCurseur(c.hscSaigneeBDD, *reglage.Saignee, MessageSaigneeMatiere);
    if (v.Saignee) {
        *v.Saignee = SaigneeDuCurseur(saignee);
    }
}

// Also called from the cut tab with 1, when the user agrees to update the material before a cut.
// An index outside 0..2 does nothing.
void GestionMatieres::cmdGestionMatiere_Click(int index)
{
    switch (index) {
    case 0:
        NouvelleMatiere();
        break;
    case 1:
        ActualiserMatiere();
        break;
    case 2:
        SupprimerMatiereChoisie();
        break;
    default:
        break;
    }
}

namespace {

// The values a material is given from the sliders in force.
LigneMatiere ValeursDesCurseurs(const QString &nom, const ValeursEnForce &v)
{
    // A value whose pointer was not given counts as 0.
    const auto lire = [](const float *valeur) { return valeur ? *valeur : 0.0f; };
    return ValeursPourMatiere(nom, lire(v.Chauffe), lire(v.Vitesse), lire(v.Saignee),
                              EstModeExpert(ModeNormalExpert), TableMachineCourante);
}

} // namespace

void GestionMatieres::NouvelleMatiere()
{
    const platform::InputResult reponse = platform::dialogs().input(
        {QString::fromUtf8(InviteNomMatiere), QString::fromUtf8(TitreBaseMatieres), QString()});
    // The name is cleaned before it is tested, so an entry that cleaning leaves empty ends
    // quietly, like a cancelled dialog.
    const QString nom = NettoyerNomMatiere(reponse.text);
    if (!reponse.accepted || nom.isEmpty()) {
        return;
    }
    if (!NomMatiereAcceptable(nom)) {
        platform::dialogs().message(QString::fromUtf8(TexteNomMatiereRefuse),
                                    QString::fromUtf8(TitreBaseMatieres),
                                    platform::MessageIcon::Exclamation);
        return;
    }
    // The values are taken before the question about an existing name, so replacing and adding
    // store the same ones.
    const LigneMatiere valeurs = ValeursDesCurseurs(nom, curseurs_.Valeurs());
    const bool expert = EstModeExpert(ModeNormalExpert);
    const int r = ChercherMatiere(nom);
    // The name exists already: after a Yes its row keeps its place and takes the new values; any
    // other answer leaves everything as it was.
    if (r >= 0) {
        if (AfficherMessageTable(MessageNomMatiereExistant, platform::MessageIcon::None,
                                 platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
            return;
        }
        if (!RemplacerValeursMatiere(r, valeurs)) {
            SignalerEchecEcriture();
            return;
        }
        c_.comboMatieres->setItemText(
            r, TexteItemMatiere(Matieres[std::size_t(r)], expert, SeparateurDecimalLocal()));
        SelectionnerItem(r);
        MatiereCourante = Matieres[std::size_t(r)];
        return;
    }
    // The new material has to land at the end of Matieres, because its item is added at the end of
    // the list and the code below reads it with back().
    if (!AjouterMatiere(valeurs)) {
        SignalerEchecEcriture();
        return;
    }
    c_.comboMatieres->addItem(TexteItemMatiere(valeurs, expert, SeparateurDecimalLocal()));
    MatiereCourante = Matieres.back();
    SelectionnerItem(c_.comboMatieres->count() - 1);
}

void GestionMatieres::ActualiserMatiere()
{
    const int r = c_.comboMatieres->currentIndex();
    if (r < 0 || r >= int(Matieres.size())) {
        return;
    }
    // The name is passed on unchanged, so an update replaces the values and does not rename the
    // material.
    if (!RemplacerValeursMatiere(
            r, ValeursDesCurseurs(Matieres[std::size_t(r)].Nom, curseurs_.Valeurs()))) {
        SignalerEchecEcriture();
        return;
    }
    c_.comboMatieres->setItemText(r, TexteItemMatiere(Matieres[std::size_t(r)],
                                                      EstModeExpert(ModeNormalExpert),
                                                      SeparateurDecimalLocal()));
    MatiereCourante = Matieres[std::size_t(r)];
    // The Click puts the stored values back on the sliders, so what they show and what was stored
    // agree.
    SelectionnerItem(r);
}

void GestionMatieres::SupprimerMatiereChoisie()
{
    const int r = c_.comboMatieres->currentIndex();
    // Row 0 is the fallback material, whatever the file names it.
    if (r <= 0 || r >= int(Matieres.size()) || EstMatiereParDefaut(MatiereCourante.Nom) ||
        EstMatiereParDefaut(Matieres[std::size_t(r)].Nom)) {
        AfficherMessageTable(MessageSuppressionImpossible, platform::MessageIcon::None,
                             platform::MessageButtons::Ok);
        return;
    }
    if (AfficherMessageTable(MessageConfirmerSuppression, platform::MessageIcon::None,
                             platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
        return;
    }
    if (!SupprimerMatiere(Matieres[std::size_t(r)].Nom)) {
        SignalerEchecEcriture();
        return;
    }
    // Refilling selects an item itself, the first one when the deleted name is no longer found, so
    // Click runs here once and again for the neighbour chosen below.
    RemplirComboMatieres();
    // The item above the deleted one is chosen: deleting row 3 of 6 leaves 5 items and gives
    // min(2, 4) = 2. As r is at least 1 here, r - 1 is never negative.
    SelectionnerItem(std::min(r - 1, c_.comboMatieres->count() - 1));
}
