/*
 * Converts between elapsed time and ticks for one salvo, at a steady frequency or along a ramp of
 * 256 speed codes. A ramped salvo climbs from its start code, cruises at full frequency if it gets
 * to code 255, descends from the deceleration tick to its end code and holds that rate. The
 * factories work out the boundaries of these phases once; ticksAt and secondsAt then pick the
 * phase and invert each other up to rounding. Both read the same period table, so a change to it
 * moves both directions together.
 */
#include "virtual_board/include/salvo_timing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vexlor_sim {
namespace {

// Periods of every frequency code and ramp code, and the running sums of their inverses, so that
// the ticks of a run of whole codes are one subtraction.
struct RampTable
{
    std::array<std::array<int32_t, 256>, 6> period{};
    std::array<std::array<double, 257>, 6> inverseSum{};

    RampTable()
    {
        for (int a = 1; a <= 5; ++a) {
            inverseSum[a][0] = 0;
            for (int c = 0; c < 256; ++c) {
                // The rate is linear in the code: code 0 gives about 91.6 ticks per second, a
                // period of 65535, for each a, and code 255 gives a * 10000, so a = 5 has a period
                // of 120. Periods count units of 1/6,000,000 s.
                const double rate = a * 10000.0 / 255.0 * c + (255 - c) * 6000000.0 / 16711425.0;
                period[a][c] = static_cast<int32_t>(std::nearbyint(6000000.0 / rate));
                inverseSum[a][c + 1] = inverseSum[a][c] + 1.0 / period[a][c];
            }
        }
    }
};

const RampTable &rampTable()
{
    static const RampTable table;
    return table;
}

int clampCode(int code)
{
    return std::clamp(code, 0, 255);
}

} // namespace

int32_t accelerationPeriod(int a, int c)
{
    return rampTable().period[std::clamp(a, 1, 5)][clampCode(c)];
}

SalvoTiming SalvoTiming::plain(uint32_t ticks, int frequencyCode)
{
    SalvoTiming t;
    t.ticks_ = ticks;
    t.a_ = std::clamp(frequencyCode, 1, 5);
    t.frequency_ = t.a_ * 10000.0;
    return t;
}

double SalvoTiming::rate(int code) const
{
    return 6000000.0 / rampTable().period[a_][code];
}

double SalvoTiming::rampTicks(int from, int to) const
{
    const auto &sum = rampTable().inverseSum[a_];
    return halfK_ * (sum[to] - sum[from]);
}

SalvoTiming SalvoTiming::ramped(uint32_t ticks, int startCode, int endCode, uint32_t decelTick,
                                int frequencyCode, int rampIndex)
{
    SalvoTiming t = plain(ticks, frequencyCode);
    t.ramp_ = true;
    const double k = std::ldexp(1.0, std::clamp(rampIndex, 0, 255) + 9);
    // Each code lasts hold_ seconds and yields halfK_ / period ticks, as hold_ * 6000000 equals
    // halfK_. Ramp index 6 gives k = 32768, so a code lasts about 2.73 ms.
    t.halfK_ = k / 2;
    t.hold_ = k / 12000000.0;
    t.start_ = clampCode(startCode);
    t.end_ = clampCode(endCode);
    const double decel = std::min(decelTick, ticks);
    const auto &sum = rampTable().inverseSum[t.a_];

    if (t.start_ >= 255) {
        t.peak_ = 255;
    } else if (t.rampTicks(t.start_, 255) <= decel) {
        t.peak_ = 255;
        t.accelTicks_ = t.rampTicks(t.start_, 255);
        t.accelTime_ = (255 - t.start_) * t.hold_;
    } else {
        // The deceleration tick falls inside the climb: find the code that holds it.
        const double target = sum[t.start_] + decel / t.halfK_;
        // upper_bound finds the first sum above the target, so the code before it is the one being
        // held; the search stops short of 255 because this climb never gets there.
        auto it = std::upper_bound(sum.begin() + t.start_, sum.begin() + 255, target);
        const int c = std::max(t.start_, static_cast<int>(it - sum.begin()) - 1);
        t.peak_ = c;
        t.accelTicks_ = decel;
        t.accelTime_ = (c - t.start_) * t.hold_ + (decel - t.rampTicks(t.start_, c)) / t.rate(c);
    }
    t.decelTick_ = decel;
    // Only a climb that reached 255 has a cruise; a cut-short one starts its descent the moment
    // the climb ends.
    t.decelTime_ = t.accelTime_ + (t.peak_ == 255 ? (decel - t.accelTicks_) / t.frequency_ : 0.0);
    // The descent holds codes top_ down to end_, both included, and starts no higher than 254:
    // from a peak of 255 to end code 100 it lasts 155 holds. An end code above top_ means no
    // descent, and the peak rate goes on.
    t.top_ = std::min(t.peak_, 254);
    t.descent_ = t.end_ <= t.top_;
    if (t.descent_) {
        t.descentTicks_ = t.rampTicks(t.end_, t.top_ + 1);
        t.descentTime_ = (t.top_ - t.end_ + 1) * t.hold_;
        t.tailRate_ = t.rate(t.end_);
    } else {
        t.tailRate_ = t.rate(t.peak_);
    }
    return t;
}

