#!/usr/bin/env bash
# The cluster helpers of scripts/common.sh, run for real: a throwaway cluster
# of their own, the folder checks of the run command's fallback folder, the
# program's role. Runs as root (the cluster then belongs to postgres, and a
# second local account tries the socket) or as a normal user.
set -u
. "$(dirname "$0")/../scripts/common.sh"

failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
refused() { ! "$@" 2>/dev/null; }

owner=$(pg_owner)
work=$(mktemp -d /tmp/kalimar-scripts.XXXXXX)
chmod 755 "$work"
cluster=$work/pg
cleanup() {
    pg_stop "$cluster"
    pg_stop "$work/throwaway" immediate
    rm -rf "$work"
}
trap cleanup EXIT

# --- paths the shell would interpret --------------------------------------
for bad in "$work/it's" "$work/a b" "$work/\$(id)" "$work/x;y" "$work/back\`tick" "$work/a,b" $'x\ny'; do
    check "path refused: $(printf %q "$bad")" refused pg_safe_path "$bad"
done
for good in "$work/pg" "/home/user/проект/.kalimar/pg" "/srv/kalimar-4.0_copy/+x@y:z=1%"; do
    check "path accepted: $good" pg_safe_path "$good"
done
check "pg_start refuses such a path before anything runs" refused pg_start "$work/evil'dir"
check "  and creates nothing there" test ! -e "$work/evil'dir"

# --- the working folder ------------------------------------------------------
wf=$work/workfolder
mkdir -p "$wf/Image/Schemes"
echo mine > "$wf/Image/Schemes/cF_F10.png"
check "the scheme pictures reach the working folder" work_folder_files "$wf"
check "  every one of them" test "$(ls "$wf/Image/Schemes" | wc -l)" = "$(ls "$KALIMAR_ROOT/resources/Image/Schemes" | wc -l)"
check "  a missing one copied" cmp -s "$wf/Image/Schemes/cTTD.png" "$KALIMAR_ROOT/resources/Image/Schemes/cTTD.png"
check "  one already there kept" test "$(cat "$wf/Image/Schemes/cF_F10.png")" = mine
check "the folder of the normative documents is made" test -d "$wf/nomdoc"
check "the working folder is its user's alone" test "$(stat -c %a "$wf")" = 700

# --- the user manual in the working folder ------------------------------------
fakebuild=$work/build
mkdir -p "$fakebuild/doc"
check "no built manual: refused" refused env KALIMAR_BUILD="$fakebuild" bash -c '. "$0"; work_folder_manual "$1"' \
    "$KALIMAR_ROOT/scripts/common.sh" "$wf"
check "  and nothing placed" test ! -e "$wf/doc/$KALIMAR_MANUAL"
echo first > "$fakebuild/doc/$KALIMAR_MANUAL"
check "the built manual reaches doc/" env KALIMAR_BUILD="$fakebuild" bash -c '. "$0"; work_folder_manual "$1"' \
    "$KALIMAR_ROOT/scripts/common.sh" "$wf"
check "  byte for byte" cmp -s "$fakebuild/doc/$KALIMAR_MANUAL" "$wf/doc/$KALIMAR_MANUAL"
echo second > "$fakebuild/doc/$KALIMAR_MANUAL"
check "a rebuilt manual replaces the copy" env KALIMAR_BUILD="$fakebuild" bash -c '. "$0"; work_folder_manual "$1"' \
    "$KALIMAR_ROOT/scripts/common.sh" "$wf"
check "  with the new one" test "$(cat "$wf/doc/$KALIMAR_MANUAL")" = second
check "  and no temporary file left" test "$(ls -A "$wf/doc")" = "$KALIMAR_MANUAL"

# --- a second start: packages in one query, no configure of a built tree ------
(
    dpkg-query() {
        echo "$*" >>"$work/dpkg-queries"
        printf '%s\n' 'build-essential install ok installed' 'cmake install ok installed' \
            'ninja-build deinstall ok config-files'
    }
    as_root() { echo "$*" >>"$work/apt"; }
    KALIMAR_PACKAGES="build-essential cmake ninja-build xvfb" install_packages >/dev/null
)
check "the packages are asked for in one query" test "$(wc -l <"$work/dpkg-queries")" = 1
check "  only the missing ones are installed" grep -q -- '--no-install-recommends ninja-build xvfb$' "$work/apt"
configured=$work/configured
mkdir -p "$configured"
touch "$configured/build.ninja"
printf '%s\n' "CMAKE_HOME_DIRECTORY:INTERNAL=$KALIMAR_ROOT" CMAKE_BUILD_TYPE:STRING=RelWithDebInfo \
    CMAKE_GENERATOR:INTERNAL=Ninja >"$configured/CMakeCache.txt"
