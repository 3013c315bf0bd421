// Reading a drawing file: the reader is chosen by the file's extension, its points go into one
// flat chain (each point with its sequence), the chain is put in cutting order (airfoil
// coordinate files excepted: they keep the file's order) and handed to the caller.
#include "geometry_library/src/interface.h"
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_sortie.h"
#include "geometry_library/src/listes.h"
#include "geometry_library/src/organisation.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Appends the points it receives at the end of a flat chain. A point that is not finite (a
// curve of absurd size) is left out: it has no place on a foam block.
class PuitsChaine : public mordrix::PuitsPoints
{
public:
    explicit PuitsChaine(ChainePoints &chaine) : chaine_(chaine) {}
    void Point(double x, double y, int32_t sequence) override
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return;
        }
        InsererNoeudPoint(&queue_, x, y, sequence, 0);
        if (chaine_.tete == nullptr) {
            chaine_.tete = queue_;
        }
    }

private:
    ChainePoints &chaine_;
    NoeudPoint *queue_ = nullptr;
};

enum class Format
{
    Dat,
    Dxf,
    Hpgl,
    Percage,
    Eps,
    Svg,
    Inconnu
};

bool FinitPar(std::string_view extension, std::string_view attendue)
{
    if (extension.size() != attendue.size()) {
        return false;
    }
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != attendue[i]) {
            return false;
        }
    }
    return true;
}

// The extension is the path from its last "." on, compared without regard to case.
Format FormatDuChemin(std::string_view chemin)
{
    const size_t point = chemin.rfind('.');
    if (point == std::string_view::npos) {
        return Format::Inconnu;
    }
    const std::string_view extension = chemin.substr(point);
    struct Entree
    {
        std::string_view Extension;
        Format Type;
    };
    static constexpr Entree kFormats[] = {
        {".dat", Format::Dat},     {".dxf", Format::Dxf},   {".plt", Format::Hpgl},
        {".prn", Format::Hpgl},    {".hpgl", Format::Hpgl}, {".drd", Format::Percage},
        {".drl", Format::Percage}, {".eps", Format::Eps},   {".svg", Format::Svg},
    };
    for (const Entree &e : kFormats) {
        if (FinitPar(extension, e.Extension)) {
            return e.Type;
        }
    }
    return Format::Inconnu;
}

} // namespace

int32_t LireDessin(MxSafeArray *tableau, FamilleEnregistrement famille, const char *chemin,
                   float *x0, float *largeur, float *y0, float *hauteur, char *nom)
{
    const Format format = FormatDuChemin(chemin);
    if (format == Format::Svg) {
        return MORDRIX_ERR_SVG;
    }
    if (format == Format::Inconnu) {
        return MORDRIX_ERR_EXTENSION;
    }
    std::string texte;
    const int32_t charge = mordrix::ChargerFichier(chemin, texte);
    if (charge < 0) {
        return charge;
    }
    ChainePoints chaine;
    PuitsChaine puits(chaine);
    int32_t lu = mordrix::kLectureVide;
    switch (format) {
    case Format::Dat:
        lu = mordrix::LireFichierDat(texte, nom, puits);
        break;
    case Format::Dxf:
        lu = mordrix::LireFichierDXF(texte, nom, puits);
        break;
    case Format::Hpgl:
        lu = mordrix::LireFichierHPGL(texte, puits);
        break;
    case Format::Percage:
        lu = mordrix::LireFichierPercage(texte, puits);
        break;
    case Format::Eps:
        lu = mordrix::LireFichierEPS(texte, puits);
        break;
    default:
        break;
    }
    if (lu < 0) {
        return lu;
    }
    if (lu == mordrix::kLectureVide || chaine.tete == nullptr) {
        return MORDRIX_ERR_RIEN_LU;
    }
    // The text is no longer needed: give its memory back before the lists grow.
    std::string().swap(texte);
    if (format != Format::Dat) {
        OrganiserSequences(&chaine.tete);
    }
    EtenduePoints boite;
    const int32_t nombre = SortirPointsLus(chaine, tableau, famille, &boite);
    if (nombre < 0) {
        return nombre;
    }
    *x0 = 0.0f;
    *y0 = 0.0f;
    *largeur = static_cast<float>(boite.Xmax - boite.Xmin);
    *hauteur = static_cast<float>(boite.Ymax - boite.Ymin);
    return nombre;
}
