# The image vectoriser from the main window: the image button opens it; a FIFO named like a
# picture is refused with the unreadable-picture box; a JPEG of a length the reader once took for
# cut short is shown; a logo is imported through the file dialog, previewed in black and white and
# vectorised with its inner outlines; a cut-short JPEG is refused and a second import is cancelled,
# both of which keep them; the five outlines are saved as DXF into a folder of the library, below
# forty other files, and OK hands them to the source preview. The saved drawing is then selected in
# the library tree and in view: its folders open, the tree scrolled to it (it used to stay
# selected inside a closed folder, out of sight).

# Imports a file through the vectoriser's import dialog.
vectorise_import()
{
  px_click "$1" 56 42
  px_wait_window '^Importer une image$' "$PX_PID"
  px_type "$PX_WID" "$2"
  px_key "$PX_WID" Return
  px_wait_no_window '^Importer une image$' "$PX_PID"
}

# A message box of the program besides the main window, its id in VECTORISE_BOX (empty when none).
vectorise_box()
{
  VECTORISE_BOX=$(xdotool search --all --onlyvisible --pid "$PX_PID" --name '^Tarvelo$' | grep -vx "$1" |
    head -1)
  [ -n "$VECTORISE_BOX" ]
}

journey()
{
  local logo
  logo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../fixtures/images" && pwd)/logo_petit.bmp"
  # The logo as a JPEG of 7 KB: its length modulo 16 KB, above 4 KB, made the reader take it for
  # cut short. Its first three quarters make a JPEG that really is.
  local jpeg=$PX_HOME/logo.jpg coupe=$PX_HOME/logo_coupe.jpg taille
  convert "$logo" -quality 90 "$jpeg" || px_fail "no JPEG made"
  taille=$(stat -c %s "$jpeg")
  px_expect "[ $((taille % 16384)) -gt 4096 ]" "a JPEG length that was refused ($taille bytes)"
  head -c $((taille * 3 / 4)) "$jpeg" >"$coupe"
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 20
  local main=$PX_WID

  # The image button under the library tree (tab page at y 88; button at 124, 228 on it).
  px_click "$main" 142 331
  px_wait_window '^Vectoriser une image$' "$PX_PID"
  local vecto=$PX_WID

  # A FIFO named like a picture: refused at once with the unreadable-picture box.
  local fifo=$PX_HOME/attente.png
  mkfifo "$fifo"
  vectorise_import "$vecto" "$fifo"
  px_until 10 "vectorise_box '$main'" || px_fail "no box for the FIFO"
  px_screenshot fifo_refused "$VECTORISE_BOX"
  px_key "$VECTORISE_BOX" Return
  px_until 10 "! vectorise_box '$main'" || px_fail "the box for the FIFO stays"

  # The JPEG is shown at its own size at the display's corner, without a box.
  vectorise_import "$vecto" "$jpeg"
  px_until 10 "px_screenshot_raw jpeg_shown '$vecto' && px_region_drawn jpeg_shown 210 14 140 100" ||
    px_fail "the JPEG is not shown"
  sleep 1
  px_expect "! vectorise_box '$main'" "no box for a complete JPEG"
  px_screenshot jpeg_shown "$vecto"

  vectorise_import "$vecto" "$logo"
  px_click "$vecto" 24 201 # black and white
  px_click "$vecto" 24 313 # keep the inner outlines
  px_click "$vecto" 99 424 # vectorise
  sleep 1
  px_screenshot vectoriser "$vecto"

  # The cut-short JPEG: the box, then the outlines as they were (the save below writes them).
  vectorise_import "$vecto" "$coupe"
  px_until 10 "vectorise_box '$main'" || px_fail "no box for the cut-short JPEG"
  px_screenshot cut_jpeg_refused
  px_key "$VECTORISE_BOX" Return
  px_until 10 "! vectorise_box '$main'" || px_fail "the box for the cut-short JPEG stays"
  sleep 0.5
  px_screenshot vectoriser_after_refusal "$vecto"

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
