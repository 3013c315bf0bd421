/*
 * Plays a motion board in memory: send takes a command buffer, lets board time catch up, carries
 * out the order and writes the reply over the buffer. Salvos pass from a queue into current_,
 * whose timing turns board time into ticks and ticks into axis positions, until an end salvo, a
 * switch or a stop order ends the program. Nothing runs in the background; the program moves on
 * only when a call such as send, advance or state brings it up to the clock. nowUs_ is the board's
 * time and cursorUs_ the time up to which the program has been played.
 */
#include "virtual_board/include/virtual_board.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace vexlor_sim {
namespace {

// Offsets inside a stored header (buffer byte - 4).
constexpr int kHeaderFrequency = 23;
constexpr int kHeaderRamp = 24;
constexpr int kHeaderMotorsOffDelay = 26;
constexpr int kHeaderFlags = 27;
constexpr uint8_t kHeaderSwitchesWired = 0x01;

// Salvo flags (byte 0 of a salvo, buffer byte 2 of "D").
constexpr uint8_t kSalvoRamp = 32;
constexpr uint8_t kSalvoHeatUp = 64;
constexpr uint8_t kSalvoEnd = 128;

uint32_t readLe32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void writeLe32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

using Buffer = std::array<uint8_t, kBufferSize>;

int64_t steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Steps moved after `elapsed` of `ticks` ticks by an axis of `count` steps.
int64_t stepsAfter(uint32_t count, uint32_t elapsed, uint32_t ticks)
{
    if (ticks == 0 || elapsed >= ticks)
        return count;
    // The product is taken in 64 bits because count * elapsed can overflow 32 bits on long salvos;
    // the division rounds down, so a step counts once complete.
    return static_cast<int64_t>(static_cast<uint64_t>(count) * elapsed / ticks);
}

// First tick at which an axis of `count` steps over `ticks` ticks has moved `distance` steps;
// nullopt when the salvo ends first.
std::optional<uint32_t> tickReaching(int64_t distance, uint32_t count, uint32_t ticks)
{
    if (distance <= 0)
        return 0u;
    if (distance > count)
        return std::nullopt;
    if (ticks == 0)
        return 0u;
    const uint64_t d = static_cast<uint64_t>(distance);
    // Rounds up, the counterpart of the rounding down in stepsAfter: with 3 steps over 10 ticks
    // the first step is reached at (1 * 10 + 2) / 3 = tick 4, where stepsAfter gives 1, while at
    // tick 3 it still gives 0.
    return static_cast<uint32_t>((d * ticks + count - 1) / count);
}

} // namespace

VirtualBoard::VirtualBoard(BoardSettings settings, std::string memoryFile)
    : settings_(settings), initialSettings_(settings), memoryFile_(std::move(memoryFile))
{
    initialise();
}

VirtualBoard VirtualBoard::fromUserFolders()
{
    const BoardSettings settings = readSettingsFile(settingsFilePath());
    VirtualBoard board(settings, memoryFilePath());
    board.userFolders_ = true;
    board.useRealTimeClock(settings.clockScale);
    return board;
}

void VirtualBoard::initialise()
{
    settings_.capacity = std::max<int32_t>(1, settings_.capacity);
    connected_ = settings_.connected;
    heatSwitchOn_ = settings_.heatSwitchOn;
    heatSwitchPc_ = settings_.heatSwitchPc;
    loopForce_ = {LoopForce::Auto, LoopForce::Auto};
    memories_ = {defaultTableImage(), emptyMemory(), emptyMemory()};
    if (auto stored = readMemoryFile(memoryFile_))
        memories_ = *stored;
    memoryFileError_.clear();
    position_ = {};
    failRules_.clear();
    failAfter_ = -1;
    refusals_.clear();
    delayAckP_ = delayAckS_ = 0;
    log_.clear();
    clearRam();
}

// What a power loss of the board forgets: the program, the heat, the motors, the switch mode and
// the active memory. The machine stays where it is.
void VirtualBoard::clearRam()
{
    clearProgram();
    heatOn_ = false;
    heatByte_ = 0;
    motorsOn_ = false;
    originIgnored_ = false;
    activeMemory_ = 0;
}

