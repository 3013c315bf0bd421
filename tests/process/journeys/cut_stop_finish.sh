# A cut on the virtual board, as a user makes it: the sample circle clicked in the library tree,
# dragged from the preview onto the work area, the cut tab, the cut button, GO; once the wire
# moves, STOP; the resume panel; "Terminer la découpe" runs the rest of the cut to its end; the
# end message; the close answered Oui. The board's clock runs 15 times faster than real time.

journey()
{
  px_board clock_scale=15
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 30
  local main=$PX_WID
  px_cut_sample_circle "$main"

  px_click "$main" 164 504 # STOP, in the place of the cancel button
  sleep 1
  px_screenshot resume_panel "$main"
  # The resume panel's STOP under "Lancer le retour", and "Terminer la découpe".
  px_expect "px_region_drawn resume_panel 150 270 90 40" "the resume panel shows its STOP"
  px_click "$main" 60 370 # Terminer la découpe
  px_wait_window '^machine disponible$' "$PX_PID" 60
  local end=$PX_WID
  px_screenshot cut_finished
  px_key "$end" Return
  px_wait_no_window '^machine disponible$' "$PX_PID"

  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
