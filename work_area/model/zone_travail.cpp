// The work-area state, its program-wide instance and the small computations shared by tools.
#include "work_area/model/zone_travail.h"

#include "core/model/image_table.h"
#include "core/model/type_machine.h"
#include "texts/model/textes.h"
#include "work_area/model/interne.h"

#include <algorithm>
#include <cmath>

using namespace zone;

namespace {

// Same single-precision threshold the closed-profile test has always used.
constexpr float SeuilFermeture = 0.0001f;

} // namespace

// The mask is read as Latin-1, so it must stay within that character set.
QString zone::Fmt(double v, const char *masque)
{
    // Read once, on the first call; a later change of the local separator is not picked up.
    static const QString separateur = SeparateurDecimalLocal();
    return FormaterNombre(v, QString::fromLatin1(masque), separateur);
}

// The caller names the caption by a pointer to member, so one function serves every field of the
// table.
QString zone::Legende(const char *LegendesZoneTravail::*texte)
{
    return QString::fromUtf8(LegendesZoneTravailFrancais().*texte);
}

QString zone::TexteDimensionSelection(float largeur, float hauteur)
{
    return Libelles(5) + Fmt(largeur, "##0.0") + Legende(&LegendesZoneTravail::Par) +
           Fmt(hauteur, "##0.0") + Legende(&LegendesZoneTravail::Millimetres);
}

// Returns false when nothing is selected and then leaves the four outputs as the caller set them.
bool zone::BoiteSelectionnees(const std::vector<Sequence> &chaine, float &xmin, float &xmax,
                              float &ymin, float &ymax)
{
    bool trouve = false;
    for (const Sequence &s : chaine) {
        if (!s.EstSelectionnee()) {
            continue;
        }
        // The first selected box seeds the outputs, so their incoming values never enter the
        // union.
        if (!trouve) {
            xmin = s.Xmin;
            xmax = s.Xmax;
            ymin = s.Ymin;
            ymax = s.Ymax;
            trouve = true;
        } else {
            xmin = std::min(xmin, s.Xmin);
            xmax = std::max(xmax, s.Xmax);
            ymin = std::min(ymin, s.Ymin);
            ymax = std::max(ymax, s.Ymax);
        }
    }
    return trouve;
}

bool ExtremitesConfondues(float distance)
{
    return distance <= SeuilFermeture;
}

