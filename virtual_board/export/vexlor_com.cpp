// The board library: one process-wide virtual board behind a lock. It is built at the first call,
// from the user's settings file and memory file, with the real-time clock.
#include "virtual_board/include/vexlor_com.h"

#include <memory>
#include <mutex>

#include "virtual_board/include/virtual_board.h"

using vexlor_sim::VirtualBoard;

namespace {

// Exposes one lazily built board as plain C functions. Each entry wraps its work in a lambda and
// hands it to withBoard, which takes the lock, fetches the board and returns the lambda's result.
// Arguments are turned into the board's own types on the way in, and state and log entries are
// copied into caller-owned structs on the way out. No reference to the board outlives the lock.
std::mutex boardMutex;

// Must be called with boardMutex held: the null test and the assignment below are not atomic by
// themselves.
VirtualBoard &board()
{
    static std::unique_ptr<VirtualBoard> instance;
    // If building the board throws, the pointer stays null and the next call tries again.
    if (!instance)
        instance = std::make_unique<VirtualBoard>(VirtualBoard::fromUserFolders());
    return *instance;
}

// The plain auto return type yields a value, so a result is copied before the lock is released.
// The mutex is not recursive: an action that called another entry of this library would deadlock.
template <typename F> auto withBoard(F &&action)
{
    std::lock_guard<std::mutex> lock(boardMutex);
    return action(board());
}

} // namespace

