#include "virtual_board/include/virtual_board.h"

namespace vexlor_sim {

// The built-in table "(Defaut)" as the program writes it into a memory:
//
// header (T 4, buffer bytes 4..33)
//   4..11  "(Defaut)"                         name, 8 characters
//   12..16 5 9 6 10 0                         axis types
//   17..26 0 0 129 1 131 3 130 66 132 68      signals of outputs 1..10 (DIR X1 on 4, STEP X1 on 3,
//                                             DIR X2 on 6, STEP X2 on 5, DIR Y1 inverted on 8,
//                                             STEP Y1 on 7, DIR Y2 inverted on 10, STEP Y2 on 9)
//   27     5                                  50,000 Hz / 10,000
//   28     6                                  ramp index
//   29     204                                heat ceiling 80 % as a byte (80 * 255 / 100)
//   30     1                                  motors-off delay, s
//   31     4                                  flags: switches not wired, motor enable inverted
//   32, 33 4 0
// speed block (T 6): 400 steps * 32 micro-steps / 40 mm = 320 steps per mm on every axis
//   4..13  320 x4, 0        steps per mm
//   14..23 1920 x4, 0       6 mm/s without ramp, in steps per second
//   24..33 3200 x4, 0       10 mm/s with ramp
// origin block (T 8): 0 steps from every switch to the origin.
BoardMemory defaultTableImage()
{
    BoardMemory m;
    m.header = {'(', 'D', 'e', 'f', 'a', 'u', 't', ')', 5, 9, 6,   10, 0, 0, 0,
                129, 1,   131, 3,   130, 66,  132, 68,  5, 6, 204, 1,  4, 4, 0};
    const uint16_t blocks[3] = {320, 1920, 3200};
    for (int b = 0; b < 3; ++b) {
        for (int axis = 0; axis < kAxes; ++axis) {
            m.speeds[b * 10 + axis * 2] = static_cast<uint8_t>(blocks[b] & 0xFF);
            m.speeds[b * 10 + axis * 2 + 1] = static_cast<uint8_t>(blocks[b] >> 8);
        }
    }
    return m;
}

BoardMemory emptyMemory()
{
    BoardMemory m;
    for (int i = 0; i < 8; ++i)
        m.header[i] = ' ';
    return m;
}

std::array<SwitchPoints, kAxes> BoardSettings::defaultSwitches()
{
    constexpr int32_t stepsPerMm = 320;
    constexpr int32_t origin = -100 * stepsPerMm;
    // The second tower's origin switch trips 2 mm after the first's: a homing backs X2 off only
    // on the tables built for it, so on any other table X2 must stop short of its switch while
    // X1 finds its own (both loops are one series loop, and a switch is a level).
    constexpr int32_t originX2 = origin - 2 * stepsPerMm;
    return {SwitchPoints{origin, origin + 1000 * stepsPerMm},
            SwitchPoints{origin, origin + 520 * stepsPerMm},
            SwitchPoints{originX2, originX2 + 1000 * stepsPerMm},
            SwitchPoints{origin, origin + 520 * stepsPerMm}};
}

} // namespace vexlor_sim
