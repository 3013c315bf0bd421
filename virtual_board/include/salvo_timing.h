#pragma once
// Timing of one salvo on the board: how many timer ticks have run after a given time, and when a
// given tick falls.
//
// How it works. The board's timer runs at the frequency F = a * 10,000 Hz of the active memory
// (a = 1..5). A salvo without ramp runs every tick at 1/F. A ramped salvo walks the acceleration
// table: ramp code c (0..255) gives the tick period T(a, c) in units of 1/6,000,000 s, and every
// code below 255 is held for K / 12,000,000 s with K = 2^(P + 9), P the memory's ramp index; code
// 255 is the cruise at 1/F. The salvo starts at its start code and climbs one code per hold until
// it reaches 255 or its deceleration tick; from that tick it walks down, one code per hold, from
// the code it had reached (at most 254) to its end code, and finishes any ticks left at the end
// code's period. Ticks are counted as real numbers; the board reports whole ticks.
#include <cstdint>

namespace vexlor_sim {

// Tick period of ramp code c (0..255) at frequency code a (1..5), in 1/6,000,000 s:
// 6,000,000 / (a * 10,000 / 255 * c + (255 - c) * 6,000,000 / 16,711,425), rounded half to even.
int32_t accelerationPeriod(int a, int c);

class SalvoTiming
{
public:
    SalvoTiming() = default;
    // A salvo of `ticks` ticks, every one at 1/F.
    static SalvoTiming plain(uint32_t ticks, int frequencyCode);
    // A ramped salvo: start and end codes, tick where the deceleration begins, ramp index P.
    static SalvoTiming ramped(uint32_t ticks, int startCode, int endCode, uint32_t decelTick,
                              int frequencyCode, int rampIndex);

    uint32_t ticks() const { return ticks_; }
    // Seconds from the salvo's start until all its ticks have run.
    double duration() const { return secondsAt(ticks_); }
    // Seconds from the salvo's start until `tick` ticks have run (0..ticks()).
    double secondsAt(double tick) const;
    // Ticks run `seconds` after the salvo's start, clamped to 0..ticks().
    double ticksAt(double seconds) const;

private:
    double rate(int code) const;              // ticks per second at a ramp code
    double rampTicks(int from, int to) const; // ticks of the full holds of codes from..to-1

    uint32_t ticks_ = 0;
    double frequency_ = 10000; // Hz
    bool ramp_ = false;
    int a_ = 1;
    double hold_ = 0;  // seconds per ramp code
    double halfK_ = 0; // ticks per code = halfK_ / T(a, code)
    int start_ = 0;    // start code
    int peak_ = 255;   // highest code reached (255 = cruise)
    int top_ = 254;    // first code of the descent
    int end_ = 0;      // end code
    bool descent_ = false;
    double accelTicks_ = 0, accelTime_ = 0; // end of the climb
    double decelTick_ = 0, decelTime_ = 0;  // start of the descent
    double descentTicks_ = 0, descentTime_ = 0;
    double tailRate_ = 0; // ticks per second after the descent
};

} // namespace vexlor_sim
