# The image vectoriser from the main window: the image button opens it; a FIFO named like a
# picture is refused with the unreadable-picture box; a logo is imported through the file dialog,
# previewed in black and white and vectorised with its inner outlines; a second import is
# cancelled, which keeps them; the five outlines are saved as DXF into a folder of the library,
# below forty other files, and OK hands them to the source preview. The saved drawing is then
# selected in the library tree and in view: its folders open, the tree scrolled to it (it used to
# stay selected inside a closed folder, out of sight).
journey()
{
  local logo
  logo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../fixtures/images" && pwd)/logo_petit.bmp"
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 20
  local main=$PX_WID

  # The image button under the library tree (tab page at y 88; button at 124, 228 on it).
  px_click "$main" 142 331
  px_wait_window '^Vectoriser une image$' "$PX_PID"
  local vecto=$PX_WID

  # A FIFO named like a picture: refused at once with the unreadable-picture box.
  local fifo=$PX_HOME/attente.png box=""
  mkfifo "$fifo"
  px_click "$vecto" 56 42 # import a file
  px_wait_window '^Importer une image$' "$PX_PID"
  px_type "$PX_WID" "$fifo"
  px_key "$PX_WID" Return
  px_wait_no_window '^Importer une image$' "$PX_PID"
  px_until 10 "box=\$(xdotool search --all --onlyvisible --pid $PX_PID --name '^Tarvelo\$' |
    grep -vx '$main' | head -1); [ -n \"\$box\" ]" || px_fail "no box for the FIFO"
  px_screenshot fifo_refused "$box"
  px_key "$box" Return
  px_until 10 "[ -z \"\$(xdotool search --all --onlyvisible --pid $PX_PID --name '^Tarvelo\$' |
    grep -vx '$main')\" ]" || px_fail "the box for the FIFO stays"

  px_click "$vecto" 56 42 # import a file
  px_wait_window '^Importer une image$' "$PX_PID"
  px_type "$PX_WID" "$logo"
  px_key "$PX_WID" Return
  px_wait_no_window '^Importer une image$' "$PX_PID"
  px_click "$vecto" 24 201 # black and white
  px_click "$vecto" 24 313 # keep the inner outlines
  px_click "$vecto" 99 424 # vectorise
  sleep 1
  px_screenshot vectoriser "$vecto"

  # The import dialog again, its list of file types opened, then cancelled: the picture and the
  # outlines stay (the save below writes them).
  px_click "$vecto" 56 42
  px_wait_window '^Importer une image$' "$PX_PID"
  local dialog=$PX_WID
  px_click "$dialog" 325 389 # file types
  sleep 0.5
  px_screenshot import_file_types
  px_key "$dialog" Escape # closes the list
  px_key "$dialog" Escape # cancels the dialog
  px_wait_no_window '^Importer une image$' "$PX_PID"
  sleep 0.5
  px_screenshot vectoriser_after_cancel "$vecto"

  local folder="$PX_HOME/Documents/Tarvelo/Bibliotheque/Mes Decoupes/Logos" i
  mkdir -p "$folder" || px_fail "cannot make $folder"
  for i in $(seq -w 0 39); do printf '0:0\r\n' >"$folder/a$i.txt"; done
  local dxf=$folder/zz_logo.dxf
  px_click "$vecto" 51 480 # save
  px_wait_window '^Enregistrer$' "$PX_PID"
  px_type "$PX_WID" "$dxf"
  px_key "$PX_WID" Return
  px_wait_no_window '^Enregistrer$' "$PX_PID"
  px_until 5 "[ -s '$dxf' ]" || px_fail "the DXF file is written"
  px_expect "[ \"\$(grep -c '^POLYLINE' '$dxf')\" -eq 5 ]" "five polylines: ring, hole, triangle, frame, hole"
  px_expect "grep -q 'DernierRepertoire=.*Bibliotheque/' '$(px_settings_file)'" \
    "the folder of the save is remembered"

  px_click "$vecto" 147 480 # OK
  px_wait_no_window '^Vectoriser une image$' "$PX_PID"
  px_screenshot main_window "$main"
  # The tree's rows (x 8 to 245, y 94 to 310 of the window) hold the selected row's highlight.
  local highlighted
  highlighted=$(convert "$PX_OUT/main_window.png" -crop 238x217+8+94 +repage -fuzz 8% \
    -fill black +opaque '#308CC6' -fill white -opaque '#308CC6' -format '%[fx:int(mean*w*h)]' info:)
  px_expect "[ ${highlighted:-0} -ge 1000 ]" \
    "the saved drawing's row is highlighted in the tree (${highlighted:-0} pixels)"

  px_close "$main"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID"
  px_key "$PX_WID" Return
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
  px_expect_nothing_running
}
