// Move, rotate and stretch drags of the work area onto itself.
//
//   press (selection.cpp) --> GlisserEnCours = Deplacer | Tourner | Etirer
//   each pointer event    --> GlisserSurZone: feedback on the temporary layer, running totals
//   release over the area --> DeposerSurZone: apply, fit and centre, redraw with a snapshot
//   release elsewhere     --> FinGlisserHorsZone: a rotation keeps its points (snapshot), a move
//                             or a stretch changes nothing
//
// The rotation is written into the points at each event; the move and the stretch only at
// the drop. Totals run across successive drags of the same selection.
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <cmath>

using namespace zone;

namespace {

// Draws the selected profiles transformed by f, with the links to their neighbours.
template <typename F>
void TracerSelection(ListeTrace &liste, const std::vector<Sequence> &chaine, F f)
{
    Plume plume(liste, Calque::Temporaire);
    plume.Couleur = RGB(0, 0, 255);
    const size_t n = chaine.size();
    for (size_t i = 0; i < n; ++i) {
        const Sequence &s = chaine[i];
        if (!s.EstSelectionnee() || s.Points.empty()) {
            continue;
        }
        float x0, y0, xn, yn;
        f(Premier(s), x0, y0);
        f(Dernier(s), xn, yn);
        if (n > 1) {
            if (i > 0 && !chaine[i - 1].Points.empty()) {
                const Sequence &avant = chaine[i - 1];
                float xa = Dernier(avant).X, ya = Dernier(avant).Y;
                if (avant.EstSelectionnee()) {
                    f(Dernier(avant), xa, ya);
                }
                plume.Ligne(xa, ya, x0, y0);
            }
            if (i + 1 < n && !chaine[i + 1].EstSelectionnee() && !chaine[i + 1].Points.empty()) {
                const PointSequence &b = Premier(chaine[i + 1]);
                plume.Ligne(xn, yn, b.X, b.Y);
            }
        }
        if (s.Points.size() == 1) {
            plume.Croix(x0, y0, 4);
            continue;
        }
        float xp = x0, yp = y0;
        for (size_t k = 1; k < s.Points.size(); ++k) {
            float xq, yq;
            f(s.Points[k], xq, yq);
            plume.Ligne(xp, yp, xq, yq);
            xp = xq;
            yp = yq;
        }
    }
}

// A factor that would flatten the selection or is not a number keeps the previous one.
float FacteurUtilisable(float f, float precedent)
{
    return (std::isfinite(f) && f != 0) ? f : precedent;
}

bool EstCoin(const QString &code)
{
    return code == QLatin1String("HG") || code == QLatin1String("HD") ||
           code == QLatin1String("BD") || code == QLatin1String("BG");
}

} // namespace

void ZoneTravail::AncrageEtirement(bool ctrl, float &ax, float &ay) const
{
    const QString &c = Etirement.PoigneeSaisie;
    const float mx = (Selection.SelectionXmin + Selection.SelectionXmax) / 2;
    const float my = (Selection.SelectionYmin + Selection.SelectionYmax) / 2;
    ax = 0;
    ay = 0;
    // Row H (top) anchors at the bottom, row B at the top; column G (left) anchors at the
    // right, column D at the left; the middle row or column leaves that axis alone.
    if (c[0] == QLatin1Char('H')) {
        ay = ctrl ? my : Selection.SelectionYmin;
    } else if (c[0] == QLatin1Char('B')) {
        ay = ctrl ? my : Selection.SelectionYmax;
    }
    if (c[1] == QLatin1Char('G')) {
        ax = ctrl ? mx : Selection.SelectionXmax;
    } else if (c[1] == QLatin1Char('D')) {
        ax = ctrl ? mx : Selection.SelectionXmin;
    }
}

void ZoneTravail::GlisserSurZone(float x, float y, int modificateurs)
{
    switch (Glisser.EnCours) {
    case GlisserOutil::Deplacer:
        GlisserDeplacer(x, y);
        break;
    case GlisserOutil::Tourner:
        GlisserTourner(x, y);
        break;
    case GlisserOutil::Etirer:
        GlisserEtirer(x, y, modificateurs);
        break;
    case GlisserOutil::Aucun:
        break;
    }
}

void ZoneTravail::DemarrerGlisser(GlisserOutil outil)
{
    Glisser.EnCours = outil;
    Glisser.FondTrace = false;
}

// The picture under the feedback (the chain without the selected profiles) is drawn at the
// first event of a drag only: each later event replaces the feedback and nothing else, so a
// frame costs the selection's points, not the whole chain's.
void ZoneTravail::TracerFondGlisser()
{
    if (Glisser.FondTrace) {
        return;
    }
    SauverEtatAuTrace = StockeEtatAnnulation(RaisonTrace::RetourGlisser);
    TraceTransf(-1);
    Glisser.FondTrace = true;
}

