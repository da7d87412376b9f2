# Shared by the run and test commands: package installation, build, and the
# private PostgreSQL cluster. Sourced, not executed.

KALIMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

KALIMAR_PACKAGES="build-essential cmake ninja-build pkg-config zlib1g-dev qtbase5-dev \
libqt5sql5-odbc libqcustomplot-dev libxlsxwriter-dev libpq-dev libssl-dev postgresql-15 \
unixodbc libsqliteodbc fonts-dejavu-core fonts-liberation2 xvfb xauth \
libgtest-dev libbenchmark-dev python3-openpyxl python3-pil qttranslations5-l10n \
clang libclang-rt-14-dev poppler-utils xdg-utils"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Only missing packages are named: naming an installed one would upgrade it.
# One query for all of them: one per package took a second of every start.
install_packages() {
    local missing=() p installed
    installed=" $(dpkg-query -W -f='${Package} ${Status}\n' $KALIMAR_PACKAGES 2>/dev/null \
        | awk '$2 == "install" && $3 == "ok" && $4 == "installed" { printf "%s ", $1 }') "
    for p in $KALIMAR_PACKAGES; do
        [[ $installed == *" $p "* ]] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_project [TARGET...]: everything, or only the targets named.
# A build folder configured for this source with Ninja and the build type
# asked for is not configured again: Ninja runs cmake itself when a
# CMakeLists.txt or a globbed folder changed.
build_project() {
    local build="${KALIMAR_BUILD:-$KALIMAR_ROOT/build}" type=${KALIMAR_BUILD_TYPE:-RelWithDebInfo} made_in source
    # A build folder configured in another place (the working copy was moved
    # or copied with it) is refused by cmake: its cache and cmake's own files
    # go, and it is configured afresh here.
    if [ -f "$build/CMakeCache.txt" ]; then
        made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
        source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
        if ! [ "$made_in" -ef "$build" ] || ! [ "$source" -ef "$KALIMAR_ROOT" ]; then
            echo "The build folder $build was configured in ${made_in:-another place}; it is configured afresh for $KALIMAR_ROOT."
            rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" || return 1
        fi
    fi
    if ! { [ -f "$build/build.ninja" ] && grep -qxF -e "CMAKE_HOME_DIRECTORY:INTERNAL=$KALIMAR_ROOT" "$build/CMakeCache.txt" \
        && grep -qxF -e "CMAKE_BUILD_TYPE:STRING=$type" "$build/CMakeCache.txt" \
        && grep -qxF -e "CMAKE_GENERATOR:INTERNAL=Ninja" "$build/CMakeCache.txt"; } 2>/dev/null; then
        cmake -S "$KALIMAR_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null || return 1
    fi
    if [ $# -gt 0 ]; then cmake --build "$build" --target "$@"; else cmake --build "$build"; fi
}

# The files the program expects in its working folder that the repository
# holds: the scheme pictures (Image/Schemes). A file already there is kept.
# The folder of the normative documents ("nomdoc") is made empty: the program
# copies documents into it but never makes it.
work_folder_files() {
    local work=$1 f
    # The folder holds the user's input, layouts and reports: theirs alone.
    mkdir -p "$work" && chmod 700 "$work" || return 1
    mkdir -p "$work/Image/Schemes" "$work/nomdoc" || return 1
    for f in "$KALIMAR_ROOT"/resources/Image/Schemes/*.png; do
        [ -e "$work/Image/Schemes/${f##*/}" ] || cp "$f" "$work/Image/Schemes/" || return 1
    done
}

# The user manual as the build lays it out, and where "Справка" opens it: the
# working folder's "doc". The copy there is replaced whenever the build holds
# another one, through a temporary file, so the program never finds half a
# manual.
KALIMAR_MANUAL=Руководство_пользователя_Калимар_4_0.pdf
work_folder_manual() {
    local work=$1 built="${KALIMAR_BUILD:-$KALIMAR_ROOT/build}/doc/$KALIMAR_MANUAL"
    [ -f "$built" ] || { echo "The user manual has not been built: $built" >&2; return 1; }
    mkdir -p "$work/doc" || return 1
    cmp -s "$built" "$work/doc/$KALIMAR_MANUAL" && return 0
    cp "$built" "$work/doc/.$KALIMAR_MANUAL.part" && mv -f "$work/doc/.$KALIMAR_MANUAL.part" "$work/doc/$KALIMAR_MANUAL"
}

pg_bindir() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# initdb refuses root, so a root caller runs the cluster as the postgres user.
# The administrator password of a scripted set-up is meant for the program
# alone: no server or client started here inherits it.
pg_run() {
    # From / so that the postgres user is not left in a folder it cannot enter.
    if [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u postgres -- env -u KALIMAR_ADMIN_PASSWORD "$@")
    else
        env -u KALIMAR_ADMIN_PASSWORD "$@"
    fi
}

# The account that runs the clusters started here.
pg_owner() {
    if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

# pg_safe_path PATH: pg_ctl hands the server's options and folders to a shell,
# and the socket setting is a comma-separated list, so a cluster path with a
# character either would interpret is refused before anything is started.
pg_safe_path() {
    local path=$1 bad=$' \t\'"`$\\!;&|<>(){}[]*?~#,' i
    for ((i = 0; i < ${#bad}; i++)); do
        if [[ $path == *"${bad:i:1}"* ]]; then
            echo "The cluster folder $path holds a character the shell would interpret ('${bad:i:1}'); move the working copy to a plainer path." >&2
            return 1
        fi
    done
    if [[ $path == *[[:cntrl:]]* ]]; then
        echo "The cluster folder name holds a control character; move the working copy to a plainer path." >&2
        return 1
    fi
}

# pg_private_dir DIR OWNER: DIR is created for OWNER with mode 700, or, when it
# stands already, accepted only as a real folder of OWNER with mode 700. A
# folder someone else planted there could hold a cluster of theirs, whose
# settings run commands when it starts.
pg_private_dir() {
    local dir=$1 owner=$2 who mode
    if [ ! -e "$dir" ] && [ ! -L "$dir" ]; then
        # Made by the owner itself; when someone is faster, the checks below
        # look at what they made.
        if [ "$(id -un)" = "$owner" ]; then
            mkdir -m 700 "$dir" 2>/dev/null
        else
            (cd / && runuser -u "$owner" -- mkdir -m 700 "$dir") 2>/dev/null
        fi
    fi
    if [ -L "$dir" ] || [ ! -d "$dir" ]; then
        echo "Refused: $dir is not a folder (a link or a file stands there); remove it and start again." >&2
        return 1
    fi
    who=$(stat -c %U "$dir") mode=$(stat -c %a "$dir")
    if [ "$who" != "$owner" ] || [ "$mode" != 700 ]; then
        echo "Refused: $dir belongs to $who with mode $mode; only a folder of $owner with mode 700 is used." >&2
        echo "If it holds a cluster of your own earlier start, check it and close it (chmod 700); otherwise remove it and start again." >&2
        return 1
    fi
}

# pg_private_cluster: prints the folder of this working copy's own cluster
# (.kalimar/pg), made the first time. The postgres user must reach it; a clone
# under a closed home folder gets its cluster in /var/tmp instead, in a folder
# that only the postgres user may own, named after the working copy's place.
# .kalimar/place keeps that place and the cluster's folder: a working copy
# that was moved finds the cluster of its earlier place (pg_follow_move); one
# that was copied leaves it to the original.
pg_private_cluster() {
    local dir=$KALIMAR_ROOT/.kalimar/pg place=$KALIMAR_ROOT/.kalimar/place from='' earlier=''
    mkdir -p "$dir" || return 1
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$dir"
        chmod 700 "$dir"
        if ! (cd / && runuser -u postgres -- test -w "$dir"); then
            dir=/var/tmp/kalimar-pg-$(echo "$KALIMAR_ROOT" | md5sum | cut -c1-8)
            echo "The postgres user cannot reach $KALIMAR_ROOT/.kalimar; the cluster lives in $dir" >&2
        fi
    fi
    if [ -f "$place" ] && [ ! -L "$place" ]; then
        { read -r from; read -r earlier; } <"$place"
    fi
    if [ -n "$from" ] && ! [ "$from" -ef "$KALIMAR_ROOT" ]; then
        # A cluster inside the working copy went along with it.
        case $earlier in "$from"/*) earlier=$KALIMAR_ROOT/${earlier#"$from"/} ;; esac
        if [ "$(head -n 1 "$from/.kalimar/place" 2>/dev/null)" = "$from" ]; then
            [ "$earlier" = "$dir" ] \
                || echo "This working copy is a copy of $from, whose cluster ($earlier) stays with it; this one has its own: $dir" >&2
        else
            pg_follow_move "$from" "$earlier" "$dir" || return 1
        fi
    fi
    [ "$dir" = "$KALIMAR_ROOT/.kalimar/pg" ] || pg_private_dir "$dir" postgres || return 1
    printf '%s\n' "$KALIMAR_ROOT" "$dir" >"$place.part" && mv -f "$place.part" "$place" || return 1
    echo "$dir"
}

# pg_follow_move FROM EARLIER DIR: this working copy was moved here from FROM,
# where its cluster was EARLIER; DIR is the cluster of the new place. A server
# still running in EARLIER is stopped (nothing would find it again), unless a
# run or a program of the earlier place still uses it: then the start is
# refused with what to do. The cluster goes along to DIR when both are
# folders of /var/tmp and DIR is not there yet; otherwise its folder is named
# (one inside the working copy that postgres cannot reach in the new place,
# or one in /var/tmp when it can).
pg_follow_move() {
    local from=$1 earlier=$2 dir=$3 fd why rc=0
    # Moved along inside the working copy: pg_start sees to its server.
    [ "$earlier" != "$dir" ] && [ -d "$earlier/data" ] || return 0
    why="This working copy was moved here from $from, whose cluster ($earlier) still runs"
    exec {fd}<"$earlier" || return 1
    if pg_stop_unused "$earlier" "$why" fast "$fd"; then
        if [[ $earlier == /var/tmp/kalimar-pg-* && $dir == /var/tmp/kalimar-pg-* ]] \
            && [ ! -e "$dir" ] && [ ! -L "$dir" ] && pg_private_dir "$earlier" postgres && mv -T "$earlier" "$dir"; then
            echo "This working copy was moved here from $from: its cluster goes along, $earlier is now $dir." >&2
        else
            echo "This working copy was moved here from $from: the database of that place stays in $earlier, and this place uses $dir (to go on with that database, move the working copy back)." >&2
        fi
    else
        rc=1
    fi
    exec {fd}<&-
    return $rc
}

# pg_server_pid DIR: prints the process number of the server that works on
# DIR/data: the one its postmaster.pid names, if that process runs in the
# folder. The number of a server that ended without stopping (a power cut, a
# killed server, also one not yet reaped) or of another process (the number
# given again, a postmaster.pid copied with the folder) is no server here.
pg_server_pid() {
    local dir=$1 pid
    pid=$(pg_run head -n 1 "$dir/data/postmaster.pid" 2>/dev/null) || return 1
    [[ $pid =~ ^[1-9][0-9]*$ ]] && [ "/proc/$pid/cwd" -ef "$dir/data" ] || return 1
    echo "$pid"
}

# pg_folder_pids DIR: the processes that work in DIR/data: a server and its
# sessions, also those of a server that was killed, until they notice.
pg_folder_pids() {
    local dir=$1 p
    for p in /proc/[0-9]*; do
        [ "$p/cwd" -ef "$dir/data" ] && echo "${p#/proc/}"
    done
    return 0
}

# pg_running DIR: the server of the cluster in DIR runs and takes connections
# on its socket (status 0). One still starting or recovering is waited for
# for as long as it says so. One that runs but gives no answer at all for ten
# tries is named and never started a second time (status 2). No server, also
# a postmaster.pid that names none, is status 1.
pg_running() {
    local dir=$1 bin pid rc silent=0 told=
    bin=$(pg_bindir)
    pid=$(pg_server_pid "$dir") || return 1
    while :; do
        pg_run "$bin/pg_isready" -q -h "$dir/sock" -p 5432 -t 5
        rc=$?
        [ "$rc" -eq 0 ] && return 0
        [ "/proc/$pid/cwd" -ef "$dir/data" ] || return 1
        if [ "$rc" -eq 1 ]; then silent=0; else silent=$((silent + 1)); fi
        if [ "$silent" -ge 10 ]; then
            echo "The server of $dir (PID $pid) runs but does not answer on its socket: see $dir/server.log, or stop it ($bin/pg_ctl -D $dir/data stop, as $(pg_owner)) and start again." >&2
            return 2
        fi
        if [ -z "$told" ]; then
            echo "The server of $dir (PID $pid) is still starting or recovering; waiting for it." >&2
            told=1
        fi
        sleep 1
    done
}

# pg_clients DIR: the number of sessions on the cluster in DIR besides the
# asking one. A program that just ended may take a moment to leave the
# server: its session is waited for, two seconds at most.
pg_clients() {
    pg_psql "$1" postgres 2>/dev/null <<'SQL'
DO $$
BEGIN
    FOR i IN 1..20 LOOP
        PERFORM pg_stat_clear_snapshot();
        EXIT WHEN NOT EXISTS (SELECT 1 FROM pg_stat_activity
                               WHERE backend_type = 'client backend' AND pid <> pg_backend_pid());
        PERFORM pg_sleep(0.1);
    END LOOP;
END $$;
SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid();
SQL
}

# pg_stop_unused DIR WHY [MODE [FD]]: the server of the cluster in DIR is
# stopped (MODE: fast or immediate), saying WHY it must go. The caller holds
# the folder alone, or takes it alone on FD here (opened on DIR; left so);
# while another run holds it or a program is still connected to the server,
# the start is refused with what to do.
pg_stop_unused() {
    local dir=$1 why=$2 mode=${3:-fast} fd=${4:-} others
    if [ -n "$fd" ] && ! flock -xn "$fd"; then
        echo "$why, and another run still uses it: end its program, then start again." >&2
        return 1
    fi
    pg_server_pid "$dir" >/dev/null || return 0
    others=$(pg_clients "$dir") || others=0
    if [ "$others" != 0 ]; then
        echo "$why, and $others program(s) are still connected to it: end them (or stop it: $(pg_bindir)/pg_ctl -D $dir/data stop, as $(pg_owner)), then start again." >&2
        return 1
    fi
    if [ "$mode" = immediate ]; then
        echo "$why: it is stopped at once, and the cluster recovers from its log as after a crash." >&2
    else
        echo "$why: it is stopped." >&2
    fi
    pg_stop "$dir" "$mode"
}

# pg_clear_stale DIR: a postmaster.pid that names no server of this folder
# (one that ended without stopping: a power cut, a killed server; or one
# copied with the folder) is said to be stale and removed, once no process
# works in the folder any more (a killed server's sessions end soon after
# it). So is the socket's lock such a server left behind (one started in
# another place removes its own there). The server then starts without
# taking either for another server's, and recovers as after any crash.
# Status 3: a server of this folder runs meanwhile (another run started it).
pg_clear_stale() {
    local dir=$1 i left
    [ -f "$dir/data/postmaster.pid" ] || [ -e "$dir/sock/.s.PGSQL.5432.lock" ] || return 0
    for ((i = 0; i < 100; i++)); do
        pg_server_pid "$dir" >/dev/null && return 3
        left=$(pg_folder_pids "$dir")
        [ -z "$left" ] && break
        sleep 0.1
    done
    if [ -n "$left" ]; then
        echo "Processes of a server that ended uncleanly still work in $dir/data (PID ${left//$'\n'/, }): end them, then start again." >&2
        return 1
    fi
    [ -f "$dir/data/postmaster.pid" ] \
        && echo "The cluster's postmaster.pid is stale: its server no longer runs (a power cut, a killed server, or a copy of a running cluster). The cluster starts again and recovers from its log." >&2
    pg_run rm -f "$dir/data/postmaster.pid" "$dir/sock/.s.PGSQL.5432" "$dir/sock/.s.PGSQL.5432.lock"
}

# pg_attach DIR: this script uses the cluster in DIR until pg_detach (or its
# end): it holds a shared lock on the folder, which the programs it starts do
# not inherit. It waits while another script stops the cluster.
pg_attach() {
    local dir=$1
    exec {PG_USE_FD}<"$dir" || return 1
    flock -s "$PG_USE_FD"
}

# pg_detach DIR: the end of this script's use. The last user stops the
# cluster, also one that an earlier run left running: never while another
# script holds the folder's lock or another client is connected (a program
# whose script was killed).
pg_detach() {
    local dir=$1 others
    [ -n "${PG_USE_FD:-}" ] || return 0
    if flock -xn "$PG_USE_FD"; then
        others=$(pg_clients "$dir") || others=0
        [ "$others" = 0 ] && pg_stop "$dir"
    fi
    exec {PG_USE_FD}<&-
    PG_USE_FD=
}

# pg_start DIR: creates (first time) and starts a cluster in DIR/data that
# listens on the Unix socket DIR/sock only, with local trust. Only the account
# that runs the server (and root) can reach the socket: folder and socket are
# closed to every other local account. A server of that folder that runs
# already (an earlier run that ended uncleanly left it, or another run uses
# it) is used as it is; PG_STARTED tells whether this call started one.
pg_start() {
    local dir=$1 bin from
    pg_safe_path "$dir" || return 1
    bin=$(pg_bindir)
    [ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
    # What lies in the folder belongs to the account that runs the server, so
    # root acts there only as that account: a link planted in it would lead
    # root's chmod or log write to any folder or file of the system.
    if [ "$(id -u)" -eq 0 ]; then
        mkdir -p "$dir" && chown postgres:postgres "$dir" || return 1
    fi
    pg_run mkdir -p "$dir/sock" || return 1
    if [ -L "$dir/sock" ]; then
        echo "Refused: $dir/sock is a link; remove it and start again." >&2
        return 1
    fi
    pg_run chmod 700 "$dir/sock" || return 1
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        # shellcheck disable=SC2016
        pg_run sh -c 'rm -f "$0" && exec "$@" >"$0" 2>&1' "$dir/initdb.log" \
            "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 ${PG_INITDB_EXTRA:-} \
            || { pg_run cat "$dir/initdb.log" >&2; return 1; }
    fi
    PG_STARTED=0
    if pg_server_pid "$dir" >/dev/null; then
        from=$(pg_run sed -n 2p "$dir/data/postmaster.pid")
        if [ "$from" -ef "$dir/data" ]; then
            pg_running "$dir"
            case $? in 0) return 0 ;; 2) return 1 ;; esac
        else
            # The working copy was moved while its server ran: the server's
            # socket is where nothing looks for it any more.
            pg_moved_server "$dir" "${from%/data}" || return 1
        fi
    fi
    pg_clear_stale "$dir"
    case $? in
    0) ;;
    3) pg_running "$dir" && return 0; return 1 ;;
    *) return 1 ;;
    esac
    # The server would inherit the caller's lock on the folder (pg_attach)
    # and hold it for as long as it runs: no run could ever stop it.
    (
        [ -n "${PG_USE_FD:-}" ] && exec {PG_USE_FD}<&-
        pg_run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-c listen_addresses='' -c unix_socket_directories='$dir/sock' -c unix_socket_permissions=0700 -p 5432 ${PG_SERVER_EXTRA:-}" start >/dev/null
    ) || { pg_run tail -n 40 "$dir/server.log" >&2; return 1; }
    PG_STARTED=1
}

# pg_moved_server DIR FROM: the server of the cluster in DIR was started in
# FROM, before the working copy was moved here. It is stopped, to be started
# here, unless another run or a program still uses it.
pg_moved_server() {
    local dir=$1 from=$2 why rc
    # It still writes its control file in the old place, which is gone: a
    # clean stop would fail there.
    why="The server of this cluster was started in $from, before the working copy was moved here"
    pg_stop_unused "$dir" "$why" immediate "${PG_USE_FD:-}"
    rc=$?
    [ -z "${PG_USE_FD:-}" ] || flock -s "$PG_USE_FD"
    return $rc
}

# pg_stop DIR [immediate]: a clean stop (sessions ended, a checkpoint
# written), so the next start needs no recovery; immediate only when that does
# not finish in time, or at once for a throwaway cluster. A server that ended
# without stopping is not waited for, and a postmaster.pid that names no
# server of this folder (a copied one names the original's) stops nothing.
pg_stop() {
    local dir=$1 mode=${2:-fast} bin
    bin=$(pg_bindir)
    [ -f "$dir/data/postmaster.pid" ] || return 0
    if ! pg_server_pid "$dir" >/dev/null; then
        echo "The server of $dir had already ended without stopping (a power cut or a killed server): nothing to stop; its next start recovers it." >&2
        return 0
    fi
    if [ "$mode" = fast ]; then
        pg_run "$bin/pg_ctl" -D "$dir/data" -m fast -w -t "${PG_STOP_TIMEOUT:-30}" stop >/dev/null 2>&1 && return 0
        echo "PostgreSQL did not stop in time; stopping it at once" >&2
    fi
    [ -f "$dir/data/postmaster.pid" ] && pg_run "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
    return 0
}

# pg_psql DIR DB ARGS...: psql as the superuser on the cluster in DIR, stopping
# at the first error.
pg_psql() {
    local dir=$1 db=$2
    shift 2
    pg_run "$(pg_bindir)/psql" -X -h "$dir/sock" -p 5432 -U postgres -d "$db" -tAq -v ON_ERROR_STOP=1 "$@"
}

# pg_program_database DIR DB ROLE: the program's database DB on the cluster in
# DIR, owned by the login role ROLE, which has no superuser or other special
# rights, so the program's own rights cannot be bypassed with another client.
# Both are created the first time; a database of an earlier set-up, made by the
# superuser, is handed over to ROLE with its tables.
pg_program_database() {
    local dir=$1 db=$2 role=$3
    [[ $db =~ ^[a-z_][a-z0-9_]*$ && $role =~ ^[a-z_][a-z0-9_]*$ ]] \
        || { echo "Not a plain database or role name: $db, $role" >&2; return 1; }
    pg_psql "$dir" postgres -v db="$db" -v role="$role" <<'SQL' || return 1
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role') AS new_role \gset
\if :new_role
CREATE ROLE :"role" LOGIN;
\endif
ALTER ROLE :"role" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
SELECT NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'db') AS new_db \gset
\if :new_db
CREATE DATABASE :"db" OWNER :"role" ENCODING 'UTF8' TEMPLATE template0;
\endif
ALTER DATABASE :"db" OWNER TO :"role";
SQL
    # Tables first: their identity and serial sequences go with them.
    pg_psql "$dir" "$db" -v role="$role" <<'SQL'
SELECT format('ALTER TABLE %s OWNER TO %I', c.oid::regclass, :'role')
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
   AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = :'role') \gexec
SELECT format('ALTER SEQUENCE %s OWNER TO %I', c.oid::regclass, :'role')
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = 'public' AND c.relkind = 'S'
   AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = :'role') \gexec
SQL
}
