# A cut on the virtual board that turns silent and slow (every call takes 2 s and fails), then two
# SIGTERMs a second apart: the end shares the make-safe's delay (5 s) with whatever make-safe is
# under way, so the program ends with status 0 well before the wait below runs out (it took 38 s
# once), says on its error output that the machine could not be made safe, and the second signal
# starts nothing new. The board's clock runs 15 times faster than real time.

journey()
{
  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"

  px_board_control latency_us=2000000 fail_next=1000000
  sleep 1
  kill -TERM "$PX_PID"
  sleep 1
  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 14
  px_expect "[ $PX_STATUS -eq 0 ]" "two stop signals on a silent board end with status 0"
  px_expect "grep -q 'Machine non mise en sécurité à la sortie' '$PX_DIR/tarvelo-0.log'" \
    "the last try at the exit is told"
  px_expect_nothing_running
}
