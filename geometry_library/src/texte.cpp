// Text outlines: each character's outline, read from the glyph-outline layer in the native
// buffer layout, flattened into short straight pieces and placed along the base line; the whole
// text is then organised and written like a drawing file.
#include "geometry_library/src/texte.h"
#include "geometry_library/src/interface.h"
#include "geometry_library/src/lecture_sortie.h"
#include "geometry_library/src/listes.h"
#include "geometry_library/src/organisation.h"
#include "geometry_library/src/tableau.h"

#include "platform/glyph/glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Cell height of the font, in the outline's units.
constexpr int HauteurPolice = 57;

struct PointFixe
{
    double x, y;
};

// A 16.16 fixed-point pair of the outline buffer.
PointFixe LirePoint(const unsigned char *p)
{
    int32_t x, y;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, p + 4, 4);
    return {x / 65536.0, y / 65536.0};
}

uint32_t Lire32(const unsigned char *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t Lire16(const unsigned char *p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A pen position stored in the metrics record: cut to whole units towards zero.
int32_t Tronquer(double v)
{
    if (!(std::fabs(v) < 2e9))
        return std::isnan(v) ? 0 : (v < 0 ? -2'000'000'000 : 2'000'000'000);
    return static_cast<int32_t>(v);
}

// One character: its polygons appended at the pen position that the previous character left in
// the metrics record. Returns 1 when the list holds points afterwards, 0 when it is still empty,
// or MORDRIX_ERR_TAILLE_CONTOUR, _MEMOIRE_CONTOUR, _LECTURE_CONTOUR, _TYPE_CONTOUR.
int32_t ContourCaractere(glyph::OutlineFont &police, glyph::GlyphMetrics &metriques,
                         ListeContours &liste, char32_t code, double espacement)
{
    const double px = metriques.cellIncX * espacement + metriques.originX;
    const double py = metriques.cellIncY * espacement + metriques.originY;

    const long taille = police.outline(code, metriques, nullptr, 0);
    if (taille < 0)
        return MORDRIX_ERR_TAILLE_CONTOUR;
    std::vector<unsigned char> tampon;
    try {
        tampon.resize(static_cast<std::size_t>(taille));
    } catch (const std::bad_alloc &) {
        return MORDRIX_ERR_MEMOIRE_CONTOUR;
    }
    if (taille > 0 && police.outline(code, metriques, tampon.data(), tampon.size()) != taille)
        return MORDRIX_ERR_LECTURE_CONTOUR;

    const int32_t statut = AjouterPolygones(tampon.data(), tampon.size(), px, py, liste);
    if (statut < 0)
        return statut;
    if (liste.Vide())
        return 0;
    metriques.originX = Tronquer(px);
    metriques.originY = Tronquer(py);
    return 1;
}

int32_t OutlinerTexte(MxSafeArray **points, const char *const *texte, const char *const *police,
                      const float *espacement, const int32_t *style, FamilleEnregistrement famille)
{
    MxSafeArray *tableau =
        TableauVerifie(points, famille == FamilleEnregistrement::Fichier ? sizeof(PointFichier)
                                                                         : sizeof(PointSeq));
    if (tableau == nullptr || espacement == nullptr || style == nullptr)
        return MORDRIX_ERR_ACCES_TABLEAU;
    if (texte == nullptr || *texte == nullptr || **texte == '\0')
        return MORDRIX_ERR_RIEN_LU;
    const unsigned bits = static_cast<unsigned>(*style) & 0xFF;
    std::unique_ptr<glyph::OutlineFont> face =
        glyph::OutlineFont::open(police != nullptr && *police != nullptr ? *police : "",
                                 HauteurPolice, (bits & 1) != 0, (bits & 2) != 0);
    if (face == nullptr)
        return MORDRIX_ERR_TAILLE_CONTOUR;

    ChainePoints chaine;
    ListeContours liste(chaine);
    glyph::GlyphMetrics metriques;
    for (char32_t code : glyph::decodeText(*texte)) {
        const int32_t r = ContourCaractere(*face, metriques, liste, code, *espacement);
        if (r < 0)
            return r;
    }
    if (chaine.tete == nullptr)
        return MORDRIX_ERR_RIEN_LU;
    OrganiserSequences(&chaine.tete);
    return SortirPointsLus(chaine, tableau, famille, nullptr);
}

} // namespace

int32_t AjouterPolygones(const unsigned char *o, std::size_t fin, double px, double py,
                         ListeContours &liste)
{
    for (std::size_t polygone = 0; fin >= 16 && polygone + 16 <= fin;) {
        const uint32_t octets = Lire32(o + polygone);
        if (Lire32(o + polygone + 4) != glyph::PolygonType || octets < 16)
            return MORDRIX_ERR_TYPE_CONTOUR;
        const std::size_t finPolygone = std::min<std::size_t>(polygone + octets, fin);
        const int32_t sequence = liste.SequenceSuivante();
        const PointFixe depart = LirePoint(o + polygone + 8);
        liste.Ajouter(depart.x + px, depart.y + py, sequence);
        for (std::size_t courbe = polygone + 16; courbe + 12 <= finPolygone;) {
            const uint16_t type = Lire16(o + courbe);
            std::size_t nombre = Lire16(o + courbe + 2);
            // Never read past the polygon, whatever the record claims.
            nombre = std::min(nombre, (finPolygone - courbe - 4) / 8);
            std::vector<PointFixe> p(nombre);
            for (std::size_t i = 0; i < nombre; ++i) {
                p[i] = LirePoint(o + courbe + 4 + 8 * i);
                p[i].x += px;
                p[i].y += py;
            }
            if (type == glyph::CurveLine) {
                for (const PointFixe &q : p)
                    liste.Ajouter(q.x, q.y, sequence);
            } else if (type == glyph::CurveQuadratic && nombre >= 2) {
                // Between two control points the curve passes through their midpoint.
                for (std::size_t i = 0; i + 1 < nombre; ++i) {
                    const PointFixe a{liste.DernierX(), liste.DernierY()};
                    const PointFixe b = p[i];
                    const PointFixe c = i + 2 == nombre ? p[i + 1]
                                                        : PointFixe{(p[i].x + p[i + 1].x) / 2,
                                                                    (p[i].y + p[i + 1].y) / 2};
                    for (int j = 0; j <= 10; ++j) {
                        const double t = j / 10.0, u = 1 - t;
                        liste.Ajouter(u * u * a.x + 2 * t * u * b.x + t * t * c.x,
                                      u * u * a.y + 2 * t * u * b.y + t * t * c.y, sequence);
                    }
                }
            } else if (type == glyph::CurveCubic) {
                // Faces with cubic outlines only: each (control, control, end) piece is
                // flattened into 11 points like a quadratic one, instead of being dropped.
                for (std::size_t i = 0; i + 3 <= nombre; i += 3) {
                    const PointFixe a{liste.DernierX(), liste.DernierY()};
                    const PointFixe b = p[i], c = p[i + 1], d = p[i + 2];
                    for (int j = 0; j <= 10; ++j) {
                        const double t = j / 10.0, u = 1 - t;
                        const double k0 = u * u * u, k1 = 3 * t * u * u, k2 = 3 * t * t * u,
                                     k3 = t * t * t;
                        liste.Ajouter(k0 * a.x + k1 * b.x + k2 * c.x + k3 * d.x,
                                      k0 * a.y + k1 * b.y + k2 * c.y + k3 * d.y, sequence);
                    }
                }
            }
            courbe += 4 + 8 * static_cast<std::size_t>(Lire16(o + courbe + 2));
        }
        liste.Ajouter(depart.x + px, depart.y + py, sequence);
        polygone += octets;
    }
    return 0;
}

extern "C" {

int32_t Texte(MxSafeArray **points, const char *const *texte, const char *const *police,
              float *espacement, int32_t *style)
{
    return ProtegerExport<int32_t>([&] {
        return OutlinerTexte(points, texte, police, espacement, style,
                             FamilleEnregistrement::Fichier);
    });
}

int32_t Txt2Seq(MxSafeArray **points, const char *const *texte, const char *const *police,
                float *espacement, int32_t *style)
{
    return ProtegerExport<int32_t>([&] {
        return OutlinerTexte(points, texte, police, espacement, style, FamilleEnregistrement::Seq);
    });
}

} // extern "C"
