/*
 * Turns a path into source profiles and installs them only once the read has succeeded.
 * ChargerFichierSource picks the reader from the extension, applies the mirroring or orientation
 * the format needs and hands the candidates to TerminerChargement, which is also the last loading
 * step of OuvrirProjet. A project picked with the open button is only reported back, and the
 * caller then goes on with OuvrirProjet. Drawing files pass through the shared PointsTravail
 * array, which holds nothing once the read is over.
 */
#include "main_window/model/ouverture.h"

#include "core/model/chemins.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "main_window/model/lecteurs_profils.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/message_critique.h"
#include "main_window/model/profils_source.h"
#include "main_window/model/projet.h"
#include "work_area/model/zone_travail.h"

namespace {

constexpr int MessageLectureImpossible = 10;
constexpr int MessageExtensionInconnue = 12;

struct Extension
{
    const char16_t *minuscules;
    const char16_t *majuscules;
    FormatFichier format;
};

constexpr Extension kExtensions[] = {
    {u"dxf", u"DXF", FormatFichier::Dessin}, {u"dat", u"DAT", FormatFichier::Dessin},
    {u"plt", u"PLT", FormatFichier::Dessin}, {u"eps", u"EPS", FormatFichier::Dessin},
    {u"zpj", u"ZPJ", FormatFichier::Projet}, {u"kqv", u"KQV", FormatFichier::Kqv},
    {u"cpx", u"CPX", FormatFichier::Cpx},    {u"txt", u"TXT", FormatFichier::Txt},
};

// A .dat airfoil gets a chord of 100 mm: every coordinate divided by the profile's width.
bool MettreALaCorde(Sequence &profil)
{
    // Written as a negation so that a NaN width is refused along with zero, which could not be
    // divided by.
    if (!(profil.Largeur > 0.0f)) {
        return false;
    }
    const double largeur = profil.Largeur;
    for (PointSequence &p : profil.Points) {
        // Both axes use the same factor, so the shape keeps its proportions: with a width of 2, X
        // 0.5 becomes 25 and Y 0.1 becomes 5. A failure in mid-loop leaves the profile partly
        // scaled, so the caller has to discard it.
        const std::optional<float> x = CSng(double(p.X) / largeur * 100.0);
        const std::optional<float> y = CSng(double(p.Y) / largeur * 100.0);
        if (!x || !y) {
            return false;
        }
        p.X = *x;
        p.Y = *y;
    }
    // The box still describes the size before scaling.
    CalculerEncombrementSequence(profil);
    return true;
}

std::optional<std::vector<Sequence>> MiroirProfils(std::optional<std::vector<Sequence>> profils)
{
    // A failed read stays empty and is reported by ChargerFichierSource. Each profile is mirrored
    // inside its own box, so root and tip keep their places side by side.
    if (profils) {
        for (Sequence &s : *profils) {
            MiroirProfilSource(s);
        }
    }
    return profils;
}

// The common end of every load: the candidate profiles are prepared and shown in the preview,
// the project scale starts again at 1, and the open button remembers the file's folder.
void TerminerChargement(std::vector<Sequence> profils, const QString &chemin, bool bouton)
{
    PreparerProfilsSource(std::move(profils));
    DefinirEchelleProjet(1.0f);
    // OuvrirProjet passes true as well, so a project's folder is remembered too; a tree click
    // leaves the setting alone.
    if (bouton) {
        EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"),
                     RepertoireDuChemin(chemin));
    }
}

} // namespace

FormatFichier FormatDuFichier(const QString &chemin)
{
    const QString extension = ExtensionDuFichier(chemin);
    for (const Extension &e : kExtensions) {
        if (extension == QStringView(e.minuscules) || extension == QStringView(e.majuscules)) {
            return e.format;
        }
    }
    return FormatFichier::Inconnu;
}

std::optional<std::vector<Sequence>> LireFichierDessin(const QString &chemin)
{
    const std::optional<int32_t> r = AppelerLireFichier(chemin, PointsTravail);
    // Every negative result is a failed read (an .svg file included), and so is a read that
    // brings back no record.
    if (!r || *r < 0 || PointsTravail.empty()) {
        // When the library is missing, the call returns before touching the vector, which may
        // still hold older records.
        PointsTravail.clear();
        return std::nullopt;
    }
    std::vector<Sequence> profils = DecouperPointsEnSequences(PointsTravail);
    const QString extension = ExtensionDuFichier(chemin);
    const bool profilAile = extension == u"dat" || extension == u"DAT";
    for (Sequence &profil : profils) {
        // A single point has no width: MettreALaCorde would refuse it and the whole .dat file
        // would fail.
        if (profil.Points.size() < 2) {
            continue;
        }
        if (profilAile && !MettreALaCorde(profil)) {
            return std::nullopt;
        }
        OrienterProfilSource(profil);
    }
    return profils;
}

