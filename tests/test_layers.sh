#!/usr/bin/env bash
# The layer check on the repository (it must print nothing), and on a copy of
# the folders with one include of each kind that breaks the order, which it
# must name, each once, and nothing else.
set -u
. "$(dirname "$0")/support/checktest.sh" layers "breaks its layers"

for d in $folders; do
    mkdir -p "$work/$d"
    cp "$root/$d/CMakeLists.txt" "$work/$d/"
done
put() { # put FILE INCLUDE: a source of the copy with that one include
    mkdir -p "$(dirname "$work/$1")"
    printf '#include "%s"\n' "$2" > "$work/$1"
}
# Allowed: the copy's own folder, lower widget-free parts, forms among forms.
put engine/fine.cpp common/textutil.h
put exchange/fine.cpp task/archiverow.h
put task/cnewtask.cpp workspace/csettingstabpage.h
put network/networktree.cpp shell/mainwindow.h
put shell/main.cpp shell/startup.h
# Not allowed, one of each kind.
put common/up.cpp engine/craspg.h
put engine/up.cpp database/cdatabase.h
put task/archiverow.cpp exchange/exchangefile.h
put database/cdatabase.cpp database/cconfiguration.h
put reports/cworkbook.cpp shell/mainwindow.h
put network/cnormdoc.cpp tests/support/testdb.h
put archive/gone.cpp nowhere/thing.h
mkdir -p "$work/nowhere"
touch "$work/nowhere/thing.h"
printf '<ui><customwidgets><customwidget><header>doc/shots/shotkit.h</header></customwidget></customwidgets></ui>\n' \
    > "$work/archive/cpreviewimport.ui"

got=$(bash "$check" "$work" | sort)
want=$(sort <<'LIST'
nowhere/: a folder of sources without a place in the layers
archive/cpreviewimport.ui:1: includes "doc/shots/shotkit.h": a form of archive/ may not include doc/
archive/gone.cpp:1: includes "nowhere/thing.h", a folder without a place in the layers
common/up.cpp:1: includes "engine/craspg.h": the widget-free part of common/ may not include the widget-free part of engine/
database/cdatabase.cpp:1: includes "database/cconfiguration.h": the widget-free part of database/ may not include a form of database/
engine/up.cpp:1: includes "database/cdatabase.h": the widget-free part of engine/ may not include the widget-free part of database/
network/cnormdoc.cpp:1: includes "tests/support/testdb.h": a form of network/ may not include tests/
reports/cworkbook.cpp:1: includes "shell/mainwindow.h": the widget-free part of reports/ may not include a form of shell/
task/archiverow.cpp:1: includes "exchange/exchangefile.h": the widget-free part of task/ may not include the widget-free part of exchange/
LIST
)
if [ "$got" != "$want" ]; then
    fail "the check names the wrong includes in the broken copy:"
    diff <(echo "$want") <(echo "$got")
fi
if ! bash "$check" "$work" >/dev/null; then :; else fail "the check exits 0 on the broken copy"; fi

finish
