// The board's own files: memories kept across runs, the optional settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_home.h"
#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;
namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders and replaces an existing file. The stream is a temporary,
// closed at the end of its statement, so the text is on disk before a board reads it. Binary mode
// keeps line ends such as "\r\n" exactly as given.
void writeText(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(BoardFiles, PathsFollowTheUserFolders)
{
    TempHome home;
    const fs::path root = home.path().toStdString();
    EXPECT_EQ(settingsFilePath(), (root / ".config/VexlorSim/board.ini").string());
    EXPECT_EQ(memoryFilePath(), (root / ".local/share/VexlorSim/memories.bin").string());
    // With both XDG variables unset, the paths must fall back to .local/share and .config under
    // the home folder, which gives the same two results as before.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(memoryFilePath(), (root / ".local/share/VexlorSim/memories.bin").string());
    EXPECT_EQ(settingsFilePath(), (root / ".config/VexlorSim/board.ini").string());
}

TEST(BoardFiles, MemoriesSurviveANewInstance)
{
    TempHome home;
    std::array<uint8_t, kBlockSize> header{};
    header.fill('x');
    {
        // The inner scope destroys this board before the second one is built, so what the second
        // one knows can only come from the file.
        VirtualBoard board = VirtualBoard::fromUserFolders();
        EXPECT_EQ(board.memory(0), defaultTableImage());
        ASSERT_EQ(writeBlock(board, 4, 2, header).status, 1);
        EXPECT_TRUE(board.state().memoryFileError.empty());
    }
    const fs::path folder = fs::path(memoryFilePath()).parent_path();
    int files = 0;
    // Both the name and the count are checked: an extra file fails on its name, and a missing one
    // leaves the count at 0.
    for (const auto &entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "memories.bin") << "no temporary file left behind";
        ++files;
    }
    EXPECT_EQ(files, 1);

    VirtualBoard again = VirtualBoard::fromUserFolders();
    EXPECT_EQ(again.memory(2).header, header);
    EXPECT_EQ(again.memory(0), defaultTableImage());
    EXPECT_EQ(again.memory(1), emptyMemory());
    // Cutting the power of the same instance must not lose the memories either.
    again.powerCycle();
    EXPECT_EQ(again.memory(2).header, header);
}

TEST(BoardFiles, BrokenMemoryFileGivesTheFactoryMemories)
{
    for (const std::string &content :
         {std::string("garbage"), std::string(275, '\0'), std::string()}) {
        // A new home for each content keeps the passes apart. It has to exist before
        // memoryFilePath() is called, since the path follows the user's folders.
        TempHome home;
        writeText(memoryFilePath(), content);
        VirtualBoard board = VirtualBoard::fromUserFolders();
        // A rejected file gives the same start as no file at all: the built-in table in memory 0
        // and an empty memory 2.
        EXPECT_EQ(board.memory(0), defaultTableImage());
        EXPECT_EQ(board.memory(2), emptyMemory());
    }
}

TEST(BoardFiles, AMemoryFileOfTheWrongSizeGivesTheFactoryMemories)
{
    // A file the board itself wrote, then one byte longer or shorter: a size check loosened to
    // "at least" would read the longer one.
    for (const int change : {+1, -1}) {
        SCOPED_TRACE(change);
        TempHome home;
        std::array<uint8_t, kBlockSize> header{};
        header.fill('x');
        {
            VirtualBoard board = VirtualBoard::fromUserFolders();
            ASSERT_EQ(writeBlock(board, 4, 2, header).status, 1);
        }
        const fs::path file = memoryFilePath();
        const auto size = fs::file_size(file);
        // Proves that the unmodified file loads. Without this check, the factory memories found
        // below could come from a file that was never readable, and the size change would prove
        // nothing.
        ASSERT_EQ(VirtualBoard::fromUserFolders().memory(2).header, header)
            << "the file as written";
        if (change > 0) {
            std::ofstream(file, std::ios::binary | std::ios::app) << 'x';
        } else {
            fs::resize_file(file, size - 1);
        }
        // file_size is unsigned, so adding -1 wraps round to size - 1 and the comparison holds for
        // both passes.
        ASSERT_EQ(fs::file_size(file), size + change);
        VirtualBoard board = VirtualBoard::fromUserFolders();
        EXPECT_EQ(board.memory(0), defaultTableImage());
        EXPECT_EQ(board.memory(2), emptyMemory());
    }
}

