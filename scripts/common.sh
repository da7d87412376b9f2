# Shared by the run and test commands: package installation, build, and the
# private PostgreSQL cluster. Sourced, not executed.

KALIMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

KALIMAR_PACKAGES="build-essential cmake ninja-build pkg-config zlib1g-dev qtbase5-dev \
libqt5sql5-odbc libqcustomplot-dev libxlsxwriter-dev libpq-dev libssl-dev postgresql-15 \
unixodbc libsqliteodbc fonts-dejavu-core fonts-liberation2 xvfb xauth \
libgtest-dev libbenchmark-dev python3-openpyxl python3-pil qttranslations5-l10n"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Only missing packages are named: naming an installed one would upgrade it.
install_packages() {
    local missing=() p
    for p in $KALIMAR_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
    local build="${KALIMAR_BUILD:-$KALIMAR_ROOT/build}"
    cmake -S "$KALIMAR_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KALIMAR_BUILD_TYPE:-RelWithDebInfo} >/dev/null
    cmake --build "$build"
}

pg_bindir() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# initdb refuses root, so a root caller runs the cluster as the postgres user.
pg_run() {
    # From / so that the postgres user is not left in a folder it cannot enter.
    if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

# pg_start DIR: creates (first time) and starts a cluster in DIR/data that
# listens on the Unix socket DIR/sock only, with local trust for "postgres".
pg_start() {
    local dir=$1 bin
    bin=$(pg_bindir)
    [ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
    mkdir -p "$dir/sock"
    [ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        pg_run "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 ${PG_INITDB_EXTRA:-} >"$dir/initdb.log" 2>&1 \
            || { cat "$dir/initdb.log" >&2; return 1; }
    fi
    pg_run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir/sock' -p 5432 ${PG_SERVER_EXTRA:-}" start >/dev/null \
        || { cat "$dir/server.log" >&2; return 1; }
}

pg_stop() {
    local dir=$1 bin
    bin=$(pg_bindir)
    [ -f "$dir/data/postmaster.pid" ] && pg_run "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
    return 0
}