double SalvoTiming::ticksAt(double seconds) const
{
    if (seconds <= 0)
        return 0;
    double x;
    if (!ramp_) {
        x = seconds * frequency_;
    } else if (seconds < accelTime_) {
        const int held = static_cast<int>(seconds / hold_);
        const int c = std::min(start_ + held, peak_);
        x = rampTicks(start_, c) + (seconds - (c - start_) * hold_) * rate(c);
        x = std::min(x, accelTicks_);
    } else if (seconds < decelTime_) {
        x = accelTicks_ + (seconds - accelTime_) * frequency_;
    } else {
        const double u = seconds - decelTime_;
        if (descent_ && u < descentTime_) {
            const int held = static_cast<int>(u / hold_);
            const int j = std::max(top_ - held, end_);
            x = decelTick_ + rampTicks(j + 1, top_ + 1) + (u - (top_ - j) * hold_) * rate(j);
            x = std::min(x, decelTick_ + descentTicks_);
        } else if (descent_) {
            x = decelTick_ + descentTicks_ + (u - descentTime_) * tailRate_;
        } else {
            x = decelTick_ + u * tailRate_;
        }
    }
    return std::min(x, static_cast<double>(ticks_));
}

double SalvoTiming::secondsAt(double tick) const
{
    const double x = std::clamp(tick, 0.0, static_cast<double>(ticks_));
    if (!ramp_)
        return x / frequency_;
    const auto &sum = rampTable().inverseSum[a_];
    if (x <= accelTicks_ && accelTicks_ > 0) {
        const double target = sum[start_] + x / halfK_;
        auto it = std::upper_bound(sum.begin() + start_, sum.begin() + peak_ + 1, target);
        const int c =
            std::clamp(static_cast<int>(it - sum.begin()) - 1, start_, std::min(peak_, 254));
        const double t = (c - start_) * hold_ + (x - rampTicks(start_, c)) / rate(c);
        return std::min(t, accelTime_);
    }
    if (x <= decelTick_)
        return accelTime_ + (x - accelTicks_) / frequency_;
    const double y = x - decelTick_;
    if (descent_ && y <= descentTicks_) {
        const double target = sum[top_ + 1] - y / halfK_;
        // The descent uses up the sums from the top, so the target falls as y grows; lower_bound
        // makes a tick on a boundary belong to the lower code, with zero time spent in it.
        auto it = std::lower_bound(sum.begin() + end_, sum.begin() + top_ + 2, target);
        const int j = std::clamp(static_cast<int>(it - sum.begin()) - 1, end_, top_);
        const double t =
            decelTime_ + (top_ - j) * hold_ + (y - rampTicks(j + 1, top_ + 1)) / rate(j);
        return std::min(t, decelTime_ + descentTime_);
    }
    if (descent_)
        return decelTime_ + descentTime_ + (y - descentTicks_) / tailRate_;
    return decelTime_ + y / tailRate_;
}

} // namespace vexlor_sim
