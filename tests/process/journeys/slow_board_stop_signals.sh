# A board that takes 10 s over every exchange, and SIGTERM (a logout gives a program 10 to 20 s)
# during the splash's board check, then during a cut: the signal is acted on between exchanges
# and the end's delay counts from its arrival, so the program ends with status 0 within the
# make-safe's delay and the one exchange in flight (about 15 s), never after the whole check or a
# further make-safe. It took 68 s during the check and 20.5 s during the cut once.

journey()
{
  px_board_traced clock_scale=15 latency_us=10000000
  px_start
  px_wait_window 'Tarvelo' "$PX_PID" 30
  sleep 2 # the check's first exchange under way
  px_log "SIGTERM"
  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 16
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM during the board check ends with status 0"

  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"
  px_board_control latency_us=10000000
  sleep 3 # a slow exchange under way
  px_log "SIGTERM"
  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 16
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM during the cut ends with status 0"
  px_expect_nothing_running
}
