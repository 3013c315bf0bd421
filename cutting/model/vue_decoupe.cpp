/*
 * Turns the machine, the block and the state of the cut preview into lists of drawing
 * instructions, and fits the scale they are shown in. The functions share no state: the boxes of
 * ConstruireSilhouetteMachine feed both the silhouette list and, through
 * CalculerEncombrementSilhouette, the scale, from which TaillePixelVue derives the pixel size the
 * block and preview lists need. The lists have to be replayed as silhouette, block, preview,
 * because the first one begins by clearing both layers. Radii and shifts are stored in mm, so a
 * new scale needs new lists.
 */
#include "cutting/model/vue_decoupe.h"

#include <algorithm>
#include <cmath>

namespace {

struct BoiteFixe
{
    float x1, y1, x2, y2;
    uint32_t fond;
};

constexpr uint32_t A = CouleurFondA;
constexpr uint32_t B = CouleurFondB;

// Built-in machines, drawn in this order (later boxes cover earlier ones).
constexpr BoiteFixe SilhouetteQuolV10[] = {
    {-50, -70, 6.8f, 291, A},   {-50, 291, 6.8f, 297, B},   {112, -57, 206, -6, A},
    {112, -57, 118, -6, B},     {200, -57, 206, -6, B},     {-56, -70, -50, 297, B},
    {6.8f, -70, 12.8f, 297, B}, {-69, -70, 216, -27, A},    {210, -64, 216, -27, B},
    {-69, -70, 226, -63, B},    {-64.6f, -7, 381.4f, 0, B},
};
constexpr BoiteFixe SilhouetteQuolV12[] = {
    {-50, -70, 6.8f, 291, A}, {-50, 291, 6.8f, 297, B},   {112, -57, 206, -12, A},
    {-56, -70, -50, 297, B},  {6.8f, -70, 12.8f, 297, B}, {-69, -70, 216, -19, A},
    {-69, -70, 226, -63, B},  {-64.6f, -7, 381.4f, 0, B}, {-64.6f, -14, 381.4f, -7, B},
};

template <std::size_t N> std::vector<SegmentSilhouette> Silhouette(const BoiteFixe (&boites)[N])
{
    std::vector<SegmentSilhouette> s;
    s.reserve(N);
    for (const BoiteFixe &b : boites) {
        s.push_back({b.x1, b.y1, b.x2, b.y2, true, CouleurContourMachine, b.fond});
    }
    return s;
}

// Common start of the other builders: a field they do not set keeps its InstructionVue default,
// which gives a solid outline 1 pixel wide without fill.
InstructionVue Instruction(TypeInstructionVue type, CoucheVue couche)
{
    InstructionVue i;
    i.Type = type;
    i.Couche = couche;
    return i;
}

InstructionVue Ligne(CoucheVue couche, PointXY a, PointXY b, uint32_t couleur, StyleLigneVue style)
{
    InstructionVue i = Instruction(TypeInstructionVue::Ligne, couche);
    i.Points = {a, b};
    i.Couleur = couleur;
    i.Style = style;
    return i;
}

InstructionVue Boite(CoucheVue couche, const SegmentSilhouette &s)
{
    InstructionVue i = Instruction(TypeInstructionVue::Boite, couche);
    i.Points = {{s.X1, s.Y1}, {s.X2, s.Y2}};
    i.Couleur = s.CouleurTrait;
    i.Rempli = s.Rempli;
    i.CouleurFond = s.CouleurFond;
    return i;
}

InstructionVue Cercle(CoucheVue couche, PointXY centre, float rayon, uint32_t couleur, bool rempli)
{
    InstructionVue i = Instruction(TypeInstructionVue::Cercle, couche);
    i.Points = {centre};
    i.Rayon = rayon;
    i.Couleur = couleur;
    i.Rempli = rempli;
    i.CouleurFond = couleur;
    return i;
}

// The path as one polyline, every point shifted by (d, d).
InstructionVue Polyligne(CoucheVue couche, const Sequence &s, float d, uint32_t couleur,
                         uint8_t epaisseur)
{
    InstructionVue i = Instruction(TypeInstructionVue::Polyligne, couche);
    i.Points.reserve(s.Points.size());
    for (const PointSequence &p : s.Points) {
        i.Points.push_back({p.X + d, p.Y + d});
    }
    i.Couleur = couleur;
    i.Epaisseur = epaisseur;
    return i;
}

// Approach and return: one line per move, dashed for a rapid move (flag of its starting point),
// dotted for a move at cutting speed.
void SegmentsRapides(ListeInstructionsVue &liste, CoucheVue couche, const Sequence &s, float d,
                     uint32_t couleur)
{
    // The test is written k + 1 < size() because the size is unsigned: size() - 1 would wrap round
    // to a huge count for an empty path.
    for (std::size_t k = 0; k + 1 < s.Points.size(); ++k) {
        const PointSequence &a = s.Points[k];
        const PointSequence &b = s.Points[k + 1];
        liste.push_back(Ligne(couche, {a.X + d, a.Y + d}, {b.X + d, b.Y + d}, couleur,
                              a.Rapide ? StyleLigneVue::Tirets : StyleLigneVue::Pointilles));
    }
}

// A path that was not supplied counts as an empty one; the null test has to come first.
bool Vide(const Sequence *s)
{
    return s == nullptr || s->Points.empty();
}

} // namespace