TEST(BoardFiles, UnwritableMemoryFolderIsReportedAndTheWriteStillHolds)
{
    TempHome home;
    // A plain file where the folder should be: the memories cannot be written.
    writeText(fs::path(memoryFilePath()).parent_path(), "not a folder");
    VirtualBoard board = VirtualBoard::fromUserFolders();
    // The board still answers 1 and holds the block in its own memory. The failure to save shows
    // only in memoryFileError, not in the status of the call.
    EXPECT_EQ(writeBlock(board, 4, 1, headerWithSwitches()).status, 1);
    EXPECT_EQ(board.memory(1).header, headerWithSwitches());
    EXPECT_FALSE(board.state().memoryFileError.empty());
}

TEST(BoardFiles, SettingsFile)
{
    TempHome home;
    EXPECT_EQ(readSettingsFile(settingsFilePath()).version, 16) << "missing file: defaults";

    writeText(settingsFilePath(), "[board]\r\n"
                                  "version = 15\r\n"
                                  "connected=0\n"
                                  "clock_scale=2.5\n"
                                  "queue_capacity=8\n"
                                  "latency_us=250\n"
                                  "heat_switch_on=0\n"
                                  "heat_switch_pc=0\n"
                                  "origin_x1=-10\n"
                                  "limit_y2=20\n"
                                  "; a comment\n");
    // The text mixes "\r\n" with "\n", puts spaces around one equal sign and ends with a comment
    // line; none of this may disturb the values read.
    const BoardSettings s = readSettingsFile(settingsFilePath());
    EXPECT_EQ(s.version, 15);
    EXPECT_FALSE(s.connected);
    EXPECT_DOUBLE_EQ(s.clockScale, 2.5);
    EXPECT_EQ(s.capacity, 8);
    EXPECT_EQ(s.latencyUs, 250);
    EXPECT_FALSE(s.heatSwitchOn);
    EXPECT_FALSE(s.heatSwitchPc);
    EXPECT_EQ(s.switches[0].originAt, -10);
    // Only the origin of X1 is in the file, so its limit keeps the default: the two ends of an
    // axis are set independently.
    EXPECT_EQ(s.switches[0].limitAt, BoardSettings::defaultSwitches()[0].limitAt);
    // The switches follow the axis order X1, Y1, X2, Y2, which puts Y2 at index 3.
    EXPECT_EQ(s.switches[3].limitAt, 20);

    // The same file now goes through the board's own start, to show that the settings reach the
    // running board and are not merely parsed.
    VirtualBoard board = VirtualBoard::fromUserFolders();
    EXPECT_EQ(board.version(), 15);
    EXPECT_EQ(board.isConnected(), 0);
    EXPECT_EQ(board.clockMode(), ClockMode::RealTime);
    EXPECT_EQ(board.state().capacity, 8u);
    EXPECT_EQ(board.state().loops, kLoopManual | kLoopHeatOff);
}

TEST(BoardFiles, MalformedSettingsKeepTheDefaults)
{
    TempHome home;
    writeText(settingsFilePath(), "version=abc\n"
                                  "connected=maybe\n"
                                  "clock_scale=-1\n"
                                  "clock_scale=nan\n"
                                  "queue_capacity=0\n"
                                  "queue_capacity=99999999999\n"
                                  "latency_us=-5\n"
                                  "origin_x1=12x\n"
                                  "no equal sign\n"
                                  "=3\n"
                                  "unknown=1\n"
                                  "\x01\x02\xff\n");
    // Each bad line is dropped by itself. Two keys appear twice to try two kinds of bad value: a
    // negative number and "nan" for the clock scale, zero and a number beyond 32 bits for the
    // capacity. "12x" must be refused whole, not read as 12.
    const BoardSettings s = readSettingsFile(settingsFilePath());
    // Comparing with a default-constructed object keeps the test valid if a default value changes.
    const BoardSettings defaults;
    EXPECT_EQ(s.version, defaults.version);
    EXPECT_EQ(s.connected, defaults.connected);
    EXPECT_EQ(s.clockScale, defaults.clockScale);
    EXPECT_EQ(s.capacity, defaults.capacity);
    EXPECT_EQ(s.latencyUs, defaults.latencyUs);
    EXPECT_EQ(s.switches, defaults.switches);
}

