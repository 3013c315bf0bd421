#include "core/model/demarrage.h"

#include "core/model/chemins.h"
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/image_table.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "platform/core/files.h"
#include "platform/core/profile_file.h"
#include "platform/core/single_instance.h"
#include "texts/model/textes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

QString DossierRacine;
QString DossierBibliotheque;
QString DossierDatas;

float CoeffNett = CoeffNettParDefaut;
QString ModeNormalExpert;
QString Langue;

bool InterfaceDetectee = false;
bool CorrespondanceTable = false;
bool PauseSplash = false;

namespace {

const QString kParametres = QStringLiteral("Parametres");
const QString kFichiers = QStringLiteral("Fichiers");
const QString kDernierRepertoire = QStringLiteral("DernierRepertoire");
const QString kTableParDefaut = QStringLiteral("(Defaut)");

// The two sample profiles of a new library: a circle of radius 50 at the origin (DXF, no header
// section) and a 100 x 50 rectangle and a 50 x 50 square as coordinate text.
const char kCercleDxf[] =
    "0\r\nSection\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n10\r\n0.0\r\n20\r\n0.0\r\n"
    "30\r\n0.0\r\n40\r\n50.0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
const char kRectanglesTxt[] = "Rectangle\r\n0.0:25.0\r\n0.0:50.0\r\n100.0:50.0\r\n100.0:0.0\r\n"
                              "0.0:0.0\r\n0.0:25.0\r\nCarre\r\n0.0:25.0\r\n0.0:50.0\r\n"
                              "50.0:50.0\r\n50.0:0.0\r\n0.0:0.0\r\n0.0:25.0\r\n";

// A settings file is text: bytes below 0x20 other than tab, CR and LF (and DEL) only come from
// a file that something else overwrote. Windows-1252 text of the older program passes.
bool EstFichierTexte(const QByteArray &octets)
{
    for (const char c : octets) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F)
            return false;
    }
    return true;
}

// A settings file that is not text is renamed Tarvelo.ini.bad (or .bad.2, .bad.3 ... when that
// name is taken) before a new one is written, so nothing of it is lost or re-encoded. One box
// says where it went, or that it could not be moved (the start-up then goes on with whatever the
// file yields, the defaults for every key it lacks).
void MettreDeCoteIniIllisible()
{
    QByteArray octets;
    if (platform::readRegularFile(CheminFichierIni, &octets) != platform::ReadResult::Ok ||
        EstFichierTexte(octets))
        return;
    QString cible = CheminFichierIni + QStringLiteral(".bad");
    for (int n = 2; platform::fileExists(cible) || platform::folderExists(cible); ++n)
        cible = CheminFichierIni + QStringLiteral(".bad.%1").arg(n);
    platform::profileCacheClear();
    if (QFile::rename(CheminFichierIni, cible)) {
        platform::dialogs().message(
            QStringLiteral("Le fichier de paramètres \"%1\" n'est pas un fichier texte lisible.\r\n"
                           "Il a été mis de côté sous le nom \"%2\" et un nouveau fichier de "
                           "paramètres a été créé avec les valeurs par défaut.")
                .arg(CheminFichierIni, cible),
            QStringLiteral("Tarvelo"), platform::MessageIcon::Exclamation);
    } else {
        platform::dialogs().message(
            QStringLiteral("Le fichier de paramètres \"%1\" n'est pas un fichier texte lisible et "
                           "n'a pas pu être mis de côté sous le nom \"%2\".\r\n"
                           "Les valeurs par défaut sont utilisées.")
                .arg(CheminFichierIni, cible),
            QStringLiteral("Tarvelo"), platform::MessageIcon::Exclamation);
    }
}

// No settings file, or an empty one (a start cut short, a disk that was full): a first run.
bool PremierDemarrage()
{
    return !FichierExiste(CheminFichierIni) || QFileInfo(CheminFichierIni).size() == 0;
}

bool CreerDossier(const QString &chemin)
{
    return DossierExiste(chemin) || QDir().mkpath(chemin);
}

bool EcrireFichierEchantillon(const QString &chemin, const char *contenu, QStringList &echecs)
{
    QString erreur;
    if (platform::writeFileAtomically(chemin, QByteArray(contenu), &erreur))
        return true;
    echecs << QStringLiteral("%1 : %2").arg(chemin, erreur);
    return false;
}

} // namespace

