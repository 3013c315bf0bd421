# First start in an empty home: the first-run files, the splash then the main window; closed
# through the window manager and confirmed with Oui, the program ends with status 0, leaves
# nothing running and a whole settings file.
journey()
{
  px_start
  px_wait_window '^Tarvelo - Bienvenue !$' "$PX_PID"
  local splash=$PX_WID
  px_screenshot splash "$splash"
  px_wait_window '^Tarvelo$' "$PX_PID"
  local main=$PX_WID
  px_expect "[ $main != $splash ]" "the main window is not the splash"
  px_wait_no_window '^Tarvelo - Bienvenue !$' "$PX_PID" 2

  local root=$PX_HOME/Documents/Tarvelo
  local file
  for file in "Datas/Tarvelo.ini" "Bibliotheque/cercle.dxf" "Bibliotheque/rectangles.txt"; do
    px_expect "[ -s '$root/$file' ]" "first-run file $file made"
  done
  px_expect "[ -d '$root/Bibliotheque/Mes Decoupes' ]" "first-run folder Mes Decoupes made"
  px_screenshot main_window "$main"
  # The status strip's "Interface" label, green: board found.
  px_expect "[ \"\$(px_pixel main_window 6 18)\" = '#C0FFC0' ]" "the board's label is green"

  px_close "$main"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$PX_PID"
  px_screenshot close_box
  px_key "$PX_WID" alt+o # &Oui: Qt's own texts are French too
  px_wait_exit "$PX_PID" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
  px_expect_nothing_running

  local ini
  ini=$(px_settings_file)
  local line
  for line in "[Matiere_Par defaut]" "ChauffeDecoupe=65" "VitesseDecoupeExpert=4.0" \
    "SaigneeExpert=1.0" "[Fichiers]" "[Parametres]" "MatiereUtilisee=Par defaut" \
    "MachineUtilisee=(Defaut)" "Langue=francais" "ModeNormalExpert=Normal" "CoeffNett=3000"; do
    px_expect "grep -qxF \"\$line\"\$'\\r' '$ini'" "settings file holds $line"
  done
  px_expect "[ \"\$(grep -c \$'\\r\$' '$ini')\" -eq \"\$(wc -l <'$ini')\" ]" \
    "every line of the settings file ends in CR LF"
}
