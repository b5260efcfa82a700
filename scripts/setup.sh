# Shared by the README's commands: installs what is missing and builds.
# Sourced, not run. Leaves LYO_ROOT and LYO_BUILD set.
set -euo pipefail
LYO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LYO_BUILD="${LYO_BUILD:-$LYO_ROOT/build}"

lyo_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libqt6opengl6-dev
  qt6-charts-dev qt6-serialport-dev qt6-svg-dev qt6-tools-dev libgl-dev fonts-dejavu-core
  qt6-translations-l10n xvfb xauth ccache libssl-dev libmosquitto-dev)
# What the tests run beside the programs: the batch report's PDF is read back with pdftotext and
# checked with qpdf. The plant link is tested against a real broker and its client, over TLS with
# certificates that openssl makes.
lyo_test_packages=(poppler-utils qpdf mosquitto mosquitto-clients openssl)

lyo_install_missing() {
  local missing=()
  for p in "${lyo_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
}

# Optimised, without debug information: that roughly halves the time to build and link.
# LYO_CXX_FLAGS="-O2 -g" (or any flags) builds a tree to debug in.
LYO_CXX_FLAGS="${LYO_CXX_FLAGS:--O2}"

# Extra arguments go to cmake when it configures the tree.
lyo_build() {
  # ccache is optional: it only makes rebuilds of an unchanged tree quick. The precompiled
  # headers need the sloppiness: their time stamps and macros differ from tree to tree.
  local launcher=()
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$LYO_ROOT" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$LYO_ROOT" -B "$LYO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$LYO_CXX_FLAGS -DNDEBUG" "${launcher[@]}" "$@" >/dev/null
  local start=$SECONDS
  cmake --build "$LYO_BUILD" -j "$(nproc)"
  echo "Built $LYO_BUILD in $((SECONDS - start)) s"
}