void VirtualBoard::clearProgram()
{
    // Numbering restarts at 1 and an idle board reports itself as finished. Position, heat and
    // motors are left alone, so a new program starts from where the last one stopped.
    program_ = ProgramState::Idle;
    stopCause_ = StopCause::None;
    queue_.clear();
    nextNumber_ = 1;
    reportedNumber_ = 0;
    endFlags_ = kFlagFinished;
    current_ = Running{};
    starved_ = false;
}

void VirtualBoard::reset()
{
    const ClockMode mode = clockMode_;
    const double scale = realScale_;
    const int64_t perCall = perCallUs_;
    if (userFolders_) {
        settings_ = readSettingsFile(settingsFilePath());
        memoryFile_ = memoryFilePath();
    } else {
        settings_ = initialSettings_;
    }
    nowUs_ = cursorUs_ = lastMotionUs_ = 0;
    initialise();
    // The clock setters below call sync, which in real-time mode would work out the time from the
    // old base and undo the return to zero, so the mode goes to manual first.
    clockMode_ = ClockMode::Manual;
    if (mode == ClockMode::PerCall)
        usePerCallClock(perCall);
    else if (mode == ClockMode::RealTime)
        useRealTimeClock(scale);
}

void VirtualBoard::powerCycle()
{
    sync();
    clearRam();
}

// ---- clock ----

double VirtualBoard::clockNow()
{
    if (clockMode_ == ClockMode::RealTime) {
        const double real = (steadyNanos() - realBaseNanos_) / 1000.0;
        // Real time since the base is stretched by the scale: at scale 2, 500 ms of real time make
        // 1 s on the board. The maximum keeps board time from running backwards.
        return std::max(nowUs_, realBaseUs_ + real * realScale_);
    }
    return nowUs_;
}

void VirtualBoard::useManualClock()
{
    sync();
    clockMode_ = ClockMode::Manual;
}

void VirtualBoard::usePerCallClock(int64_t microsecondsPerCall)
{
    sync();
    clockMode_ = ClockMode::PerCall;
    perCallUs_ = std::max<int64_t>(0, microsecondsPerCall);
}

void VirtualBoard::useRealTimeClock(double scale)
{
    sync();
    clockMode_ = ClockMode::RealTime;
    realScale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    realBaseUs_ = nowUs_;
    realBaseNanos_ = steadyNanos();
}

void VirtualBoard::advance(int64_t microseconds)
{
    if (microseconds <= 0)
        return;
    // In real-time mode nowUs_ is worked out again from the base at each sync, so the jump has to
    // go into the base.
    if (clockMode_ == ClockMode::RealTime)
        realBaseUs_ += static_cast<double>(microseconds);
    else
        nowUs_ += static_cast<double>(microseconds);
    sync();
}

void VirtualBoard::sync()
{
    nowUs_ = clockNow();
    runProgramUntil(nowUs_);
    updateMotorsOff();
}

// ---- program ----

int VirtualBoard::frequencyCode() const
{
    // The stored byte can hold any value from 0 to 255; the clamp keeps the code within the 1 to 5
    // that the ramp table has rows for.
    return std::clamp<int>(memories_[activeMemory_].header[kHeaderFrequency], 1, 5);
}

int VirtualBoard::rampIndex() const
{
    return memories_[activeMemory_].header[kHeaderRamp];
}

bool VirtualBoard::switchesEnabled() const
{
    return memories_[activeMemory_].header[kHeaderFlags] & kHeaderSwitchesWired;
}

