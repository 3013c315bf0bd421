/*
 * Turns mouse, drag and button events on the source preview into changes of the source profiles,
 * redraws and transfers to the work-area model. Pointer moves keep the highlighted profile and the
 * number of boxes under the pointer in shared variables; the press, double-click and drag handlers
 * read these and do not search again. A change to the source profiles must be followed by
 * CalculAffichageInitial and then TraceSequ, because drawing uses the pixel copies that the fit
 * rebuilds. The profiles belong to the persistent picture, while highlights and drag outlines go
 * on a temporary layer that can be cleared without redrawing them.
 */
#include "main_window/windows/apercu_fenetre.h"

#include "main_window/model/apercu_source.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/fenetre_principale.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uikit::Colour Noir = uikit::rgb(0, 0, 0);
constexpr uikit::Colour Rouge = uikit::rgb(255, 0, 0);
constexpr uikit::Colour Bleu = uikit::rgb(0, 0, 255);
constexpr uikit::Colour RougeClair = uikit::rgb(255, 107, 107);
constexpr uikit::Colour RougeSens = uikit::rgb(230, 61, 61);
constexpr float DemiCroix = 4.0f;  // half a side of the cross of a one-point profile, pixels
constexpr float LongueurSens = 10; // length of the direction tick, pixels
// Indexes into Libelles for the two warnings given by a press that hits no profile.
constexpr int LibelleAucunProfil = 6;
constexpr int LibelleHorsProfil = 7;

// A single point has no segment to draw, so it is shown as two diagonals: at (10, 10) they run
// from 6 to 14 in both directions.
void Croix(uikit::PictureBox &p, float x, float y, uikit::Colour couleur)
{
    p.line(x - DemiCroix, y - DemiCroix, x + DemiCroix, y + DemiCroix, couleur);
    p.line(x - DemiCroix, y + DemiCroix, x + DemiCroix, y - DemiCroix, couleur);
}

// The points of a pixel profile as a polyline, shifted.
const std::vector<QPointF> &Trace(const Sequence &s, float dx, float dy)
{
    // The buffer is static so that its capacity is reused from one profile to the next. The
    // returned reference is overwritten by the next call, so use it at once and do not hold two
    // results together.
    static std::vector<QPointF> points;
    points.clear();
    points.reserve(s.Points.size());
    for (const PointSequence &p : s.Points)
        points.emplace_back(double(p.X + dx), double(p.Y + dy));
    return points;
}

} // namespace

// Stores the control pointers without taking ownership and wires their events to the handlers. The
// lambdas drop the arguments that the handlers do not use, such as the third one of the mouse
// events.
ApercuSource::ApercuSource(const ControlesApercu &controles, QObject *parent)
    : QObject(parent), c_(controles)
{
    using uikit::PictureBox;
    connect(c_.pctSequ, &PictureBox::mouseMove, this,
            [this](int bouton, int, float x, float y) { pctSequ_MouseMove(bouton, x, y); });
    connect(c_.pctSequ, &PictureBox::mouseDown, this,
            [this](int bouton, int, float x, float y) { pctSequ_MouseDown(bouton, x, y); });
    connect(c_.pctSequ, &PictureBox::dblClick, this, [this] { pctSequ_DblClick(); });
    connect(c_.pctSequ, &PictureBox::dragOver, this,
            [this](QWidget *source, float x, float y, int) { pctSequ_DragOver(source, x, y); });
    connect(c_.pctSequ, &PictureBox::dragDrop, this,
            [this](QWidget *source, float x, float y) { pctSequ_DragDrop(source, x, y); });
    connect(c_.pctAjoutPoint, &PictureBox::mouseDown, this,
            [this](int bouton, int, float x, float y) { pctAjoutPoint_MouseDown(bouton, x, y); });
    connect(
        c_.pctAjoutPoint, &PictureBox::dragOver, this,
        [this](QWidget *source, float x, float y, int) { pctAjoutPoint_DragOver(source, x, y); });
    uikit::onClick(c_.cmdMiroirFichierSource, [this] { cmdMiroirFichierSource_Click(); });
    uikit::onClick(c_.cmdInverserSensSequ, [this] { cmdInverserSensSequ_Click(); });
    uikit::onClick(c_.cmdAfficherSensSequ, [this] { cmdAfficherSensSequ_Click(); });
}

