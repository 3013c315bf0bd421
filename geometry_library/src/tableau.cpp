/*
 * Checks a caller's array, lends out its records under a lock and replaces its data for writing. A
 * rewrite runs CommencerReecriture, the filling, then FinirReecriture, which belongs only after a
 * start that returned 0. Both paths take the record count from the descriptor's first bound.
 */
#include "geometry_library/src/tableau.h"

#include <limits>

MxSafeArray *TableauVerifie(MxSafeArray **tableau, uint32_t taille_enregistrement)
{
    if (tableau == nullptr || *tableau == nullptr) {
        return nullptr;
    }
    MxSafeArray *descripteur = *tableau;
    if (descripteur->cDims != 1 || descripteur->cbElements != taille_enregistrement) {
        return nullptr;
    }
    return descripteur;
}

AccesTableau::AccesTableau(MxSafeArray *tableau) : tableau_(tableau)
{
    if (mx_access_data(tableau_, &donnees_) != MX_OK) {
        return;
    }
    ouvert_ = true;
    nombre_ = tableau_->rgsabound[0].cElements;
    if (donnees_ == nullptr) {
        // A descriptor that claims records without data has nothing to read.
        nombre_ = 0;
    }
}

void AccesTableau::Liberer()
{
    // The flag lets an explicit call be followed by the destructor with a single unlock.
    if (ouvert_) {
        mx_unaccess_data(tableau_);
        ouvert_ = false;
    }
}

int32_t CommencerReecriture(MxSafeArray *tableau, std::size_t nombre, void **donnees)
{
    if (mx_destroy_data(tableau) != MX_OK) {
        return MORDRIX_ERR_LIBERATION_TABLEAU;
    }
    if (nombre > std::numeric_limits<uint32_t>::max()) {
        // The old data are already released, so the descriptor must stop claiming records.
        tableau->rgsabound[0].cElements = 0;
        return MORDRIX_ERR_ALLOCATION_TABLEAU;
    }
    tableau->rgsabound[0].cElements = static_cast<uint32_t>(nombre);
    if (mx_alloc_data(tableau) != MX_OK) {
        return MORDRIX_ERR_ALLOCATION_TABLEAU;
    }
    if (mx_access_data(tableau, donnees) != MX_OK) {
        return MORDRIX_ERR_ACCES_TABLEAU;
    }
    return 0;
}

void FinirReecriture(MxSafeArray *tableau)
{
    mx_unaccess_data(tableau);
}

// Letters run A to Z, then a to z: 52 gives m = 1, r = 0 and "AA", 1430 gives m = 27, r = 26 and
// "aa".
void CodeSequencePourNumero(uint32_t n, uint16_t code[2])
{
    const uint32_t m = n / 52;
    const uint32_t r = n % 52;
    uint32_t premier;
    if (m == 0) {
        premier = ' ';
    } else if (m <= 26) {
        premier = 64 + m;
    } else {
        premier = (70 + m) & 0xFF;
    }
    code[0] = static_cast<uint16_t>(premier);
    code[1] = static_cast<uint16_t>(r < 26 ? 65 + r : 71 + r);
}
