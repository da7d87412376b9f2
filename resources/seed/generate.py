#!/usr/bin/env python3
"""Writes the two built-in schema scripts from the table definitions below and
the seed rows in the data files beside this script.

    python3 resources/seed/generate.py           # rewrite ../Migration.sql, ../dbKalimar.sqlce, ../columnsizes.h
    python3 resources/seed/generate.py --check   # fail when the committed files are stale

dbKalimar.sqlce is written in the previous generation's dialect (square
brackets, IDENTITY, nvarchar, float, ...), UTF-16LE with a byte-order mark and
CRLF line ends; the builder converts it line by line. Migration.sql is plain
PostgreSQL, UTF-8 with a byte-order mark. columnsizes.h gives the forms the
length of every text column of both scripts, so a field never takes more than
its column holds.

Seed rows: one file per table, named after the table as the program spells it
(WINDSPEED.tsv, NomDoc.tsv, transformator.tsv, ...). The first line names the
columns, the others hold one row each, fields separated by tabs. \\N stands for
NULL, t and f for the Booleans; text is written as is (no tabs, no line
breaks). Lines starting with # are notes on the data. A table without a file
is created empty.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# ---------------------------------------------------------------------------
# Tables of the first script, in the order the script creates and seeds them.
# Column: (name, dialect type, nullable, extra). The first column of a table
# with `identity` is its IDENTITY column; the others have a plain key.

CE_TABLES = [
    ("WINDSPEED", "w_s_id", True, [
        ("w_s_id", "int", False, ""), ("name", "nvarchar(256)", False, ""), ("ball", "int", False, ""),
        ("min", "float", False, ""), ("max", "float", False, ""), ("avg", "float", False, "")]),
    ("VOLTAGE", "vlt_id", True, [
        ("vlt_id", "int", False, ""), ("name", "nvarchar(10)", False, ""), ("description", "nvarchar(350)", True, "")]),
    ("TYPE_SCHEME", "t_sc_id", True, [
        ("t_sc_id", "int", False, ""), ("name", "nvarchar(256)", False, "")]),
    ("TROSWIRE", "id", True, [
        ("id", "int", False, ""), ("t_w_id", "int", False, ""), ("I", "nvarchar(500)", False, ""),
        ("X", "nvarchar(500)", False, ""), ("R", "nvarchar(500)", False, ""), ("R1", "int", False, ""),
        ("R2", "int", False, "")]),
    ("SUBSTATION", "sbs_id", True, [
        ("sbs_id", "int", False, ""), ("name", "nvarchar(300)", False, "")]),
    ("SCHEME", "scheme_id", True, [
        ("scheme_id", "int", False, ""), ("name", "nvarchar(10)", False, ""), ("description", "nvarchar(350)", False, ""),
        ("img", "image", True, ""), ("t_sc_id", "int", False, ""), ("numPosition", "int", True, "")]),
    ("RANGES", "id", False, [
        ("id", "int", False, ""), ("sname", "nvarchar(50)", True, ""), ("parametr", "nvarchar(100)", True, ""),
        ("defaultZnach", "float", False, ""), ("minZnach", "float", False, ""), ("maxZnach", "float", False, "")]),
    ("NomDoc", "id", True, [
        ("id", "int", False, ""), ("discription", "nvarchar(1000)", True, ""), ("url", "nvarchar(1000)", True, "")]),
    ("MARKWIRES", "mk_w_id", True, [
        ("mk_w_id", "int", False, ""), ("name", "nvarchar(20)", False, ""), ("description", "nvarchar(350)", True, ""),
        ("c_w_id", "int", True, "")]),
    ("TYPEWIRES", "t_w_id", True, [
        ("t_w_id", "int", False, ""), ("name", "nvarchar(256)", False, ""), ("mk_w_id", "int", False, ""),
        ("SAl", "float", False, ""), ("Sst", "float", False, ""), ("mAl", "float", False, ""),
        ("mst", "float", False, ""), ("dpr", "float", False, ""), ("r20", "float", False, ""),
        ("b", "float", False, ""), ("dst", "float", True, ""), ("maxTempInLongTime", "float", True, "")]),
    ("maps", "id", True, [
        ("id", "int", False, ""), ("discription", "nvarchar(350)", True, ""), ("urlmap", "nvarchar(255)", True, "")]),
    ("LINE", "l_id", True, [
        ("l_id", "int", False, ""), ("name", "nvarchar(256)", False, ""), ("sbs_id", "int", False, ""),
        ("sbs_id_2", "int", False, ""), ("vlt_id", "int", True, "")]),
    ("TASK", "task_id", True, [
        ("task_id", "int", False, ""), ("l_id", "int", False, ""), ("l_segment", "ntext", False, ""),
        ("scheme_id", "int", False, ""), ("list_schemes_id", "ntext", True, ""), ("opory", "ntext", True, ""),
        ("vlt_id", "int", False, "")]
        + [(c, "float", False, "DEFAULT 0") for c in
           ("i_pt", "Xsys1", "Xsys2", "Rsys1", "Rsys2", "Rzaz1", "Rzaz2", "Rzem", "Upg1", "Upg2")]
        + [("Xyd", "ntext", True, ""), ("culc_rezalt", "ntext", False, ""), ("data_calc", "datetime", False, ""),
           ("user_who_calc", "nvarchar(500)", False, ""), ("Xpeak1", "float", True, ""),
           ("Xpeak2", "float", True, ""), ("currentFusion", "float", True, ""),
           ("createComment", "nvarchar(4000)", True, ""), ("ParamSys1", "ntext", True, ""),
           ("ParamSys2", "ntext", True, ""), ("Interface", "ntext", True, "")]),
    ("LINESEGMENT", "l_s_id", True, [
        ("l_s_id", "int", False, ""), ("name", "nvarchar(256)", False, ""), ("l_id", "int", False, ""),
        ("length", "float", False, ""), ("p_count", "int", False, ""), ("t_w_id", "int", False, "")]),
    ("CONFIG", "id", False, [
        ("id", "int", False, ""), ("presision", "float", False, ""), ("maxTime", "float", False, ""),
        ("nominTime", "float", False, ""), ("maxInTime", "float", False, ""), ("maxInRepit", "float", False, ""),
        ("fullResult", "bit", False, ""), ("ranges", "bit", True, ""), ("backupDB", "bit", True, ""),
        ("backupLog", "bit", True, ""), ("log", "bit", True, ""), ("autocrash", "bit", True, ""),
        ("archiveday", "int", True, ""), ("openXls", "bit", True, ""), ("saveOnExit", "int", True, ""),
        ("createComment", "bit", True, ""), ("checkUpdate", "bit", True, ""), ("periodUpdate", "int", True, ""),
        ("lastUpdate", "nvarchar(4000)", True, ""), ("valueOfDefault", "bit", True, "")]),
    ("classwires", "id", True, [
        ("id", "int", False, ""), ("name", "nvarchar(250)", False, "")]),
    ("beta_table", "id", True, [
        ("id", "int", False, ""), ("name", "nvarchar(250)", False, ""), ("val", "nvarchar(150)", True, "")]),
]

CE_FOREIGN_KEYS = [
    ("SCHEME", "FK_SCHEME_TYPE_SCHEME", "t_sc_id", "TYPE_SCHEME", "t_sc_id"),
    ("TYPEWIRES", "FK_TYPEWIRES_MARKWIRES", "mk_w_id", "MARKWIRES", "mk_w_id"),
    ("LINE", "FK_LINE_SUBSTATION", "sbs_id", "SUBSTATION", "sbs_id"),
    ("TASK", "FK_TASK_LINE", "l_id", "LINE", "l_id"),
    ("TASK", "FK_TASK_SCHEME", "scheme_id", "SCHEME", "scheme_id"),
    ("TASK", "FK_TASK_VOLTAGE", "vlt_id", "VOLTAGE", "vlt_id"),
    ("LINESEGMENT", "FK_LINESEGMENT_LINE", "l_id", "LINE", "l_id"),
]

# ---------------------------------------------------------------------------
# Tables of the second script (PostgreSQL). Key forms: "always" (an always
# identity column, never given by an insert), "default" (a by-default identity
# key, the seed rows give their ids).

ALWAYS = "int GENERATED ALWAYS AS IDENTITY (START WITH 1 INCREMENT BY 1) NOT NULL"
BY_DEFAULT = "int PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY"
D = "double precision"

PG_TABLES = [
    ("TUNING", "always", [("id", ALWAYS), ("db_version", "varchar(100) NOT NULL")]),
    ("Log", "always", [
        ("Id", ALWAYS), ("Date", "timestamp(3) NOT NULL"), ("Thread", "varchar(255) NOT NULL"),
        ("Level", "varchar(50) NOT NULL"), ("Logger", "varchar(255) NOT NULL"),
        ("Message", "varchar(4000) NOT NULL"), ("Exception", "varchar(2000) NULL"),
        ("UserName", "varchar(50) NULL")]),
    ("STATION", "always", [("id", ALWAYS), ("name", "varchar(256) NULL")]),
    ("Users", "always", [
        ("Id", ALWAYS), ("UserName", "varchar(50) NULL"), ("FirstName", "varchar(50) NULL"),
        ("LastName", "varchar(50) NULL"), ("SecondName", "varchar(50) NULL"), ("Position", "varchar(50) NULL"),
        ("Password", "varchar(50) NULL"), ("UserRole", "int NOT NULL"), ("UserLan", "int NOT NULL")]),
    ("UsersRole", "always", [("Id", ALWAYS), ("Name", "varchar(50) NULL")] + [
        (r, "Boolean NULL") for r in ("IsSysCreate", "IsSysEdit", "IsSysRead", "IsSysPrint", "IsSysDelete",
                                      "IsCalcCreate", "IsCalcEdit", "IsCalcRead", "IsCalcPrint", "IsCalcDelete",
                                      "IsAdmin")]),
    ("transformator", "default", [
        ("id", BY_DEFAULT), ("delrecord_id", "int NOT NULL DEFAULT 0"), ("name", "varchar(100) NOT NULL")]
        + [(c, D + " NOT NULL") for c in ("snom", "uvn", "usvn", "usn", "ussn", "unn", "usnn")]
        + [("krpn_minus", "int NOT NULL DEFAULT 0"), ("krpn_plus", "int NOT NULL DEFAULT 0"),
           ("drpn", D + " NOT NULL DEFAULT 0"), ("ukz_vn", D + " NOT NULL"), ("ukz_sn", D + " NULL"),
           ("ukz_nn", D + " NULL"), ("pkz", D + " NOT NULL"), ("pxx", D + " NOT NULL"), ("ixx", D + " NOT NULL")]),
    ("opory", "default", [
        ("id", BY_DEFAULT), ("delrecord_id", "int NOT NULL DEFAULT 0"), ("name", "varchar(100) NOT NULL"),
        ("us_id", "int NULL"), ("cep", "int NOT NULL")]
        + [(c, D + " NOT NULL") for c in ("ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac")]),
    ("TYPEWIRES_USER", "always", [
        ("t_w_id", ALWAYS), ("name", "varchar(256) NOT NULL"), ("mk_w_id", "int NOT NULL")]
        + [(c, D + " NOT NULL") for c in ("SAl", "Sst", "mAl", "mst", "dpr", "r20", "b")]
        + [("dst", D + " NULL"), ("maxTempInLongTime", D + " NULL")]),
    ("TROSWIRE_USER", "always", [
        ("id", ALWAYS), ("t_w_id", "int NOT NULL"), ("I", "varchar(500) NOT NULL"),
        ("X", "varchar(500) NOT NULL"), ("R", "varchar(500) NOT NULL")]),
]

# Seeded tables of the second script, in the order of their rows; the ALTER
# of SUBSTATION stands after the STATION row, so that existing substations
# belong to station 1.
PG_SEED_ORDER = ["TUNING", "STATION", "@bs_id", "UsersRole", "Users", "transformator", "opory"]
BS_ID = "ALTER TABLE SUBSTATION ADD COLUMN bs_id int NOT NULL DEFAULT 1;"

# ---------------------------------------------------------------------------

NUMBER = re.compile(r"^-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?$")
# Texts the builder acts on inside a line of the first script: a seed value
# holding one of them would be cut, rewritten or dropped.
CE_TRAPS = ["IDENTITY", "nvarchar", "float", "ntext", "datetime", "bit", "image", "[", "]"]


class SeedError(Exception):
    pass


def read_rows(table):
    path = os.path.join(HERE, table + ".tsv")
    if not os.path.exists(path):
        return None, []
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n").rstrip("\r") for l in f]
    # Lines starting with "#" note where the values come from.
    lines = [l for l in lines if l != "" and not l.startswith("#")]
    if not lines:
        return None, []
    header = lines[0].split("\t")
    rows = []
    for n, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != len(header):
            raise SeedError("%s.tsv line %d: %d fields, the header names %d" % (table, n, len(fields), len(header)))
        rows.append(fields)
    return header, rows


def literal(table, column, kind, value, national):
    if value == "\\N":
        return "NULL"
    if kind == "text":
        if "\n" in value or "\r" in value:
            raise SeedError("%s.%s: a line break in %r" % (table, column, value))
        # PostgreSQL types N'...' as character(n), whose trailing blanks are
        # lost on the way into a varchar column: a value that ends with a
        # blank is written as a plain literal, which keeps it.
        if value.endswith(" "):
            national = False
        return ("N'" if national else "'") + value.replace("'", "''") + "'"
    if kind == "bool":
        if value not in ("t", "f"):
            raise SeedError("%s.%s: %r is not t or f" % (table, column, value))
        return "true" if value == "t" else "false"
    if not NUMBER.match(value):
        raise SeedError("%s.%s: %r is not a number" % (table, column, value))
    return value


def ce_kind(ce_type):
    if ce_type.startswith("nvarchar") or ce_type in ("ntext", "image"):
        return "text"
    return "number"


def pg_kind(pg_type):
    t = pg_type.lower()
    if t.startswith("varchar") or t.startswith("text"):
        return "text"
    if t.startswith("boolean"):
        return "bool"
    return "number"


def check_ce_line(line):
    if re.search("set", line, re.IGNORECASE) or line.startswith("-"):
        raise SeedError("the builder would drop this line of the first script: " + line)
    values = line[line.index(" VALUES (") :]
    for trap in CE_TRAPS:
        if trap in values or (trap not in "[]" and trap in line):
            raise SeedError("the builder would rewrite %r in: %s" % (trap, line))


def first_script():
    out = []
    seeds = {}
    for table, idcol, identity, cols in CE_TABLES:
        header, rows = read_rows(table)
        names = [c[0] for c in cols]
        if header is not None:
            unknown = [h for h in header if h not in names]
            if unknown:
                raise SeedError("%s.tsv: unknown columns %s" % (table, unknown))
            if idcol not in header:
                raise SeedError("%s.tsv: every seed row gives its id (%s)" % (table, idcol))
        seeds[table] = (header, rows)
        ids = []
        for r in rows:
            if not re.match(r"^[0-9]+$", r[header.index(idcol)]):
                raise SeedError("%s.tsv: %r is not a number" % (table, r[header.index(idcol)]))
            ids.append(int(r[header.index(idcol)]))
        out.append("CREATE TABLE [%s] (" % table)
        for i, (name, ctype, nullable, extra) in enumerate(cols):
            lead = "  " if i == 0 else ", "
            if i == 0 and identity:
                out.append("%s[%s] %s IDENTITY (%d,1) NOT NULL" % (lead, name, ctype, max(ids + [0]) + 1))
            else:
                parts = ["%s[%s] %s" % (lead, name, ctype)]
                if extra:
                    parts.append(extra)
                parts.append("NULL" if nullable else "NOT NULL")
                out.append(" ".join(parts))
        out.append(");")
        out.append("GO")
    for table, idcol, identity, cols in CE_TABLES:
        header, rows = seeds[table]
        if not rows:
            continue
        kinds = {c[0]: ce_kind(c[1]) for c in cols}
        if identity:
            out.append("SET IDENTITY_INSERT [%s] ON;" % table)
        for row in rows:
            values = ",".join(literal(table, h, kinds[h], v, True) for h, v in zip(header, row))
            line = "INSERT INTO [%s] (%s) VALUES (%s);" % (table, ",".join("[%s]" % h for h in header), values)
            check_ce_line(line)
            out.append(line)
        if identity:
            out.append("SET IDENTITY_INSERT [%s] OFF;" % table)
    for table, idcol, identity, cols in CE_TABLES:
        out.append("ALTER TABLE [%s] ADD CONSTRAINT [PK_%s] PRIMARY KEY ([%s]);" % (table, table, idcol))
    out.append("GO")
    for table, name, col, ref, refcol in CE_FOREIGN_KEYS:
        out.append("ALTER TABLE [%s] ADD CONSTRAINT [%s] FOREIGN KEY ([%s]) REFERENCES [%s]([%s]) "
                   "ON DELETE CASCADE ON UPDATE CASCADE;" % (table, name, col, ref, refcol))
    out.append("GO")
    text = "".join(l + "\r\n" for l in out)
    return b"\xff\xfe" + text.encode("utf-16-le")


def second_script():
    out = []
    defs = {t: (key, cols) for t, key, cols in PG_TABLES}
    for table, key, cols in PG_TABLES:
        out.append("CREATE TABLE %s (" % table)
        for i, (name, ptype) in enumerate(cols):
            out.append("    %s %s%s" % (name, ptype, "," if i + 1 < len(cols) else ""))
        out.append(");")
    for table in PG_SEED_ORDER:
        if table == "@bs_id":
            out.append(BS_ID)
            continue
        key, cols = defs[table]
        header, rows = read_rows(table)
        if not rows:
            continue
        types = dict(cols)
        unknown = [h for h in header if h not in types]
        if unknown:
            raise SeedError("%s.tsv: unknown columns %s" % (table, unknown))
        if key == "always" and cols[0][0] in header:
            raise SeedError("%s.tsv: the id of this table is given by the server" % table)
        if table == "Users" and "Password" in header:
            raise SeedError("Users.tsv: no password is written into the scripts")
        for row in rows:
            values = ", ".join(literal(table, h, pg_kind(types[h]), v, False) for h, v in zip(header, row))
            line = "INSERT INTO %s (%s) VALUES (%s);" % (table, ", ".join(header), values)
            if line.startswith("-"):
                raise SeedError(line)
            out.append(line)
    text = "".join(l + "\n" for l in out)
    return b"\xef\xbb\xbf" + text.encode("utf-8")


VARCHAR = re.compile(r"^n?varchar\((\d+)\)", re.IGNORECASE)


def column_sizes():
    """The C++ header with the size of every varchar column, one namespace per
    table: ColumnSize::Users::UserName."""
    tables = [(t, [(c[0], c[1]) for c in cols]) for t, _, _, cols in CE_TABLES]
    tables += [(t, cols) for t, _, cols in PG_TABLES]
    out = ["// Generated by resources/seed/generate.py from the table definitions; do not edit.",
           "// The number of characters each text column of the schema holds: a form's",
           "// field takes no more than its column (setMaxLength(ColumnSize::Users::UserName)).",
           "#pragma once",
           "",
           "namespace ColumnSize {"]
    for table, cols in tables:
        sized = [(name, int(m.group(1))) for name, ctype in cols for m in [VARCHAR.match(ctype)] if m]
        if not sized:
            continue
        out.append("namespace %s {" % table)
        for name, size in sized:
            out.append("constexpr int %s = %d;" % (name, size))
        out.append("} // namespace %s" % table)
    out.append("")
    out.append("// The same sizes as a list, for checks against a built database.")
    out.append("struct Entry")
    out.append("{")
    out.append("    const char *table;")
    out.append("    const char *column;")
    out.append("    int size;")
    out.append("};")
    out.append("inline constexpr Entry all[] = {")
    for table, cols in tables:
        for name, ctype in cols:
            m = VARCHAR.match(ctype)
            if m:
                out.append('    {"%s", "%s", %s::%s},' % (table, name, table, name))
    out.append("};")
    out.append("} // namespace ColumnSize")
    return "".join(l + "\n" for l in out).encode("utf-8")


def check_files():
    known = {t[0] for t in CE_TABLES} | {t[0] for t in PG_TABLES}
    for name in sorted(os.listdir(HERE)):
        if name.endswith(".tsv") and name[:-4] not in known:
            raise SeedError("%s names no table of the scripts (table names are case-sensitive here)" % name)


def main():
    check = "--check" in sys.argv[1:]
    try:
        check_files()
        outputs = {"dbKalimar.sqlce": first_script(), "Migration.sql": second_script(),
                   "columnsizes.h": column_sizes()}
    except SeedError as e:
        print("seed data: %s" % e, file=sys.stderr)
        return 2
    stale = []
    for name, data in outputs.items():
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote " + path)
    if stale:
        print("stale: %s; run python3 resources/seed/generate.py and commit the result" % ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
