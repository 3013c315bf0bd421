// Selection by press, Ctrl-press and rubber band, the stretch handles under the pointer, the
// start of the move, rotate and stretch drags, the zoom centre and the keys of the work area.
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <algorithm>
#include <cmath>

using namespace zone;

namespace {

bool EstCodePoignee(const QString &code)
{
    static const char *const codes[] = {"HG", "HM", "HD", "MD", "BD", "BM", "BG", "MG"};
    return std::any_of(std::begin(codes), std::end(codes),
                       [&code](const char *c) { return code == QLatin1String(c); });
}

} // namespace

int32_t ZoneTravail::TrouverSequenceSousPointZone(float x, float y) const
{
    if (NbTransf() <= 0) {
        return 0;
    }
    return TrouverSequenceSousPoint(SequencesTransf, x, y);
}

void ZoneTravail::MouseDown(int bouton, int shift, float x, float y)
{
    if (bouton == Touches::BoutonGauche) {
        if (OutilCourant >= 0 && OutilCourant <= 2) {
            PresserOutilTransformation(shift, x, y);
        }
    } else if (bouton == Touches::BoutonDroit || bouton == Touches::BoutonMilieu) {
        CentrerZoom(x, y);
    }
}

void ZoneTravail::PresserOutilTransformation(int shift, float x, float y)
{
    const int32_t k = TrouverSequenceSousPointZone(x, y);
    PressionX = x;
    lblMesure.Visible = false;
    CadreEnCours = false;
    const bool dedans =
        SelectionXmin <= x && x <= SelectionXmax && SelectionYmin <= y && y <= SelectionYmax;

    if (NbTransf() == 0) {
        lblAvertissementTransf.X = x + 3;
        lblAvertissementTransf.Y = y + 34;
        lblAvertissementTransf.Texte = Libelles(8);
        lblAvertissementTransf.Visible = true;
        return;
    }
    if (OutilCourant == 2 && Pointeur != PointeurZone::Personnalise) {
        FacteurEtirementX = 1;
        FacteurEtirementY = 1;
        if (EstCodePoignee(PoigneeSaisie)) {
            DepartPoigneeX = x;
            DepartPoigneeY = y;
            FacteurCumuleDepartX_ = FacteurCumuleX;
            FacteurCumuleDepartY_ = FacteurCumuleY;
            GlisserEnCours = GlisserOutil::Etirer;
        }
        return;
    }

    // Selects profile k; in the move tool the same press drags it at once.
    const auto choisir = [this, k, x, y]() {
        SelectionnerSequence(k);
        InitialiserOutils();
        if (OutilCourant == 0) {
            DemarrerDeplacement(x, y);
        }
        Redessiner(RaisonTrace::SelectionClic);
    };

    if ((shift == 0 && NbSelection == 0) || shift == Touches::Ctrl) {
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
        CadreEnCours = true;
        DepartCadreX = x;
        DepartCadreY = y;
    }
    if (shift != 0 || NbSelection <= 0) {
        return;
    }
    if (!dedans) {
        if (k > 0) {
            DeselectionnerSequencesTransf();
            choisir();
            return;
        }
        CadreEnCours = true;
        DeselectionnerSequencesTransf();
        DepartCadreX = x;
        DepartCadreY = y;
        Redessiner(RaisonTrace::SelectionClic);
        return;
    }
    if (OutilCourant == 0) {
        DemarrerDeplacement(x, y);
    } else if (OutilCourant == 1) {
        AngleGlisser = 0;
        CentreRotationX = (SelectionXmin + SelectionXmax) / 2;
        CentreRotationY = (SelectionYmin + SelectionYmax) / 2;
        AngleCourant = AnglePointeur(x, y, CentreRotationX, CentreRotationY);
        AngleDepart = AngleCourant;
        GlisserEnCours = GlisserOutil::Tourner;
    }
}

void ZoneTravail::DemarrerDeplacement(float x, float y)
{
    DepartGlisserX = x;
    DepartGlisserY = y;
    DeltaGlisserX = 0;
    DeltaGlisserY = 0;
    GlisserEnCours = GlisserOutil::Deplacer;
}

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
    Pointeur = PointeurZone::Personnalise;
    if (x != PressionX) {
        lblAvertissementTransf.Visible = false;
    }
    if (OutilCourant == 4) {
        MouvementMesure(x, y);
        return;
    }
    if (OutilCourant == 5 || OutilCourant == 6) {
        MouvementPointsProfil(x, y);
        return;
    }
    if (bouton == 0 && OutilCourant == 2 && NbSelection > 0) {
        PoigneeSaisie = TrouverPoignee(x, y, SelectionXmin, SelectionXmax, SelectionYmin,
                                       SelectionYmax, 3 * TaillePixelTransf);
        Pointeur = PointeurPoignee(PoigneeSaisie);
    } else if (bouton == 0 && OutilCourant == 1 && NbSelection > 0) {
        EffacerTemporaire();
        if (SelectionXmin <= x && x <= SelectionXmax && SelectionYmin <= y && y <= SelectionYmax) {
            Plume plume(TraceTemporaire, Calque::Temporaire);
            plume.Couleur = RGB(0, 0, 255);
            plume.Ligne(CentreRotationX, CentreRotationY, x, y);
        }
    } else if (bouton == Touches::BoutonGauche && CadreEnCours) {
        EffacerTemporaire();
        Plume plume(TraceTemporaire, Calque::Temporaire);
        plume.Style = StyleTrait::Tirets;
        plume.Boite(DepartCadreX, DepartCadreY, x, y);
    }
}

void ZoneTravail::MouseUp(int bouton, int shift, float x, float y)
{
    (void)shift;
    if (bouton != Touches::BoutonGauche || !CadreEnCours) {
        return;
    }
    EffacerTemporaire();
    CadreEnCours = false;
    const float xb = std::min(DepartCadreX, x), xh = std::max(DepartCadreX, x);
    const float yb = std::min(DepartCadreY, y), yh = std::max(DepartCadreY, y);
    for (int32_t k = 1; k <= NbTransf(); ++k) {
        const Sequence &s = SequencesTransf[static_cast<size_t>(k - 1)];
        bool bascule = false;
        if (s.Points.size() == 1) {
            const PointSequence &p = s.Points.front();
            bascule = xb - 5 < p.X && p.X < xh + 5 && yb - 5 < p.Y && p.Y < yh + 5;
        } else if (s.Points.size() > 1) {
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
    if (code == Touches::CodeCtrl && OutilCourant >= 0 && OutilCourant <= 2) {
        ImagePointeur = 6;
        Pointeur = PointeurZone::Personnalise;
    }
}

void ZoneTravail::KeyUp(int code, int shift)
{
    (void)shift;
    if (code == Touches::CodeCtrl) {
        if (OutilCourant >= 0 && OutilCourant <= 2) {
            EffacerTemporaire();
            static const int images[3] = {2, 4, 5};
            ImagePointeur = images[OutilCourant];
        }
        return;
    }
    if (!ClavierPourZoneTravail()) {
        return;
    }
    if (code == Touches::CodeEchap) {
        if (OutilCourant == 4 && MesureEnCours) {
            MesureEnCours = false;
            Redessiner();
        } else if (NbTransf() > 0) {
            for (Sequence &s : SequencesTransf) {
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
