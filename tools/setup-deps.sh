# Sourced by ./check and ./play: installs the Debian packages the build and the tests need
# (xvfb and xauth run the X11 tests under a virtual display; xdotool gives the play test its
# input and x11-apps' xwd captures its screen; matchbox-window-manager gives the screen test's
# full-screen window the desktop's size, as a desktop's window manager does). SDL 1.2 is
# sdl12-compat, the 1.2 interface over SDL 2; Xlib sizes the full-screen window where no window
# manager runs.
ORB_PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config python3 git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libagg-dev
  libsdl1.2-compat-dev libx11-dev libopenal-dev libvorbis-dev libogg-dev libcurl4-openssl-dev
  libpixman-1-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps matchbox-window-manager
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
