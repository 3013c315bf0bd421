#pragma once
// Test and benchmark helpers for Mordrix: the library loaded by name from the build's bin
// folder (as the program loads it), caller-side arrays, record builders and a scratch folder.
#include "mordrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mordrix_test {

// The library, loaded once per process. Null when it cannot be loaded.
inline void *Bibliotheque()
{
    static void *const poignee = dlopen(TARVELO_BIN_DIR "/libMordrix.so", RTLD_NOW | RTLD_LOCAL);
    return poignee;
}

// An export bound by name, or null.
template <class Type> Type *Exporte(const char *nom)
{
    void *poignee = Bibliotheque();
    return poignee != nullptr ? reinterpret_cast<Type *>(dlsym(poignee, nom)) : nullptr;
}

// MORDRIX(LireFichier) gives a pointer of type TypeLireFichier *, or throws when the export is
// missing (a test then fails with the export's name).
template <class Type> Type *ExporteRequis(const char *nom)
{
    Type *fonction = Exporte<Type>(nom);
    if (fonction == nullptr) {
        throw std::runtime_error(std::string("libMordrix.so: no export ") + nom);
    }
    return fonction;
}
#define MORDRIX(nom) (::mordrix_test::ExporteRequis<Type##nom>(#nom))

// A caller's array (descriptor and data on the C heap), destroyed with the object.
class Tableau
{
public:
    Tableau(uint32_t taille_enregistrement, uint32_t nombre, int32_t borne_inferieure = 0)
        : tableau_(mx_create_vector(taille_enregistrement, borne_inferieure, nombre))
    {
        if (tableau_ == nullptr) {
            throw std::bad_alloc();
        }
    }
    template <class Enregistrement>
    static Tableau De(const std::vector<Enregistrement> &enregistrements,
                      int32_t borne_inferieure = 0)
    {
        Tableau t(sizeof(Enregistrement), static_cast<uint32_t>(enregistrements.size()),
                  borne_inferieure);
        if (!enregistrements.empty()) {
            std::memcpy(t.tableau_->pvData, enregistrements.data(),
                        enregistrements.size() * sizeof(Enregistrement));
        }
        return t;
    }
    Tableau(Tableau &&autre) noexcept : tableau_(autre.tableau_) { autre.tableau_ = nullptr; }
    Tableau &operator=(Tableau &&) = delete;
    ~Tableau()
    {
        if (tableau_ != nullptr) {
            tableau_->cLocks = 0;
            tableau_->fFeatures = 0;
            mx_destroy(tableau_);
        }
    }

    // What the exports take: the address of the descriptor pointer.
    MxSafeArray **Adresse() { return &tableau_; }
    MxSafeArray *operator->() { return tableau_; }
    uint32_t Nombre() const { return tableau_->rgsabound[0].cElements; }
    template <class Enregistrement> std::vector<Enregistrement> Enregistrements() const
    {
        const auto *debut = static_cast<const Enregistrement *>(tableau_->pvData);
        if (debut == nullptr) {
            return {};
        }
        return std::vector<Enregistrement>(debut, debut + Nombre());
    }

private:
    MxSafeArray *tableau_;
};

// Two characters as the library writes them (16-bit units, high byte 0).
inline void Caracteres(uint16_t destination[2], const char *texte)
{
    destination[0] = static_cast<unsigned char>(texte[0]);
    destination[1] = static_cast<unsigned char>(texte[0] != '\0' ? texte[1] : '\0');
}

inline PointFichier Pf(float x, float y, const char *code = " A", const char *commande = "PD")
{
    PointFichier p{};
    p.X = x;
    p.Y = y;
    Caracteres(p.Commande, commande);
    Caracteres(p.CodeSequence, code);
    return p;
}

inline PointSeq Ps(float x, float y, int16_t sequence = 0, int16_t drapeaux = 0)
{
    PointSeq p{};
    p.X = x;
    p.Y = y;
    p.Flags = drapeaux;
    p.SeqNumber = sequence;
    return p;
}

// The two characters of a 16-bit code pair, low bytes.
inline std::string Texte2(const uint16_t unites[2])
{
    return {static_cast<char>(unites[0] & 0xFF), static_cast<char>(unites[1] & 0xFF)};
}

// The runs of records that share a sequence code, in order.
inline std::vector<std::vector<PointFichier>> Sequences(const std::vector<PointFichier> &r)
{
    std::vector<std::vector<PointFichier>> s;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (i == 0 || Texte2(r[i].CodeSequence) != Texte2(r[i - 1].CodeSequence))
            s.emplace_back();
        s.back().push_back(r[i]);
    }
    return s;
}

// Twice the signed area swept by the path through the records (positive counter-clockwise).
inline double Aire2(const std::vector<PointFichier> &s)
{
    double a = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        a += static_cast<double>(s[i].X) * s[i + 1].Y - static_cast<double>(s[i].Y) * s[i + 1].X;
    return a;
}

// A folder of its own under the system's temporary folder, removed with the object.
class DossierTemporaire
{
public:
    DossierTemporaire()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "mordrix-XXXXXX").string();
        if (mkdtemp(modele.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        chemin_ = modele;
    }
    ~DossierTemporaire()
    {
        std::error_code ignore;
        std::filesystem::remove_all(chemin_, ignore);
    }
    DossierTemporaire(const DossierTemporaire &) = delete;
    DossierTemporaire &operator=(const DossierTemporaire &) = delete;

    std::string Chemin(const std::string &nom) const { return (chemin_ / nom).string(); }
    const std::filesystem::path &Racine() const { return chemin_; }

private:
    std::filesystem::path chemin_;
};

// The bytes of a file ("" when it cannot be read).
inline std::string LireOctets(const std::string &chemin)
{
    std::ifstream fichier(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    return contenu.str();
}

// Writes bytes to a file, replacing it.
inline void EcrireOctets(const std::string &chemin, const std::string &octets)
{
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    fichier << octets;
}

} // namespace mordrix_test
