// HPGL plotter files: PU/PD/PA/PR commands with integer plotter units (40 per mm).
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_texte.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace mordrix {

int32_t LireFichierHPGL(std::string_view texte, PuitsPoints &puits, const LimitesLecture &limites)
{
    // A zero byte ends the text.
    if (const void *nul = texte.empty() ? nullptr : std::memchr(texte.data(), '\0', texte.size())) {
        texte = texte.substr(0, static_cast<size_t>(static_cast<const char *>(nul) - texte.data()));
    }
    BudgetPoints budget(limites.Points);
    bool plumeBaissee = true; // coordinates before any PU/PD are drawn from (0, 0)
    bool relatif = false;
    double x = 0.0, y = 0.0; // current position, mm
    double xAvant = 0.0;     // x before the pair being read
    bool attenteX = true;    // the next number is an x
    bool apresP = false;     // a "P" was just seen: the command letter follows
    bool listeOuverte = false;
    int32_t sequence = 0;
    bool pointLu = false;
    double dernierX = 0.0, dernierY = 0.0;
    int32_t dernierSequence = 0;

    auto ajouter = [&](double px, double py) {
        dernierX = px;
        dernierY = py;
        dernierSequence = sequence;
        pointLu = true;
        puits.Point(px, py, sequence);
    };

    size_t i = 0;
    while (i < texte.size()) {
        const char c = texte[i];
        if (c == ' ' || c == '\t' || c == ',') {
            ++i;
            continue;
        }
        if (listeOuverte) {
            int32_t entier = 0;
            const size_t lu = LireEntier(texte.substr(i), entier, false);
            if (lu) {
                i += lu;
                const double valeur = entier / 40.0;
                if (attenteX) {
                    xAvant = x;
                    x = relatif ? x + valeur : valeur;
                    attenteX = false;
                    continue;
                }
                const double yAvant = y;
                y = relatif ? y + valeur : valeur;
                attenteX = true;
                if (plumeBaissee) {
                    if (!budget.Prendre(2)) {
                        return kErreurMemoire;
                    }
                    // The move starts at the last point only when that point is in this
                    // profile: after a pen-up the new profile needs its own start.
                    if (!pointLu || dernierSequence != sequence ||
                        !(std::fabs(dernierX - xAvant) < 0.0001 &&
                          std::fabs(dernierY - yAvant) < 0.0001)) {
                        ajouter(xAvant, yAvant);
                    }
                    ajouter(x, y);
                } else if (sequence < INT32_MAX) {
                    ++sequence;
                }
                continue;
            }
            listeOuverte = false;
        }
        if (c == 'P') {
            apresP = true;
            attenteX = true;
        } else if (apresP && (c == 'A' || c == 'R' || c == 'U' || c == 'D')) {
            if (c == 'A') {
                relatif = false;
            } else if (c == 'R') {
                relatif = true;
            } else {
                plumeBaissee = c == 'D';
            }
            apresP = false;
            listeOuverte = true;
        } else {
            apresP = false;
        }
        ++i;
    }
    return pointLu ? kLecturePoints : kLectureVide;
}

} // namespace mordrix
