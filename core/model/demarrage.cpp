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

#include <QDir>
#include <QSaveFile>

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

bool CreerDossier(const QString &chemin)
{
    return DossierExiste(chemin) || QDir().mkpath(chemin);
}

bool EcrireFichierEchantillon(const QString &chemin, const char *contenu)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    fichier.write(contenu);
    return fichier.commit();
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
    bool reussi = true;
    DossierRacine = CheminDossierSpecial(5) + QStringLiteral("Tarvelo");
    reussi = CreerDossier(DossierRacine) && reussi;

    DossierBibliotheque = DossierRacine + QStringLiteral("/Bibliotheque");
    if (!DossierExiste(DossierBibliotheque)) {
        // Samples are written once per library: an existing library is never touched.
        reussi = CreerDossier(DossierBibliotheque) && reussi;
        reussi = CreerDossier(DossierBibliotheque + QStringLiteral("/Mes Decoupes")) && reussi;
        reussi = EcrireFichierEchantillon(DossierBibliotheque + QStringLiteral("/cercle.dxf"),
                                          kCercleDxf) &&
                 reussi;
        reussi = EcrireFichierEchantillon(DossierBibliotheque + QStringLiteral("/rectangles.txt"),
                                          kRectanglesTxt) &&
                 reussi;
    }

    DossierDatas = DossierRacine + QStringLiteral("/Datas");
    reussi = CreerDossier(DossierDatas) && reussi;
    CheminFichierIni = DossierDatas + QStringLiteral("/Tarvelo.ini");
    InitialiserAccesIni();

    if (!FichierExiste(CheminFichierIni)) {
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
        reussi = ecrit && lot.commit() && reussi;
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
    if (!ChoisirRoutineLangue(Langue)) {
        platform::dialogs().message(QString::fromUtf8(TexteErreurLangue), QString(),
                                    platform::MessageIcon::None, platform::MessageButtons::Ok);
        Langue = QStringLiteral("francais");
        EcrireCleIni(kParametres, QStringLiteral("Langue"), Langue);
    }
    // The English, Spanish and German tables are not written yet: every language shows the
    // French texts until they are.
    ChargerLangueFrancais();
}

bool ChargerTableEnService()
{
    if (ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("Main")) == ChargementReussi)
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
        platform::dialogs().message(QString::fromUtf8(TexteInstanceUnique),
                                    QStringLiteral("Tarvelo"), platform::MessageIcon::Exclamation);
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
