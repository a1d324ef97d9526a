# Shared by scripts/run, scripts/test and scripts/fuzz: install what is
# missing, then build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages, by name (the same on Debian 12, 13 and current Ubuntu).
# What the program needs to build:
QN_PROGRAM_PACKAGES=(cmake ninja-build g++ libncurses-dev libyaml-cpp-dev nlohmann-json3-dev)
# What the tests, benchmarks, fuzz targets and the package test add:
QN_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev
                  clang-format clang-tidy dpkg-dev file man-db lintian)

qn_package_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# qn_install_missing PACKAGE...
qn_install_missing() {
  local missing=()
  for pkg in "$@"; do
    qn_package_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

# qn_build DIR [cmake options...] [-- TARGET...]
qn_build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then shift; targets=("$@"); break; fi
    options+=("$1"); shift
  done
  cmake -S "$ROOT" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" --target "${targets[@]}"
  else
    cmake --build "$dir"
  fi
}