bool VirtualBoard::startNextSalvo()
{
    if (queue_.empty())
        return false;
    const Salvo salvo = queue_.front();
    queue_.pop_front();
    starved_ = false;
    reportedNumber_ = salvo.number;
    const uint8_t *b = salvo.bytes.data();
    current_ = Running{};
    // An end salvo carries no motion: its number is reported, the program ends and current_ stays
    // inactive. The flag is tested first, so it wins over the heat-up and ramp flags.
    if (b[0] & kSalvoEnd) {
        program_ = ProgramState::Ended;
        endFlags_ = kFlagFinished | kFlagProgramEnd;
        return true;
    }
    current_.active = true;
    current_.number = salvo.number;
    current_.ticks = readLe32(b + 1);
    // Starts at the cursor, the moment the previous salvo ended, and not at nowUs_, so chained
    // salvos leave no gap however rarely the caller polls.
    current_.startUs = cursorUs_;
    // A heat-up salvo only lets ticks pass: its axis counts are not read, it ignores the ramp
    // flag, and byte 25, the start code of a ramped salvo, is the heat.
    if (b[0] & kSalvoHeatUp) {
        current_.heatUp = true;
        heatOn_ = true;
        heatByte_ = b[25];
        current_.timing = SalvoTiming::plain(current_.ticks, frequencyCode());
    } else {
        current_.timing = (b[0] & kSalvoRamp)
                              ? SalvoTiming::ramped(current_.ticks, b[25], b[26], readLe32(b + 27),
                                                    frequencyCode(), rampIndex())
                              : SalvoTiming::plain(current_.ticks, frequencyCode());
        current_.base = position_;
        for (int axis = 0; axis < kAxes; ++axis) {
            current_.sign[axis] = (b[0] & (1 << axis)) ? 1 : -1;
            // The field holds twice the steps to move: 640 moves the axis 320 steps, and an odd
            // value loses its half step.
            current_.count[axis] = readLe32(b + 5 + 4 * axis) / 2;
        }
        motorsOn_ = true;
    }
    current_.durationUs = current_.timing.duration() * 1e6;
    return true;
}

void VirtualBoard::runProgramUntil(double targetUs)
{
    // Playing goes from cursorUs_ to the target and may span several salvos in one call. An
    // earlier target is raised to the cursor, since motion can't be taken back.
    targetUs = std::max(targetUs, cursorUs_);
    while (program_ == ProgramState::Running) {
        if (!current_.active) {
            if (!startNextSalvo()) {
                // The program stays Running with nothing to do. The cursor still moves to the
                // target below, so a salvo that arrives late starts at its arrival: if the queue
                // ran dry at 3000 us and the next one comes at 5000, it starts at 5000.
                starved_ = true;
                break;
            }
            continue;
        }
        const double endUs = current_.startUs + current_.durationUs;
        if (endUs <= targetUs) {
            if (!moveTo(current_.ticks))
                break;
            cursorUs_ = endUs;
            if (!current_.heatUp)
                lastMotionUs_ = endUs;
            current_.active = false;
            continue;
        }
        const double ticks = current_.timing.ticksAt((targetUs - current_.startUs) / 1e6);
        // The small margin keeps a result such as 41.9999999999 from losing tick 42 in the floor.
        const uint32_t elapsed =
            std::min(static_cast<uint32_t>(std::floor(ticks + 1e-9)), current_.ticks);
        if (moveTo(elapsed) && !current_.heatUp)
            lastMotionUs_ = targetUs;
        break;
    }
    cursorUs_ = targetUs;
}

std::optional<std::pair<uint32_t, StopCause>> VirtualBoard::firstTrip(uint32_t from,
                                                                      uint32_t to) const
{
    std::optional<std::pair<uint32_t, StopCause>> first;
    auto consider = [&](std::optional<uint32_t> tick, StopCause cause) {
        if (!tick)
            return;
        // A switch point already passed gives tick 0, so it is moved up to from, the first tick
        // this call may stop at.
        const uint32_t at = std::max(*tick, from);
        if (at > to)
            return;
        // On a tie the limit switch wins: it is never ignored.
        if (!first || at < first->first || (at == first->first && cause == StopCause::LimitSwitch))
            first = std::make_pair(at, cause);
    };
    for (int axis = 0; axis < kAxes; ++axis) {
        const uint32_t count = current_.count[axis];
        if (count == 0)
            continue;
        const SwitchPoints &points = settings_.switches[axis];
        const int64_t base = current_.base[axis];
        if (current_.sign[axis] < 0 && !originIgnored_)
            consider(tickReaching(base - points.originAt, count, current_.ticks),
                     StopCause::OriginSwitch);
        if (current_.sign[axis] > 0)
            consider(tickReaching(points.limitAt - base, count, current_.ticks),
                     StopCause::LimitSwitch);
    }
    return first;
}

