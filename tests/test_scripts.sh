#!/usr/bin/env bash
# The cluster helpers of scripts/common.sh, run for real: a throwaway cluster
# of their own, the folder checks of the run command's fallback folder, the
# program's role; then scripts/run.sh itself in small working copies with a
# stand-in program. Runs as root (the cluster then belongs to postgres, and a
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
    local d
    touch "$work/quit"
    [ -n "${fake_server:-}" ] && kill "$fake_server" 2>/dev/null
    sleep 0.3
    pg_stop "$cluster"
    pg_stop "$work/throwaway" immediate
    for d in "$work"/clones/*/.kalimar/pg "${fallbacks[@]}"; do
        [ -d "$d" ] && pg_stop "$d" immediate 2>/dev/null
    done
    rm -rf "$work" "${fallbacks[@]}"
}
fallbacks=()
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
printf '%s\n' "CMAKE_CACHEFILE_DIR:INTERNAL=$configured" "CMAKE_HOME_DIRECTORY:INTERNAL=$KALIMAR_ROOT" \
    CMAKE_BUILD_TYPE:STRING=RelWithDebInfo CMAKE_GENERATOR:INTERNAL=Ninja >"$configured/CMakeCache.txt"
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

# A build folder outside the working copy (KALIMAR_BUILD) made for it and
# used again after the working copy was moved: cmake would refuse its cache
# (made for the sources of the old place), so it is configured afresh.
outside=$work/outside-build before_move=$work/before-move after_move=$work/after-move
mkdir "$before_move"
printf '%s\n' 'cmake_minimum_required(VERSION 3.16)' 'project(standin NONE)' >"$before_move/CMakeLists.txt"
build_of() { (KALIMAR_ROOT=$1 KALIMAR_BUILD=$outside build_project) >"$work/outside.out" 2>&1; }
check "a build folder outside the working copy is configured for it" build_of "$before_move"
mv "$before_move" "$after_move"
check "the working copy moved, the same build folder builds it" build_of "$after_move"
check "  configured afresh" grep -qF "it is configured afresh for $after_move." "$work/outside.out"
check "  for the new place" grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$after_move" "$outside/CMakeCache.txt"

# --- a server slow to answer, stood in for -----------------------------------
# A process that works in the cluster folder stands in for its server, and a
# pg_isready of the test's own answers with the codes given, one per try (the
# last one from then on), logging each try; nothing sleeps between tries.
fake=$work/fake
mkdir -p "$fake/bin" "$fake/data"
echo 15 >"$fake/data/PG_VERSION"
cat >"$fake/bin/pg_isready" <<'ISREADY'
#!/usr/bin/env bash
here=$(dirname "$0")
echo try >>"$here/tries"
read -ra answers <"$here/answers"
n=$(wc -l <"$here/tries")
[ "$n" -le "${#answers[@]}" ] || n=${#answers[@]}
exit "${answers[n - 1]}"
ISREADY
touch "$fake/bin/tries" "$fake/bin/answers"
chmod 755 "$fake/bin/pg_isready"
chmod 666 "$fake/bin/tries"
(cd "$fake/data" && exec sleep 600) &
fake_server=$!
printf '%s\n' "$fake_server" "$fake/data" >"$fake/data/postmaster.pid"
chmod -R a+rX "$fake"
# fake_start ANSWER...: pg_start on the stood-in server; what it said in
# $fake/said, the tries in $fake/bin/tries.
fake_start() {
    echo "$*" >"$fake/bin/answers"
    : >"$fake/bin/tries"
    (
        pg_bindir() { echo "$fake/bin"; }
        sleep() { :; }
        pg_start "$fake"
    ) 2>"$fake/said"
}
tries() { test "$(wc -l <"$fake/bin/tries")" = "$1"; }
said_times() { test "$(grep -cF -- "$2" "$fake/said")" = "$1"; }
starting="is still starting or recovering; waiting for it."
silent="runs but does not answer on its socket"
# Starting or recovering (pg_isready 1) for longer than ten tries.
check "a server still starting or recovering after ten tries is waited for" fake_start 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0
check "  until it answers" tries 16
check "  said once" said_times 1 "$starting"
check "  and never called silent" said_times 0 "$silent"
# Running and silent (pg_isready 2): given up after ten tries, once.
check "a running server that does not answer is refused" refused fake_start 2
check "  after ten tries, not twice ten" tries 10
check "  told once" said_times 1 "$silent"
kill "$fake_server"
wait "$fake_server" 2>/dev/null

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
# connect_client DIR: a client that stays connected to the cluster in DIR
# (in a long statement) until end_client DIR.
connect_client() {
    local i sleeping="SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep%'"
    pg_psql "$1" postgres -c 'SELECT pg_sleep(120)' >/dev/null 2>&1 &
    client=$!
    for ((i = 0; i < 100; i++)); do
        [ "$(pg_psql "$1" postgres -c "$sleeping")" = 1 ] && break
        sleep 0.1
    done
}
end_client() {
    pg_psql "$1" postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity
        WHERE query LIKE 'SELECT pg_sleep%' AND pid <> pg_backend_pid()" >/dev/null
    wait "$client"
}
connect_client "$cluster"
check "a run's end with a program still connected" second_run
check "  leaves the cluster running" pg_running "$cluster"
end_client "$cluster"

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

# --- the run command itself, in small working copies -------------------------
# A working copy for the run command: its scripts, a scheme picture and a
# small CMake project whose "kalimar" stands in for the program and whose
# "manual" lays out a manual, so that it builds in a moment and can be moved,
# copied, killed and run again as a user would. The stand-in writes to
# STANDIN_LOG the socket it was given, its server's number and whether it
# holds the cluster folder open; it adds STANDIN_MARK to a table of its
# database and lists the marks there. Then, by STANDIN_DO, it waits until
# STANDIN_LOG.quit appears ("wait"), or ends leaving a process behind that
# lives until then (a spreadsheet it opened, "sheet").
clones=$work/clones logs=$work/logs
mkdir -m 755 "$clones" "$logs"
cat >"$work/program.sh" <<'PROGRAM'
#!/usr/bin/env bash
cluster=${KALIMAR_DB_HOST%/sock}
{
    echo "socket $KALIMAR_DB_HOST"
    echo "server $(head -n 1 "$cluster/data/postmaster.pid")"
    for f in /proc/$$/fd/*; do
        [ "$f" -ef "$cluster" ] && echo "holds the cluster folder"
    done
    echo "marks $(psql -X -h "$KALIMAR_DB_HOST" -p "$KALIMAR_DB_PORT" -U "$KALIMAR_DB_LOGIN" -d "$KALIMAR_DB_NAME" -tAq -c 'SET client_min_messages = warning' \
        -c 'CREATE TABLE IF NOT EXISTS marks (m text)' -c "INSERT INTO marks VALUES ('$STANDIN_MARK')" \
        -c "SELECT string_agg(m, ',' ORDER BY m) FROM marks")"
} >>"$STANDIN_LOG" 2>&1
until_quit() {
    local i
    for ((i = 0; i < 3000; i++)); do
        [ -e "$STANDIN_LOG.quit" ] || [ -e "$STANDIN_ALL_QUIT" ] && return
        sleep 0.1
    done
}
case ${STANDIN_DO:-} in
wait) touch "$STANDIN_LOG.running"; until_quit ;;
sheet) until_quit >/dev/null 2>&1 & echo $! >"$STANDIN_LOG.sheet" ;;
esac
PROGRAM
chmod 755 "$work/program.sh"
make_clone() {
    local clone=$1
    mkdir -p "$clone/scripts" "$clone/resources/Image/Schemes"
    cp "$KALIMAR_ROOT/scripts/run.sh" "$KALIMAR_ROOT/scripts/common.sh" "$clone/scripts/"
    cp "$KALIMAR_ROOT/resources/Image/Schemes/cF_F10.png" "$clone/resources/Image/Schemes/"
    cp "$work/program.sh" "$clone/"
    echo manual >"$clone/manual.pdf"
    cat >"$clone/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(standin NONE)
configure_file(program.sh kalimar COPYONLY)
configure_file(manual.pdf "doc/$KALIMAR_MANUAL" COPYONLY)
add_custom_target(kalimar)
add_custom_target(manual)
CMAKE
}
# start_run CLONE NAME [VAR=VALUE...]: the clone's run.sh, started in the
# background in a session of its own (run_pid, also its group) as a user
# starts it, bounded by run_bound seconds; its output in $logs/NAME.out.
# run_clone: the same, waited for; its status.
start_run() {
    local clone=$1 name=$2
    shift 2
    (
        umask 022
        cd / && exec setsid timeout "${run_bound:-300}" env -u KALIMAR_BUILD -u KALIMAR_BUILD_TYPE -u KALIMAR_RUN_DB \
            STANDIN_LOG="$logs/$name" STANDIN_ALL_QUIT="$work/quit" PG_INITDB_EXTRA=--no-sync PG_SERVER_EXTRA="-c fsync=off" \
            "$@" bash "$clone/scripts/run.sh" >"$logs/$name.out" 2>&1
    ) &
    run_pid=$!
}
run_clone() { start_run "$@"; wait "$run_pid"; }
ended_well() { wait "$1"; }
kill_run() { kill -KILL -- "-$1"; wait "$1" 2>/dev/null; }
appears() { local i; for ((i = 0; i < 1200; i++)); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }
has() { grep -qF -- "$2" "$logs/$1.out"; }
lacks() { ! grep -qF -- "$2" "$logs/$1.out"; }
said() { grep -qxF -- "$2" "$logs/$1"; }
server_of() { sed -n 's/^server //p' "$logs/$1"; }
# serving DIR: the server that works on the cluster folder DIR: the process
# its postmaster.pid names, if that one works in the folder. nothing_in DIR:
# no process works there.
serving() {
    local pid
    pid=$(pg_run head -n 1 "$1/data/postmaster.pid" 2>/dev/null)
    [ -n "$pid" ] && [ "/proc/$pid/cwd" -ef "$1/data" ] && echo "$pid"
}
nothing_in() {
    local p
    for p in /proc/[0-9]*; do [ "$p/cwd" -ef "$1/data" ] && return 1; done
    return 0
}
runs_already="The cluster of this working copy runs already"

A=$clones/A
make_clone "$A"
pgA=$A/.kalimar/pg
check "run.sh builds and starts the program" run_clone "$A" a1 STANDIN_MARK=a1
check "  on the cluster of its working copy" said a1 "socket $pgA/sock"
check "  with its database" said a1 "marks a1"
check "  not saying that a cluster it started ran already" lacks a1 "$runs_already"
check "  the program does not hold the cluster folder" refused said a1 "holds the cluster folder"
check "  and the run's end stops the cluster" test -z "$(serving "$pgA")" -a ! -e "$pgA/data/postmaster.pid"

# A second run while the program of the first runs: it uses that cluster and
# says so, and its end leaves it to the first.
start_run "$A" a2 STANDIN_MARK=a2 STANDIN_DO=wait
first=$run_pid
check "a run whose program runs" appears "$logs/a2.running"
check "a second run meanwhile" run_clone "$A" a3 STANDIN_MARK=a3
check "  says that the cluster runs already" has a3 "$runs_already"
check "  uses the first one's server" test "$(server_of a3)" = "$(server_of a2)"
check "  and leaves it running" test "$(serving "$pgA")" = "$(server_of a2)"
touch "$logs/a2.quit"
check "the first run ends" ended_well "$first"
check "  and stops the cluster" test -z "$(serving "$pgA")"

# A spreadsheet the program opened lives on after it: it holds nothing that
# keeps the cluster running or a later run waiting.
check "a run whose program leaves a spreadsheet open" run_clone "$A" a4 STANDIN_MARK=a4 STANDIN_DO=sheet
check "  stops the cluster at its end" test -z "$(serving "$pgA")"
check "  while the spreadsheet lives on" kill -0 "$(cat "$logs/a4.sheet")"
run_bound=120
check "a later run is not kept waiting by it" run_clone "$A" a5 STANDIN_MARK=a5
run_bound=
check "  and says nothing of a running cluster" lacks a5 "$runs_already"
touch "$logs/a4.quit"

# A server still starting or recovering when a run starts (a standby that is
# not yet promoted rejects every connection) is waited for and used, never
# started a second time. It is promoted only once the run was turned away
# three times (the server logs each).
pg_run touch "$pgA/data/standby.signal"
check "a server that stays in recovery starts" \
    env PG_SERVER_EXTRA="-c hot_standby=off" bash -c '. "$0"; pg_start "$1"' "$KALIMAR_ROOT/scripts/common.sh" "$pgA"
recovering=$(serving "$pgA")
check "  and rejects connections" test "$(pg_run "$(pg_bindir)/pg_isready" -q -h "$pgA/sock" -p 5432; echo $?)" = 1
(
    for ((i = 0; i < 1200; i++)); do
        [ "$(pg_run grep -c 'Hot standby mode is disabled' "$pgA/server.log")" -ge 4 ] && break
        sleep 0.1
    done
    pg_run "$(pg_bindir)/pg_ctl" -D "$pgA/data" promote >/dev/null 2>&1
) &
promoter=$!
check "a run while the server recovers" run_clone "$A" a6 STANDIN_MARK=a6
wait "$promoter"
check "  waits for it" has a6 "is still starting or recovering; waiting for it"
check "  and uses it as running already" has a6 "$runs_already"
check "  the same server" test "$(server_of a6)" = "$recovering"
check "  with the data of the earlier runs" said a6 "marks a1,a2,a3,a4,a5,a6"

# A power cut: the server is killed while the program runs. The run's end
# waits for no server that is not there and does not say it did not stop;
# the next run names the stale postmaster.pid before it starts the cluster.
start_run "$A" a7 STANDIN_MARK=a7 STANDIN_DO=wait
first=$run_pid
check "a run whose program runs" appears "$logs/a7.running"
kill -KILL "$(server_of a7)"
touch "$logs/a7.quit"
check "its server killed, the run ends" ended_well "$first"
check "  not saying that PostgreSQL did not stop in time" lacks a7 "did not stop in time"
check "  but that the server had ended" has a7 "had already ended without stopping"
check "the next run" run_clone "$A" a8 STANDIN_MARK=a8
check "  names the stale postmaster.pid" has a8 "postmaster.pid is stale"
check "  without pg_ctl's guess at another server" lacks a8 "another server might be running"
check "  and starts the cluster with its data" said a8 "marks a1,a2,a3,a4,a5,a6,a7,a8"

# A working copy moved after a build: its build folder is configured afresh,
# its cluster goes along.
B=$clones/B
mv "$A" "$B"
check "a working copy moved after a build runs" run_clone "$B" b1 STANDIN_MARK=b1
check "  its build folder configured afresh" has b1 "it is configured afresh for $B."
check "  for the new place" grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$B" "$B/build/CMakeCache.txt"
check "  and no cmake error" lacks b1 "CMake Error"
check "  on the cluster that went along" said b1 "socket $B/.kalimar/pg/sock"
check "  with its data" said b1 "marks a1,a2,a3,a4,a5,a6,a7,a8,b1"

# Moved after a killed run: the server it left running is stopped (its socket
# is where nothing looks) and the cluster started again in the new place.
start_run "$B" b2 STANDIN_MARK=b2 STANDIN_DO=wait
killed=$run_pid
check "a run whose program runs" appears "$logs/b2.running"
kill_run "$killed"
left=$(server_of b2)
check "  killed with its program leaves the cluster running" test "$(serving "$B/.kalimar/pg")" = "$left"
C=$clones/C
pgC=$C/.kalimar/pg
mv "$B" "$C"
# A program still connected to that server (its run was killed) keeps it:
# the run says what to do and starts nothing.
connect_client "$pgC"
check "the working copy moved then, with a program still connected, is refused" refused run_clone "$C" c0 STANDIN_MARK=c0
check "  saying what to do" has c0 "before the working copy was moved here, and 1 program(s) are still connected to it: end them"
check "  starting no program" test ! -e "$logs/c0"
check "  and leaving the server to it" test "$(serving "$pgC")" = "$left"
end_client "$pgC"
check "once it ended, the working copy runs" run_clone "$C" c1 STANDIN_MARK=c1
check "  stopping the server started before the move" \
    has c1 "The server of this cluster was started in $B/.kalimar/pg, before the working copy was moved here: it is stopped at once"
check "  on a server of the new place" said c1 "socket $pgC/sock"
check "  not the one left running" test -n "$(server_of c1)" -a "$(server_of c1)" != "$left"
check "  with its data" said c1 "marks a1,a2,a3,a4,a5,a6,a7,a8,b1,b2,c1"
check "  and no server is left behind" nothing_in "$pgC"

# A copy beside the original, made while the original's program runs: each
# has its own cluster, and neither run's end stops the other's.
start_run "$C" c2 STANDIN_MARK=c2 STANDIN_DO=wait
original=$run_pid
check "a run whose program runs" appears "$logs/c2.running"
D=$clones/D
pgD=$D/.kalimar/pg
cp -a "$C" "$D"
start_run "$D" d1 STANDIN_MARK=d1 STANDIN_DO=wait
copy=$run_pid
check "a copy of it runs beside it" appears "$logs/d1.running"
check "  naming the copied postmaster.pid stale" has d1 "postmaster.pid is stale"
check "  on a cluster of its own" said d1 "socket $pgD/sock"
check "  with a server of its own" test "$(serving "$pgD")" = "$(server_of d1)" -a "$(server_of d1)" != "$(server_of c2)"
touch "$logs/d1.quit"
check "the copy's run ends" ended_well "$copy"
check "  and stops its own cluster" nothing_in "$pgD"
check "  not the original's" test "$(serving "$pgC")" = "$(server_of c2)"
start_run "$D" d2 STANDIN_MARK=d2 STANDIN_DO=wait
copy=$run_pid
check "the copy runs again" appears "$logs/d2.running"
check "  finding nothing stale" lacks d2 "stale"
touch "$logs/c2.quit"
check "the original's run ends" ended_well "$original"
check "  and stops its own cluster" nothing_in "$pgC"
check "  not the copy's" test "$(serving "$pgD")" = "$(server_of d2)"
touch "$logs/d2.quit"
check "the copy's run ends again" ended_well "$copy"
check "  with the original's data up to the copy and its own after it" grep -qx 'marks .*,c1,\(c2,\)\{0,1\}d1,d2' "$logs/d2"

# Run as root from a folder the postgres account cannot reach, the cluster
# lives in /var/tmp under a name of the working copy's place: a moved copy
# takes it along, a copied one gets its own.
if [ "$(id -u)" -eq 0 ]; then
    closed=$work/closed
    mkdir -m 700 "$closed"
    E=$closed/E F=$closed/F G=$closed/G
    outside() { echo "/var/tmp/kalimar-pg-$(echo "$1" | md5sum | cut -c1-8)"; }
    fallbacks+=("$(outside "$E")" "$(outside "$F")" "$(outside "$G")")
    make_clone "$E"
    start_run "$E" e1 STANDIN_MARK=e1 STANDIN_DO=wait
    killed=$run_pid
    check "a working copy closed to postgres runs" appears "$logs/e1.running"
    check "  on a cluster in /var/tmp" said e1 "socket $(outside "$E")/sock"
    kill_run "$killed"
    mv "$E" "$F"
    # A new clone at the old place, not run yet: .kalimar/place there names
    # no working copy of that place, so this one was moved, not copied.
    make_clone "$E"
    check "moved after its run was killed, with a new clone at its old place, it runs" run_clone "$F" f1 STANDIN_MARK=f1
    check "  stopping the server of its earlier place" \
        has f1 "This working copy was moved here from $E, whose cluster ($(outside "$E")) still runs: it is stopped."
    check "  its cluster going along" has f1 "This working copy was moved here from $E: its cluster goes along, $(outside "$E") is now $(outside "$F")."
    check "  to be used" said f1 "socket $(outside "$F")/sock"
    check "  with its data" said f1 "marks e1,f1"
    check "  the earlier folder gone" test ! -e "$(outside "$E")"
    start_run "$F" f2 STANDIN_MARK=f2 STANDIN_DO=wait
    original=$run_pid
    check "a run of it whose program runs" appears "$logs/f2.running"
    cp -a "$F" "$G"
    check "a copy of it runs" run_clone "$G" g1 STANDIN_MARK=g1
    check "  told that the original keeps its cluster" \
        has g1 "This working copy is a copy of $F, whose cluster ($(outside "$F")) stays with it; this one has its own: $(outside "$G")"
    check "  on a cluster of its own" said g1 "socket $(outside "$G")/sock"
    check "  a new one" said g1 "marks g1"
    check "  leaving the original's server running" test "$(serving "$(outside "$F")")" = "$(server_of f2)"
    touch "$logs/f2.quit"
    check "the original's run ends" ended_well "$original"
    check "  and stops its cluster" nothing_in "$(outside "$F")"
fi

echo "failures: $failures"
[ "$failures" -eq 0 ]
