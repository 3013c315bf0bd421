/*
 * Converts a chain of placed profiles to and from an INI project document, and derives the preview
 * copies and the DXF export array from a chain. On loading, LireProjet gives up at the first bad
 * value and returns the block as stored; ProfilsApercuProjet and BornerBlocProjet are separate
 * steps that the caller applies to its result. On saving, EcritureProjet checks for non-finite
 * values first, queues the keys in a batch and commits at the end. Reader and writer share the key
 * names and the numbering from 1, so a change to one side must be made to the other. Nothing is
 * kept between calls.
 */
#include "main_window/model/projet.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "main_window/model/lecture_texte.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/message_critique.h"
#include "platform/core/files.h"
#include "platform/core/profile_file.h"

#include <QDateTime>

#include <cmath>

namespace {

// Section and key names used by both LireProjet and EcritureProjet. Renaming one makes existing
// project files fail to load, or, for the two style keys, makes their stored values silently read
// as 0.
const QString kParametresSequences = QStringLiteral("ParametresSequences");
const QString kNombreSequences = QStringLiteral("NombreSequences");
const QString kNombrePoints = QStringLiteral("NombrePoints");
const QString kBloc = QStringLiteral("Bloc");
const QString kBlocX = QStringLiteral("BlocX");
const QString kBlocY = QStringLiteral("BlocY");
const QString kDecoupe = QStringLiteral("Decoupe");
const QString kTypeEntree = QStringLiteral("TypeEntree");
const QString kTypeSortie = QStringLiteral("TypeSortie");
constexpr char16_t kMasqueReel[] = u"#####0.000000";

// Profile numbers start at 1: i = 1 gives "Sequence1". Both directions build the name here, so
// their numbering cannot drift apart.
QString SectionSequence(int32_t i)
{
    return QStringLiteral("Sequence") + QString::number(i);
}

// A key that must be present, read as a number.
std::optional<double> Nombre(const platform::ProfileDocument &document, const QString &section,
                             const QString &cle)
{
    QString valeur;
    if (!document.value(section, cle, &valeur)) {
        return std::nullopt;
    }
    return TexteEnNombre(valeur);
}

// Narrowing goes through CSng instead of a plain cast, so that a number too large for a float
// gives nothing and rejects the file.
std::optional<float> Reel(const platform::ProfileDocument &document, const QString &section,
                          const QString &cle)
{
    const std::optional<double> v = Nombre(document, section, cle);
    return v ? CSng(*v) : std::nullopt;
}

// An entry or exit style: 0 when the key is missing (files written without a selected option),
// else 0..2.
std::optional<int16_t> StyleDecoupe(const platform::ProfileDocument &document, const QString &cle)
{
    QString valeur;
    if (!document.value(kDecoupe, cle, &valeur)) {
        return int16_t(0);
    }
    // A key that is present is held to the range, unlike a missing one: "3" makes the whole
    // project unreadable instead of falling back to 0.
    const std::optional<int16_t> k = CInt(TexteEnNombre(valeur));
    if (!k || *k < 0 || *k > 2) {
        return std::nullopt;
    }
    return k;
}

// "X:Y:CodeBord", each field read the locale-proof way.
std::optional<PointSequence> PointProjet(QStringView valeur)
{
    // The first two colons delimit the fields. In "12.5:3:1", a = 4 and b = 6, so X is the first 4
    // characters, Y the single character at 5 and the code the rest. With one colon, as in "1:2",
    // b stays -1 and the point is refused.
    const qsizetype a = valeur.indexOf(u':');
    const qsizetype b = a < 0 ? -1 : valeur.indexOf(u':', a + 1);
    if (b < 0) {
        return std::nullopt;
    }
    QStringView code = valeur.sliced(b + 1);
    // Text after a third colon is ignored: "1:2:3:9" reads as code 3.
    const qsizetype c = code.indexOf(u':');
    if (c >= 0) {
        code = code.first(c);
    }
    const std::optional<float> x = CSng(TexteEnNombre(valeur.first(a)));
    const std::optional<float> y = CSng(TexteEnNombre(valeur.sliced(a + 1, b - a - 1)));
    const std::optional<int16_t> bord = CInt(TexteEnNombre(code));
    if (!x || !y || !bord || *bord < 0 || *bord > 4) {
        return std::nullopt;
    }
    PointSequence p;
    p.X = *x;
    p.Y = *y;
    p.CodeBord = *bord;
    return p;
}

// Writing counterpart of the reader above, used for coordinates and block sizes alike: 12.5 is
// written "12.500000".
QString Reel(float valeur)
{
    return FormaterNombre(valeur, kMasqueReel);
}

} // namespace

