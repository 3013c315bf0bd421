/*
 * Supplies the work area's French captions and units as one compile-time constant.
 */
#include "texts/model/legendes_zone_travail.h"

namespace {

constexpr LegendesZoneTravail Francais{
    "X (mm) :", "Y (mm) :", "X (%) :", "Y (%) :", " mm", " mm x "};

} // namespace

const LegendesZoneTravail &LegendesZoneTravailFrancais()
{
    return Francais;
}
