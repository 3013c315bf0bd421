#pragma once
// Small helpers for talking to the virtual board in tests: one exchange per call, salvos built
// byte by byte the way the program packs them.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "virtual_board/include/virtual_board.h"

namespace board_test {

using Buffer = std::array<uint8_t, vexlor_sim::kBufferSize>;
using Salvo = std::array<uint8_t, 31>;

struct Reply
{
    int32_t status = 0;
    Buffer bytes{};

    uint32_t number() const { return bytes[4] | bytes[5] << 8 | bytes[6] << 16; }
    bool heated() const { return bytes[7] & 0x10; }
    uint8_t loops() const { return bytes[8]; }
    uint8_t flags() const { return bytes[12]; }
    uint32_t ticksLeft() const
    {
        return bytes[13] | bytes[14] << 8 | bytes[15] << 16 |
               static_cast<uint32_t>(bytes[16]) << 24;
    }
};

inline Reply exchange(vexlor_sim::VirtualBoard &board, char letter, uint8_t arg1 = 0,
                      uint8_t arg2 = 0)
{
    Reply r;
    r.bytes[1] = static_cast<uint8_t>(letter);
    r.bytes[2] = arg1;
    r.bytes[3] = arg2;
    r.status = board.send(r.bytes.data());
    return r;
}

// "T" write of one 30-byte block (bytes 4..33).
inline Reply writeBlock(vexlor_sim::VirtualBoard &board, uint8_t subCode, uint8_t memory,
                        const std::array<uint8_t, vexlor_sim::kBlockSize> &block)
{
    Reply r;
    r.bytes[1] = 'T';
    r.bytes[2] = subCode;
    r.bytes[3] = memory;
    for (int i = 0; i < vexlor_sim::kBlockSize; ++i)
        r.bytes[4 + i] = block[i];
    r.status = board.send(r.bytes.data());
    return r;
}

inline void putLe32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A straight move of `ticks` ticks; steps are signed relative counts of X1, Y1, X2, Y2.
inline Salvo motion(uint32_t ticks, std::array<int32_t, 4> steps)
{
    Salvo s{};
    for (int axis = 0; axis < 4; ++axis) {
        if (steps[axis] >= 0)
            s[0] |= static_cast<uint8_t>(1 << axis);
        putLe32(&s[5 + 4 * axis], static_cast<uint32_t>(2 * std::abs(int64_t{steps[axis]})));
    }
    putLe32(&s[1], ticks);
    return s;
}

inline Salvo heatUp(uint32_t ticks, uint8_t heat)
{
    Salvo s{};
    s[0] = 64;
    putLe32(&s[1], ticks);
    s[25] = heat;
    return s;
}

inline Salvo endSalvo()
{
    Salvo s{};
    s[0] = 128;
    return s;
}

inline Reply sendSalvo(vexlor_sim::VirtualBoard &board, const Salvo &salvo)
{
    Reply r;
    r.bytes[1] = 'D';
    for (int i = 0; i < 31; ++i)
        r.bytes[2 + i] = salvo[i];
    r.status = board.send(r.bytes.data());
    return r;
}

// Clears the board's program, loads the salvos and starts it; returns the reply to the start.
inline Reply startProgram(vexlor_sim::VirtualBoard &board, std::initializer_list<Salvo> salvos)
{
    exchange(board, 'B', 0);
    exchange(board, 'B', 1);
    for (const Salvo &salvo : salvos)
        sendSalvo(board, salvo);
    return exchange(board, 'B', 128);
}

// The built-in table's header with the switch loops wired (flag 0x01 of byte 31).
inline std::array<uint8_t, vexlor_sim::kBlockSize> headerWithSwitches()
{
    auto header = vexlor_sim::defaultTableImage().header;
    header[27] |= 0x01;
    return header;
}

} // namespace board_test
