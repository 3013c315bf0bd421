// Tool choice, the entry band under the work area and the typed move, rotation and stretch.
// A typed value is the total since the last reset of the tool state, not an increment.
#include "core/model/fonctions.h"
#include "texts/model/textes.h"
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

#include <cmath>

using namespace zone;

namespace {

// Typed values beyond this (mm, %, degrees) are refused like text that is not a number.
constexpr double ValeurSaisieMaxi = 1000000;

// The limit itself is accepted, and the sign is free. The finite test refuses infinities and
// values that are not numbers.
bool ValeurSaisieAcceptable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= ValeurSaisieMaxi;
}

} // namespace

// Custom pointer image of each tool in the pointer list.
int ImageOutil(Outil outil)
{
    switch (outil) {
    case Outil::Deplacer:
        return 2;
    case Outil::Tourner:
        return 4;
    case Outil::Etirer:
        return 5;
    case Outil::Mesurer:
        return 1;
    case Outil::Couper:
        return 10;
    case Outil::PremierPoint:
        return 12;
    }
    // Reached only by a value outside the listed tools, which gets the same image as Deplacer.
    return 2;
}

// Hides the fields without touching their texts or active flags; the callers then show lblMetre
// again with their own text.
void ZoneTravail::MasquerChampsSaisie()
{
    lblMetre.Visible = false;
    for (size_t i = 0; i < 2; ++i) {
        lblMesures[i].Visible = false;
        txtMesures[i].Visible = false;
    }
}

// Rewrites the fields from the stored totals, which drops any text not yet applied. Stretch totals
// are factors shown as percentages, so 1.5 reads as 150. The rotation uses only the first field,
// and the other tools have no total to show.
void ZoneTravail::AfficherTotauxSaisie()
{
    switch (OutilCourant) {
    case Outil::Deplacer:
        txtMesures[0].Texte = Fmt(Deplacement.DeplacementCumuleX, "##0.0");
        txtMesures[1].Texte = Fmt(Deplacement.DeplacementCumuleY, "##0.0");
        break;
    case Outil::Tourner:
        txtMesures[0].Texte = TexteAngleCumule(Rotation.AngleCumule);
        break;
    case Outil::Etirer:
        txtMesures[0].Texte = Fmt(double(Etirement.FacteurCumuleX) * 100, "##0.0");
        txtMesures[1].Texte = Fmt(double(Etirement.FacteurCumuleY) * 100, "##0.0");
        break;
    default:
        break;
    }
}

// Sets up the entry band for the current tool, first with neutral values (0, or 100 for a
// stretch). Inactive fields keep these; active ones then get the totals.
void ZoneTravail::AfficherSaisieOutil(bool actif)
{
    // Fills both label and field pairs and makes both visible, so a tool with a single value must
    // hide the second pair afterwards.
    const auto champs = [this, actif](const QString &l0, const QString &t0, const QString &l1,
                                      const QString &t1) {
        lblMesures[0].Texte = l0;
        txtMesures[0].Texte = t0;
        lblMesures[1].Texte = l1;
        txtMesures[1].Texte = t1;
        for (size_t i = 0; i < 2; ++i) {
            lblMesures[i].Visible = true;
            lblMesures[i].Actif = actif;
            txtMesures[i].Visible = true;
            txtMesures[i].Actif = actif;
        }
    };
    const QString zero = Fmt(0, "##0.0");
    const QString cent = Fmt(100, "##0.0");
    switch (OutilCourant) {
    case Outil::Deplacer:
        lblMetre.Visible = false;
        champs(Legende(&LegendesZoneTravail::DeplacementX), zero,
               Legende(&LegendesZoneTravail::DeplacementY), zero);
        break;
    case Outil::Tourner:
        lblMetre.Visible = false;
        champs(Libelles(3), zero, QString(), QString());
        // Must follow the call above, which has just shown this pair.
        lblMesures[1].Visible = false;
        lblMesures[1].Actif = false;
        txtMesures[1].Visible = false;
        txtMesures[1].Actif = false;
        break;
    case Outil::Etirer:
        lblMetre.Visible = false;
        // This extra label needs a selection as well as active fields; otherwise it stays hidden.
        if (actif && NbSelection >= 1) {
            lblMetre.GaucheTwips = 4500;
            lblMetre.Texte = Libelles(4);
            lblMetre.Visible = true;
            lblMetre.Actif = true;
        }
        champs(Legende(&LegendesZoneTravail::EtirementX), cent,
               Legende(&LegendesZoneTravail::EtirementY), cent);
        break;
    case Outil::Mesurer:
        MasquerChampsSaisie();
        lblMetre.Texte = Fmt(0, "##0.0") + Legende(&LegendesZoneTravail::Millimetres);
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    case Outil::Couper:
        MasquerChampsSaisie();
        if (actif) {
            lblMetre.GaucheTwips = 165;
        }
        lblMetre.Texte = Libelles(1);
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    case Outil::PremierPoint:
        MasquerChampsSaisie();
        lblMetre.GaucheTwips = 165;
        lblMetre.Texte = Libelles(2);
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    default:
        break;
    }
    // The next typed value works from the totals, so active fields show them (the reset values
    // right after a reset).
    if (actif) {
        AfficherTotauxSaisie();
    }
}