std::optional<StopCause> VirtualBoard::heldSwitch() const
{
    // A salvo without steps is not blocked, so a pause can run while a carriage stands on a
    // switch.
    const bool moving =
        std::any_of(current_.count.begin(), current_.count.end(), [](uint32_t c) { return c > 0; });
    if (!moving)
        return std::nullopt;
    bool origin = false;
    for (int axis = 0; axis < kAxes; ++axis) {
        if (position_[axis] >= settings_.switches[axis].limitAt)
            return StopCause::LimitSwitch;
        // The origin is only noted here, as a limit switch on a later axis still takes precedence.
        origin = origin || position_[axis] <= settings_.switches[axis].originAt;
    }
    if (origin && !originIgnored_)
        return StopCause::OriginSwitch;
    return std::nullopt;
}

bool VirtualBoard::moveTo(uint32_t elapsed)
{
    if (current_.heatUp) {
        current_.elapsed = elapsed;
        return true;
    }
    std::optional<std::pair<uint32_t, StopCause>> trip;
    if (switchesEnabled()) {
        // A switch is a level: a carriage standing on one holds its loop open and the board
        // refuses any motion, whatever its direction, until the loop closes (or, for the origin
        // loop, until origin switches are ignored).
        if (const std::optional<StopCause> held = heldSwitch())
            trip = std::make_pair(current_.elapsed, *held);
        else
            trip = firstTrip(current_.elapsed, elapsed);
    }
    const uint32_t reached = trip ? trip->first : elapsed;
    current_.elapsed = reached;
    for (int axis = 0; axis < kAxes; ++axis) {
        // Worked out from the salvo's starting position and not added to the last one, so the
        // rounding of separate polls can't build up.
        const int64_t moved = stepsAfter(current_.count[axis], reached, current_.ticks);
        position_[axis] = static_cast<int32_t>(current_.base[axis] + current_.sign[axis] * moved);
    }
    if (!trip)
        return true;
    // The trip may lie well before the time being played to, and the motors-off delay counts from
    // the trip itself.
    lastMotionUs_ = current_.startUs + current_.timing.secondsAt(reached) * 1e6;
    const bool origin = trip->second == StopCause::OriginSwitch;
    halt(trip->second, kFlagFinished | (origin ? kFlagOriginSwitch : kFlagLimitSwitch));
    return false;
}

// Stops the running program where it stands: the salvo number, its elapsed ticks and the
// position stay as they are until the program is cleared.
void VirtualBoard::halt(StopCause cause, uint8_t flags)
{
    program_ = ProgramState::Stopped;
    stopCause_ = cause;
    endFlags_ = flags;
    starved_ = false;
}

void VirtualBoard::updateMotorsOff()
{
    const uint8_t delay = memories_[activeMemory_].header[kHeaderMotorsOffDelay];
    // A heat-up salvo or an empty queue counts as standing still, so the motors can go off in the
    // middle of a program. A delay byte of 0 keeps them on; the built-in table's 1 allows one
    // second of board time.
    const bool moving = program_ == ProgramState::Running && current_.active && !current_.heatUp;
    if (motorsOn_ && !moving && delay != 0 && nowUs_ - lastMotionUs_ >= delay * 1e6)
        motorsOn_ = false;
}

// ---- exchanges ----

void VirtualBoard::pollControlFile()
{
    const std::optional<ControlOrders> orders = takeControlFile(settings_.controlFile);
    if (!orders)
        return;
    if (orders->connected)
        connected_ = *orders->connected;
    if (orders->latencyUs)
        setLatency(*orders->latencyUs);
    if (orders->failNext)
        failNext(0, *orders->failNext, orders->failStatus);
}

