# Sourced by ./check and ./play: installs the Debian packages the build and the tests need
# (xvfb and xauth run the X11 tests under a virtual display; xdotool gives the play test its
# input and x11-apps' xwd captures its screen).
ORB_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config python3 git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libagg-dev
  libsdl1.2-compat-dev libopenal-dev libvorbis-dev libogg-dev libcurl4-openssl-dev
  libpixman-1-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps
)

orb_install_deps() {
  local missing=()
  for p in "${ORB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}
