#!/usr/bin/env bash
# Lists every place where a text that may come from the database, a file or
# the user reaches a widget that would take it for rich text, one line each;
# prints nothing and exits 0 when there is none (docs/DEVELOPING.md, "House
# rules in code"). Qt draws a text with an automatic format as rich text as
# soon as it looks like markup, and <img src="..."> in it then reads that
# file: a name in the shared database could hang every user's program.
#   bash scripts/check_plaintext.sh [ROOT]
# What it finds:
# - a QLabel of a form's .ui whose text the code sets (ui->name->setText, also
#   through a loop over such labels) from anything but a string literal or a
#   k-constant, while the .ui leaves its textFormat automatic (a PlainLabel
#   is plain text by itself);
# - a QLabel the code makes itself and gives such a text without
#   setTextFormat(Qt::PlainText);
# - a text edit given such a text with setText, setHtml or append (rich text
#   too) instead of setPlainText;
# - a tooltip given such a text without Text::toolTip (widgets, items, a
#   model's ToolTipRole, QToolTip::showText);
# - a message box made outside the UI seam (common/cui.cpp), whose text
#   would take the automatic format.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$root" <<'EOF'
import os, re, sys
import xml.etree.ElementTree as ET

root = sys.argv[1]

# The program's folders; tests/, doc/ and the scripts are not shown to users.
FOLDERS = ['common', 'resources', 'engine', 'database', 'reports', 'task', 'catalogues', 'archive', 'exchange',
           'network', 'workspace', 'shell']
# Label classes that show plain text whatever their .ui says.
PLAIN_LABELS = {'PlainLabel'}
TEXT_EDITS = {'QTextEdit', 'QTextBrowser'}
SEAM = 'common/cui.cpp'

problems = []


def files(ext):
    out = []
    for folder in FOLDERS:
        for dirpath, dirnames, names in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(names):
                if name.endswith(ext):
                    out.append(os.path.relpath(os.path.join(dirpath, name), root))
    return out


