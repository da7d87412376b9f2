#!/usr/bin/env bash
# The plain-text check on the repository (it must print nothing), and on a
# copy of the program's folders in which the network window's first
# information label is an automatic label again and a few sources of one
# kind each hand a text from data to a widget that would take it for rich
# text: the check must name each of them once, and nothing else.
set -u
. "$(dirname "$0")/support/checktest.sh" plaintext "hands a text from data to a widget with an automatic format"

for d in $folders; do
    cp -r "$root/$d" "$work/"
done
if [ -n "$(bash "$check" "$work")" ]; then
    fail "the check is not silent on an unchanged copy"
fi

# The network window's label1 as a plain QLabel of automatic format again.
python3 - "$work/network/csubstationlineform.ui" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
old = '<widget class="PlainLabel" name="label1"/>'
assert old in text, 'label1 is not a PlainLabel'
open(path, 'w', encoding='utf-8').write(text.replace(old, '<widget class="QLabel" name="label1"/>'))
PY

# One of each other kind, in sources of their own (line numbers fixed).
cat > "$work/shell/scratchform.ui" <<'UI'
<ui version="4.0">
 <class>ScratchForm</class>
 <widget class="QWidget" name="ScratchForm">
  <layout class="QVBoxLayout">
   <item><widget class="QLabel" name="caption"/></item>
   <item><widget class="QLabel" name="plainCaption"><property name="textFormat"><enum>Qt::PlainText</enum></property></widget></item>
   <item><widget class="QLabel" name="ownCaption"/></item>
   <item><widget class="QTextEdit" name="notes"/></item>
  </layout>
 </widget>
</ui>
UI
cat > "$work/shell/scratchform.cpp" <<'CPP'
#include "ui_scratchform.h"
void ScratchForm::fill(const QString &name)
{
    ui->caption->setText(QStringLiteral("Линия: ") + name);
    ui->plainCaption->setText(name);
    ui->ownCaption->setText(QStringLiteral("Схема: не выбрана"));
    ui->ownCaption->setText(kCaption);
    ui->notes->setText(name);
    ui->notes->setPlainText(name);
    auto *made = new QLabel(this);
    made->setText(name);
    auto *plainMade = new QLabel(this);
    plainMade->setTextFormat(Qt::PlainText);
    plainMade->setText(name);
    item->setToolTip(0, name);
    item->setToolTip(0, Text::toolTip(name));
    QToolTip::showText(QCursor::pos(), name, this);
    QMessageBox::warning(this, QStringLiteral("Внимание"), name);
    // QMessageBox::warning(this, title, name) in a comment is no box.
}
CPP

got=$(bash "$check" "$work" | sort)
want=$(sort <<'LIST'
shell/scratchform.ui: label caption takes a text from data (shell/scratchform.cpp:4, setText) with an automatic format: set its textFormat to Qt::PlainText or make it a PlainLabel
shell/scratchform.ui: text edit notes takes a text from data as rich text (shell/scratchform.cpp:8, setText): use setPlainText
shell/scratchform.cpp:11: label made takes a text from data (setText) without setTextFormat(Qt::PlainText)
shell/scratchform.cpp:15: a tooltip takes a text from data without Text::toolTip
shell/scratchform.cpp:17: a tooltip takes a text from data without Text::toolTip
shell/scratchform.cpp:18: a message box outside the UI seam (CUi): its text would take an automatic format
LIST
)
# The network label's line in the source moves with its edits: matched apart.
label1=$(grep '^network/csubstationlineform.ui: label label1 ' <<<"$got")
rest=$(grep -v '^network/csubstationlineform.ui: label label1 ' <<<"$got")
# One line for each place the code sets it.
pattern='^network/csubstationlineform.ui: label label1 takes a text from data \(network/csubstationlineform.cpp:[0-9]+, setText\)'
if [ -z "$label1" ] || grep -Evq "$pattern" <<<"$label1"; then
    fail "the check does not name the network window's label1 as it should:"
    echo "$got"
fi
if [ "$rest" != "$want" ]; then
    fail "the check names the wrong places in the broken copy:"
    diff <(echo "$want") <(echo "$rest")
fi
if bash "$check" "$work" >/dev/null; then fail "the check exits 0 on the broken copy"; fi

finish
