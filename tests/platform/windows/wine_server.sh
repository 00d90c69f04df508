#!/bin/sh
# wine_server.sh start|stop PREFIX
#
# start: makes the Wine prefix PREFIX the first time (quietly, without the
# offers to install Mono and Gecko) and starts a wine server that stays up
# until stopped, so that each test's wine start is quick.
# stop: stops that server.
set -eu
action=$1
export WINEPREFIX="$2"
export WINEDEBUG=-all
case "$action" in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    fi
    # A server left from wineboot or an earlier run ends first, so that the
    # one started now is the persistent one.
    wineserver -k 2>/dev/null || true
    wineserver -w
    # The server and the services that the first wine start brings up outlive
    # this script, and a test runner waits for whoever holds the output it
    # reads: so they are started here, with their output going nowhere.
    wineserver -p >/dev/null 2>&1 </dev/null
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot >/dev/null 2>&1 </dev/null
    ;;
  stop)
    wineserver -k || true
    ;;
  *)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
