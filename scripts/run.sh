#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, starts Tarvelo on the
# virtual board (libVexlorCom.so beside the executable).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
bash scripts/build.sh
exec "${TARVELO_BUILD_DIR:-build}/bin/tarvelo"
