#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), builds Selvano and either starts it or runs
# every test.
#   scripts/bootstrap.sh run    install what is missing, build, start the program
#   scripts/bootstrap.sh test   install what is missing, check the formatting of the tracked
#                               C++ sources, build with sanitizers, run all tests
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n
  libsqlitecpp-dev libsqlite3-dev libzip-dev libcups2-dev libpoppler-qt6-dev nlohmann-json3-dev
  fonts-roboto-unhinted fonts-dejavu-core fonts-material-design-icons-iconfont fonts-noto-color-emoji
  cmake ninja-build g++ pkg-config clang-format xvfb xauth poppler-utils zbar-tools sqlite3 zip)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

jobs=$(nproc)

case "${1:-}" in
  run)
    install_missing
    # The program alone, in one piece: no test programs, libraries linked in.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELVANO_BUILD_TESTS=OFF \
      -DSELVANO_SHARED_LIBS=OFF
    cmake --build build/release -j "$jobs"
    exec build/release/selvano
    ;;
  test)
    install_missing
    # Every tracked source must already be formatted with the repository's .clang-format.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSELVANO_SANITIZE=ON
    cmake --build build/asan -j "$jobs"
    cd build/asan
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
