/*
 * Keeps the source profiles in mm and their pixel copy for the preview, and carries profiles over
 * into the chain of the work area. CalculerAffichageSource derives the centre, the scale and the
 * pixel copy from the mm points, and DeplacerSequenceSource runs the same formula backwards, so it
 * needs the box size of the last fit. The mirror, reverse and move commands change the mm points
 * only; the pixel copy stays as it was until the next fit. Insertion into the chain works wholly
 * in mm and keeps each box up to date, because the next placement reads it.
 */
#include "main_window/model/apercu_source.h"

#include "main_window/model/profils_source.h"
#include "work_area/model/zone_travail.h"

#include <algorithm>
#include <cmath>

float CentreAffichageSourceX = 0.0f;
float CentreAffichageSourceY = 0.0f;
float EchelleAffichageSource = 1.0f;
bool AfficherSensSequences = true;
float XClicSequ = 0.0f;

namespace {

// The box is recomputed after the shift because callers read Xmin and Xmax of the moved profile
// straight afterwards.
void Deplacer(Sequence &s, float dx, float dy)
{
    for (PointSequence &p : s.Points) {
        p.X += dx;
        p.Y += dy;
    }
    CalculerEncombrementSequence(s);
}

// Moves copie so that its box starts right of avant's box by a tenth of its own width (one
// twentieth of the travel more for a single point) and its first point stands at the height of
// avant's last point.
void PlacerApres(const Sequence &avant, Sequence &copie, int32_t courseX)
{
    // Largeur and Xmin of the copy are read below, so its box must be fresh; the box of avant is
    // taken as it stands and both profiles must have a point. With avant ending at X = 100 and a
    // copy 50 wide, the copy starts at 105; a single point has no width and, with a travel of
    // 1000, lands at 150.
    CalculerEncombrementSequence(copie);
    const double ecart = copie.Points.size() == 1 ? double(courseX) / 20.0 : 0.0;
    const float gauche =
        static_cast<float>(double(avant.Xmax) + 0.1 * double(copie.Largeur) + ecart);
    Deplacer(copie, gauche - copie.Xmin, avant.Points.back().Y - copie.Points.front().Y);
}

// Moves every profile from index debut on along X by one amount, so that the profile at debut
// starts right of the profile before it as PlacerApres would put it.
void PousserSuivants(std::vector<Sequence> &chaine, std::size_t debut, int32_t courseX)
{
    // There is no neighbour to measure from at index 0, and debut equals the size when the copy
    // was inserted at the end of the chain.
    if (debut == 0 || debut >= chaine.size()) {
        return;
    }
    const Sequence &avant = chaine[debut - 1];
    Sequence &premier = chaine[debut];
    CalculerEncombrementSequence(premier);
    const double ecart = premier.Points.size() == 1 ? double(courseX) / 20.0 : 0.0;
    const float gauche =
        static_cast<float>(double(avant.Xmax) + 0.1 * double(premier.Largeur) + ecart);
    // One shift serves the whole tail, so the gaps between the following profiles are kept. It is
    // negative, pulling them left, when the gap was wider than the rule gives.
    const float dx = gauche - premier.Xmin;
    for (std::size_t i = debut; i < chaine.size(); ++i) {
        Deplacer(chaine[i], dx, 0.0f);
    }
}

void RemettrePointeurAZero()
{
    // Profiles count from 1, so 0 means that no profile is under the pointer.
    SequenceSourceSurvolee = 0;
    NbSequencesSousPointeur = 0;
}

} // namespace

