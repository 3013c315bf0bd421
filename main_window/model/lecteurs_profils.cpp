/*
 * Turns profile files, or a list of points already read, into profiles in mm with their boxes
 * computed. The three file readers take the whole file into memory, parse it, and return nothing
 * at all when it can't be read or a value they need is refused, so a caller doesn't get half a
 * drawing. Placement comes last because it works from the finished boxes: the text reader lines up
 * as many profiles as it finds, while the other two build exactly two, root then tip.
 * DecouperPointsEnSequences opens no file and cuts its list by the code of each point.
 */
#include "main_window/model/lecteurs_profils.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "main_window/model/lecture_texte.h"
#include "main_window/model/profils_source.h"
#include "platform/core/files.h"
#include "platform/core/profile_file.h"

#include <array>

namespace {

// One point from two number texts read the locale-proof way; empty when a value does not fit a
// 32-bit float.
std::optional<PointSequence> PointDeTextes(QStringView x, QStringView y)
{
    const std::optional<float> fx = CSng(TexteEnNombre(x));
    const std::optional<float> fy = CSng(TexteEnNombre(y));
    if (!fx || !fy) {
        return std::nullopt;
    }
    PointSequence p;
    p.X = *fx;
    p.Y = *fy;
    return p;
}

// "X:Y[:...]" split at its first two ":"; empty without a ":".
std::optional<PointSequence> PointDeValeur(QStringView valeur)
{
    // "12.5:3:7" gives X from "12.5" and Y from "3"; what follows the second colon is ignored.
    const qsizetype deuxPoints = valeur.indexOf(u':');
    if (deuxPoints < 0) {
        return std::nullopt;
    }
    QStringView y = valeur.sliced(deuxPoints + 1);
    const qsizetype fin = y.indexOf(u':');
    if (fin >= 0) {
        y = y.first(fin);
    }
    return PointDeTextes(valeur.first(deuxPoints), y);
}

// Takes the points by value so that callers can move their list in without copying it.
Sequence ProfilDePoints(std::vector<PointSequence> points)
{
    Sequence s;
    s.Points = std::move(points);
    CalculerEncombrementSequence(s);
    return s;
}

// The tip of a wing goes right of the root: its box starts one tenth of the root's width after
// the root's box, bottoms aligned. Each shift is rounded to a 32-bit float first, as the program
// has always placed it.
void PlacerSaumon(const Sequence &emplanture, Sequence &saumon)
{
    // Both boxes must be computed beforehand. With a root from 10 to 210 and a tip starting at 30,
    // the shifts are 20 and 220, so the tip starts at 30 - 20 + 220 = 230, which is 210 plus a
    // tenth of 200.
    const float decalageX = static_cast<float>(double(saumon.Xmin) - double(emplanture.Xmin));
    const float ecartX = static_cast<float>(1.1 * (double(emplanture.Xmax) - emplanture.Xmin));
    const float decalageY = static_cast<float>(double(saumon.Ymin) - double(emplanture.Ymin));
    for (PointSequence &p : saumon.Points) {
        p.X = p.X - decalageX + ecartX;
        p.Y = p.Y - decalageY;
    }
    CalculerEncombrementSequence(saumon);
}

bool MemeCode(const PointFichier &a, const PointFichier &b)
{
    return a.CodeSequence[0] == b.CodeSequence[0] && a.CodeSequence[1] == b.CodeSequence[1];
}

} // namespace

// Only the first character after the leading spaces decides, so "-abc" counts as numeric too; a
// blank line doesn't. The rest of the line is judged later by PointDeValeur.
bool EstLigneNumerique(QStringView ligne)
{
    qsizetype i = 0;
    while (i < ligne.size() && ligne[i] == u' ') {
        ++i;
    }
    if (i == ligne.size()) {
        return false;
    }
    const QChar c = ligne[i];
    return c == u'-' || c == u'+' || c == u'.' || (c >= u'0' && c <= u'9');
}

