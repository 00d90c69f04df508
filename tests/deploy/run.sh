#!/usr/bin/env bash
# Runs the example play deploy/ansible/site.yml against 8 test hosts that it
# starts on this machine (test_hosts.sh: sshd on 127.0.0.1 over a root file
# system of each host's own), as root, as CI runs it. The cases:
#   - a first run installs the package and the program on every host, with
#     that host's serial port and pop-up key, read back with zovcfig over SSH;
#   - a second run reports changed=0 on every host and leaves every file of
#     the program, the package and the drive with its bytes and times;
#   - --check --diff after one host's pop-up key changed in the inventory
#     reports that host alone as changed, shows the new key, writes nothing;
#   - a host whose sshd is stopped mid-run is unreachable, the others finish;
#   - dovrin_phone_state=absent leaves no file of the program and no package
#     on any host, but the data file a user changed; a second one changes
#     nothing.
# The package is DOVRIN_DEPLOY_DEB, else what scripts/package makes; the
# logs of the plays are copied into the folder DOVRIN_DEPLOY_LOGS if given. Prints
# "N passed, N failed" at the end; exit code 1 on any failure. Every host is
# stopped, and the test's folder removed, however the test ends.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
if [ "$(id -u)" -ne 0 ]; then
  echo "deploy test: needs root (namespaces, mounts and sshd for the test hosts)" >&2
  echo "0 passed, 1 failed"
  exit 1
fi
scripts/install-packages scripts/packages-deploy || exit 1
deb=${DOVRIN_DEPLOY_DEB:-}
if [ -z "$deb" ]; then
  scripts/package >/dev/null || exit 1
  deb=$(echo "$PWD"/build-package/dovrin-phone_*_amd64.deb)
fi
deb=$(realpath "$deb")