int32_t VirtualBoard::send(uint8_t *buffer)
{
    // Time is charged before the order is looked at, so even a failed or absent call lets the
    // program run on. The buffer, when given, must hold kBufferSize bytes.
    pollControlFile();
    if (clockMode_ == ClockMode::PerCall)
        nowUs_ += static_cast<double>(perCallUs_);
    if (settings_.latencyUs > 0) {
        if (clockMode_ == ClockMode::RealTime)
            std::this_thread::sleep_for(std::chrono::microseconds(settings_.latencyUs));
        else
            nowUs_ += static_cast<double>(settings_.latencyUs);
    }
    sync();
    if (!buffer) {
        appendLog(nullptr, kStatusSendError);
        return kStatusSendError;
    }
    // Counts down the calls that still get through: after failAfter(2) two calls are served and
    // the third finds the board gone. A null buffer uses up none.
    if (failAfter_ == 0) {
        connected_ = false;
        failAfter_ = -1;
    } else if (failAfter_ > 0) {
        --failAfter_;
    }
    Buffer sent{};
    std::memcpy(sent.data(), buffer, sent.size());
    int32_t status = kStatusAbsent;
    if (connected_) {
        auto rule = std::find_if(failRules_.begin(), failRules_.end(), [&](const FailRule &r) {
            return r.count > 0 && (r.letter == 0 || r.letter == static_cast<char>(buffer[1]));
        });
        if (rule != failRules_.end()) {
            --rule->count;
            // A failed order never gets to handle, so neither the program nor the caller's buffer
            // is changed by it.
            status = rule->status;
        } else {
            status = handle(buffer);
        }
    }
    appendLog(sent.data(), status);
    return status;
}

void VirtualBoard::appendLog(const uint8_t *buffer, int32_t status)
{
    LogEntry entry;
    if (buffer) {
        entry.letter = static_cast<char>(buffer[1]);
        entry.arg1 = buffer[2];
        entry.arg2 = buffer[3];
    }
    entry.status = status;
    entry.timeUs = nowUs_;
    if (log_.size() >= kLogLimit)
        log_.pop_front();
    log_.push_back(entry);
    if (!settings_.traceFile.empty())
        appendTraceLine(settings_.traceFile, traceLine(entry));
}

std::string VirtualBoard::traceLine(const LogEntry &entry) const
{
    // Indexed by the value of ProgramState, so the order must match the enum.
    static const char *const programs[] = {"idle", "loading", "running", "ended", "stopped"};
    char line[160];
    std::snprintf(line, sizeof line, "%c %u %u status=%d heat=%d program=%s queued=%zu running=%u",
                  entry.letter ? entry.letter : '?', unsigned(entry.arg1), unsigned(entry.arg2),
                  int(entry.status), heatOn_ ? 1 : 0, programs[static_cast<int>(program_)],
                  queue_.size(), unsigned(reportedNumber_));
    return line;
}

uint8_t VirtualBoard::loopBits() const
{
    bool originOpen = false;
    bool limitOpen = false;
    for (int axis = 0; axis < kAxes; ++axis) {
        originOpen = originOpen || position_[axis] <= settings_.switches[axis].originAt;
        limitOpen = limitOpen || position_[axis] >= settings_.switches[axis].limitAt;
    }
    // A forced loop changes the reported bit alone; motion is stopped by the positions that
    // heldSwitch and firstTrip compare.
    auto apply = [](LoopForce force, bool automatic) {
        return force == LoopForce::Auto ? automatic : force == LoopForce::Open;
    };
    uint8_t bits = 0;
    if (!heatSwitchPc_)
        bits |= kLoopManual;
    if (apply(loopForce_[0], originOpen))
        bits |= kLoopOriginOpen;
    if (apply(loopForce_[1], limitOpen))
        bits |= kLoopLimitOpen;
    if (!heatSwitchOn_)
        bits |= kLoopHeatOff;
    return bits;
}

// Counted as a real board counts them: NBRt - 1 at the salvo's first tick, 0 at its last.
uint32_t VirtualBoard::ticksLeft() const
{
    if (!current_.active || current_.elapsed >= current_.ticks)
        return 0;
    return current_.ticks - 1 - current_.elapsed;
}

// The wire is heated only when the board drives it and the machine's heat switch lets it.
bool VirtualBoard::wireHeated() const
{
    return heatOn_ && heatByte_ > 0 && heatSwitchOn_ && heatSwitchPc_;
}

void VirtualBoard::writeReport(uint8_t *buffer) const
{
    buffer[4] = static_cast<uint8_t>(reportedNumber_);
    buffer[5] = static_cast<uint8_t>(reportedNumber_ >> 8);
    buffer[6] = static_cast<uint8_t>(reportedNumber_ >> 16);
    buffer[7] = wireHeated() ? 0x10 : 0;
    buffer[8] = loopBits();
    buffer[12] = endFlags_;
    writeLe32(buffer + 13, ticksLeft());
}

