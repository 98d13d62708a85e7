#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the client.
# Extra arguments go to the client (for example -minimized).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release
exec build/client/TavrinSMS "$@"