// Clears the totals of the three transformations, whatever the current tool. It has to run when
// the selection changes, since the totals describe what was done to the selected profiles.
void ZoneTravail::InitialiserOutils()
{
    Deplacement.DeplacementCumuleX = 0;
    Deplacement.DeplacementCumuleY = 0;
    Rotation.AngleCumule = 0;
    // The neutral stretch is 1, not 0: the typed stretch divides by these totals.
    Etirement.FacteurCumuleX = 1;
    Etirement.FacteurCumuleY = 1;
    // The totals are cleared before this display, which reads them. A transformation needs a
    // selection to be active; measuring and cutting do not.
    if (OutilTransformation(OutilCourant)) {
        AfficherSaisieOutil(NbSelection > 0);
    } else if (OutilCourant == Outil::Mesurer || OutilCourant == Outil::Couper) {
        AfficherSaisieOutil(true);
    }
}

// Accepts only the listed indexes. Others, such as 3, give no tool, and ChoisirOutil then leaves
// everything as it was.
std::optional<Outil> OutilDeIndex(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        return static_cast<Outil>(index);
    default:
        return std::nullopt;
    }
}

void ZoneTravail::ChoisirOutil(int16_t index)
{
    const std::optional<Outil> outil = OutilDeIndex(index);
    if (!outil) {
        return;
    }
    // Set before the calls below, because AfficherSaisieOutil reads the current tool and not the
    // argument.
    OutilCourant = *outil;
    // The tools that do not transform the selection work with the points shown; the others hide
    // them. The view is switched only when it differs.
    const bool outilPoints = !OutilTransformation(*outil);
    if (VoirPoints != outilPoints) {
        ChangerVoirPoints(outilPoints);
    }
    ImagePointeur = ImageOutil(*outil);
    Pointeur = PointeurZone::Personnalise;
    lblMesure.Visible = false;
    if (*outil == Outil::Couper) {
        if (!CouleurProfils) {
            ChangerCouleurProfils(true);
        }
    } else {
        Redessiner(RaisonTrace::Outil);
    }
    // The totals are not cleared here, so a transformation chosen again with the same selection
    // can show its earlier total.
    AfficherSaisieOutil(outilPoints || NbSelection > 0);
}

void ZoneTravail::ValiderSaisie(int index)
{
    switch (OutilCourant) {
    case Outil::Deplacer:
        AppliquerDeplacementSaisi(index);
        break;
    case Outil::Tourner:
        AppliquerRotationSaisie(index);
        break;
    case Outil::Etirer:
        AppliquerEchelleSaisie(index);
        break;
    default:
        break;
    }
}

// Tab applies the value and moves the focus. Leaving in another way applies nothing and shows the
// stored totals again.
void ZoneTravail::QuitterSaisie(int index, bool toucheTab)
{
    if (index != 0 && index != 1) {
        return;
    }
    if (toucheTab) {
        ValiderSaisie(index);
        if (OutilCourant == Outil::Deplacer || OutilCourant == Outil::Etirer) {
            // Switches between the two fields: 0 gives 1 and 1 gives 0. The rotation has one
            // visible field, so its focus stays on 0.
            FocusSaisie = 1 - index;
        } else if (OutilCourant == Outil::Tourner) {
            FocusSaisie = 0;
        }
        return;
    }
    AfficherTotauxSaisie();
}

void ZoneTravail::AppliquerDeplacementSaisi(int index)
{
    if (index != 0 && index != 1) {
        return;
    }
    const double v0 = TexteEnNombre(txtMesures[0].Texte);
    const double v1 = TexteEnNombre(txtMesures[1].Texte);
    // Both fields must hold acceptable numbers even though one axis moves, because both totals are
    // taken from them below. The check comes before any point is changed.
    if (!ValeurSaisieAcceptable(v0) || !ValeurSaisieAcceptable(v1)) {
        Message(MessagesZone::NombreInvalide, IconeMessage::Critique);
        SelectionnerTexteSaisie = index;
        return;
    }
    const double v = index == 0 ? v0 : v1;
    for (Sequence &s : SequencesTransf) {
        if (!s.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : s.Points) {
            if (index == 0) {
                // Moves by the difference between the typed total and the current one: with a
                // total of 10, typing 25 adds 15, and typing 25 again adds nothing.
                p.X = static_cast<float>(v + p.X - Deplacement.DeplacementCumuleX);
            } else {
                p.Y = static_cast<float>(v + p.Y - Deplacement.DeplacementCumuleY);
            }
        }
    }
    RecalculerBoitesSelection();
    // Stored only after the loop, which still needs the old total for each point.
    Deplacement.DeplacementCumuleX = static_cast<float>(v0);
    Deplacement.DeplacementCumuleY = static_cast<float>(v1);
    AfficherTotauxSaisie();
    SelectionnerTexteSaisie = index;
    Redessiner();
}