std::optional<ProjetLu> LireProjet(const QString &chemin)
{
    QByteArray octets;
    if (platform::readRegularFile(chemin, &octets) != platform::ReadResult::Ok) {
        return std::nullopt;
    }
    const platform::ProfileDocument document = platform::ProfileDocument::fromBytes(octets);

    ProjetLu projet;
    const std::optional<double> n = Nombre(document, kParametresSequences, kNombreSequences);
    const std::optional<int32_t> nombre = n ? CLng(*n) : std::nullopt;
    // Zero is accepted here: it gives a project without profiles, for which ProfilsApercuProjet
    // later returns nothing.
    if (!nombre || *nombre < 0) {
        return std::nullopt;
    }
    // Counts come from the file: profiles are added as their sections are found, so a count
    // larger than the file can hold ends at the first missing one.
    for (int32_t i = 1; i <= *nombre; ++i) {
        const QString section = SectionSequence(i);
        const std::optional<double> np = Nombre(document, section, kNombrePoints);
        const std::optional<int32_t> nbPoints = np ? CLng(*np) : std::nullopt;
        // A profile needs at least one point, unlike the project, which may have no profile.
        // EcritureProjet keeps to this by leaving empty profiles out.
        if (!nbPoints || *nbPoints < 1) {
            return std::nullopt;
        }
        std::optional<std::vector<PointSequence>> points =
            LirePointsSection(document, section, *nbPoints, PointProjet);
        // One unreadable point list abandons the project instead of skipping the profile, so the
        // chain is never returned with a gap.
        if (!points) {
            return std::nullopt;
        }
        Sequence s;
        s.Points = std::move(*points);
        // The box is not stored in the file, so it has to be computed once the points are in
        // place.
        CalculerEncombrementSequence(s);
        projet.Sequences.push_back(std::move(s));
    }
    const std::optional<float> blocX = Reel(document, kBloc, kBlocX);
    const std::optional<float> blocY = Reel(document, kBloc, kBlocY);
    const std::optional<int16_t> entree = StyleDecoupe(document, kTypeEntree);
    const std::optional<int16_t> sortie = StyleDecoupe(document, kTypeSortie);
    if (!blocX || !blocY || !entree || !sortie) {
        return std::nullopt;
    }
    projet.BlocX = *blocX;
    projet.BlocY = *blocY;
    projet.TypeEntree = *entree;
    projet.TypeSortie = *sortie;
    return projet;
}

std::optional<std::vector<Sequence>> ProfilsApercuProjet(const ProjetLu &projet)
{
    if (projet.Sequences.empty()) {
        return std::nullopt;
    }
    std::vector<Sequence> profils;
    profils.reserve(projet.Sequences.size() + 1);
    Sequence tout;
    for (const Sequence &s : projet.Sequences) {
        // Only X and Y are copied into a fresh Sequence, so border codes and the other point
        // fields keep their defaults, as source profiles require.
        Sequence copie;
        copie.Points.resize(s.Points.size());
        for (std::size_t j = 0; j < s.Points.size(); ++j) {
            copie.Points[j].X = s.Points[j].X;
            copie.Points[j].Y = s.Points[j].Y;
        }
        CalculerEncombrementSequence(copie);
        // The points must be appended before copie is moved into profils, because the move leaves
        // it without its points.
        tout.Points.insert(tout.Points.end(), copie.Points.begin(), copie.Points.end());
        profils.push_back(std::move(copie));
    }
    // The first box supplies the width for the shift; the second, after the loop, replaces it
    // because the points have moved. For a project from X = 0 to X = 100 the shift is 110, so the
    // joined copy spans 110 to 210 and leaves a gap of 10.
    CalculerEncombrementSequence(tout);
    const double decalage = double(tout.Largeur) + 0.1 * double(tout.Largeur);
    for (PointSequence &p : tout.Points) {
        p.X = static_cast<float>(double(p.X) + decalage);
    }
    CalculerEncombrementSequence(tout);
    profils.push_back(std::move(tout));
    return profils;
}

