#!/usr/bin/env bash
# Installs what is missing, builds, starts the private PostgreSQL cluster of
# this working copy (created the first time) and starts the program on it.
set -u
. "$(dirname "$0")/common.sh"

install_packages || exit 1
export KALIMAR_BUILD=${KALIMAR_BUILD:-$KALIMAR_ROOT/build}
build_project || exit 1

area=$KALIMAR_ROOT/.kalimar
mkdir -p "$area/work"
dir=$area/pg
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$dir"
    chown postgres:postgres "$dir"
    # The postgres user must reach the folder; a clone under a closed home
    # folder gets its cluster in /var/tmp instead.
    if ! runuser -u postgres -- test -w "$dir"; then
        dir=/var/tmp/kalimar-pg-$(echo "$KALIMAR_ROOT" | md5sum | cut -c1-8)
        echo "The postgres user cannot reach $area; the cluster lives in $dir"
    fi
fi

pg_start "$dir" || exit 1
trap 'pg_stop "$dir"' EXIT

psql_cmd() { pg_run "$(pg_bindir)/psql" -h "$dir/sock" -p 5432 -U postgres -d postgres -tAq "$@"; }
if [ "$(psql_cmd -c "SELECT 1 FROM pg_database WHERE datname = 'kalimar'")" != "1" ]; then
    psql_cmd -c "CREATE DATABASE kalimar ENCODING 'UTF8' TEMPLATE template0" || exit 1
fi

# The login window starts with these connection settings filled in.
export KALIMAR_DB_HOST=$dir/sock KALIMAR_DB_PORT=5432 KALIMAR_DB_NAME=kalimar KALIMAR_DB_LOGIN=postgres

echo "Database: socket $dir/sock, database kalimar, login postgres (no password)."
echo "Working folder (reports in output/, gui.ini, temporary.xml): $area/work"
echo "Program login: admin, with the password given when the database was built (asked at the first start)."
cd "$area/work" && "$KALIMAR_BUILD/kalimar"