// Consumes the list: it is empty on return. A run of neighbouring points with the same code makes
// one profile, so codes A A B B give two profiles, while A B A gives one because its ends match.
std::vector<Sequence> DecouperPointsEnSequences(std::vector<PointFichier> &points)
{
    std::vector<Sequence> profils;
    if (!points.empty()) {
        // Same code first and last: the file is one path, whatever codes lie between.
        const bool unSeul = MemeCode(points.front(), points.back());
        std::size_t debut = 0;
        while (debut < points.size()) {
            // Starting one past debut puts at least one point in each profile and makes the loop
            // advance.
            std::size_t fin = debut + 1;
            if (unSeul) {
                fin = points.size();
            } else {
                // Each point is compared with the one before it, so a code that comes back later
                // opens a new profile instead of joining the earlier one.
                while (fin < points.size() && MemeCode(points[fin], points[fin - 1])) {
                    ++fin;
                }
            }
            Sequence s;
            s.Points.resize(fin - debut);
            for (std::size_t i = debut; i < fin; ++i) {
                s.Points[i - debut].X = points[i].X;
                s.Points[i - debut].Y = points[i].Y;
            }
            profils.push_back(std::move(s));
            debut = fin;
        }
        SimplifierProfilsSource(profils);
    }
    points.clear();
    return profils;
}

// A profile is a run of numeric lines; any other line, blank or text, ends it. A readable file
// without a numeric line gives an empty list, which differs from the empty result of a failure.
std::optional<std::vector<Sequence>> LireFichierTxt(const QString &chemin)
{
    QString texte;
    if (!platform::readTextFile(chemin, &texte)) {
        return std::nullopt;
    }
    texte.append(u'\n'); // the last line always ends
    std::vector<Sequence> profils;
    std::vector<PointSequence> courant;
    bool dansProfil = false;
    const QStringView tout(texte);
    qsizetype debut = 0;
    while (debut < tout.size()) {
        // The newline added above guarantees a match, so fin is never -1.
        const qsizetype fin = tout.indexOf(u'\n', debut);
        const QStringView ligne = tout.sliced(debut, fin - debut);
        debut = fin + 1;
        if (EstLigneNumerique(ligne)) {
            const std::optional<PointSequence> p = PointDeValeur(ligne);
            if (!p) {
                // A line that begins like a number but has no colon, or a value too large for a
                // float, rejects the whole file rather than dropping one point.
                return std::nullopt;
            }
            courant.push_back(*p);
            dansProfil = true;
        } else if (dansProfil) {
            profils.push_back(ProfilDePoints(std::move(courant)));
            // The list was moved from, so it is cleared to a known empty state before the next
            // profile fills it.
            courant.clear();
            dansProfil = false;
        }
    }
    // A file that ends on a numeric line has had no separator to close its last profile.
    if (dansProfil) {
        profils.push_back(ProfilDePoints(std::move(courant)));
    }
    // Side by side: each profile one tenth of the previous one's width to its right, every
    // bottom at the first profile's bottom.
    for (std::size_t i = 1; i < profils.size(); ++i) {
        const Sequence &avant = profils[i - 1];
        Sequence &s = profils[i];
        const double dx =
            double(avant.Xmax) - double(s.Xmin) + 0.1 * (double(avant.Xmax) - double(avant.Xmin));
        const double dy = double(avant.Ymin) - double(s.Ymin);
        for (PointSequence &p : s.Points) {
            p.X = static_cast<float>(double(p.X) + dx);
            p.Y = static_cast<float>(double(p.Y) + dy);
        }
        CalculerEncombrementSequence(s);
    }
    return profils;
}

