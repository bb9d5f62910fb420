#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, but only those still missing.
# As root: one `apt-get update`, then one install of the missing packages. As anyone else: lists what
# is missing and fails, so the caller can ask for it to be installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ python3
    libsqlite3-dev nlohmann-json3-dev librecast-dev libbullet-dev pkg-config
    libgtest-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
    libopenal-dev
    libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    xvfb
    clang-14 libclang-rt-14-dev
)

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = "installed" ]
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing Debian packages: ${missing[*]}" >&2
    echo "install-deps: install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
