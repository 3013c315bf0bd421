// The program's own cost of one board exchange: EnvoiBytes ("I") through the board interface
// against the in-process virtual board, next to the same exchange made on the board directly.
// The difference is what the program adds (clearing and filling the buffer, the interface
// call, the status check).
#include "core/model/comm_interpolateur.h"
#include "core/model/interpolateur.h"
#include "tests/core/carte_branchee.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void EchangeDirectSurLaCarte(benchmark::State &state)
{
    vexlor_sim::VirtualBoard carte;
    std::array<uint8_t, 65> tampon{};
    for (auto _ : state) {
        tampon.fill(0);
        tampon[1] = 'I';
        benchmark::DoNotOptimize(carte.send(tampon.data()));
        if (carte.log().size() > 100000) {
            carte.clearLog();
        }
    }
}
BENCHMARK(EchangeDirectSurLaCarte);

void EnvoiBytesParLeProgramme(benchmark::State &state)
{
    vexlor_sim::VirtualBoard carte;
    CarteVirtuelle bibliotheque(carte);
    InterpolateurTemporaire branchee(bibliotheque);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EnvoiBytes(DemandeInformation, 0, 0));
        if (carte.log().size() > 100000) {
            carte.clearLog();
        }
    }
}
BENCHMARK(EnvoiBytesParLeProgramme);

} // namespace
