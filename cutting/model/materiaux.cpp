/*
 * Formats material values for display, turns them into cursor settings and keeps the list Matieres
 * in step with the ini file. Replacing or adding a material writes the ini first and touches
 * Matieres only if that write succeeds, so a failure leaves the list as it was. Deletion removes
 * the ini section, then reloads the list from the file. Names are compared without regard to
 * letter case.
 */
#include "cutting/model/materiaux.h"

#include "core/model/type_machine.h"

#include <cmath>

bool EstModeExpert(const QString &mode)
{
    return mode == QLatin1String("Expert");
}

QString TexteNombreGeneral(float valeur, const QString &separateur)
{
    // Seven significant digits are what a 32-bit float holds: 4.3f reads "4.3", not
    // "4.30000019".
    QString texte = QString::number(double(valeur), 'g', 7);
    // The 'g' format keeps the sign of a negative zero, which would otherwise show as "-0".
    if (texte == QLatin1String("-0")) {
        texte = QStringLiteral("0");
    }
    // QString::number writes a point whatever the locale, so this replacement is enough: 4.3 with
    // separator "," gives "4,3".
    texte.replace(u'.', separateur);
    return texte;
}

QString TexteItemMatiere(const LigneMatiere &ligne, bool expert, const QString &separateur)
{
    QString texte = ligne.Nom + QStringLiteral(" - ") +
                    TexteNombreGeneral(ligne.ChauffeDecoupe, separateur) + QStringLiteral("%");
    // With heat 45, speed 4.3 and kerf 0.8, the text ends in " - 45%", and in expert mode in " -
    // 45% - 4.3mm/s - 0.8mm".
    if (expert) {
        texte += QStringLiteral(" - ") +
                 TexteNombreGeneral(ligne.VitesseDecoupeExpert, separateur) +
                 QStringLiteral("mm/s - ") + TexteNombreGeneral(ligne.SaigneeExpert, separateur) +
                 QStringLiteral("mm");
    }
    return texte;
}

QString NettoyerNomMatiere(const QString &saisie)
{
    return saisie.trimmed();
}

bool NomMatiereAcceptable(const QString &nom)
{
    // The name becomes part of an ini section header, where brackets, an equals sign or a line
    // break could upset the parsing.
    for (const QChar c : nom) {
        if (c == u'[' || c == u']' || c == u'=' || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

int ChercherMatiere(const QString &nom)
{
    for (std::size_t r = 0; r < Matieres.size(); ++r) {
        if (Matieres[r].Nom.compare(nom, Qt::CaseInsensitive) == 0) {
            return int(r);
        }
    }
    return -1;
}

bool EstMatiereParDefaut(const QString &nom)
{
    return nom.compare(QLatin1String(NomMatiereParDefaut), Qt::CaseInsensitive) == 0;
}

ReglageMatiere CurseursPourMatiere(const LigneMatiere &ligne, bool expert,
                                   const MaximaCurseurs &maxima)
{
    ReglageMatiere reglage;
    reglage.Chauffe = CurseurPourChauffe(ligne.ChauffeDecoupe, maxima.Chauffe);
    // Outside expert mode, speed and kerf keep the initial values of ReglageMatiere.
    if (expert) {
        reglage.Vitesse =
            CurseurPourDixiemes(ligne.VitesseDecoupeExpert, CurseurVitesseMini, maxima.Vitesse);
        reglage.Saignee =
            CurseurPourDixiemes(ligne.SaigneeExpert, CurseurSaigneeMini, maxima.Saignee);
    }
    return reglage;
}

bool EcrireMatiereUtilisee(const QString &nom)
{
    return EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"), nom) != 0;
}

LigneMatiere ValeursPourMatiere(const QString &nom, float chauffe, float vitesse, float saignee,
                                bool expert, const TableMachine &table)
{
    LigneMatiere ligne;
    ligne.Nom = nom;
    ligne.ChauffeDecoupe = chauffe;
    // Outside expert mode the speed and kerf passed in are ignored and the machine table's
    // defaults are stored instead.
    ligne.VitesseDecoupeExpert = expert ? vitesse : table.VitesseDecoupeParDefaut;
    ligne.SaigneeExpert = expert ? saignee : table.SaigneeParDefaut;
    return ligne;
}

bool RemplacerValeursMatiere(int rang, const LigneMatiere &valeurs)
{
    if (rang < 0 || rang >= int(Matieres.size())) {
        return false;
    }
    LigneMatiere ligne = valeurs;
    // The listed name wins over the one in valeurs, so a replacement can't rename the material or
    // write to another section.
    ligne.Nom = Matieres[std::size_t(rang)].Nom;
    if (!EcrireMatiereIni(ligne)) {
        return false;
    }
    Matieres[std::size_t(rang)] = ligne;
    return true;
}

bool AjouterMatiere(const LigneMatiere &ligne)
{
    // A refused name never reaches the ini. Duplicates are not looked for here; ChercherMatiere
    // can find them beforehand.
    if (!NomMatiereAcceptable(ligne.Nom) || !EcrireMatiereIni(ligne)) {
        return false;
    }
    Matieres.push_back(ligne);
    return true;
}

bool SupprimerMatiere(const QString &nom)
{
    // Sections are found whatever their letter case: removing "par defaut" would take the
    // fallback material with it.
    if (EstMatiereParDefaut(nom) ||
        !SupprimerSectionIni(QLatin1String(PrefixeSectionMatiere) + nom)) {
        return false;
    }
    if (!Matieres.empty()) {
        MatiereCourante = Matieres.front();
    }
    // The stored choice may name the section just removed, so it returns to the default material,
    // which the check above protects from deletion.
    EcrireMatiereUtilisee(QLatin1String(NomMatiereParDefaut));
    ChargerMatieresDuIni();
    return true;
}
