#!/usr/bin/env bash
# Sets up and builds the program, then runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
cat <<'MSG'
Vorlane Desktop cannot start yet: the application shell is not built.
Once it is, this command starts the messenger's window; for now it builds the
libraries the program will be made of.
MSG
