// The foam block: its size entry, the project box, fit and centre, and clearing the selection.
#include "core/model/fonctions.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <cmath>

using namespace zone;

namespace {

// In mm. ValiderBloc applies it to the height alone, but to the width with both machine margins
// added.
constexpr float CoteBlocMaxi = 9999;

QString TexteBloc(float v)
{
    QString t = Fmt(v, "#####0");
    return VirguleEnPoint(t);
}

} // namespace

// Replaces a zero or oversized side with the maximum, then rewrites both entry texts from the
// stored sides.
void ZoneTravail::ControleDimensionsBloc()
{
    const float largeurTotale = Machine.MargeOrigineBloc + BlocX + Machine.MargeFilBloc;
    if (largeurTotale > CoteBlocMaxi || BlocX == 0) {
        BlocX = CoteBlocMaxi;
    }
    if (BlocY > CoteBlocMaxi || BlocY == 0) {
        BlocY = CoteBlocMaxi;
    }
    // Entry 0 is the height (BlocY) and entry 1 the width (BlocX). ValiderBloc and QuitterBloc
    // rely on this order.
    txtBloc[0] = Fmt(BlocY, "###0");
    txtBloc[1] = Fmt(BlocX, "###0");
}

// Measures the points themselves, not the stored boxes, so it is right even before the boxes are
// recalculated. Profiles without points add nothing.
void ZoneTravail::CalculerEncombrementProjet()
{
    bool premier = true;
    for (const Sequence &s : SequencesTransf) {
        for (const PointSequence &p : s.Points) {
            // The first point sets all four bounds; starting from the previous bounds would keep
            // an old, larger box.
            if (premier) {
                XminProjet = XmaxProjet = p.X;
                YminProjet = YmaxProjet = p.Y;
                premier = false;
                continue;
            }
            if (p.X < XminProjet) {
                XminProjet = p.X;
            }
            if (p.X > XmaxProjet) {
                XmaxProjet = p.X;
            }
            if (p.Y < YminProjet) {
                YminProjet = p.Y;
            }
            if (p.Y > YmaxProjet) {
                YmaxProjet = p.Y;
            }
        }
    }
    // With no point at all, the box falls back to the machine travel instead of keeping old
    // bounds.
    if (premier) {
        XminProjet = 0;
        XmaxProjet = static_cast<float>(Machine.CourseX);
        YminProjet = 0;
        YmaxProjet = static_cast<float>(Machine.CourseY);
    }
}

// Fits first, then centres in X, then in Y, according to the three flags of Centrer. Each step
// measures again because the one before may have moved the points.
void ZoneTravail::AjusterEtCentrerDansBloc()
{
    if (Centrer[0]) {
        CalculerEncombrementProjet();
        const float w = XmaxProjet - XminProjet;
        const float h = YmaxProjet - YminProjet;
        // A flat project would divide by zero below. The return also skips both centring steps.
        if (w == 0 || h == 0) {
            Message(MessagesZone::DimensionNulle, IconeMessage::Information);
            return;
        }
        const float rx = BlocX - 2 * Machine.MargeAjustementX;
        const float ry = BlocY - 2 * Machine.MargeAjustementY;
        const float kx = rx / w;
        const float ky = ry / h;
        // The smaller factor keeps the proportions and fits both sides: 480 x 280 available for a
        // 240 x 70 project gives 2 and 4, so 2 is used.
        const float k = ky < kx ? ky : kx;
        // A block no larger than the two margins would give a factor of 0 or below, which
        // collapses or mirrors the project: the project is then left at its size.
        if (std::isfinite(k) && k > 0) {
            const float x0 = XminProjet;
            const float y0 = YminProjet;
            for (Sequence &s : SequencesTransf) {
                for (PointSequence &p : s.Points) {
                    p.X = x0 + k * (p.X - x0);
                    p.Y = y0 + k * (p.Y - y0);
                }
            }
            RecalculerBoites();
            // The points are already scaled by the earlier fits, so the factors multiply: 2 then
            // 1.5 gives 3.
            EchelleProjet = k * EchelleProjet;
        }
    } else {
        EchelleProjet = 1;
    }
    if (Centrer[1]) {
        CalculerEncombrementProjet();
        const float cx = (XminProjet + XmaxProjet) / 2;
        // The target is the middle of the block shifted by its origin margin: width 500, margin 20
        // and project centre 50 give a shift of 220.
        const float decalage = BlocX / 2 + Machine.MargeOrigineBlocCourante - cx;
        for (Sequence &s : SequencesTransf) {
            for (PointSequence &p : s.Points) {
                p.X = decalage + p.X;
            }
        }
        RecalculerBoites();
    }
    if (Centrer[2]) {
        CalculerEncombrementProjet();
        const float cy = (YminProjet + YmaxProjet) / 2;
        const float decalage = BlocY / 2 - cy;
        for (Sequence &s : SequencesTransf) {
            for (PointSequence &p : s.Points) {
                p.Y = decalage + p.Y;
            }
        }
        RecalculerBoites();
    }
}

