#!/usr/bin/env bash
# manual_page_test.sh PAGE PROGRAM
# The manual page PAGE formats without a warning, and its OPTIONS section
# names exactly the options that PROGRAM --help names, with --help and
# --version, so that the two cannot drift apart; what it asks of the terminal
# and the DOSBox example it gives are what the programs take.
set -euo pipefail
page=$1
program=$2

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$page: groff warns:" >&2
  echo "$warnings" >&2
  exit 1
fi

options_of_help=$({ "$program" --help; printf '%s\n' --help --version; } |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
options_of_page=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g' |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
if [ "$options_of_help" != "$options_of_page" ]; then
  echo "$page and $program --help name different options:" >&2
  diff <(echo "$options_of_help") <(echo "$options_of_page") >&2 || true
  exit 1
fi

# The terminal the page asks for is the one the programs need: 80 x 24, on
# which they show the rows that matter of their 80 x 25 screen.
sizes=$(grep -oE '80 \\\(mu [0-9]+' "$page" | sort -u)
if [ -n "$sizes" ] && [ "$sizes" != '80 \(mu 24' ]; then
  echo "$page asks for a terminal of $sizes characters; the programs need 80 x 24" >&2
  exit 1
fi

# No mount line it gives as an example is one the programs refuse: Z: is
# DOSBox's own drive.
if grep -qiE 'mount z( |:)' "$page"; then
  echo "$page gives a mount line for Z:, which the programs refuse" >&2
  exit 1
fi
