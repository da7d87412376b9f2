#!/usr/bin/env bash
# Builds the database of a large utility on the private cluster of this working
# copy (the one scripts/run.sh starts), for trying the program at that size:
#
#     scripts/bigdb.sh FACTOR [DATABASE [SOURCE]]
#
# DATABASE (default kalimar_big, replaced when it exists) becomes a copy of
# SOURCE (default kalimar: the program's database, built and seeded at its
# first start) with the rows of scripts/bigdb.sql added. Factor 100 adds 50
# electric networks, 2 000 substations, 10 000 lines, 60 000 segments and
# 50 000 archived calculations; factor f adds f/100 of that. Then start the
# program on it with KALIMAR_RUN_DB=DATABASE scripts/run.sh.
set -u
. "$(dirname "$0")/common.sh"

factor=${1:-}
target=${2:-kalimar_big}
source=${3:-kalimar}
if ! [[ $factor =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "usage: $0 FACTOR [DATABASE [SOURCE]]   (FACTOR a whole number from 1 to 9999; 100 = a large utility)" >&2
    exit 2
fi
for name in "$target" "$source"; do
    [[ $name =~ ^[a-z_][a-z0-9_]*$ ]] || { echo "Not a plain database name: $name" >&2; exit 2; }
done
[ "$target" != "$source" ] || { echo "The database to build must not be its source ($source)" >&2; exit 2; }

dir=$(pg_private_cluster) || exit 1
trap 'pg_detach "$dir"' EXIT
pg_attach "$dir" || exit 1
pg_start "$dir" || exit 1

exists=$(pg_psql "$dir" postgres -v db="$source" <<'SQL'
SELECT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'db');
SQL
) || exit 1
built=f
if [ "$exists" = t ]; then
    built=$(pg_psql "$dir" "$source" -c "SELECT to_regclass('public.task') IS NOT NULL") || exit 1
fi
if [ "$built" != t ]; then
    echo "The database $source holds no program tables yet: start scripts/run.sh once and log in, so that" >&2
    echo "the program builds and seeds it; then run this again." >&2
    exit 1
fi

start=$(date +%s.%N)
# A copy needs the source without sessions: close the program first.
pg_psql "$dir" postgres -v db="$target" -v src="$source" <<'SQL' || exit 1
SET client_min_messages = warning;
DROP DATABASE IF EXISTS :"db" WITH (FORCE);
CREATE DATABASE :"db" TEMPLATE :"src";
SQL
pg_psql "$dir" "$target" -c "SET kalimar.bigdb_factor = $factor" -f "$KALIMAR_ROOT/scripts/bigdb.sql" || exit 1
# The program's login role owns it, as it owns the program's database.
pg_program_database "$dir" "$target" kalimar || exit 1
end=$(date +%s.%N)

pg_psql "$dir" "$target" <<'SQL'
SELECT format('%s: %s networks, %s substations, %s lines, %s segments, %s archived calculations',
              current_database(), (SELECT count(*) FROM STATION), (SELECT count(*) FROM SUBSTATION),
              (SELECT count(*) FROM LINE), (SELECT count(*) FROM LINESEGMENT), (SELECT count(*) FROM TASK));
SQL
echo "Built in $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }') s. Start the program on it: KALIMAR_RUN_DB=$target scripts/run.sh"