QString CheminDossierSpecial(int dossier)
{
    if (dossier != 5)
        return QString();
    QString chemin = platform::documentsFolder();
    if (chemin.isEmpty())
        chemin = QDir::homePath();
    if (!chemin.endsWith(SeparateurChemin))
        chemin += SeparateurChemin;
    return chemin;
}

void ReinitialiserEtatDemarrage()
{
    InterfaceDetectee = false;
    CorrespondanceTable = false;
    PauseSplash = false;
    MemoiresInterpolateur.fill(TableMachine{});
}

bool CreerDossiersEtFichierIni()
{
    const QDateTime debut = QDateTime::currentDateTimeUtc();
    bool reussi = true;
    DossierRacine = CheminDossierSpecial(5) + QStringLiteral("Tarvelo");
    reussi = CreerDossier(DossierRacine) && reussi;

    DossierBibliotheque = DossierRacine + QStringLiteral("/Bibliotheque");
    if (!DossierExiste(DossierBibliotheque)) {
        // Samples are written once per library: an existing library is never touched.
        reussi = CreerDossier(DossierBibliotheque) && reussi;
        reussi = CreerDossier(DossierBibliotheque + QStringLiteral("/Mes Decoupes")) && reussi;
        QStringList echecs;
        reussi = EcrireFichierEchantillon(DossierBibliotheque + QStringLiteral("/cercle.dxf"),
                                          kCercleDxf, echecs) &&
                 reussi;
        reussi = EcrireFichierEchantillon(DossierBibliotheque + QStringLiteral("/rectangles.txt"),
                                          kRectanglesTxt, echecs) &&
                 reussi;
        if (!echecs.isEmpty())
            platform::dialogs().message(
                QStringLiteral("Les profils d'exemple n'ont pas pu être écrits :\r\n%1")
                    .arg(echecs.join(QStringLiteral("\r\n"))),
                QStringLiteral("Tarvelo"), platform::MessageIcon::Exclamation);
    }

    DossierDatas = DossierRacine + QStringLiteral("/Datas");
    reussi = CreerDossier(DossierDatas) && reussi;
    CheminFichierIni = DossierDatas + QStringLiteral("/Tarvelo.ini");
    // A save of the settings killed before its rename left its temporary beside the file; the
    // file itself is whole (the old or the new content).
    platform::removeSaveLeftovers(CheminFichierIni, debut);
    InitialiserAccesIni();
    MettreDeCoteIniIllisible();

    if (PremierDemarrage()) {
        // The first-run values, as plain texts and in this order, saved as one file: a start
        // cut short never leaves a settings file with only some of them.
        const QString matiere =
            QLatin1String(PrefixeSectionMatiere) + QLatin1String(NomMatiereParDefaut);
        platform::ProfileBatch lot(CheminFichierIni, platform::ProfileBatch::Start::Empty);
        const struct
        {
            const QString &section;
            const char *cle;
            QString valeur;
        } valeurs[] = {
            {matiere, "ChauffeDecoupe", QStringLiteral("65")},
            {matiere, "VitesseDecoupeExpert", QStringLiteral("4.0")},
            {matiere, "SaigneeExpert", QStringLiteral("1.0")},
            {kFichiers, "DernierRepertoire",
             DossierBibliotheque + QStringLiteral("/Mes Decoupes/")},
            {kParametres, "MatiereUtilisee", QLatin1String(NomMatiereParDefaut)},
            {kParametres, "MachineUtilisee", kTableParDefaut},
            {kParametres, "Langue", QStringLiteral("francais")},
            {kParametres, "ModeNormalExpert", QStringLiteral("Normal")},
            {kParametres, "CoeffNett", QStringLiteral("3000")},
        };
        bool ecrit = lot.isValid();
        for (const auto &v : valeurs)
            ecrit = ecrit && lot.write(v.section, QLatin1String(v.cle), v.valeur);
        QString erreur;
        ecrit = ecrit && lot.commit(&erreur);
        if (!ecrit && !erreur.isEmpty())
            SignalerEchecEcritureIni(erreur);
        reussi = ecrit && reussi;
    }

    const QString dernier = LireCleIni(kFichiers, kDernierRepertoire, QString());
    if (!DossierExiste(dernier))
        EcrireCleIni(kFichiers, kDernierRepertoire,
                     DossierRacine + QStringLiteral("/Bibliotheque/"));
    return reussi;
}

