"""Checks the generated scripts against what the runner and the translation need of them."""

import re
from collections import Counter

TAGS = ["{DB2}", "{INTERBASE}", "{ORACLE}", "{ORACLE11}", "{ORACLE12}", "{SQLSERVER}"]
GUID_RE = re.compile(r"^\{GUID_([0-9A-Z-]{36})\}")
LITERAL_RE = re.compile(r"'((?:[^']|'')*)'")
# Words the translation rewrites wherever they stand; no literal may hold them.
TOUCHY = ["VARCHAR2", " NUMBER", " DATE", "TIMESTAMP", " BLOB", " CLOB", " RAW", "TO_DATE", "MODIFY",
          "SEQUENCE", "NOCYCLE", "NOORDER", "DROP", "COLUMN", "CHECK_", "{", "}", "#", ";"]
TOLERANCE_EXCEPTIONS = ["XENTRY", "COUNTRY_CODE", "COUNTRY_NAME"]


class ScriptProblem(Exception):
    pass


def fail(msg):
    raise ScriptProblem(msg)


def assembled(lines):
    text = ""
    for line in lines:
        text = (text + " " + line).strip(_blank_chars())
    return text


def _blank_chars():
    return "".join(chr(i) for i in range(33))


def strip_markers(text):
    m = GUID_RE.match(text)
    guid = m.group(1) if m else None
    tags = []
    for tag in TAGS:
        if tag in text:
            tags.append(tag)
            text = text.replace(tag, "", 1)
    tolerant = False
    p = text.find("TRY")
    if 0 <= p < 62 and not any(e in text for e in TOLERANCE_EXCEPTIONS):
        tolerant = True
        text = text[:p] + text[p + 3:]
    if guid:
        text = text.replace("{GUID_%s}" % guid, "", 1)
    return guid, tags, tolerant, text.strip(_blank_chars())


def kind(body):
    b = body.upper()
    for prefix, name in [("//", "directive"), ("MAXIMOREGISTROS", "directive"),
                         ("VERSAOBANCO", "directive"), ("RELEASEBANCO", "directive"),
                         ("INSERT", "INSERT"), ("UPDATE", "UPDATE"), ("DELETE", "DELETE"),
                         ("COMMENT ON TABLE", "COMMENT ON TABLE"), ("COMMENT ON COLUMN", "COMMENT ON COLUMN"),
                         ("CREATE TABLE", "CREATE TABLE"), ("CREATE INDEX", "CREATE INDEX"),
                         ("DROP INDEX", "DROP INDEX"), ("DROP CHECK_CONSTRAINT", "DROP CHECK_CONSTRAINT")]:
        if b.startswith(prefix):
            return name
    if b.startswith("ALTER TABLE"):
        for word, name in [("FOREIGN KEY", "ADD FOREIGN KEY"), ("PRIMARY KEY", "ADD PRIMARY KEY"),
                           (" CHECK (", "ADD CHECK"), ("DROP CONSTRAINT", "DROP CONSTRAINT"),
                           (" MODIFY ", "MODIFY"), ("DROP COLUMN", "DROP COLUMN"), (" ADD", "ADD column")]:
            if word in b:
                return name
    return "other"


def db2_name(name):
    if len(name) > 18:
        name = name.replace("_", "")
    return name[-18:]


def check_text(text, where):
    for ch in text:
        if ord(ch) < 32 and ch not in "\r\n":
            fail("%s: control character %d" % (where, ord(ch)))
    if "\n" in text.replace("\r\n", ""):
        fail("%s: line breaks must be CR LF" % where)


def check_statements(statements, where):
    guids = set()
    ident_re = re.compile(r"\b[A-Z][A-Z0-9_]*\b")
    for kind_, lines in statements:
        for i, line in enumerate(lines):
            if line.count(";") > (1 if i == len(lines) - 1 else 0):
                fail("%s: stray ';' in %r" % (where, line))
        if not lines[-1].endswith(";"):
            fail("%s: statement does not end its last line with ';': %r" % (where, lines))
        text = assembled(lines)
        guid, tags, tolerant, body = strip_markers(text)
        if guid:
            if guid in guids:
                fail("%s: GUID %s used twice" % (where, guid))
            guids.add(guid)
        for lit in LITERAL_RE.findall(body):
            up = lit.upper()
            for word in TOUCHY:
                if word in up:
                    fail("%s: literal %r holds %r, which the translation would change" % (where, lit, word))
        outside = LITERAL_RE.sub("''", body)
        if not body.startswith(("//", "COMMENT")):
            for ident in ident_re.findall(outside):
                if len(ident) > 30:
                    fail("%s: identifier %s is longer than 30 characters" % (where, ident))
            for word in ("ESPERA;", "FECHA;", "EXECUTA_CODIGO_DELPHI", "{PROCEDURE}", "{EXEC_PROCEDURE}"):
                if word in body:
                    fail("%s: %s is not meant for this script" % (where, word))