ResultatChargement ChargerFichierSource(const QString &chemin, OrigineChargement origine)
{
    const bool bouton = origine == OrigineChargement::BoutonOuvrir;
    if (!bouton) {
        // Stored before the read, so it names the clicked node even when the file then cannot be
        // loaded.
        CheminFichierArbre = chemin;
    }
    std::optional<std::vector<Sequence>> profils;
    switch (FormatDuFichier(chemin)) {
    case FormatFichier::Dessin:
        profils = LireFichierDessin(chemin);
        break;
    case FormatFichier::Kqv:
        profils = MiroirProfils(LireFichierKqv(chemin));
        break;
    case FormatFichier::Cpx:
        profils = MiroirProfils(LireFichierCpx(chemin));
        break;
    case FormatFichier::Txt:
        profils = LireFichierTxt(chemin);
        if (profils && bouton) {
            for (Sequence &s : *profils) {
                OrienterProfilSource(s);
            }
        }
        break;
    case FormatFichier::Projet:
        // Leaves before the file is read, so the preview and the scale stay as they are until the
        // caller opens the project.
        if (bouton) {
            return ResultatChargement::ProjetAOuvrir;
        }
        // An unreadable project leaves the profiles unset and ends in the common failure below.
        if (const std::optional<ProjetLu> projet = LireProjet(chemin)) {
            profils = ProfilsApercuProjet(*projet);
        }
        break;
    case FormatFichier::Inconnu:
        if (bouton) {
            AfficherMessageCritique(MessageExtensionInconnue);
            return ResultatChargement::ExtensionRefusee;
        }
        // A copy goes through the common steps, so the project scale returns to 1 and the hover
        // values are reset even though the same profiles are shown.
        profils = SequencesSource; // a folder, or a file the program does not read
        break;
    }
    // Only a missing value is a failure. An empty list, such as a .txt file without point lines
    // gives, is installed and empties the preview.
    if (!profils) {
        AfficherMessageCritique(MessageLectureImpossible);
        return ResultatChargement::Echec;
    }
    TerminerChargement(std::move(*profils), chemin, bouton);
    return ResultatChargement::Charge;
}

OuvertureProjet OuvrirProjet(const QString &chemin, ZoneTravail &zone,
                             const std::function<bool()> &commandeNouveauProjet)
{
    OuvertureProjet resultat;
    std::optional<ProjetLu> projet = LireProjet(chemin);
    if (!projet) {
        AfficherMessageCritique(MessageLectureImpossible);
        resultat.Resultat = ResultatOuvertureProjet::Echec;
        return resultat;
    }
    // Without a command function the open goes on as if the user had agreed.
    if (commandeNouveauProjet && !commandeNouveauProjet()) {
        resultat.Resultat = ResultatOuvertureProjet::Annule;
        return resultat;
    }
    // The limits come before the copies, so the zone and its entry texts take the same bounded
    // sizes.
    BornerBlocProjet(projet->BlocX, projet->BlocY, TableMachineCourante);
    zone.BlocX = projet->BlocX;
    zone.BlocY = projet->BlocY;
    // The entry texts are in the opposite order to the two fields above: index 0 shows BlocY,
    // index 1 BlocX.
    zone.txtBloc[0] = FormaterNombre(zone.BlocY, u"##0");
    zone.txtBloc[1] = FormaterNombre(zone.BlocX, u"##0");
    // The chain is moved out, so projet->Sequences must not be used after this; only the two
    // option types are still read. The selection count belonged to the replaced chain and restarts
    // at 0.
    zone.SequencesTransf = std::move(projet->Sequences);
    zone.NbSelection = 0;
    zone.EchelleProjet = 1.0f; // the opened chain is at its own scale
    EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierProjet"), chemin);
    ProjetEnregistre = true;
    // The preview is not read from the project: the profiles already shown are prepared again.
    TerminerChargement(SequencesSource, chemin, true);
    resultat.Resultat = ResultatOuvertureProjet::Ouvert;
    resultat.TypeEntree = projet->TypeEntree;
    resultat.TypeSortie = projet->TypeSortie;
    return resultat;
}
