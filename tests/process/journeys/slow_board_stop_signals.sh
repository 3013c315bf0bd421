# A board that takes 10 s over every exchange, and SIGTERM (a logout gives a program 10 to 20 s)
# during the splash's board check, then during a cut. The signal is acted on between exchanges
# and the end's delay counts from its arrival. During the check nothing is heated or moving: the
# program ends within the exchange in flight and the delay (about 15 s; it took 68 s once). During
# the cut the exchange in flight returns 8.5 s after the signal, past the delay, and the
# make-safe still goes whole: the program ends with status 0 within the exchange in flight and
# one pass (about 40 s), and the board's trace ends cold, its program cleared, nothing queued.
# Once it ended after 7 s having sent nothing at all: the board heated, running its queue.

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
  px_slow_exchange_then_sigterm latency_us=10000000 1.5
  px_wait_exit "$PX_PID" 45
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM during the cut ends with status 0"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running
}
