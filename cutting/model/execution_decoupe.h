#pragma once
// Running a prepared cut on the machine: the launch checks, the optional homing and move to the
// rest position, the salvo streaming with its progress, and every way the run ends; then the
// stop position, the finish and the return after a stop.
//
// Run states and how each one ends (every end makes the machine safe, "S" acknowledged when the
// wire may still move, heat off acknowledged, program cleared, before any box):
//
//   launch ── no board / no matching memory / switch check ─────────▶ Refusee (panel unchanged)
//     │ homing (when asked) ── refused, stopped, switch ─────────────▶ OrigineInterrompue
//     ▼
//   streaming round ── "O" not active (30) / a switch open (45) ─────▶ DemarrageImpossible
//     │ B 0, B 1, pre-load; STOP before the start ──────────────────▶ ArretAvantMouvement (41)
//     │ B 128; each round: pump, [STOP: "S" until stopped, "P" 0 until off, "I"],
//     │   [heat change], a salvo (or "I" once all are loaded), follow
//     ├─ end of the program (0x80) ──────────────────────────────────▶ Terminee (39)
//     ├─ origin / limit switch (0x10 / 0x20) ────────────────────────▶ Interrupteur (26 / 27)
//     ├─ any other end on the heat-up (salvo 1) or before ───────────▶ ArretAvantMouvement (41)
//     ├─ any other end inside the cut (salvo >= 2) ── position ok ───▶ Reprise (resume panel)
//     │                                            └─ not computable ▶ ErreurPositionStop
//     ├─ lost board, a salvo refused without end, no reply ─────────▶ Echec (one box; a
//     │                                 make-safe still failing then stays pending)
//     └─ the program closes ────────────────────────────────────────▶ Fermeture (no exchange)
//
// Salvo numbers: the board numbers the loaded salvos from 1; salvo a is SalvesDecoupe[a - 1].
// Salvo 1 is the heat-up, salvo k >= 2 moves from element k - 1 to element k of
// TrajetPasDecoupe (point k - 1 to point k of TrajetDecoupe, counted from 1), the last one
// (number N + 1, N = TrajetPasDecoupe.NbPoints) ends the program.
#include "core/model/boucles_machine.h"
#include "platform/core/dialogs.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// State of the run (program-wide; read by the windows and the stop computation).
extern bool ArretAvantDepart;               // STOP seen after the pre-load, before the start
extern int32_t SegmentCourant;              // salvo the board reports running, 0 before
extern int32_t NBRt;                        // tick count of that salvo
extern int32_t NBRtRestant;                 // ticks left in it, within 0 .. NBRt - 1
extern std::array<int32_t, 4> PositionStop; // X1, Y1, X2, Y2 in motor steps

// The contact address the fixed error texts end with.
inline constexpr char AdresseContactSupport[] = "support@tarvelo.fr";
// "<texte> => <address>".
QString TexteAvecContact(const char *texte);

enum class PhaseSuivi
{
    RechercheOrigine, // status text 24
    Chauffe,          // the heat-up salvo runs: status text 28, heat-up bar
    Decoupe,          // a motion salvo runs: "Découpe segment n°" S - 1 "/" N - 1
};

// What the window shows of a running cut, once per streaming round.
struct SuiviDecoupe
{
    PhaseSuivi Phase = PhaseSuivi::Chauffe;
    int32_t Segment = 0;    // S, the salvo running
    int32_t NbSegments = 0; // N - 1, motion salvos of the cut
    double Fraction = 0;    // share of the running salvo done, 0..1
    bool PositionConnue = false;
    std::array<int32_t, 4> Position{}; // X1, Y1, X2, Y2 in steps, when PositionConnue
    double SecondesRestantes = 0;      // heat-up and motion still to come
};

// Board and window services the run needs; an empty one is skipped.
struct ServicesMachine
{
    std::function<void()> RafraichirLien;   // sets InterfaceDetectee and CorrespondanceTable
    std::function<void()> OuvrirParametres; // the parameters window, modal
    std::function<void(const SuiviDecoupe &)> Suivre;
    std::function<void(int)> Avertir;            // status text k on the procedure's label
    std::function<void(bool)> AnnulationOrigine; // the homing cancel option enabled or not
};

// Stops the motion, switches the heat off and clears the program, before any box is shown.
// False, after the one send-failure box naming `procedure`, when the board did not acknowledge
// (no box when a make-safe was already pending: its box was shown). The board's program is kept
// when asked, for a loop that still reads where the board stopped (see MettreMachineEnSecurite).
bool MettreEnSecuriteAvantBoite(const QString &procedure,
                                ProgrammeCarte programme = ProgrammeCarte::Effacer);

// Message k of the table with an icon (OK button).
void AfficherMessage(int numero, platform::MessageIcon icone);

enum class FinExecution
{
    Refusee,             // nothing was sent (its box shown, if any)
    OrigineInterrompue,  // the homing or the move to the rest position did not complete
    DemarrageImpossible, // messages 30 / 45 at the start of the streaming
    ArretAvantMouvement, // message 41
    Terminee,            // message 39
    Interrupteur,        // message 26 or 27
    Reprise,             // stop inside the cut: the resume panel is to be shown
    ErreurPositionStop,  // stop inside the cut that cannot be resumed: its position cannot be
                         // computed, or the board lost its program (made safe, its text shown)
    Echec,               // the board failed or kept refusing: made safe, one box shown
    Fermeture,           // the program closes: nothing more is sent
};

// The launch: board link, table in a board memory, the table able to drive the machine, the
// switch check. False when the action must not start (the box or question shown).
bool ControlesLancementMachine(const ServicesMachine &services);

// The launch button: ControlesLancementMachine, then ExecutionDecoupe with
// SansRechercheOrigine = not OrigineAutomatique.
FinExecution LancerDecoupe(const ServicesMachine &services);

// The run controller on the prepared cut (SalvesDecoupe, TrajetPasDecoupe). Refused (nothing
// sent) while another machine action runs or a make-safe is pending, or when no complete cut is
// prepared.
FinExecution ExecutionDecoupe(bool SansRechercheOrigine, const ServicesMachine &services);

// The stop position from the board's report in the buffer: the salvo number a is read once, must
// be a motion salvo of the loaded program (2 .. N), its tick count above 0; the share run is kept
// to 0..1. Sets SegmentCourant, NBRt, NBRtRestant and PositionStop; false otherwise.
bool CalculPositionStop();

// Status text 25 followed by the segment of the stop (SegmentCourant - 1).
QString TexteSegmentStop();

// The stop position in mm on the X1, Y1 axes.
struct PositionMm
{
    float X = 0;
    float Y = 0;
};
PositionMm PositionStopMm();

// Rewrites TrajetDecoupe for finishing the cut from the stop position (the points before the
// interrupted move dropped; the stop position takes point S - 1).
void PreparerFinDecoupe();

// Rewrites TrajetDecoupe as the return from the stop position to the home: two points when the
// wire stopped on the first move, else three (route 0 "En diagonale" through the midpoint,
// route 1 "Par la gauche" through (0, Ys)). Every point runs at `vitesseDecoupe` without rapid
// moves: the wire usually stands inside the block.
void PreparerRetourApresStop(int route, float vitesseDecoupe);

// The STOP of the resume panel, and its cancel: heat off (acknowledged); the cancel also clears
// the board's program. False, after one box, when the board did not acknowledge.
bool CouperChauffeApresStop();
bool AnnulerRepriseMachine();