NAME_RE = re.compile(r"ADD CONSTRAINT (\w+)|CREATE INDEX (\w+)")


def check_names(statements, where):
    """Constraint and index names stay distinct after DB2 shortens them to 18 characters."""
    seen = {}
    for _, lines in statements:
        _, tags, _, body = strip_markers(assembled(lines))
        if tags and "{DB2}" not in tags:
            continue
        for m in NAME_RE.finditer(body):
            name = m.group(1) or m.group(2)
            short = db2_name(name)
            if short[0].isdigit():
                fail("%s: %s starts with a digit once shortened for DB2" % (where, name))
            if short in seen and seen[short] != name:
                fail("%s: %s and %s are both %s on DB2" % (where, seen[short], name, short))
            seen[short] = name


def check_scripts(base_text, update_text, base_statements, update_statements):
    check_text(base_text, "baseline.sql")
    check_text(update_text, "update.sql")
    check_statements(base_statements, "baseline.sql")
    check_statements(update_statements, "update.sql")
    check_names(base_statements + update_statements, "scripts")
    check_literal_sizes(base_statements, update_statements)


def summary(update_text, statements):
    lines = update_text.split("\r\n")[:-1]
    kinds = Counter()
    tag_kinds = Counter()
    shapes = Counter()
    tolerant = 0
    try_letters = 0
    guids = 0
    non_ascii = sum(1 for ch in update_text if ord(ch) > 127)
    longest = 0
    for _, ls in statements:
        text = assembled(ls)
        guid, tags, tol, body = strip_markers(text)
        longest = max(longest, len(text))
        guids += guid is not None
        tolerant += tol
        if not tol and "TRY" in text:
            try_letters += 1
        k = kind(body)
        kinds[k] += 1
        tag_kinds[(k, "".join(tags) or "-")] += 1
        n = len(ls)
        shapes[n if n <= 4 else "5+"] += 1
    out = ["lines %d, characters %d (outside ASCII %d), statements %d, with GUID %d, TRY %d, "
           "TRY letters elsewhere %d, longest %d" % (len(lines), len(update_text), non_ascii,
                                                     len(statements), guids, tolerant, try_letters,
                                                     longest)]
    out.append("lines per statement: %s" % dict(sorted(shapes.items(), key=str)))
    for k, n in kinds.most_common():
        per_tag = ", ".join("%s %d" % (t, c) for (kk, t), c in sorted(tag_kinds.items()) if kk == k)
        out.append("  %-22s %5d   %s" % (k, n, per_tag))
    five = sum(len(ls) for _, ls in statements if len(ls) >= 5)
    out.append("lines in statements of five or more lines: %d" % five)
    return "\n".join(out)


COLUMN_RE = re.compile(r"^\s*(\w+) (VARCHAR2|CHAR)\((\d+)\)")
INSERT_RE = re.compile(r"^INSERT INTO (\w+)\s*\(([^)]*)\)\s*VALUES\s*\((.*)\);?$", re.S)


def _sizes(statements):
    sizes = {}
    for _, lines in statements:
        _, _, _, body = strip_markers(assembled(lines))
        m = re.match(r"(?:CREATE TABLE (\w+) \(|ALTER TABLE (\w+) (?:ADD|MODIFY))", body)
        if not m:
            continue
        table = m.group(1) or m.group(2)
        for line in lines[1:] if m.group(1) else [body.split(None, 4)[-1]]:
            c = COLUMN_RE.match(line)
            if c:
                sizes[(table, c.group(1))] = int(c.group(3))
    return sizes


def _values(text):
    out, cur, quoted, i = [], "", False, 0
    while i < len(text):
        ch = text[i]
        if ch == "'":
            if quoted and text[i + 1:i + 2] == "'":
                cur += "'"
                i += 2
                continue
            quoted = not quoted
            cur += ch
        elif ch == "," and not quoted and cur.count("(") == cur.count(")"):
            out.append(cur.strip())
            cur = ""
        else:
            cur += ch
        i += 1
    out.append(cur.strip())
    return out


def check_literal_sizes(base_statements, update_statements):
    """Every quoted value fits its column, counted in UTF-8 bytes as Oracle counts VARCHAR2."""
    sizes = _sizes(base_statements + update_statements)
    for _, lines in base_statements + update_statements:
        _, _, _, body = strip_markers(assembled(lines))
        m = INSERT_RE.match(body)
        if not m:
            continue
        cols = [c.strip() for c in m.group(2).split(",")]
        for col, value in zip(cols, _values(m.group(3))):
            size = sizes.get((m.group(1), col))
            if size and value.startswith("'") and len(value[1:-1].encode("utf-8")) > size:
                fail("%s.%s: %s is longer than %d bytes" % (m.group(1), col, value, size))
