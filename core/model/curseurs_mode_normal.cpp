/*
 * Floors two machine-table defaults to whole tenths, with unusable floats mapped to defined
 * integers.
 */
#include "core/model/curseurs_mode_normal.h"

#include "core/model/type_machine.h"

#include <algorithm>
#include <cmath>

namespace {

// Int(value x 10), the product rounded to a 32-bit float first.
int32_t DixiemesArrondisBas(float valeur)
{
    const double dixiemes = std::floor(double(valeur * 10.0f));
    // std::clamp would let NaN through, and casting NaN to int32_t is undefined.
    if (std::isnan(dixiemes)) {
        return 0;
    }
    return int32_t(std::clamp(dixiemes, -1.0e9, 1.0e9));
}

} // namespace

CurseursModeNormal CalculerCurseursModeNormal(const TableMachine &table)
{
    return {DixiemesArrondisBas(table.VitesseDecoupeParDefaut),
            DixiemesArrondisBas(table.SaigneeParDefaut)};
}
