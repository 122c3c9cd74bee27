#!/usr/bin/python3
"""Writes the demo application's 5.17 baseline and its 5.17 -> 5.18 update script.

Usage: tools/scriptgen/gen_script.py [OUTDIR]   (default: src/script/sql)

Deterministic: the same input tables always give byte-identical files. Both scripts are
written in Oracle's dialect with the statements kept to what the translation turns into
valid Firebird, DB2 and SQL Server (see checks.py, which runs before anything is written).
"""

import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checks  # noqa: E402
import reference  # noqa: E402
from sqltext import q, sql_value  # noqa: E402
from schema import baseline_schema, new_tables  # noqa: E402

CRLF = "\r\n"


class Guids:
    """Upper-case GUIDs from a fixed sequence; one of them carries two letters that are not
    hexadecimal digits, which the runner accepts all the same."""

    def __init__(self, seed):
        self.seed = seed
        self.n = 0

    def next(self):
        self.n += 1
        h = hashlib.sha1(("%s/%d" % (self.seed, self.n)).encode()).hexdigest().upper()
        variant = "89AB"[int(h[16], 16) % 4]
        last = h[20:32]
        if self.seed == "update" and self.n == 1234:
            last = last[:10] + "GZ"
        return "%s-%s-4%s-%s%s-%s" % (h[0:8], h[8:12], h[13:16], variant, h[17:20], last)


class Script:
    def __init__(self, seed):
        self.statements = []  # (kind, lines)
        self.guids = Guids(seed)

    def add(self, kind, lines, tag="", guid=True, tolerant=False):
        first = ""
        if guid:
            first += "{GUID_%s}" % self.guids.next()
        first += tag
        if tolerant:
            first += "TRY "
        lines = list(lines)
        lines[0] = first + lines[0]
        self.statements.append((kind, lines))

    def text(self):
        out = []
        for _, lines in self.statements:
            out.extend(lines)
        return CRLF.join(out) + CRLF


# --- statement shapes -----------------------------------------------------------------


def create_table_lines(table):
    cols = table.columns
    lines = ["CREATE TABLE %s (" % table.name]
    for i, c in enumerate(cols):
        end = ");" if i == len(cols) - 1 else ","
        lines.append("  " + c.ddl() + end)
    return lines


def insert_lines(table, cols, values, shape):
    col_list = ", ".join(cols)
    vals = ", ".join(sql_value(v) for v in values)
    if shape == 2:
        return ["INSERT INTO %s (%s)" % (table, col_list), "  VALUES (%s);" % vals]
    if shape == 3:
        head = ", ".join(sql_value(v) for v in values[:-1])
        return [
            "INSERT INTO %s (%s)" % (table, col_list),
            "  VALUES (%s," % head,
            "          %s);" % sql_value(values[-1]),
        ]
    return ["INSERT INTO %s" % table, "  (%s)" % col_list, "VALUES", "  (%s);" % vals]


# --- the baseline -----------------------------------------------------------------------


def write_baseline(schema):
    s = Script("baseline")
    s.add("comment", ["// Esquema base da aplicação de demonstração – versão 5.17;"], guid=False)
    for t in schema.tables.values():
        s.add("create", create_table_lines(t), guid=False)
        if t.pk:
            s.add("pk", [t.pk_ddl()], guid=False)
    for t in schema.tables.values():
        for name, col, values in t.checks_base:
            s.add("check", ["ALTER TABLE %s ADD CONSTRAINT %s" % (t.name, name),
                            "  CHECK (%s IN (%s));" % (col, ", ".join(q(v) for v in values))],
                  guid=False)
    for t in schema.tables.values():
        for name, cols in t.indexes_base:
            s.add("index", ["CREATE INDEX %s ON %s (%s);" % (name, t.name, ", ".join(cols))],
                  guid=False)
        for tag, name, cols in t.tagged_indexes_base:
            s.add("index", ["CREATE INDEX %s ON %s (%s);" % (name, t.name, ", ".join(cols))],
                  tag=tag, guid=False)
    for t in schema.tables.values():
        for name, col, ref in t.fks_base:
            s.add("fk", ["ALTER TABLE %s ADD CONSTRAINT %s" % (t.name, name),
                         "  FOREIGN KEY (%s) REFERENCES %s (%s);" % (col, ref.name, ref.pk[0])],
                  guid=False)
    for t in schema.tables.values():
        for row in t.rows_base:
            s.add("insert", insert_lines(t.name, list(row.keys()), list(row.values()), 2),
                  guid=False)
    now = {"{ORACLE}": "SYSDATE", "{SQLSERVER}": "GETDATE()", "{INTERBASE}": "CURRENT_TIMESTAMP",
           "{DB2}": "CURRENT TIMESTAMP"}
    for tag, expr in now.items():
        s.add("insert", ["INSERT INTO GER_DBVERSAO (VERSAO, RELEASE_BANCO, DTA_VIRADA_VERSAO)",
                         "  VALUES ('5.17', 0, %s);" % expr], tag=tag, guid=False)
    return s


