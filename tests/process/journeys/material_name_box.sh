# The box that asks a new material's name shows its whole title "Base de données Matières"
# (the window manager used to cut it to "Base d…tières"); Escape cancels it. A material of a long
# name is then added: the open list shows it whole with its heat, with the style the desktop
# gives and, after a restart, with a style whose list drops below the box (the list used to take
# the box's width there and cut the name).
MATERIAL_NAME="Polystyrene extrude haute densite bleu 40 kg par m3"

# The open material list of the cut tab, pictured as NAME: at least as wide as the long item's
# text in the list's font (Arial, 9 points: 12 pixels), within the screen.
material_list_whole()
{
  local main=$1 name=$2 list="" width text
  px_click "$main" 130 359 # the material list
  px_until 5 "list=\$(xdotool search --all --onlyvisible --pid $PX_PID --name '' |
    grep -vx '$main' | head -1); [ -n \"\$list\" ]" || px_fail "the material list does not open"
  sleep 0.3
  px_screenshot "$name"
  width=$(px_window_width "$list")
  text=$(convert -font Liberation-Sans -pointsize 12 label:"$MATERIAL_NAME - 65%" -format '%w' info:)
  px_log "open list $width pixels wide for a text of $text pixels"
  px_expect "[ ${width:-0} -ge $text ]" \
    "the open list holds the long item (${width:-?} pixels for ${text} of text)"
  px_expect "[ ${width:-0} -le 1600 ]" "the open list stays within the screen"
  # The open list holds the keyboard: a key goes to it without activating a window.
  xdotool key --clearmodifiers Escape
  px_until 5 "[ -z \"\$(xdotool search --all --onlyvisible --pid $PX_PID --name '' |
    grep -vx '$main')\" ]" || px_fail "the material list stays open"
}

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

  px_click "$main" 50 399 # Nouvelle
  px_wait_window '^Base de données Matières$' "$PX_PID" 10
  px_type "$PX_WID" "$MATERIAL_NAME"
  px_key "$PX_WID" Return
  px_wait_no_window '^Base de données Matières$' "$PX_PID" 5
  px_expect "grep -q '^\[Matiere_$MATERIAL_NAME\]' '$(px_settings_file)'" "the material is stored"
  material_list_whole "$main" material_list
  px_close_confirmed "$main" "$PX_PID"

  # The material comes back from the settings file.
  px_start -style Windows
  px_wait_window '^Tarvelo$' "$PX_PID"
  main=$PX_WID
  px_click "$main" 106 75 # the Découpe tab
  sleep 0.3
  material_list_whole "$main" material_list_dropping
  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
