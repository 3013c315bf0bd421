// Placing a profile dragged from the source preview or the add-point button into the chain.
// The chain is also the cutting order: a new profile joins the chain end (A, the last point of
// the last profile) or the chain start (B, the first point of the first profile) through the
// nearer of its own ends (C its last point, D its first), reversed when needed.
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

using namespace zone;

void ZoneTravail::DragOver(SourceGlisser source, float x, float y, int shift)
{
    switch (source) {
    case SourceGlisser::ApercuSource:
    case SourceGlisser::AjoutPoint:
        DragOverPlacement(x, y);
        break;
    case SourceGlisser::ZoneTravail:
        GlisserSurZone(x, y, shift);
        break;
    case SourceGlisser::Autre:
        break;
    }
}

void ZoneTravail::DragDrop(SourceGlisser source, float x, float y, int shift)
{
    switch (source) {
    case SourceGlisser::ApercuSource:
    case SourceGlisser::AjoutPoint:
        DragDropPlacement(x, y);
        break;
    case SourceGlisser::ZoneTravail:
        DeposerSurZone(x, y, shift);
        break;
    case SourceGlisser::Autre:
        break;
    }
}

void ZoneTravail::DragOverPlacement(float x, float y)
{
    EffacerApercus = true;
    EffacerTemporaire();
    Sequence &t = SequenceTransfert;
    if (t.Points.empty()) {
        return; // nothing to place
    }
    CalculerEncombrementSequence(t);
    Glisser.DeltaGlisserX = x - (t.Xmin + t.Xmax) / 2;
    Glisser.DeltaGlisserY = y - (t.Ymin + t.Ymax) / 2;
    const float dx = Glisser.DeltaGlisserX;
    const float dy = Glisser.DeltaGlisserY;

    Plume plume(TraceTemporaire, Calque::Temporaire);
    if (t.Points.size() == 1) {
        plume.Couleur = 4;
        plume.Croix(Premier(t).X + dx, Premier(t).Y + dy, 4);
    } else {
        plume.Couleur = RGB(0, 0, 255);
        for (size_t k = 0; k + 1 < t.Points.size(); ++k) {
            plume.Ligne(t.Points[k].X + dx, t.Points[k].Y + dy, t.Points[k + 1].X + dx,
                        t.Points[k + 1].Y + dy);
        }
    }
    if (NbTransf() < 1 || SequencesTransf.front().Points.empty() ||
        SequencesTransf.back().Points.empty()) {
        return;
    }
    const PointSequence &a = Dernier(SequencesTransf.back());
    const PointSequence &b = Premier(SequencesTransf.front());
    const float cx = Dernier(t).X + dx, cy = Dernier(t).Y + dy;
    const float ddx = Premier(t).X + dx, ddy = Premier(t).Y + dy;
    const float ac = DistancePoints(a.X, a.Y, cx, cy);
    const float ad = DistancePoints(a.X, a.Y, ddx, ddy);
    const float bc = DistancePoints(b.X, b.Y, cx, cy);
    const float bd = DistancePoints(b.X, b.Y, ddx, ddy);
    const float cd = DistancePoints(cx, cy, ddx, ddy);
    const float ab = DistancePoints(a.X, a.Y, b.X, b.Y);
    const QString code = ChoisirCodeJonction(ac, ad, bc, bd, cd, ab);
    if (code.isEmpty()) {
        return;
    }
    CodeJonction = code;
    const PointSequence &bout = code[0] == QLatin1Char('A') ? a : b;
    const bool versC = code[1] == QLatin1Char('C');
    plume.Couleur = RGB(255, 0, 255);
    plume.Ligne(bout.X, bout.Y, versC ? cx : ddx, versC ? cy : ddy);
}

void ZoneTravail::DragDropPlacement(float x, float y)
{
    Sequence t = SequenceTransfert;
    // A profile without points has nothing to place, and a drop before any feedback ever chose
    // a join has no place to go: both leave the chain as it is.
    if (t.Points.empty()) {
        return;
    }
    const bool vide = NbTransf() < 1;
    if (!vide && CodeJonction.isEmpty()) {
        return;
    }
    CalculerEncombrementSequence(t);
    const float cx = (t.Xmin + t.Xmax) / 2;
    const float cy = (t.Ymin + t.Ymax) / 2;
    for (PointSequence &p : t.Points) {
        p.X = p.X - cx + x;
        p.Y = p.Y - cy + y;
    }
    t.Etat = 0;
    CalculerEncombrementSequence(t);
    if (vide) {
        SequencesTransf.assign(1, std::move(t));
    } else if (CodeJonction == QLatin1String("AC")) {
        InverserSensSequence(t);
        SequencesTransf.push_back(std::move(t));
    } else if (CodeJonction == QLatin1String("AD")) {
        SequencesTransf.push_back(std::move(t));
    } else if (CodeJonction == QLatin1String("BC")) {
        SequencesTransf.insert(SequencesTransf.begin(), std::move(t));
    } else if (CodeJonction == QLatin1String("BD")) {
        InverserSensSequence(t);
        SequencesTransf.insert(SequencesTransf.begin(), std::move(t));
    } else {
        return;
    }
    AjusterEtCentrerDansBloc();
    Redessiner();
}
