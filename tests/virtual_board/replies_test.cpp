// Replies of the board to every command, from a board just powered on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;

namespace {

// One command and the reply expected to it. Status 1 is success; with any other status the reply
// bytes are not compared, so those rows leave them at 0.
struct ReplyCase
{
    const char *name;
    char letter;
    uint8_t arg1, arg2;
    int32_t status;
    // Expected reply bytes 2, 3, 4 and 12 (only checked on success; byte 12 of a header read is
    // its frequency code).
    uint8_t byte2, byte3, byte4, byte12;
};

// On a fresh board: Idle, motion finished (0x02), heat off, memory 0 = "(Defaut)" (switch loops
// not wired).
const ReplyCase kCases[] = {
    {"clear program", 'B', 0, 0, 1, 1, 0, 0, 0x02},
    {"begin loading", 'B', 1, 0, 1, 1, 0, 0, 0x02},
    {"start without loading is ignored", 'B', 128, 0, 1, 1, 0, 0, 0x02},
    {"salvo refused while idle", 'D', 0, 0, 1, 0, 0, 0, 0x02},
    {"status request", 'I', 0, 0, 1, 0, 0, 0, 0x02},
    {"stop with no motion", 'S', 0, 0, 1, 0x02, 0, 0, 0x02},
    {"motors off", 'M', 0, 0, 1, 0, 0, 0, 0x02},
    {"switches normal, loops not wired", 'O', 0, 0, 1, 0, 0, 0, 0},
    {"origin switches ignored", 'O', 1, 0, 1, 0, 0, 0, 0},
    {"heat on", 'P', 1, 150, 1, 1, 0, 150, 0},
    {"heat off", 'P', 0, 0, 1, 0, 0, 0, 0},
    {"activate memory 2", 'T', 1, 2, 1, 1, 2, 0, 0},
    {"end of table read", 'T', 7, 0, 1, 7, 0, 0, 0},
    {"read header of memory 0", 'T', 3, 0, 1, 3, 0, '(', 5},
    {"unknown program code", 'B', 2, 0, -204, 0, 0, 0, 0},
    {"unknown switch mode", 'O', 2, 0, -204, 0, 0, 0, 0},
    {"unknown heat code", 'P', 3, 0, -204, 0, 0, 0, 0},
    {"unknown table sub-code", 'T', 2, 0, -204, 0, 0, 0, 0},
    {"activate memory 3", 'T', 1, 3, -204, 0, 0, 0, 0},
    {"read memory 3", 'T', 3, 3, -204, 0, 0, 0, 0},
    {"write memory 200", 'T', 4, 200, -204, 0, 0, 0, 0},
    {"unknown letter", 'Z', 0, 0, -204, 0, 0, 0, 0},
    {"empty command", 0, 0, 0, -204, 0, 0, 0, 0},
};

TEST(BoardReplies, EveryCommandFromPowerOn)
{
    for (const ReplyCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // A new board for each row, so no command sees the effects of an earlier one and the log
        // holds a single entry.
        VirtualBoard board;
        Buffer sent{};
        // A command has its letter in byte 1 and its arguments in bytes 2 and 3; byte 0 stays 0.
        sent[1] = static_cast<uint8_t>(c.letter);
        sent[2] = c.arg1;
        sent[3] = c.arg2;
        sent[60] = 0xAA; // a reply starts from a cleared buffer; a refusal leaves it alone
        Buffer buffer = sent;
        ASSERT_EQ(board.send(buffer.data()), c.status);
        if (c.status != 1) {
            EXPECT_EQ(buffer, sent) << "a failed call must not touch the buffer";
            // A refused command leaves the request in the buffer, so there are no reply bytes to
            // check.
            continue;
        }
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], static_cast<uint8_t>(c.letter));
        EXPECT_EQ(buffer[2], c.byte2);
        EXPECT_EQ(buffer[3], c.byte3);
        EXPECT_EQ(buffer[4], c.byte4);
        EXPECT_EQ(buffer[12], c.byte12);
        // The 0xAA put here before the call must be gone, which shows that the whole buffer was
        // cleared and not just the bytes that the reply fills.
        EXPECT_EQ(buffer[60], 0);
        ASSERT_EQ(board.log().size(), 1u);
        // The log keeps the request, not the reply that overwrote it: 'S' is logged with arg1 0
        // although reply byte 2 is 0x02.
        EXPECT_EQ(board.log().back().letter, c.letter);
        EXPECT_EQ(board.log().back().arg1, c.arg1);
        EXPECT_EQ(board.log().back().arg2, c.arg2);
        EXPECT_EQ(board.log().back().status, 1);
    }
}

TEST(BoardReplies, BuiltInTableImageBytes)
{
    // The "(Defaut)" table as the program writes it: these bytes are the reference the program's
    // own image of the table is compared with.
    const std::array<uint8_t, 30> header = {0x28, 0x44, 0x65, 0x66, 0x61, 0x75, 0x74, 0x29, 5, 9,
                                            6,    10,   0,    0,    0,    129,  1,    131,  3, 130,
                                            66,   132,  68,   5,    6,    204,  1,    4,    4, 0};
    const std::array<uint8_t, 30> speeds = {0x40, 0x01, 0x40, 0x01, 0x40, 0x01, 0x40, 0x01, 0, 0,
                                            0x80, 0x07, 0x80, 0x07, 0x80, 0x07, 0x80, 0x07, 0, 0,
                                            0x80, 0x0C, 0x80, 0x0C, 0x80, 0x0C, 0x80, 0x0C, 0, 0};
    // Other tests compare memory 0 with defaultTableImage(), so pinning its bytes to literals here
    // keeps those comparisons from agreeing on a wrong table.
    const BoardMemory image = defaultTableImage();
    EXPECT_EQ(image.header, header);
    EXPECT_EQ(image.speeds, speeds);
    EXPECT_EQ(image.origins, (std::array<uint8_t, 30>{}));
}

