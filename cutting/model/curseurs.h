#pragma once
// The cut tab's sliders as numbers: heat, speed and kerf sliders hold whole values (heat in
// half percent, speed and kerf in tenths), the values in force are those divided back; the
// labels beside them; the order in which the four heat sliders follow each other; and the
// clamping of stored values that a slider cannot show.
//
//   slider                        range                      value in force
//   heat (four sliders)           1 .. 200                   % = value / 2
//   speed (cut tab and jog)       1 .. VmaxSansAccXY x 10    mm/s = value / 10
//   kerf                          0 .. 60                    mm = value / 10
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int32_t CurseurChauffeMini = 1;
inline constexpr int32_t CurseurChauffeMaxi = 200;
inline constexpr int32_t CurseurChauffePas = 10; // large step of the four heat sliders
inline constexpr int32_t CurseurVitesseMini = 1;
inline constexpr int32_t CurseurVitesseManuelPas = 5; // large step of the jog speed slider
inline constexpr int32_t CurseurSaigneeMini = 0;
inline constexpr int32_t CurseurSaigneeMaxi = 60;

// A heat change is to be sent to the board by a running cut (set by every heat slider change,
// read and cleared by the cut streaming).
extern bool ChangementChauffeDemande;

// Maximum of the two speed sliders: VmaxSansAccXY x 10 rounded half to even, never below the
// minimum (a table without speed still gives a usable slider).
int32_t MaximumCurseurVitesse(float VmaxSansAccXY);

// Values in force from slider values.
float ChauffeDuCurseur(int32_t valeur); // %
float VitesseDuCurseur(int32_t valeur); // mm/s
float SaigneeDuCurseur(int32_t valeur); // mm

// Label texts, with the decimal separator given (the user's on screen):
//   heat "##0.0 %", speed "0.0 mm/s", kerf "#0.0 mm".
QString TexteChauffe(float chauffe, const QString &separateur);
QString TexteVitesse(float vitesse, const QString &separateur);
QString TexteSaignee(float saignee, const QString &separateur);

// The four heat sliders, by the name the keeping-in-step knows them by (the control's name
// without its "hsc" prefix).
// The order is that of the windows' tables of these sliders.
enum class CurseurChauffe
{
    ChauffeDecoupe,        // material frame of the cut tab
    ChauffePendantDecoupe, // cut launch panel
    ChauffeStop,           // stop and resume panel
    ChauffeFilManuel,      // wire panel, manual heating
};
std::optional<CurseurChauffe> CurseurChauffeParNom(const QString &nom);
QString NomCurseurChauffe(CurseurChauffe curseur);
// The three other sliders, in the order they are given the caller's value.
std::array<CurseurChauffe, 3> OrdreSynchronisation(CurseurChauffe appelant);

// A stored value placed on a slider: the whole value to show and whether the stored value lay
// outside what the slider can show (then the value is the nearest end of the range).
struct ValeurCurseur
{
    int32_t Valeur = 0;
    bool HorsLimites = false;
};

// Heat of a material (%) on a heat slider of maximum `maxi`: heat x 2 above the maximum gives
// the maximum; otherwise heat x 2 half to even, raised to the minimum when below it. A
// value that is not a number gives the minimum. Both ends report HorsLimites.
ValeurCurseur CurseurPourChauffe(float chauffe, int32_t maxi);
// Speed (mm/s) or kerf (mm) of a material on a slider of tenths: value x 10 (as a 32-bit float)
// above the maximum gives the maximum; otherwise the value's shortest decimal form x 10,
// half to even (a stored 4.3 gives 43 although the float is 4.2999...), raised to the minimum
// when below it.
ValeurCurseur CurseurPourDixiemes(float valeur, int32_t mini, int32_t maxi);

// Heat byte sent to the board for a heat in %: ChauffeMaxi x chauffe / 100 x 2.55, half to even,
// kept to 0..255 (a heat or a ceiling beyond 100 % cannot overflow the byte).
uint8_t OctetChauffe(float ChauffeMaxi, float chauffe);