int ApercuSource::LargeurDegagee() const
{
    const QWidget *sequ = c_.pctSequ;
    int largeur = sequ->width();
    for (const QWidget *bouton :
         {c_.cmdMiroirFichierSource, c_.cmdInverserSensSequ, c_.cmdAfficherSensSequ}) {
        // isHidden is false for a button whose window is merely not shown yet, so such a button
        // still counts. The window test must come before the mapping below, since mapTo needs an
        // ancestor of the button.
        if (!bouton || bouton->isHidden() || bouton->window() != sequ->window())
            continue;
        const QWidget *fenetre = sequ->window();
        // The button need not be a child of the preview, so its corner is taken to window
        // coordinates and from there into the preview.
        const QRect sur(sequ->mapFrom(fenetre, bouton->mapTo(fenetre, QPoint(0, 0))),
                        bouton->size());
        if (sur.intersects(sequ->rect()))
            largeur = std::min(largeur, std::max(sur.left(), 0));
    }
    return largeur;
}

void ApercuSource::CalculAffichageInitial()
{
    CalculerAffichageSource(LargeurDegagee(), c_.pctSequ->height());
}

void ApercuSource::TraceSequ()
{
    // The two arrays are walked with the same index below, so nothing is drawn while their sizes
    // differ.
    if (SequencesSource.empty() || SequencesAffichage.size() != SequencesSource.size())
        return;
    uikit::PictureBox &p = *c_.pctSequ;
    // Drawing goes to the persistent picture until the matching call at the end. The loop leaves a
    // profile with continue and not return, so that this mode is switched off again.
    p.setAutoRedraw(true);
    p.Cls();
    for (std::size_t k = 0; k < SequencesAffichage.size(); ++k) {
        const Sequence &s = SequencesAffichage[k];
        if (s.Points.empty())
            continue;
        const PointSequence &p1 = s.Points.front();
        // This also keeps one-point profiles away from the direction code, which reads a second
        // point.
        if (SequencesSource[k].Points.size() == 1) {
            Croix(p, p1.X, p1.Y, Noir);
            continue;
        }
        p.polyline(Trace(s, 0, 0), Noir);
        // The last point is not tested; on a closed profile it repeats the first, which has
        // already had its turn.
        for (std::size_t i = 0; i + 1 < s.Points.size(); ++i)
            if (s.Points[i].Marque == -1)
                p.circle(s.Points[i].X, s.Points[i].Y, 4, Rouge);
        if (!AfficherSensSequences)
            continue;
        // The tick is drawn with the mask pen, so that it darkens the profile under it.
        const PointSequence &p2 = s.Points[1];
        p.setFillColor(RougeClair);
        p.setFillStyle(uikit::FillStyle::Solid);
        p.setDrawMode(uikit::DrawMode::MaskPen);
        // Two coincident points have no direction and would give a division by zero, so the tick
        // is left out and only the start dot is drawn.
        if (p2.X != p1.X || p2.Y != p1.Y) {
            const double dx = double(p2.X) - double(p1.X);
            const double dy = double(p2.Y) - double(p1.Y);
            const double distance = std::hypot(dx, dy);
            p.setDrawWidth(2);
            // The first segment is scaled to LongueurSens: for dx = 30 and dy = 40 the distance is
            // 50, so the tick ends 6 and 8 pixels from the start.
            p.line(p1.X, p1.Y, p1.X + dx * LongueurSens / distance,
                   p1.Y + dy * LongueurSens / distance, RougeSens);
            p.setDrawWidth(1);
        }
        // The normal pen comes back before the dot, so that it covers what lies beneath. The
        // transparent fill is restored after it, otherwise the circles around the next profile's
        // marked points would be filled.
        p.setDrawMode(uikit::DrawMode::CopyPen);
        p.setFillColor(Rouge);
        p.circle(p1.X, p1.Y, 2, Rouge);
        p.setFillStyle(uikit::FillStyle::Transparent);
    }
    p.setAutoRedraw(false);
}

void ApercuSource::DessinerProfilTemporaire(int k, float dx, float dy, int largeur)
{
    // k counts from 1 and may be stale after a load, so it is checked against both the source
    // profiles and their pixel copies before it is used as an index.
    if (!SequenceSourceExiste(k) || std::size_t(k) > SequencesAffichage.size())
        return;
    const Sequence &s = SequencesAffichage[std::size_t(k - 1)];
    if (s.Points.empty())
        return;
    uikit::PictureBox &p = *c_.pctSequ;
    p.setDrawWidth(largeur);
    if (s.Points.size() == 1)
        Croix(p, s.Points.front().X + dx, s.Points.front().Y + dy, Bleu);
    else
        p.polyline(Trace(s, dx, dy), Bleu);
    // The pen width belongs to the box and would otherwise carry over into later drawing.
    p.setDrawWidth(1);
}

