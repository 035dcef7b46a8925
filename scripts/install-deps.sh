#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those still missing, with
# what they recommend (Wine relies on several recommended libraries, fonts among them).
# Usage: install-deps.sh [extra package ...]
set -euo pipefail

packages=(g++-mingw-w64-x86-64 cmake make wine wine64 xvfb xauth fonts-wine fonts-liberation2
          googletest python3 python3-yaml python3-jsonschema git unzip openssl osslsigncode "$@")
# Node.js with npm, for the workflow checker; a Node.js of another origin that has npm will do.
command -v npm >/dev/null || packages+=(nodejs npm)

# One query for all: every build of a release asks again.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    grep -qFx "$package install ok installed" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this as root to install them." >&2
    exit 1
fi
echo "Installing ${missing[*]} ..."
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
