/*
 * Compares the machine table in force with those in the board's three memories and activates the
 * first full match. ExaminerCarte does the exchanges and returns its findings; the start-up and
 * refresh functions turn them into InterfaceDetectee and CorrespondanceTable, then show them on
 * the splash window or the status strip. The table in force must be loaded before an examination.
 * The strip's labels are registered separately, and the colouring functions do nothing while they
 * are absent. Ending the program goes through a replaceable hook.
 */
#include "core/windows/verification_carte.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/model/type_machine.h"
#include "core/windows/ecran_accueil.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

namespace {

const QString TableParDefaut = QStringLiteral("(Defaut)");

struct Bandeau
{
    // Guarded pointers: they turn null when the window holding the labels is destroyed.
    QPointer<QLabel> info, correspondance, nom;
};

Bandeau &BandeauEnregistre()
{
    static Bandeau bandeau;
    return bandeau;
}

std::function<void()> &CrochetFinProgramme()
{
    static std::function<void()> fin;
    return fin;
}

// "Attention, la chauffe n'est pas coupée!": while a make-safe is pending the name label says
// the machine could not be made safe.
constexpr int MessageChauffeNonCoupee = 40;

void Colorer(QLabel *etiquette, QRgb couleur)
{
    if (!etiquette)
        return;
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::Window, QColor(couleur));
    etiquette->setPalette(palette);
    // Without auto-fill a label does not paint the Window colour of its palette.
    etiquette->setAutoFillBackground(true);
}

// The name label's caption: the table in force, or the warning while a make-safe is pending (cut
// to the label, whole in its tooltip).
void EcrireNomMachine(QLabel *nom)
{
    if (!MiseEnSecuriteEnAttente()) {
        nom->setText(TableMachineCourante.Nom);
        nom->setToolTip(QString());
        return;
    }
    const QString texte = MessagesLangue.Texte(MessageChauffeNonCoupee);
    // Cut to the label's width at this moment; a later resize does not cut it again.
    nom->setText(QFontMetrics(nom->font()).elidedText(texte, Qt::ElideRight, nom->width() - 4));
    nom->setToolTip(MessagesLangue.Titre(MessageChauffeNonCoupee) + QStringLiteral("\n") + texte);
}

} // namespace

// Works in two passes: all memories are read first, then compared, so a memory is activated only
// when the three reads have succeeded.
ExamenCarte ExaminerCarte(const QString &procedure)
{
    ExamenCarte examen;
    if (Interpolateur().Vexlor_IsConnected() != 1)
        return examen;
    examen.Presente = true;

    int lues = 0;
    for (int i = 0; i < 3; ++i) {
        // Emptied first: a failed read must not leave the last check's contents to match.
        MemoiresInterpolateur[i] = TableMachine{};
        if (!LireMemoireVexlor(MemoiresInterpolateur[i], static_cast<uint8_t>(i))) {
            examen.EchecEchange = true; // LireMemoireVexlor showed the box
            break;
        }
        examen.Memoires[i].Lue = true;
        examen.Memoires[i].Nom = MemoiresInterpolateur[i].Nom;
        ++lues;
    }

    // Only memories read in this check are judged: if memory 1 fails, lues is 1 and memory 0 alone
    // is compared.
    for (int i = 0; i < lues; ++i) {
        ExamenMemoire &memoire = examen.Memoires[i];
        // Fields are compared only under an equal name, so "same name, other fields" can be told
        // apart from "no such table".
        memoire.MemeNom = memoire.Nom == TableMachineCourante.Nom;
        if (!memoire.MemeNom)
            continue;
        memoire.MemesChamps =
            ComparerTableIniEtMemoireInterpolateur(TableMachineCourante, MemoiresInterpolateur[i]);
        if (!memoire.MemesChamps)
            continue;
        // The match is already recorded for display, but the memory is not activated.
        if (examen.EchecEchange)
            break; // one box per check: no further exchange after a failure
        if (EnvoyerCommande(GestionTable, ActiverTable, static_cast<uint8_t>(i)) !=
            StatutEnvoiReussi) {
            AfficherEchecEnvoi(StatutEnvoi, procedure);
            examen.EchecEchange = true;
            break;
        }
        examen.MemoireActivee = i;
        // Recorded only after the board has accepted the activation.
        TableMachineCourante.NumeroMemoire = static_cast<uint8_t>(i);
        // The first full match wins. With the same table in memories 0 and 2, memory 0 is
        // activated and memory 2 is not compared, so its MemeNom is left unset.
        break;
    }
    return examen;
}

void DefinirBandeauEtatCarte(const BandeauEtatCarte &bandeau)
{
    BandeauEnregistre() =
        Bandeau{bandeau.lblInfoInterface, bandeau.lblCorrespondance, bandeau.lblNomMachineINI};
    // The flag passed in is ignored because AfficherNomMachineIni asks for the pending state
    // itself. Nothing is captured, so the callback holds no label that could disappear.
    DefinirSignalementMiseEnSecurite([](bool) { AfficherNomMachineIni(CouleurVertClair); });
}

void CouleurInfoInterface(QRgb couleur)
{
    Colorer(BandeauEnregistre().info, couleur);
}

void CouleurCorrespondance(QRgb couleur)
{
    Colorer(BandeauEnregistre().correspondance, couleur);
}

