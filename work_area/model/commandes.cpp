// Commands on the selected profiles: insert a point, duplicate, reverse, delete and mirror.
// The chain order is the cutting order, so inserting, duplicating and reversing change the path.
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <algorithm>

using namespace zone;

// Puts a one-point profile halfway between each two neighbouring selected profiles that have
// points. The new points become the whole selection, which is empty if no such pair exists.
void ZoneTravail::InsererPoint()
{
    if (NbSelection > 1) {
        std::vector<Sequence> chaine;
        std::vector<bool> inseres;
        chaine.reserve(SequencesTransf.size() * 2);
        for (size_t i = 0; i < SequencesTransf.size(); ++i) {
            chaine.push_back(std::move(SequencesTransf[i]));
            // One flag is added for each profile added to the new chain, so both lists share their
            // indexes.
            inseres.push_back(false);
            if (i + 1 >= SequencesTransf.size()) {
                continue;
            }
            // Profile i has just been moved out, so it is read from the new chain; profile i + 1
            // is still in the old one.
            const Sequence &a = chaine.back();
            const Sequence &b = SequencesTransf[i + 1];
            if (!a.EstSelectionnee() || !b.EstSelectionnee() || a.Points.empty() ||
                b.Points.empty()) {
                continue;
            }
            // Starts as a copy of the next profile's first point, so its other fields come from
            // there. Between (10, 0) and (30, 20) it lands on (20, 10).
            PointSequence p = Premier(b);
            p.X = (Dernier(a).X + Premier(b).X) / 2;
            p.Y = (Dernier(a).Y + Premier(b).Y) / 2;
            Sequence point;
            point.Points.push_back(p);
            chaine.push_back(std::move(point));
            inseres.push_back(true);
        }
        NbSelection = 0;
        for (size_t i = 0; i < chaine.size(); ++i) {
            Sequence &s = chaine[i];
            if (inseres[i]) {
                s.Etat = 1;
                ++NbSelection;
            } else if (s.EstSelectionnee()) {
                s.Etat = static_cast<int16_t>(s.Etat - 1);
            }
            if (!s.Points.empty()) {
                CalculerEncombrementSequence(s);
            }
        }
        SequencesTransf = std::move(chaine);
    }
    if (NbTransf() > 0) {
        InitialiserOutils();
        Redessiner();
    }
}

void ZoneTravail::Dupliquer()
{
    if (NbSelection < 1) {
        return;
    }
    // The size is fixed before the loop: the copies added at the end are selected too and would
    // otherwise be duplicated in turn.
    const size_t n = SequencesTransf.size();
    for (size_t i = 0; i < n; ++i) {
        if (!SequencesTransf[i].EstSelectionnee()) {
            continue;
        }
        // Copied before the original is deselected, so the copy stays selected. Each original
        // hands its place to one copy, which leaves NbSelection correct.
        Sequence copie = SequencesTransf[i];
        SequencesTransf[i].Etat = static_cast<int16_t>(SequencesTransf[i].Etat - 1);
        for (PointSequence &p : copie.Points) {
            p.X += 30;
            p.Y += 30;
        }
        if (!copie.Points.empty()) {
            CalculerEncombrementSequence(copie);
        }
        SequencesTransf.push_back(std::move(copie));
    }
    // The copies are a new selection: the tool's totals start again from them.
    InitialiserOutils();
    Redessiner();
    if (OutilCourant != Outil::Deplacer) {
        ChoisirOutil(0);
    }
}

void ZoneTravail::Inverser()
{
    if (NbSelection > 0) {
        InverserOrdreSequencesSelectionnees(SequencesTransf);
        for (Sequence &s : SequencesTransf) {
            // Works after the reordering, profile by profile; those without points have no
            // direction to reverse.
            if (s.EstSelectionnee() && !s.Points.empty()) {
                InverserSensSequence(s);
            }
        }
    }
    Redessiner();
}

void ZoneTravail::Supprimer()
{
    if (NbTransf() < 1) {
        return;
    }
    // An empty chain would also pass this test, but the check above has already returned.
    const bool toutes = std::all_of(SequencesTransf.begin(), SequencesTransf.end(),
                                    [](const Sequence &s) { return s.EstSelectionnee(); });
    // With nothing left to frame, the view goes back to the machine travel and the entry band is
    // made inactive.
    if (toutes) {
        SequencesTransf.clear();
        NbSelection = 0;
        CadrerZoneTransf(0, static_cast<float>(Machine.CourseX), 0,
                         static_cast<float>(Machine.CourseY));
        Redessiner();
        AfficherSaisieOutilInactive();
        return;
    }
    std::erase_if(SequencesTransf, [](const Sequence &s) { return s.EstSelectionnee(); });
    NbSelection = 0;
    Redessiner();
}

void ZoneTravail::Miroir()
{
    if (NbSelection < 1) {
        return;
    }
    float xa = 0, xb = 0, ya = 0, yb = 0;
    BoiteSelectionnees(SequencesTransf, xa, xb, ya, yb);
    for (Sequence &s : SequencesTransf) {
        if (!s.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : s.Points) {
            // Reflects about the vertical middle of the whole selection's box: between 10 and 50,
            // X = 20 becomes 40. The profiles swap sides as a group and the box stays in place.
            p.X = xa + xb - p.X;
        }
    }
    RecalculerBoites();
    Redessiner();
}
