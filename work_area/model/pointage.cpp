// Tools that point at single points: measure (4), split a path (5), first point of a path (6).
// Each pointer move snaps to the point under the pointer; a click acts on the last snap.
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <cmath>

using namespace zone;

namespace {

// Last point of the chain within tol of (x, y) on both axes (strict): later profiles and
// higher-numbered points win. k and p are 1-based, 0 when nothing is near.
void ChercherPointChaine(const std::vector<Sequence> &chaine, float x, float y, float tol,
                         int32_t &k, int32_t &p)
{
    // Both outputs go back to 0 before the search, so an empty chain or a miss cannot leave the
    // indexes of an earlier pointer move behind.
    k = 0;
    p = 0;
    for (size_t i = 0; i < chaine.size(); ++i) {
        const std::vector<PointSequence> &pts = chaine[i].Points;
        for (size_t j = 0; j < pts.size(); ++j) {
            // The reach is a square, not a circle: with tol = 2, a point 1.9 away on both axes is
            // caught although it lies about 2.7 from the pointer.
            if (std::fabs(x - pts[j].X) < tol && std::fabs(y - pts[j].Y) < tol) {
                k = static_cast<int32_t>(i + 1);
                p = static_cast<int32_t>(j + 1);
            }
        }
    }
}

// The comparison is strict, so a gap of exactly tol does not count as near.
bool Pres(float a, float b, float tol)
{
    return std::fabs(a - b) < tol;
}

} // namespace

// Wipes the whole temporary picture before drawing the disc, so whatever else must show on that
// layer has to be drawn after this call, as MouvementMesure does with its rubber line.
void ZoneTravail::MarquerPoint(float x, float y, float rayon)
{
    EffacerTemporaire();
    Plume plume(TraceTemporaire, Calque::Temporaire);
    plume.Couleur = RGB(156, 86, 228);
    plume.Mode = ModeDessin::MasquePlume;
    plume.Epaisseur = 2;
    plume.Disque(x, y, rayon, RGB(220, 114, 228));
}

// Measures from the fixed start to the last snapped point, not to the pointer, so the figures hold
// still between two snaps. From (10, 20) to a snap at (40, 60), dx is 30, dy is 40, the length
// reads 50.0 and the label sits midway at (25, 40).
void ZoneTravail::AfficherMesure()
{
    const float dx = std::fabs(Pointage.PointAccrocheX - Pointage.DepartMesureX);
    const float dy = std::fabs(Pointage.PointAccrocheY - Pointage.DepartMesureY);
    const float longueur = std::sqrt(dx * dx + dy * dy);
    lblMesure.Texte = Fmt(longueur, "##0.0");
    lblMesure.X = (Pointage.DepartMesureX + Pointage.PointAccrocheX) / 2;
    lblMesure.Y = (Pointage.DepartMesureY + Pointage.PointAccrocheY) / 2;
    lblMetre.Texte = Libelles(9) + Fmt(dx, "##0.0") + Libelles(10) + Fmt(dy, "##0.0") +
                     Legende(&LegendesZoneTravail::Millimetres);
}

