# Helpers for the journeys that run the real program as a user does: its own X server (Xvfb)
# with a window manager (openbox), a fresh home folder, the virtual board beside the program,
# input from outside (xdotool), screenshots (ImageMagick). Sourced by run_journey.sh; a journey
# is a file defining `journey`, written with these helpers:
#
#   px_board KEY=VALUE...            the virtual board's settings file (before px_start)
#   px_start [ARG...]                starts the program with those arguments; its pid in PX_PID
#   px_wait_window REGEX [PID] [S]   a visible window whose title matches (its id in PX_WID), or
#                                    the journey fails
#   px_wait_no_window REGEX [PID] [S]
#   px_click WID X Y                 left click at X, Y inside the window
#   px_drag WID X1 Y1 X2 Y2          left button pressed at X1, Y1, moved in steps, released at
#                                    X2, Y2 (all inside the window)
#   px_key WID KEY...                keys (xdotool names: Return, alt+F4, ctrl+s)
#   px_type WID TEXT
#   px_close WID                     asks the window manager to close the window (Alt+F4)
#   px_close_confirmed WID PID       closes the main window, answers Oui, expects status 0
#   px_window_width WID
#   px_screenshot NAME [WID]         the screen (or a window), checked saved and not blank
#   px_pixel NAME X Y                colour (#RRGGBB) of a pixel of a screenshot taken before
#   px_wait_exit PID [S]             waits for the end of a program started by px_start; its exit
#                                    status in PX_STATUS
#   px_expect COND MESSAGE / px_fail MESSAGE
#   px_region_drawn NAME X Y W H     true when that rectangle of a screenshot holds more than one
#                                    colour
#   px_board_trace                   the virtual board's trace file (px_board_traced turns it on)
#   px_board_left_safe               true when the board's last call left the heat off, its
#                                    program cleared and nothing queued
#   px_board_control KEY=VALUE...    orders for the running board (fail_next=N, connected=0|1,
#                                    latency_us=N), carried out at its next call
#                                    (px_board_traced turns the control file on)
#   px_slow_exchange_then_sigterm ORDER SECONDS [AFTER]
#                                    SIGTERM SECONDS into the call that takes ORDER's latency
#   px_cut_sample_circle WID         the sample circle placed, its cut prepared and launched;
#                                    returns once the wire moves
#
# Every wait is bounded; whatever happens, the journey's processes are stopped and its folder
# removed at the end (screenshots and logs stay in the build tree).
set -uo pipefail

PX_PIDS=()      # programs started by px_start
PX_SERVICES=()  # Xvfb and the window manager
PX_FAILED=0

px_log() { printf '[%s] %s\n' "$(date +%T.%N | cut -c1-12)" "$*" >&2; }

px_fail()
{
  px_log "FAILED: $*"
  PX_FAILED=1
  px_screenshot_raw "failure" || true
  exit 1
}

px_expect()
{
  # px_expect "test expression" "message"
  if ! eval "$1"; then px_fail "$2 [$1]"; fi
}

