#pragma once
// The array protocol between the exports and the caller's safe arrays: checking a descriptor,
// reading the records under a lock, rewriting the array with a new record count, the guard that
// keeps C++ exceptions inside the library, and the two-character sequence codes.
#include "mordrix.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The caller's descriptor if it can be used for records of `taille_enregistrement` bytes
// (non-null, one dimension, that record size); null otherwise, and the export then returns
// MORDRIX_ERR_ACCES_TABLEAU without touching anything.
MxSafeArray *TableauVerifie(MxSafeArray **tableau, uint32_t taille_enregistrement);

// Reads the caller's records: locks the array for the lifetime of the object (or until
// Liberer) and gives the records from the first element on.
class AccesTableau
{
public:
    explicit AccesTableau(MxSafeArray *tableau);
    ~AccesTableau() { Liberer(); }
    AccesTableau(const AccesTableau &) = delete;
    AccesTableau &operator=(const AccesTableau &) = delete;

    // False when the lock was refused (the export returns MORDRIX_ERR_ACCES_TABLEAU).
    bool Ouvert() const { return ouvert_; }
    std::size_t Nombre() const { return nombre_; }
    template <class Enregistrement> const Enregistrement *Enregistrements() const
    {
        return static_cast<const Enregistrement *>(donnees_);
    }
    void Liberer();

private:
    MxSafeArray *tableau_;
    void *donnees_ = nullptr;
    std::size_t nombre_ = 0;
    bool ouvert_ = false;
};

// Steps of a rewrite: release the data (-102), set the element count, allocate zeroed data
// (-103), lock it (-104). On success the data are locked and `donnees` points at record 0;
// FinirReecriture releases the lock. The lower bound is never touched.
int32_t CommencerReecriture(MxSafeArray *tableau, std::size_t nombre, void **donnees);
void FinirReecriture(MxSafeArray *tableau);

// Rewrites the caller's array with `nombre` records that `remplir(Enregistrement *)` writes.
// Returns 0, or MORDRIX_ERR_LIBERATION_TABLEAU, _ALLOCATION_TABLEAU or _ACCES_TABLEAU.
template <class Enregistrement, class Remplir>
int32_t ReecrireTableau(MxSafeArray *tableau, std::size_t nombre, Remplir &&remplir)
{
    void *donnees = nullptr;
    const int32_t statut = CommencerReecriture(tableau, nombre, &donnees);
    if (statut != 0) {
        return statut;
    }
    struct Verrou
    {
        MxSafeArray *tableau;
        ~Verrou() { FinirReecriture(tableau); }
    } verrou{tableau};
    remplir(static_cast<Enregistrement *>(donnees));
    return 0;
}

// Runs the body of an export: no C++ exception crosses the C interface. The body frees its
// lists through their owners while the exception unwinds; the caller then gets
// MORDRIX_ERR_MEMOIRE.
template <class Resultat, class Corps> Resultat ProtegerExport(Corps &&corps) noexcept
{
    try {
        return corps();
    } catch (...) {
        return static_cast<Resultat>(MORDRIX_ERR_MEMOIRE);
    }
}

// The two characters of sequence number n (from 0), as 16-bit units with a zero high byte.
void CodeSequencePourNumero(uint32_t n, uint16_t code[2]);

// Sets a record's pen command: 'P' followed by `second`.
inline void EcrireCommande(PointFichier &enregistrement, char second)
{
    enregistrement.Commande[0] = MORDRIX_PLUME;
    enregistrement.Commande[1] = static_cast<uint16_t>(static_cast<unsigned char>(second));
}

// The character of a 16-bit code unit as the library reads it: its low byte.
inline unsigned char OctetBas(uint16_t unite)
{
    return static_cast<unsigned char>(unite & 0xFF);
}
