#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster, runs
# the whole test suite headless, and removes the cluster whatever the result.
set -u
. "$(dirname "$0")/common.sh"

install_packages || exit 1
export KALIMAR_BUILD=${KALIMAR_BUILD:-$KALIMAR_ROOT/build}
build_project || exit 1

dir=$(mktemp -d /tmp/kalimar-pgtest.XXXXXX)
chmod 755 "$dir"
child=
cleanup() {
    # ctest leaves running tests behind when it is killed: end its whole group.
    [ -n "$child" ] && kill -TERM -- "-$child" 2>/dev/null && wait "$child" 2>/dev/null
    pg_stop "$dir" immediate
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

PG_INITDB_EXTRA="--no-sync" PG_SERVER_EXTRA="-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    pg_start "$dir" || exit 1
export KALIMAR_TEST_PGHOST=$dir/sock KALIMAR_TEST_PGPORT=5432
export QT_QPA_PLATFORM=offscreen

cd "$KALIMAR_BUILD" || exit 1
# In the background so that a TERM is handled at once, not after the suite.
setsid ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@" &
child=$!
wait "$child"
rc=$?
child=
exit $rc
