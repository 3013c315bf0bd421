# A second copy started while the first runs says so and ends; the first goes on.
journey()
{
  px_start
  local first=$PX_PID
  px_wait_window '^Tarvelo$' "$first"
  local main=$PX_WID

  px_start
  local second=$PX_PID
  px_wait_window '^Tarvelo$' "$second" 10
  px_screenshot second_copy_box
  px_key "$PX_WID" Return
  px_wait_exit "$second" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "the second copy ends with status 0"
  px_expect "px_running $first" "the first copy still runs"

  px_close_confirmed "$main" "$first"
  px_expect_nothing_running
}
