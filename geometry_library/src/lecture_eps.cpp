// Encapsulated PostScript: straight paths only (moveto, lineto, rlineto, closepath) under one
// level of translate/scale, in PostScript points (1/72 inch) turned into mm.
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_texte.h"

#include <cstdint>
#include <vector>

namespace mordrix {

namespace {

// One inch is 25.4 mm and 72 points, so a coordinate of 144 becomes 50.8 mm.
constexpr double kPointEnMm = 25.4 / 72.0;

struct PointEPS
{
    // X and Y are already in mm with the transformation applied; `Chemin` is the path number that
    // tells one outline from the next.
    double X, Y;
    int32_t Chemin;
};

// Keeps the points of the last path back, since a file marked "slicer" drops its last path.
class FileChemins
{
public:
    explicit FileChemins(PuitsPoints &puits) : puits_(puits) {}
    void Ajouter(const PointEPS &p)
    {
        // A new path number proves the held path is not the last, so it can go to `puits_`.
        // `attente_` therefore holds points of one path at most.
        if (!attente_.empty() && attente_.back().Chemin != p.Chemin) {
            Vider();
        }
        attente_.push_back(p);
        dernier_ = p;
        existe_ = true;
        ++total_;
    }
    void Vider()
    {
        for (const PointEPS &p : attente_) {
            puits_.Point(p.X, p.Y, p.Chemin);
        }
        attente_.clear();
    }
    // Must run before the final `Vider`, as only points still held can be taken back. They leave
    // the total too, so a file whose sole path is dropped counts as empty.
    void AbandonnerDernierChemin()
    {
        total_ -= static_cast<int64_t>(attente_.size());
        attente_.clear();
    }
    bool Existe() const { return existe_; }
    // Outlives `Vider`, so the point may belong to an earlier path: compare its `Chemin` before
    // drawing from it.
    const PointEPS &Dernier() const { return dernier_; }
    int64_t Total() const { return total_; }

private:
    PuitsPoints &puits_;
    std::vector<PointEPS> attente_;
    PointEPS dernier_{0.0, 0.0, 0};
    bool existe_ = false;
    int64_t total_ = 0;
};

// The scale applies first, then the translation, which is stored in mm and is not itself scaled.
struct Transformation
{
    double Sx = 1.0, Sy = 1.0, Tx = 0.0, Ty = 0.0;
};

} // namespace

int32_t LireFichierEPS(std::string_view texte, PuitsPoints &puits, const LimitesLecture &limites)
{
    CurseurLignes curseur(texte);
    Ligne ligne;
    if (!curseur.Lire(ligne) || ligne.Contenu.substr(0, 11) != "%!PS-Adobe-") {
        return kLectureVide;
    }
    BudgetPoints budget(limites.Points);
    FileChemins liste(puits);
    Transformation courante, sauvee;
    int32_t chemin = 0;
    bool ferme = true;
    bool departExiste = false;
    PointEPS depart{0.0, 0.0, 0};
    bool sauterCouleur = false;
    bool slicer = false;
    double operandes[10] = {};
    // Lives outside the line loop, so operands may be split from their operator by a line break.
    int nombres = 0;

    auto cheminSuivant = [&]() {
        // Stops at the maximum, since overflowing a signed integer is undefined.
        if (chemin < INT32_MAX) {
            ++chemin;
        }
    };

    while (curseur.Lire(ligne)) {
        const std::string_view s = ligne.Contenu;
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) {
                ++i;
            }
            const size_t debut = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') {
                ++i;
            }
            // Only blanks were left on the line.
            if (i == debut) {
                break;
            }
            const std::string_view jeton = s.substr(debut, i - debut);
            double valeur = 0.0;
            if (LireNombre(jeton, valeur)) {
                // Numbers past the tenth are counted but not stored, which keeps writes inside the
                // array.
                if (nombres < 10) {
                    operandes[nombres] = valeur;
                }
                if (nombres < INT32_MAX) {
                    ++nombres;
                }
                continue;
            }
            const double x1 = operandes[0], x2 = operandes[1];
            if (EgalSansCasse(jeton, "newpath")) {
                cheminSuivant();
                ferme = true;
            } else if (EgalSansCasse(jeton, "closepath")) {
                // After a skipped `moveto`, `depart` is still a point of an older path; the number
                // test keeps it from closing this one.
                if (!ferme && departExiste && depart.Chemin == chemin && !sauterCouleur) {
                    if (!budget.Prendre(1)) {
                        return kErreurMemoire;
                    }
                    liste.Ajouter({depart.X, depart.Y, chemin});
                }
                // A fresh number makes any `lineto` before the next `moveto` fail its path test
                // and be ignored.
                cheminSuivant();
                ferme = true;
            } else if (EgalSansCasse(jeton, "moveto")) {
                cheminSuivant();
                if (!sauterCouleur) {
                    if (!budget.Prendre(1)) {
                        return kErreurMemoire;
                    }
                    // With Sx = 2 and Tx = 10, an x of 72 gives 25.4 * 2 + 10 = 60.8 mm.
                    liste.Ajouter({x1 * kPointEnMm * courante.Sx + courante.Tx,
                                   x2 * kPointEnMm * courante.Sy + courante.Ty, chemin});
                }
                departExiste = liste.Existe();
                depart = liste.Dernier();
                ferme = false;
            } else if (EgalSansCasse(jeton, "lineto") || EgalSansCasse(jeton, "rlineto")) {
                if (liste.Existe() && liste.Dernier().Chemin == chemin && !sauterCouleur) {
                    if (!budget.Prendre(1)) {
                        return kErreurMemoire;
                    }
                    // The length tells the two operators apart: `lineto` has 6 letters, `rlineto`
                    // 7.
                    if (jeton.size() == 6) {
                        liste.Ajouter({x1 * kPointEnMm * courante.Sx + courante.Tx,
                                       x2 * kPointEnMm * courante.Sy + courante.Ty, chemin});
                    } else {
                        const PointEPS dernier = liste.Dernier();
                        // The translation is left out because the previous point already includes
                        // it.
                        liste.Ajouter({dernier.X + x1 * kPointEnMm * courante.Sx,
                                       dernier.Y + x2 * kPointEnMm * courante.Sy, chemin});
                    }
                }
            } else if (EgalSansCasse(jeton, "translate")) {
                courante.Tx = x1 * kPointEnMm;
                courante.Ty = x2 * kPointEnMm;
            } else if (EgalSansCasse(jeton, "scale")) {
                courante.Sx = x1;
                courante.Sy = x2;
            } else if (EgalSansCasse(jeton, "gsave")) {
                sauvee = courante;
            } else if (EgalSansCasse(jeton, "grestore")) {
                // Without an earlier `gsave` this returns to the identity. Path and colour state
                // are untouched.
                courante = sauvee;
            } else if (EgalSansCasse(jeton, "setrgbcolor")) {
                // Pure red paths are a slicer's construction lines: not cut.
                sauterCouleur =
                    slicer && operandes[0] == 1.0 && operandes[1] == 0.0 && operandes[2] == 0.0;
            } else if (EgalSansCasse(jeton, "slicer")) {
                slicer = true;
            }
            // Any word that is not a number, known or not, ends the operand list.
            nombres = 0;
        }
    }
    if (slicer) {
        liste.AbandonnerDernierChemin();
    }
    liste.Vider();
    return liste.Total() > 0 ? kLecturePoints : kLectureVide;
}

} // namespace mordrix
