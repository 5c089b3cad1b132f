#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on Debian 12.
# Safe to run again: apt skips what is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
APT="apt-get -o DPkg::Lock::Timeout=600 -y -q"

# The server package asks for the SYSDBA password at install time; answer it up front.
FB_SYSDBA_PASSWORD="${FB_SYSDBA_PASSWORD:-masterkey}"
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password ${FB_SYSDBA_PASSWORD}" | debconf-set-selections
echo "firebird3.0-server shared/firebird/enabled boolean true" | debconf-set-selections

PKGS=(firebird3.0-server firebird3.0-utils firebird-dev qt6-base-dev libsimpleini-dev
      libpugixml-dev libgtest-dev libbenchmark-dev fonts-ipafont-gothic cmake g++ make
      libxml2-utils xvfb xdotool poppler-utils
      qt6-translations-l10n libqt6svg6
      lintian desktop-file-utils appstream scdoc man-db dpkg-dev file librsvg2-bin
      openbox x11-utils locales clang-format clang-tidy)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $APT update
  $APT install --no-install-recommends "${missing[@]}"
fi

# The desktop tests and the README pictures run the windows as an operator
# sees them: in the ja_JP.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  if grep -q '^# *ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen
fi

# The embedded engine keeps its lock files in /tmp/firebird, which the
# firebird group shares; an operator outside the group cannot open the books
# in stand-alone mode. The user who ran this through sudo joins the group
# (effective at their next login).
if [ -n "${SUDO_USER:-}" ] && [ "${SUDO_USER}" != root ] && id "${SUDO_USER}" >/dev/null 2>&1; then
  if ! id -nG "${SUDO_USER}" | tr ' ' '\n' | grep -qx firebird; then
    usermod -aG firebird "${SUDO_USER}"
    echo "setup: ${SUDO_USER} added to the firebird group; log in again for it to take effect"
  fi
fi