void ApercuSource::MontrerAvertissement(int libelle, float x, float y)
{
    QLabel &l = *c_.lblAvertissementSequ;
    l.setText(Libelles(libelle));
    // The label is sized after its text is set, and raised so that sibling widgets do not cover
    // it.
    l.adjustSize();
    l.move(int(std::lround(c_.pctSequ->toPixelX(x))), int(std::lround(c_.pctSequ->toPixelY(y))));
    l.show();
    l.raise();
}

void ApercuSource::pctSequ_MouseMove(int bouton, float x, float y)
{
    // XClicSequ is the X of the last press, so a move event at that same X leaves the warning that
    // the press has just shown.
    if (x != XClicSequ)
        c_.lblAvertissementSequ->hide();
    if (bouton == 0)
        c_.pctSequ->setCursor(uikit::cursor(QStringLiteral("cursor_pick")));
    c_.pctTransf->clearTemporary();
    NbSequencesSousPointeur = 0;
    const std::size_t n = std::min(SequencesSource.size(), SequencesAffichage.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (BoiteSousPointeur(SequencesAffichage[i], x, y)) {
            ++NbSequencesSousPointeur;
            const int32_t k = int32_t(i + 1);
            // A profile already highlighted is not redrawn while the pointer stays in its box.
            // Where boxes overlap, the loop goes on, so the profile with the highest index ends up
            // highlighted, and the count tells the press that the choice is ambiguous.
            if (k != SequenceSourceSurvolee) {
                SequenceSourceSurvolee = k;
                c_.pctSequ->clearTemporary();
                DessinerProfilTemporaire(k, 0, 0, 2);
            }
        }
    }
    if (NbSequencesSousPointeur == 0) {
        c_.pctSequ->clearTemporary();
        SequenceSourceSurvolee = 0;
    }
}

void ApercuSource::pctSequ_MouseDown(int bouton, float x, float y)
{
    XClicSequ = x;
    if (bouton != uikit::LeftButton)
        return;
    ZoneTravail &zone = ZoneTravailProgramme();
    // The count comes from the last move. One box starts a drag and several do nothing, since the
    // profile meant is unclear. With none, the warning depends on whether there are profiles at
    // all.
    if (NbSequencesSousPointeur == 1) {
        // The highlight may name a profile that a later load took away: no drag then.
        if (!SequenceSourceExiste(SequenceSourceSurvolee))
            return;
        // The copy and the start point must be stored before drag(), because the drag handlers and
        // the drop in the work area read them.
        zone.SequenceTransfert = CopieSequenceTransfert(SequenceSourceSurvolee, zone.EchelleProjet);
        zone.Glisser.DepartGlisserX = x;
        zone.Glisser.DepartGlisserY = y;
        c_.pctSequ->drag();
    } else if (NbSequencesSousPointeur > 1) {
        return;
    } else if (NbSequencesSource() > 0) {
        // Y points upwards in this box, so adding 36 places the label above the pointer.
        MontrerAvertissement(LibelleHorsProfil, x + 3, y + 36);
    } else {
        MontrerAvertissement(LibelleAucunProfil, x + 3, y + 20);
    }
}

void ApercuSource::pctSequ_DblClick()
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.CodeJonction = QStringLiteral("BC");
    if (!SequenceSourceExiste(SequenceSourceSurvolee))
        return;
    // The double-click fills the same transfer profile as a drag, then inserts it directly without
    // waiting for a drop.
    zone.SequenceTransfert = CopieSequenceTransfert(SequenceSourceSurvolee, zone.EchelleProjet);
    InsererSequenceDansChaine(zone, zone.SequenceTransfert);
    if (!zone.SequencesTransf.empty()) {
        zone.TraceTransf(0);
        Appeler(CrochetsFenetre().DessinerZoneTravail);
    }
}