(
    cmake() { echo "$*" >>"$work/cmake"; }
    KALIMAR_BUILD=$configured build_project kalimar
    echo --- >>"$work/cmake"
    KALIMAR_BUILD=$configured KALIMAR_BUILD_TYPE=Debug build_project kalimar
)
check "a configured build folder is only built" test "$(sed -n 1,2p "$work/cmake")" = "--build $configured --target kalimar
---"
check "  another build type configures it first" test "$(sed -n 3p "$work/cmake")" = \
    "-S $KALIMAR_ROOT -B $configured -G Ninja -DCMAKE_BUILD_TYPE=Debug"

# --- the fallback folder ----------------------------------------------------
area=$work/area
mkdir "$area"
[ "$(id -u)" -eq 0 ] && chown "$owner" "$area"
check "a new folder is made" pg_private_dir "$area/fresh" "$owner"
check "  owned by $owner with mode 700" test "$(stat -c '%U %a' "$area/fresh")" = "$owner 700"
check "  and accepted again" pg_private_dir "$area/fresh" "$owner"

mkdir -m 755 "$area/wide"
[ "$(id -u)" -eq 0 ] && chown "$owner" "$area/wide"
check "a folder with wider rights is refused" refused pg_private_dir "$area/wide" "$owner"
ln -s "$area/fresh" "$area/link"
check "a link to a good folder is refused" refused pg_private_dir "$area/link" "$owner"
touch "$area/file"
check "a file is refused" refused pg_private_dir "$area/file" "$owner"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 700 "$area/planted"
    chown nobody "$area/planted"
    check "a folder of another account is refused" refused pg_private_dir "$area/planted" "$owner"
    msg=$(pg_private_dir "$area/planted" "$owner" 2>&1)
    check "  with a message naming its owner" test "${msg#*belongs to nobody}" != "$msg"
fi

# --- links planted in the cluster folder --------------------------------------
# Whatever the server's account leaves in its folder, the start changes no
# folder and no file outside it.
planted=$work/planted
mkdir -m 700 "$planted"
mkdir -m 755 "$work/victim"
echo precious > "$work/victim-file"
chmod 644 "$work/victim-file"
ln -s "$work/victim" "$planted/sock"
[ "$(id -u)" -eq 0 ] && chown -h "$owner" "$planted" "$planted/sock"
check "a link in place of the socket folder is refused" refused pg_start "$planted"
check "  and the folder it names keeps its mode" test "$(stat -c %a "$work/victim")" = 755
rm "$planted/sock"
ln -s "$work/victim-file" "$planted/initdb.log"
[ "$(id -u)" -eq 0 ] && chown -h "$owner" "$planted/initdb.log"
# An initdb that fails at once still writes its log.
failing_start() { PG_INITDB_EXTRA=--no-such-option pg_start "$@"; }
check "a cluster whose set-up fails is refused" refused failing_start "$planted"
check "  and the file a planted log link names is untouched" test "$(cat "$work/victim-file")" = precious
check "  and keeps its mode" test "$(stat -c %a "$work/victim-file")" = 644
check "  while the log itself was written" test -f "$planted/initdb.log" -a ! -L "$planted/initdb.log"

# --- a cluster: closed socket, clean server environment ---------------------
export KALIMAR_ADMIN_PASSWORD=never-in-the-server-0xC0FFEE
check "a cluster starts" pg_start "$cluster"
unset KALIMAR_ADMIN_PASSWORD
check "the socket folder has mode 700" test "$(stat -c %a "$cluster/sock")" = 700
check "the server keeps the socket at 0700" \
    test "$(pg_psql "$cluster" postgres -c 'SHOW unix_socket_permissions')" = 0700
pid=$(head -n 1 "$cluster/data/postmaster.pid")
check "the server's environment has no administrator password" \
    refused grep -qa KALIMAR_ADMIN_PASSWORD "/proc/$pid/environ"
if [ "$(id -u)" -eq 0 ]; then
    check "another local account cannot connect" \
        refused runuser -u nobody -- "$(pg_bindir)/psql" -X -h "$cluster/sock" -p 5432 -U postgres -d postgres -c 'SELECT 1'
fi

# --- the program's role --------------------------------------------------------
# A database of an earlier set-up: made by the superuser, tables included.
pg_psql "$cluster" postgres -c 'CREATE DATABASE old_db'
pg_psql "$cluster" old_db -c 'CREATE TABLE t (id int GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, v text)' \
    -c 'CREATE SEQUENCE loose_seq'
for round in 1 2; do
    check "the program's database and role are set up (round $round)" pg_program_database "$cluster" old_db prog_role
done
check "a new database is made for the role" pg_program_database "$cluster" new_db prog_role
q() { pg_psql "$cluster" "$@"; }
check "the role is no superuser" test "$(q postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = 'prog_role'")" = f
check "the role owns both databases" \
    test "$(q postgres -c "SELECT string_agg(pg_get_userbyid(datdba), ',' ORDER BY datname) FROM pg_database WHERE datname IN ('new_db', 'old_db')")" = prog_role,prog_role
check "the earlier tables and sequences are the role's" \
    test "$(q old_db -c "SELECT string_agg(DISTINCT pg_get_userbyid(relowner), ',') FROM pg_class WHERE relnamespace = 'public'::regnamespace")" = prog_role