// Chain points are tried first and the corners of the block and the machine only when none is
// near. When nothing is near, AccrocheTrouvee drops to false but the last snapped coordinates
// stay, and AfficherMesure goes on using them.
void ZoneTravail::MouvementMesure(float x, float y)
{
    // The reach is four pixels converted to drawing units, so snapping feels the same on screen at
    // each zoom level.
    const float tol = 4 * TaillePixelTransf;
    const float r = 4 * TaillePixel();
    Pointage.AccrocheTrouvee = false;
    int32_t k = 0, p = 0;
    ChercherPointChaine(SequencesTransf, x, y, tol, k, p);
    if (k > 0) {
        const PointSequence &pt = Pt(SequencesTransf[static_cast<size_t>(k - 1)], p);
        Pointage.PointAccrocheX = pt.X;
        Pointage.PointAccrocheY = pt.Y;
        Pointage.AccrocheTrouvee = true;
    } else {
        const float mob = Machine.MargeOrigineBloc;
        const float cx = static_cast<float>(Machine.CourseX);
        const float cy = static_cast<float>(Machine.CourseY);
        // Block corners first, then the machine's; left side before right, bottom before top.
        const float cotes[2][2][3] = {
            {{mob, 0, BlocY}, {mob + BlocX, 0, BlocY}},
            {{0, Machine.MargeFilPlateau, cy}, {cx, Machine.MargeFilPlateau, cy}}};
        // Each row holds the x of a vertical side, then the y of its lower and upper corners.
        for (const auto &paire : cotes) {
            for (const auto &cote : paire) {
                if (!Pres(x, cote[0], tol)) {
                    continue;
                }
                if (Pres(y, cote[1], tol)) {
                    Pointage.PointAccrocheY = cote[1];
                    Pointage.AccrocheTrouvee = true;
                } else if (Pres(y, cote[2], tol)) {
                    Pointage.PointAccrocheY = cote[2];
                    Pointage.AccrocheTrouvee = true;
                }
                // X is written only together with a Y, so the snapped pair cannot mix a new side
                // with an old height.
                if (Pointage.AccrocheTrouvee) {
                    Pointage.PointAccrocheX = cote[0];
                }
                // Once x matches a side, the other side of the same pair is not tried, even if y
                // missed both corners; the machine pair still follows the block pair.
                break;
            }
            if (Pointage.AccrocheTrouvee) {
                break;
            }
        }
    }
    if (Pointage.AccrocheTrouvee) {
        MarquerPoint(Pointage.PointAccrocheX, Pointage.PointAccrocheY, r);
    } else {
        EffacerTemporaire();
    }

    // Before the first click there is only the marker to show; the rubber line and the label need
    // a start point.
    if (!Pointage.MesureEnCours) {
        return;
    }
    // The label waits for a snap to appear, and this method does not hide it again when the
    // pointer moves off the point.
    if (Pointage.AccrocheTrouvee) {
        lblMesure.Visible = true;
    }
    Plume plume(TraceTemporaire, Calque::Temporaire);
    plume.Couleur = RGB(156, 86, 228);
    plume.Mode = ModeDessin::MasquePlume;
    plume.Epaisseur = 2;
    // Drawn after the marker step, because both of its branches clear the temporary picture. The
    // start disc is 1.3 times larger than the snap disc.
    plume.Disque(Pointage.DepartMesureX, Pointage.DepartMesureY, 1.3f * r, RGB(220, 114, 228));
    plume.Couleur = RGB(0, 0, 0);
    plume.Mode = ModeDessin::CopiePlume;
    plume.Epaisseur = 1;
    plume.Style = StyleTrait::Tirets;
    // The dashed line follows the pointer itself, while the label written next keeps to the last
    // snap.
    plume.Ligne(Pointage.DepartMesureX, Pointage.DepartMesureY, x, y);
    AfficherMesure();
}

// Keeps the 1-based profile and point numbers for the next click. With an empty chain it returns
// before touching them, so SequenceAccrochee checks them again before use.
void ZoneTravail::MouvementPointsProfil(float x, float y)
{
    if (NbTransf() == 0) {
        return;
    }
    Pointage.AccrocheTrouvee = false;
    ChercherPointChaine(SequencesTransf, x, y, 4 * TaillePixelTransf,
                        Pointage.IndexSequenceAccrochee, Pointage.IndexPointAccroche);
    if (Pointage.IndexSequenceAccrochee > 0) {
        Pointage.AccrocheTrouvee = true;
        const PointSequence &pt =
            Pt(SequencesTransf[static_cast<size_t>(Pointage.IndexSequenceAccrochee - 1)],
               Pointage.IndexPointAccroche);
        MarquerPoint(pt.X, pt.Y, 4 * TaillePixel());
    } else {
        EffacerTemporaire();
    }
}

// A click brings no coordinates, so each tool works from the snap left in Pointage by the last
// pointer move.
void ZoneTravail::Click()
{
    switch (OutilCourant) {
    case Outil::Mesurer:
        CliquerMesure();
        break;
    case Outil::Couper:
        CliquerCouper();
        break;
    case Outil::PremierPoint:
        CliquerPremierPoint();
        break;
    default:
        break;
    }
}

// The first click fixes the start and the second ends the measure. A click without a snap is
// ignored, so a running measure goes on until a point is hit.
void ZoneTravail::CliquerMesure()
{
    if (!Pointage.AccrocheTrouvee) {
        return;
    }
    if (!Pointage.MesureEnCours) {
        Pointage.DepartMesureX = Pointage.PointAccrocheX;
        Pointage.DepartMesureY = Pointage.PointAccrocheY;
        Pointage.MesureEnCours = true;
        return;
    }
    AfficherMesure();
    lblMesure.Visible = true;
    Pointage.MesureEnCours = false;
    // The redraw has to come before the red line and crosses, because TraceTransf clears the
    // persistent picture they are drawn on. The reason Mesure stores no undo state.
    Redessiner(RaisonTrace::Mesure);
    // The finished measure stays on the persistent picture until the next full redraw.
    Plume plume(TracePersistant, Calque::Persistant);
    plume.Couleur = RGB(255, 0, 0);
    plume.Style = StyleTrait::Tirets;
    plume.Ligne(Pointage.DepartMesureX, Pointage.DepartMesureY, Pointage.PointAccrocheX,
                Pointage.PointAccrocheY);
    plume.Style = StyleTrait::Plein;
    plume.Croix(Pointage.DepartMesureX, Pointage.DepartMesureY, 5);
    plume.Croix(Pointage.PointAccrocheX, Pointage.PointAccrocheY, 5);
}

