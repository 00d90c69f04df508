#!/usr/bin/env bash
# manual_page_test.sh PAGE PROGRAM
# The manual page PAGE formats without a warning, and its OPTIONS section
# names exactly the options that PROGRAM --help names, with --help and
# --version, so that the two cannot drift apart.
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
