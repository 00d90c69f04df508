# The controller's side of the deployment test and its benchmark, sourced by
# bash after test_hosts.sh: an Ansible configuration of the test's own (its
# known_hosts, its key, its temporary folders, a HOME of its own so nothing
# lands in the user's ~/.ansible), an inventory of the group "site" with a
# serial port and a pop-up key for each host, and a run of the example play.
#
#   play_setup FOLDER FORKS DEB   writes FOLDER/ansible.cfg; DEB is the package
#   play_inventory N [I NAME VALUE]  the inventory of hosts 1..N; host I, if
#                                 given, gets VALUE for NAME (popup or port)
#   play_port I, play_popup I     host I's serial port and pop-up key letter
#   play_drive I                  host I's dovrin_phone_drive_c, or nothing
#   play_run LOG ARGS...          runs site.yml (ARGS: --check, -e ...) into LOG
#   play_recap LOG HOST FIELD     FIELD (ok, changed, unreachable, failed) of
#                                 HOST in the recap of LOG

play_folder=
play_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
play_popups=(A B C D E F G H I J K L)

play_setup() {
  play_folder=$1
  local forks=$2
  play_deb=$3
  mkdir -p "$play_folder/home" "$play_folder/cp" "$play_folder/ansible-local"
  cat >"$play_folder/ansible.cfg" <<EOF
[defaults]
inventory = $play_folder/inventory.yml
forks = $forks
host_key_checking = True
interpreter_python = /usr/bin/python3
local_tmp = $play_folder/ansible-local
retry_files_enabled = False
timeout = 10

[ssh_connection]
pipelining = True
retries = 0
control_path_dir = $play_folder/cp
ssh_args = -o ControlMaster=auto -o ControlPersist=60s -o UserKnownHostsFile=$play_folder/known_hosts -o StrictHostKeyChecking=yes -o BatchMode=yes
EOF
}

play_port() { echo $(((($1 - 1) % 4) + 1)); }
play_popup() { echo "${play_popups[($1 - 1) % 12]}"; }
play_drive() { if [ "$1" -eq 4 ]; then echo /srv/dos/drive_c; fi; }

play_inventory() {
  local count=$1 other=${2:-0} name=${3:-} value=${4:-} i popup port
  {
    echo "all:"
    echo "  vars:"
    echo "    ansible_user: root"
    echo "    ansible_ssh_private_key_file: $play_folder/id_ed25519"
    echo "    dovrin_phone_deb: $play_deb"
    echo "  children:"
    echo "    site:"
    echo "      hosts:"
    for ((i = 1; i <= count; i++)); do
      popup=$(play_popup "$i") port=$(play_port "$i")
      if [ "$i" -eq "$other" ]; then eval "$name=\$value"; fi
      echo "        host$i:"
      echo "          ansible_host: 127.0.0.1"
      echo "          ansible_port: $(host_port "$i")"
      echo "          dovrin_phone_answers: {dialing: yes, modem: yes, port: $port, irq: default, dial: tone}"
      echo "          dovrin_phone_settings: {popup: $popup}"
      if [ -n "$(play_drive "$i")" ]; then echo "          dovrin_phone_drive_c: $(play_drive "$i")"; fi
    done
  } >"$play_folder/inventory.yml"
}

play_run() {
  local log=$1
  shift
  HOME=$play_folder/home ANSIBLE_CONFIG=$play_folder/ansible.cfg ANSIBLE_NOCOLOR=1 \
    ANSIBLE_FORCE_COLOR=0 ansible-playbook "$play_repo/deploy/ansible/site.yml" "$@" >"$log" 2>&1
}

play_recap() {
  # Recap lines: "host3 : ok=6 changed=0 unreachable=0 failed=0 skipped=1 ..."
  awk -v host="$2" -v field="$3" '
    /^PLAY RECAP/ { recap = 1; next }
    recap && $1 == host {
      for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] == field) print kv[2] }
    }' "$1"
}
