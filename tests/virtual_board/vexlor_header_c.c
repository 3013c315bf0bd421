/* The board library's header used from strict C11, linked directly: the three entries and the
 * control API are reachable from C with the documented types. */
#include "virtual_board/include/vexlor_com.h"

#include <stdio.h>

/* Returns 1 on failure so that main can add the results up and carry on, reporting each failed
   check in one run. */
static int check(int ok, const char *what)
{
    if (!ok)
        fprintf(stderr, "failed: %s\n", what);
    return ok ? 0 : 1;
}

int main(void)
{
    int failures = 0;
    uint8_t buffer[65] = {0};
    int32_t param = 0;
    VexlorSimState state;
    VexlorSimLogEntry entry;

    failures += check(Vexlor_Dll_Version() == 16, "version 16 without a settings file");
    failures += check(Vexlor_IsConnected() == 1, "board present");
    /* Time now moves on request only, so the idle state checked below cannot change between calls. */
    VexlorSim_ManualClock();

    buffer[1] = 'I';
    failures += check(Vexlor_Send(buffer, &param) == VEXLOR_OK, "status request");
    failures += check(buffer[1] == 'I' && buffer[12] == 0x02, "report of an idle board");

    buffer[1] = 'T';
    buffer[2] = 9;
    /* The param pointer may be NULL. The refusal comes back as the return value, and the request
       bytes stay as sent. */
    failures += check(Vexlor_Send(buffer, NULL) == VEXLOR_INCOHERENT, "unknown sub-code");
    failures += check(buffer[2] == 9, "buffer left alone on failure");

    failures += check(VexlorSim_State(&state) == 1 && state.program == VEXLOR_SIM_IDLE,
                      "state of an idle board");
    /* The version and connection calls are not logged; the two Vexlor_Send calls are, the refused
       one included. Entries are numbered from 0, so entry 1 is the second call. */
    failures += check(VexlorSim_LogCount() == 2, "two calls logged");
    failures += check(VexlorSim_LogEntry(1, &entry) == 1 && entry.letter == 'T' &&
                          entry.arg1 == 9 && entry.status == VEXLOR_INCOHERENT,
                      "log of the failed call");
    return failures == 0 ? 0 : 1;
}
