#!/usr/bin/env bash
# Installs the Debian packages that building and testing dorv need, when missing.
set -euo pipefail
pkgs=(cmake g++ clang make pkg-config libboost-graph-dev libgtest-dev python3 libpython3-dev gringo clasp minisat)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
