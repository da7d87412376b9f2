# The frame of a test of one of the repository's checks, scripts/check_NAME.sh
# (it prints nothing on a sound tree and names each fault once otherwise).
# Sourced first by tests/test_NAME.sh:
#   . "$(dirname "$0")/support/checktest.sh" NAME "what the repository does when the check speaks"
# Runs the check on the repository, which must leave it silent, and gives the
# test $root, $check, $folders (the program's folders), fail, a scratch
# folder $work (gone at exit) and finish (the verdict and the exit status).
name=$1
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/scripts/check_$name.sh
folders="common resources engine database reports task catalogues archive exchange network workspace shell"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
    [ $failures -eq 0 ] && echo "PASS: $name"
    exit $((failures > 0))
}

out=$(bash "$check" "$root")
rc=$?
if [ $rc -ne 0 ] || [ -n "$out" ]; then
    fail "the repository $2 (exit $rc):"
    echo "$out"
fi

work=$(mktemp -d "/tmp/kalimar-$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
