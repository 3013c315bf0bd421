/* libVexlorCom.so: the board library's three entries and the control API of the virtual board.
 *
 * The program uses only the three entries. Every call is synchronous; all calls share one board,
 * guarded by a lock, so they may come from any thread.
 *
 * Exchange buffer (65 bytes, owned by the caller):
 *
 *   byte  0      1        2     3     4 ...................... 64
 *        [ 0 | letter | arg1 | arg2 | data                      ]
 *
 * The reply replaces the buffer when the result is 1; any other result leaves it as sent.
 *
 * The control API (VexlorSim_...) is for tests and demonstrations only; the program never calls
 * it. Times are in microseconds of board time, positions in motor steps, axes 1..4 = X1, Y1, X2,
 * Y2. */
#ifndef VEXLOR_COM_H
#define VEXLOR_COM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VEXLOR_EXPORT __attribute__((visibility("default")))
#else
#define VEXLOR_EXPORT
#endif

/* Result codes of Vexlor_Send. */
#define VEXLOR_OK 1
#define VEXLOR_ABSENT (-200)     /* board not found (unplugged, not connected) */
#define VEXLOR_SEND_ERROR (-202) /* nothing could be sent (no buffer) */
#define VEXLOR_INCOHERENT (-204) /* unknown command, sub-code or memory number */

/* The library's version; 16 unless the settings file says otherwise. */
VEXLOR_EXPORT int32_t Vexlor_Dll_Version(void);
/* 1 when the board is present, 0 otherwise. */
VEXLOR_EXPORT int32_t Vexlor_IsConnected(void);
/* Sends the command held in buffer[0..64] and writes the reply into it. param is not used and
 * may be null. Returns VEXLOR_OK or a negative status code. */
VEXLOR_EXPORT int32_t Vexlor_Send(uint8_t *buffer, int32_t *param);

/* Program states reported by VexlorSim_State. */
enum
{
    VEXLOR_SIM_IDLE = 0,
    VEXLOR_SIM_LOADING = 1,
    VEXLOR_SIM_RUNNING = 2,
    VEXLOR_SIM_ENDED = 3,
    VEXLOR_SIM_STOPPED = 4
};
/* Stop causes. */
enum
{
    VEXLOR_SIM_STOP_NONE = 0,
    VEXLOR_SIM_STOP_COMMAND = 1,
    VEXLOR_SIM_STOP_ORIGIN = 2,
    VEXLOR_SIM_STOP_LIMIT = 3,
    VEXLOR_SIM_STOP_MACHINE = 4,
    VEXLOR_SIM_STOP_MOTORS_OFF = 5
};
/* Loops for VexlorSim_ForceLoop and how they are forced. */
enum
{
    VEXLOR_SIM_LOOP_ORIGIN = 0,
    VEXLOR_SIM_LOOP_LIMIT = 1
};
enum
{
    VEXLOR_SIM_AUTO = 0,
    VEXLOR_SIM_OPEN = 1,
    VEXLOR_SIM_CLOSED = 2
};

typedef struct VexlorSimState
{
    int32_t connected;     /* 1 present, 0 absent */
    int32_t version;       /* value of Vexlor_Dll_Version */
    int32_t position[4];   /* steps of X1, Y1, X2, Y2 */
    int32_t motorsOn;      /* 1 when the motors are powered */
    int32_t heatOn;        /* 1 when the wire is heated */
    int32_t heatByte;      /* heat byte in force, 0..255 */
    int32_t heatSwitchOn;  /* machine heat switch: 1 ON, 0 OFF */
    int32_t heatSwitchPc;  /* machine heat switch: 1 PC, 0 MANU */
    int32_t activeMemory;  /* 0..2 */
    int32_t program;       /* VEXLOR_SIM_IDLE ... VEXLOR_SIM_STOPPED */
    int32_t stopCause;     /* VEXLOR_SIM_STOP_... */
    int32_t runningNumber; /* salvo number reported by the board */
    int32_t loadedCount;   /* salvos accepted since the program was begun */
    int32_t ticksLeft;     /* ticks left in the running salvo */
    int32_t queued;        /* salvos waiting behind the running one */
    int32_t capacity;      /* queue capacity */
    int32_t endFlags;      /* byte 12 of the status report */
    int32_t loops;         /* byte 8 of the status report */
    int32_t originIgnored; /* 1 after "O" 1 */
    int32_t starved;       /* 1 when running with nothing queued */
    double boardTimeUs;    /* board clock */
} VexlorSimState;

