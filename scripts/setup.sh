#!/usr/bin/env bash
# Installs what is missing, builds dorv and solves a bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
build/dorv-script < examples/simple.cnf || true