int32_t VirtualBoard::handle(uint8_t *buffer)
{
    const char letter = static_cast<char>(buffer[1]);
    const uint8_t p1 = buffer[2];
    const uint8_t p2 = buffer[3];
    // The reply is built apart and copied at the end. The returns with kStatusIncoherent come
    // before any change of state, so such an order leaves both the board and the caller's buffer
    // as they were.
    std::array<uint8_t, kBufferSize> reply{};
    reply[1] = buffer[1];
    bool report = false;
    switch (letter) {
    case 'B':
        // 0 clears the program, 1 clears it and opens loading, 128 starts what was loaded. A start
        // outside loading is acknowledged but does nothing.
        if (p1 == 0) {
            clearProgram();
        } else if (p1 == 1) {
            clearProgram();
            program_ = ProgramState::Loading;
        } else if (p1 == 128) {
            if (program_ == ProgramState::Loading) {
                program_ = ProgramState::Running;
                endFlags_ = 0;
                cursorUs_ = nowUs_;
                runProgramUntil(nowUs_);
            }
        } else {
            return kStatusIncoherent;
        }
        reply[2] = 1;
        report = true;
        break;
    case 'D': {
        // The capacity limits waiting salvos and leaves out the running one. A refusal still
        // returns kStatusOk with reply byte 2 at 0, and takes no number, so the next accepted
        // salvo gets that same number.
        bool accepted = (program_ == ProgramState::Loading || program_ == ProgramState::Running) &&
                        queue_.size() < static_cast<size_t>(settings_.capacity);
        if (accepted) {
            auto refusal = std::find_if(refusals_.begin(), refusals_.end(), [&](const auto &r) {
                return r.first == nextNumber_ && r.second > 0;
            });
            if (refusal != refusals_.end()) {
                --refusal->second;
                accepted = false;
            }
        }
        if (accepted) {
            Salvo salvo;
            salvo.number = nextNumber_++;
            std::memcpy(salvo.bytes.data(), buffer + 2, salvo.bytes.size());
            queue_.push_back(salvo);
            // Lets a starved program take the new salvo at once, which also frees its place in the
            // queue; during loading it does nothing.
            runProgramUntil(nowUs_);
        }
        reply[2] = accepted ? 1 : 0;
        report = true;
        break;
    }
    case 'I':
        report = true;
        break;
    case 'S':
        // A delayed stop is ignored, not queued: a running program runs on and the reply shows 0,
        // until the caller asks again with the count used up.
        if (delayAckS_ > 0) {
            --delayAckS_;
            reply[2] = program_ == ProgramState::Running ? 0 : kFlagFinished;
        } else {
            if (program_ == ProgramState::Running)
                halt(StopCause::Command, kFlagFinished | kFlagStopCommand);
            reply[2] = kFlagFinished;
        }
        report = true;
        break;
    case 'M':
        if (program_ == ProgramState::Running)
            halt(StopCause::MotorsOff, kFlagFinished);
        motorsOn_ = false;
        report = true;
        break;
    case 'O':
        if (p1 > 1)
            return kStatusIncoherent;
        originIgnored_ = p1 == 1;
        reply[2] = switchesEnabled() ? 0x02 : 0;
        break;
    case 'P':
        if (p1 > 1)
            return kStatusIncoherent;
        // A delayed order is dropped and the reply shows the heat as it still is.
        if (delayAckP_ > 0) {
            --delayAckP_;
        } else {
            heatOn_ = p1 == 1;
            heatByte_ = heatOn_ ? p2 : 0;
        }
        reply[2] = heatOn_ ? 1 : 0;
        reply[4] = heatByte_;
        break;
    case 'T': {
        if (p2 >= kMemories)
            return kStatusIncoherent;
        BoardMemory &memory = memories_[p2];
        std::array<uint8_t, kBlockSize> *block = nullptr;
        // 1 selects the active memory, 3 reads a header, 4, 6 and 8 write the header, speeds and
        // origins, and 7 is acknowledged without effect. Selecting does not write the file, and a
        // running salvo keeps the timing it started with.
        if (p1 == 1) {
            activeMemory_ = p2;
        } else if (p1 == 3) {
            std::memcpy(reply.data() + 4, memory.header.data(), kBlockSize);
        } else if (p1 == 4) {
            block = &memory.header;
        } else if (p1 == 6) {
            block = &memory.speeds;
        } else if (p1 == 8) {
            block = &memory.origins;
        } else if (p1 != 7) {
            return kStatusIncoherent;
        }
        if (block) {
            std::memcpy(block->data(), buffer + 4, kBlockSize);
            persistMemories();
        }
        reply[2] = p1;
        reply[3] = p2;
        break;
    }
    default:
        return kStatusIncoherent;
    }
    if (report)
        writeReport(reply.data());
    std::memcpy(buffer, reply.data(), kBufferSize);
    return kStatusOk;
}

