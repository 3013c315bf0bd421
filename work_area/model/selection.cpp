// Selection by press, Ctrl-press and rubber band, the stretch handles under the pointer, the
// start of the move, rotate and stretch drags, the zoom centre and the keys of the work area.
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <algorithm>
#include <cmath>

using namespace zone;

namespace {

// An empty or unknown code gives false, and the press then starts no stretch.
bool EstCodePoignee(const QString &code)
{
    static const char *const codes[] = {"HG", "HM", "HD", "MD", "BD", "BM", "BG", "MG"};
    return std::any_of(std::begin(codes), std::end(codes),
                       [&code](const char *c) { return code == QLatin1String(c); });
}

} // namespace

// The result is a 1-based profile number, with 0 for nothing under the point, so callers subtract
// 1 to index the chain.
int32_t ZoneTravail::TrouverSequenceSousPointZone(float x, float y) const
{
    if (NbTransf() <= 0) {
        return 0;
    }
    return TrouverSequenceSousPoint(SequencesTransf, x, y);
}

// The left button acts here only for the transformation tools; measuring, splitting and choosing a
// first point go through Click. The right and middle buttons recentre the zoom whatever the tool.
void ZoneTravail::MouseDown(int bouton, int shift, float x, float y)
{
    if (bouton == Touches::BoutonGauche) {
        if (OutilTransformation(OutilCourant)) {
            PresserOutilTransformation(shift, x, y);
        }
    } else if (bouton == Touches::BoutonDroit || bouton == Touches::BoutonMilieu) {
        CentrerZoom(x, y);
    }
}

// The cases are tried in a fixed order: empty chain, stretch handle, Ctrl-press or press with
// nothing selected, press outside the selection box, and last a press inside it, which drags the
// whole selection.
void ZoneTravail::PresserOutilTransformation(int shift, float x, float y)
{
    const int32_t k = TrouverSequenceSousPointZone(x, y);
    // MouseMove compares against this x, so the warning shown for an empty chain stays until the
    // pointer moves sideways.
    Cadre.PressionX = x;
    lblMesure.Visible = false;
    Cadre.CadreEnCours = false;
    // This box can be left over from an earlier selection, so the result is used only further
    // down, once NbSelection is known to be above 0.
    const bool dedans = Selection.SelectionXmin <= x && x <= Selection.SelectionXmax &&
                        Selection.SelectionYmin <= y && y <= Selection.SelectionYmax;

    if (NbTransf() == 0) {
        lblAvertissementTransf.X = x + 3;
        lblAvertissementTransf.Y = y + 34;
        lblAvertissementTransf.Texte = Libelles(8);
        lblAvertissementTransf.Visible = true;
        return;
    }
    // A pointer other than Personnalise means the last move found a handle. The drag's own factors
    // restart at 1 while the cumulated ones are saved as its starting values. The press ends here
    // in either case and leaves the selection alone.
    if (OutilCourant == Outil::Etirer && Pointeur != PointeurZone::Personnalise) {
        Etirement.FacteurEtirementX = 1;
        Etirement.FacteurEtirementY = 1;
        if (EstCodePoignee(Etirement.PoigneeSaisie)) {
            Etirement.DepartPoigneeX = x;
            Etirement.DepartPoigneeY = y;
            Etirement.FacteurCumuleDepartX = Etirement.FacteurCumuleX;
            Etirement.FacteurCumuleDepartY = Etirement.FacteurCumuleY;
            DemarrerGlisser(GlisserOutil::Etirer);
        }
        return;
    }

    // Selects profile k; in the move tool the same press drags it at once.
    const auto choisir = [this, k, x, y]() {
        SelectionnerSequence(k);
        InitialiserOutils();
        if (OutilCourant == Outil::Deplacer) {
            DemarrerDeplacement(x, y);
        }
        // This redraw also recomputes the selection box for the new choice, and its reason stores
        // no undo state.
        Redessiner(RaisonTrace::SelectionClic);
    };

    if ((shift == 0 && NbSelection == 0) || shift == Touches::Ctrl) {
        // Pressing a profile that is already selected takes it out of the selection and starts no
        // drag.
        if (k > 0 && SequencesTransf[static_cast<size_t>(k - 1)].EstSelectionnee()) {
            InverserSelection(k);
            InitialiserOutils();
            Redessiner(RaisonTrace::SelectionClic);
            return;
        }
        if (k > 0) {
            choisir();
            return;
        }
        // No return is needed: the press had Ctrl or there was no selection, and the next test
        // ends it in both cases.
        Cadre.CadreEnCours = true;
        Cadre.DepartCadreX = x;
        Cadre.DepartCadreY = y;
    }
    // Past this point the press has no modifier key and at least one profile is selected.
    if (shift != 0 || NbSelection <= 0) {
        return;
    }
    // Outside the box, a press on a profile replaces the selection, and a press on empty space
    // clears it and starts a rubber band.
    if (!dedans) {
        if (k > 0) {
            DeselectionnerSequencesTransf();
            choisir();
            return;
        }
        Cadre.CadreEnCours = true;
        DeselectionnerSequencesTransf();
        Cadre.DepartCadreX = x;
        Cadre.DepartCadreY = y;
        Redessiner(RaisonTrace::SelectionClic);
        return;
    }
    if (OutilCourant == Outil::Deplacer) {
        DemarrerDeplacement(x, y);
    } else if (OutilCourant == Outil::Tourner) {
        // The start angle equals the current one, so the rotation begins at zero wherever the
        // selection is grabbed.
        Rotation.AngleGlisser = 0;
        Rotation.CentreRotationX = (Selection.SelectionXmin + Selection.SelectionXmax) / 2;
        Rotation.CentreRotationY = (Selection.SelectionYmin + Selection.SelectionYmax) / 2;
        Rotation.AngleCourant =
            AnglePointeur(x, y, Rotation.CentreRotationX, Rotation.CentreRotationY);
        Rotation.AngleDepart = Rotation.AngleCourant;
        DemarrerGlisser(GlisserOutil::Tourner);
    }
}

