#pragma once
// The virtual motion board: a simulated board behind the three entries of the board library.
//
// One exchange is one call of send() on a 65-byte buffer: byte 0 is 0, byte 1 the command letter,
// bytes 2 and 3 its arguments, data after. The reply replaces the buffer. Result 1 = success,
// anything else a library status code (-200 board absent, -204 incoherent command) and then the
// buffer is left as the caller sent it.
//
// Program states (byte 12 = end flags of the status report):
//
//   Idle --B 1--> Loading --B 128--> Running --end salvo--> Ended   (0x82)
//     ^                                 |  \--S----------> Stopped (0x06, cause Command)
//     |                                 |  \--switch-----> Stopped (0x12 origin / 0x22 limit)
//     |                                 |  \--STOP button> Stopped (0x42, heat cut)
//     +------------- B 0 from any state +  \--M----------> Stopped (0x02, motors off)
//
// Time: the board clock is in microseconds. Salvos are advanced analytically: a salvo of N ticks
// started at t0 has run floor(ticks(t - t0)) ticks at t, and each axis has moved
// sign * floor(count * elapsed / N) steps from where the salvo began.
//
// Positions are motor steps per axis (X1, Y1, X2, Y2), 0 at power-on; the origin switches lie on
// the negative side, the limit switches on the positive side. A switch is a level: while an axis
// stands at or beyond a trip point its loop is open and any motion salvo halts at once (origin
// loop: unless origin switches are ignored, "O" 1).
//
// Report: ticks left = NBRt - 1 - elapsed (NBRt - 1 at the first tick, 0 at the last); the
// heated bit (byte 7, 0x10) = heat on with a byte above 0, and the machine's heat switch ON
// and on PC.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "virtual_board/include/salvo_timing.h"

namespace vexlor_sim {

constexpr int kBufferSize = 65;
constexpr int kAxes = 4;
constexpr int kMemories = 3;
// Bytes 4..33 of the "T" 4, 6 and 8 commands, kept as sent.
constexpr int kBlockSize = 30;

// Library status codes.
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusAbsent = -200;
constexpr int32_t kStatusSendError = -202;
constexpr int32_t kStatusIncoherent = -204;

// End flags (byte 12 of the status report).
constexpr uint8_t kFlagFinished = 0x02;
constexpr uint8_t kFlagStopCommand = 0x04;
constexpr uint8_t kFlagOriginSwitch = 0x10;
constexpr uint8_t kFlagLimitSwitch = 0x20;
constexpr uint8_t kFlagMachineStop = 0x40;
constexpr uint8_t kFlagProgramEnd = 0x80;

// Switch loops and heat switch (byte 8 of the status report).
constexpr uint8_t kLoopManual = 0x01;
constexpr uint8_t kLoopOriginOpen = 0x02;
constexpr uint8_t kLoopLimitOpen = 0x04;
constexpr uint8_t kLoopHeatOff = 0x08;

enum class ProgramState
{
    Idle,
    Loading,
    Running,
    Ended,
    Stopped
};
enum class StopCause
{
    None,
    Command,
    OriginSwitch,
    LimitSwitch,
    MachineStop,
    MotorsOff
};
enum class ClockMode
{
    Manual,
    PerCall,
    RealTime
};
enum class LoopForce
{
    Auto,
    Open,
    Closed
};
enum class Loop
{
    Origin,
    Limit
};

// One board memory: the three blocks exactly as the "T" write commands delivered them.
struct BoardMemory
{
    std::array<uint8_t, kBlockSize> header{};
    std::array<uint8_t, kBlockSize> speeds{};
    std::array<uint8_t, kBlockSize> origins{};
    bool operator==(const BoardMemory &) const = default;
};

// Trip points of one axis, in steps.
struct SwitchPoints
{
    int32_t originAt = 0;
    int32_t limitAt = 0;
    bool operator==(const SwitchPoints &) const = default;
};

// What the board starts with; the library reads it from its settings file.
struct BoardSettings
{
    int32_t version = 16;
    bool connected = true;
    double clockScale = 1.0;
    int32_t capacity = 64;
    std::array<SwitchPoints, kAxes> switches = defaultSwitches();
    bool heatSwitchOn = true;
    bool heatSwitchPc = true;
    int64_t latencyUs = 0;
    // File to which every call appends one line with the state it left (empty: none), so that
    // the board's state can be read after the program that drove it has ended.
    std::string traceFile;
    // File read before every call while the program runs (empty: none): when it exists, its
    // orders are carried out once and it is removed (see ControlOrders).
    std::string controlFile;

