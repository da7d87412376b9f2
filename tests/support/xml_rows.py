#!/usr/bin/env python3
"""Reads an exchange file with Python's own XML parser and prints it as JSON:
{"encoding", "root", "attributes", "others", "rows": [{"element", "children":
[[name, text], ...]}, ...]}. "attributes" counts the attributes of every
element, "others" the comments, processing instructions and elements nested
below a row's children. Exit code 1 when the file does not parse."""
import json
import sys
import xml.dom.minidom as minidom

path = sys.argv[1]
try:
    doc = minidom.parse(path)
except Exception as e:  # the test prints the reason
    print(str(e), file=sys.stderr)
    sys.exit(1)

with open(path, "rb") as f:
    head = f.read(100).decode("utf-8", "replace")

attributes = 0
others = 0


def text(node):
    global others
    parts = []
    for n in node.childNodes:
        if n.nodeType in (n.TEXT_NODE, n.CDATA_SECTION_NODE):
            parts.append(n.data)
        else:
            others += 1
    return "".join(parts)


for e in doc.getElementsByTagName("*"):
    attributes += e.attributes.length

root = doc.documentElement
rows = []
for n in root.childNodes:
    if n.nodeType == n.ELEMENT_NODE:
        children = []
        for c in n.childNodes:
            if c.nodeType == c.ELEMENT_NODE:
                children.append([c.tagName, text(c)])
            elif c.nodeType != c.TEXT_NODE or c.data.strip():
                others += 1
        rows.append({"element": n.tagName, "children": children})
    elif n.nodeType != n.TEXT_NODE or n.data.strip():
        others += 1
for n in doc.childNodes:
    if n is not root and n.nodeType != n.DOCUMENT_TYPE_NODE:
        others += 1

print(json.dumps({"declaration": head.splitlines()[0] if head else "", "root": root.tagName,
                  "attributes": attributes, "others": others, "rows": rows}, ensure_ascii=False))
