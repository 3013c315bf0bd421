# The image vectoriser from the main window: the image button opens it, a logo is imported
# through the file dialog, previewed in black and white and vectorised with its inner outlines;
# the five outlines are saved as DXF into the library, and OK hands them to the source preview.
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

  local dxf=$PX_HOME/Documents/Tarvelo/Bibliotheque/logo.dxf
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

  px_close "$main"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID"
  px_key "$PX_WID" Return
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
  px_expect_nothing_running
}