# --- the update -------------------------------------------------------------------------

# Figures of the update: kinds, line shapes and dialect tags.
TARGET = {
    "alter_add": 278, "alter_add_one_line": 36, "tolerant_adds": 8,
    "comment_column": 188, "fill_update_3": 60, "fill_update_4": 54,
    "fk": 86, "index": 63, "index_sqlserver": 8, "check": 46, "pk_change": 9,
    "drop_fk": 10, "drop_named_check": 8, "modify": 23, "drop_column": 9,
    "delete": 8, "drop_check_by_column": 7,
    "insert_2": 78, "insert_3": 47, "insert_4": 76,
}


CHECKS_KEPT_BACK = TARGET["drop_named_check"] + TARGET["drop_check_by_column"] + 1


def write_update(schema):
    s = Script("update")
    s.add("directive", ["//VERSAO_ATUALIZACAO=5.18;"], guid=False)
    s.add("directive", ["MAXIMOREGISTROS=0;"], guid=False)
    s.add("directive", ["VERSAOBANCO=5.17;"], guid=False)
    s.add("directive", ["RELEASEBANCO=0;"], guid=False)
    s.add("update", ["UPDATE GER_DBVERSAO SET VERSAO = '5.18X', RELEASE_BANCO = 0;"])

    plan = UpdatePlan(schema, s)
    plan.build()

    s.add("insert", ["INSERT INTO GER_SQL_AEXECUTAR (ID_SQL, DESCRICAO, IND_EXECUTADO, DTA_CADASTRO)",
                     "  VALUES (518, 'Recalcular saldos do plano referencial – versão 5.18', 'N', SYSDATE);"],
          tag="{ORACLE}", tolerant=True)
    s.add("insert", ["INSERT INTO GER_SQL_AEXECUTAR (ID_SQL, DESCRICAO, IND_EXECUTADO, DTA_CADASTRO)",
                     "  VALUES (518, 'Recalcular saldos do plano referencial – versão 5.18', 'N', GETDATE());"],
          tag="{SQLSERVER}", tolerant=True)
    final = [("{ORACLE}", "SYSDATE"), ("{SQLSERVER}", "GETDATE()"),
             ("{INTERBASE}", "CURRENT_TIMESTAMP"), ("{DB2}", "CURRENT TIMESTAMP")]
    for tag, expr in final:
        s.add("update", ["UPDATE GER_DBVERSAO SET VERSAO = '5.18', DTA_VIRADA_VERSAO = %s, "
                         "RELEASE_BANCO = 0;" % expr], tag=tag, guid=False)
    return s