// The second byte of 'T' selects the operation: 1 activates a memory, 3 reads its header, and 4, 6
// and 8 write its header, speeds and origins.
TEST(BoardReplies, TableMemoriesWriteReadAndActivate)
{
    VirtualBoard board;
    // Power-on: memory 0 holds "(Defaut)", 1 and 2 a blank name and zeros.
    Reply read0 = exchange(board, 'T', 3, 0);
    EXPECT_EQ(std::string(read0.bytes.begin() + 4, read0.bytes.begin() + 12), "(Defaut)");
    // The block starts at reply byte 4, so byte 31 is header byte 27, which is 4 in the built-in
    // table.
    EXPECT_EQ(read0.bytes[31], 4);
    Reply read2 = exchange(board, 'T', 3, 2);
    EXPECT_EQ(std::string(read2.bytes.begin() + 4, read2.bytes.begin() + 12), "        ");
    // This is header byte 23, which is 5 in the built-in table, so a 0 shows that memory 2 is not
    // a copy of it.
    EXPECT_EQ(read2.bytes[27], 0);

    std::array<uint8_t, kBlockSize> header{}, speeds{}, origins{};
    // The three blocks get separate value ranges (65 to 94, 100 to 129, 200 to 229), so a block
    // stored in the wrong place or shifted by a byte cannot match.
    for (int i = 0; i < kBlockSize; ++i) {
        header[i] = static_cast<uint8_t>('A' + i);
        speeds[i] = static_cast<uint8_t>(100 + i);
        origins[i] = static_cast<uint8_t>(200 + i);
    }
    Reply w = writeBlock(board, 4, 1, header);
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.bytes[2], 4);
    EXPECT_EQ(w.bytes[3], 1);
    EXPECT_EQ(writeBlock(board, 6, 1, speeds).status, 1);
    EXPECT_EQ(writeBlock(board, 8, 1, origins).status, 1);
    EXPECT_EQ(board.memory(1).header, header);
    EXPECT_EQ(board.memory(1).speeds, speeds);
    EXPECT_EQ(board.memory(1).origins, origins);
    EXPECT_EQ(board.memory(0), defaultTableImage()) << "other memories untouched";

    Reply read1 = exchange(board, 'T', 3, 1);
    for (int i = 0; i < kBlockSize; ++i)
        EXPECT_EQ(read1.bytes[4 + i], header[i]) << "header byte " << 4 + i;
    // The 30 header bytes fill reply bytes 4 to 33; byte 34 is the first one after them and must
    // stay cleared.
    EXPECT_EQ(read1.bytes[34], 0);

    // Writing a memory does not select it; that takes the separate 'T' 1 command.
    EXPECT_EQ(board.state().activeMemory, 0);
    exchange(board, 'T', 1, 1);
    EXPECT_EQ(board.state().activeMemory, 1);
}

TEST(BoardReplies, SwitchModeReportsWiredLoops)
{
    VirtualBoard board;
    writeBlock(board, 4, 2, headerWithSwitches());
    // The reply follows the active memory, so having a wired table in memory 2 changes nothing
    // until it is activated.
    EXPECT_EQ(exchange(board, 'O', 0).bytes[2], 0) << "memory 0 (not wired) still active";
    exchange(board, 'T', 1, 2);
    EXPECT_EQ(exchange(board, 'O', 0).bytes[2], 0x02);
    // Byte 2 reports the wiring, not the mode: it is 0x02 for both modes. The mode itself is seen
    // in originIgnored.
    EXPECT_EQ(exchange(board, 'O', 1).bytes[2], 0x02);
    EXPECT_TRUE(board.state().originIgnored);
    exchange(board, 'O', 0);
    EXPECT_FALSE(board.state().originIgnored);
}

TEST(BoardReplies, HeatSwitchAndLoopsInStatusByte8)
{
    VirtualBoard board;
    EXPECT_EQ(exchange(board, 'I').loops(), 0);
    board.setHeatSwitch(false, false);
    EXPECT_EQ(exchange(board, 'I').loops(), kLoopManual | kLoopHeatOff);
    // The heat command is taken whatever the machine's switch says.
    EXPECT_EQ(exchange(board, 'P', 1, 90).bytes[2], 1);
    EXPECT_FALSE(exchange(board, 'I').heated()) << "but the wire is not heated";
    // The heat command sent while the switch was off has been remembered, so turning the switch
    // back heats the wire without a new 'P'.
    board.setHeatSwitch(true, true);
    EXPECT_TRUE(exchange(board, 'I').heated());
    board.forceLoop(Loop::Origin, LoopForce::Open);
    EXPECT_EQ(exchange(board, 'I').loops(), kLoopOriginOpen);
    board.forceLoop(Loop::Limit, LoopForce::Open);
    // Auto withdraws the forcing, so the origin loop reads closed again and the limit bit is left
    // alone in byte 8.
    board.forceLoop(Loop::Origin, LoopForce::Auto);
    EXPECT_EQ(exchange(board, 'I').loops(), kLoopLimitOpen);
}

} // namespace
