# The machine parameters window as a user opens it twice: first with the built-in table, then
# after choosing a user table of the settings file. It keeps one width whatever the table and the
# memory names; Escape typed in a digit-only field leaves the field and asks, as the window's
# close does, whether to quit without saving.
journey()
{
  local datas=$PX_HOME/Documents/Tarvelo/Datas
  mkdir -p "$datas"
  {
    printf '%s\r\n' "[Matiere_Par defaut]" "ChauffeDecoupe=65" "VitesseDecoupeExpert=4.0" \
      "SaigneeExpert=1.0" "[Fichiers]" "[Parametres]" "MatiereUtilisee=Par defaut" \
      "MachineUtilisee=(Defaut)" "Langue=francais" "ModeNormalExpert=Normal" "CoeffNett=3000" \
      "[Machine_Atelier]"
    local axe nom dir step inv
    for axe in X1:4:3:0 X2:6:5:0 Y1:8:7:1 Y2:10:9:1; do
      IFS=: read -r nom dir step inv <<<"$axe"
      printf '%s\r\n' "SortieDir$nom=$dir" "InvSignalSortieDir$nom=$inv" "SortieStep$nom=$step" \
        "InvSignalSortieStep$nom=0" "PasParTourMoteur$nom=400" "MicroPas$nom=32" "MmParTour$nom=40.0"
    done
    printf '%s\r\n' InversionSignalOnOffMoteurs=1 VmaxSansAccXY=6.0 VmaxAvecAccXY=10.0 \
      PenteAcceleration=6 FrequenceInterpolateur=50000 ChauffeMaxiSur100=80 AutoMoteursOff=1 \
      DelaiAutoMoteursOff=1 VitesseDecoupeParDefaut=4.0 SaigneeParDefaut=1.0 \
      VitesseRapideParDefaut=8.0 CourseX=980.0 CourseY=510.0 OrigineEnHaut=0 MargeFilBloc=15.0 \
      MargeFilPlateau=1.0 MargeOrigineBloc=5.0 TempoChauffe=2 SwitchsActifs=0 \
      OrigineAutomatique=0 MmToOrigineX1=0.0 MmToOrigineX2=0.0 MmToOrigineY1=0.0 \
      MmToOrigineY2=0.0 ActiverRangementAuto=1 RangementSuivantX=900.0 RangementSuivantY=500.0 \
      OrientationX=0
  } >"$datas/Tarvelo.ini"
  px_start
  px_wait_window '^Tarvelo$' "$PX_PID" 60
  local main=$PX_WID parameters first second
  sleep 1

  px_click "$main" 216 42 # the machine parameters button
  px_wait_window '^Param.*tres de la machine$' "$PX_PID"
  parameters=$PX_WID
  sleep 0.5
  first=$(px_window_width "$parameters")
  px_screenshot parameters_built_in_table "$parameters"
  # The user table, last in the list.
  px_click "$parameters" 223 31
  sleep 0.5
  px_key "$parameters" End Return
  sleep 0.5
  # Escape in the X1 steps-per-turn field: it leaves the field and closes as the window does.
  px_click "$parameters" 278 230
  px_key "$parameters" Escape
  px_wait_window '^Attention$' "$PX_PID" 10
  px_screenshot escape_from_a_digit_field
  px_key "$PX_WID" alt+o
  px_wait_no_window '^Param.*tres de la machine$' "$PX_PID" 5

  px_click "$main" 216 42
  px_wait_window '^Param.*tres de la machine$' "$PX_PID"
  parameters=$PX_WID
  sleep 0.5
  second=$(px_window_width "$parameters")
  px_screenshot parameters_user_table "$parameters"
  px_expect "[ -n '$first' ] && [ '$first' = '$second' ]" \
    "one width at every opening (${first:-?}, then ${second:-?} pixels)"
  px_close "$parameters"
  px_wait_window '^Attention$' "$PX_PID" 10
  px_key "$PX_WID" alt+o
  px_wait_no_window '^Param.*tres de la machine$' "$PX_PID" 5

  px_close_confirmed "$main" "$PX_PID"
  px_expect_nothing_running
}