std::vector<SegmentSilhouette> ConstruireSilhouetteMachine(const QString &nom, int32_t courseX,
                                                           int32_t courseY)
{
    if (nom == QStringLiteral("Quol v10")) {
        return Silhouette(SilhouetteQuolV10);
    }
    if (nom == QStringLiteral("Quol v12")) {
        return Silhouette(SilhouetteQuolV12);
    }
    // Corners may come in any order: the plate runs from Y = 0 down to -16. With a travel of 600 x
    // 400 the plate spans X -50 to 650 and the tower Y -30 to 450, which are also the extremes
    // CalculerEncombrementSilhouette finds.
    return {
        {-50, 0, static_cast<float>(courseX) + 50, -16, true, CouleurContourMachine, CouleurFondB},
        {-30, -30, -10, static_cast<float>(courseY) + 50, true, CouleurContourMontant,
         CouleurFondC},
    };
}

EncombrementVue CalculerEncombrementSilhouette(const std::vector<SegmentSilhouette> &silhouette)
{
    EncombrementVue e;
    for (const SegmentSilhouette &s : silhouette) {
        e.Xmax = std::max({e.Xmax, s.X1, s.X2});
        e.Xmin = std::min({e.Xmin, s.X1, s.X2});
        e.Ymax = std::max({e.Ymax, s.Y1, s.Y2});
        e.Ymin = std::min({e.Ymin, s.Y1, s.Y2});
    }
    return e;
}

float TaillePixelVue(const EchelleVue &echelle, int32_t largeurPixels)
{
    return largeurPixels > 0 ? echelle.Width / static_cast<float>(largeurPixels) : 0.0f;
}

namespace {

// Fits a box of dx x dy mm to a W x H pixel window. When the width decides, the view starts at
// `gauche` and is `largeur` + 1 mm wide, centred vertically under `haut`; when the height decides
// it is dy - 1 mm high from `haut` + 1, centred horizontally on the box starting at `xmin`.
EchelleVue AjusterBoite(float W, float H, float dx, float dy, float gauche, float largeur,
                        float haut, float xmin)
{
    EchelleVue v;
    const float rx = W / dx;
    const float ry = H / dy;
    // The smaller number of pixels per mm limits the view. For a 200 x 100 mm box in 400 x 400
    // pixels rx = 2 and ry = 4, so the width decides: with largeur = 200, Width = 201, Height =
    // -201 and Top = haut + 50.5, which leaves 50.5 mm free above and below the box.
    if (ry >= rx) {
        v.Left = gauche;
        v.Width = largeur + 1;
        v.Height = -H * v.Width / W;
        v.Top = haut + (std::fabs(v.Height) - dy) / 2;
    } else {
        v.Height = -dy + 1;
        v.Top = haut + 1;
        // The width follows from the height just set, so that a pixel measures the same in both
        // directions; Height has to be assigned first. Half of the surplus over dx goes to the
        // left of xmin.
        v.Width = std::fabs(v.Height) * W / H;
        v.Left = xmin - (v.Width - dx) / 2;
    }
    return v;
}

} // namespace

