#!/usr/bin/env bash
# scripts/install-packages, run by a user who is not root, on lists of
# packages that are installed and on a list with one that no machine has: the
# first ends quietly with 0; the second names what is missing, prints the
# command that installs it and ends with 1. Argument: the script under test.
set -u
script=$1
# Exit code for a test that this machine cannot run (ctest: skipped).
skip=77
if [ "$(id -u)" -eq 0 ]; then
  # As root the script would install what it finds missing, so both scripts
  # run as an unprivileged user, from a copy that this user can read: the
  # checkout, and TMPDIR itself, may lie where only root can reach (a
  # private folder of 0700). A temporary folder that the other user can
  # reach, in TMPDIR or else in the system's own, holds the copy and a folder
  # of that user's own for its TMPDIR.
  as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  copy=
  for where in TMPDIR system; do
    if [ "$where" = TMPDIR ]; then
      copy=$(mktemp -d 2>/dev/null) || continue
    else
      copy=$(env -u TMPDIR mktemp -d 2>/dev/null) || continue
    fi
    chmod 755 "$copy"
    printf '#!/bin/sh\nexit 0\n' >"$copy/probe"
    chmod 755 "$copy/probe"
    if as_other "$copy/probe" 2>/dev/null; then break; fi
    rm -rf "$copy"
    copy=
  done
  if [ -z "$copy" ]; then
    echo "SKIPPED: no temporary folder where user 65534 can run a script"
    exit "$skip"
  fi
  trap 'rm -rf "$copy"' EXIT
  cp "$0" "$copy/test.sh"
  cp "$script" "$copy/install-packages"
  chmod 755 "$copy/test.sh" "$copy/install-packages"
  mkdir -m 700 "$copy/tmp"
  chown 65534:65534 "$copy/tmp"
  status=0
  TMPDIR="$copy/tmp" as_other "$copy/test.sh" "$copy/install-packages" || status=$?
  exit "$status"
fi
if ! dir=$(mktemp -d); then
  echo "SKIPPED: no temporary folder can be made (TMPDIR: ${TMPDIR:-not set})"
  exit "$skip"
fi
trap 'rm -rf "$dir"' EXIT
fail=0
check() { # a description, then the status of the check
  if [ "$2" -ne 0 ]; then
    echo "FAILED: $1"
    fail=1
  fi
}

# Both packages are essential to Debian. Comments, blank lines and two lists.
printf '# a comment\n\nbash   # the shell\n' >"$dir/first"
printf 'coreutils\n' >"$dir/second"
out=$("$script" "$dir/first" "$dir/second" 2>&1)
check "installed packages: exit code 0" $?
[ -z "$out" ]
check "installed packages: no output, got: $out" $?

# The missing one on a last line without a line end.
printf 'bash\ncoreutils  # present\ndovrin-no-such-package' >"$dir/missing"
err=$("$script" "$dir/missing" 2>&1 >/dev/null)
check "a missing package: exit code 1" $(($? == 1 ? 0 : 1))
grep -qxF "  sudo apt-get install --no-install-recommends dovrin-no-such-package" <<<"$err"
check "a missing package: the command that installs it, got: $err" $?
grep -qxF "These Debian packages are missing: dovrin-no-such-package" <<<"$err"
check "a missing package: only it is named, got: $err" $?
exit "$fail"
