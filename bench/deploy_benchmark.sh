#!/usr/bin/env bash
# bench/deploy_benchmark.sh [COUNT...]
# Prints the wall time of the example play's first run (package, program and
# settings) and of its second, idempotent run on COUNT test hosts (default 8
# and 32), started on this machine as the deployment test starts them, with
# as many forks as hosts, or DOVRIN_DEPLOY_FORKS. Needs root. Prints figures; checks nothing. The
# package is DOVRIN_DEPLOY_DEB, else what scripts/package makes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "deploy benchmark: needs root, for the test hosts" >&2
  exit 1
fi
scripts/install-packages scripts/packages-deploy
deb=${DOVRIN_DEPLOY_DEB:-}
if [ -z "$deb" ]; then
  scripts/package >/dev/null
  deb=$(echo "$PWD"/build-package/dovrin-phone_*_amd64.deb)
fi
deb=$(realpath "$deb")
counts=("$@")
if [ "${#counts[@]}" -eq 0 ]; then counts=(8 32); fi

source tests/deploy/test_hosts.sh
source tests/deploy/site_play.sh
work=
cleanup() {
  hosts_stop
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

printf '%6s %6s %10s %10s %10s\n' hosts forks start/s first/s second/s
for count in "${counts[@]}"; do
  work=$(mktemp -d)
  hosts_count=0
  t0=$(now)
  hosts_start "$work" "$count"
  t1=$(now)
  forks=${DOVRIN_DEPLOY_FORKS:-$count}
  play_setup "$work" "$forks" "$deb"
  play_inventory "$count"
  play_run "$work/first.log" || { tail -n 40 "$work/first.log" >&2; exit 1; }
  t2=$(now)
  play_run "$work/second.log" || { tail -n 40 "$work/second.log" >&2; exit 1; }
  t3=$(now)
  printf '%6d %6d %10s %10s %10s\n' "$count" "$forks" "$(seconds "$t0" "$t1")" \
    "$(seconds "$t1" "$t2")" "$(seconds "$t2" "$t3")"
  hosts_stop
  rm -rf "$work"
  work=
done
echo "($(nproc) processors; first: package copied and installed, program installed, settings applied; second: nothing to change)"
