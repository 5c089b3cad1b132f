# Sourced by the install steps: apt without questions, and the installation
# of whichever of the named Debian packages are missing.
export DEBIAN_FRONTEND=noninteractive
APT="apt-get -o DPkg::Lock::Timeout=600 -y -q"

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    $APT update
    $APT install --no-install-recommends "${missing[@]}"
  fi
}
