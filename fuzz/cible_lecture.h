// What the reader fuzz targets share: a sink that keeps nothing but checks what it is given.
#pragma once

#include "geometry_library/src/lecture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace mordrix_fuzz {

// Budgets well below the library's, so that inputs that reach them still run fast under the
// sanitizers; the paths that hit a budget are the same.
inline const mordrix::LimitesLecture kLimites{20'000, 40'000};

// Drops every point; a reader must only hand on sequence numbers of 0 or more (negative ids
// are markers inside the library).
class PuitsNul : public mordrix::PuitsPoints
{
public:
    void Point(double, double, int32_t sequence) override
    {
        if (sequence < 0) {
            std::abort();
        }
    }
};

inline std::string_view Texte(const uint8_t *donnees, size_t taille)
{
    return {reinterpret_cast<const char *>(donnees), taille};
}

// A caller's name buffer: 255 spaces and a zero, as the program passes it.
struct TamponNom
{
    char Octets[261];
    TamponNom()
    {
        for (char &c : Octets) {
            c = ' ';
        }
        Octets[260] = '\0';
    }
};

} // namespace mordrix_fuzz
