// A 100,000-salvo cut streamed to the virtual board on the manual clock, as the program streams
// it: fill the queue, start, then poll and top the queue up after every advance of the clock.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "virtual_board/include/virtual_board.h"

namespace {

using vexlor_sim::VirtualBoard;
using Salvo = std::array<uint8_t, 31>;

void putLe32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Alternating ramped and plain moves of 200 to 2,000 ticks over all four axes.
std::vector<Salvo> makeCut(int count)
{
    std::vector<Salvo> cut;
    // Two places beyond the moves, for the heating salvo ahead of them and the end salvo behind.
    cut.reserve(count + 2);
    Salvo heat{};
    heat[0] = 64;
    putLe32(&heat[1], 100000);
    heat[25] = 150;
    cut.push_back(heat);
    for (int i = 0; i < count; ++i) {
        Salvo s{};
        // i = 0 gives 200 ticks, i = 1 gives 237, and i = 49 wraps round to 213, so lengths stay
        // between 200 and 1,999.
        const uint32_t ticks = 200 + static_cast<uint32_t>(i * 37 % 1800);
        s[0] = static_cast<uint8_t>(i % 16);
        putLe32(&s[1], ticks);
        // Dividing before doubling keeps each count even and no larger than ticks: 200 ticks give
        // 200, 132, 100 and 80.
        for (int axis = 0; axis < 4; ++axis)
            putLe32(&s[5 + 4 * axis], 2 * (ticks / (axis + 2)));
        if (i % 2 == 0) {
            s[0] |= 32;
            s[25] = 200;
            s[26] = 200;
            putLe32(&s[27], ticks * 3 / 4);
        }
        cut.push_back(s);
    }
    Salvo end{};
    end[0] = 128;
    cut.push_back(end);
    return cut;
}

void BM_CutOf100000Salvos(benchmark::State &state)
{
    // Built once outside the timed loop, which then measures the board and the streaming alone.
    const std::vector<Salvo> cut = makeCut(100000);
    for (auto _ : state) {
        VirtualBoard board;
        std::array<uint8_t, 65> buffer{};
        auto command = [&](char letter, uint8_t arg) {
            buffer.fill(0);
            buffer[1] = static_cast<uint8_t>(letter);
            buffer[2] = arg;
            return board.send(buffer.data());
        };
        size_t sent = 0;
        // send() puts its reply in the same buffer, so the salvo is copied in afresh each time.
        // Unless the reply holds 1 in byte 2, sent stays put and the next call offers the same
        // salvo again.
        auto feed = [&] {
            while (sent < cut.size()) {
                buffer.fill(0);
                buffer[1] = 'D';
                std::memcpy(&buffer[2], cut[sent].data(), 31);
                board.send(buffer.data());
                if (buffer[2] != 1)
                    break;
                ++sent;
            }
        };
        command('B', 0);
        command('B', 1);
        feed();
        command('B', 128);
        int polls = 0;
        // The exit test reads the last reply: that of 'I' once the whole cut is sent, otherwise
        // that of feed's last 'D'. The cap on polls ends a run whose end bit never comes, and the
        // check below then reports it.
        do {
            board.advance(20000);
            command('I', 0);
            feed();
            ++polls;
        } while ((buffer[12] & 0x80) == 0 && polls < 10000000);
        if (sent != cut.size() || board.state().program != vexlor_sim::ProgramState::Ended)
            state.SkipWithError("the cut did not end");
        state.counters["polls"] = polls;
        benchmark::DoNotOptimize(board.state().position);
    }
    // The heating and end salvos count too: 100,002 items per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cut.size()));
}
BENCHMARK(BM_CutOf100000Salvos)->Unit(benchmark::kMillisecond);

} // namespace
