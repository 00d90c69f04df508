# Test hosts on this machine, for the deployment test and its benchmark;
# sourced by bash, run as root. Each host is an sshd on 127.0.0.1 at a port
# of its own, in mount and PID namespaces of its own, over a root file system
# of its own: an overlay over / whose upper layer is a tmpfs in that mount
# namespace. Everything a host writes (packages, home folders) is on that host
# alone, and all of it goes when its namespace's first process ends:
# stopping a host is killing its namespace's first process by its PID
# (SIGKILL), which takes the sshd, every session under it and the mounts
# with it. A host starts without Dovrin Phone, even where this machine has it.
#
#   hosts_start FOLDER N   starts hosts 1..N; FOLDER (made by the caller) gets
#                          the test's keys, known_hosts and one folder a host
#   host_port I, host_pid I
#   host_root I            a path to host I's root file system, from outside
#   host_stop I            stops host I and waits until it is gone
#   hosts_stop             stops every host started (for a trap on EXIT)
#   ssh_host I COMMAND...  runs COMMAND on host I as root

hosts_folder=
hosts_count=0

hosts_free_ports() {
  # Bound all at once, so the ports differ; the kernel gives free ones.
  /usr/bin/python3 - "$1" <<'EOF'
import socket, sys
socks = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    socks.append(s)
print(' '.join(str(s.getsockname()[1]) for s in socks))
EOF
}

hosts_start() {
  hosts_folder=$1
  local count=$2 i
  ssh-keygen -q -t ed25519 -N '' -C deploy-test -f "$hosts_folder/id_ed25519"
  ssh-keygen -q -t ed25519 -N '' -C deploy-test-host -f "$hosts_folder/host_key"
  cp "$hosts_folder/id_ed25519.pub" "$hosts_folder/authorized_keys"
  : >"$hosts_folder/known_hosts"
  read -r -a ports <<<"$(hosts_free_ports "$count")"
  for ((i = 1; i <= count; i++)); do
    local d=$hosts_folder/host$i port=${ports[i - 1]}
    mkdir -p "$d/fs"
    echo "$port" >"$d/port"
    echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$hosts_folder/host_key.pub")" >>"$hosts_folder/known_hosts"
    # The host's first process is bash (PID 1 of its PID namespace), which
    # mounts its file systems and becomes the sshd.
    unshare --mount --pid --fork --kill-child bash -c '
      set -e
      d=$1 keys=$2 port=$3
      mount -t tmpfs tmpfs "$d"
      mkdir -p "$d/upper" "$d/work" "$d/root"
      mount -t overlay overlay -o "lowerdir=/,upperdir=$d/upper,workdir=$d/work" "$d/root"
      mount -t proc proc "$d/root/proc"
      mount --rbind /dev "$d/root/dev"
      mount --rbind /sys "$d/root/sys"
      mkdir -p "$d/root/run/sshd"
      # A host starts without the program, whatever this machine holds of it
      # (a drive of its own user, an installed package): removing it here
      # hides it in this host alone.
      rm -rf "$d/root/root/.local/share/dovrin-phone" "$d/root/var/cache/dovrin-phone"
      if chroot "$d/root" dpkg-query -W -f "\${Status}" dovrin-phone 2>/dev/null | grep -q " installed"; then
        chroot "$d/root" dpkg --purge dovrin-phone >/dev/null 2>&1
      fi
      cp "$keys/authorized_keys" "$d/root/etc/test_keys"
      install -m 600 "$keys/host_key" "$d/root/etc/test_host_key"
      exec chroot "$d/root" /usr/sbin/sshd -D -e -p "$port" -h /etc/test_host_key \
        -o ListenAddress=127.0.0.1 -o AuthorizedKeysFile=/etc/test_keys \
        -o PidFile=none -o MaxStartups=100'"'"':30:200'"'"' -o MaxSessions=50
    ' host "$d/fs" "$hosts_folder" "$port" >"$d/sshd.log" 2>&1 &
    echo $! >"$d/pid"
    hosts_count=$i
  done
  for ((i = 1; i <= count; i++)); do
    local tries=0
    until (exec 3<>"/dev/tcp/127.0.0.1/$(host_port "$i")") 2>/dev/null; do
      tries=$((tries + 1))
      if [ "$tries" -gt 300 ] || ! kill -0 "$(host_pid "$i")" 2>/dev/null; then
        echo "host $i did not start:" >&2
        cat "$hosts_folder/host$i/sshd.log" >&2
        return 1
      fi
      sleep 0.1
    done
  done
}

host_port() { cat "$hosts_folder/host$1/port"; }
host_pid() { cat "$hosts_folder/host$1/pid"; }

host_root() {
  # The root of the host's sshd: the namespace's first process, the child of unshare.
  local child
  child=$(cat "/proc/$(host_pid "$1")/task/$(host_pid "$1")/children" 2>/dev/null)
  echo "/proc/${child%% *}/root"
}

host_stop() {
  local pid child
  [ -f "$hosts_folder/host$1/pid" ] || return 0
  pid=$(host_pid "$1")
  child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
  child=${child%% *}
  # SIGKILL to the namespace's first process ends every other one in it;
  # unshare then reaps it and ends, and this shell reaps unshare.
  if [ -n "$child" ]; then kill -KILL "$child" 2>/dev/null || true; else kill -KILL "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
  rm -f "$hosts_folder/host$1/pid"
}

hosts_stop() {
  local i
  [ -n "$hosts_folder" ] || return 0
  for ((i = 1; i <= hosts_count; i++)); do
    host_stop "$i"
  done
  # The controller's shared connections end with their hosts; any still
  # there is told to end.
  local socket
  for socket in "$hosts_folder"/cp/*; do
    [ -S "$socket" ] && ssh -o ControlPath="$socket" -O exit dummy >/dev/null 2>&1
  done
  return 0
}

ssh_host() {
  local i=$1
  shift
  ssh -q -i "$hosts_folder/id_ed25519" -p "$(host_port "$i")" \
    -o UserKnownHostsFile="$hosts_folder/known_hosts" -o StrictHostKeyChecking=yes \
    -o BatchMode=yes -o ConnectTimeout=10 root@127.0.0.1 "$@"
}