extern "C" {

int32_t Vexlor_Dll_Version(void)
{
    return withBoard([](VirtualBoard &b) { return b.version(); });
}

int32_t Vexlor_IsConnected(void)
{
    return withBoard([](VirtualBoard &b) {
        // Polled first so that a connected=0 or 1 order waiting in the control file already shows
        // in the answer; send() does its own polling.
        b.pollControlFile();
        return b.isConnected();
    });
}

int32_t Vexlor_Send(uint8_t *buffer, int32_t *param)
{
    (void)param;
    // The lock covers the whole exchange, so commands from several threads run one after the
    // other.
    return withBoard([&](VirtualBoard &b) { return b.send(buffer); });
}

void VexlorSim_Reset(void)
{
    withBoard([](VirtualBoard &b) { b.reset(); });
}

void VexlorSim_PowerCycle(void)
{
    withBoard([](VirtualBoard &b) { b.powerCycle(); });
}

void VexlorSim_SetConnected(int32_t connected)
{
    withBoard([&](VirtualBoard &b) { b.setConnected(connected != 0); });
}

void VexlorSim_SetVersion(int32_t version)
{
    withBoard([&](VirtualBoard &b) { b.setVersion(version); });
}

void VexlorSim_ManualClock(void)
{
    withBoard([](VirtualBoard &b) { b.useManualClock(); });
}

void VexlorSim_Advance(int64_t microseconds)
{
    withBoard([&](VirtualBoard &b) { b.advance(microseconds); });
}

void VexlorSim_PerCallClock(int64_t microseconds)
{
    withBoard([&](VirtualBoard &b) { b.usePerCallClock(microseconds); });
}

void VexlorSim_RealTimeClock(double scale)
{
    withBoard([&](VirtualBoard &b) { b.useRealTimeClock(scale); });
}

void VexlorSim_FailNext(int32_t letter, int32_t count, int32_t status)
{
    // The letter travels as a character code: 83 selects "S".
    withBoard([&](VirtualBoard &b) { b.failNext(static_cast<char>(letter), count, status); });
}

void VexlorSim_FailAfter(int32_t calls)
{
    withBoard([&](VirtualBoard &b) { b.failAfter(calls); });
}

void VexlorSim_SetCapacity(int32_t capacity)
{
    // Clamped before the conversion to size_t, where -1 would become a huge capacity.
    withBoard([&](VirtualBoard &b) { b.setCapacity(capacity < 1 ? 1 : capacity); });
}

void VexlorSim_RefuseSalvo(int32_t number, int32_t times)
{
    withBoard([&](VirtualBoard &b) {
        // Zero and negative numbers are ignored; cast to unsigned, -1 would name salvo 4294967295.
        if (number > 0)
            b.refuseSalvo(static_cast<uint32_t>(number), times);
    });
}

void VexlorSim_DelayAck(int32_t letter, int32_t count)
{
    withBoard([&](VirtualBoard &b) { b.delayAck(static_cast<char>(letter), count); });
}

void VexlorSim_SetLatency(int64_t microseconds)
{
    // The board's setter stores the value as given, so negatives become 0 here.
    withBoard([&](VirtualBoard &b) { b.setLatency(microseconds < 0 ? 0 : microseconds); });
}

void VexlorSim_PressMachineStop(void)
{
    withBoard([](VirtualBoard &b) { b.pressMachineStop(); });
}

void VexlorSim_SetHeatSwitch(int32_t on, int32_t pc)
{
    withBoard([&](VirtualBoard &b) { b.setHeatSwitch(on != 0, pc != 0); });
}

void VexlorSim_ConfigureSwitch(int32_t axis, int32_t originAt, int32_t limitAt)
{
    withBoard([&](VirtualBoard &b) { b.configureSwitch(axis, originAt, limitAt); });
}

void VexlorSim_ForceLoop(int32_t loop, int32_t force)
{
    using vexlor_sim::LoopForce;
    // Any unknown force value, such as 7, falls back to Auto, which lifts the forcing.
    const LoopForce mode = force == VEXLOR_SIM_OPEN     ? LoopForce::Open
                           : force == VEXLOR_SIM_CLOSED ? LoopForce::Closed
                                                        : LoopForce::Auto;
    withBoard([&](VirtualBoard &b) {
        // Any loop value other than VEXLOR_SIM_LOOP_LIMIT selects the origin loop.
        b.forceLoop(loop == VEXLOR_SIM_LOOP_LIMIT ? vexlor_sim::Loop::Limit
                                                  : vexlor_sim::Loop::Origin,
                    mode);
    });
}

int32_t VexlorSim_State(VexlorSimState *out)
{
    if (!out)
        return 0;
    // One snapshot under a single lock keeps the fields consistent with each other; filling *out
    // then needs no lock.
    const vexlor_sim::BoardState s = withBoard([](VirtualBoard &b) { return b.state(); });
    out->connected = s.connected;
    out->version = s.version;
    for (int axis = 0; axis < 4; ++axis)
        out->position[axis] = s.position[axis];
    out->motorsOn = s.motorsOn;
    out->heatOn = s.heatOn;
    out->heatByte = s.heatByte;
    out->heatSwitchOn = s.heatSwitchOn;
    out->heatSwitchPc = s.heatSwitchPc;
    out->activeMemory = s.activeMemory;
    // This cast and the next rely on ProgramState and StopCause listing their values in the same
    // order as the C enums: Stopped is 4 in both. Reordering either side would silently change
    // what callers read.
    out->program = static_cast<int32_t>(s.program);
    out->stopCause = static_cast<int32_t>(s.stopCause);
    out->runningNumber = static_cast<int32_t>(s.runningNumber);
    out->loadedCount = static_cast<int32_t>(s.loadedCount);
    out->ticksLeft = static_cast<int32_t>(s.ticksLeft);
    out->queued = static_cast<int32_t>(s.queued);
    out->capacity = static_cast<int32_t>(s.capacity);
    out->endFlags = s.endFlags;
    out->loops = s.loops;
    out->originIgnored = s.originIgnored;
    out->starved = s.starved;
    out->boardTimeUs = s.boardTimeUs;
    return 1;
}

int32_t VexlorSim_LogCount(void)
{
    return withBoard([](VirtualBoard &b) { return static_cast<int32_t>(b.log().size()); });
}

int32_t VexlorSim_LogEntry(int32_t index, VexlorSimLogEntry *out)
{
    return withBoard([&](VirtualBoard &b) {
        // The index is checked under the same lock as the read, since another thread may have
        // cleared the log after the caller asked for its count.
        if (!out || index < 0 || static_cast<size_t>(index) >= b.log().size())
            return 0;
        const vexlor_sim::LogEntry &e = b.log()[static_cast<size_t>(index)];
        // Through unsigned char, a byte of 200 stays 200 even where char is signed; directly it
        // would read -56.
        out->letter = static_cast<unsigned char>(e.letter);
        out->arg1 = e.arg1;
        out->arg2 = e.arg2;
        out->status = e.status;
        out->timeUs = e.timeUs;
        return 1;
    });
}

void VexlorSim_ClearLog(void)
{
    withBoard([](VirtualBoard &b) { b.clearLog(); });
}

} // extern "C"