void ZoneTravail::GlisserDeplacer(float x, float y)
{
    TracerFondGlisser();
    EffacerTemporaire();
    Deplacement.DeplacementCumuleX -= Glisser.DeltaGlisserX;
    Deplacement.DeplacementCumuleY -= Glisser.DeltaGlisserY;
    Glisser.DeltaGlisserX = x - Glisser.DepartGlisserX;
    Glisser.DeltaGlisserY = y - Glisser.DepartGlisserY;
    const float dx = Glisser.DeltaGlisserX, dy = Glisser.DeltaGlisserY;
    TracerSelection(TraceTemporaire, SequencesTransf,
                    [dx, dy](const PointSequence &p, float &px, float &py) {
                        px = p.X + dx;
                        py = p.Y + dy;
                    });
    Deplacement.DeplacementCumuleX += Glisser.DeltaGlisserX;
    Deplacement.DeplacementCumuleY += Glisser.DeltaGlisserY;
    txtMesures[0].Texte = Fmt(Deplacement.DeplacementCumuleX, "##0.0");
    txtMesures[1].Texte = Fmt(Deplacement.DeplacementCumuleY, "##0.0");
}

void ZoneTravail::GlisserTourner(float x, float y)
{
    TracerFondGlisser();
    EffacerTemporaire();
    Rotation.AngleCumule -= Rotation.AngleGlisser;
    const float angle = AnglePointeur(x, y, Rotation.CentreRotationX, Rotation.CentreRotationY);
    Rotation.IncrementAngle = angle - Rotation.AngleCourant;
    Rotation.AngleCourant = angle;
    const double c = std::cos(double(Rotation.IncrementAngle));
    const double s = std::sin(double(Rotation.IncrementAngle));
    const double cx = Rotation.CentreRotationX, cy = Rotation.CentreRotationY;
    for (Sequence &q : SequencesTransf) {
        if (!q.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : q.Points) {
            const double px = p.X - cx, py = p.Y - cy;
            p.X = static_cast<float>(cx + px * c - py * s);
            p.Y = static_cast<float>(cy + px * s + py * c);
        }
    }
    TracerSelection(TraceTemporaire, SequencesTransf,
                    [](const PointSequence &p, float &px, float &py) {
                        px = p.X;
                        py = p.Y;
                    });
    Plume plume(TraceTemporaire, Calque::Temporaire);
    plume.Couleur = RGB(0, 0, 255);
    plume.Style = StyleTrait::TiretPoint;
    plume.Ligne(Rotation.CentreRotationX - Rotation.DemiLargeurSelection, Rotation.CentreRotationY,
                Rotation.CentreRotationX + Rotation.DemiLargeurSelection, Rotation.CentreRotationY);
    plume.Ligne(Rotation.CentreRotationX, Rotation.CentreRotationY - Rotation.DemiHauteurSelection,
                Rotation.CentreRotationX, Rotation.CentreRotationY + Rotation.DemiHauteurSelection);
    plume.Style = StyleTrait::Plein;
    plume.Ligne(Rotation.CentreRotationX, Rotation.CentreRotationY, x, y);
    Rotation.AngleGlisser = Rotation.AngleCourant - Rotation.AngleDepart;
    Rotation.AngleCumule += Rotation.AngleGlisser;
    txtMesures[0].Texte = TexteAngleCumule(Rotation.AngleCumule);
}

