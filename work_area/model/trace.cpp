// Redraw of the work area and its view: framing, automatic framing, zoom and view options.
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <algorithm>
#include <cmath>

using namespace zone;

namespace {

// Sane limits of the view width (mm): repeated zooming stays between them.
constexpr float LargeurVueMini = 1.0f;
constexpr float LargeurVueMaxi = 100000.0f;

// Zero, negative, infinite and NaN values all give false.
bool PositifFini(float v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

// Fits the rectangle into the view at one scale for both axes, so shapes are not distorted.
// ScaleHeight is negative because y grows upwards, and ScaleTop is the highest y shown. A view
// without a pixel size gives false and is left untouched.
bool CadrerVue(VueZone &vue, float xmin, float xmax, float ymin, float ymax)
{
    if (vue.LargeurPixels <= 0 || vue.HauteurPixels <= 0) {
        return false;
    }
    const float w = static_cast<float>(vue.LargeurPixels);
    const float h = static_cast<float>(vue.HauteurPixels);
    // The extra 20 is a margin of 10 on each side, and it keeps both divisors above zero for an
    // empty rectangle.
    const float sx = std::fabs(xmax - xmin) + 20;
    const float sy = std::fabs(ymax - ymin) + 20;
    const float dx = w / sx;
    const float dy = h / sy;
    // The axis with fewer pixels per unit sets the scale. For 800 x 400 pixels and a box of 380 x
    // 280 from the origin, dx is 2 and dy about 1.33: the height becomes -300, the top 290, the
    // width 600 and the left -110, which centres the box.
    if (dy < dx) {
        vue.ScaleHeight = -sy;
        vue.ScaleTop = ymax + 10;
        vue.ScaleWidth = sy * w / h;
        vue.ScaleLeft = (xmin - 10) - (vue.ScaleWidth - sx) / 2;
    } else {
        vue.ScaleLeft = xmin - 10;
        vue.ScaleWidth = sx;
        vue.ScaleHeight = -(h * sx / w);
        // Here the width sets the scale and the spare height is shared above and below. For 400 x
        // 400 pixels and a box of 380 x 180 from the origin, the height is -400 and the top 190 +
        // 100 = 290.
        vue.ScaleTop = ymax + 10 + (std::fabs(vue.ScaleHeight) - sy) / 2;
    }
    return true;
}

// Drawing units covered by one pixel, for example 2 for a width of 1200 over 600 pixels. Without a
// usable size it falls back on the last stored value, so callers do not get zero or infinity from
// the division.
float ZoneTravail::TaillePixel() const
{
    if (Vue.LargeurPixels <= 0) {
        return TaillePixelTransf;
    }
    const float p = Vue.ScaleWidth / static_cast<float>(Vue.LargeurPixels);
    return PositifFini(p) ? p : TaillePixelTransf;
}

// Only an edit is worth an undo step; selection clicks, view changes and measures are redrawn
// without one.
bool StockeEtatAnnulation(RaisonTrace raison)
{
    return raison == RaisonTrace::Edition;
}

// The box comes first because TraceTransf draws the selection frame and handles from it. The flag
// is set before the trace, which reads it and then resets it.
void ZoneTravail::Redessiner(RaisonTrace raison)
{
    CalculerBoiteSelection();
    SauverEtatAuTrace = StockeEtatAnnulation(raison);
    TraceTransf(0);
}

// Rebuilds the persistent picture from the chain. Mode 0 draws everything; mode -1 leaves out the
// selected profiles, the links that touch them and their end markers.
void ZoneTravail::TraceTransf(int16_t mode)
{
    const float p = TaillePixel();
    const int32_t n = NbTransf();

    // This is only an estimate for the reserve, counting segments, optional point circles and two
    // extras per profile.
    size_t taille = 16;
    for (const Sequence &s : SequencesTransf) {
        taille += s.Points.size() * (VoirPoints ? 2 : 1) + 2;
    }
    TracePersistant.clear();
    TracePersistant.reserve(taille);
    PersistantModifie = true;
    // Clearing the picture wipes the feedback drawn over it too (a drop replaces its drag
    // feedback, Esc removes the rubber line of a measure).
    TraceTemporaire.clear();
    Plume plume(TracePersistant, Calque::Persistant);

    plume.Style = StyleTrait::Pointilles;
    plume.Boite(0, Machine.MargeFilPlateau, static_cast<float>(Machine.CourseX),
                static_cast<float>(Machine.CourseY));
    plume.Style = StyleTrait::Plein;
    plume.Couleur = RGB(110, 110, 219);
    plume.Boite(Machine.MargeOrigineBloc, 0, Machine.MargeOrigineBloc + BlocX, BlocY);

    if (SauverEtatAuTrace) {
        SauverEtatAnnulation();
    }
    // The flag holds for one trace only. Back at true, it lets a later direct call to TraceTransf
    // store a state unless the caller turns it off first.
    SauverEtatAuTrace = true;

    if (n > 0) {
        bool alterne = false;
        for (int32_t i = 1; i <= n; ++i) {
            const Sequence &s = SequencesTransf[static_cast<size_t>(i - 1)];
            const bool choisie = s.EstSelectionnee();
            uint32_t couleur;
            uint8_t epaisseur;
            // With alternating colours, profiles 1, 3 and 5 use the plain pair and 2, 4 and 6 the
            // second pair. In each pair the selected variant is also drawn at double width.
            if (!CouleurProfils || !alterne) {
                couleur = choisie ? RGB(0, 0, 255) : RGB(0, 0, 0);
                epaisseur = choisie ? 2 : 1;
            } else {
                couleur = choisie ? RGB(0, 169, 207) : RGB(255, 0, 0);
                epaisseur = choisie ? 2 : 1;
            }
            // The flip comes before the test that skips a profile, so each one keeps its colour
            // when others are left out of the trace.
            if (CouleurProfils) {
                alterne = !alterne;
            }
            const bool dessine = mode == 0 || (mode == -1 && !choisie);
            if (!dessine || s.Points.empty()) {
                continue;
            }
            plume.Couleur = couleur;
            plume.Epaisseur = epaisseur;
            if (s.Points.size() == 1) {
                // Sizes multiplied by p are in pixels, so crosses and circles keep their size on
                // screen at any zoom.
                plume.Croix(Premier(s).X, Premier(s).Y, 4 * p);
            } else {
                for (size_t k = 0; k + 1 < s.Points.size(); ++k) {
                    plume.Ligne(s.Points[k].X, s.Points[k].Y, s.Points[k + 1].X, s.Points[k + 1].Y);
                }
            }
            plume.Epaisseur = 1;
            // Marks the direction of travel at the start of the chain, with a stroke from the
            // first point towards the second.
            if (i == 1 && s.Points.size() > 1) {
                const PointSequence &a = s.Points[0];
                const PointSequence &b = s.Points[1];
                // Two equal points would make d zero and the division below meaningless.
                if (!(a.X == b.X && a.Y == b.Y)) {
                    const double d = std::sqrt(double(b.X - a.X) * double(b.X - a.X) +
                                               double(b.Y - a.Y) * double(b.Y - a.Y));
                    // Scales the first segment to 10 pixels. From (0, 0) to (30, 40) with p = 0.5,
                    // d is 50 and the stroke is (3, 4), 5 units long.
                    const double dx = double(b.X - a.X) * 10 * p / d;
                    const double dy = double(b.Y - a.Y) * 10 * p / d;
                    plume.Epaisseur = 2;
                    plume.Couleur = RGB(230, 61, 61);
                    plume.Mode = ModeDessin::MasquePlume;
                    plume.Ligne(a.X, a.Y, static_cast<float>(a.X + dx),
                                static_cast<float>(a.Y + dy));
                    plume.Epaisseur = 1;
                    plume.Mode = ModeDessin::CopiePlume;
                }
            }
            if (VoirPoints) {
                plume.Couleur = RGB(144, 0, 82);
                for (const PointSequence &pt : s.Points) {
                    plume.Cercle(pt.X, pt.Y, 3 * p);
                }
            }
            // Links the end of this profile to the start of the next, and draws nothing when the
            // two points are equal.
            if (i < n) {
                const Sequence &suivante = SequencesTransf[static_cast<size_t>(i)];
                const bool lien = mode == 0 || (mode == -1 && !suivante.EstSelectionnee());
                if (lien && !suivante.Points.empty()) {
                    const PointSequence &a = Dernier(s);
                    const PointSequence &b = Premier(suivante);
                    if (!(a.X == b.X && a.Y == b.Y)) {
                        plume.Couleur = RGB(0, 122, 11);
                        plume.Ligne(a.X, a.Y, b.X, b.Y);
                    }
                }
            }
        }

        // The end markers come after the loop so that they lie over the profiles. The end circle
        // is wider than the start disc, so both can be seen when the chain closes on itself.
        const Sequence &premiere = SequencesTransf.front();
        const Sequence &derniere = SequencesTransf.back();
        if ((mode == 0 || (mode == -1 && !premiere.EstSelectionnee())) &&
            !premiere.Points.empty()) {
            plume.Couleur = RGB(255, 0, 0);
            plume.Epaisseur = 1;
            plume.Disque(Premier(premiere).X, Premier(premiere).Y, 3 * p, RGB(255, 0, 0));
        }
        if ((mode == 0 || (mode == -1 && !derniere.EstSelectionnee())) &&
            !derniere.Points.empty()) {
            plume.Couleur = RGB(0, 144, 61);
            plume.Cercle(Dernier(derniere).X, Dernier(derniere).Y, 4.5f * p);
        }

        // Selection keeps its old box once nothing is selected, so both the count and the
        // profiles' own flags are checked before it is drawn.
        if (NbSelection > 0 && std::any_of(SequencesTransf.begin(), SequencesTransf.end(),
                                           [](const Sequence &q) { return q.EstSelectionnee(); })) {
            const float xmin = Selection.SelectionXmin, xmax = Selection.SelectionXmax;
            const float ymin = Selection.SelectionYmin, ymax = Selection.SelectionYmax;
            plume.Couleur = RGB(112, 0, 105);
            plume.Boite(xmin - 1, ymin - 1, xmax + 1, ymax + 1);
            const float mx = (xmin + xmax) / 2;
            const float my = (ymin + ymax) / 2;
            if (OutilCourant == Outil::Etirer) {
                plume.Couleur = RGB(156, 86, 228);
                plume.Mode = ModeDessin::MasquePlume;
                // The squares are centred on the box itself, not on the frame drawn 1 unit outside
                // it, because MouseMove looks for handles at the box limits.
                const float d = 3 * p;
                const float centres[8][2] = {{xmin, ymin}, {xmin, my},  {xmin, ymax},
                                             {mx, ymin},   {mx, ymax},  {xmax, ymax},
                                             {xmax, my},   {xmax, ymin}};
                for (const auto &c : centres) {
                    plume.BoitePleine(c[0] - d, c[1] - d, c[0] + d, c[1] + d, RGB(220, 114, 228));
                }
                plume.Mode = ModeDessin::CopiePlume;
            } else if (OutilCourant == Outil::Tourner) {
                plume.Style = StyleTrait::TiretPoint;
                plume.Couleur = RGB(112, 0, 105);
                plume.Ligne(xmin, my, xmax, my);
                plume.Ligne(mx, ymin, mx, ymax);
                plume.Style = StyleTrait::Plein;
            }
        }
    }

    // These are the eight corners that MouvementMesure snaps to; a change to one list has to be
    // made in the other as well.
    if (OutilCourant == Outil::Mesurer && VoirPoints) {
        plume.Couleur = RGB(144, 0, 82);
        const float cx = static_cast<float>(Machine.CourseX);
        const float cy = static_cast<float>(Machine.CourseY);
        const float mob = Machine.MargeOrigineBloc;
        const float coins[8][2] = {{0, Machine.MargeFilPlateau},
                                   {cx, cy},
                                   {0, cy},
                                   {cx, Machine.MargeFilPlateau},
                                   {mob, 0},
                                   {mob + BlocX, BlocY},
                                   {mob + BlocX, 0},
                                   {mob, BlocY}};
        for (const auto &c : coins) {
            plume.Cercle(c[0], c[1], 3 * p);
        }
    }
}

// Refreshes the selection box and its size label. When nothing is selected it hides the label and
// leaves the old box in Selection, so readers must check NbSelection first.
void ZoneTravail::CalculerBoiteSelection()
{
    if (NbTransf() <= 0) {
        return; // an empty chain leaves the label as it was
    }
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    if (NbSelection <= 0 || !BoiteSelectionnees(SequencesTransf, xmin, xmax, ymin, ymax)) {
        lblDimensionSelection.Visible = false;
        return;
    }
    EtatSelection &b = Selection;
    b.LargeurSelection = std::fabs(xmax - xmin);
    b.HauteurSelection = std::fabs(ymax - ymin);
    // The label is written before the box is widened, so it shows the true size.
    lblDimensionSelection.Texte = TexteDimensionSelection(b.LargeurSelection, b.HauteurSelection);
    lblDimensionSelection.Visible = true;
    // A thin selection gets a box at least 10 wide around its middle: a lone point at x = 100
    // gives 95 to 105. This leaves room to press inside it and keeps opposite handles apart.
    if (b.LargeurSelection < 10) {
        const float c = (xmin + xmax) / 2;
        xmin = c - 5;
        xmax = c + 5;
    }
    if (b.HauteurSelection < 10) {
        const float c = (ymin + ymax) / 2;
        ymin = c - 5;
        ymax = c + 5;
    }
    b.SelectionXmin = xmin;
    b.SelectionXmax = xmax;
    b.SelectionYmin = ymin;
    b.SelectionYmax = ymax;
    // In the rotate tool the centre follows the box, so the axes drawn and the hover line of
    // MouseMove meet at the same point.
    if (OutilCourant == Outil::Tourner) {
        Rotation.CentreRotationX = (xmin + xmax) / 2;
        Rotation.CentreRotationY = (ymin + ymax) / 2;
        Rotation.DemiLargeurSelection = (xmax - xmin) / 2;
        Rotation.DemiHauteurSelection = (ymax - ymin) / 2;
    }
}

// The stored pixel size is renewed with each framing, because the snap and handle tolerances are
// computed from it.
void ZoneTravail::CadrerZoneTransf(float xmin, float xmax, float ymin, float ymax)
{
    if (CadrerVue(Vue, xmin, xmax, ymin, ymax)) {
        TaillePixelTransf = TaillePixel();
    }
}

// Frames the project together with the machine's travel and the origin: a project from -50 to 300
// with a travel of 1000 shows -50 to 1000, plus margins. It does nothing while the zoom on the
// block is on, and the caller has to redraw.
void ZoneTravail::ZoomAutoToutVoir()
{
    if (ZoomProjet) {
        return;
    }
    CalculerEncombrementProjet();
    CadrerZoneTransf(
        std::min(XminProjet, 0.0f), std::max(XmaxProjet, static_cast<float>(Machine.CourseX)),
        std::min(YminProjet, 0.0f), std::max(YmaxProjet, static_cast<float>(Machine.CourseY)));
}

// Records the new size without framing or redrawing, which is left to the caller. With a width of
// 0 the stored pixel size does not change.
void ZoneTravail::DefinirTailleVue(int32_t largeurPixels, int32_t hauteurPixels)
{
    Vue.LargeurPixels = largeurPixels;
    Vue.HauteurPixels = hauteurPixels;
    TaillePixelTransf = TaillePixel();
}

// A value of -1 narrows the view and 1 widens it, around the zoom centre; other values only
// redraw. The steps are not exact opposites: a width of 1000 goes to 900 and then to 990.
void ZoneTravail::DefilerZoom(int valeur)
{
    if (valeur == -1 || valeur == 1) {
        const float f = valeur == -1 ? 0.9f : 1.1f;
        const float largeur = Vue.ScaleWidth * f;
        const float hauteur = Vue.ScaleHeight * f;
        const float l = std::fabs(largeur);
        // A step that would leave the limits is refused as a whole, so width, height and position
        // stay consistent.
        if (std::isfinite(l) && l >= LargeurVueMini && l <= LargeurVueMaxi &&
            std::isfinite(hauteur) && hauteur != 0) {
            Vue.ScaleWidth = largeur;
            Vue.ScaleLeft = static_cast<float>(CentreZoomX) - std::fabs(Vue.ScaleWidth) / 2;
            Vue.ScaleHeight = hauteur;
            Vue.ScaleTop = std::fabs(Vue.ScaleHeight) / 2 + static_cast<float>(CentreZoomY);
        }
    }
    TaillePixelTransf = TaillePixel();
    Redessiner(RaisonTrace::Vue);
}

void ZoneTravail::ChangerZoomProjet(bool coche)
{
    // Set before the framing, since ZoomAutoToutVoir returns at once while the flag is still true.
    ZoomProjet = coche;
    if (coche) {
        CadrerZoneTransf(0, BlocX, 0, BlocY);
    } else {
        ZoomAutoToutVoir();
    }
    Redessiner(RaisonTrace::Vue);
}

void ZoneTravail::ChangerVoirPoints(bool coche)
{
    VoirPoints = coche;
    Redessiner(RaisonTrace::Vue);
}

void ZoneTravail::ChangerCouleurProfils(bool coche)
{
    CouleurProfils = coche;
    Redessiner(RaisonTrace::Vue);
}

void ZoneTravail::AgrandirRetrecir(const std::function<void()> &disposer)
{
    lblMesure.Visible = false;
    ZoneTravailAgrandie = !ZoneTravailAgrandie;
    // The layout callback is optional. It runs after the flag flips, so it can read the new state,
    // and before the framing, so a view size it sets is taken into account.
    if (disposer) {
        disposer();
    }
    ZoomAutoToutVoir();
    Redessiner(RaisonTrace::Vue);
}

void ZoneTravail::ActiverOngletProjet()
{
    // Turned off before ChoisirOutil so that a trace made there stores no undo state, and again
    // afterwards because any trace puts the flag back to true.
    SauverEtatAuTrace = false;
    if (OutilCourant != Outil::Deplacer) {
        ChoisirOutil(0);
    }
    // The window's layout follows and redraws without a snapshot.
    SauverEtatAuTrace = false;
}