void BornerBlocProjet(float &blocX, float &blocY, const TableMachine &table)
{
    // The block is only ever reduced. With a CourseX of 1000 and margins of 10 and 20 the limit is
    // 970: a width of 1200 becomes 970, while 500 stays. The height has no origin margin to
    // subtract.
    const float limiteX = float(table.CourseX) - table.MargeFilBloc - table.MargeOrigineBloc;
    const float limiteY = float(table.CourseY) - table.MargeFilBloc;
    if (limiteX < blocX) {
        blocX = limiteX;
    }
    if (limiteY < blocY) {
        blocY = limiteY;
    }
}

bool EcritureProjet(const QString &chemin, const std::vector<Sequence> &chaine, float blocX,
                    float blocY, int16_t typeEntree, int16_t typeSortie)
{
    // Taken before any writing, so that it marks the start of this save when it is handed to the
    // clean-up at the end.
    const QDateTime debut = QDateTime::currentDateTimeUtc();
    // A value the reader would refuse must not replace a file that can be opened.
    if (!std::isfinite(blocX) || !std::isfinite(blocY)) {
        return false;
    }
    int32_t nombre = 0;
    for (const Sequence &s : chaine) {
        for (const PointSequence &p : s.Points) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
                return false;
            }
        }
        // Counts the profiles that will really be written. For three profiles with the second
        // empty, NombreSequences is 2 and the sections are Sequence1 and Sequence2, which is what
        // the reader expects.
        nombre += s.Points.empty() ? 0 : 1;
    }

    platform::ProfileBatch lot(chemin, platform::ProfileBatch::Start::Empty);
    // ok is carried through each later write: after the first failure the && chains and the loop
    // condition skip the rest, and commit is not reached.
    bool ok = lot.write(kParametresSequences, kNombreSequences, QString::number(nombre));
    int32_t i = 0;
    QString valeur;
    for (const Sequence &s : chaine) {
        if (s.Points.empty()) {
            continue;
        }
        // i advances only for profiles that are written, so the section numbers have no holes.
        const QString section = SectionSequence(++i);
        ok = ok && lot.write(section, kNombrePoints, QString::number(s.NbPoints()));
        for (std::size_t j = 0; ok && j < s.Points.size(); ++j) {
            const PointSequence &p = s.Points[j];
            valeur = Reel(p.X);
            valeur += u':';
            valeur += Reel(p.Y);
            valeur += u':';
            valeur += QString::number(p.CodeBord);
            ok = lot.write(section, QString::number(j + 1), valeur);
        }
    }
    ok = ok && lot.write(kBloc, kBlocX, Reel(blocX)) && lot.write(kBloc, kBlocY, Reel(blocY));
    // Both styles are always written, 0 when no option is selected, so the file can be reopened.
    const auto style = [](int16_t k) { return QString::number(k >= 0 && k <= 2 ? k : 0); };
    ok = ok && lot.write(kDecoupe, kTypeEntree, style(typeEntree)) &&
         lot.write(kDecoupe, kTypeSortie, style(typeSortie));
    // The old file is replaced by the commit, so each failure before it leaves that file
    // untouched. Leftovers are removed only after the new file is in place.
    if (!ok || !lot.commit()) {
        return false;
    }
    // An earlier save of this project killed before its rename left its temporary beside it.
    platform::removeSaveLeftovers(chemin, debut);
    return true;
}

std::vector<PointFichier> TableauExportDxf(const std::vector<Sequence> &chaine)
{
    return AplatirEnPointsFichier(chaine);
}

int ExporterChaineDxf(const QString &chemin, const std::vector<Sequence> &chaine)
{
    // The same number serves as the return value and as the message shown; 0 means neither error
    // occurred.
    int message = 0;
    if (chaine.empty()) {
        message = 53;
    } else {
        const std::optional<int32_t> r =
            AppelerEcrireFichier(TableauExportDxf(chaine), chemin, QString());
        // A missing result is tested before the code is read, and both cases give message 54.
        if (!r || *r != MORDRIX_OK) {
            message = 54;
        }
    }
    // The box is shown here, so a caller that gets a non-zero result need not report it again.
    if (message != 0) {
        AfficherMessageCritique(message);
    }
    return message;
}
