# SIGTERM during a cut while one exchange stalls (a glitching USB link): 8 s for that exchange,
# the signal 1.5 s into it, the board answering at once afterwards. The exchange in flight
# returns past the end's delay, and the make-safe still goes whole at once: status 0 a moment
# after that exchange, the board's trace ending cold, its program cleared, nothing queued. Once
# the program ended without a word to the board, left heated and running its queue.
# Then a board that takes 10 s over every exchange, the signal 8 s into one: back within the
# delay, the make-safe's pass takes its 30 s and the end stays within about 45 s of the signal.

journey()
{
  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"
  px_slow_exchange_then_sigterm latency_us=8000000 1.5 latency_us=0
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM during a stalled exchange ends with status 0"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running

  px_board_traced clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  px_cut_sample_circle "$PX_WID"
  px_slow_exchange_then_sigterm latency_us=10000000 8
  px_wait_exit "$PX_PID" 45
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM during the cut ends with status 0"
  px_expect px_board_left_safe "the board is left cold and idle"
  px_expect_nothing_running
}