void ZoneTravail::DeselectionnerSequencesTransf()
{
    for (Sequence &s : SequencesTransf) {
        // Lowering Etat is only right for a selected profile, hence the test first.
        if (s.EstSelectionnee()) {
            s.Etat = static_cast<int16_t>(s.Etat - 1);
        }
    }
    // The count must be 0 before the tools are reset, since it decides whether the entry fields
    // are active.
    NbSelection = 0;
    InitialiserOutils();
}

bool ZoneTravail::ValiderBloc(int index)
{
    if (index != 0 && index != 1) {
        return false;
    }
    QString texte = txtBloc[static_cast<size_t>(index)];
    bool accepte = false;
    double valeur = 0;
    if (EstNombreDecimalValide(texte)) {
        valeur = TexteEnNombre(texte);
        if (std::isfinite(valeur) && valeur > 1) {
            if (index == 0) {
                accepte = valeur <= CoteBlocMaxi;
            } else {
                // With margins of 10 and 15 the widest accepted block is 9974.
                const float limite = CoteBlocMaxi - Machine.MargeOrigineBloc - Machine.MargeFilBloc;
                accepte = static_cast<float>(valeur) <= limite;
            }
        }
    }
    // A refused entry leaves the block unchanged and puts the stored side back in the text.
    if (!accepte) {
        txtBloc[static_cast<size_t>(index)] = TexteBloc(index == 0 ? BlocY : BlocX);
        SelectionnerTexteBloc = index;
        return false;
    }
    if (index == 0) {
        BlocY = static_cast<float>(valeur);
    } else {
        BlocX = static_cast<float>(valeur);
    }
    txtBloc[static_cast<size_t>(index)] = TexteBloc(index == 0 ? BlocY : BlocX);
    // Fit and centring depend on the block's sides, so they are redone before framing and drawing.
    AjusterEtCentrerDansBloc();
    if (ZoomProjet) {
        CadrerZoneTransf(0, BlocX, 0, BlocY);
    }
    Redessiner();
    return true;
}

// Tab validates the entry and moves to the other one; leaving in another way drops the typed text.
void ZoneTravail::QuitterBloc(int index, bool toucheTab)
{
    if (index != 0 && index != 1) {
        return;
    }
    if (toucheTab) {
        ValiderBloc(index);
        FocusBloc = 1 - index;
        return;
    }
    txtBloc[static_cast<size_t>(index)] = TexteBloc(index == 0 ? BlocY : BlocX);
}

void ZoneTravail::ChangerCentrer(int index, bool coche)
{
    if (index < 0 || index > 2) {
        return;
    }
    Centrer[static_cast<size_t>(index)] = coche;
    // The flag is stored even with an empty chain and is then used by the next fit.
    if (NbTransf() > 0) {
        AjusterEtCentrerDansBloc();
        Redessiner();
    }
}
