// The board library as the program loads it: by name, with dlopen, through its C entries.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "support/temp_home.h"
#include "virtual_board/include/vexlor_com.h"

namespace {

// Looks up one C entry and casts it to the function type T, which must match the library's real
// signature because nothing checks it. A missing name records a failure but still returns null:
// ASSERT_NE cannot be used in a function that returns a value.
template <typename T> T symbol(void *library, const char *name)
{
    void *address = dlsym(library, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<T>(address);
}

TEST(BoardLibrary, EntriesAndControlThroughDlopen)
{
    TempHome home; // the library reads its files from the user's folders at the first call
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols from serving other libraries.
    void *library = dlopen(TARVELO_BIN_DIR "/libVexlorCom.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    auto version = symbol<int32_t (*)()>(library, "Vexlor_Dll_Version");
    auto connected = symbol<int32_t (*)()>(library, "Vexlor_IsConnected");
    auto send = symbol<int32_t (*)(uint8_t *, int32_t *)>(library, "Vexlor_Send");
    auto manual = symbol<void (*)()>(library, "VexlorSim_ManualClock");
    auto advance = symbol<void (*)(int64_t)>(library, "VexlorSim_Advance");
    auto setConnected = symbol<void (*)(int32_t)>(library, "VexlorSim_SetConnected");
    auto state = symbol<int32_t (*)(VexlorSimState *)>(library, "VexlorSim_State");
    auto logCount = symbol<int32_t (*)()>(library, "VexlorSim_LogCount");
    auto logEntry =
        symbol<int32_t (*)(int32_t, VexlorSimLogEntry *)>(library, "VexlorSim_LogEntry");
    auto reset = symbol<void (*)()>(library, "VexlorSim_Reset");
    // Stops here if a lookup failed, before a null pointer is called.
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(version(), 16);
    EXPECT_EQ(connected(), 1);
    // From here on, time moves only through advance(), which makes the positions below exact.
    manual();

    // Works on a fresh 65-byte buffer and returns a copy with the status. When data is given, its
    // 31 bytes start at index 2 and overwrite a and b.
    auto exchange = [&](uint8_t letter, uint8_t a, uint8_t b, uint8_t *data = nullptr) {
        uint8_t buffer[65] = {0, letter, a, b};
        if (data)
            std::copy(data, data + 31, buffer + 2);
        int32_t param = 0;
        const int32_t status = send(buffer, &param);
        return std::make_pair(status, std::vector<uint8_t>(buffer, buffer + 65));
    };
    EXPECT_EQ(exchange('B', 1, 0).first, 1);
    // X1 +100 steps over 1000 ticks (20 ms at 50 kHz), then the end salvo.
    uint8_t salvo[31] = {15, 0xE8, 0x03, 0, 0, 200};
    // In this salvo, 0xE8, 0x03 is 1000 ticks, low byte first, and 200 is twice the 100 steps.
    EXPECT_EQ(exchange('D', 0, 0, salvo).second[2], 1);
    uint8_t end[31] = {128};
    EXPECT_EQ(exchange('D', 0, 0, end).second[2], 1);
    exchange('B', 128, 0);
    // 10,000 µs is 500 of the 1000 ticks, hence 50 of the 100 steps. The next advance reaches 30
    // ms, past the end of the 20 ms move.
    advance(10000);
    VexlorSimState s{};
    ASSERT_EQ(state(&s), 1);
    EXPECT_EQ(s.position[0], 50);
    EXPECT_EQ(s.program, VEXLOR_SIM_RUNNING);
    advance(20000);
    auto report = exchange('I', 0, 0);
    EXPECT_EQ(report.second[12], 0x82);
    EXPECT_EQ(exchange('T', 3, 3).first, VEXLOR_INCOHERENT);
    EXPECT_EQ(send(nullptr, nullptr), VEXLOR_SEND_ERROR);

    setConnected(0);
    EXPECT_EQ(connected(), 0);
    EXPECT_EQ(exchange('I', 0, 0).first, VEXLOR_ABSENT);
    // The refused "I" is logged too, as the last entry at index calls - 1; index calls is past the
    // end and returns 0.
    const int32_t calls = logCount();
    VexlorSimLogEntry last{};
    ASSERT_EQ(logEntry(calls - 1, &last), 1);
    EXPECT_EQ(last.letter, 'I');
    EXPECT_EQ(last.status, VEXLOR_ABSENT);
    EXPECT_EQ(logEntry(calls, &last), 0);

    reset();
    EXPECT_EQ(connected(), 1);
    EXPECT_EQ(logCount(), 0);
    dlclose(library);
}

} // namespace
