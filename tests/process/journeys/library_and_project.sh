# The library tree and a project: a click on the sample circle shows it in the preview, a
# double-click on it places it in the chain, "Enregistrer sous..." writes it as a project under
# a name typed without extension; a second run opens that project with the open button and
# names it in the caption.
px_preview_drawn()
{
  # Anything but white in the middle band of the source preview.
  local mean
  mean=$(convert "$PX_OUT/$1.png" -crop 600x250+400+30 -colorspace Gray -format '%[fx:mean]' \
    info: 2>/dev/null)
  awk -v m="${mean:-1}" 'BEGIN { exit !(m < 0.999) }'
}

journey()
{
  local projet=$PX_HOME/Documents/projet
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  local main=$PX_WID
  xdotool windowsize --sync "$main" 1280 800 >/dev/null 2>&1
  sleep 0.5
  px_screenshot before_click "$main"
  px_expect "! px_preview_drawn before_click" "the preview is empty at start"

  # Tree rows: Bibliotheque, Mes Decoupes, cercle.dxf, rectangles.txt.
  px_click "$main" 97 138
  sleep 0.5
  px_screenshot circle_in_preview "$main"
  px_expect "px_preview_drawn circle_in_preview" "the circle is drawn in the preview"

  # Point at the circle (middle of the preview), then double-click it into the chain.
  px_activate "$main"
  xdotool mousemove --window "$main" 700 190 sleep 0.2 mousemove --window "$main" 702 191
  sleep 0.2
  xdotool click --repeat 2 --delay 80 1
  sleep 0.5

  px_click "$main" 86 42 # Enregistrer sous...
  px_wait_window '^Enregistrer/Exporter$' "$PX_PID"
  px_type "$PX_WID" "$projet"
  px_key "$PX_WID" Return
  px_until 10 "[ -s '$projet.zpj' ]" || px_fail "no project written at $projet.zpj"
  px_expect "grep -q '^NombreSequences=1' '$projet.zpj'" "the project holds the placed circle"
  px_wait_window '^Tarvelo - projet.zpj$' "$PX_PID" 10
  px_close "$main"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID"
  px_key "$PX_WID" Return
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
  px_expect "grep -qF \"DernierProjet=$projet.zpj\" '$(px_settings_file)'" \
    "the settings name the project"

  # Second run: the open button opens the project into the work area.
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  main=$PX_WID
  px_click "$main" 52 42
  px_wait_window '^Choisissez un fichier profil' "$PX_PID"
  px_type "$PX_WID" "$projet.zpj"
  px_key "$PX_WID" Return
  px_wait_window '^Tarvelo - projet.zpj$' "$PX_PID" 10
  px_screenshot project_reopened "$PX_WID"
  px_close "$PX_WID"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID"
  px_key "$PX_WID" Return
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
  px_expect_nothing_running
}