EchelleVue AjusterEchelleVueDecoupe(const EchelleVue &precedente, int32_t largeurPixels,
                                    int32_t hauteurPixels, bool zoomBloc, const EncombrementVue &e,
                                    DimensionsBloc bloc, float margeFilBloc)
{
    if (largeurPixels <= 0 || hauteurPixels <= 0) {
        return precedente;
    }
    const float W = static_cast<float>(largeurPixels);
    const float H = static_cast<float>(hauteurPixels);
    if (!zoomBloc) {
        const float dx = std::fabs(e.Xmax - e.Xmin);
        const float dy = std::fabs(e.Ymax - e.Ymin);
        if (dx == 0.0f || dy == 0.0f) {
            return precedente;
        }
        return AjusterBoite(W, H, dx, dy, e.Xmin + 1, dx, e.Ymax, e.Xmin);
    }
    const float bx = std::fabs(bloc.X);
    const float by = std::fabs(bloc.Y);
    if (bx == 0.0f || by == 0.0f) {
        return precedente;
    }
    return AjusterBoite(W, H, bx, by, 1, std::fabs(margeFilBloc + bloc.X), bloc.Y, 0);
}

ListeInstructionsVue DessinerSilhouetteMachine(const std::vector<SegmentSilhouette> &silhouette)
{
    ListeInstructionsVue liste;
    liste.reserve(silhouette.size() + 1);
    // The clear must come first, or it would wipe the boxes. It empties the temporary layer too,
    // so block and preview have to be drawn again after this list.
    liste.push_back(Instruction(TypeInstructionVue::EffacerTout, CoucheVue::Persistante));
    for (const SegmentSilhouette &s : silhouette) {
        liste.push_back(Boite(CoucheVue::Persistante, s));
    }
    return liste;
}

SegmentSilhouette SegmentBlocVue(DimensionsBloc bloc, float margeOrigineBloc)
{
    return {margeOrigineBloc,      0,          margeOrigineBloc + bloc.X, bloc.Y, true,
            CouleurContourMachine, CouleurBloc};
}

ListeInstructionsVue DessinerBlocVueDecoupe(const MesuresMachine &machine, DimensionsBloc bloc,
                                            int32_t nbTransf, float taillePixel)
{
    ListeInstructionsVue liste;
    liste.push_back(Boite(CoucheVue::Persistante, SegmentBlocVue(bloc, machine.MargeOrigineBloc)));
    liste.push_back(Cercle(CoucheVue::Persistante, PositionOrigineFil(machine), 4 * taillePixel,
                           CouleurNoir, true));
    // TraceDecoupe returns nothing at all without a profile, so the preview of the last one is
    // removed here. The clear must precede the outline, which goes into the same layer.
    if (nbTransf == 0) {
        liste.push_back(Instruction(TypeInstructionVue::EffacerTemporaire, CoucheVue::Temporaire));
        InstructionVue contour = Boite(
            CoucheVue::Temporaire, {0, machine.MargeFilPlateau, static_cast<float>(machine.CourseX),
                                    static_cast<float>(machine.CourseY), false, CouleurNoir, 0});
        contour.Style = StyleLigneVue::Pointilles;
        liste.push_back(contour);
    }
    return liste;
}

