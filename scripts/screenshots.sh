#!/usr/bin/env bash
# Retakes the pictures of the user manual (doc/manual/images) from the real
# program under Xvfb: a throwaway PostgreSQL cluster, an empty database that
# the program builds at its first start, and every window opened in turn.
#
#   bash scripts/screenshots.sh               # every picture
#   bash scripts/screenshots.sh page1 page3   # only these (names without .png)
#
# The next build lays the manual out again with the new pictures.
set -u
. "$(dirname "$0")/common.sh"

install_packages || exit 1
export KALIMAR_BUILD=${KALIMAR_BUILD:-$KALIMAR_ROOT/build}
build_project kalimar_manualshots || exit 1

area=$(mktemp -d /tmp/kalimar-shots.XXXXXX) || exit 1
# The postgres account of a root run must reach the cluster folder inside.
chmod 755 "$area"
cleanup() {
    pg_stop "$area/pg" immediate
    rm -rf "$area"
}
trap cleanup EXIT

mkdir -p "$area/pg" "$area/work" "$area/config"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$area/pg"
pg_start "$area/pg" || exit 1
pg_program_database "$area/pg" kalimar kalimar || exit 1
work_folder_files "$area/work" || exit 1

# The program's connection settings and its own settings stay in the
# throwaway folder; its login window starts with these filled in.
export KALIMAR_DB_HOST=$area/pg/sock KALIMAR_DB_PORT=5432 KALIMAR_DB_NAME=kalimar KALIMAR_DB_LOGIN=kalimar
export XDG_CONFIG_HOME=$area/config
unset KALIMAR_ADMIN_PASSWORD
# The log names the operating-system account; the pictures show a plain one.
export USER=ivanov
cd "$area/work" || exit 1
xvfb-run -a -s '-screen 0 1280x800x24' \
    "$KALIMAR_BUILD/doc/kalimar_manualshots" "$KALIMAR_ROOT/doc/manual/images" "$@"
