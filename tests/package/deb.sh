#!/usr/bin/env bash
# The Debian package: installs, starts, removes cleanly. Changes the system,
# so it runs only as root and only where no qn3300 package is installed.
# Usage: deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# The libraries the program links come with it.
for lib in libncursesw libyaml-cpp; do
  dpkg-deb -f "$deb" Depends | grep -q "$lib" || { echo "FAIL: the package does not depend on $lib"; exit 1; }
done
if [ "$(id -u)" -ne 0 ]; then echo "deb: not root, package install not tried: skipped"; exit 77; fi
if [ "$(dpkg-query -W -f='${db:Status-Status}' qn3300 2>/dev/null)" = installed ]; then
  echo "deb: a qn3300 package is already installed: skipped"; exit 77
fi

dpkg -i "$deb" >/dev/null
trap 'dpkg --purge qn3300 >/dev/null 2>&1 || true' EXIT
qn3300 --version | grep -q '^qn3300 ' || { echo "FAIL: qn3300 --version"; exit 1; }
MANPAGER=cat MANWIDTH=80 man -l /usr/share/man/man1/qn3300.1.gz 2>/dev/null | grep -q 'field tuning workbench' ||
  { echo "FAIL: the man page does not render"; exit 1; }
[ -f /usr/lib/udev/rules.d/60-qn3300.rules ] || { echo "FAIL: no udev rule"; exit 1; }
bash "$here/installed_program.sh" /usr/bin/qn3300

dpkg --purge qn3300 >/dev/null
trap - EXIT
for f in /usr/bin/qn3300 /usr/share/qn3300 /usr/share/man/man1/qn3300.1.gz /usr/lib/udev/rules.d/60-qn3300.rules; do
  [ ! -e "$f" ] || { echo "FAIL: $f is left after removal"; exit 1; }
done
echo "deb: installed, ran and removed cleanly"
