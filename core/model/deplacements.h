#pragma once
// The blocking move: one straight move of the four axes, returning when the board reports the
// motion finished. It is the single move of homing, the return to the origin, parking and the
// return after a stopped cut. While it waits it pumps events, so the STOP button and the
// homing-cancel option (which only raise a flag) are seen.
//
//   entry ── busy, make-safe pending or table refused ──────────▶ Refusee   (nothing sent)
//     │ pump; STOP raised or closing ───────────────────────────▶ NonLancee (nothing sent)
//     │ salvo computed; failed ──────────────────────────────────▶ Echouee  (nothing sent)
//     ▼
//   "B" 0, "B" 1, "D" salvo (resent until accepted), "D" 128 (end), "B" 128 (start)
//     │ a failed exchange ──────────── make safe, one box ──────▶ Echouee
//     ▼
//   poll: pump; closing ────────────────────────────────────────▶ Interrompue (no exchange)
//         STOP or homing cancel raised: "S"; STOP carried out ("S" acknowledged): "P" 0
//         until the heat is off (once; the cancel alone keeps the heat); then "I"
//         STOP not carried out within the bound ──── make safe, one box ─▶ Echouee
//         report says motion finished (byte 12 bit 0x02) ───────▶ Signalee
//         failed rounds in a row / no valid reply for a while ─ make safe, one box ─▶ Echouee
#include <cstdint>

enum class FinMouvement
{
    Signalee,    // the board reported the motion finished; the buffer holds that report, whose
                 // byte 12 tells how (0x04 "S", 0x10 origin switch, 0x20 limit, 0x40 machine STOP)
    NonLancee,   // STOP was already requested (or the program is closing): nothing sent
    Refusee,     // another machine action runs, or the table cannot drive the machine (its
                 // message shown): nothing sent
    Echouee,     // the salvo cannot be computed (its box shown, nothing sent), or the board
                 // failed: the machine was made safe, one box shown, the buffer cleared
    Interrompue, // the program is closing: the loop ended without a further exchange
};

// Moves X1, Y1, X2, Y2 by the given relative step counts (rounded half to even) at Vitesse mm/s.
// A move faster than VmaxSansAccXY starts and ends at that speed and ramps up to Vitesse; a
// slower one runs at Vitesse without ramp. NBRt receives the salvo's tick count once the salvo
// is computed (untouched when the move is not launched). ArretDemande and
// AnnulationOrigineDemandee are read, never cleared: while one is raised, "S" goes out before
// every status request; once a STOP is acknowledged the heat is switched off before the next one.
// A move refused while a make-safe is pending sends nothing.
FinMouvement MouvementUnique(float PasX1, float PasY1, float PasX2, float PasY2, float Vitesse,
                             int32_t &NBRt);
