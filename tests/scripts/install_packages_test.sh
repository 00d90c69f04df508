#!/usr/bin/env bash
# scripts/install-packages, run by a user who is not root, on lists of
# packages that are installed and on a list with one that no machine has: the
# first ends quietly with 0; the second names what is missing, prints the
# command that installs it and ends with 1. Argument: the script under test.
set -u
script=$1
if [ "$(id -u)" -eq 0 ]; then
  # As root the script would install what it finds missing. The checkout may
  # lie where only root can reach (a private temporary folder), so both
  # scripts run from a copy that the other user can read.
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  chmod 755 "$copy"
  cp "$0" "$copy/test.sh"
  cp "$script" "$copy/install-packages"
  setpriv --reuid=65534 --regid=65534 --clear-groups "$copy/test.sh" "$copy/install-packages"
  exit
fi
dir=$(mktemp -d)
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
