# A cut on the virtual board, as a user makes it: the sample circle clicked in the library tree,
# dragged from the preview onto the work area, the cut tab, the cut button, GO; once the wire
# moves, STOP; the resume panel; "Terminer la découpe" runs the rest of the cut to its end; the
# end message; the close answered Oui. The board's clock runs 15 times faster than real time.
#
# Coordinates are those of the main window at its default size (1280 x 800): the left column has
# a fixed layout (panels in twips, 15 to a pixel), the preview and the work area share the width
# right of it.

# True when the rectangle W x H at X, Y of a screenshot holds more than one colour.
cut_region_drawn()
{
  local deviation
  deviation=$(convert "$PX_OUT/$1.png" -crop "$4x$5+$2+$3" +repage -format '%[fx:standard_deviation]' \
    info: 2>/dev/null)
  awk -v d="${deviation:-0}" 'BEGIN { exit !(d > 0) }'
}

# The wire moves: the progress text shows at the top of the cut view and the heat-up bar of the
# launch frame is gone.
cut_wire_moves()
{
  px_screenshot_raw progress "$1" &&
    cut_region_drawn progress 281 10 300 18 &&
    ! cut_region_drawn progress 118 404 130 12
}

journey()
{
  px_board clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  local main=$PX_WID
  local width
  width=$(px_window_width "$main")
  px_expect "[ '$width' -eq 1280 ]" "the main window opens at its default width"
  # The views right of the left column (x 273 on, width - 274 wide): the preview in the top 321
  # pixels, the work area below it.
  local views_middle=$((273 + (width - 274) / 2))

  # Tree rows: Bibliotheque, Mes Decoupes, cercle.dxf, rectangles.txt.
  px_click "$main" 97 138
  sleep 0.5
  # Inside the circle drawn in the preview, dragged to the lower left of the work area.
  px_drag "$main" $((views_middle - 76)) 200 $((views_middle - 176)) 600
  sleep 0.5
  px_screenshot placed "$main"
  px_expect "cut_region_drawn placed 500 520 200 160" "the circle is on the work area"

  px_click "$main" 106 75 # the Découpe tab
  sleep 0.5
  px_click "$main" 133 496 # the cut button
  sleep 1
  px_screenshot prepared "$main"
  px_click "$main" 60 412 # GO
  px_until 30 "cut_wire_moves $main" || px_fail "the cut shows no progress"
  px_screenshot cut_running "$main"

  px_click "$main" 164 504 # STOP, in the place of the cancel button
  sleep 1
  px_screenshot resume_panel "$main"
  # The resume panel's STOP under "Lancer le retour", and "Terminer la découpe".
  px_expect "cut_region_drawn resume_panel 150 270 90 40" "the resume panel shows its STOP"
  px_click "$main" 60 370 # Terminer la découpe
  px_wait_window '^machine disponible$' "$PX_PID" 60
  local end=$PX_WID
  px_screenshot cut_finished
  px_key "$end" Return
  px_wait_no_window '^machine disponible$' "$PX_PID"

  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
