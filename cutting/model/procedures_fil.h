#pragma once
// The wire's own procedures: the machine-action checks and the switch check shared by every
// action, the homing, the return to the rest position, the parking, the horizontal and vertical
// homing of the wire panel, the manual jog and the manual heating.
//
// Homing (RechercheOrigine), one pass after the other:
//
//   pass: all pending axes towards their switches over travel + 200 mm
//     ├─ STOP, machine STOP, a stop nobody asked for, no switch met ── make safe ─▶ 2 (msg 25)
//     ├─ cancel ───────────────────────────────────────────────────────────────────▶ 3
//     ├─ limit switch ─────────────────────────────────── make safe ───────────────▶ 5 (msg 27)
//     ▼ origin switch
//   back-off ("O" 1): Y1, Y2, X1 (X2 only on "Zerb v10"), each while its loop is open, by
//   steps of 0.1 or 0.2 mm (never 0 steps), at most 2 mm plus two steps per pass;
//   "O" 0; all done ─▶ 1; else next pass (message 33 at pass N, message 34 ends at pass N + 1)
//
// Every end that is not a success leaves the motion stopped, the heat off and the program
// cleared before its box (the cancel included, without a box).
#include "cutting/model/execution_decoupe.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Machine-action checks: refused at once while another action moves the machine (no refresh
// may reach a moving board); the link refreshed; the board present; a memory holding the table
// (else the question, Yes opening the parameters window); the table able to drive the machine.
bool ControlesActionMachine(const ServicesMachine &services);

// The switch check: 1 (also when the table has no switches), -1 loops not in use (message 30),
// -2 a limit switch open (31), -3 an origin switch open (32).
int16_t ControleInterrupteurs();

// The homing: AxesOrigine "X", "Y" or anything else for all four axes; speed in mm/s. Results
// 1 homed, 2 stopped (message 25), 3 cancelled, 5 limit switch (message 27). The caller clears
// ArretDemande and AnnulationOrigineDemandee first.
int16_t RechercheOrigine(const QString &AxesOrigine, float VitesseRecherche,
                         const ServicesMachine &services);

// Steps from the homed switches to the rest position (X1, Y1, X2, Y2), for the X axes, the Y
// axes or both; Y negative when the origin is at the top.
std::array<float, 4> PasVersPositionRepos(bool axesX, bool axesY);

enum class FinProcedure
{
    Atteinte,     // the position is reached (its text or box shown)
    Arretee,      // STOP, the machine's STOP button (message 25) or the homing did not end well
    Annulee,      // the homing cancel (no box)
    Interrupteur, // message 26 or 27
    Echec,        // refused or the board failed (its box shown)
    Fermeture,    // the program closes
};

// The return to the rest position after its question: homing at rapid speed, then the move.
FinProcedure ExecuterRetourPositionRepos(const ServicesMachine &services);
// The parking after its question: homing and rest position when the table homes by itself, then
// the parking move.
FinProcedure ExecuterRangement(const ServicesMachine &services);
// The horizontal or vertical homing of the wire panel, from its homing on; `octetChauffe` is the
// manual heating's byte when it is on (sent again after a cancel), else nothing.
FinProcedure ExecuterOrigineAxes(bool horizontal, std::optional<uint8_t> octetChauffe,
                                 const ServicesMachine &services);

// ---- Manual jog ----

extern bool ArretManuel;               // STOP of the jog
extern bool ChangementDirectionManuel; // another direction chosen while the jog runs

// Steps of a whole-travel move in direction 0..7 of the pad (see the pad's table).
std::array<int32_t, 4> PasJog(int direction);

enum class FinJog
{
    Arret,        // STOP: the move stopped (acknowledged), the program cleared
    ArretMachine, // the machine's STOP button: made safe, message 35
    Origine,      // origin switch: made safe, message 26
    FinDeCourse,  // limit switch: made safe, message 27
    Refuse,       // another action runs, a make-safe is pending or the salvo cannot be
                  // computed (nothing sent)
    Echec,        // the board failed: made safe, one box
    Fermeture,    // the program closes
};

// The jog loop: one whole-travel move after the other in the direction `direction()` returns,
// until STOP (ArretManuel), a switch or the machine's STOP button; a new direction
// (ChangementDirectionManuel) stops the move and starts the next one. `octetChauffe` gives the
// manual heating's byte while it is on (sent again after each "S").
FinJog BoucleJog(const std::function<int()> &direction, float vitesse,
                 const std::function<std::optional<uint8_t>()> &octetChauffe);

// ---- Manual heating ----

// Heat byte of the heat in force: ChauffeMaxi x ChauffeCourante / 100 x 2.55, half to even.
uint8_t OctetChauffeCourant();

enum class ResultatChauffe
{
    Allumee,
    Refusee,          // the checks refused (their box shown)
    InterrupteurOff,  // the machine's heat switch is on OFF (its box shown)
    InterrupteurManu, // on MANU (its box shown)
    Echec,            // the board did not acknowledge (one box, heat off tried)
};
// ON: a running jog is stopped first (acknowledged) so that no check reaches a moving board;
// then the checks, the heat switch, "P" 1 with the heat byte, acknowledged.
ResultatChauffe AllumerChauffeManuelle(const ServicesMachine &services);
// OFF: "P" 0, 0 acknowledged whenever the board is connected or the wire may be heated, whatever
// the memories hold; not acknowledged, the whole make-safe, retried, then pending. False when the
// board did not acknowledge, after one box unless a make-safe was already pending (its outage
// had its box).
bool CouperChauffeManuelle();
// The heat-up count's check: one "I"; true when the wire is reported heated.
bool FilChauffe();
// A heat change while the manual heating is on: "P" 1 with the new byte, acknowledged.
bool ChangerChauffeManuelle();
