// Writers: DXF polylines, normalised .dat coordinates and ruled surfaces.
//
// Files are written the way a text-mode C stream on the original platform wrote them: every line
// ends with CR LF, numbers are "%f" (six decimals, '.' whatever the process locale). The content
// is built in memory and replaces the target in one rename, so a failure never leaves a
// half-written file behind.
#include "geometry_library/src/tableau.h"
#include "platform/save/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Text under construction; '\n' in the literals becomes CR LF.
class TexteSortie
{
public:
    void Ecrire(std::string_view morceau)
    {
        for (auto fin = morceau.find('\n'); fin != std::string_view::npos;
             fin = morceau.find('\n')) {
            texte_.append(morceau.substr(0, fin));
            texte_ += "\r\n";
            morceau.remove_prefix(fin + 1);
        }
        texte_.append(morceau);
    }
    void Reserver(std::size_t octets) { texte_.reserve(octets); }
    // "%f": fixed point with six decimals, '.' as the separator.
    void Nombre(double valeur)
    {
        char tampon[400];
        const auto resultat =
            std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed, 6);
        texte_.append(tampon, resultat.ptr);
    }
    const std::string &Contenu() const { return texte_; }

private:
    std::string texte_;
};

// Replaces (or creates) the file at `chemin` with `contenu` as the program saves its own files
// (atomic_file.h): a link stays a link and the file it names is replaced (a link that another
// user owns in a folder everyone may write to is refused), owner, group and permissions are kept
// as far as the writer may set them, nothing half-written is ever seen under the name. False when
// any step fails; nothing is left behind then.
bool RemplacerFichier(const char *chemin, const std::string &contenu)
{
    platform::AtomicFile fichier(chemin);
    return fichier.open() == 0 && fichier.write(contenu.data(), contenu.size()) == 0 &&
           fichier.commit() == 0;
}

// The part of the path from its last '.' (empty when there is none), compared without regard
// to case.
bool ExtensionEst(const char *chemin, const char *attendue)
{
    if (chemin == nullptr) {
        return false;
    }
    const char *point = std::strrchr(chemin, '.');
    return point != nullptr && strcasecmp(point, attendue) == 0;
}

// The name as written: cut in place at its first line feed or carriage return.
std::string_view CouperNom(char **nom)
{
    if (nom == nullptr || *nom == nullptr) {
        return {};
    }
    char *texte = *nom;
    char *coupure = texte + std::strcspn(texte, "\r\n");
    // Written only where there is a line break: a name without one may be read-only text.
    if (*coupure != '\0') {
        *coupure = '\0';
    }
    return texte;
}

// What the writers need to know of each record layout.
struct ModeleFichier
{
    using Enregistrement = PointFichier;
    // Both code characters, low bytes; before the first record two characters of code 255.
    static int32_t Sequence(const PointFichier &e)
    {
        return OctetBas(e.CodeSequence[0]) << 8 | OctetBas(e.CodeSequence[1]);
    }
    static constexpr int32_t SequenceAvantPremier = 0xFFFF;
};

struct ModeleSeq
{
    using Enregistrement = PointSeq;
    static int32_t Sequence(const PointSeq &e) { return e.SeqNumber; }
    static constexpr int32_t SequenceAvantPremier = -1;
};

