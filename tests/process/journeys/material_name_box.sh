# The box that asks a new material's name shows its whole title "Base de données Matières"
# (the window manager used to cut it to "Base d…tières"); Escape cancels it.
journey()
{
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID"
  local main=$PX_WID
  px_click "$main" 106 75 # the Découpe tab
  sleep 0.3
  px_click "$main" 50 399 # Nouvelle
  px_wait_window '^Base de données Matières$' "$PX_PID" 10
  local box=$PX_WID
  px_screenshot material_name_box
  # The title's text is about 170 pixels wide in the window manager's bold font; with the title
  # bar's icon and three buttons it needs some 260 pixels.
  local width
  width=$(px_window_width "$box")
  px_expect "[ ${width:-0} -ge 260 ]" "the box is wide enough for its title (${width:-?} pixels)"
  px_key "$box" Escape
  px_wait_no_window '^Base de données Matières$' "$PX_PID" 5
  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
