# A cut on the virtual board stopped from outside: the sample circle cut as a user launches it,
# then, once the wire moves, SIGTERM (what a logout, a shutdown or `kill` sends). The program
# makes the machine safe and ends as its close answered Oui does, with status 0; the board's
# trace tells what it was left with: heat off, program cleared, nothing queued. The board's clock
# runs 15 times faster than real time.

journey()
{
  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"
  px_expect "grep -q ' heat=1 program=running ' '$(px_board_trace)'" "the board cut heated"

  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 20
  px_expect "[ $PX_STATUS -eq 0 ]" "a stop signal ends as a confirmed close, with status 0"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running
}
