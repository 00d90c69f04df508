#!/usr/bin/env bash
# Builds the packages with scripts/package and checks them on this machine
# (as root, as CI runs it): lintian finds no error in the Debian package; it
# installs with dpkg -i, its two commands start and install unattended into
# a temporary drive given by relative paths, and dpkg -r removes every file
# it put there. The Windows zip holds the eight files of the distribution
# folder in one folder, with the texts for Windows, and its programs start
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
scripts/package >/dev/null
deb=$(echo build-package/dovrin-phone_*.deb)
zip=$(echo build-package/dovrin-phone-*-windows.zip)
work=$(mktemp -d)
# The Wine prefix of scripts/test-windows, made here if it has not run.
prefix=$root/build-win/wine-prefix
cleanup() {
  sh tests/platform/windows/wine_server.sh stop "$prefix" >/dev/null 2>&1 || true
  if dpkg -s dovrin-phone >/dev/null 2>&1; then dpkg -r dovrin-phone >/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || {
  cat "$work/lintian.txt" >&2
  fail "lintian reports errors in $deb"
}

dpkg -i "$deb" >/dev/null
dpkg-query -L dovrin-phone >"$work/files.txt"
[ "$(dovrin-phone-install --version)" = "INSTALL.EXE (Dovrin Phone) V4.4" ] || fail "dovrin-phone-install --version"
[ "$(zovcfig --version)" = "ZOVCFIG.EXE (Dovrin Phone) V4.4" ] || fail "zovcfig --version"

# The drive folder and the answers file are named relative to the user's
# directory, which is not the one the installer runs in.
mkdir -p "$work/user/drive_c"
printf 'target = C:\\TEL\nmodem = no\n' >"$work/user/site.ans"
(cd "$work/user" && DOS_DRIVE_C=drive_c dovrin-phone-install --answers site.ans >"$work/install.txt") ||
  fail "the unattended installation failed: $(cat "$work/install.txt")"
# ZOV.EXE is installed with the settings the answers gave, the rest as they are.
for name in INSTALL.EXE ZOVCFIG.EXE README.DOC README.1ST EXAMPLE.D@T ZOVREG.FRM SITEZOV.FRM; do
  cmp -s "/usr/share/dovrin-phone/$name" "$work/user/drive_c/TEL/$name" || fail "$name was not installed into C:\\TEL"
done
(cd "$work/user/drive_c/TEL" && DOS_DRIVE_C=.. zovcfig --show) | grep -qF 'Data file:        C:\TEL\EXAMPLE.D@T' ||
  fail "zovcfig --show does not show the installed data file"

# Absolute paths go through as they are: the drive folder and the answers file
# named from the root, from a directory that is not theirs.
mkdir -p "$work/absolute/drive_c"
printf 'target = C:\\ABS\nmodem = no\n' >"$work/absolute/site.ans"
(cd / && DOS_DRIVE_C="$work/absolute/drive_c" dovrin-phone-install --answers "$work/absolute/site.ans" \
  >"$work/install.txt") || fail "the installation with absolute paths failed: $(cat "$work/install.txt")"
cmp -s /usr/share/dovrin-phone/README.DOC "$work/absolute/drive_c/ABS/README.DOC" ||
  fail "the installation with absolute paths did not install into C:\\ABS"
# Started in a directory reached through a link, relative names count from
# where the kernel finds them (../ of the link's target), and a name keeps
# its trailing newline.
mkdir -p "$work/physical/real/sub" "$work/physical/real/drive_c"
ln -s real/sub "$work/physical/link"
newline_name=$(printf 'site.ans\nx')
newline_name=${newline_name%x}
printf 'target = C:\\PHYS\nmodem = no\n' >"$work/physical/real/sub/$newline_name"
(cd "$work/physical/link" && DOS_DRIVE_C=../drive_c dovrin-phone-install --answers "$newline_name" \
  >"$work/install.txt") || fail "the installation from a linked directory failed: $(cat "$work/install.txt")"
cmp -s /usr/share/dovrin-phone/README.DOC "$work/physical/real/drive_c/PHYS/README.DOC" ||
  fail "the installation from a linked directory did not install into ../drive_c of the link's target"

# The file joined to its option, as GNU programs take it, counts from the
# user's directory too.
printf 'target = C:\\JOIN\nmodem = no\n' >"$work/user/join.ans"
(cd "$work/user" && DOS_DRIVE_C=drive_c dovrin-phone-install --answers=join.ans >"$work/install.txt") ||
  fail "the installation with --answers=FILE failed: $(cat "$work/install.txt")"
cmp -s /usr/share/dovrin-phone/README.DOC "$work/user/drive_c/JOIN/README.DOC" ||
  fail "the installation with --answers=FILE did not install into C:\\JOIN"

dpkg -r dovrin-phone >/dev/null
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then fail "dpkg -r left $path"; fi
done <"$work/files.txt"
[ ! -e /usr/share/dovrin-phone ] || fail "dpkg -r left /usr/share/dovrin-phone"

unzip -Z1 "$zip" | sort >"$work/zip.txt"
folder=$(basename "$zip" .zip)
printf "$folder/%s\n" "" EXAMPLE.D@T INSTALL.EXE README.1ST README.DOC SITEZOV.FRM ZOV.EXE ZOVCFIG.EXE ZOVREG.FRM |
  sort >"$work/expected.txt"
diff "$work/expected.txt" "$work/zip.txt" >&2 || fail "$zip does not hold exactly the distribution folder"
unzip -q "$zip" -d "$work/windows"
# Its texts are those written for Windows.
for text in README.DOC README.1ST; do
  if grep -qE 'local/share|lpr |Z: is the' "$work/windows/$folder/$text"; then fail "$text of $zip speaks of Linux"; fi
done
grep -q 'C: is C:' "$work/windows/$folder/README.DOC" || fail "README.DOC of $zip does not give the Windows drives"
mkdir -p "$(dirname "$prefix")"
sh tests/platform/windows/wine_server.sh start "$prefix"
for program in INSTALL ZOVCFIG ZOV; do
  version=$(cd "$work/windows/$folder" && WINEPREFIX="$prefix" WINEDEBUG=-all wine "$program.EXE" --version | tr -d '\r')
  [ "$version" = "$program.EXE (Dovrin Phone) V4.4" ] || fail "$program.EXE --version under Wine printed: $version"
done
echo "package test: $deb and $zip passed"
