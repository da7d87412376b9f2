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
dir=$(pg_private_cluster) || exit 1
# Another run may use the cluster (its program keeps this one from starting a
# second), or a run that was killed left it running: the last run to end
# stops it.
trap 'pg_detach "$dir"' EXIT
pg_attach "$dir" || exit 1
pg_start "$dir" || exit 1
[ "$PG_STARTED" = 1 ] || echo "The cluster of this working copy runs already; it is used as it is."

# The program works as a role of its own, not as the superuser. Another
# database of the cluster (the large one of scripts/bigdb.sh) by KALIMAR_RUN_DB.
db=${KALIMAR_RUN_DB:-kalimar} role=kalimar
pg_program_database "$dir" "$db" "$role" || exit 1

# The login window starts with these connection settings filled in.
export KALIMAR_DB_HOST=$dir/sock KALIMAR_DB_PORT=5432 KALIMAR_DB_NAME=$db KALIMAR_DB_LOGIN=$role

echo "Database: socket $dir/sock, database $db, login $role (no password)."
echo "Working folder (reports in output/, gui.ini, temporary.xml, the manual in doc/): $area/work"
echo "Program login: admin, with the password given when the database was built (asked at the first start)."
# The program does not hold the cluster's lock: programs it opens (a report's
# spreadsheet) would keep it after it ended.
cd "$area/work" && "$KALIMAR_BUILD/kalimar" {PG_USE_FD}<&-
