#pragma once
// Smoothing a path by a cardinal spline sampled 11 times per segment.
#include <cstddef>
#include <vector>

struct EchantillonLisse
{
    float x;
    float y;
    std::size_t source; // record whose tags the sample carries
};

// Number of samples for n records (n >= 3): 11 (n - 1) for a closed path (first and last record
// within 0.0001 in x and y), 11 (n - 3) + 2 for an open one, whose first and last segments stay
// straight.
bool CheminLisseFerme(const float *x, const float *y, std::size_t n);
std::size_t NombreEchantillons(const float *x, const float *y, std::size_t n);

// Fills `sortie` (resized) with the samples of the path.
void LisserChemin(const float *x, const float *y, std::size_t n,
                  std::vector<EchantillonLisse> &sortie);