# True while the process runs (a finished child that was not waited for is a zombie: not running).
px_running()
{
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

px_cleanup()
{
  local pid
  for pid in "${PX_PIDS[@]}" "${PX_SERVICES[@]}"; do
    if px_running "$pid"; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 20); do px_running "$pid" || break; sleep 0.1; done
      px_running "$pid" && kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  done
  if [ -n "${PX_DIR:-}" ] && [ -d "$PX_DIR" ]; then
    cp "$PX_DIR"/*.log "$PX_OUT/" 2>/dev/null
    rm -rf "$PX_DIR"
  fi
}

# px_init BIN_DIR OUT_DIR: the home folder, the display and the window manager.
px_init()
{
  PX_BIN=$1
  PX_OUT=$2
  local tool
  for tool in Xvfb openbox xdotool xprop import identify convert; do
    command -v "$tool" >/dev/null || { px_log "missing $tool: run scripts/install.sh"; exit 1; }
  done
  [ -x "$PX_BIN/tarvelo" ] || { px_log "no program at $PX_BIN/tarvelo"; exit 1; }
  rm -rf "$PX_OUT" && mkdir -p "$PX_OUT"
  PX_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-journey.XXXXXX")
  trap px_cleanup EXIT
  trap 'exit 1' INT TERM
  PX_HOME=$PX_DIR/home
  mkdir -p "$PX_HOME/.config" "$PX_HOME/.local/share" "$PX_HOME/.cache" "$PX_DIR/run"
  chmod 700 "$PX_DIR/run"

  # Xvfb picks a free display and writes its number when it is ready to take clients.
  local fifo=$PX_DIR/display
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >"$PX_DIR/xvfb.log" 2>&1 &
  PX_SERVICES+=($!)
  local number=""
  read -r -t 10 number <>"$fifo" || true
  [ -n "$number" ] || px_fail "the X server did not start"
  export DISPLAY=:$number
  px_spawn "$PX_DIR/openbox.log" openbox --sm-disable
  PX_SERVICES+=("$PX_SPAWNED")
  px_until 10 "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
    px_fail "the window manager did not start"
  px_log "display $DISPLAY, home $PX_HOME"
}

# px_spawn LOG COMMAND...: starts a command in the background with only the environment a
# desktop session gives, in the journey's home; its pid (the command's own) in PX_SPAWNED.
px_spawn()
{
  local log=$1
  shift
  (exec env -i PATH=/usr/bin:/bin HOME="$PX_HOME" USER="${USER:-tester}" LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$PX_HOME/.config" XDG_DATA_HOME="$PX_HOME/.local/share" \
    XDG_CACHE_HOME="$PX_HOME/.cache" XDG_RUNTIME_DIR="$PX_DIR/run" DISPLAY="$DISPLAY" \
    "$@" >"$log" 2>&1) &
  PX_SPAWNED=$!
}

# px_until SECONDS COMMAND: true as soon as the command succeeds, false after SECONDS.
px_until()
{
  local end=$((SECONDS + $1))
  while ! eval "$2"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

px_board()
{
  mkdir -p "$PX_HOME/.config/VexlorSim"
  printf '%s\n' "$@" >"$PX_HOME/.config/VexlorSim/board.ini"
}

px_start()
{
  local n=${#PX_PIDS[@]}
  px_spawn "$PX_DIR/tarvelo-$n.log" "$PX_BIN/tarvelo" "$@"
  PX_PID=$PX_SPAWNED
  PX_PIDS+=("$PX_PID")
  px_log "started the program ($PX_PID)"
}

px_find_window()
{
  local regex=$1 pid=${2:-}
  if [ -n "$pid" ]; then
    xdotool search --all --onlyvisible --pid "$pid" --name "$regex" 2>/dev/null | head -1
  else
    xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -1
  fi
}

px_wait_window()
{
  local regex=$1 pid=${2:-} seconds=${3:-20} end wid
  end=$((SECONDS + seconds))
  while :; do
    wid=$(px_find_window "$regex" "$pid")
    [ -n "$wid" ] && { PX_WID=$wid; return 0; }
    [ "$SECONDS" -ge "$end" ] && px_fail "no window \"$regex\" after ${seconds} s"
    sleep 0.1
  done
}

px_wait_no_window()
{
  local regex=$1 pid=${2:-} seconds=${3:-20}
  px_until "$seconds" "[ -z \"\$(px_find_window '$regex' '$pid')\" ]" ||
    px_fail "window \"$regex\" still there after ${seconds} s"
}

px_activate()
{
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || px_fail "cannot activate window $1"
  px_until 5 "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$1' ]" ||
    px_fail "window $1 did not take the focus"
}

px_click()
{
  px_activate "$1"
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

px_drag()
{
  local wid=$1 x1=$2 y1=$3 x2=$4 y2=$5 step steps=12
  px_activate "$wid"
  xdotool mousemove --window "$wid" "$x1" "$y1"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  # Small steps: the program starts its drag past the drag distance and follows the pointer.
  for step in $(seq "$steps"); do
    xdotool mousemove --window "$wid" $((x1 + (x2 - x1) * step / steps)) \
      $((y1 + (y2 - y1) * step / steps))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}

px_key()
{
  local wid=$1
  shift
  px_activate "$wid"
  xdotool key --clearmodifiers "$@"
}

px_type()
{
  px_activate "$1"
  xdotool type --delay 20 "$2"
}

px_close()
{
  px_key "$1" alt+F4
}

px_screenshot_raw()
{
  [ -n "${DISPLAY:-}" ] || return 1
  import -window "${2:-root}" "$PX_OUT/$1.png" 2>/dev/null
}

px_screenshot()
{
  local file=$PX_OUT/$1.png deviation
  px_screenshot_raw "$@" || px_fail "screenshot $1 not taken"
  [ -s "$file" ] || px_fail "screenshot $1 not saved"
  deviation=$(identify -format '%[fx:standard_deviation]' "$file" 2>/dev/null)
  awk -v d="${deviation:-0}" 'BEGIN { exit !(d > 0) }' || px_fail "screenshot $1 is blank"
}

px_pixel()
{
  convert "$PX_OUT/$1.png" -crop "1x1+$2+$3" -depth 8 txt: 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | head -1
}

px_wait_exit()
{
  local pid=$1 seconds=${2:-10}
  px_until "$seconds" "! px_running $pid" || px_fail "the program ($pid) still runs after ${seconds} s"
  wait "$pid"
  PX_STATUS=$?
  px_log "the program ($pid) ended with status $PX_STATUS"
}

# No program of this journey is left, and no process runs with the journey's home.
px_expect_nothing_running()
{
  local pid
  for pid in "${PX_PIDS[@]}"; do
    px_running "$pid" && px_fail "the program ($pid) is still running"
  done
  local environ
  for environ in $(grep -lsxzF "HOME=$PX_HOME" /proc/[0-9]*/environ); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    case " ${PX_SERVICES[*]} " in *" $pid "*) continue ;; esac
    px_fail "process $pid ($(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")) is still running"
  done
}

