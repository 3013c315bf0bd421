# A cut on the virtual board that drops out for 100 calls (about a tenth of a second) just as
# SIGTERM arrives: the close makes the machine safe as every procedure does, retried until the
# board answers again, and the program ends with status 0; the board's trace ends with the heat
# off, the program cleared and nothing queued. The board's clock runs 15 times faster than real
# time.

journey()
{
  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"

  px_board_control fail_next=100
  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 20
  px_expect "[ $PX_STATUS -eq 0 ]" "a stop signal ends as a confirmed close, with status 0"
  px_expect "grep -q 'status=-202' '$(px_board_trace)'" "the board dropped out"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running
}
