#!/bin/sh
# in_terminal.sh COLS ROWS COMMAND [ARG...]
#
# Runs COMMAND on a pseudo terminal of its own, COLS x ROWS: Wine gives a
# program a console only when it runs on a terminal, as large as that. What
# COMMAND writes to its standard output is printed once it ends (the
# terminal's picture is dropped), and its exit code is this script's. Its
# standard error stays on the terminal: with both outputs elsewhere, Wine
# cannot tell the terminal's size.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cols=$1
rows=$2
shift 2
command="stty cols $cols rows $rows;"
for arg in "$@"; do
  command="$command '$(printf '%s' "$arg" | sed "s/'/'\\\\''/g")'"
done
# The terminal's input is a pipe that stays open and silent until the end: at
# the end of its input, script would type an end-of-file character into the
# terminal, which the program would read as a key.
mkfifo "$dir/input"
TERM=${TERM:-xterm} script -qefc "$command >'$dir/log'" /dev/null <"$dir/input" >/dev/null &
exec 3>"$dir/input"
status=0
wait $! || status=$?
exec 3>&-
cat "$dir/log"
exit "$status"
