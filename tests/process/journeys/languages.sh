# The interface languages in the real program: for each language the settings file names before
# the start, the splash window greets in it, the main window (both tabs) and the machine
# parameters window are photographed, and the close box answers with that language's Yes.
# The parameters window keeps its French texts in every language.
journey()
{
  local datas=$PX_HOME/Documents/Tarvelo/Datas
  mkdir -p "$datas"
  # language setting | splash title | close box title | Yes key
  local cases=(
    "francais|Tarvelo - Bienvenue !|Demande de fermeture de Tarvelo|alt+o"
    "english|Tarvelo - Welcome !|Closing Tarvelo|alt+y"
    "espanol|Tarvelo - Bienvenido !|Cierre de Tarvelo|alt+s"
    "deutsch|Tarvelo - Willkommen !|Tarvelo beenden|alt+j"
  )
  local entry value splash_title close_title yes
  for entry in "${cases[@]}"; do
    IFS='|' read -r value splash_title close_title yes <<<"$entry"
    px_log "language $value"
    # The settings of a first start, with the language to try.
    printf '%s\r\n' "[Matiere_Par defaut]" "ChauffeDecoupe=65" "VitesseDecoupeExpert=4.0" \
      "SaigneeExpert=1.0" "[Fichiers]" "[Parametres]" "MatiereUtilisee=Par defaut" \
      "MachineUtilisee=(Defaut)" "Langue=$value" "ModeNormalExpert=Normal" "CoeffNett=3000" \
      >"$datas/Tarvelo.ini"

    px_start
    px_wait_window "^$splash_title\$" "$PX_PID"
    px_wait_window '^Tarvelo$' "$PX_PID"
    local main=$PX_WID
    px_wait_no_window "^$splash_title\$" "$PX_PID" 2
    px_screenshot "${value}_creation" "$main"
    # The cut tab: its caption lies between 95 and 100 pixels in every language.
    px_click "$main" 95 75
    sleep 0.5
    px_screenshot "${value}_decoupe" "$main"

    # The machine settings button opens the parameters window.
    px_click "$main" 216 42
    px_wait_window '^Param.*tres de la machine$' "$PX_PID"
    local parameters=$PX_WID
    sleep 0.5
    px_screenshot "${value}_parametres" "$parameters"
    # Closing it asks for confirmation: a fixed French text, with the Yes button of the
    # language's own button texts.
    px_close "$parameters"
    px_wait_window '^Attention$' "$PX_PID"
    px_key "$PX_WID" "$yes"
    px_wait_no_window '^Param.*tres de la machine$' "$PX_PID" 5

    px_close "$main"
    px_wait_window "^$close_title\$" "$PX_PID"
    px_screenshot "${value}_fermeture"
    px_key "$PX_WID" "$yes"
    px_wait_exit "$PX_PID" 10
    px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0 ($value)"
    px_expect "grep -qxF \"Langue=$value\"\$'\\r' '$datas/Tarvelo.ini'" \
      "the language setting is kept ($value)"
  done
  px_expect_nothing_running
}