void VirtualBoard::persistMemories()
{
    // Without a file name the memories are held in this object alone. The result of a write is
    // kept for state() and does not fail the order.
    if (memoryFile_.empty())
        return;
    memoryFileError_ = writeMemoryFile(memoryFile_, memories_);
}

// ---- control ----

void VirtualBoard::failNext(char letter, int count, int32_t status)
{
    if (count > 0)
        failRules_.push_back({letter, count, status});
}

void VirtualBoard::failAfter(int calls)
{
    failAfter_ = calls < 0 ? -1 : calls;
}

void VirtualBoard::setCapacity(size_t capacity)
{
    // Salvos already waiting stay queued even if the new capacity is lower; new ones are refused
    // until enough have left.
    settings_.capacity = static_cast<int32_t>(std::clamp<size_t>(capacity, 1, 1000000));
}

void VirtualBoard::refuseSalvo(uint32_t number, int times)
{
    // The number isn't used up by a refusal, so refusing salvo 5 twice lets its third attempt
    // through.
    if (times > 0)
        refusals_.emplace_back(number, times);
}

void VirtualBoard::delayAck(char letter, int count)
{
    if (letter == 'P')
        delayAckP_ = std::max(0, count);
    else if (letter == 'S')
        delayAckS_ = std::max(0, count);
}

void VirtualBoard::pressMachineStop()
{
    // The program is first played up to this moment, so it stops where the machine stands now and
    // not where the last call left it.
    sync();
    heatOn_ = false;
    heatByte_ = 0;
    if (program_ == ProgramState::Running) {
        if (current_.active && !current_.heatUp)
            lastMotionUs_ = nowUs_;
        halt(StopCause::MachineStop, kFlagFinished | kFlagMachineStop);
    }
}

void VirtualBoard::setHeatSwitch(bool on, bool pc)
{
    heatSwitchOn_ = on;
    heatSwitchPc_ = pc;
}

void VirtualBoard::configureSwitch(int axis, int32_t originAt, int32_t limitAt)
{
    if (axis >= 1 && axis <= kAxes)
        settings_.switches[axis - 1] = {originAt, limitAt};
}

void VirtualBoard::forceLoop(Loop loop, LoopForce force)
{
    loopForce_[loop == Loop::Origin ? 0 : 1] = force;
}

BoardState VirtualBoard::state()
{
    // Reading the state also advances it, so the snapshot is that of the present moment.
    sync();
    BoardState s;
    s.connected = connected_;
    s.version = settings_.version;
    s.position = position_;
    s.motorsOn = motorsOn_;
    s.heatOn = heatOn_;
    s.heatByte = heatByte_;
    s.heatSwitchOn = heatSwitchOn_;
    s.heatSwitchPc = heatSwitchPc_;
    s.activeMemory = activeMemory_;
    s.program = program_;
    s.stopCause = stopCause_;
    s.runningNumber = reportedNumber_;
    s.loadedCount = nextNumber_ - 1;
    s.ticksLeft = ticksLeft();
    s.queued = queue_.size();
    s.capacity = static_cast<size_t>(settings_.capacity);
    s.endFlags = endFlags_;
    s.loops = loopBits();
    s.originIgnored = originIgnored_;
    s.starved = starved_ && program_ == ProgramState::Running;
    s.boardTimeUs = nowUs_;
    s.memoryFileError = memoryFileError_;
    return s;
}

} // namespace vexlor_sim
