# A cut on the virtual board when the display goes away: the sample circle cut as a user launches
# it, then, once the wire moves, the X server ends. Qt ends the program by itself ("The X11
# connection broke", exit status 1) without unwinding the cut; the hook run at the process's
# exit makes the machine safe: the board's trace ends with the heat off, the program cleared and
# nothing queued. The board's clock runs 15 times faster than real time.

journey()
{
  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"

  kill -TERM "${PX_SERVICES[0]}" # the X server
  px_wait_exit "$PX_PID" 20
  px_expect "[ $PX_STATUS -lt 128 ]" "the program ends through exit(), not killed by a signal"
  px_expect "grep -q 'X11 connection broke' '$PX_DIR/tarvelo-0.log'" "Qt saw the display go"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running
}
