# A cut on the virtual board unplugged for good: the cut makes the machine safe, retried for five
# seconds, then shows its box, and the make-safe stays pending (the status strip says the heat is
# not switched off). The program is then ended, once by SIGTERM and once by its close answered
# Oui: each time it ends with status 0 after its last try, and says on its error output that the
# machine could not be made safe.

# px_unplug_during_the_cut: the sample circle cut, the board unplugged once the wire moves, the
# cut's box waited for.
px_unplug_during_the_cut()
{
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  MAIN=$PX_WID
  px_cut_sample_circle "$MAIN"
  px_board_control connected=0
  px_wait_window '^Problème de communication' "$PX_PID" 30
  BOX=$PX_WID
}

journey()
{
  px_board_traced clock_scale=15

  px_unplug_during_the_cut
  px_screenshot pending_box
  kill -TERM "$PX_PID"
  px_wait_exit "$PX_PID" 20
  px_expect "[ $PX_STATUS -eq 0 ]" "SIGTERM with the make-safe pending ends with status 0"
  px_expect "grep -q 'Machine non mise en sécurité à la sortie' '$PX_DIR/tarvelo-0.log'" \
    "the last try at the exit is told"

  px_board_control connected=1
  px_unplug_during_the_cut
  px_key "$BOX" Return
  sleep 0.5
  px_screenshot pending_strip "$MAIN"
  px_close "$MAIN"
  # The close tries the make-safe once more; the outage had its box: the question comes alone.
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID" 10
  px_expect "[ -z \"\$(px_find_window '^Problème de communication' $PX_PID)\" ]" \
    "no second box for the same outage"
  px_key "$PX_WID" alt+o # &Oui
  px_wait_exit "$PX_PID" 20
  px_expect "[ $PX_STATUS -eq 0 ]" "a close answered Oui with the make-safe pending ends with 0"
  px_expect "grep -q 'Machine non mise en sécurité à la sortie' '$PX_DIR/tarvelo-1.log'" \
    "the last try at the exit is told"
  px_expect_nothing_running
}
