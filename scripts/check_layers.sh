#!/usr/bin/env bash
# Lists every include that breaks the layers of docs/DEVELOPING.md ("Layers"),
# one line each; prints nothing and exits 0 when there is none.
#   bash scripts/check_layers.sh [ROOT]
# The widget-free part of a folder (what is not a widget library) may include
# only its own folder's widget-free part and the widget-free parts of the
# folders below it. The forms (the sources a CMakeLists.txt lists in
# kalimar_gui_library) may include any widget-free part and one another. The
# program (shell/main.cpp), tests/ and doc/ stand above everything; nothing
# else includes them.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$root" <<'EOF'
import os, re, sys

root = sys.argv[1]

# The folders from the bottom up, by their widget-free part.
ORDER = ['common', 'resources', 'engine', 'database', 'reports', 'task', 'catalogues', 'archive', 'exchange']
# Folders that hold only forms and the program.
FORMS_ONLY = ['network', 'workspace', 'shell']
# Above everything; no source of the program includes them.
TOP = ['tests', 'doc']
IGNORED = {'build', 'cmake', 'docs', 'scripts'}

folders = ORDER + FORMS_ONLY


def gui_sources(folder):
    """The sources the folder's CMakeLists.txt lists in kalimar_gui_library."""
    path = os.path.join(root, folder, 'CMakeLists.txt')
    if not os.path.exists(path):
        return set()
    text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
    out = set()
    for m in re.finditer(r'kalimar_gui_library\s*\(([^)]*)\)', text):
        for token in m.group(1).split()[1:]:
            if token.endswith(('.cpp', '.h', '.ui')):
                out.add(folder + '/' + token)
    return out


forms = set()
for f in folders:
    forms |= gui_sources(f)


def kind(path):
    """('core', index) for a widget-free file, ('forms',) or ('program',)."""
    folder = path.split('/', 1)[0]
    if path in forms:
        return ('forms',)
    if folder in ORDER:
        return ('core', ORDER.index(folder))
    return ('program',)


def describe(path):
    k = kind(path)
    folder = path.split('/', 1)[0] + '/'
    if k[0] == 'core':
        return 'the widget-free part of ' + folder
    if k[0] == 'forms':
        return 'a form of ' + folder
    return 'the program in ' + folder


# A form's .ui names the headers of its promoted widgets: includes too.
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"|<header>([^<]+)</header>')
problems = []

top_dirs = sorted(d for d in os.listdir(root)
                  if os.path.isdir(os.path.join(root, d)) and not d.startswith('.'))
for d in top_dirs:
    if d in folders or d in TOP or d in IGNORED:
        continue
    for dirpath, _, files in os.walk(os.path.join(root, d)):
        if any(f.endswith(('.cpp', '.h')) for f in files):
            problems.append('%s/: a folder of sources without a place in the layers' % d)
            break

for folder in folders:
    for dirpath, dirnames, files in os.walk(os.path.join(root, folder)):
        dirnames.sort()
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h', '.ui')):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), root)
            mine = kind(path)
            with open(os.path.join(root, path), encoding='utf-8', errors='replace') as src:
                for number, line in enumerate(src, 1):
                    m = include.search(line) if name.endswith('.ui') else include.match(line)
                    target = m and (m.group(1) or m.group(2)).strip()
                    if not target or '/' not in target:
                        continue
                    tfolder = target.split('/', 1)[0]
                    if tfolder not in folders and tfolder not in TOP:
                        if os.path.isdir(os.path.join(root, tfolder)):
                            problems.append('%s:%d: includes "%s", a folder without a place in the layers'
                                            % (path, number, target))
                        continue
                    if tfolder in TOP:
                        ok = False
                    else:
                        theirs = kind(target)
                        if mine[0] == 'core':
                            ok = theirs[0] == 'core' and theirs[1] <= mine[1]
                        elif mine[0] == 'forms':
                            ok = theirs[0] in ('core', 'forms')
                        else:
                            ok = True
                    if not ok:
                        problems.append('%s:%d: includes "%s": %s may not include %s'
                                        % (path, number, target, describe(path),
                                           describe(target) if tfolder not in TOP else tfolder + '/'))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
EOF
