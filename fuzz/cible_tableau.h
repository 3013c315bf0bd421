// What the fuzz targets of the record exports share: reading parameters from the front of the
// input and building a caller's array from the rest, as the program would pass it.
#pragma once

#include "mordrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mordrix_fuzz {

// Consumes the input front to back; missing bytes read as zeros.
class Lecteur
{
public:
    Lecteur(const uint8_t *donnees, size_t taille) : d_(donnees), reste_(taille) {}
    template <class T> T Valeur()
    {
        T v{};
        const size_t n = reste_ < sizeof(T) ? reste_ : sizeof(T);
        std::memcpy(&v, d_, n);
        d_ += n;
        reste_ -= n;
        return v;
    }
    const uint8_t *Donnees() const { return d_; }
    size_t Reste() const { return reste_; }

private:
    const uint8_t *d_;
    size_t reste_;
};

// A one-dimensional array holding the rest of the input as records of `taille` bytes (at most
// `maximum` of them), with an arbitrary lower bound.
inline MxSafeArray *Tableau(Lecteur &l, uint32_t taille, size_t maximum)
{
    const int32_t borne = l.Valeur<int32_t>();
    size_t n = l.Reste() / taille;
    if (n > maximum)
        n = maximum;
    MxSafeArray *t = mx_create_vector(taille, borne, static_cast<uint32_t>(n));
    if (t == nullptr)
        std::abort();
    if (n > 0)
        std::memcpy(t->pvData, l.Donnees(), n * taille);
    return t;
}

// Checks what an export left behind: unlocked, and a count that matches the result when the
// array was rewritten; then frees it.
inline void Verifier(MxSafeArray *t, uint32_t taille)
{
    if (t->cLocks != 0 || t->cDims != 1 || t->cbElements != taille)
        std::abort();
    if ((t->pvData == nullptr) != (t->rgsabound[0].cElements == 0))
        std::abort();
    if (mx_destroy(t) != MX_OK)
        std::abort();
}

} // namespace mordrix_fuzz
