/*
 * Stands between the program and its settings file: single keys, whole sections, the table of
 * materials and the list of machine names. Calls without a path argument work on CheminFichierIni,
 * which has to be set before them, and their writes report through Signaler. Materials and
 * machines from the file are found by section prefix, and loading replaces the lists held in
 * memory.
 */
#include "core/model/gestion_ini.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "platform/core/profile_file.h"

QString CheminFichierIni;
// Row 0 belongs to the default material, so it exists before any load and also when the file has
// no section for it.
std::vector<LigneMatiere> Matieres(1);
LigneMatiere MatiereCourante;
QStringList NomsMachines;

namespace {

// A refused name leaves the error empty: the caller checked or reports it. Only a write the file
// system refused (full disk, read-only folder) is shown here.
template <typename Resultat> Resultat Signaler(Resultat resultat, const QString &erreur)
{
    // The result is tested as a boolean and handed back unchanged, so 0 from a key write and false
    // from a section call both mean failure.
    if (!resultat && !erreur.isEmpty())
        SignalerEchecEcritureIni(erreur);
    return resultat;
}

} // namespace

void SignalerEchecEcritureIni(const QString &erreur)
{
    platform::dialogs().message(
        QStringLiteral("Le fichier de paramètres \"%1\" n'a pas pu être enregistré :\r\n%2\r\n"
                       "Son contenu précédent est conservé.")
            .arg(CheminFichierIni, erreur),
        QStringLiteral("Tarvelo"), platform::MessageIcon::Critical);
}

QString LireCleIni(const QString &section, const QString &cle, const QString &defaut)
{
    return LireCleFichierIni(section, cle, CheminFichierIni, defaut);
}

bool SectionIniExiste(const QString &section)
{
    return platform::profileHasSection(CheminFichierIni, section);
}

int32_t EcrireCleIni(const QString &section, const QString &cle, const QString &valeur)
{
    QString erreur;
    // Signaler takes the text by reference, so it sees what the write has just put there, whatever
    // order the two arguments are evaluated in.
    return Signaler(platform::profileWriteString(CheminFichierIni, section, cle, valeur, &erreur),
                    erreur);
}

bool EffacerSectionIni(const QString &section)
{
    QString erreur;
    return Signaler(platform::profileClearSection(CheminFichierIni, section, &erreur), erreur);
}

bool SupprimerSectionIni(const QString &section)
{
    QString erreur;
    return Signaler(platform::profileRemoveSection(CheminFichierIni, section, &erreur), erreur);
}

QString LireFichierEntier(const QString &chemin, int16_t &numeroErreur, QString &descriptionErreur)
{
    QString texte;
    QString erreur;
    if (!platform::readTextFile(chemin, &texte, &erreur)) {
        // The caller must test this number: an empty text is returned on failure and also for a
        // file that is empty.
        numeroErreur = 53; // file not found or unreadable
        descriptionErreur = erreur;
        return QString();
    }
    numeroErreur = 0;
    descriptionErreur.clear();
    return texte;
}

namespace {

QString NombreIni(double valeur, const char16_t *masque)
{
    // The patterns passed below keep one decimal, so 12.25 is stored as 12.3 and comes back as
    // 12.3.
    QString texte = FormaterNombre(valeur, masque);
    return VirguleEnPoint(texte);
}

// The names of the sections whose name starts exactly with the prefix (letter case counts), in
// file order, without the prefix. A header is read as the lookups read it, so that a listed name
// is the name that loads its section: "[Machine_A] ; note" lists "A".
QStringList NomsSectionsPrefixees(const QString &prefixe)
{
    QStringList noms;
    QStringList sections;
    if (!platform::profileSectionNames(CheminFichierIni, &sections))
        return noms;
    for (const QString &section : std::as_const(sections)) {
        if (section.startsWith(prefixe))
            noms.append(section.mid(prefixe.size()));
    }
    return noms;
}

} // namespace

bool EcrireMatiereIni(const LigneMatiere &ligne)
{
    const QString section = QLatin1String(PrefixeSectionMatiere) + ligne.Nom;
    platform::ProfileBatch lot(CheminFichierIni);
    const bool ecrit = lot.write(section, QStringLiteral("ChauffeDecoupe"),
                                 NombreIni(ligne.ChauffeDecoupe, u"###0.0")) &&
                       lot.write(section, QStringLiteral("VitesseDecoupeExpert"),
                                 NombreIni(ligne.VitesseDecoupeExpert, u"###0.0")) &&
                       lot.write(section, QStringLiteral("SaigneeExpert"),
                                 NombreIni(ligne.SaigneeExpert, u"##0.0"));
    QString erreur;
    // The commit runs only when the three writes were accepted; otherwise erreur stays empty and
    // the failure is returned without a box.
    return Signaler(ecrit && lot.commit(&erreur), erreur);
}

void EcrireMachineUtiliseeIni(const QString &nom)
{
    EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MachineUtilisee"), nom);
}

void ChargerMatieresDuIni()
{
    Matieres.assign(1, LigneMatiere{});
    for (const QString &nom : NomsSectionsPrefixees(QLatin1String(PrefixeSectionMatiere))) {
        LigneMatiere *ligne = nullptr;
        if (nom == QLatin1String(NomMatiereParDefaut)) {
            ligne = &Matieres[0];
        } else {
            Matieres.emplace_back();
            ligne = &Matieres.back();
        }
        const QString section = QLatin1String(PrefixeSectionMatiere) + nom;
        const auto lire = [&](const char *cle) {
            // "12,5" reads as 12.5 whatever the locale, a text without a number as 0, and a value
            // beyond the float range also falls back to 0.
            const double valeur = TexteEnNombre(LireCleIni(section, QLatin1String(cle), QString()));
            return CSng(valeur).value_or(0.0f);
        };
        ligne->Nom = nom;
        ligne->ChauffeDecoupe = lire("ChauffeDecoupe");
        ligne->VitesseDecoupeExpert = lire("VitesseDecoupeExpert");
        ligne->SaigneeExpert = lire("SaigneeExpert");
    }
}

void ChargerMachinesDuIniDansTableau()
{
    NomsMachines.clear();
    for (const char *nom : NomsTypesMachineIntegres)
        NomsMachines.append(QString::fromUtf8(nom));
    NomsMachines.append(NomsSectionsPrefixees(QLatin1String(PrefixeSectionMachine)));
    // The list is already complete here, so a load that fails ends the loop without removing
    // names. Each call gets a copy, so it cannot change the listed name.
    for (const QString &nom : std::as_const(NomsMachines)) {
        QString copie = nom;
        if (ChargerTypeMachine(copie, QStringLiteral("ChargerMachinesDuIniDansTableau")) !=
            ChargementReussi)
            break;
    }
}

QString LireCleFichierIni(const QString &section, const QString &cle, const QString &fichier,
                          const QString &defaut)
{
    return platform::profileReadString(fichier, section, cle, defaut);
}

int32_t EcrireCleFichierIni(const QString &section, const QString &cle, const QString &valeur,
                            const QString &fichier)
{
    // No error text is asked for and no box is shown here, so the caller has to look at the
    // returned value.
    return platform::profileWriteString(fichier, section, cle, valeur);
}

void InitialiserAccesIni()
{
    // The function captures nothing and reads CheminFichierIni at each call, so a later change of
    // path is followed.
    DefinirLecteurCleIni(
        [](const QString &section, const QString &cle) { return LireCleIni(section, cle, {}); });
}
