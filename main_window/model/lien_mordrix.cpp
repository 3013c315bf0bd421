#include "main_window/model/lien_mordrix.h"

#include "platform/core/files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLibrary>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct LienMordrix
{
    QString dossier; // "" : the program's folder
    std::unique_ptr<QLibrary> bibliotheque;
    bool essaye = false;
    TypeLireFichier *lireFichier = nullptr;
    TypeEcrireFichier *ecrireFichier = nullptr;
};

LienMordrix &Lien()
{
    static LienMordrix lien;
    return lien;
}

// Loads the library at the first call and binds both exports; later calls reuse the result,
// found or not. The library stays loaded for the life of the program.
LienMordrix &LienCharge()
{
    LienMordrix &lien = Lien();
    if (!lien.essaye) {
        lien.essaye = true;
        const QString chemin = CheminBibliothequeMordrix();
        if (!chemin.isEmpty()) {
            auto bibliotheque = std::make_unique<QLibrary>(chemin);
            if (bibliotheque->load()) {
                lien.lireFichier =
                    reinterpret_cast<TypeLireFichier *>(bibliotheque->resolve("LireFichier"));
                lien.ecrireFichier =
                    reinterpret_cast<TypeEcrireFichier *>(bibliotheque->resolve("EcrireFichier"));
                lien.bibliotheque = std::move(bibliotheque);
            }
        }
    }
    return lien;
}

// A caller's array of PointFichier records, destroyed with the object. The library may free and
// reallocate its data, never the descriptor.
class TableauPoints
{
public:
    TableauPoints(uint32_t nombre, int32_t borneInferieure)
        : tableau_(mx_create_vector(sizeof(PointFichier), borneInferieure, nombre))
    {
    }
    ~TableauPoints()
    {
        if (tableau_ != nullptr) {
            // A library that failed halfway may leave the data locked: the array is ours again.
            tableau_->cLocks = 0;
            mx_destroy(tableau_);
        }
    }
    TableauPoints(const TableauPoints &) = delete;
    TableauPoints &operator=(const TableauPoints &) = delete;

    bool valide() const { return tableau_ != nullptr; }
    MxSafeArray **adresse() { return &tableau_; }
    PointFichier *donnees() const { return static_cast<PointFichier *>(tableau_->pvData); }
    uint32_t nombre() const { return tableau_->rgsabound[0].cElements; }

private:
    MxSafeArray *tableau_;
};

std::string CheminNatif(const QString &chemin)
{
    return QFile::encodeName(chemin).toStdString();
}

} // namespace

void DefinirDossierMordrix(const QString &dossier)
{
    LienMordrix &lien = Lien();
    lien.dossier = dossier;
    lien.essaye = false;
    lien.lireFichier = nullptr;
    lien.ecrireFichier = nullptr;
    // The old library stays loaded: a QLibrary deleted without unload() keeps it mapped.
    lien.bibliotheque.reset();
}

QString CheminBibliothequeMordrix()
{
    QString dossier = Lien().dossier;
    if (dossier.isEmpty()) {
        if (QCoreApplication::instance() == nullptr) {
            return QString();
        }
        dossier = QCoreApplication::applicationDirPath();
    }
    return dossier + QStringLiteral("/libMordrix.so");
}

std::optional<int32_t> AppelerLireFichier(const QString &chemin, std::vector<PointFichier> &points)
{
    TypeLireFichier *lireFichier = LienCharge().lireFichier;
    if (lireFichier == nullptr) {
        return std::nullopt;
    }
    // Two records going in, as the library has always been given; it resizes the array.
    TableauPoints tableau(2, 0);
    if (!tableau.valide()) {
        points.clear();
        return MORDRIX_ERR_MEMOIRE;
    }
    const std::string cheminNatif = CheminNatif(chemin);
    const char *pChemin = cheminNatif.c_str();
    float x0 = 0.0f, largeur = 0.0f, y0 = 0.0f, hauteur = 0.0f;
    // Room for a name found in the file: 260 blanks (the library looks at the first 255).
    char tampon[261];
    std::memset(tampon, ' ', 260);
    tampon[260] = '\0';
    char *pTampon = tampon;
    const int32_t r =
        lireFichier(tableau.adresse(), &pChemin, &x0, &largeur, &y0, &hauteur, &pTampon);
    points.clear();
    if (r >= 0 && tableau.nombre() > 0 && tableau.donnees() != nullptr) {
        points.assign(tableau.donnees(), tableau.donnees() + tableau.nombre());
    }
    return r;
}

std::optional<int32_t> AppelerEcrireFichier(const std::vector<PointFichier> &points,
                                            const QString &chemin, const QString &nom)
{
    TypeEcrireFichier *ecrireFichier = LienCharge().ecrireFichier;
    if (ecrireFichier == nullptr) {
        return std::nullopt;
    }
    TableauPoints tableau(static_cast<uint32_t>(points.size()), 1);
    if (!tableau.valide()) {
        return MORDRIX_ERR_MEMOIRE;
    }
    if (!points.empty()) {
        std::memcpy(tableau.donnees(), points.data(), points.size() * sizeof(PointFichier));
    }
    const std::string cheminNatif = CheminNatif(chemin);
    const char *pChemin = cheminNatif.c_str();
    // The library cuts the name in place at its first line break: give it a copy it may change.
    std::string copieNom = nom.toUtf8().toStdString();
    char *pNom = copieNom.data();
    const QDateTime debut = QDateTime::currentDateTimeUtc();
    const int32_t resultat = ecrireFichier(tableau.adresse(), &pChemin, &pNom);
    // The library writes as the program saves: an earlier write of this file killed before its
    // rename left its temporary where it wrote.
    platform::removeSaveLeftovers(chemin, debut);
    return resultat;
}