struct Boite
{
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

template <class Enregistrement> Boite BoiteDe(const Enregistrement *e, std::size_t n)
{
    Boite b{e[0].X, e[0].X, e[0].Y, e[0].Y};
    for (std::size_t i = 1; i < n; ++i) {
        b.xmin = std::min(b.xmin, e[i].X);
        b.xmax = std::max(b.xmax, e[i].X);
        b.ymin = std::min(b.ymin, e[i].Y);
        b.ymax = std::max(b.ymax, e[i].Y);
    }
    return b;
}

template <class Modele>
int32_t EcrireFichierDXF(const char *chemin, const typename Modele::Enregistrement *e,
                         std::size_t n, char **nom)
{
    TexteSortie dxf;
    dxf.Reserver(n * 80 + 256);
    dxf.Ecrire("   0\nSECTION\n   2\nENTITIES\n");
    int32_t precedente = Modele::SequenceAvantPremier;
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t sequence = Modele::Sequence(e[i]);
        if (i == 0 || sequence != precedente) {
            if (i != 0) {
                dxf.Ecrire("SEQEND\n");
            }
            dxf.Ecrire("   0\nPOLYLINE\n   8\n0\n  66\n 1\n   6\nContinuous\n  10\n 0.0\n  20\n "
                       "0.0\n  30\n 0.0\n  70\n 128\n   0\n");
            precedente = sequence;
        }
        dxf.Ecrire("VERTEX\n   8\n0\n   6\nContinuous\n  10\n ");
        dxf.Nombre(e[i].X);
        dxf.Ecrire("\n  20\n ");
        dxf.Nombre(e[i].Y);
        dxf.Ecrire("\n  30\n 0.0\n   0\n");
    }
    const std::string_view texte = CouperNom(nom);
    if (n > 0) {
        dxf.Ecrire("SEQEND\n   0\n");
        if (!texte.empty()) {
            const Boite b = BoiteDe(e, n);
            // Worked in double from the float box, only the height kept as a float: in float
            // arithmetic a corner at y -19.6 with h 0.01 came out as -19.620001.
            const float h = static_cast<float>((static_cast<double>(b.xmax) - b.xmin) / 50);
            dxf.Ecrire("TEXT\n   8\n0\n  10\n ");
            dxf.Nombre(b.xmin);
            dxf.Ecrire("\n  20\n ");
            dxf.Nombre(b.ymin - 2.0 * h);
            dxf.Ecrire("\n  30\n 0.0\n  40\n ");
            dxf.Nombre(h);
            dxf.Ecrire("\n  1\n ");
            dxf.Ecrire(texte);
            dxf.Ecrire("\n   0\n");
        }
    } else {
        // No record: an ENTITIES section without entities, still a valid drawing.
        dxf.Ecrire("   0\n");
    }
    dxf.Ecrire("ENDSEC\n   0\nEOF\n");
    return RemplacerFichier(chemin, dxf.Contenu()) ? MORDRIX_OK : MORDRIX_ERR_CREATION_FICHIER;
}

// Normalised coordinates: x from 0 to 1 when the drawing is at least half as wide as high,
// else y from -1 to 1; centred on y = 0.
template <class Modele>
int32_t EcrireFichierDat(const char *chemin, const typename Modele::Enregistrement *e,
                         std::size_t n, char **nom)
{
    TexteSortie dat;
    dat.Reserver(n * 24 + 256);
    const std::string_view texte = CouperNom(nom);
    if (!texte.empty()) {
        dat.Ecrire(texte);
        dat.Ecrire("\n");
    }
    if (n > 0) {
        const Boite b = BoiteDe(e, n);
        const double xmin = b.xmin;
        const double w = static_cast<double>(b.xmax) - b.xmin;
        const double h = static_cast<double>(b.ymax) - b.ymin;
        const double ym = (static_cast<double>(b.ymax) + b.ymin) / 2;
        const bool large = h / 2 <= w;
        // All points at one place: no size to divide by; each is written as (0, 0). A division
        // per coordinate, not a product with the reciprocal, which can round a value lying on a
        // half of the sixth decimal the other way.
        const bool point = w == 0 && h == 0;
        auto normalise = [&](double v) { return point ? 0 : (large ? v / w : v * 2 / h); };
        for (std::size_t i = 0; i < n; ++i) {
            dat.Nombre(normalise(e[i].X - xmin));
            dat.Ecrire("\t");
            dat.Nombre(normalise(e[i].Y - ym));
            dat.Ecrire("\n");
        }
    }
    return RemplacerFichier(chemin, dat.Contenu()) ? MORDRIX_OK : MORDRIX_ERR_CREATION_FICHIER;
}

template <class Modele>
int32_t EcrireEnregistrements(MxSafeArray **points, const char *const *chemin, char **nom)
{
    return ProtegerExport<int32_t>([&]() -> int32_t {
        MxSafeArray *tableau = TableauVerifie(points, sizeof(typename Modele::Enregistrement));
        if (tableau == nullptr) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        AccesTableau acces(tableau);
        if (!acces.Ouvert()) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        const char *texteChemin = chemin != nullptr ? *chemin : nullptr;
        const auto *e = acces.Enregistrements<typename Modele::Enregistrement>();
        if (ExtensionEst(texteChemin, ".dat")) {
            return EcrireFichierDat<Modele>(texteChemin, e, acces.Nombre(), nom);
        }
        if (ExtensionEst(texteChemin, ".dxf")) {
            return EcrireFichierDXF<Modele>(texteChemin, e, acces.Nombre(), nom);
        }
        return MORDRIX_ERR_EXTENSION;
    });
}

