#pragma once
// The board's communication library as the program sees it: three entries, nothing else. The
// program never opens or closes the library explicitly: production binds libVexlorCom.so, next
// to the executable, by name at the first call; tests plug a simulated board in its place.
//
// A library that cannot be loaded, or that lacks one of the three entries, is bound once and for
// all as missing: for the rest of the run the version is unknown, the board is absent
// (Vexlor_IsConnected gives 0) and every send fails with StatutBibliothequeAbsente, so cutting
// and machine actions stay disabled.
#include <QLibrary>
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr int TailleTamponInterpolateur = 65;
// Oldest library the program works with.
inline constexpr int32_t VersionDllInterpolateurMinimale = 16;
// Send status when the library itself is missing (its text names the library).
inline constexpr int32_t StatutBibliothequeAbsente = -500;
inline constexpr int32_t StatutEnvoiReussi = 1;

class BibliothequeInterpolateur
{
public:
    virtual ~BibliothequeInterpolateur();
    // The library's version; nothing when the library or the entry cannot be called.
    virtual std::optional<int32_t> Vexlor_Dll_Version() = 0;
    // 1 when the board is present (callers test for exactly 1).
    virtual int32_t Vexlor_IsConnected() = 0;
    // Sends the command held in Tampon (65 bytes) and writes the board's reply into it.
    // Parametre is always 0. Result 1 = success; any other value is a status code, and then the
    // buffer holds no reply worth reading.
    virtual int32_t Vexlor_Send(uint8_t *Tampon, int32_t &Parametre) = 0;
};

// libVexlorCom.so in a folder given by its absolute path (empty: the executable's folder,
// QCoreApplication::applicationDirPath()), loaded at the first call of any entry.
class BibliothequeVexlorCom : public BibliothequeInterpolateur
{
public:
    explicit BibliothequeVexlorCom(QString dossier = {});

    std::optional<int32_t> Vexlor_Dll_Version() override;
    int32_t Vexlor_IsConnected() override;
    int32_t Vexlor_Send(uint8_t *Tampon, int32_t &Parametre) override;

    // Binds the library if not tried yet; true when the three entries are there.
    bool Liee();
    // Full path of the library file (known once a first call has been made).
    QString Chemin() const { return library_.fileName(); }

private:
    using FonctionVersion = int32_t (*)();
    using FonctionConnecte = int32_t (*)();
    using FonctionEnvoi = int32_t (*)(uint8_t *, int32_t *);

    enum class Etat
    {
        NonEssayee,
        Liee,
        Absente
    };

    QString dossier_;
    QLibrary library_;
    Etat etat_ = Etat::NonEssayee;
    FonctionVersion version_ = nullptr;
    FonctionConnecte connecte_ = nullptr;
    FonctionEnvoi envoi_ = nullptr;
};

// The library in force: the production binding until another is installed.
BibliothequeInterpolateur &Interpolateur();
// Installs a library (not owned; nullptr restores production). Returns the previous one.
BibliothequeInterpolateur *DefinirInterpolateur(BibliothequeInterpolateur *bibliotheque);

// Installs a library for the lifetime of the object (tests).
class InterpolateurTemporaire
{
public:
    explicit InterpolateurTemporaire(BibliothequeInterpolateur &bibliotheque)
        : precedent_(DefinirInterpolateur(&bibliotheque))
    {
    }
    ~InterpolateurTemporaire() { DefinirInterpolateur(precedent_); }
    InterpolateurTemporaire(const InterpolateurTemporaire &) = delete;
    InterpolateurTemporaire &operator=(const InterpolateurTemporaire &) = delete;

private:
    BibliothequeInterpolateur *precedent_;
};

// Start-up check of the board library, after the interface texts are loaded:
//   version below 16   message 5 (critical); returns false: the program must end;
//   library missing    message 7 (critical); returns true: start-up goes on, the board absent;
//   otherwise          nothing shown; returns true.
bool VerifierVersionDllInterpolateur();