void AfficherNomMachineIni(QRgb couleur)
{
    QLabel *nom = BandeauEnregistre().nom;
    if (!nom)
        return;
    EcrireNomMachine(nom);
    // A pending make-safe overrides the colour asked for by the caller.
    Colorer(nom, MiseEnSecuriteEnAttente() ? CouleurRougeClair : couleur);
}

QColor CouleurFondEtiquette(const QLabel *etiquette)
{
    // Without a label the result is an invalid QColor, which isValid() can detect.
    return etiquette ? etiquette->palette().color(QPalette::Window) : QColor();
}

// Returns true only when CorrespondanceTable ends up true; the flags and the strip are set on each
// path.
bool AffichageSplashEtTestsVexlor()
{
    frmSplashScreen &splash = EcranAccueil();
    splash.show();
    splash.chkDerniereMachine->setText(TableMachineCourante.Nom);

    const ExamenCarte examen = ExaminerCarte(QStringLiteral("AffichageSplashEtTestsVexlor"));
    InterfaceDetectee = examen.Presente;
    if (!examen.Presente) {
        // Without a board no memory can match: both labels say so.
        CouleurInfoInterface(CouleurRougeClair);
        CouleurCorrespondance(CouleurRougeClair);
        splash.lblDetectionInterface->setText(QStringLiteral("Pas d'interface détectée"));
        splash.AfficherVerdict(QStringLiteral("Pas d'interface détectée, découpe désactivée"),
                               frmSplashScreen::RougeVerdict);
        CorrespondanceTable = false;
        return false;
    }
    CouleurInfoInterface(CouleurVertClair);
    splash.lblDetectionInterface->setText(QStringLiteral("Interface compatible détectée"));
    splash.lblNomMachinesMemoire->show();

    bool memeNom = false;
    for (int i = 0; i < 3; ++i) {
        const ExamenMemoire &memoire = examen.Memoires[i];
        if (!memoire.Lue)
            continue;
        splash.chkMemoiresVexlor[i]->setText(memoire.Nom);
        splash.chkMemoiresVexlor[i]->show();
        if (!memoire.MemeNom)
            continue;
        memeNom = true;
        splash.chkMemoiresVexlor[i]->setChecked(true);
        splash.lineCorrespondance[i]->show();
        if (!memoire.MemesChamps) {
            splash.lineRouge[2 * i]->show();
            splash.lineRouge[2 * i + 1]->show();
            splash.AfficherVerdict(
                QStringLiteral("Même nom mais paramètres différents, découpe désactivée"),
                frmSplashScreen::RougeVerdict);
        }
    }

    CorrespondanceTable = examen.Correspondance();
    if (CorrespondanceTable) {
        splash.AfficherVerdict(
            QStringLiteral("Même nom et même définition des sorties actives, découpe activée!"),
            frmSplashScreen::VertVerdict);
        CouleurCorrespondance(CouleurVertClair);
        return true;
    }
    // Limited to the case where no name matched, so that it does not replace the "different
    // fields" verdict from the loop.
    if (!memeNom)
        splash.AfficherVerdict(QStringLiteral("Aucune table du même nom, découpe désactivée"),
                               frmSplashScreen::RougeVerdict);
    CouleurCorrespondance(CouleurRougeClair);
    return false;
}

void RafraichirLienCarte()
{
    const QString procedure = QStringLiteral("cmdRafraichirUsb_Click");
    if (ChargerTypeMachine(TableMachineCourante.Nom, procedure) != ChargementReussi) {
        platform::dialogs().message(QStringLiteral("La machine par défaut va être chargée."));
        // The default name replaces the failed one, and is passed on to be stored, before the
        // second load is tried.
        TableMachineCourante.Nom = TableParDefaut;
        EcrireMachineUtiliseeIni(TableParDefaut);
        if (ChargerTypeMachine(TableMachineCourante.Nom, procedure) != ChargementReussi) {
            // With no table loaded nothing may count as a match, so the flag is cleared before the
            // program is ended.
            CorrespondanceTable = false;
            TerminerProgramme();
            return;
        }
    }
    if (QLabel *nom = BandeauEnregistre().nom)
        EcrireNomMachine(nom);

    // Cleared before the exchanges so that code running meanwhile, for instance behind a failure
    // box, does not see the previous match.
    CorrespondanceTable = false;
    const ExamenCarte examen = ExaminerCarte(procedure);
    InterfaceDetectee = examen.Presente;
    CorrespondanceTable = examen.Correspondance();

    // The strip always tells the flags as they now stand, a failed activation included.
    CouleurInfoInterface(InterfaceDetectee ? CouleurVertClair : CouleurRougeClair);
    CouleurCorrespondance(InterfaceDetectee && CorrespondanceTable ? CouleurVertClair
                                                                   : CouleurRougeClair);
}

// The hook replaces the whole default ending, including the closing flag and the stop flags.
void TerminerProgramme()
{
    if (CrochetFinProgramme()) {
        CrochetFinProgramme()();
        return;
    }
    // The flags are raised first because exit() only asks the event loop to return; the functions
    // already running go on until they return.
    FermetureDemandee = true;
    LeverDrapeauxArret();
    QCoreApplication::exit(0);
}

void DefinirFinProgramme(std::function<void()> fin)
{
    // Setting an empty function brings back the default ending.
    CrochetFinProgramme() = std::move(fin);
}