float DistancePoints(float x1, float y1, float x2, float y2)
{
    // Widening before the subtraction keeps the squares from overflowing single precision.
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The closed cases are handled apart because a closed path's two ends coincide, which makes some
// of the four distances practically equal.
QString ChoisirCodeJonction(float ac, float ad, float bc, float bd, float cd, float ab)
{
    const bool profilFerme = ExtremitesConfondues(cd);
    const bool chaineFermee = ExtremitesConfondues(ab);
    if (!profilFerme && !chaineFermee) {
        const float d[4] = {ac, ad, bc, bd};
        static const char *const codes[4] = {"AC", "AD", "BC", "BD"};
        for (int i = 0; i < 4; ++i) {
            bool plusPetite = true;
            for (int j = 0; j < 4; ++j) {
                // The smallest distance must be strictly smaller than the other three: with ac =
                // ad = 2 and bc = bd = 5 no candidate passes and the result is empty.
                if (j != i && !(d[i] < d[j])) {
                    plusPetite = false;
                }
            }
            if (plusPetite) {
                return QString::fromLatin1(codes[i]);
            }
        }
        return QString();
    }
    // Only the dragged profile is closed, so C and D coincide and the choice is between the
    // chain's ends: ad = 3 and bd = 8 give AD, a tie gives BC.
    if (!chaineFermee) {
        return ad < bd ? QStringLiteral("AD") : QStringLiteral("BC");
    }
    // Only the chain is closed, so A and B coincide and the nearer end of the dragged profile
    // decides; a tie gives BC.
    if (!profilFerme) {
        return ad < ac ? QStringLiteral("AD") : QStringLiteral("BC");
    }
    return QStringLiteral("BC");
}

float AnglePointeur(float x, float y, float cx, float cy)
{
    const float dx = x - cx;
    const float dy = y - cy;
    if (dx > 0) {
        const double t = std::atan(double(dy) / double(dx));
        // The arctangent is negative below the axis, so a full turn is added: an offset of (1, -1)
        // gives -pi/4 + 2 pi = 7 pi/4.
        return static_cast<float>(dy > 0 ? t : t + 2 * Pi);
    }
    if (dx < 0) {
        // Half a turn moves the arctangent to the left half-plane: an offset of (-1, 1) gives
        // -pi/4 + pi = 3 pi/4.
        return static_cast<float>(std::atan(double(dy) / double(dx)) + Pi);
    }
    if (dy > 0) {
        return static_cast<float>(Pi / 2);
    }
    if (dy < 0) {
        return static_cast<float>(3 * Pi / 2);
    }
    return 0;
}

// The column is chosen first, in the order left, middle, right, and later columns are not tried
// once one matches. On a box narrow enough for the tolerances to overlap, the left handles
// therefore win.
QString TrouverPoignee(float x, float y, float xmin, float xmax, float ymin, float ymax, float t)
{
    const auto pres = [t](float v, float c) { return v - t <= c && c <= v + t; };
    const float mx = (xmin + xmax) / 2;
    const float my = (ymin + ymax) / 2;
    if (pres(xmin, x)) {
        if (pres(ymin, y)) {
            return QStringLiteral("BG");
        }
        if (pres(my, y)) {
            return QStringLiteral("MG");
        }
        if (pres(ymax, y)) {
            return QStringLiteral("HG");
        }
    } else if (pres(mx, x)) {
        // The middle column tests no middle height, so the centre of the box gives "00".
        if (pres(ymin, y)) {
            return QStringLiteral("BM");
        }
        if (pres(ymax, y)) {
            return QStringLiteral("HM");
        }
    } else if (pres(xmax, x)) {
        if (pres(ymin, y)) {
            return QStringLiteral("BD");
        }
        if (pres(my, y)) {
            return QStringLiteral("MD");
        }
        if (pres(ymax, y)) {
            return QStringLiteral("HD");
        }
    }
    return QStringLiteral("00");
}

// Opposite handles share a pointer because they stretch along the same line; "00" falls through to
// the tool's own image.
PointeurZone PointeurPoignee(const QString &code)
{
    if (code == QLatin1String("BG") || code == QLatin1String("HD")) {
        return PointeurZone::TailleNESO;
    }
    if (code == QLatin1String("MG") || code == QLatin1String("MD")) {
        return PointeurZone::TailleOE;
    }
    if (code == QLatin1String("HG") || code == QLatin1String("BD")) {
        return PointeurZone::TailleNOSE;
    }
    if (code == QLatin1String("BM") || code == QLatin1String("HM")) {
        return PointeurZone::TailleNS;
    }
    return PointeurZone::Personnalise;
}

QString TexteAngleCumule(float angleRadians)
{
    // Adding 360 keeps totals down to one negative turn positive: -90 degrees gives 270, while
    // -450 gives -90. A failed conversion counts as 0.
    const int32_t n = CLng(double(angleRadians) * 180 / Pi + 360).value_or(0);
    return Fmt(n % 360, "##0.0");
}

ZoneTravail::ZoneTravail()
{
    // The list holds one empty entry until the first redraw pushes snapshot 1.
    EtatsAnnulation.resize(1);
}

std::vector<MessageZone> ZoneTravail::PrendreMessages()
{
    // Swapping with an empty list clears the queue as it is handed over, so each message is
    // delivered once.
    std::vector<MessageZone> m;
    m.swap(Messages);
    return m;
}

void ZoneTravail::Message(int numero, IconeMessage icone)
{
    Messages.push_back({numero, icone});
}

// k must lie in 1..NbTransf(); it is not checked here.
void ZoneTravail::SelectionnerSequence(int32_t k)
{
    Sequence &s = SequencesTransf[static_cast<size_t>(k - 1)];
    // Adding 1 to an Etat whose bit 0 is clear sets that bit alone; without this test a second
    // call would carry into the higher bits and count the profile twice.
    if (!s.EstSelectionnee()) {
        s.Etat = static_cast<int16_t>(s.Etat + 1);
        ++NbSelection;
    }
}

// Etat and NbSelection must change together: an Etat of 4 becomes 5 and the count rises by one,
// and the next call undoes both. k has the same range as in SelectionnerSequence.
void ZoneTravail::InverserSelection(int32_t k)
{
    Sequence &s = SequencesTransf[static_cast<size_t>(k - 1)];
    if (s.EstSelectionnee()) {
        s.Etat = static_cast<int16_t>(s.Etat - 1);
        --NbSelection;
    } else {
        s.Etat = static_cast<int16_t>(s.Etat + 1);
        ++NbSelection;
    }
}

void ZoneTravail::RecalculerBoites()
{
    for (Sequence &s : SequencesTransf) {
        // A profile without points has nothing to measure and keeps its present box.
        if (!s.Points.empty()) {
            CalculerEncombrementSequence(s);
        }
    }
}

void ZoneTravail::RecalculerBoitesSelection()
{
    for (Sequence &s : SequencesTransf) {
        if (s.EstSelectionnee() && !s.Points.empty()) {
            CalculerEncombrementSequence(s);
        }
    }
}

ZoneTravail &ZoneTravailProgramme()
{
    // Built on the first call and kept until the program ends; every caller gets the same object.
    static ZoneTravail zone;
    return zone;
}

// This is a reference to the live chain, not a copy, so later edits show through it and can
// invalidate iterators into it.
const std::vector<Sequence> &SequencesTransf()
{
    return ZoneTravailProgramme().SequencesTransf;
}

int32_t NbTransf()
{
    return ZoneTravailProgramme().NbTransf();
}

float BlocX()
{
    return ZoneTravailProgramme().BlocX;
}

float BlocY()
{
    return ZoneTravailProgramme().BlocY;
}

float EchelleProjet()
{
    return ZoneTravailProgramme().EchelleProjet;
}

void DefinirEchelleProjet(float echelle)
{
    // Only the stored value changes: no redraw and no undo snapshot is triggered here.
    ZoneTravailProgramme().EchelleProjet = echelle;
}
