/*
 * Converts between slider positions, which are whole numbers, and the heat, speed and kerf values
 * of a cut. Going out, a position is divided back to its unit and can be formatted as a label.
 * Coming in, a stored value is scaled, rounded half to even and clamped by Borner, which also
 * reports whether it had to be clamped. The heat sliders are matched by exact name through one
 * table, and a fixed order says which follow the one moved. Apart from the heat change flag,
 * nothing here keeps state.
 */
#include "cutting/model/curseurs.h"

#include "core/model/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

bool ChangementChauffeDemande = false;

int32_t MaximumCurseurVitesse(float VmaxSansAccXY)
{
    const double dixiemes = ArrondiPair(double(VmaxSansAccXY) * 10.0);
    // An infinite or NaN speed gives the minimum too, not the cap below.
    if (!std::isfinite(dixiemes) || dixiemes < CurseurVitesseMini) {
        return CurseurVitesseMini;
    }
    // A slider holds a 32-bit value; no machine comes near this.
    return CLng(std::min(dixiemes, 1.0e9)).value_or(CurseurVitesseMini);
}

float ChauffeDuCurseur(int32_t valeur)
{
    return float(valeur) / 2.0f;
}

float VitesseDuCurseur(int32_t valeur)
{
    // 43 gives the float nearest 4.3, whose shortest text is "4.3", so CurseurPourDixiemes finds
    // 43 again.
    return float(valeur) / 10.0f;
}

float SaigneeDuCurseur(int32_t valeur)
{
    return float(valeur) / 10.0f;
}

QString TexteChauffe(float chauffe, const QString &separateur)
{
    return FormaterNombre(chauffe, u"##0.0", separateur) + QStringLiteral(" %");
}

QString TexteVitesse(float vitesse, const QString &separateur)
{
    return FormaterNombre(vitesse, u"0.0", separateur) + QStringLiteral(" mm/s");
}

QString TexteSaignee(float saignee, const QString &separateur)
{
    return FormaterNombre(saignee, u"#0.0", separateur) + QStringLiteral(" mm");
}

namespace {

struct NomCurseur
{
    CurseurChauffe Curseur;
    const char *Nom;
};

constexpr std::array<NomCurseur, 4> NomsCurseurs = {{
    {CurseurChauffe::ChauffeDecoupe, "ChauffeDecoupe"},
    {CurseurChauffe::ChauffePendantDecoupe, "ChauffePendantDecoupe"},
    {CurseurChauffe::ChauffeStop, "ChauffeStop"},
    {CurseurChauffe::ChauffeFilManuel, "ChauffeFilManuel"},
}};

// A slider value from a double already rounded, kept to the range.
ValeurCurseur Borner(double valeur, int32_t mini, int32_t maxi)
{
    // NaN compares false with both bounds, so it needs its own test before the cast to int32_t.
    if (std::isnan(valeur) || valeur < mini) {
        return {mini, true};
    }
    if (valeur > maxi) {
        return {maxi, true};
    }
    return {int32_t(valeur), false};
}

// The shortest decimal text that reads back as the float, as a double: 4.3f gives 4.3.
double FormeDecimaleCourte(float valeur)
{
    char texte[32];
    // to_chars writes no terminator; the byte held back leaves room for the one strtod needs.
    const auto fin = std::to_chars(texte, texte + sizeof texte - 1, valeur);
    *fin.ptr = '\0';
    return std::strtod(texte, nullptr);
}

} // namespace

std::optional<CurseurChauffe> CurseurChauffeParNom(const QString &nom)
{
    for (const NomCurseur &n : NomsCurseurs) {
        if (nom == QLatin1String(n.Nom)) {
            return n.Curseur;
        }
    }
    return std::nullopt;
}

QString NomCurseurChauffe(CurseurChauffe curseur)
{
    for (const NomCurseur &n : NomsCurseurs) {
        if (n.Curseur == curseur) {
            return QLatin1String(n.Nom);
        }
    }
    return {};
}

std::array<CurseurChauffe, 3> OrdreSynchronisation(CurseurChauffe appelant)
{
    using enum CurseurChauffe;
    switch (appelant) {
    case ChauffePendantDecoupe:
        return {ChauffeStop, ChauffeDecoupe, ChauffeFilManuel};
    case ChauffeStop:
        return {ChauffePendantDecoupe, ChauffeDecoupe, ChauffeFilManuel};
    case ChauffeDecoupe:
        return {ChauffeStop, ChauffePendantDecoupe, ChauffeFilManuel};
    case ChauffeFilManuel:
        break;
    }
    // Reached for ChauffeFilManuel, and for a value outside the enumeration.
    return {ChauffeStop, ChauffeDecoupe, ChauffePendantDecoupe};
}

ValeurCurseur CurseurPourChauffe(float chauffe, int32_t maxi)
{
    // A value equal to the maximum is one the slider shows: only beyond it is it out of range.
    const float demiPourcents = chauffe * 2.0f;
    // Tested before rounding: 100.2 % gives 200.4, reported out of range although it would round
    // to 200.
    if (demiPourcents > float(maxi)) {
        return {maxi, true};
    }
    return Borner(ArrondiPair(demiPourcents), CurseurChauffeMini, maxi);
}

ValeurCurseur CurseurPourDixiemes(float valeur, int32_t mini, int32_t maxi)
{
    if (valeur * 10.0f > float(maxi)) {
        return {maxi, true};
    }
    // 0.35f lies just under 0.35 and would round to 3; its short form gives 3.5, hence 4.
    return Borner(ArrondiPair(FormeDecimaleCourte(valeur) * 10.0), mini, maxi);
}

uint8_t OctetChauffe(float ChauffeMaxi, float chauffe)
{
    // A ceiling of 80 % and a heat of 50 % give 40 x 2.55 = 102.
    const double octet = ArrondiPair(double(ChauffeMaxi) * double(chauffe) / 100.0 * 2.55);
    if (std::isnan(octet) || octet <= 0) {
        return 0;
    }
    return octet >= 255 ? uint8_t(255) : uint8_t(octet);
}
