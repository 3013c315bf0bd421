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

bool ValeurSaisieAcceptable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= ValeurSaisieMaxi;
}

int ImageOutil(int16_t outil)
{
    switch (outil) {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 5;
    case 4:
        return 1;
    case 5:
        return 10;
    case 6:
        return 12;
    default:
        return -1;
    }
}

} // namespace

void ZoneTravail::MasquerChampsSaisie()
{
    lblMetre.Visible = false;
    for (size_t i = 0; i < 2; ++i) {
        lblMesures[i].Visible = false;
        txtMesures[i].Visible = false;
    }
}

void ZoneTravail::AfficherSaisieOutil(bool actif)
{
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
    case 0:
        lblMetre.Visible = false;
        champs(QStringLiteral("X (mm) :"), zero, QStringLiteral("Y (mm) :"), zero);
        break;
    case 1:
        lblMetre.Visible = false;
        champs(Libelles(3), zero, QString(), QString());
        lblMesures[1].Visible = false;
        lblMesures[1].Actif = false;
        txtMesures[1].Visible = false;
        txtMesures[1].Actif = false;
        break;
    case 2:
        lblMetre.Visible = false;
        if (actif && NbSelection >= 1) {
            lblMetre.GaucheTwips = 4500;
            lblMetre.Texte = Libelles(4);
            lblMetre.Visible = true;
            lblMetre.Actif = true;
        }
        champs(QStringLiteral("X (%) :"), cent, QStringLiteral("Y (%) :"), cent);
        break;
    case 4:
        MasquerChampsSaisie();
        lblMetre.Texte = Fmt(0, "##0.0") + QStringLiteral(" mm");
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    case 5:
        MasquerChampsSaisie();
        if (actif) {
            lblMetre.GaucheTwips = 165;
        }
        lblMetre.Texte = Libelles(1);
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    case 6:
        MasquerChampsSaisie();
        lblMetre.GaucheTwips = 165;
        lblMetre.Texte = Libelles(2);
        lblMetre.Visible = true;
        lblMetre.Actif = actif;
        break;
    default:
        break;
    }
}

void ZoneTravail::InitialiserOutils()
{
    DeplacementCumuleX = 0;
    DeplacementCumuleY = 0;
    AngleCumule = 0;
    FacteurCumuleX = 1;
    FacteurCumuleY = 1;
    if (OutilCourant >= 0 && OutilCourant <= 2) {
        AfficherSaisieOutil(NbSelection > 0);
    } else if (OutilCourant == 4 || OutilCourant == 5) {
        AfficherSaisieOutil(true);
    }
}

void ZoneTravail::ChoisirOutil(int16_t index)
{
    if (ImageOutil(index) < 0) {
        return;
    }
    OutilCourant = index;
    const bool outilPoints = index >= 4;
    if (VoirPoints != outilPoints) {
        ChangerVoirPoints(outilPoints);
    }
    ImagePointeur = ImageOutil(index);
    Pointeur = PointeurZone::Personnalise;
    lblMesure.Visible = false;
    if (index == 5) {
        if (!CouleurProfils) {
            ChangerCouleurProfils(true);
        }
    } else {
        Redessiner(RaisonTrace::Outil);
    }
    AfficherSaisieOutil(index >= 4 || NbSelection > 0);
}

void ZoneTravail::ValiderSaisie(int index)
{
    switch (OutilCourant) {
    case 0:
        AppliquerDeplacementSaisi(index);
        break;
    case 1:
        AppliquerRotationSaisie(index);
        break;
    case 2:
        AppliquerEchelleSaisie(index);
        break;
    default:
        break;
    }
}