def read(path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        return f.read()


def past_literal(text, i):
    """Index just past the string or character literal that opens at i."""
    quote, j, n = text[i], i + 1, len(text)
    while j < n and text[j] != quote:
        j += 2 if text[j] == '\\' else 1
    return j + 1


def without_comments(text):
    """The text with comments blanked (string literals kept), same length."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = past_literal(text, i)
            out.append(text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def closing(text, open_at):
    """Index just past the bracket matching the one at open_at."""
    pairs = {'(': ')', '{': '}', '[': ']'}
    stack, i, n = [], open_at, len(text)
    while i < n:
        c = text[i]
        if c in '"\'':
            i = past_literal(text, i)
            continue
        if c in pairs:
            stack.append(pairs[c])
        elif stack and c == stack[-1]:
            stack.pop()
            if not stack:
                return i + 1
        i += 1
    return n


def arguments(text, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren."""
    end = closing(text, open_paren)
    inner = text[open_paren + 1:end - 1]
    args, depth, start, i = [], 0, 0, 0
    while i < len(inner):
        c = inner[i]
        if c in '"\'':
            i = past_literal(inner, i)
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ',' and depth == 0:
            args.append(inner[start:i].strip())
            start = i + 1
        i += 1
    if inner.strip():
        args.append(inner[start:].strip())
    return args


LITERAL = re.compile(r'^(?:"(?:[^"\\]|\\.)*"\s*)+$')
WRAPPED = re.compile(r'^(?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1|tr)\s*\((.*)\)$', re.S)


def own_text(arg):
    """A string literal, a k-constant of the program or an empty text."""
    arg = arg.strip()
    m = WRAPPED.match(arg)
    if m:
        arg = m.group(1).strip()
    return bool(LITERAL.match(arg)) or bool(re.match(r'^k[A-Z]\w*$', arg)) or arg in ('QString()', '')


def line_of(text, pos):
    return text.count('\n', 0, pos) + 1


def calls(text, receiver, methods):
    """(position, arguments) of receiver->method(...) and receiver.method(...)."""
    pattern = re.compile(r'%s\s*(?:->|\.)\s*(%s)\s*\(' % (receiver, '|'.join(methods)))
    for m in pattern.finditer(text):
        yield m.start(), m.group(1), arguments(text, m.end() - 1)


# ---- the forms' .ui files and the sources that fill them
sources = {path: without_comments(read(path)) for path in files(('.cpp', '.h'))}

for ui_path in files('.ui'):
    try:
        tree = ET.parse(os.path.join(root, ui_path)).getroot()
    except ET.ParseError as e:
        problems.append('%s: does not parse: %s' % (ui_path, e))
        continue
    extends = {c.findtext('class'): c.findtext('extends') for c in tree.iter('customwidget')}
    widgets = {}
    for w in tree.iter('widget'):
        cls = w.get('class')
        base = cls if cls in ('QLabel',) or cls in TEXT_EDITS else extends.get(cls, cls)
        fmt = None
        for p in w.findall('property'):
            if p.get('name') == 'textFormat':
                fmt = p.findtext('enum')
        widgets[w.get('name')] = (cls, base, fmt)
    header = 'ui_%s.h' % os.path.splitext(os.path.basename(ui_path))[0]
    users = [p for p, text in sources.items() if ('"%s"' % header) in text]

    def needs_plain(name, src, pos, how):
        cls, base, fmt = widgets[name]
        if base == 'QLabel' and cls not in PLAIN_LABELS and fmt != 'Qt::PlainText':
            problems.append('%s: label %s takes a text from data (%s:%d, %s) with an automatic format: '
                            'set its textFormat to Qt::PlainText or make it a PlainLabel'
                            % (ui_path, name, src, line_of(sources[src], pos), how))

    for src in users:
        text = sources[src]
        for name, (cls, base, fmt) in widgets.items():
            if base == 'QLabel':
                for pos, method, args in calls(text, r'\bui\s*(?:->|\.)\s*%s\b' % re.escape(name), ['setText']):
                    if args and not own_text(args[0]):
                        needs_plain(name, src, pos, method)
            elif base in TEXT_EDITS:
                for pos, method, args in calls(text, r'\bui\s*(?:->|\.)\s*%s\b' % re.escape(name),
                                               ['setText', 'setHtml', 'append', 'insertHtml']):
                    if args and not own_text(args[0]):
                        problems.append('%s: text edit %s takes a text from data as rich text (%s:%d, %s): '
                                        'use setPlainText' % (ui_path, name, src, line_of(text, pos), method))
        # A loop over labels of the form: for (QLabel *l : {ui->a, ui->b}) l->setText(...)
        for m in re.finditer(r'for\s*\(\s*(?:QLabel|auto)\s*\*\s*(\w+)\s*:\s*\{([^}]*)\}\s*\)', text):
            names = re.findall(r'\bui\s*(?:->|\.)\s*(\w+)', m.group(2))
            start = m.end()
            while start < len(text) and text[start].isspace():
                start += 1
            body_end = closing(text, start) if text[start:start + 1] == '{' else text.find(';', start) + 1
            body = text[:body_end]
            for pos, method, args in calls(body[start:], r'\b%s\b' % m.group(1), ['setText']):
                if args and not own_text(args[0]):
                    for name in names:
                        if name in widgets:
                            needs_plain(name, src, start + pos, 'in a loop')

# ---- labels, text edits, tooltips and boxes made in code
for src, text in sorted(sources.items()):
    labels = set(re.findall(r'\bQLabel\s*\*\s*(\w+)\s*=\s*new\s+QLabel\b', text))
    labels |= set(re.findall(r'\bauto\s*\*\s*(\w+)\s*=\s*new\s+QLabel\b', text))
    labels |= set(re.findall(r'\bQLabel\s+(\w+)\s*[({;]', text))
    for var in sorted(labels):
        if re.search(r'\b%s\s*(?:->|\.)\s*setTextFormat\s*\(\s*Qt::PlainText\s*\)' % var, text):
            continue
        found = [(pos, 'setText') for pos, method, args in calls(text, r'\b%s\b' % var, ['setText'])
                 if args and not own_text(args[0])]
        for m in re.finditer(r'\b%s\s*=\s*new\s+QLabel\s*\(|\bQLabel\s+%s\s*\(' % (var, var), text):
            args = arguments(text, m.end() - 1)
            if len(args) >= 2 and not own_text(args[0]):
                found.append((m.start(), 'constructor'))
        for pos, how in found:
            problems.append('%s:%d: label %s takes a text from data (%s) without setTextFormat(Qt::PlainText)'
                            % (src, line_of(text, pos), var, how))

    edits = set(re.findall(r'\b(?:QTextEdit|QTextBrowser)\s*\*\s*(\w+)\s*=', text))
    for var in sorted(edits):
        for pos, method, args in calls(text, r'\b%s\b' % var, ['setText', 'setHtml', 'append', 'insertHtml']):
            if args and not own_text(args[0]):
                problems.append('%s:%d: text edit %s takes a text from data as rich text (%s): use setPlainText'
                                % (src, line_of(text, pos), var, method))

    def plain_tip(arg):
        return own_text(arg) or re.match(r'^Text::toolTip\s*\(', arg)

    for m in re.finditer(r'(?:->|\.)\s*setToolTip\s*\(', text):
        args = arguments(text, m.end() - 1)
        tip = args[-1] if args else ''
        if not plain_tip(tip):
            problems.append('%s:%d: a tooltip takes a text from data without Text::toolTip' % (src, line_of(text, m.start())))
    for m in re.finditer(r'QToolTip::showText\s*\(', text):
        args = arguments(text, m.end() - 1)
        if len(args) >= 2 and not plain_tip(args[1]):
            problems.append('%s:%d: a tooltip takes a text from data without Text::toolTip' % (src, line_of(text, m.start())))
    for m in re.finditer(r'(?:->|\.)\s*set(?:Item)?Data\s*\(', text):
        args = arguments(text, m.end() - 1)
        if 'Qt::ToolTipRole' in args:
            value = args[-2] if args[-1] == 'Qt::ToolTipRole' else args[-1]
            if not plain_tip(value):
                problems.append('%s:%d: a tooltip takes a text from data without Text::toolTip'
                                % (src, line_of(text, m.start())))
    # A model's data(): if (... role == Qt::ToolTipRole ...) return value;
    for m in re.finditer(r'Qt::ToolTipRole[^;{}]*\)\s*return\s+([^;]+);', text):
        if not plain_tip(m.group(1).strip()):
            problems.append('%s:%d: a tooltip takes a text from data without Text::toolTip' % (src, line_of(text, m.start())))

    if src != SEAM:
        for m in re.finditer(r'QMessageBox\s*::\s*(?:critical|warning|information|question|about)\s*\('
                             r'|\bnew\s+QMessageBox\b|\bQMessageBox\s+\w+\s*[({]', text):
            problems.append('%s:%d: a message box outside the UI seam (CUi): its text would take an automatic format'
                            % (src, line_of(text, m.start())))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
EOF
