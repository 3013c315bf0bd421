# The virtual board reports no board: the program still starts, shows its main window and
# closes with status 0.
journey()
{
  px_board connected=0
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID"
  local main=$PX_WID
  px_screenshot main_window_board_absent "$main"
  # The status strip's "Interface" label, red: no board.
  px_expect "[ \"\$(px_pixel main_window_board_absent 6 18)\" = '#FFC0C0' ]" "the board's label is red"
  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