// Leaves out the stretches of the border that entry and exit paths of these styles run along. The
// cases mirror the routes of CreationTrajetEntree, so a change of route there has to be followed
// here.
ListeInstructionsVue ContourCourseDecoupe(const MesuresMachine &m, DimensionsBloc bloc, int E,
                                          int S, PointXY F, PointXY L, CoucheVue couche)
{
    const float cx = static_cast<float>(m.CourseX);
    const float cy = static_cast<float>(m.CourseY);
    const float bas = m.MargeFilPlateau;
    ListeInstructionsVue liste;
    const auto trait = [&](float x1, float y1, float x2, float y2) {
        liste.push_back(Ligne(couche, {x1, y1}, {x2, y2}, CouleurNoir, StyleLigneVue::Pointilles));
    };
    trait(0, bas, cx, bas);
    trait(cx, bas, cx, cy);
    // Home at (0, CourseY): style 0 descends the left border to the height of F or L, so only the
    // part below it is dotted. With E = 0, S = 1 and F.Y = 120 the left line ends at 120; with
    // both styles 0 the lower point decides.
    if (m.OrigineEnHaut) {
        if (E != 0 && S != 0) {
            trait(0, bas, 0, cy);
        } else if (E == 0 && S == 0) {
            trait(0, bas, 0, std::min(F.Y, L.Y));
        } else if (E == 0) {
            trait(0, bas, 0, F.Y);
        } else {
            trait(0, bas, 0, L.Y);
        }
        const float xs = bloc.X + m.MargeOrigineBloc + m.MargeFilBloc;
        // Style 2 covers the top border up to xs, and nothing is left to draw once xs reaches
        // CourseX. Style 1 covers it up to its own point: with CourseX = 600, E = 1, S = 0 and F.X
        // = 250 the line runs from 600 back to 250.
        if (E == 2 || S == 2) {
            if (xs < cx) {
                trait(xs, cy, cx, cy);
            }
        } else if (E == 0 && S == 0) {
            trait(0, cy, cx, cy);
        } else if (E == 1 && S == 1) {
            trait(cx, cy, std::max(F.X, L.X), cy);
        } else if (E == 1) {
            trait(cx, cy, F.X, cy);
        } else {
            trait(cx, cy, L.X, cy);
        }
    } else {
        trait(0, cy, cx, cy);
        // Home at (0, 0): styles 1 and 2 climb the left border to yh, style 0 only to F or L. A
        // block 100 high with a margin of 10 gives yh = 110, and the dots run from there up to
        // CourseY.
        const float yh = bloc.Y + m.MargeFilBloc;
        if (E != 0 || S != 0) {
            if (yh < cy) {
                trait(0, yh, 0, cy);
            }
        } else {
            trait(0, std::max(F.Y, L.Y), 0, cy);
        }
    }
    return liste;
}

ListeInstructionsVue TraceDecoupe(const EtatTraceDecoupe &etat, const MesuresMachine &machine,
                                  DimensionsBloc bloc, float p)
{
    ListeInstructionsVue liste;
    if (etat.NbTransf < 1) {
        return liste;
    }
    const CoucheVue couche = etat.DessinPersistant ? CoucheVue::Persistante : CoucheVue::Temporaire;
    if (!etat.DessinPersistant) {
        liste.push_back(Instruction(TypeInstructionVue::EffacerTemporaire, CoucheVue::Temporaire));
    }
    // An empty cut path (wholly outside the working area) has no entry, no exit and nothing to
    // show: the cleared layer is the whole preview.
    if (Vide(etat.Assemblee) || Vide(etat.Entree) || Vide(etat.Sortie)) {
        return liste;
    }
    // A prepared cut whose approach or return is empty shows neither pair. The opposite shifts
    // keep both paths visible where they share a route.
    if (etat.CoupePreparee && !Vide(etat.Approche) && !Vide(etat.Retour)) {
        SegmentsRapides(liste, couche, *etat.Approche, p, CouleurEntree);
        SegmentsRapides(liste, couche, *etat.Retour, -p, CouleurSortie);
    } else if (!etat.CoupePreparee) {
        liste.push_back(Polyligne(couche, *etat.Entree, p, CouleurEntree, 1));
        liste.push_back(Polyligne(couche, *etat.Sortie, -p, CouleurSortie, 1));
    }
    liste.push_back(Polyligne(couche, *etat.Assemblee, 0, CouleurTrajet, 1));
    // The entry ends on the first point of the cut path and the exit starts on its last. Both
    // calls need at least one point, which the test above ensures; the points are not shifted, so
    // disc and ring sit on the cut path itself.
    const PointXY F = DernierPoint(*etat.Entree);
    const PointXY L = PremierPoint(*etat.Sortie);
    liste.push_back(Cercle(couche, F, 3 * p, CouleurEntree, true));
    liste.push_back(Cercle(couche, L, 4 * p, CouleurSortie, false));
    if (etat.CoupePreparee && !etat.SansDecalage && !Vide(etat.Decalee)) {
        liste.push_back(Polyligne(couche, *etat.Decalee, 0, CouleurDecalage, 2));
    }
    const ListeInstructionsVue contour =
        ContourCourseDecoupe(machine, bloc, etat.StyleEntree, etat.StyleSortie, F, L, couche);
    liste.insert(liste.end(), contour.begin(), contour.end());
    return liste;
}