// The trace file tells what the board was left with after the program that drove it is gone:
// heat on and a loaded program, then heat off and the program cleared.
TEST(BoardFiles, TraceFileTellsTheStateLeftByEachCall)
{
    TempHome home;
    const fs::path trace = fs::path(home.path().toStdString()) / "trace.txt";
    writeText(settingsFilePath(), "trace_file=" + trace.string() + "\n");
    EXPECT_EQ(readSettingsFile(settingsFilePath()).traceFile, trace.string());
    {
        // The board lives only in this block, so the trace is read once it is gone, as it would be
        // after a program has ended.
        VirtualBoard board = VirtualBoard::fromUserFolders();
        exchange(board, 'P', 1, 90);
        exchange(board, 'B', 1);
        // The failed "S" must still leave a line, with its -202 status and a state no different
        // from that of the line before.
        board.failNext('S', 1, kStatusSendError);
        exchange(board, 'S');
        exchange(board, 'P', 0, 0);
        exchange(board, 'B', 0);
    }
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Each line holds the letter, its two arguments, the status, then the state after the call: "P
    // 1 90" already shows heat=1, and "B 0 0" already shows program=idle. Comparing the whole list
    // also proves that there is one line per call, in order.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "P 1 90 status=1 heat=1 program=idle queued=0 running=0",
                         "B 1 0 status=1 heat=1 program=loading queued=0 running=0",
                         "S 0 0 status=-202 heat=1 program=loading queued=0 running=0",
                         "P 0 0 status=1 heat=0 program=loading queued=0 running=0",
                         "B 0 0 status=1 heat=0 program=idle queued=0 running=0",
                     }));

    writeText(settingsFilePath(), "trace_file=relative/trace.txt\n");
    EXPECT_TRUE(readSettingsFile(settingsFilePath()).traceFile.empty()) << "absolute paths only";
}

// The control file tells a running board, from outside the program, to fail its next calls or to
// be unplugged and plugged back; each order is carried out once, and the file is removed.
TEST(BoardFiles, ControlFileOrdersTheRunningBoard)
{
    TempHome home;
    const fs::path control = fs::path(home.path().toStdString()) / "control.txt";
    writeText(settingsFilePath(), "control_file=" + control.string() + "\n");
    VirtualBoard board = VirtualBoard::fromUserFolders();
    EXPECT_EQ(exchange(board, 'I').status, kStatusOk) << "no control file: nothing changes";

    // No fail_status is given here, so the failures use the send error. The unknown key must not
    // stop the order beside it.
    writeText(control, "fail_next=3\nunknown=1\n");
    // The very first call fails already, so the file is read before the command is carried out.
    // Three failures are then used up, and the fourth call succeeds.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(exchange(board, 'I').status, kStatusSendError) << k;
    EXPECT_FALSE(fs::exists(control)) << "an order is carried out once";
    EXPECT_EQ(exchange(board, 'I').status, kStatusOk);

    writeText(control, "fail_next=1\nfail_status=-204\n");
    EXPECT_EQ(exchange(board, 'S').status, kStatusIncoherent);

    writeText(control, "connected=0\n");
    // Applies the order without sending a command, so that isConnected() can be checked before the
    // next exchange.
    board.pollControlFile();
    EXPECT_EQ(board.isConnected(), 0);
    EXPECT_EQ(exchange(board, 'I').status, kStatusAbsent);
    writeText(control, "connected=1\n");
    // An unplugged board has to read the control file before it tests its presence; otherwise this
    // order could not plug it back through a call.
    EXPECT_EQ(exchange(board, 'I').status, kStatusOk);
    EXPECT_EQ(board.isConnected(), 1);

    writeText(control, "latency_us=2000\n");
    // The log's last time is taken before the call, so the difference covers the 2000 µs of added
    // latency.
    const double avant = board.log().back().timeUs;
    exchange(board, 'I');
    EXPECT_GE(board.log().back().timeUs - avant, 2000) << "each call takes 2 ms more";

    writeText(control, "fail_next=-5\nfail_status=1\nconnected=maybe\nlatency_us=-1\n");
    // None of the four values is accepted, yet the file is still removed, so a bad order is not
    // read again at each call.
    EXPECT_EQ(exchange(board, 'I').status, kStatusOk) << "unreadable orders are ignored";
    EXPECT_FALSE(fs::exists(control));

    writeText(settingsFilePath(), "control_file=relative/control.txt\n");
    EXPECT_TRUE(readSettingsFile(settingsFilePath()).controlFile.empty()) << "absolute paths only";
}

} // namespace