class UpdatePlan:
    def __init__(self, schema, script):
        self.schema = schema
        self.s = script
        self.comment_budget = TARGET["comment_column"]
        self.fk_budget = TARGET["fk"]
        self.index_budget = TARGET["index"]
        self.check_budget = TARGET["check"]
        self.insert_budget = {2: TARGET["insert_2"], 3: TARGET["insert_3"], 4: TARGET["insert_4"]}

    def build(self):
        news = new_tables(self.schema)
        self.create_new_tables(news)
        adds = self.add_columns()
        self.restructure()
        self.reference_rows()
        self.spend_leftovers(adds)
        self.chart_of_accounts()

    # New tables: the table, its key, its indexes, comments, checks and foreign keys.
    def create_new_tables(self, news):
        for t in news:
            if t.name == reference.TABLE:
                continue
            self.s.add("create", create_table_lines(t))
            self.s.add("pk", [t.pk_ddl()])
            self.schema.add(t)
        for t in news:
            if t.name == reference.TABLE:
                continue
            for c in t.columns:
                if c.comment and self.comment_budget > 0 and not c.name.startswith("ID_"):
                    self.comment(t, c)
            for c in t.columns:
                # The checks that restructuring re-creates and the chart's own are kept back.
                if c.check and self.check_budget > CHECKS_KEPT_BACK:
                    self.add_check(t, c, c.check)
            for c in t.columns:
                if c.ref and self.fk_budget > 0:
                    self.add_fk(t, c)
            if self.index_budget > 0:
                cols = [c.name for c in t.columns if c.ref] or [t.columns[1].name]
                self.add_index(t, cols[:1])

    def comment(self, t, c):
        self.s.add("comment", ["COMMENT ON COLUMN %s.%s IS %s;" % (t.name, c.name, q(c.comment))],
                   tag="{ORACLE}")
        self.comment_budget -= 1

    def add_check(self, t, c, values, name=None):
        name = name or t.next_name("CK")
        self.s.add("check", ["ALTER TABLE %s ADD CONSTRAINT %s" % (t.name, name),
                             "  CHECK (%s IN (%s));" % (c.name, ", ".join(q(v) for v in values))])
        t.checks[name] = c.name
        self.check_budget -= 1

    def add_fk(self, t, c):
        name = t.next_name("FK")
        ref = self.schema.tables[c.ref]
        self.s.add("fk", ["ALTER TABLE %s ADD CONSTRAINT %s" % (t.name, name),
                          "  FOREIGN KEY (%s) REFERENCES %s (%s);" % (c.name, ref.name, ref.pk[0])])
        c.constrained = True
        self.fk_budget -= 1

    def add_index(self, t, cols, tag=""):
        name = t.next_name("I")
        self.s.add("index", ["CREATE INDEX %s ON %s (%s);" % (name, t.name, ", ".join(cols))],
                   tag=tag)
        for col in cols:
            t.column(col).constrained = True
        if not tag:
            self.index_budget -= 1

    # Columns added to tables of the baseline, with what fills and guards them.
    def add_columns(self):
        adds = self.schema.planned_additions(TARGET["alter_add"])
        one_line_left = TARGET["alter_add_one_line"]
        tolerant_left = TARGET["tolerant_adds"]
        fill3, fill4 = TARGET["fill_update_3"], TARGET["fill_update_4"]
        for i, (t, c) in enumerate(adds):
            tolerant = c.tolerant and tolerant_left > 0
            if tolerant:
                tolerant_left -= 1
            if one_line_left > 0 and i % 7 == 3:
                lines = ["ALTER TABLE %s ADD %s;" % (t.name, c.ddl())]
                one_line_left -= 1
            else:
                lines = ["ALTER TABLE %s ADD" % t.name, "  %s;" % c.ddl()]
            self.s.add("alter_add", lines, tolerant=tolerant)
            t.columns.append(c)
            if c.fill is None:
                continue
            if fill4 > 0 and t.has("IND_ATIVO"):
                self.s.add("update", ["UPDATE %s" % t.name,
                                      "   SET %s = %s" % (c.name, sql_value(c.fill)),
                                      " WHERE %s IS NULL" % c.name,
                                      "   AND IND_ATIVO = 'S';"])
                fill4 -= 1
            elif fill3 > 0:
                self.s.add("update", ["UPDATE %s" % t.name,
                                      "   SET %s = %s" % (c.name, sql_value(c.fill)),
                                      " WHERE %s IS NULL;" % c.name])
                fill3 -= 1
        assert one_line_left == 0 and tolerant_left == 0, (one_line_left, tolerant_left)
        assert fill3 == 0 and fill4 == 0, (fill3, fill4)
        return adds

    # Keys, checks, foreign keys, indexes and columns that change shape.
    def restructure(self):
        sc = self.schema
        for t, col in sc.pk_changes(TARGET["pk_change"]):
            self.s.add("drop_constraint", ["ALTER TABLE %s DROP CONSTRAINT %s;" % (t.name, t.pk_name)])
            t.pk = [col] + t.pk
            self.s.add("pk", [t.pk_ddl()])
        for t, name in sc.fk_drops(TARGET["drop_fk"]):
            self.s.add("drop_constraint", ["ALTER TABLE %s DROP CONSTRAINT %s;" % (t.name, name)])
        for t, name, col, values in sc.named_check_changes(TARGET["drop_named_check"]):
            self.s.add("drop_constraint", ["ALTER TABLE %s DROP CONSTRAINT %s;" % (t.name, name)])
            self.add_check(t, t.column(col), values, name=name)
        for t, col, values in sc.check_changes_by_column(TARGET["drop_check_by_column"]):
            self.s.add("drop_check", ["DROP CHECK_CONSTRAINT %s %s;" % (col, t.name)], guid=True)
            self.add_check(t, t.column(col), values)
        for t, c, new_type in sc.widenings(TARGET["modify"]):
            self.s.add("modify", ["ALTER TABLE %s MODIFY %s %s;" % (t.name, c.name, new_type)])
            c.type = new_type
        tolerant = 0
        for t, tag, name in sc.tagged_index_drops():
            tol = tolerant < 8
            tolerant += tol
            if tag == "{ORACLE}":
                self.s.add("drop_index", ["DROP INDEX %s;" % name], tag=tag, tolerant=tol)
            else:
                self.s.add("drop_index", ["DROP INDEX %s ON %s;" % (name, t.name)], tag=tag,
                           tolerant=tol)
        assert tolerant == 8, tolerant
        for t, cols in sc.sqlserver_indexes(TARGET["index_sqlserver"]):
            self.add_index(t, cols, tag="{SQLSERVER}")
        for t, c in sc.obsolete_columns(TARGET["drop_column"]):
            self.s.add("drop_column", ["ALTER TABLE %s DROP COLUMN %s;" % (t.name, c.name)])
            t.columns.remove(c)
        for table, col, value in sc.obsolete_rows(TARGET["delete"]):
            self.s.add("delete", ["DELETE FROM %s" % table, " WHERE %s = %s;" % (col, q(value))])

    # Reference rows for every system, in the three shapes the script uses.
    def reference_rows(self):
        for shape in (4, 3, 2):
            for table, cols, values in self.schema.reference_rows(shape, self.insert_budget[shape]):
                self.s.add("insert", insert_lines(table, cols, values, shape))
                self.insert_budget[shape] -= 1
        assert all(v == 0 for v in self.insert_budget.values()), self.insert_budget

    # Comments, checks, foreign keys and indexes on the added columns, within the figures.
    def spend_leftovers(self, adds):
        for t, c in adds:
            if c.check and self.check_budget > 1 and c.name in [x.name for x in t.columns]:
                self.add_check(t, c, c.check)
        for t, c in adds:
            if c.ref and self.fk_budget > 0 and c.name in [x.name for x in t.columns]:
                self.add_fk(t, c)
        for t, c in adds:
            if self.index_budget > 0 and c.indexable and c.name in [x.name for x in t.columns]:
                self.add_index(t, [c.name])
        for t, c in adds:
            if self.comment_budget > 0 and c.comment and c.name in [x.name for x in t.columns]:
                self.comment(t, c)
        assert self.check_budget == 1, self.check_budget  # the chart's own
        assert self.fk_budget == 0, self.fk_budget
        assert self.index_budget == 0, self.index_budget
        assert self.comment_budget == 0, self.comment_budget

    # The reference chart of accounts, once in each dialect that carries it.
    def chart_of_accounts(self):
        t = reference.table()
        self.s.add("create", create_table_lines(t))
        self.s.add("pk", [t.pk_ddl()])
        self.schema.add(t)
        self.add_check(t, t.column("TIPO_CONTA"), ["S", "A"])
        self.s.add("comment", ["COMMENT ON TABLE %s IS %s;" % (t.name, q(reference.TABLE_COMMENT))],
                   tag="{ORACLE}")
        rows = reference.rows()
        for tag, date in (("{ORACLE}", reference.oracle_date), ("{SQLSERVER}", reference.sqlserver_date)):
            for row in rows:
                self.s.add("insert", reference.insert(row, date), tag=tag)
            for row in reference.holidays():
                self.s.add("insert", reference.holiday_insert(row, date), tag=tag)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "src", "script", "sql")
    schema = baseline_schema()
    base = write_baseline(schema)
    update = write_update(schema)
    checks.check_scripts(base.text(), update.text(), base.statements, update.statements)
    write(os.path.join(out, "baseline.sql"), base.text())
    write(os.path.join(out, "update.sql"), update.text())
    print(checks.summary(update.text(), update.statements))


if __name__ == "__main__":
    main()