std::optional<std::vector<Sequence>> LireFichierCpx(const QString &chemin)
{
    QByteArray octets;
    if (platform::readRegularFile(chemin, &octets) != platform::ReadResult::Ok) {
        return std::nullopt;
    }
    const platform::ProfileDocument document = platform::ProfileDocument::fromBytes(octets);
    std::vector<Sequence> profils;
    // The order matters: PlacerSaumon below takes index 0 as the root and index 1 as the tip. Both
    // sections are required, since failing on either one ends the reading.
    for (const char *section : {"Emplanture", "Saumon"}) {
        const QString nom = QString::fromLatin1(section);
        const std::optional<int32_t> n =
            CLng(NombreEnTete(document.value(nom, QStringLiteral("NombrePoints"), QString())));
        // The count announces how many points to read from the section, so one that is zero,
        // negative or not convertible rejects the file.
        if (!n || *n <= 0) {
            return std::nullopt;
        }
        // PointDeValeur is handed over as the parser, so the values of a section follow the same
        // "X:Y" form as the lines of the text format.
        std::optional<std::vector<PointSequence>> points =
            LirePointsSection(document, nom, *n, PointDeValeur);
        if (!points) {
            return std::nullopt;
        }
        profils.push_back(ProfilDePoints(std::move(*points)));
    }
    PlacerSaumon(profils[0], profils[1]);
    return profils;
}

// Reads elements such as "E1=10;20": the first character gives the side, a number follows it, then
// X and Y stand on either side of the semicolon. This one adds the point (10, 20) to the root.
std::optional<std::vector<Sequence>> LireFichierKqv(const QString &chemin)
{
    QString texte;
    if (!platform::readTextFile(chemin, &texte)) {
        return std::nullopt;
    }
    // One list per side (0 root, 1 tip), in file order.
    std::array<std::vector<PointSequence>, 2> cotes;
    bool unElement = false;
    const QStringView tout(texte);
    qsizetype debut = 0;
    // The bound is inclusive because the text may end right after a separator; the empty element
    // found there is skipped and debut then passes the end.
    while (debut <= tout.size()) {
        qsizetype fin = debut;
        // A comma separates elements just as a line end does, so it can't serve as a decimal mark
        // here. The pair "\r\n" merely yields one empty element between its two characters.
        while (fin < tout.size() && tout[fin] != u'\n' && tout[fin] != u'\r' && tout[fin] != u',') {
            ++fin;
        }
        QStringView element = tout.sliced(debut, fin - debut);
        debut = fin + 1;
        while (!element.isEmpty() && (element.front() == u' ' || element.front() == u'\t')) {
            element = element.sliced(1);
        }
        if (element.isEmpty()) {
            continue;
        }
        // Set before the form is checked, so a file with nothing but comments is still accepted
        // and ends up with two single-point profiles; only a blank file is refused.
        unElement = true;
        const qsizetype egal = element.indexOf(u'=');
        if (egal < 0 || element.startsWith(u"Commentaire")) {
            continue;
        }
        if (!NombreStrict(element.sliced(1, egal - 1))) {
            continue;
        }
        const qsizetype pointVirgule = element.indexOf(u';', egal + 1);
        // An element without a semicolon is passed over as not being a point, whereas one that has
        // it but holds a bad number fails the whole file below.
        if (pointVirgule < 0) {
            continue;
        }
        const std::optional<double> x =
            NombreStrict(element.sliced(egal + 1, pointVirgule - egal - 1));
        const std::optional<double> y = NombreStrict(element.sliced(pointVirgule + 1));
        const std::optional<float> fx = x ? CSng(*x) : std::nullopt;
        const std::optional<float> fy = y ? CSng(*y) : std::nullopt;
        if (!fx || !fy) {
            return std::nullopt;
        }
        PointSequence p;
        p.X = *fx;
        p.Y = *fy;
        // Any first character other than a capital E puts the point on the tip's side.
        cotes[element.front() == u'E' ? 0 : 1].push_back(p);
    }
    if (!unElement) {
        return std::nullopt;
    }
    std::vector<Sequence> profils;
    for (std::vector<PointSequence> &points : cotes) {
        if (points.empty()) {
            points.push_back(PointSequence{}); // a side without points is the point (0, 0)
        }
        profils.push_back(ProfilDePoints(std::move(points)));
    }
    PlacerSaumon(profils[0], profils[1]);
    return profils;
}
