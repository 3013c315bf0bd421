#pragma once
// Offsetting profiles sideways, once or pass after pass (pocketing).
//
// Conventions: mm, y up; a positive distance moves a path to the right of its direction of
// travel (outwards for a counter-clockwise contour). Two neighbouring points coincide when they
// are equal or when |dx| and |dy| are both below the tolerance.
#include "geometry_library/src/listes.h"

#include <cstdint>

// Most points and segment comparisons one offset call may spend; beyond them the call fails
// with MORDRIX_ERR_MEMOIRE rather than exhausting the machine on absurd input (a distance of
// kilometres on a millimetre drawing, thousands of passes of a tiny tool).
constexpr int64_t BudgetPointsDecalage = 1'000'000;
constexpr int64_t BudgetTestsDecalage = 50'000'000;
// Most pocketing passes of one call.
constexpr int PassesMaxDecalage = 10'000;

// Thrown when the call's budget is spent; the export turns it into MORDRIX_ERR_MEMOIRE.
struct BudgetDecalageEpuise
{
};

struct BudgetDecalage
{
    int64_t points = BudgetPointsDecalage;
    int64_t tests = BudgetTestsDecalage;
    // Throws unless n more points fit in the budget (without taking them).
    void Verifier(double n) const
    {
        if (!(n <= static_cast<double>(points)))
            throw BudgetDecalageEpuise{};
    }
    void PrendrePoints(double n)
    {
        if (!(n <= static_cast<double>(points)))
            throw BudgetDecalageEpuise{};
        points -= static_cast<int64_t>(n);
    }
    void PrendreTests(int64_t n)
    {
        if (n > tests)
            throw BudgetDecalageEpuise{};
        tests -= n;
    }
};

// The offset of every input sequence, with pocketing passes when 0 <= recouvrement < 100, as one
// flat chain in cutting order (innermost first) whose sequences all turn like the oriented first
// input; pieces have ids from 1 on. Takes the input list over (freed on return). `sortie` stays
// empty when nothing is left. Distance and tolerance must be finite, the distance non-zero.
void DecalerSequences(ListeSequences &entrees, double tolerance, double distance,
                      int32_t recouvrement, ChainePoints &sortie, BudgetDecalage &budget);