void LireParametresIni()
{
    ChargerMachinesDuIniDansTableau();
    ChargerMatieresDuIni();
    TableMachineCourante.Nom =
        LireCleIni(kParametres, QStringLiteral("MachineUtilisee"), {}).trimmed();
    MatiereCourante.Nom = LireCleIni(kParametres, QStringLiteral("MatiereUtilisee"), {}).trimmed();
    ModeNormalExpert = LireCleIni(kParametres, QStringLiteral("ModeNormalExpert"), {});
    // A coefficient of 0 would make every cleaning tolerance infinite and collapse the drawings.
    const std::optional<float> coeff =
        CSng(TexteEnNombre(LireCleIni(kParametres, QStringLiteral("CoeffNett"), {})));
    CoeffNett = (coeff && std::isfinite(*coeff) && *coeff > 0) ? *coeff : CoeffNettParDefaut;
    Langue = LireCleIni(kParametres, QStringLiteral("Langue"), {});
}

void ChargerLangue()
{
    std::optional<LangueInterface> langue = ChoisirRoutineLangue(Langue);
    if (!langue) {
        platform::dialogs().message(QString::fromUtf8(TexteErreurLangue), QString(),
                                    platform::MessageIcon::None, platform::MessageButtons::Ok);
        Langue = QStringLiteral("francais");
        EcrireCleIni(kParametres, QStringLiteral("Langue"), Langue);
        langue = LangueInterface::Francais;
    }
    ChargerLangueInterface(*langue, Langue);
}

bool ChargerTableEnService()
{
    // A settings file that names no machine, or a machine without a section, would otherwise
    // give a table of zeros that can drive nothing.
    const QString &nom = TableMachineCourante.Nom;
    const bool connue = EstTypeMachineIntegre(nom) || SectionIniExiste(SectionMachine(nom));
    if (!nom.isEmpty() && connue &&
        ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("Main")) == ChargementReussi)
        return true;
    platform::dialogs().message(
        QStringLiteral("La table machine \"%1\" n'a pas pu être chargée.\r\n"
                       "La machine par défaut va être chargée.")
            .arg(TableMachineCourante.Nom),
        QString(), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    TableMachineCourante.Nom = kTableParDefaut;
    EcrireMachineUtiliseeIni(kTableParDefaut);
    return ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("Main")) == ChargementReussi;
}

TailleBloc CalculerBlocParDefaut()
{
    const auto cote = [](int32_t course) {
        const double utile = (static_cast<double>(course) - TableMachineCourante.MargeFilBloc);
        return static_cast<float>(Int(utile * 0.8 / 10.0) * 10.0);
    };
    return TailleBloc{cote(TableMachineCourante.CourseX), cote(TableMachineCourante.CourseY)};
}

ResultatDemarrage DemarrerServices(platform::SingleInstance &instance,
                                   const std::function<bool()> &verifierVersion)
{
    ResultatDemarrage resultat;
    if (!instance.acquire()) {
        using Refus = platform::SingleInstance::Refusal;
        const Refus refus = instance.refusal();
        QString texte = QString::fromUtf8(TexteInstanceUnique);
        if (refus == Refus::HeldOnAnotherHost)
            // Only the user can tell that no copy runs there: name the file to remove.
            texte += QStringLiteral("\r\n") + instance.lockPath();
        else if (refus == Refus::CannotCreate)
            texte = QString::fromUtf8(TexteVerrouImpossible).arg(instance.lockPath());
        platform::dialogs().message(texte, QStringLiteral("Tarvelo"),
                                    refus == Refus::CannotCreate
                                        ? platform::MessageIcon::Critical
                                        : platform::MessageIcon::Exclamation);
        return resultat;
    }
    ReinitialiserEtatDemarrage();
    CreerDossiersEtFichierIni();
    LireParametresIni();
    ChargerLangue();
    if (verifierVersion && !verifierVersion())
        return resultat;
    if (!ChargerTableEnService())
        return resultat;
    resultat.Bloc = CalculerBlocParDefaut();
    resultat.Continuer = true;
    return resultat;
}
