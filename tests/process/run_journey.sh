#!/usr/bin/env bash
# Runs one journey of the real program (tests/process/journeys/*.sh) under its own X server:
#   run_journey.sh BIN_DIR OUT_DIR JOURNEY_FILE
# Screenshots and the program's output go to OUT_DIR.
source "$(dirname "$0")/lib.sh"
px_init "$1" "$2"
source "$3"
journey
px_log "passed"
