# The wire panel's manual heating on, then the board reports itself absent for a while, as a USB
# glitch or a cable pulled and put back does. A board that says it is absent may still heat: the
# program never takes "absent" for "off". The close answered Oui and SIGTERM, with the board back
# within the make-safe's delay, end with status 0 and the board cold; OFF with the board back
# only later leaves the make-safe pending (one box, the status strip's warning) until the board
# answers again, then the wire is cold. The board's clock runs 15 times faster than real time.

# heat_on: the program started, the wire panel opened from the cut tab, the manual heating ON.
heat_on()
{
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  MAIN=$PX_WID
  px_click "$MAIN" 106 75 # the Découpe tab
  sleep 0.5
  px_click "$MAIN" 220 585 # Piloter: the wire panel
  sleep 0.5
  px_click "$MAIN" 36 349 # ON
  px_until 5 "grep -q ' heat=1 ' '$(px_board_trace)'" || px_fail "the wire does not heat"
  px_screenshot heating "$MAIN"
}

journey()
{
  px_board_traced clock_scale=15

  heat_on
  px_board_control connected=0
  px_close "$MAIN"
  sleep 1.5 # the close's heat-off is retried meanwhile
  px_board_control connected=1
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID" 10
  px_key "$PX_WID" alt+o # &Oui
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "the close answered Oui ends with status 0"
  px_expect px_board_left_safe "the close left the wire cold"

  heat_on
  px_board_control connected=0
  kill -TERM "$PX_PID"
  sleep 1.5
  px_board_control connected=1
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM ends with status 0"
  px_expect px_board_left_safe "SIGTERM left the wire cold"

  heat_on
  px_board_control connected=0
  px_click "$MAIN" 36 349 # OFF
  # Retried for the make-safe's delay (5 s), then its box.
  px_wait_window '^Problème de communication' "$PX_PID" 15
  px_key "$PX_WID" Return
  sleep 0.5
  px_screenshot off_pending "$MAIN"
  px_expect "! px_board_left_safe" "the board away: still heating"
  px_board_control connected=1
  px_until 5 px_board_left_safe || px_fail "the pending make-safe did not go through once the board was back"
  px_screenshot off_done "$MAIN"
  px_close_confirmed "$MAIN" "$PX_PID"
  px_expect_nothing_running
}