// Ruled surface: one 3DFACE per pair of neighbouring points, path A at z 0 and B at z epaisseur.
template <class Modele>
int32_t EcrireSurfaceReglee(MxSafeArray **cheminA, MxSafeArray **cheminB, const char *const *chemin,
                            float *epaisseur)
{
    using Enregistrement = typename Modele::Enregistrement;
    return ProtegerExport<int32_t>([&]() -> int32_t {
        MxSafeArray *tableauA = TableauVerifie(cheminA, sizeof(Enregistrement));
        MxSafeArray *tableauB = TableauVerifie(cheminB, sizeof(Enregistrement));
        if (tableauA == nullptr || tableauB == nullptr) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        if (tableauA->rgsabound[0].cElements != tableauB->rgsabound[0].cElements) {
            return MORDRIX_ERR_LONGUEURS;
        }
        const char *texteChemin = chemin != nullptr ? *chemin : nullptr;
        if (!ExtensionEst(texteChemin, ".dxf")) {
            return MORDRIX_ERR_EXTENSION;
        }
        AccesTableau accesA(tableauA);
        if (!accesA.Ouvert()) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        AccesTableau accesB(tableauB);
        if (!accesB.Ouvert()) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        // Both counts as the records really present (an array without data holds none).
        const std::size_t n = std::min(accesA.Nombre(), accesB.Nombre());
        const Enregistrement *a = accesA.Enregistrements<Enregistrement>();
        const Enregistrement *b = accesB.Enregistrements<Enregistrement>();
        const double z = epaisseur != nullptr ? *epaisseur : 0.0f;
        TexteSortie dxf;
        dxf.Ecrire("   0\nSECTION\n   2\nENTITIES\n   0\n");
        auto coin = [&](const char *codeX, const char *codeY, const char *codeZ, double x, double y,
                        double hauteur) {
            dxf.Ecrire(codeX);
            dxf.Nombre(x);
            dxf.Ecrire(codeY);
            dxf.Nombre(y);
            dxf.Ecrire(codeZ);
            dxf.Nombre(hauteur);
        };
        for (std::size_t k = 0; k + 1 < n; ++k) {
            dxf.Ecrire("3DFACE\n");
            coin("  10\n ", "\n  20\n ", "\n  30\n ", a[k].X, a[k].Y, 0);
            coin("\n  11\n ", "\n  21\n ", "\n  31\n ", b[k].X, b[k].Y, z);
            coin("\n  12\n ", "\n  22\n ", "\n  32\n ", b[k + 1].X, b[k + 1].Y, z);
            coin("\n  13\n ", "\n  23\n ", "\n  33\n ", a[k + 1].X, a[k + 1].Y, 0);
            dxf.Ecrire("\n   0\n");
        }
        dxf.Ecrire("ENDSEC\n   0\nEOF\n");
        return RemplacerFichier(texteChemin, dxf.Contenu()) ? MORDRIX_OK
                                                            : MORDRIX_ERR_CREATION_FICHIER;
    });
}

} // namespace

int32_t EcrireFichier(MxSafeArray **points, const char *const *chemin, char **nom)
{
    return EcrireEnregistrements<ModeleFichier>(points, chemin, nom);
}

int16_t Seq2File(MxSafeArray **points, const char *const *chemin, char **nom)
{
    return static_cast<int16_t>(EcrireEnregistrements<ModeleSeq>(points, chemin, nom));
}

int32_t EcrireFichier3D(MxSafeArray **chemin_a, MxSafeArray **chemin_b, const char *const *chemin,
                        float *epaisseur)
{
    return EcrireSurfaceReglee<ModeleFichier>(chemin_a, chemin_b, chemin, epaisseur);
}

int32_t Pt2File3D(MxSafeArray **chemin_a, MxSafeArray **chemin_b, const char *const *chemin,
                  float *epaisseur)
{
    return EcrireSurfaceReglee<ModeleSeq>(chemin_a, chemin_b, chemin, epaisseur);
}
