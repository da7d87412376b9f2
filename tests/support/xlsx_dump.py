#!/usr/bin/env python3
# Reads an .xlsx workbook with openpyxl, a reader independent of the program's
# writer, and prints what the tests check as JSON on stdout.
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def color(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return None
    return str(c.rgb)[-6:].upper()


def style(cell):
    fill = None
    if cell.fill is not None and cell.fill.fill_type == "solid":
        fill = color(cell.fill.fgColor)
    b = cell.border
    return {
        "bold": bool(cell.font.b),
        "size": cell.font.sz,
        "h": cell.alignment.horizontal,
        "v": cell.alignment.vertical,
        "wrap": bool(cell.alignment.wrap_text),
        "top": b.top.style, "right": b.right.style, "bottom": b.bottom.style, "left": b.left.style,
        "fill": fill,
        "numfmt": cell.number_format,
    }


def main(path):
    wb = openpyxl.load_workbook(path)
    # The read-only reader keeps the style of every cell of a merged range;
    # the full one keeps only that of the range's first cell.
    cellbook = openpyxl.load_workbook(path, read_only=True)
    out = {"sheets": wb.sheetnames, "active": wb.active.title, "data": {}}
    for ws in wb.worksheets:
        cells = {}
        for row in cellbook[ws.title].iter_rows():
            for c in row:
                if not hasattr(c, "coordinate") or (c.value is None and not c.has_style):
                    continue
                v = c.value
                if isinstance(v, (int, float)) and not isinstance(v, bool):
                    v = float(v)
                elif v is not None:
                    v = str(v)
                cells[c.coordinate] = {"type": c.data_type, "value": v, "style": style(c)}
        widths = {}
        for key, dim in ws.column_dimensions.items():
            if dim.customWidth and dim.width is not None:
                for col in range(dim.min or 0, (dim.max or 0) + 1):
                    if col > 0:
                        widths[get_column_letter(col)] = dim.width
        heights = {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None}
        images = [{"row": i.anchor._from.row + 1, "column": i.anchor._from.col + 1,
                   "width": i.width, "height": i.height} for i in ws._images]
        out["data"][ws.title] = {
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": widths,
            "heights": heights,
            "images": images,
            "links": len(ws._hyperlinks),
        }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