void CalculerAffichageSource(double largeur, double hauteur)
{
    if (SequencesSource.empty() || SequencesSource.front().Points.empty()) {
        return;
    }
    // The extents start from a real point rather than from 0, which would otherwise pull the
    // origin into the box of a drawing lying far from it.
    float xmin = SequencesSource.front().Points.front().X;
    float xmax = xmin;
    float ymin = SequencesSource.front().Points.front().Y;
    float ymax = ymin;
    for (const Sequence &s : SequencesSource) {
        for (const PointSequence &p : s.Points) {
            xmin = std::min(xmin, p.X);
            xmax = std::max(xmax, p.X);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
    }
    CentreAffichageSourceX = (xmin + xmax) / 2.0f;
    CentreAffichageSourceY = (ymin + ymax) / 2.0f;

    const float marge = 2.0f * float(MargeAffichage);
    const float utileX = std::max(float(largeur) - marge, 1.0f);
    const float utileY = std::max(float(hauteur) - marge, 1.0f);
    const float etendueX = std::fabs(xmax - xmin);
    const float etendueY = std::fabs(ymax - ymin);
    // Stays 1 when the drawing is a single spot, with no extent on either axis to divide by. With
    // 360 x 260 usable pixels and a drawing of 100 x 50 mm, the axes allow 3.6 and 5.2; the
    // smaller, 3.6, is kept so that both fit.
    float echelle = 1.0f;
    if (etendueX != 0.0f && etendueY != 0.0f) {
        const float parY = utileY / etendueY;
        const float parX = utileX / etendueX;
        echelle = parY <= parX ? parY : parX;
    } else if (etendueX != 0.0f) {
        echelle = utileX / etendueX;
    } else if (etendueY != 0.0f) {
        echelle = utileY / etendueY;
    }
    // A drawing of a few nanometres would overflow to an infinite scale.
    if (!std::isfinite(echelle) || !(echelle > 0.0f)) {
        echelle = 1.0f;
    }
    EchelleAffichageSource = echelle;

    const float demiL = float(largeur) / 2.0f;
    const float demiH = float(hauteur) / 2.0f;
    // The whole list is copied, so profile k and its point j have the same index in both lists;
    // the move of a dropped profile relies on that.
    SequencesAffichage = SequencesSource;
    for (Sequence &s : SequencesAffichage) {
        for (PointSequence &p : s.Points) {
            // The centre of the drawing falls on the middle of the box. With a centre of 50, a
            // scale of 3.6 and a box 400 wide, X = 100 mm becomes 50 * 3.6 + 200 = 380.
            p.X = (p.X - CentreAffichageSourceX) * echelle + demiL;
            p.Y = (p.Y - CentreAffichageSourceY) * echelle + demiH;
        }
        CalculerEncombrementSequence(s);
    }
}

bool SequenceSourceExiste(int32_t k)
{
    // The range is tested before the index is formed, and a profile without points counts as
    // absent, so callers may read its first point.
    return k >= 1 && k <= NbSequencesSource() &&
           !SequencesSource[std::size_t(k - 1)].Points.empty();
}

bool BoiteSousPointeur(const Sequence &s, float x, float y)
{
    if (s.Points.empty()) {
        return false;
    }
    // The slack applies only where the two edges are exactly equal: a horizontal segment at Y = 50
    // is hit from 47 to 53, while its X range stays strict. Edges count as inside.
    const float tx = s.Xmax == s.Xmin ? ToleranceBoiteApercu : 0.0f;
    const float ty = s.Ymax == s.Ymin ? ToleranceBoiteApercu : 0.0f;
    return y + ty >= s.Ymin && y - ty <= s.Ymax && x + tx >= s.Xmin && x - tx <= s.Xmax;
}

Sequence CopieSequenceTransfert(int32_t k, float echelleProjet)
{
    Sequence copie;
    if (!SequenceSourceExiste(k)) {
        return copie;
    }
    copie = SequencesSource[std::size_t(k - 1)];
    for (PointSequence &p : copie.Points) {
        p.X *= echelleProjet;
        p.Y *= echelleProjet;
    }
    // Bit 0 of Etat marks a selected profile in the chain, so the state of the source must not
    // travel with the copy.
    copie.Etat = 0;
    CalculerEncombrementSequence(copie);
    return copie;
}

bool MiroirSequencesSource()
{
    if (SequencesSource.empty()) {
        return false;
    }
    for (Sequence &s : SequencesSource) {
        // A mirror flips the turning direction of a closed path; the reversal that follows gives
        // it back.
        MiroirProfilSource(s);
        InverserSensSequence(s);
        CalculerEncombrementSequence(s);
    }
    RemettrePointeurAZero();
    return true;
}

bool InverserSequencesSource()
{
    if (SequencesSource.empty()) {
        return false;
    }
    for (Sequence &s : SequencesSource) {
        InverserSensSequence(s);
        CalculerEncombrementSequence(s);
    }
    RemettrePointeurAZero();
    return true;
}

bool DeplacerSequenceSource(int32_t k, float dx, float dy, double largeur, double hauteur)
{
    if (!SequenceSourceExiste(k) || std::size_t(k) > SequencesAffichage.size() ||
        !(EchelleAffichageSource > 0.0f)) {
        return false;
    }
    Sequence &source = SequencesSource[std::size_t(k - 1)];
    const Sequence &pixels = SequencesAffichage[std::size_t(k - 1)];
    // The loop below indexes the pixel points with the count of the source points, so differing
    // counts are refused.
    if (pixels.Points.size() != source.Points.size()) {
        return false;
    }
    const float demiL = float(largeur) / 2.0f;
    const float demiH = float(hauteur) / 2.0f;
    for (std::size_t j = 0; j < source.Points.size(); ++j) {
        // Starts from the pixel copy, not from the current mm, so calling again before a new fit
        // replaces the earlier move instead of adding to it. With a scale of 2, a box 400 wide and
        // a centre of 50, pixel 220 moved by 10 gives (10 + 220 - 200) / 2 + 50 = 65 mm, where it
        // was 60.
        source.Points[j].X =
            (dx + pixels.Points[j].X - demiL) / EchelleAffichageSource + CentreAffichageSourceX;
        source.Points[j].Y =
            (dy + pixels.Points[j].Y - demiH) / EchelleAffichageSource + CentreAffichageSourceY;
    }
    CalculerEncombrementSequence(source);
    return true;
}

void InsererSequenceDansChaine(ZoneTravail &zone, const Sequence &t)
{
    if (t.Points.empty()) {
        return;
    }
    const MesuresMachine machine = MesuresMachineCourantes();
    std::vector<Sequence> &chaine = zone.SequencesTransf;
    Sequence modele = t;
    modele.Etat = 0;
    CalculerEncombrementSequence(modele);

    if (zone.NbSelection != 0) {
        for (std::size_t k = 0; k < chaine.size(); ++k) {
            if ((chaine[k].Etat & 1) == 0 || chaine[k].Points.empty()) {
                continue;
            }
            // PlacerApres reads the box of this profile without recomputing it.
            CalculerEncombrementSequence(chaine[k]);
            Sequence copie = modele;
            // Placed before the insertion, which may reallocate the chain and would invalidate a
            // reference to chaine[k].
            PlacerApres(chaine[k], copie, machine.CourseX);
            chaine.insert(chaine.begin() + std::ptrdiff_t(k + 1), std::move(copie));
            // Index k + 2 is the profile that followed the selected one. With A at 0 to 100
            // selected, B at 110 to 160 and a copy 50 wide, the copy takes 105 to 155 and B moves
            // to 160 to 210.
            PousserSuivants(chaine, k + 2, machine.CourseX);
            ++k; // go on after the copy
        }
    } else if (chaine.empty()) {
        Sequence copie = modele;
        // The bottom-left corner of the box, not the first point, is put on the margins.
        Deplacer(copie, machine.MargeOrigineBloc + machine.MargeAjustementX - copie.Xmin,
                 machine.MargeFilPlateau + machine.MargeAjustementY - copie.Ymin);
        chaine.push_back(std::move(copie));
    } else {
        Sequence copie = modele;
        Sequence &dernier = chaine.back();
        CalculerEncombrementSequence(dernier);
        // Without a point in the last profile there is nothing to stand beside, and the copy keeps
        // its own coordinates.
        if (!dernier.Points.empty()) {
            PlacerApres(dernier, copie, machine.CourseX);
        }
        chaine.push_back(std::move(copie));
    }
    if (!chaine.empty()) {
        zone.AjusterEtCentrerDansBloc();
    }
}