    // The wire stands 100 mm from the origin switches at 320 steps per mm (the built-in table),
    // 102 mm from X2's; the limit switches lie 1000 mm (X) and 520 mm (Y) beyond the origin
    // switches.
    static std::array<SwitchPoints, kAxes> defaultSwitches();
};

struct LogEntry
{
    char letter = 0;
    uint8_t arg1 = 0; // byte 2
    uint8_t arg2 = 0; // byte 3
    int32_t status = 0;
    double timeUs = 0; // board time when the call was handled
};

struct BoardState
{
    bool connected = true;
    int32_t version = 16;
    std::array<int32_t, kAxes> position{};
    bool motorsOn = false;
    bool heatOn = false;
    uint8_t heatByte = 0;
    bool heatSwitchOn = true;
    bool heatSwitchPc = true;
    int activeMemory = 0;
    ProgramState program = ProgramState::Idle;
    StopCause stopCause = StopCause::None;
    uint32_t runningNumber = 0; // salvo reported in bytes 4..6
    uint32_t loadedCount = 0;   // salvos accepted since B 1
    uint32_t ticksLeft = 0;
    size_t queued = 0; // salvos waiting, the running one not counted
    size_t capacity = 64;
    uint8_t endFlags = kFlagFinished;
    uint8_t loops = 0;
    bool originIgnored = false;
    bool starved = false;
    double boardTimeUs = 0;
    std::string memoryFileError; // last failure to persist the memories, empty when none
};

class VirtualBoard
{
public:
    // A board with the given settings; memoryFile empty = memories live in RAM only. The clock
    // starts in manual mode.
    explicit VirtualBoard(BoardSettings settings = {}, std::string memoryFile = {});

    // A board set up like the library's: settings file and memory file in the user's folders
    // (XDG_CONFIG_HOME / XDG_DATA_HOME, else under HOME), real-time clock at the configured scale.
    static VirtualBoard fromUserFolders();

    // The three entries.
    int32_t version() const { return settings_.version; }
    int32_t isConnected() const { return connected_ ? 1 : 0; }
    int32_t send(uint8_t *buffer);
    // Carries out the orders of the control file, if there is one now (send() does it first).
    void pollControlFile();

    // Control: power and presence.
    void reset(); // as freshly built: settings and memory file read again
    void powerCycle();
    void setConnected(bool connected) { connected_ = connected; }
    void setVersion(int32_t version) { settings_.version = version; }

    // Control: clock.
    void useManualClock();
    void advance(int64_t microseconds);
    void usePerCallClock(int64_t microsecondsPerCall);
    void useRealTimeClock(double scale);
    ClockMode clockMode() const { return clockMode_; }

    // Control: faults. letter 0 matches every command.
    void failNext(char letter, int count, int32_t status);
    void failAfter(int calls);
    void setCapacity(size_t capacity);
    void refuseSalvo(uint32_t number, int times);
    void delayAck(char letter, int count);
    void setLatency(int64_t microseconds) { settings_.latencyUs = microseconds; }

    // Control: machine.
    void pressMachineStop();
    void setHeatSwitch(bool on, bool pc);
    void configureSwitch(int axis, int32_t originAt, int32_t limitAt); // axis 1..4
    void forceLoop(Loop loop, LoopForce force);

    BoardState state();
    const BoardMemory &memory(int index) const { return memories_.at(index); }
    const std::deque<LogEntry> &log() const { return log_; }
    void clearLog() { log_.clear(); }

    // The log keeps the most recent calls only, so that a board polled for hours stays small.
    static constexpr size_t kLogLimit = 1u << 20;

private:
    struct Salvo
    {
        uint32_t number = 0;
        std::array<uint8_t, 31> bytes{};
    };
    struct Running
    {
        bool active = false;
        bool heatUp = false;
        uint32_t number = 0;
        uint32_t ticks = 0;
        uint32_t elapsed = 0;
        double startUs = 0;
        double durationUs = 0;
        SalvoTiming timing;
        std::array<int32_t, kAxes> base{};
        std::array<int, kAxes> sign{};
        std::array<uint32_t, kAxes> count{};
    };