# The program's own files in the journey's home.
px_settings_file() { echo "$PX_HOME/Documents/Tarvelo/Datas/Tarvelo.ini"; }

# Width in pixels of a window.
px_window_width()
{
  xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'
}

# Confirms the close box of the main window with Oui and expects the program to end with 0.
px_close_confirmed()
{
  local main=$1 pid=$2
  px_close "$main"
  px_wait_window '^Demande de fermeture de Tarvelo$' "$pid"
  px_key "$PX_WID" alt+o # &Oui
  px_wait_exit "$pid" 10
  px_expect "[ $PX_STATUS -eq 0 ]" "a confirmed close ends with status 0"
}

# True when the rectangle W x H at X, Y of a screenshot holds more than one colour.
px_region_drawn()
{
  local deviation
  deviation=$(convert "$PX_OUT/$1.png" -crop "$4x$5+$2+$3" +repage -format '%[fx:standard_deviation]' \
    info: 2>/dev/null)
  awk -v d="${deviation:-0}" 'BEGIN { exit !(d > 0) }'
}

# The virtual board appends a line per call to its trace (command, status, the state it left),
# which outlives the program. Kept with the journey's logs.
px_board_trace() { echo "$PX_DIR/board-trace.log"; }

# px_board_traced KEY=VALUE...: px_board with the trace and the control file on.
px_board_traced() { px_board "trace_file=$(px_board_trace)" "control_file=$PX_DIR/board-control" "$@"; }

# The board reads its control file before each call and removes it: written whole, then renamed.
px_board_control()
{
  printf '%s\n' "$@" >"$PX_DIR/board-control.new" && mv "$PX_DIR/board-control.new" "$PX_DIR/board-control"
  px_log "told the board: $*"
}

# px_slow_exchange_then_sigterm ORDER SECONDS [AFTER]: the board told ORDER (latency_us=...),
# which it takes at its next call, that call taking that long; SECONDS into it, SIGTERM to the
# program. AFTER, when given, is told the board at once, for the calls after that one.
px_slow_exchange_then_sigterm()
{
  px_board_control "$1"
  px_until 30 "[ ! -e '$PX_DIR/board-control' ]" || px_fail "the board took no order"
  [ -n "${3:-}" ] && px_board_control "$3"
  sleep "$2"
  px_log "SIGTERM, $2 s into the exchange"
  kill -TERM "$PX_PID"
}

px_board_left_safe()
{
  local last
  last=$(tail -n 1 "$(px_board_trace)" 2>/dev/null)
  px_log "the board's last call: $last"
  [[ $last == *" heat=0 program=idle queued=0 "* ]]
}

# The wire moves: the progress text shows at the top of the cut view and the heat-up bar of the
# launch frame is gone.
px_cut_wire_moves()
{
  px_screenshot_raw progress "$1" &&
    px_region_drawn progress 281 10 300 18 &&
    ! px_region_drawn progress 118 404 130 12
}

# The cut of the sample circle as a user makes it, on the main window at its default size
# (1280 x 800): the circle clicked in the library tree, dragged from the preview onto the work
# area, the cut tab, the cut button, GO; returns once the wire moves. The left column has a fixed
# layout (panels in twips, 15 to a pixel), the preview and the work area share the width right
# of it.
px_cut_sample_circle()
{
  local main=$1 width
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
  px_expect "px_region_drawn placed 500 520 200 160" "the circle is on the work area"

  px_click "$main" 106 75 # the Découpe tab
  sleep 0.5
  px_click "$main" 133 496 # the cut button
  sleep 1
  px_screenshot prepared "$main"
  px_click "$main" 60 412 # GO
  px_until 30 "px_cut_wire_moves $main" || px_fail "the cut shows no progress"
  px_screenshot cut_running "$main"
}