void ApercuSource::pctSequ_DragOver(QWidget *source, float x, float y)
{
    // A drag that started elsewhere and passes over the preview must not move a source profile; it
    // just clears the add-point layer.
    if (source == c_.pctSequ) {
        ZoneTravail &zone = ZoneTravailProgramme();
        c_.pctSequ->clearTemporary();
        c_.pctTransf->clearTemporary();
        // The shift is measured from the press and not from the previous event: pressed at 40 and
        // now at 65, it is 25. The outline is redrawn from the unmoved pixel copy each time, so
        // rounding does not build up.
        zone.Glisser.DeltaGlisserX = x - zone.Glisser.DepartGlisserX;
        zone.Glisser.DeltaGlisserY = y - zone.Glisser.DepartGlisserY;
        DessinerProfilTemporaire(SequenceSourceSurvolee, zone.Glisser.DeltaGlisserX,
                                 zone.Glisser.DeltaGlisserY, 1);
    }
    c_.pctAjoutPoint->clearTemporary();
}

void ApercuSource::pctSequ_DragDrop(QWidget *source, float x, float y)
{
    if (source == c_.pctSequ) {
        ZoneTravail &zone = ZoneTravailProgramme();
        // Computed again from the drop position, which may differ from the last drag-over event.
        zone.Glisser.DeltaGlisserX = x - zone.Glisser.DepartGlisserX;
        zone.Glisser.DeltaGlisserY = y - zone.Glisser.DepartGlisserY;
        c_.pctSequ->clearTemporary();
        c_.pctAjoutPoint->clearTemporary();
        // The move gets the same width and height as the fit, since its shift is in the pixels of
        // that fit. When it returns false nothing is redrawn.
        if (NbSequencesSousPointeur > 0 &&
            DeplacerSequenceSource(SequenceSourceSurvolee, zone.Glisser.DeltaGlisserX,
                                   zone.Glisser.DeltaGlisserY, LargeurDegagee(),
                                   c_.pctSequ->height())) {
            CalculAffichageInitial();
            TraceSequ();
        }
        // The highlight was cleared with the temporary layer, so the pointer state is reset
        // whether or not the profile moved; the next move finds the profile again.
        SequenceSourceSurvolee = 0;
        NbSequencesSousPointeur = 0;
    }
    c_.pctAjoutPoint->clearTemporary();
}

void ApercuSource::pctAjoutPoint_MouseDown(int bouton, float x, float y)
{
    if (bouton != uikit::LeftButton)
        return;
    ZoneTravail &zone = ZoneTravailProgramme();
    Sequence point;
    point.Points.resize(1);
    point.Points.front().X = 1.0f;
    point.Points.front().Y = 1.0f;
    CalculerEncombrementSequence(point);
    // The new point travels as an ordinary one-point profile in the same transfer slot as a
    // dragged source profile. It must be complete, box included, before drag() starts.
    zone.SequenceTransfert = std::move(point);
    zone.Glisser.DepartGlisserX = x;
    zone.Glisser.DepartGlisserY = y;
    c_.pctAjoutPoint->drag();
}

void ApercuSource::pctAjoutPoint_DragOver(QWidget *source, float x, float y)
{
    if (source != c_.pctAjoutPoint)
        return;
    ZoneTravail &zone = ZoneTravailProgramme();
    uikit::PictureBox &p = *c_.pctAjoutPoint;
    p.clearTemporary();
    c_.pctTransf->clearTemporary();
    zone.Glisser.DeltaGlisserX = x - zone.Glisser.DepartGlisserX;
    zone.Glisser.DeltaGlisserY = y - zone.Glisser.DepartGlisserY;
    const float dx = zone.Glisser.DeltaGlisserX;
    const float dy = zone.Glisser.DeltaGlisserY;
    // The cross follows the displacement since the press, not the pointer position. With no
    // displacement it covers 10 to 18 in both directions.
    p.line(dx + 10, dy + 10, dx + 18, dy + 18, Bleu);
    p.line(dx + 10, dy + 18, dx + 18, dy + 10, Bleu);
}

void ApercuSource::cmdMiroirFichierSource_Click()
{
    // A false result means that there is nothing new to show, so the fit and the redraw are
    // skipped.
    if (!MiroirSequencesSource())
        return;
    CalculAffichageInitial();
    TraceSequ();
}

void ApercuSource::cmdInverserSensSequ_Click()
{
    // Same sequence as for the mirror: the pixel copies still hold the old point order until the
    // fit has run, and the direction ticks start from their first point.
    if (!InverserSequencesSource())
        return;
    CalculAffichageInitial();
    TraceSequ();
}

void ApercuSource::cmdAfficherSensSequ_Click()
{
    AfficherSensSequences = !AfficherSensSequences;
    // Switching the ticks off redraws the existing pixel copies without them, so no new fit is
    // needed.
    if (AfficherSensSequences)
        CalculAffichageInitial();
    TraceSequ();
}