void ZoneTravail::QuitterSaisie(int index, bool toucheTab)
{
    if (index != 0 && index != 1) {
        return;
    }
    if (toucheTab) {
        ValiderSaisie(index);
        if (OutilCourant == 0 || OutilCourant == 2) {
            FocusSaisie = 1 - index;
        } else if (OutilCourant == 1) {
            FocusSaisie = 0;
        }
        return;
    }
    switch (OutilCourant) {
    case 0:
        txtMesures[0].Texte = Fmt(DeplacementCumuleX, "##0.0");
        txtMesures[1].Texte = Fmt(DeplacementCumuleY, "##0.0");
        break;
    case 1:
        txtMesures[0].Texte = TexteAngleCumule(AngleCumule);
        break;
    case 2:
        txtMesures[0].Texte = Fmt(double(FacteurCumuleX) * 100, "##0.0");
        txtMesures[1].Texte = Fmt(double(FacteurCumuleY) * 100, "##0.0");
        break;
    default:
        break;
    }
}

void ZoneTravail::AppliquerDeplacementSaisi(int index)
{
    if (index != 0 && index != 1) {
        return;
    }
    const double v0 = TexteEnNombre(txtMesures[0].Texte);
    const double v1 = TexteEnNombre(txtMesures[1].Texte);
    if (!ValeurSaisieAcceptable(v0) || !ValeurSaisieAcceptable(v1)) {
        Message(15, IconeMessage::Critique);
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
                p.X = static_cast<float>(v + p.X - DeplacementCumuleX);
            } else {
                p.Y = static_cast<float>(v + p.Y - DeplacementCumuleY);
            }
        }
    }
    RecalculerBoitesSelection();
    DeplacementCumuleX = static_cast<float>(v0);
    DeplacementCumuleY = static_cast<float>(v1);
    txtMesures[0].Texte = Fmt(DeplacementCumuleX, "##0.0");
    txtMesures[1].Texte = Fmt(DeplacementCumuleY, "##0.0");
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
        Message(15, IconeMessage::Critique);
        SelectionnerTexteSaisie = index;
        return;
    }
    CentreRotationX = (SelectionXmin + SelectionXmax) / 2;
    CentreRotationY = (SelectionYmin + SelectionYmax) / 2;
    const float total = static_cast<float>(a * Pi / 180);
    const float theta = total - AngleCumule;
    const double c = std::cos(double(theta));
    const double s = std::sin(double(theta));
    const double cx = CentreRotationX;
    const double cy = CentreRotationY;
    for (Sequence &q : SequencesTransf) {
        if (!q.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : q.Points) {
            const double x = p.X - cx;
            const double y = p.Y - cy;
            p.X = static_cast<float>(cx + x * c - y * s);
            p.Y = static_cast<float>(cy + x * s + y * c);
        }
    }
    RecalculerBoitesSelection();
    AngleCumule = total;
    txtMesures[static_cast<size_t>(index)].Texte = TexteAngleCumule(AngleCumule);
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
        Message(15, IconeMessage::Critique);
        SelectionnerTexteSaisie = index;
        return;
    }
    AncrageEtirementX = (SelectionXmin + SelectionXmax) / 2;
    AncrageEtirementY = (SelectionYmin + SelectionYmax) / 2;
    FacteurEtirementX = static_cast<float>(v0 / 100);
    FacteurEtirementY = static_cast<float>(v1 / 100);
    const float kx = FacteurEtirementX / FacteurCumuleX;
    const float ky = FacteurEtirementY / FacteurCumuleY;
    for (Sequence &q : SequencesTransf) {
        if (!q.EstSelectionnee()) {
            continue;
        }
        for (PointSequence &p : q.Points) {
            p.X = AncrageEtirementX + (p.X - AncrageEtirementX) * kx;
            p.Y = AncrageEtirementY + (p.Y - AncrageEtirementY) * ky;
        }
    }
    RecalculerBoitesSelection();
    FacteurCumuleX = FacteurEtirementX;
    FacteurCumuleY = FacteurEtirementY;
    txtMesures[0].Texte = Fmt(double(FacteurCumuleX) * 100, "##0.0");
    txtMesures[1].Texte = Fmt(double(FacteurCumuleY) * 100, "##0.0");
    SelectionnerTexteSaisie = index;
    Redessiner();
}
