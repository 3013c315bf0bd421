// The board's own files: an optional settings file for manual runs and the memory file that keeps
// the three table memories across runs, like the flash memory of a real board.
//
// Settings file (VexlorSim/board.ini in the user's config folder), one "key=value" a line; lines
// starting with ";", "#" or "[" are skipped, unknown keys and unreadable values are ignored:
//
//   version=16            value of the version entry
//   connected=1           board present at start (1/0)
//   clock_scale=1         board seconds per real second
//   queue_capacity=64     salvos the board queues (1..1,000,000)
//   latency_us=0          extra time each exchange takes (0..10,000,000)
//   heat_switch_on=1      machine heat switch ON (1) or OFF (0)
//   heat_switch_pc=1      machine heat switch PC (1) or MANU (0)
//   origin_x1=-32000      origin switch trip point of X1 in steps; also y1, x2, y2
//   limit_x1=288000       limit switch trip point of X1 in steps; also y1, x2, y2
//   trace_file=/path      every call appends a line: letter, bytes 2 and 3, status, then the
//                         state left: heat (0/1), program, salvos queued, salvo running
//   control_file=/path    read before every call when it exists, then removed: orders for the
//                         running board (ControlOrders: fail_next, fail_status, connected,
//                         latency_us)
//
// Memory file (VexlorSim/memories.bin in the user's data folder), 275 bytes: "VXSM", format 1,
// then for memories 0, 1, 2 the header, speed block and origin block, 30 bytes each.
#include "virtual_board/include/virtual_board.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace vexlor_sim {
namespace {

constexpr char kMagic[4] = {'V', 'X', 'S', 'M'};
constexpr uint8_t kFormat = 1;
constexpr size_t kMemoryFileSize = 4 + 1 + kMemories * 3 * kBlockSize;

// XDG folder if set to an absolute path, else HOME followed by the fallback, else empty.
std::string userFolder(const char *variable, const char *fallback)
{
    const char *value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + fallback;
    return {};
}

std::string trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

template <typename T> bool parseNumber(const std::string &text, T &out)
{
    T value{};
    const char *begin = text.data();
    const char *end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return false;
    out = value;
    return true;
}

bool parseFlag(const std::string &text, bool &out)
{
    if (text == "1" || text == "true" || text == "yes" || text == "on") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "no" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

void applySetting(BoardSettings &s, const std::string &key, const std::string &value)
{
    int64_t integer = 0;
    double real = 0;
    bool flag = false;
    if (key == "version" && parseNumber(value, integer) && integer >= INT32_MIN &&
        integer <= INT32_MAX) {
        s.version = static_cast<int32_t>(integer);
    } else if (key == "connected" && parseFlag(value, flag)) {
        s.connected = flag;
    } else if (key == "clock_scale" && parseNumber(value, real) && std::isfinite(real) &&
               real > 0 && real <= 1e6) {
        s.clockScale = real;
    } else if (key == "queue_capacity" && parseNumber(value, integer) && integer >= 1 &&
               integer <= 1000000) {
        s.capacity = static_cast<int32_t>(integer);
    } else if (key == "latency_us" && parseNumber(value, integer) && integer >= 0 &&
               integer <= 10000000) {
        s.latencyUs = integer;
    } else if (key == "heat_switch_on" && parseFlag(value, flag)) {
        s.heatSwitchOn = flag;
    } else if (key == "heat_switch_pc" && parseFlag(value, flag)) {
        s.heatSwitchPc = flag;
    } else if (key == "trace_file" && !value.empty() && value[0] == '/') {
        s.traceFile = value;
    } else if (key == "control_file" && !value.empty() && value[0] == '/') {
        s.controlFile = value;
    } else {
        static const char *const axes[kAxes] = {"x1", "y1", "x2", "y2"};
        for (int axis = 0; axis < kAxes; ++axis) {
            const bool origin = key == std::string("origin_") + axes[axis];
            const bool limit = key == std::string("limit_") + axes[axis];
            if ((origin || limit) && parseNumber(value, integer) && integer >= INT32_MIN &&
                integer <= INT32_MAX) {
                (origin ? s.switches[axis].originAt : s.switches[axis].limitAt) =
                    static_cast<int32_t>(integer);
            }
        }
    }
}

} // namespace

std::string settingsFilePath()
{
    const std::string folder = userFolder("XDG_CONFIG_HOME", "/.config");
    return folder.empty() ? folder : folder + "/VexlorSim/board.ini";
}

std::string memoryFilePath()
{
    const std::string folder = userFolder("XDG_DATA_HOME", "/.local/share");
    return folder.empty() ? folder : folder + "/VexlorSim/memories.bin";
}

// Calls `apply(key, value)` for each "key=value" line of a stream (keys in lower case); blank
// lines and lines starting with ";", "#" or "[" are skipped.
template <typename Apply> void readKeyValues(std::istream &in, Apply apply)
{
    std::string line;
    while (in && std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[')
            continue;
        const auto equal = line.find('=');
        if (equal == std::string::npos)
            continue;
        std::string key = trim(line.substr(0, equal));
        for (char &c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        apply(key, trim(line.substr(equal + 1)));
    }
}

BoardSettings readSettingsFile(const std::string &path)
{
    BoardSettings settings;
    if (path.empty())
        return settings;
    std::ifstream in(path, std::ios::binary);
    readKeyValues(in, [&](const std::string &key, const std::string &value) {
        applySetting(settings, key, value);
    });
    return settings;
}

std::optional<ControlOrders> takeControlFile(const std::string &path)
{
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    ControlOrders orders;
    readKeyValues(in, [&](const std::string &key, const std::string &value) {
        int64_t integer = 0;
        bool flag = false;
        if (key == "fail_next" && parseNumber(value, integer) && integer >= 0 &&
            integer <= 100000000) {
            orders.failNext = static_cast<int>(integer);
        } else if (key == "fail_status" && parseNumber(value, integer) && integer != kStatusOk &&
                   integer >= INT32_MIN && integer <= INT32_MAX) {
            orders.failStatus = static_cast<int32_t>(integer);
        } else if (key == "connected" && parseFlag(value, flag)) {
            orders.connected = flag;
        } else if (key == "latency_us" && parseNumber(value, integer) && integer >= 0 &&
                   integer <= 10000000) {
            orders.latencyUs = integer;
        }
    });
    in.close();
    ::unlink(path.c_str());
    return orders;
}

std::optional<std::array<BoardMemory, kMemories>> readMemoryFile(const std::string &path)
{
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() != kMemoryFileSize || std::memcmp(data.data(), kMagic, 4) != 0 ||
        static_cast<uint8_t>(data[4]) != kFormat)
        return std::nullopt;
    std::array<BoardMemory, kMemories> memories;
    const char *p = data.data() + 5;
    for (auto &m : memories) {
        for (auto *block : {&m.header, &m.speeds, &m.origins}) {
            std::memcpy(block->data(), p, kBlockSize);
            p += kBlockSize;
        }
    }
    return memories;
}

std::string writeMemoryFile(const std::string &path, const std::array<BoardMemory, kMemories> &m)
{
    if (path.empty())
        return "no folder for the memory file";
    std::string data(kMagic, 4);
    data.push_back(static_cast<char>(kFormat));
    for (const auto &memory : m) {
        for (const auto *block : {&memory.header, &memory.speeds, &memory.origins})
            data.append(reinterpret_cast<const char *>(block->data()), kBlockSize);
    }

    std::error_code ec;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return "cannot create " + temp + ": " + std::strerror(errno);
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == data.size() && ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = ok ? errno : saved;
        ::unlink(temp.c_str());
        return "cannot write " + path + ": " + std::strerror(error);
    }
    return {};
}

void appendTraceLine(const std::string &path, const std::string &line)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

} // namespace vexlor_sim
