// Excellon drill files: one hole per "X…Y…" line, each hole a profile of one point, then put in
// an order that keeps the moves between holes short.
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_texte.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace mordrix {

namespace {

struct Trou
{
    double X, Y;
    int32_t Numero;
};

// Nearest-neighbour walk from the first hole: holes closer than 0.1 mm to the current one are
// dropped; among holes about as near as the best (within 0.1 mm), a horizontal neighbour wins.
void OrdonnerTrous(std::vector<Trou> &trous)
{
    for (size_t c = 0; c < trous.size(); ++c) {
        double meilleure = 9e99;
        size_t meilleur = SIZE_MAX;
        size_t k = c + 1;
        while (k < trous.size()) {
            const double dx = trous[k].X - trous[c].X;
            const double dy = trous[k].Y - trous[c].Y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.1) {
                // The best so far stands before k: erasing k does not move it.
                trous.erase(trous.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if ((std::fabs(meilleure - d) < 0.1 && std::fabs(dy) < std::fabs(dx)) ||
                d < meilleure) {
                meilleure = d;
                meilleur = k;
            }
            ++k;
        }
        if (meilleur != SIZE_MAX && meilleur != c + 1) {
            const Trou suivant = trous[meilleur];
            trous.erase(trous.begin() + static_cast<std::ptrdiff_t>(meilleur));
            trous.insert(trous.begin() + static_cast<std::ptrdiff_t>(c + 1), suivant);
        }
    }
}

} // namespace

int32_t LireFichierPercage(std::string_view texte, PuitsPoints &puits,
                           const LimitesLecture &limites)
{
    // Units in mm per unit of the file's numbers, held in single precision as the format's
    // readers always have: inch with four decimals by default.
    constexpr float kPouce = 0.00254f;
    constexpr float kMetrique = 0.001f;
    float unite = kPouce;
    bool premierTrou = true;
    int32_t numero = 0;
    std::vector<Trou> trous;
    BudgetPoints budget(limites.Points);

    CurseurLignes curseur(texte);
    Ligne ligne;
    while (curseur.Lire(ligne)) {
        const std::string_view s = ligne.Contenu;
        if (EgalSansCasse(s, "M71") || CommenceSansCasse(s, "METRIC")) {
            unite = kMetrique;
        } else if (EgalSansCasse(s, "M72") || CommenceSansCasse(s, "INCH")) {
            unite = kPouce;
        }
        if (s.empty() || s[0] != 'X') {
            continue;
        }
        if (premierTrou) {
            premierTrou = false;
            if (s.find('.') != std::string_view::npos) {
                if (unite == kMetrique) {
                    unite = 1.0f;
                } else if (unite == kPouce) {
                    unite = 25.4f;
                }
            } else if (const size_t y = s.find('Y'); y != std::string_view::npos) {
                size_t entre = y - 1;
                if (s.size() > 1 && (s[1] == '+' || s[1] == '-') && entre > 0) {
                    --entre;
                }
                if (entre == 6) {
                    unite = unite / 10.0f;
                }
            }
        }
        double x = 0.0;
        const size_t finX = LireNombreApresBlancs(s.substr(1), x);
        if (!finX || 1 + finX >= s.size() || s[1 + finX] != 'Y') {
            continue;
        }
        double y = 0.0;
        if (!LireNombreApresBlancs(s.substr(2 + finX), y)) {
            continue;
        }
        if (!budget.Prendre(1)) {
            return kErreurMemoire;
        }
        trous.push_back({x * static_cast<double>(unite), y * static_cast<double>(unite),
                         numero < INT32_MAX ? ++numero : numero});
    }
    if (trous.empty()) {
        return kLectureVide;
    }
    OrdonnerTrous(trous);
    for (const Trou &trou : trous) {
        puits.Point(trou.X, trou.Y, trou.Numero);
    }
    return kLecturePoints;
}

} // namespace mordrix