typedef struct VexlorSimLogEntry
{
    int32_t letter; /* command letter (buffer byte 1) */
    int32_t arg1;   /* buffer byte 2 */
    int32_t arg2;   /* buffer byte 3 */
    int32_t status; /* result returned to the caller */
    double timeUs;  /* board time of the call */
} VexlorSimLogEntry;

/* Back to a freshly loaded library: settings and memory files read again, faults and log
 * cleared. The clock keeps its mode. */
VEXLOR_EXPORT void VexlorSim_Reset(void);
/* Board power off and on: program, heat, motors, switch mode and active memory cleared; the
 * memories and the machine's position are kept. */
VEXLOR_EXPORT void VexlorSim_PowerCycle(void);
VEXLOR_EXPORT void VexlorSim_SetConnected(int32_t connected);
VEXLOR_EXPORT void VexlorSim_SetVersion(int32_t version);

/* Clock: manual (moves only by VexlorSim_Advance), a fixed step before every Vexlor_Send, or
 * real time multiplied by scale (the library's default, scale 1 or the settings file's). */
VEXLOR_EXPORT void VexlorSim_ManualClock(void);
VEXLOR_EXPORT void VexlorSim_Advance(int64_t microseconds);
VEXLOR_EXPORT void VexlorSim_PerCallClock(int64_t microseconds);
VEXLOR_EXPORT void VexlorSim_RealTimeClock(double scale);

/* Faults. letter 0 = any command. */
VEXLOR_EXPORT void VexlorSim_FailNext(int32_t letter, int32_t count, int32_t status);
/* After `calls` more calls of Vexlor_Send the board is unplugged (absent, -200). */
VEXLOR_EXPORT void VexlorSim_FailAfter(int32_t calls);
VEXLOR_EXPORT void VexlorSim_SetCapacity(int32_t capacity);
/* The salvo that would get `number` is refused `times` times before it is accepted. */
VEXLOR_EXPORT void VexlorSim_RefuseSalvo(int32_t number, int32_t times);
/* The next `count` "P" or "S" commands are answered without being carried out yet. */
VEXLOR_EXPORT void VexlorSim_DelayAck(int32_t letter, int32_t count);
VEXLOR_EXPORT void VexlorSim_SetLatency(int64_t microseconds);

/* Machine. */
VEXLOR_EXPORT void VexlorSim_PressMachineStop(void);
VEXLOR_EXPORT void VexlorSim_SetHeatSwitch(int32_t on, int32_t pc);
VEXLOR_EXPORT void VexlorSim_ConfigureSwitch(int32_t axis, int32_t originAt, int32_t limitAt);
VEXLOR_EXPORT void VexlorSim_ForceLoop(int32_t loop, int32_t force);

/* Inspection. VexlorSim_State and VexlorSim_LogEntry return 1 when they filled *out. */
VEXLOR_EXPORT int32_t VexlorSim_State(VexlorSimState *out);
VEXLOR_EXPORT int32_t VexlorSim_LogCount(void);
VEXLOR_EXPORT int32_t VexlorSim_LogEntry(int32_t index, VexlorSimLogEntry *out);
VEXLOR_EXPORT void VexlorSim_ClearLog(void);

#ifdef __cplusplus
}
#endif

#endif
