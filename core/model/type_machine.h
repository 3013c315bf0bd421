#pragma once
// Machine tables: the record that describes one hot-wire machine, the four machine types built
// into the program, and the loader that fills the table in force from a built-in type or from
// the machine's section of the settings file.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

// A fixed array numbered from 1, as the machine's axes and the board's outputs are: element k
// is axis k (1 = X1, 2 = Y1, 3 = X2, 4 = Y2, 5 = the fifth board axis the program never drives)
// or output k (1..10). A number outside 1..N is a programming error and throws rather than
// reading memory it does not own.
template <typename T, int N> struct TableauBase1
{
    std::array<T, N> Valeurs{};

    T &operator[](int k) { return Valeurs[Indice(k)]; }
    const T &operator[](int k) const { return Valeurs[Indice(k)]; }
    static constexpr int Taille() { return N; }
    bool operator==(const TableauBase1 &) const = default;

private:
    static std::size_t Indice(int k)
    {
        if (k < 1 || k > N) {
            throw std::out_of_range("element outside 1..N");
        }
        return static_cast<std::size_t>(k - 1);
    }
};

inline constexpr int NbAxesInterpolateur = 5;
inline constexpr int NbSortiesInterpolateur = 10;

// Axis type codes of the board, the same in every table.
inline constexpr std::array<uint8_t, NbAxesInterpolateur> TypesAxesInterpolateur = {5, 9, 6, 10, 0};

// Axis numbers of the per-axis arrays.
inline constexpr int AxeX1 = 1;
inline constexpr int AxeY1 = 2;
inline constexpr int AxeX2 = 3;
inline constexpr int AxeY2 = 4;

// Output codes (CodeDefinitionSortie, one byte per board output): 0 = no signal; the DIR signal
// of axis n is n; the STEP signal of axis n is 128 + n; 64 is added when the signal is inverted.
inline constexpr uint8_t CodeSortieStep = 128;
inline constexpr uint8_t CodeSortieInversee = 64;

using AxesOctets = TableauBase1<uint8_t, NbAxesInterpolateur>;
using AxesFlags = TableauBase1<bool, NbAxesInterpolateur>;
using AxesReels = TableauBase1<float, NbAxesInterpolateur>;
using AxesEntiers16 = TableauBase1<int16_t, NbAxesInterpolateur>;
using SortiesOctets = TableauBase1<uint8_t, NbSortiesInterpolateur>;

// One machine table. Lengths in mm, speeds in mm/s, times in s, heat in %. Flags are bool here
// (the settings file writes them "1" / "0").
struct TableMachine
{
    QString Nom;               // the board keeps its first 8 characters
    uint8_t NumeroMemoire = 0; // board memory 0..2; set by the board check, never by the loader
    AxesOctets TypeAxeInterpolateur;    // always 5, 9, 6, 10, 0
    SortiesOctets CodeDefinitionSortie; // derived from the wiring below, outputs 1..10
    AxesOctets SortieDir;               // board output 1..10 of the axis's DIR signal, 0 = none
    AxesFlags InvSignalSortieDir;
    AxesOctets SortieStep; // board output 1..10 of the axis's STEP signal, 0 = none
    AxesFlags InvSignalSortieStep;
    AxesReels PasParTourMoteur;    // full motor steps per turn
    AxesEntiers16 MicroPas;        // micro-step divisor of the drive
    AxesReels MmParTour;           // travel per motor turn
    float VmaxSansAccXY = 0;       // reached without ramp; moves start and end at it
    float VmaxAvecAccXY = 0;       // reached with the ramp
    uint8_t PenteAcceleration = 0; // ramp index, below 16 for the salvo computation
    float VitesseDecoupeParDefaut = 0;
    float SaigneeParDefaut = 0;
    float VitesseRapideParDefaut = 0;
    int32_t Frequence = 0;         // board tick frequency, Hz
    int16_t ChauffeMaxiSur100 = 0; // ceiling of the wire heat, scales every heat setting
    int16_t PWMmaxi0to255 = 0;     // that ceiling as a byte
    int16_t TempoChauffe = 0;      // heat-up delay before motion, at least 1
    bool AutoMoteursOff = false;   // the board switches the motors off after DelaiMoteursOff
    uint8_t DelaiMoteursOff = 0;
    bool SwitchsActifs = false; // origin and limit switch loops wired and used
    uint8_t OrientationX = 0;   // 0 in every loaded table; 0 or 1 read back from a board
    bool InversionSignalMoteurOnOff = false;
    int32_t CourseX = 0;
    int32_t CourseY = 0;
    bool OrigineEnHaut = false; // origin at the top of the Y travel
    float MargeFilBloc = 0;
    float MargeFilPlateau = 0;
    float MargeOrigineBloc = 0;
    bool OrigineAutomatique = false; // homing on the switches possible
    AxesReels MmToOrigine;           // from the switch to the origin
    bool ActiverRangementAuto = false;
    int32_t RangementSuivantX = 0;
    int32_t RangementSuivantY = 0;

    bool operator==(const TableMachine &) const = default;
};

// The table in force, and what the board's three memories last reported (only the fields a
// memory holds are filled).
extern TableMachine TableMachineCourante;
extern std::array<TableMachine, 3> MemoiresInterpolateur;

// The built-in types, compared exactly (letter case matters). The writer of machine sections
// also refuses their other spellings: NomTableReserve covers all eight.
inline constexpr int NbTypesMachineIntegres = 4;
extern const std::array<const char *, NbTypesMachineIntegres> NomsTypesMachineIntegres;
bool EstTypeMachineIntegre(const QString &Nom);
bool NomTableReserve(const QString &Nom);

// Settings section of a table: "Machine_" followed by its name.
QString SectionMachine(const QString &Nom);
// A table name becomes a section name: "[", "]", "=", CR, LF and NUL would let it break out of
// its header line, so such names are refused.
bool NomTableUtilisable(const QString &Nom);

// Reads one key of the settings file: its value, or the empty text when the section or the key
// is missing.
using LecteurCleIni = std::function<QString(const QString &section, const QString &cle)>;

inline constexpr int32_t ChargementReussi = 1;
inline constexpr int32_t ChargementRefuse = 0;

// Fills every field of `table` except Nom and NumeroMemoire: from the built-in type of that name,
// else from the section "Machine_" + Nom read through `lire` (a missing section or key reads as
// 0). Returns ChargementReussi, or ChargementRefuse (table untouched) when the name cannot be a
// section name or a value does not fit its field.
int32_t LireTableMachine(const QString &Nom, const LecteurCleIni &lire, TableMachine &table);

// The settings-file reader used by ChargerTypeMachine, installed once by the settings layer
// (a LireCleIni with an empty default). Until one is installed only the built-in types load:
// any other name is refused rather than read as a table of zeros.
void DefinirLecteurCleIni(LecteurCleIni lecteur);

// Loads the table named Nom into TableMachineCourante (every field except Nom and NumeroMemoire)
// and derives its board image. NomAppelant names the calling procedure and has no effect.
// Returns ChargementReussi; on a refused name, a value that does not fit or a table that has no
// board image, returns ChargementRefuse and leaves the table in force and its image as they were.
int32_t ChargerTypeMachine(QString &Nom, const QString &NomAppelant);