    void initialise();
    void clearRam();
    double clockNow();
    void sync();
    void runProgramUntil(double targetUs);
    bool startNextSalvo();
    bool moveTo(uint32_t elapsed);
    std::optional<std::pair<uint32_t, StopCause>> firstTrip(uint32_t from, uint32_t to) const;
    std::optional<StopCause> heldSwitch() const;
    void halt(StopCause cause, uint8_t flags);
    uint32_t ticksLeft() const;
    bool wireHeated() const;
    void clearProgram();
    void updateMotorsOff();

    int32_t handle(uint8_t *buffer);
    void writeReport(uint8_t *buffer) const;
    uint8_t loopBits() const;
    int frequencyCode() const;
    int rampIndex() const;
    bool switchesEnabled() const;
    void persistMemories();
    void appendLog(const uint8_t *buffer, int32_t status);
    std::string traceLine(const LogEntry &entry) const;

    BoardSettings settings_;
    BoardSettings initialSettings_;
    bool userFolders_ = false;
    std::string memoryFile_;
    std::string memoryFileError_;
    bool connected_ = true;
    std::array<BoardMemory, kMemories> memories_{};
    int activeMemory_ = 0;

    ProgramState program_ = ProgramState::Idle;
    StopCause stopCause_ = StopCause::None;
    std::deque<Salvo> queue_;
    uint32_t nextNumber_ = 1;
    uint32_t reportedNumber_ = 0;
    uint8_t endFlags_ = kFlagFinished;
    Running current_;
    double cursorUs_ = 0; // the program is simulated up to this board time
    bool starved_ = false;

    std::array<int32_t, kAxes> position_{};
    bool motorsOn_ = false;
    double lastMotionUs_ = 0;
    bool originIgnored_ = false;
    bool heatOn_ = false;
    uint8_t heatByte_ = 0;
    bool heatSwitchOn_ = true;
    bool heatSwitchPc_ = true;
    std::array<LoopForce, 2> loopForce_{LoopForce::Auto, LoopForce::Auto};

    ClockMode clockMode_ = ClockMode::Manual;
    double nowUs_ = 0;
    int64_t perCallUs_ = 0;
    double realScale_ = 1.0;
    double realBaseUs_ = 0;     // board time at the last real-time rebase
    int64_t realBaseNanos_ = 0; // steady clock at that moment

    struct FailRule
    {
        char letter = 0;
        int count = 0;
        int32_t status = 0;
    };
    std::vector<FailRule> failRules_;
    int failAfter_ = -1; // calls left before the board is unplugged, -1 = not armed
    std::vector<std::pair<uint32_t, int>> refusals_;
    int delayAckP_ = 0;
    int delayAckS_ = 0;

    std::deque<LogEntry> log_;
};

// The board image of the built-in table "(Defaut)", held by memory 0 of a new board.
BoardMemory defaultTableImage();
// Memory 1 and 2 of a new board: a name of 8 blanks, every other byte 0.
BoardMemory emptyMemory();

// Files of the library. Paths are empty when no user folder can be found.
std::string settingsFilePath();
std::string memoryFilePath();
// Reads a settings file; a missing file, an unreadable line or a value out of range keeps the
// defaults for what it concerns.
BoardSettings readSettingsFile(const std::string &path);
// Reads the memories from their file; nullopt when the file is missing or not a memory file.
std::optional<std::array<BoardMemory, kMemories>> readMemoryFile(const std::string &path);
// Writes the memories through a temporary file renamed over the old one; returns an error text,
// empty on success.
std::string writeMemoryFile(const std::string &path, const std::array<BoardMemory, kMemories> &m);
// Orders given to a running board from outside, through its control file, one "key=value" a
// line: fail_next=N (the next N calls fail, whatever their command), fail_status=S (their status,
// -202 unless given), connected=0 or 1 (unplugged or plugged back), latency_us=T (each call takes
// T microseconds more from now on, as in the settings file). Unknown keys and unreadable values
// are ignored.
struct ControlOrders
{
    std::optional<int> failNext;
    int32_t failStatus = kStatusSendError;
    std::optional<bool> connected;
    std::optional<int64_t> latencyUs;
};
// Reads the control file and removes it; nullopt when there is none.
std::optional<ControlOrders> takeControlFile(const std::string &path);

// Appends one line to the trace file (opened and closed at each call: the process may end at any
// moment); a failure is ignored, the board goes on.
void appendTraceLine(const std::string &path, const std::string &line);

} // namespace vexlor_sim