// The offsets are zeroed because DragOverPlacement writes the same two fields and could leave an
// old value there.
void ZoneTravail::DemarrerDeplacement(float x, float y)
{
    Glisser.DepartGlisserX = x;
    Glisser.DepartGlisserY = y;
    Glisser.DeltaGlisserX = 0;
    Glisser.DeltaGlisserY = 0;
    DemarrerGlisser(GlisserOutil::Deplacer);
}

// Recentres without changing the scale. When a coordinate does not convert, that axis keeps its
// old centre. With centre (300, 200), width 400 and height -300, the left edge is 100 and the top
// 350.
void ZoneTravail::CentrerZoom(float x, float y)
{
    CentreZoomX = CLng(x).value_or(CentreZoomX);
    CentreZoomY = CLng(y).value_or(CentreZoomY);
    Vue.ScaleLeft = static_cast<float>(CentreZoomX) - std::fabs(Vue.ScaleWidth) / 2;
    Vue.ScaleTop = std::fabs(Vue.ScaleHeight) / 2 + static_cast<float>(CentreZoomY);
    Redessiner(RaisonTrace::Vue);
    FocusZoom = true;
}

void ZoneTravail::MouseMove(int bouton, int shift, float x, float y)
{
    (void)shift;
    // Reset on each move, so that a stretch press sees a handle pointer only if the latest move
    // set one.
    Pointeur = PointeurZone::Personnalise;
    if (x != Cadre.PressionX) {
        lblAvertissementTransf.Visible = false;
    }
    if (OutilCourant == Outil::Mesurer) {
        MouvementMesure(x, y);
        return;
    }
    if (OutilCourant == Outil::Couper || OutilCourant == Outil::PremierPoint) {
        MouvementPointsProfil(x, y);
        return;
    }
    // The handle is looked up only while no button is down, which keeps PoigneeSaisie fixed during
    // a drag. The reach of 3 pixels matches the half-size of the squares drawn by TraceTransf.
    if (bouton == 0 && OutilCourant == Outil::Etirer && NbSelection > 0) {
        Etirement.PoigneeSaisie =
            TrouverPoignee(x, y, Selection.SelectionXmin, Selection.SelectionXmax,
                           Selection.SelectionYmin, Selection.SelectionYmax, 3 * TaillePixelTransf);
        Pointeur = PointeurPoignee(Etirement.PoigneeSaisie);
    } else if (bouton == 0 && OutilCourant == Outil::Tourner && NbSelection > 0) {
        // Clearing before the box test makes the line from the centre vanish when the pointer
        // leaves the selection.
        EffacerTemporaire();
        if (Selection.SelectionXmin <= x && x <= Selection.SelectionXmax &&
            Selection.SelectionYmin <= y && y <= Selection.SelectionYmax) {
            Plume plume(TraceTemporaire, Calque::Temporaire);
            plume.Couleur = RGB(0, 0, 255);
            plume.Ligne(Rotation.CentreRotationX, Rotation.CentreRotationY, x, y);
        }
    } else if (bouton == Touches::BoutonGauche && Cadre.CadreEnCours) {
        EffacerTemporaire();
        Plume plume(TraceTemporaire, Calque::Temporaire);
        plume.Style = StyleTrait::Tirets;
        plume.Boite(Cadre.DepartCadreX, Cadre.DepartCadreY, x, y);
    }
}

