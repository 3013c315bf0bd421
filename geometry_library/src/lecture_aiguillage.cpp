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
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Largest coordinate kept, mm: once the drawing is moved to start at 0, every coordinate up to
// it still fits the 32-bit floats of the caller's records.
constexpr double kCoordonneeMax = std::numeric_limits<float>::max() / 2;

// Keeps the points it receives, in order, until the reading is over. A point that is not finite
// or beyond kCoordonneeMax (a curve of absurd size, a number out of any drawing's range) is left
// out: it has no place on a foam block, and the records could only hold it as infinity.
// The points wait in compact records, not in list nodes twice their size: a large file's text
// and its points are then held together in far less memory.
class PuitsBlocs : public mordrix::PuitsPoints
{
public:
    void Point(double x, double y, int32_t sequence) override
    {
        if (!(std::fabs(x) <= kCoordonneeMax && std::fabs(y) <= kCoordonneeMax)) {
            return;
        }
        points_.Ajouter(x, y, sequence);
    }

    bool Vide() const { return points_.Vide(); }
    PointsEnAttente &Points() { return points_; }

    // Appends the points kept to the end of `chaine` (empty), handing each block over to the
    // points as soon as it is moved: they land on the same pages.
    void Verser(ChainePoints &chaine)
    {
        NoeudPoint *queue = nullptr;
        points_.Vider([&](const PointEnAttente &p, int32_t identifiant) {
            InsererNoeudPoint(&queue, p.X, p.Y, identifiant, 0);
            if (chaine.tete == nullptr) {
                chaine.tete = queue;
            }
        });
    }

private:
    PointsEnAttente points_;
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

} // namespace

FormatDessin FormatDuChemin(std::string_view chemin)
{
    const size_t point = chemin.rfind('.');
    if (point == std::string_view::npos) {
        return FormatDessin::Inconnu;
    }
    const std::string_view extension = chemin.substr(point);
    struct Entree
    {
        std::string_view Extension;
        FormatDessin Type;
    };
    using Format = FormatDessin;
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
    return FormatDessin::Inconnu;
}

int32_t LireTexteDessin(mordrix::TexteFichier &texte, FormatDessin format, MxSafeArray *tableau,
                        FamilleEnregistrement famille, EtenduePoints &boite, char *nom,
                        const mordrix::LimitesLecture &limites)
{
    using Format = FormatDessin;
    PuitsBlocs puits;
    int32_t lu = mordrix::kLectureVide;
    switch (format) {
    case Format::Dat:
        lu = mordrix::LireFichierDat(texte, nom, puits, limites);
        break;
    case Format::Dxf:
        lu = mordrix::LireFichierDXF(texte, nom, puits, limites);
        break;
    case Format::Hpgl:
        lu = mordrix::LireFichierHPGL(texte, puits, limites);
        break;
    case Format::Percage:
        lu = mordrix::LireFichierPercage(texte, puits, limites);
        break;
    case Format::Eps:
        lu = mordrix::LireFichierEPS(texte, puits, limites);
        break;
    case Format::Svg:
        return MORDRIX_ERR_SVG;
    case Format::Inconnu:
        return MORDRIX_ERR_EXTENSION;
    }
    if (lu < 0) {
        return lu;
    }
    if (lu == mordrix::kLectureVide || puits.Vide()) {
        return MORDRIX_ERR_RIEN_LU;
    }
    // The text is no longer needed: give its memory back before the lists grow.
    mordrix::TexteFichier().swap(texte);
    if (format == Format::Dat) {
        ChainePoints chaine;
        puits.Verser(chaine);
        return SortirPointsLus(chaine, tableau, famille, &boite);
    }
    DessinCompact dessin;
    OrganiserEnAttente(puits.Points(), dessin);
    return SortirDessinCompact(dessin, tableau, famille, &boite);
}

int32_t LireDessin(MxSafeArray *tableau, FamilleEnregistrement famille, const char *chemin,
                   float *x0, float *largeur, float *y0, float *hauteur, char *nom)
{
    const FormatDessin format = FormatDuChemin(chemin);
    if (format == FormatDessin::Svg) {
        return MORDRIX_ERR_SVG;
    }
    if (format == FormatDessin::Inconnu) {
        return MORDRIX_ERR_EXTENSION;
    }
    mordrix::TexteFichier texte;
    const int32_t charge = mordrix::ChargerFichier(chemin, texte);
    if (charge < 0) {
        return charge;
    }
    EtenduePoints boite;
    const int32_t nombre = LireTexteDessin(texte, format, tableau, famille, boite, nom);
    if (nombre < 0) {
        return nombre;
    }
    *x0 = 0.0f;
    *y0 = 0.0f;
    *largeur = static_cast<float>(boite.Xmax - boite.Xmin);
    *hauteur = static_cast<float>(boite.Ymax - boite.Ymin);
    return nombre;
}