as_role() { pg_run "$(pg_bindir)/psql" -X -h "$cluster/sock" -p 5432 -U prog_role -tAq -v ON_ERROR_STOP=1 "$@" >/dev/null 2>&1; }
check "the role builds tables in its database" as_role -d new_db -c 'CREATE TABLE built (id int)'
check "the role writes the earlier tables" as_role -d old_db -c "INSERT INTO t (v) VALUES ('x')"
check "the role cannot run programs on the server" refused as_role -d new_db -c "COPY built TO PROGRAM 'true'"
check "odd names are refused" refused pg_program_database "$cluster" 'x"; DROP' prog_role

# --- a start after an unclean end ----------------------------------------------
# A run killed with its program leaves the cluster running: the next start
# uses it. The last run to end stops it, never one whose cluster another run
# or a connected program still uses.
pid_of() { head -n 1 "$cluster/data/postmaster.pid" 2>/dev/null; }
first=$(pid_of)
check "a cluster left running is used, not refused" pg_start "$cluster"
check "  as it runs: no second server" test "$PG_STARTED" = 0 -a "$(pid_of)" = "$first"
check "  and it answers" test "$(pg_psql "$cluster" postgres -c 'SELECT 1')" = 1
# A run that holds the cluster until told to end, as run.sh does while its
# program runs; the file "up" tells that it started the cluster.
pg_stop "$cluster"
holder() {
    pg_attach "$cluster" && pg_start "$cluster" && echo "$PG_STARTED" >"$work/up"
    while [ ! -e "$work/end" ]; do sleep 0.1; done
    pg_detach "$cluster"
}
wait_for() { local i; for ((i = 0; i < 600; i++)); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
holder &
holding=$!
check "a first run starts the cluster and holds it" wait_for "$work/up"
check "  started by it" test "$(cat "$work/up")" = 1
first=$(pid_of)
second_run() { pg_attach "$cluster" && pg_start "$cluster" && pg_detach "$cluster"; }
check "a second run while the first runs starts" second_run
check "  using the first's cluster" test "$PG_STARTED" = 0
check "  and its end does not stop it" test "$(pid_of)" = "$first"
check "  which still answers" test "$(pg_psql "$cluster" postgres -c 'SELECT 1')" = 1
touch "$work/end"
wait "$holding"
check "the last run's end stops the cluster" test ! -e "$cluster/data/postmaster.pid"

# A run that was killed: the cluster it started runs on without it, and the
# next run that ends stops it.
(pg_attach "$cluster" && pg_start "$cluster" && kill -KILL "$BASHPID")
check "a run killed after its start leaves the cluster running" pg_running "$cluster"
check "the next run uses it" second_run
check "  and stops it at its end" test ! -e "$cluster/data/postmaster.pid"

# A program whose run was killed keeps its connection: a later run's end
# leaves the cluster to it.
check "a stopped cluster is started again" pg_start "$cluster"
check "  by this start" test "$PG_STARTED" = 1
pg_psql "$cluster" postgres -c 'SELECT pg_sleep(60)' >/dev/null 2>&1 &
client=$!
sleeping="SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep%'"
for ((i = 0; i < 100; i++)); do
    [ "$(pg_psql "$cluster" postgres -c "$sleeping")" = 1 ] && break
    sleep 0.1
done
check "a run's end with a program still connected" second_run
check "  leaves the cluster running" pg_running "$cluster"
pg_psql "$cluster" postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity
    WHERE query LIKE 'SELECT pg_sleep%' AND pid <> pg_backend_pid()" >/dev/null
wait "$client"

# A power cut: the server is gone, its postmaster.pid stays.
saved=$(pg_run cat "$cluster/data/postmaster.pid")
pg_stop "$cluster"
sleep 0.1 &
dead=$!
wait "$dead"
printf '%s\n' "$dead" "$(printf '%s\n' "$saved" | tail -n +2)" | pg_run sh -c 'cat >"$0"' "$cluster/data/postmaster.pid"
check "a stale postmaster.pid is no running server" refused pg_running "$cluster"
check "  and the cluster starts over it" pg_start "$cluster"
check "  as a new server" test "$PG_STARTED" = 1 -a "$(pid_of)" != "$dead"
check "  that answers" test "$(pg_psql "$cluster" postgres -c 'SELECT 1')" = 1

# The test command's throwaway cluster, in a folder of its own, starts
# beside one that an earlier, killed run left running.
throwaway=$work/throwaway
check "a throwaway cluster starts beside a running one" \
    env PG_INITDB_EXTRA=--no-sync bash -c '. "$0"; pg_start "$1"' "$KALIMAR_ROOT/scripts/common.sh" "$throwaway"
check "  and both answer" test "$(pg_psql "$throwaway" postgres -c 'SELECT 1')$(pg_psql "$cluster" postgres -c 'SELECT 1')" = 11
pg_stop "$throwaway" immediate

echo "failures: $failures"
[ "$failures" -eq 0 ]