// Turns the remembered indexes into a profile, or nullptr when there is no snap or an index is out
// of range. The pointer leads into SequencesTransf and must not be used once the chain has grown
// or shrunk.
Sequence *ZoneTravail::SequenceAccrochee()
{
    const int32_t k = Pointage.IndexSequenceAccrochee;
    if (NbTransf() == 0 || !Pointage.AccrocheTrouvee || k <= 0 || k > NbTransf()) {
        return nullptr;
    }
    Sequence &s = SequencesTransf[static_cast<size_t>(k - 1)];
    const int32_t p = Pointage.IndexPointAccroche;
    if (p < 1 || p > s.NbPoints()) {
        return nullptr; // the chain changed since the last pointer move
    }
    return &s;
}

// Splits the profile at point p, which both halves keep so the path has no gap: with 5 points and
// p = 3, the first half has points 1 to 3 and the second points 3 to 5.
void ZoneTravail::CliquerCouper()
{
    Sequence *accrochee = SequenceAccrochee();
    if (accrochee == nullptr) {
        return;
    }
    Sequence &s = *accrochee;
    const int32_t k = Pointage.IndexSequenceAccrochee;
    const int32_t n = s.NbPoints();
    const int32_t p = Pointage.IndexPointAccroche;
    // A cut at either end would leave a half with a single point, so both ends are refused with a
    // message.
    if (p == 1) {
        Message(MessagesZone::CoupureAuPremierPoint, IconeMessage::Information);
        return;
    }
    if (p == n) {
        Message(MessagesZone::CoupureAuDernierPoint, IconeMessage::Information);
        return;
    }
    Sequence suite = s;
    // The tail is copied out before the resize below drops it from s.
    suite.Points.assign(s.Points.begin() + (p - 1), s.Points.end());
    s.Points.resize(static_cast<size_t>(p));
    CalculerEncombrementSequence(s);
    CalculerEncombrementSequence(suite);
    // k is 1-based, so begin() + k is the place just after the split profile. The insertion can
    // move the vector's storage, so s must not be used from here on.
    SequencesTransf.insert(SequencesTransf.begin() + k, std::move(suite));
    // The second half starts as a copy of the first, state included, so deselection waits until
    // both are in the chain.
    DeselectionnerSequencesTransf();
    // Alternating colours let the two halves be told apart.
    if (!CouleurProfils) {
        ChangerCouleurProfils(true);
    }
    Redessiner();
}

// Rotates the points so that the chosen one comes first, then repeats it at the end. The result is
// closed even if the profile was open: A B C D with p = 3 becomes C D A B C.
void ZoneTravail::CliquerPremierPoint()
{
    Sequence *accrochee = SequenceAccrochee();
    const int32_t p = Pointage.IndexPointAccroche;
    if (accrochee == nullptr || p <= 1) {
        return; // point 1 is already the first point
    }
    Sequence &s = *accrochee;
    const int32_t n = s.NbPoints();
    const bool ferme = std::fabs(Premier(s).X - Dernier(s).X) < 0.001f &&
                       std::fabs(Premier(s).Y - Dernier(s).Y) < 0.001f;
    const int32_t m = ferme ? n - 1 : n;
    // The closing point of a closed profile goes first, otherwise its duplicate would end up in
    // the middle of the rotated list. As p is at least 2, m is at least 1 and the modulo is
    // defined.
    s.Points.resize(static_cast<size_t>(m));
    // On a closed profile the chosen point may be the closing one (p = m + 1, the same place
    // as point 1): the rotation is taken modulo m so it stays inside the list.
    const int32_t decalage = (p - 1) % m;
    // The rotation needs this buffer, since writing in place would overwrite points still to be
    // read. Only X and Y move; the rest of each point stays at its index.
    std::vector<std::pair<float, float>> xy(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        const PointSequence &q = s.Points[static_cast<size_t>((i + decalage) % m)];
        xy[static_cast<size_t>(i)] = {q.X, q.Y};
    }
    for (int32_t i = 0; i < m; ++i) {
        s.Points[static_cast<size_t>(i)].X = xy[static_cast<size_t>(i)].first;
        s.Points[static_cast<size_t>(i)].Y = xy[static_cast<size_t>(i)].second;
    }
    s.Points.push_back(s.Points.front());
    Redessiner();
}
