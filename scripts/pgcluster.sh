#!/usr/bin/env bash
# Throwaway test cluster: "start DIRFILE" creates a cluster in a new temporary
# folder and writes that folder's path into DIRFILE; "stop DIRFILE" stops and
# removes it. When KALIMAR_TEST_PGHOST names a running server (the test command
# started one), both do nothing.
set -u
. "$(dirname "$0")/common.sh"
action=$1 dirfile=$2
[ -n "${KALIMAR_TEST_PGHOST:-}" ] && exit 0
case "$action" in
start)
    if [ -f "$dirfile" ]; then
        old=$(cat "$dirfile"); pg_stop "$old" immediate; rm -rf "$old"
    fi
    # A temporary folder, not the build tree: the postgres user must reach it
    # even when the clone sits in a home folder closed to others.
    dir=$(mktemp -d /tmp/kalimar-pg.XXXXXX)
    chmod 755 "$dir"
    PG_INITDB_EXTRA="--no-sync" PG_SERVER_EXTRA="-c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        pg_start "$dir" || { rm -rf "$dir"; exit 1; }
    echo "$dir" >"$dirfile"
    ;;
stop)
    [ -f "$dirfile" ] || exit 0
    dir=$(cat "$dirfile")
    pg_stop "$dir" immediate
    rm -rf "$dir" "$dirfile"
    ;;
*) echo "usage: $0 start|stop DIRFILE" >&2; exit 2 ;;
esac
