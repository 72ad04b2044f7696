# Shared set-up for ./play, ./test and ./bench: make sure the Debian packages are present, then
# configure a build folder once. Sourced, not run.
PLAYHOUSE_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libsdl2-ttf-dev fonts-dejavu-core libbox2d-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev)

playhouse_missing_packages() {
  local p missing=()
  for p in "${PLAYHOUSE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

playhouse_install_packages() {
  local missing
  missing=$(playhouse_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2 || { echo "apt-get update failed" >&2; return 1; }
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2 ||
    { echo "apt-get install failed for: $missing" >&2; return 1; }
}

# playhouse_configure DIR BUILD_TYPE [extra cmake args...]
playhouse_configure() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$PLAYHOUSE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >&2 || return 1
  fi
}
