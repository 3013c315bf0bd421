// Airfoil coordinate files: an optional name line, then one "x y" pair per line, all points one
// profile in file order.
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_texte.h"

#include <cstring>

namespace mordrix {

int32_t LireFichierDat(std::string_view texte, char *nom, PuitsPoints &puits,
                       const LimitesLecture &limites)
{
    BudgetPoints budget(limites.Points);
    CurseurLignes curseur(texte);
    Ligne ligne;
    // The name comes from the first line that starts with no number, unless a point came first.
    bool nomAttendu = NomVierge(nom);
    bool pointLu = false;
    while (curseur.Lire(ligne)) {
        const std::string_view s = ligne.Contenu;
        double x = 0.0;
        const size_t finX = LireNombreApresBlancs(s, x);
        if (!finX) {
            if (nomAttendu) {
                std::string_view texteNom = ligne.Contenu;
                const size_t fin = texteNom.find_first_of("\r\n");
                if (fin != std::string_view::npos) {
                    texteNom = texteNom.substr(0, fin);
                }
                // At most 254 characters, no terminating zero: the rest keeps its spaces.
                const size_t n =
                    texteNom.size() < kLongueurNom ? texteNom.size() : kLongueurNom - 1;
                std::memcpy(nom, texteNom.data(), n);
                nomAttendu = false;
            }
            continue;
        }
        double y = 0.0;
        if (!LireNombreApresBlancs(s.substr(finX), y)) {
            continue;
        }
        if (!budget.Prendre(1)) {
            return kErreurMemoire;
        }
        puits.Point(x, y, 0);
        pointLu = true;
        nomAttendu = false;
    }
    return pointLu ? kLecturePoints : kLectureVide;
}

} // namespace mordrix
