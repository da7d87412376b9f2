#!/usr/bin/env bash
# Installs what is missing, builds, starts the private PostgreSQL cluster of
# this working copy (created the first time) and starts the program on it.
set -u
. "$(dirname "$0")/common.sh"

install_packages || exit 1
export KALIMAR_BUILD=${KALIMAR_BUILD:-$KALIMAR_ROOT/build}
# The program and its manual only: the test programs are built by scripts/test.sh.
build_project kalimar manual || exit 1

area=$KALIMAR_ROOT/.kalimar
mkdir -p "$area/work"
work_folder_files "$area/work" || exit 1
work_folder_manual "$area/work" || exit 1
dir=$area/pg
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$dir"
    chown postgres:postgres "$dir"
    chmod 700 "$dir"
    # The postgres user must reach the folder; a clone under a closed home
    # folder gets its cluster in /var/tmp instead, in a folder that only the
    # postgres user may own.
    if ! (cd / && runuser -u postgres -- test -w "$dir"); then
        dir=/var/tmp/kalimar-pg-$(echo "$KALIMAR_ROOT" | md5sum | cut -c1-8)
        echo "The postgres user cannot reach $area; the cluster lives in $dir"
        pg_private_dir "$dir" postgres || exit 1
    fi
fi

pg_start "$dir" || exit 1
trap 'pg_stop "$dir"' EXIT

# The program works as a role of its own, not as the superuser.
db=kalimar role=kalimar
pg_program_database "$dir" "$db" "$role" || exit 1

# The login window starts with these connection settings filled in.
export KALIMAR_DB_HOST=$dir/sock KALIMAR_DB_PORT=5432 KALIMAR_DB_NAME=$db KALIMAR_DB_LOGIN=$role

echo "Database: socket $dir/sock, database $db, login $role (no password)."
echo "Working folder (reports in output/, gui.ini, temporary.xml, the manual in doc/): $area/work"
echo "Program login: admin, with the password given when the database was built (asked at the first start)."
cd "$area/work" && "$KALIMAR_BUILD/kalimar"