// Ends a rubber band by toggling the profiles it catches. A band begun without Ctrl starts from an
// empty selection, so toggling selects; with Ctrl it can also drop profiles already selected.
void ZoneTravail::MouseUp(int bouton, int shift, float x, float y)
{
    (void)shift;
    if (bouton != Touches::BoutonGauche || !Cadre.CadreEnCours) {
        return;
    }
    EffacerTemporaire();
    Cadre.CadreEnCours = false;
    // The band can be drawn in any direction, so its corners are sorted first.
    const float xb = std::min(Cadre.DepartCadreX, x), xh = std::max(Cadre.DepartCadreX, x);
    const float yb = std::min(Cadre.DepartCadreY, y), yh = std::max(Cadre.DepartCadreY, y);
    for (int32_t k = 1; k <= NbTransf(); ++k) {
        const Sequence &s = SequencesTransf[static_cast<size_t>(k - 1)];
        bool bascule = false;
        if (s.Points.size() == 1) {
            const PointSequence &p = s.Points.front();
            // A lone point has a box of no size, so it gets a margin of 5: a band from 100 to 120
            // catches a point at 96 but not one at 95.
            bascule = xb - 5 < p.X && p.X < xh + 5 && yb - 5 < p.Y && p.Y < yh + 5;
        } else if (s.Points.size() > 1) {
            // The band must enclose the box or lie wholly inside it; a partial overlap does
            // nothing. For a box from 10 to 50 on both axes, bands 0 to 60 and 20 to 30 toggle it,
            // 0 to 30 does not. A plain click inside the box counts as a band of no size.
            const bool boiteDansCadre = xb < s.Xmin && s.Xmax < xh && yb < s.Ymin && s.Ymax < yh;
            const bool cadreDansBoite = s.Xmin < xb && xh < s.Xmax && s.Ymin < yb && yh < s.Ymax;
            bascule = boiteDansCadre || cadreDansBoite;
        }
        if (bascule) {
            InverserSelection(k);
            InitialiserOutils();
        }
    }
    Redessiner(RaisonTrace::SelectionClic);
}

void ZoneTravail::KeyDown(int code, int shift)
{
    (void)shift;
    if (code == Touches::CodeCtrl && OutilTransformation(OutilCourant)) {
        ImagePointeur = 6;
        Pointeur = PointeurZone::Personnalise;
    }
}

void ZoneTravail::KeyUp(int code, int shift)
{
    (void)shift;
    // Ctrl is handled before the keyboard test below, so the tool's pointer image comes back even
    // when other keys are not meant for the work area.
    if (code == Touches::CodeCtrl) {
        if (OutilTransformation(OutilCourant)) {
            EffacerTemporaire();
            ImagePointeur = ImageOutil(OutilCourant);
        }
        return;
    }
    if (!ClavierPourZoneTravail()) {
        return;
    }
    if (code == Touches::CodeEchap) {
        // Esc first abandons a running measure and leaves the selection; another press is needed
        // to clear that.
        if (OutilCourant == Outil::Mesurer && Pointage.MesureEnCours) {
            Pointage.MesureEnCours = false;
            Redessiner();
        } else if (NbTransf() > 0) {
            for (Sequence &s : SequencesTransf) {
                // Only the lowest bit, which marks selection, is cleared. NbSelection is zeroed
                // after the loop so that the count and the bits agree.
                s.Etat = static_cast<int16_t>(s.Etat & ~1);
            }
            NbSelection = 0;
            Redessiner();
        }
    } else if (code == Touches::CodeSuppr) {
        Supprimer();
    }
}

void ZoneTravail::FenetreMouseMove()
{
    EffacerApercus = true;
    EffacerTemporaire();
}