void ZoneTravail::AppliquerRotationSaisie(int index)
{
    if (index != 0 && index != 1) {
        return;
    }
    QString texte = txtMesures[static_cast<size_t>(index)].Texte;
    const bool valide = EstNombreDecimalValide(texte);
    const double a = TexteEnNombre(texte);
    if (!valide || !ValeurSaisieAcceptable(a)) {
        Message(MessagesZone::NombreInvalide, IconeMessage::Critique);
        SelectionnerTexteSaisie = index;
        return;
    }
    // The centre is taken from the selection's box at each entry, so it follows the selection
    // after a move.
    Rotation.CentreRotationX = (Selection.SelectionXmin + Selection.SelectionXmax) / 2;
    Rotation.CentreRotationY = (Selection.SelectionYmin + Selection.SelectionYmax) / 2;
    const float total = static_cast<float>(a * Pi / 180);
    // Only the missing part is turned: with a total of 30 degrees, typing 45 turns by 15 more.
    // With Y upwards, a positive angle turns anticlockwise.
    const float theta = total - Rotation.AngleCumule;
    const double c = std::cos(double(theta));
    const double s = std::sin(double(theta));
    const double cx = Rotation.CentreRotationX;
    const double cy = Rotation.CentreRotationY;
    for (Sequence &q : SequencesTransf) {
        if (!q.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : q.Points) {
            // Both offsets are saved before either coordinate is written, since the new Y also
            // needs the old X.
            const double x = p.X - cx;
            const double y = p.Y - cy;
            p.X = static_cast<float>(cx + x * c - y * s);
            p.Y = static_cast<float>(cy + x * s + y * c);
        }
    }
    RecalculerBoitesSelection();
    Rotation.AngleCumule = total;
    // The text is rewritten from the stored total, so it takes the same form as after a drag.
    txtMesures[static_cast<size_t>(index)].Texte = TexteAngleCumule(Rotation.AngleCumule);
    SelectionnerTexteSaisie = index;
    Redessiner();
}

void ZoneTravail::AppliquerEchelleSaisie(int index)
{
    if (index != 0 && index != 1) {
        return;
    }
    QString texte = txtMesures[static_cast<size_t>(index)].Texte;
    const bool valide = EstNombreDecimalValide(texte);
    const double v0 = TexteEnNombre(txtMesures[0].Texte);
    const double v1 = TexteEnNombre(txtMesures[1].Texte);
    // A factor of 0 would flatten the selection and leave a total that later values divide by.
    const bool facteurs = ValeurSaisieAcceptable(v0) && ValeurSaisieAcceptable(v1) &&
                          static_cast<float>(v0 / 100) != 0 && static_cast<float>(v1 / 100) != 0;
    if (!valide || !facteurs) {
        Message(MessagesZone::NombreInvalide, IconeMessage::Critique);
        SelectionnerTexteSaisie = index;
        return;
    }
    // The stretch is made about the middle of the selection's box, which therefore stays in place.
    Etirement.AncrageEtirementX = (Selection.SelectionXmin + Selection.SelectionXmax) / 2;
    Etirement.AncrageEtirementY = (Selection.SelectionYmin + Selection.SelectionYmax) / 2;
    Etirement.FacteurEtirementX = static_cast<float>(v0 / 100);
    Etirement.FacteurEtirementY = static_cast<float>(v1 / 100);
    // The points already carry the previous total, so only the ratio is applied: typing 150 with a
    // total of 1.2 gives 1.25. The totals cannot be 0, as they start at 1 and zero factors are
    // refused above.
    const float kx = Etirement.FacteurEtirementX / Etirement.FacteurCumuleX;
    const float ky = Etirement.FacteurEtirementY / Etirement.FacteurCumuleY;
    for (Sequence &q : SequencesTransf) {
        if (!q.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : q.Points) {
            // With the anchor at 50 and a ratio of 1.25, a point at 90 goes to 100. A negative
            // percentage passes the checks and mirrors the selection about the anchor.
            p.X = Etirement.AncrageEtirementX + (p.X - Etirement.AncrageEtirementX) * kx;
            p.Y = Etirement.AncrageEtirementY + (p.Y - Etirement.AncrageEtirementY) * ky;
        }
    }
    RecalculerBoitesSelection();
    // The totals are replaced once the ratios have been used; doing it earlier would make both
    // ratios 1.
    Etirement.FacteurCumuleX = Etirement.FacteurEtirementX;
    Etirement.FacteurCumuleY = Etirement.FacteurEtirementY;
    AfficherTotauxSaisie();
    SelectionnerTexteSaisie = index;
    Redessiner();
}