void ZoneTravail::GlisserEtirer(float x, float y, int modificateurs)
{
    const bool ctrl = (modificateurs & Touches::Ctrl) != 0;
    const bool alt = (modificateurs & Touches::Alt) != 0;
    const bool shift = (modificateurs & Touches::Shift) != 0;
    float ax, ay;
    AncrageEtirement(ctrl, ax, ay);
    const float hx = Etirement.DepartPoigneeX, hy = Etirement.DepartPoigneeY;
    const float fxLibre = (x - ax) / (hx - ax);
    const float fyLibre = (y - ay) / (hy - ay);
    float fx = 1, fy = 1;
    const QString &c = Etirement.PoigneeSaisie;
    if (EstCoin(c)) {
        if (alt) {
            fx = fy = -1;
        } else if (shift) {
            fx = fy = std::fabs(y - hy) < std::fabs(x - hx) ? fxLibre : fyLibre;
        } else {
            fx = fxLibre;
            fy = fyLibre;
        }
    } else if (c == QLatin1String("HM") || c == QLatin1String("BM")) {
        fy = alt ? -1 : fyLibre;
    } else if (c == QLatin1String("MD") || c == QLatin1String("MG")) {
        fx = alt ? -1 : fxLibre;
    } else {
        return;
    }
    Etirement.FacteurEtirementX = FacteurUtilisable(fx, Etirement.FacteurEtirementX);
    Etirement.FacteurEtirementY = FacteurUtilisable(fy, Etirement.FacteurEtirementY);
    fx = Etirement.FacteurEtirementX;
    fy = Etirement.FacteurEtirementY;
    // Totals come from the values at the press, never by dividing out the previous factors.
    Etirement.FacteurCumuleX = Etirement.FacteurCumuleDepartX * fx;
    Etirement.FacteurCumuleY = Etirement.FacteurCumuleDepartY * fy;
    txtMesures[0].Texte = Fmt(double(Etirement.FacteurCumuleX) * 100, "##0.0");
    txtMesures[1].Texte = Fmt(double(Etirement.FacteurCumuleY) * 100, "##0.0");
    lblDimensionSelection.Texte =
        TexteDimensionSelection(Selection.LargeurSelection * fx, Selection.HauteurSelection * fy);
    EffacerTemporaire();
    TracerSelection(TraceTemporaire, SequencesTransf,
                    [ax, ay, fx, fy](const PointSequence &p, float &px, float &py) {
                        px = ax + fx * (p.X - ax);
                        py = ay + fy * (p.Y - ay);
                    });
}

void ZoneTravail::DeposerSurZone(float x, float y, int modificateurs)
{
    (void)x;
    (void)y;
    switch (Glisser.EnCours) {
    case GlisserOutil::Deplacer:
        for (Sequence &s : SequencesTransf) {
            if (!s.EstSelectionnee()) {
                continue;
            }
            for (PointSequence &p : s.Points) {
                p.X += Glisser.DeltaGlisserX;
                p.Y += Glisser.DeltaGlisserY;
            }
        }
        RecalculerBoitesSelection();
        break;
    case GlisserOutil::Tourner:
        RecalculerBoites();
        break;
    case GlisserOutil::Etirer: {
        float ax, ay;
        AncrageEtirement((modificateurs & Touches::Ctrl) != 0, ax, ay);
        const float fx = Etirement.FacteurEtirementX, fy = Etirement.FacteurEtirementY;
        for (Sequence &s : SequencesTransf) {
            if (!s.EstSelectionnee()) {
                continue;
            }
            for (PointSequence &p : s.Points) {
                p.X = (p.X - ax) * fx + ax;
                p.Y = (p.Y - ay) * fy + ay;
            }
        }
        RecalculerBoitesSelection();
        break;
    }
    case GlisserOutil::Aucun:
        return;
    }
    FinirGlisser(true);
}

void ZoneTravail::FinGlisserHorsZone()
{
    switch (Glisser.EnCours) {
    case GlisserOutil::Deplacer:
        // Nothing moved: the totals go back to what they were before this drag.
        Deplacement.DeplacementCumuleX -= Glisser.DeltaGlisserX;
        Deplacement.DeplacementCumuleY -= Glisser.DeltaGlisserY;
        Glisser.DeltaGlisserX = 0;
        Glisser.DeltaGlisserY = 0;
        txtMesures[0].Texte = Fmt(Deplacement.DeplacementCumuleX, "##0.0");
        txtMesures[1].Texte = Fmt(Deplacement.DeplacementCumuleY, "##0.0");
        break;
    case GlisserOutil::Etirer:
        Etirement.FacteurCumuleX = Etirement.FacteurCumuleDepartX;
        Etirement.FacteurCumuleY = Etirement.FacteurCumuleDepartY;
        Etirement.FacteurEtirementX = 1;
        Etirement.FacteurEtirementY = 1;
        txtMesures[0].Texte = Fmt(double(Etirement.FacteurCumuleX) * 100, "##0.0");
        txtMesures[1].Texte = Fmt(double(Etirement.FacteurCumuleY) * 100, "##0.0");
        break;
    case GlisserOutil::Tourner:
        break; // the points already hold the rotation
    case GlisserOutil::Aucun:
        return;
    }
    RecalculerBoites();
    FinirGlisser(false);
}

void ZoneTravail::FinirGlisser(bool depose)
{
    // Only a drop or a rotation changed the points: a move or a stretch released elsewhere
    // leaves nothing to undo.
    const bool modifie = depose || Glisser.EnCours == GlisserOutil::Tourner;
    DemarrerGlisser(GlisserOutil::Aucun);
    EffacerTemporaire();
    if (depose) {
        AjusterEtCentrerDansBloc();
    }
    Redessiner(modifie ? RaisonTrace::Edition : RaisonTrace::RetourGlisser);
}