source "$here/test_hosts.sh"
source "$here/site_play.sh"
work=$(mktemp -d)
play=
cleanup() {
  if [ -n "$play" ]; then kill "$play" 2>/dev/null; fi
  hosts_stop
  if [ -n "${DOVRIN_DEPLOY_LOGS:-}" ]; then cp "$work"/*.log "$DOVRIN_DEPLOY_LOGS"/ 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

hosts=8
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name" >&2
  fi
}
show_log() {
  echo "--- $1" >&2
  tail -n 60 "$1" >&2
}

# Drive C: of each host: the programs' own default, and a folder of the
# inventory's on one host.
drive=/root/.local/share/dovrin-phone/drive_c
drive_of() {
  local own
  own=$(play_drive "$1")
  echo "${own:-$drive}"
}
# Every file of the program on a host, with its bytes and times: the drive,
# the distribution folder, the commands and the copy of the package.
snapshot() {
  local d
  d=$(drive_of "$1")
  ssh_host "$1" "find $d /usr/share/dovrin-phone /usr/bin/dovrin-phone-install /usr/bin/zovcfig \
    /var/cache/dovrin-phone -printf '%p %y %s %T@ %C@ %m\n' 2>/dev/null | sort;
    find $d /usr/share/dovrin-phone /var/cache/dovrin-phone -type f -exec sha256sum {} + 2>/dev/null | sort"
}
snapshot_all() {
  local i
  for ((i = 1; i <= hosts; i++)); do snapshot "$i" >"$work/$1.$i" || return 1; done
}
same_snapshots() {
  local i ok=0
  for ((i = 1; i <= hosts; i++)); do
    [ -f "$work/$1.$i" ] || continue
    snapshot "$i" >"$work/$1.$i.after"
    if ! diff "$work/$1.$i" "$work/$1.$i.after" >&2; then
      echo "host$i: files changed" >&2
      ok=1
    fi
  done
  return $ok
}
# Every host of the recap with FIELD compared to a number: "changed -eq 0".
every_host() {
  local log=$1 field=$2 test=$3 value=$4 i got ok=0
  shift 4
  for ((i = 1; i <= hosts; i++)); do
    case " $* " in *" $i "*) continue ;; esac
    got=$(play_recap "$log" "host$i" "$field")
    if [ -z "$got" ] || ! [ "$got" "$test" "$value" ]; then
      echo "host$i: $field=$got, expected $test $value" >&2
      ok=1
    fi
  done
  return $ok
}

# The settings host I's ZOV.EXE holds: the port and the pop-up key.
popup_name() {
  case $1 in
    A) echo CTRL-ALT-M ;; B) echo CTRL-LEFT SHIFT-HOME ;; C) echo CTRL-DEL ;;
    D) echo 'ALT-RIGHT SHIFT-*' ;; E) echo 'CTRL-LEFT SHIFT->' ;; F) echo CTRL-BACKSPACE ;;
    G) echo CTRL-ALT-P ;; H) echo ALT-LEFT SHIFT-P ;; I) echo CTRL-RIGHT SHIFT-P ;;
    J) echo CTRL-F10 ;; K) echo CTRL-ALT-F9 ;; L) echo CTRL-ALT-HOME ;;
  esac
}
settings_are() {
  local i=$1 port=$2 letter=$3 json
  json=$(ssh_host "$i" "zovcfig --show --json $(drive_of "$i")/PBOOK/ZOV.EXE") || return 1
  /usr/bin/python3 -c '
import json, sys
s = json.loads(sys.argv[1])
want = dict(serial_port=int(sys.argv[2]), modem_present=True, popup=sys.argv[3])
got = dict(serial_port=s["serial_port"], modem_present=s["modem_present"], popup=s["popup_hot_key"]["name"])
if got != want:
    sys.exit("host%s: %s, expected %s" % (sys.argv[4], got, want))
' "$json" "$port" "$(popup_name "$letter")" "$i"
}
every_host_configured() {
  local i ok=0
  for ((i = 1; i <= hosts; i++)); do
    settings_are "$i" "$(play_port "$i")" "${1:-$(play_popup "$i")}" || ok=1
  done
  return $ok
}
installed_everywhere() {
  local i ok=0
  for ((i = 1; i <= hosts; i++)); do
    ssh_host "$i" "dpkg-query -W -f '\${Status}' dovrin-phone | grep -q 'install ok installed' &&
      cmp -s /usr/share/dovrin-phone/README.DOC $(drive_of "$i")/PBOOK/README.DOC" || {
      echo "host$i: the package or the program is not installed" >&2
      ok=1
    }
  done
  return $ok
}

# The modules' documentation, as ansible-doc shows it to a site.
documented() {
  HOME=$work/home ANSIBLE_LOCAL_TEMP=$work/ansible-local ansible-doc \
    -M "$PWD/deploy/ansible/roles/dovrin_phone/library" "$1" >"$work/doc.txt" 2>&1 &&
    grep -q "^> ${1^^}" "$work/doc.txt" || { cat "$work/doc.txt" >&2; return 1; }
}
check "ansible-doc reads the install module's documentation" documented dovrin_phone_install
check "ansible-doc reads the settings module's documentation" documented dovrin_phone_settings

hosts_start "$work" "$hosts" || exit 1
play_setup "$work" "$hosts" "$deb"
play_inventory "$hosts"

# A check run on hosts that have nothing yet.
play_run "$work/fresh.log" --check --diff
fresh=$?
[ "$fresh" -eq 0 ] || show_log "$work/fresh.log"
check "a check run on new hosts ends well" [ "$fresh" -eq 0 ]
check "a check run on new hosts reports every host changed" every_host "$work/fresh.log" changed -gt 0
nothing_there() {
  local i ok=0 there
  for ((i = 1; i <= hosts; i++)); do
    there=$(ssh_host "$i" "dpkg-query -W -f '\${Status}\n' dovrin-phone 2>/dev/null | grep -v not-installed;
      ls -d /usr/share/dovrin-phone /var/cache/dovrin-phone /root/.local/share/dovrin-phone \
        $(drive_of "$i") 2>/dev/null")
    [ -z "$there" ] || { echo "host$i has: $there" >&2; ok=1; }
  done
  return $ok
}
check "a check run on new hosts writes nothing" nothing_there

# A first run.
play_run "$work/first.log"
first=$?
[ "$first" -eq 0 ] || show_log "$work/first.log"
check "the first run ends well" [ "$first" -eq 0 ]
check "the first run changes every host" every_host "$work/first.log" changed -gt 0
check "the package and the program are on every host" installed_everywhere
check "every host carries its own port and pop-up key" every_host_configured

# The modules on their own, on host 1: a failure carries the program's own
# message, and a folder given as a DOS path is found as the programs find it.
module() {
  HOME=$play_folder/home ANSIBLE_CONFIG=$play_folder/ansible.cfg ANSIBLE_NOCOLOR=1 \
    ansible host1 -M "$play_repo/deploy/ansible/roles/dovrin_phone/library" -m "$@"
}
# The task's message and the program's own standard error are the same, once
# the names of the answers files are taken out of both.
same_message() {
  local log=$1 program=$2 own msg
  own=$(ssh_host 1 "$program" 2>&1 >/dev/null | sed 's|[^ ]*\.ans:|FILE:|')
  msg=$(/usr/bin/python3 -c '
import json, sys
text = open(sys.argv[1]).read()
print(json.loads(text[text.index("{"):])["msg"])' "$log" | sed 's|[^ ]*\.ans:|FILE:|')
  [ -n "$own" ] && [ "$msg" = "$own" ] || {
    echo "the task says: $msg" >&2
    echo "the program says: $own" >&2
    return 1
  }
}
module dovrin_phone_settings -a "file=$drive/PBOOK/ZOV.EXE settings={'popup':'Z'}" >"$work/bad-setting.log" 2>&1
check "a refused setting fails the task" grep -q 'host1 | FAILED' "$work/bad-setting.log"
check "a refused setting fails with zovcfig's message" same_message "$work/bad-setting.log" \
  "zovcfig --set popup=Z --json $drive/PBOOK/ZOV.EXE"
ssh_host 1 "printf 'port = 9\nexisting = yes\n' >/root/bad.ans"
module dovrin_phone_install -a "answers={'port':9}" >"$work/bad-answer.log" 2>&1
check "a refused answer fails the task" grep -q 'host1 | FAILED' "$work/bad-answer.log"
check "a refused answer fails with the installer's message" same_message "$work/bad-answer.log" \
  "dovrin-phone-install --answers /root/bad.ans --json"
module dovrin_phone_settings -a "target=C:\\PBOOK settings={'popup':'$(play_popup 1)','port':$(play_port 1)}" \
  >"$work/target.log" 2>&1
check "settings by DOS path find the installed ZOV.EXE" grep -q "host1 | SUCCESS" "$work/target.log"
check "settings that hold already change nothing" grep -q '"changed": false' "$work/target.log"
ssh_host 1 "rm -f /root/bad.ans"

# The program goes to the user the task runs as: on host 1, a user of its
# own installs it into the default drive C: of that user, and takes it out.
ssh_host 1 "useradd -m clerk"
module dovrin_phone_install -e ansible_user=clerk -a "answers={'modem':'no'}" >"$work/clerk.log" 2>&1
check "another user installs the program" grep -q "host1 | CHANGED" "$work/clerk.log"
owned_by_clerk() {
  [ "$(ssh_host 1 "stat -c %U /home/clerk/.local/share/dovrin-phone/drive_c/PBOOK/ZOV.EXE")" = clerk ] || {
    cat "$work/clerk.log" >&2
    return 1
  }
}
check "the other user's copy is in that user's drive C:, that user's own" owned_by_clerk
module dovrin_phone_install -e ansible_user=clerk -a "state=absent" >"$work/clerk-absent.log" 2>&1
check "the other user uninstalls it" grep -q "host1 | CHANGED" "$work/clerk-absent.log"
check "the other user's copy is gone" ssh_host 1 "! test -e /home/clerk/.local/share/dovrin-phone/drive_c/PBOOK"

# The same play again.
snapshot_all before-second
play_run "$work/second.log"
second=$?
[ "$second" -eq 0 ] || show_log "$work/second.log"
check "the second run ends well" [ "$second" -eq 0 ]
check "the second run changes nothing on any host" every_host "$work/second.log" changed -eq 0
check "the second run leaves every file's bytes and times" same_snapshots before-second

# A check run with one host's pop-up key changed.
play_inventory "$hosts" 3 popup L
play_run "$work/check.log" --check --diff
checked=$?
[ "$checked" -eq 0 ] || show_log "$work/check.log"
check "the check run ends well" [ "$checked" -eq 0 ]
check "the check run reports the changed host as changed" every_host "$work/check.log" changed -gt 0 1 2 4 5 6 7 8
check "the check run reports every other host unchanged" every_host "$work/check.log" changed -eq 0 3
check "the check run's diff shows the new pop-up key" grep -qF "\"name\": \"CTRL-ALT-HOME\"" "$work/check.log"
check "the check run writes nothing" same_snapshots before-second
check "the changed host keeps its pop-up key" settings_are 3 "$(play_port 3)" "$(play_popup 3)"
# And with one host's serial port changed, which the installer's answers give.
play_inventory "$hosts" 5 port 4
play_run "$work/check-port.log" --check --diff
checked=$?
[ "$checked" -eq 0 ] || show_log "$work/check-port.log"
check "a check run of a new port ends well" [ "$checked" -eq 0 ]
check "a check run of a new port reports that host as changed" every_host "$work/check-port.log" changed -gt 0 1 2 3 4 6 7 8
check "a check run of a new port reports every other host unchanged" every_host "$work/check-port.log" changed -eq 0 5
check "a check run of a new port shows it in the diff" grep -qE '^\+ +"serial_port": 4' "$work/check-port.log"
check "a check run of a new port writes nothing" same_snapshots before-second
check "the host keeps its port" settings_are 5 "$(play_port 5)" "$(play_popup 5)"
play_inventory "$hosts"

# A host stopped while the play runs: once the first task that connects has
# run on every host, host 8's sshd and sessions end.
play_run "$work/unreachable.log" &
play=$!
for ((tries = 0; tries < 1200; tries++)); do
  grep -q 'TASK \[dovrin_phone : Copy the package' "$work/unreachable.log" 2>/dev/null && break
  sleep 0.1
done
host_stop 8
wait "$play"
stopped=$?
play=
check "a run with a host gone ends with the unreachable hosts' code" [ "$stopped" -eq 4 ]
check "the stopped host is reported unreachable" every_host "$work/unreachable.log" unreachable -gt 0 1 2 3 4 5 6 7
check "the other hosts finish without a failure" every_host "$work/unreachable.log" failed -eq 0 8
check "the other hosts are reachable" every_host "$work/unreachable.log" unreachable -eq 0 8
finish() {
  local i ok=0
  for ((i = 1; i < hosts; i++)); do
    [ "$(play_recap "$work/unreachable.log" "host$i" ok)" = "$(play_recap "$work/second.log" "host$i" ok)" ] || {
      echo "host$i did not run every task" >&2
      ok=1
    }
  done
  return $ok
}
check "the other hosts run every task" finish
rm -f "$work"/*.8 "$work"/*.8.after
hosts=7

# Uninstallation, with the data file changed on host 2.
ssh_host 2 "echo 'A. User, 555-0100' >>$drive/PBOOK/EXAMPLE.D@T"
phone_book=$(ssh_host 2 "sha256sum <$drive/PBOOK/EXAMPLE.D@T")
play_run "$work/absent.log" -e dovrin_phone_state=absent --limit '!host8'
absent=$?
[ "$absent" -eq 0 ] || show_log "$work/absent.log"
check "the uninstallation ends well" [ "$absent" -eq 0 ]
check "the uninstallation changes every host" every_host "$work/absent.log" changed -gt 0
check "the uninstallation warns of the kept data file" grep -q 'EXAMPLE.D@T was kept' "$work/absent.log"
nothing_left() {
  local i ok=0 left
  for ((i = 1; i <= hosts; i++)); do
    left=$(ssh_host "$i" "dpkg-query -W -f '\${Status}\n' dovrin-phone 2>/dev/null | grep -v not-installed;
      ls -d /usr/share/dovrin-phone /usr/bin/dovrin-phone-install /usr/bin/zovcfig /var/cache/dovrin-phone \
        2>/dev/null; find $(drive_of "$i") -mindepth 1 2>/dev/null;
      find /root /var/tmp \"\$(dirname \"\$(mktemp -u)\")\" -name 'dovrin-phone-*.ans' 2>/dev/null")
    local expected=
    if [ "$i" -eq 2 ]; then expected=$(printf '%s\n' "$drive/PBOOK" "$drive/PBOOK/EXAMPLE.D@T"); fi
    if [ "$left" != "$expected" ]; then
      echo "host$i keeps: $left" >&2
      ok=1
    fi
  done
  [ "$(ssh_host 2 "sha256sum <$drive/PBOOK/EXAMPLE.D@T")" = "$phone_book" ] || {
    echo "host2's changed data file has other bytes" >&2
    ok=1
  }
  return $ok
}
check "no file of the program is left but the changed data file" nothing_left
play_run "$work/absent-again.log" -e dovrin_phone_state=absent --limit '!host8'
again=$?
[ "$again" -eq 0 ] || show_log "$work/absent-again.log"
check "a second uninstallation ends well" [ "$again" -eq 0 ]
check "a second uninstallation changes nothing" every_host "$work/absent-again.log" changed -eq 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
