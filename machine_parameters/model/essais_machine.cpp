/*
 * Turns the choices made for a heating test or a test move into numbers the board can use, and
 * reads back why a move ended. Nothing is kept between calls: limits and step ratios come in as
 * arguments, from the image or the heat ceiling. A result that cannot be represented comes back
 * empty rather than clamped, so a caller has to test it before using it. Both step calculations go
 * through Pas and therefore share one conversion and one rounding.
 */
#include "machine_parameters/model/essais_machine.h"

#include "core/model/comm_interpolateur.h"
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/salves.h"

float PourcentageLogicielChauffeTest(int s)
{
    return static_cast<float>(s) / 2.0f;
}

// Doubling before the rounding and halving after it puts the result on a half-percent grid. With s
// = 75 and a ceiling of 50, 37.5 x 50 / 100 x 2 = 37.5 rounds to 38, which gives 19 %.
float PourcentageFilChauffeTest(int s, float chauffeMaxi)
{
    const double p = PourcentageLogicielChauffeTest(s);
    return static_cast<float>(ArrondiPair(p * chauffeMaxi / 100.0 * 2.0) / 2.0);
}

// Starts again from the unrounded share, so the half-percent rounding above does not add to the
// byte's own. With s = 100 and a ceiling of 80, 50 x 80 / 100 x 2.55 = 102.
std::optional<uint8_t> OctetChauffeTest(int s, float chauffeMaxi)
{
    const double p = PourcentageLogicielChauffeTest(s);
    return CByte(p * chauffeMaxi / 100.0 * 2.55);
}

std::optional<VitessesTest> LireVitessesMouvementTest(ChoixVitesseTest choix, const QString &texte,
                                                      const ImageTableInterpolateur &image)
{
    const float vmax = image.VmaxSansAccXY;
    switch (choix) {
    case ChoixVitesseTest::Libre: {
        const std::optional<float> v = CSng(TexteEnNombre(texte));
        // A speed the salvo counts as none is refused here, as 0 is.
        if (!v || !(*v > VitesseSalveMinimale) || *v > vmax) {
            return std::nullopt;
        }
        return VitessesTest{*v, *v, *v};
    }
    case ChoixVitesseTest::SansAcceleration:
        return VitessesTest{vmax, vmax, vmax};
    case ChoixVitesseTest::AvecAcceleration:
        return VitessesTest{vmax, image.VmaxAvecAccXY, vmax};
    }
    return std::nullopt;
}

namespace {

// Steps of `valeur` mm on axis k (1..4), or `valeur` steps.
std::optional<int32_t> Pas(double valeur, bool enMm, int k, const ImageTableInterpolateur &image)
{
    if (!enMm) {
        return CLng(valeur);
    }
    // Must come before the division below. A move given in steps has already returned and does not
    // depend on this ratio.
    if (image.MmParTour[k] == 0) {
        return std::nullopt;
    }
    // 10 mm at 200 steps and 4 mm per turn give 10 x 200 / 4 = 500 steps.
    return CLng(valeur * image.PasParTour[k] / static_cast<double>(image.MmParTour[k]));
}

} // namespace

std::optional<PasTest> CalculIncrementsPas(int increment, bool enMm, DirectionTest tour1,
                                           DirectionTest tour2,
                                           const ImageTableInterpolateur &image)
{
    PasTest pas{};
    // Tower 1 moves X1 (axis 1) or Y1 (axis 2); tower 2 X2 (axis 3) or Y2 (axis 4).
    const auto poser = [&](DirectionTest d, int axeX, int axeY) {
        const bool enY = d == DirectionTest::YPlus || d == DirectionTest::YMoins;
        const int axe = enY ? axeY : axeX;
        const std::optional<int32_t> n = Pas(increment, enMm, axe, image);
        if (!n) {
            return false;
        }
        // The sign is applied after the rounding, so opposite directions give counts of equal
        // size.
        const bool positif = d == DirectionTest::YPlus || d == DirectionTest::XPlus;
        pas[std::size_t(axe - 1)] = positif ? *n : -*n;
        return true;
    };
    if (!poser(tour1, AxeX1, AxeY1) || !poser(tour2, AxeX2, AxeY2)) {
        return std::nullopt;
    }
    return pas;
}

std::optional<PasTest> CalculValeursPas(const std::array<QString, 4> &textes, bool enMm,
                                        const ImageTableInterpolateur &image)
{
    PasTest pas{};
    for (int k = 1; k <= 4; ++k) {
        const std::optional<int32_t> n =
            Pas(TexteEnNombre(textes[std::size_t(k - 1)]), enMm, k, image);
        if (!n) {
            return std::nullopt;
        }
        pas[std::size_t(k - 1)] = *n;
    }
    return pas;
}

FinMouvementTest ClasserFinMouvementTest(uint8_t octet12)
{
    if ((octet12 & MouvementTermine) == 0) {
        return FinMouvementTest::Aucune;
    }
    // The tests run from the weakest cause to the strongest, each overwriting the one before. 0xA2
    // is first set to FinProgramme, then to FinDeCourse.
    FinMouvementTest fin = FinMouvementTest::FinSansMotif;
    if (octet12 & FinProgramme) {
        fin = FinMouvementTest::FinProgramme;
    }
    if (octet12 & ArretUrgenceMachine) {
        fin = FinMouvementTest::ArretMachine;
    }
    if (octet12 & ArretInterrupteurOrigine) {
        fin = FinMouvementTest::InterrupteurOrigine;
    }
    if (octet12 & ArretFinDeCourse) {
        fin = FinMouvementTest::FinDeCourse;
    }
    return fin;
}
