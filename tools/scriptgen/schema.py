"""The demo application's schema: the 5.17 tables and what the 5.18 update does to them.

Everything is derived from the compact tables below by fixed rules, so the output never
depends on hashing or dictionary order.
"""

import zlib

# Tables of the baseline, by prefix. The first table of a prefix is its master: the other
# tables of the prefix refer to it.
BASE_TABLES = [
    ("CTB", ["PLANO_CONTA", "LANCAMENTO", "LOTE", "HISTORICO_PADRAO", "CENTRO_CUSTO",
             "SALDO_MENSAL", "EXERCICIO", "PARAMETRO_CTB"]),
    ("FOR", ["FORNECEDOR", "PEDIDO", "PEDIDO_ITEM", "COTACAO", "COTACAO_ITEM", "CONTATO_FORN",
             "CONDICAO_PAGTO", "AVALIACAO", "CATEGORIA_FORN", "ENDERECO_FORN", "CONTRATO",
             "ENTREGA"]),
    ("GER", ["EMPRESA", "FILIAL", "USUARIO", "PARAMETRO", "MUNICIPIO", "UF", "FERIADO", "MOEDA",
             "PERFIL", "DEPARTAMENTO"]),
    ("NIS", ["NOTA_SERVICO", "NOTA_SERVICO_ITEM", "SERVICO", "ALIQUOTA_ISS", "RPS", "LOTE_RPS"]),
    ("VEI", ["VEICULO", "MODELO", "MARCA", "COR", "ABASTECIMENTO", "MANUTENCAO", "SEGURO"]),
    ("OFI", ["ORDEM_SERVICO", "OS_ITEM", "MECANICO", "BOX", "AGENDA", "CHECKLIST"]),
    ("FAT", ["NOTA_FISCAL", "NOTA_FISCAL_ITEM", "SERIE", "CFOP", "TABELA_PRECO", "PRECO_ITEM"]),
    ("SCA", ["KAFKA", "EVENTO", "INTEGRACAO", "FILA"]),
    ("MOB", ["DISPOSITIVO", "SINCRONIZACAO", "USUARIO_MOB", "VISITA"]),
    ("PEC", ["PECA", "GRUPO_PECA", "ESTOQUE_PECA", "FABRICANTE"]),
    ("CAC", ["CLIENTE", "CONTATO_CLI", "ENDERECO_CLI", "SEGMENTO"]),
    ("FIN", ["TITULO_PAGAR", "TITULO_RECEBER", "BANCO", "CONTA_CORRENTE", "PORTADOR"]),
    ("SIS", ["MODULO", "MENU", "LOG_ACESSO"]),
    ("EFD", ["REGISTRO", "APURACAO"]),
    ("VBD", ["VENDEDOR", "COMISSAO"]),
    ("FIS", ["NCM", "CEST", "REGRA_FISCAL", "CST", "APURACAO_ICMS"]),
    ("EST", ["PRODUTO", "MOVIMENTO", "LOCAL_ESTOQUE", "UNIDADE", "LOTE_PRODUTO"]),
    ("COM", ["REPRESENTANTE", "META_VENDA", "TABELA_COMISSAO", "REGIAO"]),
    ("PAT", ["BEM", "DEPRECIACAO", "GRUPO_BEM"]),
    ("CRM", ["LEAD", "ATIVIDADE", "FUNIL", "ORIGEM_LEAD"]),
    ("PRD", ["ORDEM_PRODUCAO", "ESTRUTURA", "RECURSO", "APONTAMENTO"]),
    ("QLD", ["INSPECAO", "NAO_CONFORMIDADE", "PLANO_ACAO"]),
    ("AGR", ["SAFRA", "TALHAO", "CULTURA"]),
    ("TRB", ["TRIBUTO", "GUIA_RECOLHIMENTO", "RETENCAO"]),
    ("CXA", ["CAIXA", "MOVIMENTO_CAIXA", "FECHAMENTO"]),
    ("BCO", ["REMESSA", "RETORNO", "OCORRENCIA"]),
    ("CTE", ["CONHECIMENTO", "TOMADOR", "PERCURSO"]),
    ("MDF", ["MANIFESTO", "MANIFESTO_DOC"]),
    ("NFE", ["NFE", "NFE_EVENTO_OLD", "INUTILIZACAO", "CONTINGENCIA"]),
    ("WMS", ["ARMAZEM", "ONDA", "TAREFA"]),
    ("RHP", ["FUNCIONARIO", "CARGO", "LOTACAO"]),
]

# Tables the masters' rows hang on, besides their own master.
COMPANY = "GER_EMPRESA"
BRANCH = "GER_FILIAL"
USER = "GER_USUARIO"


class Column:
    def __init__(self, name, type_, notnull=False, default=None, comment=None, check=None,
                 ref=None):
        self.name = name
        self.type = type_
        self.notnull = notnull
        self.default = default
        self.comment = comment
        self.check = check
        self.ref = ref
        self.fill = None
        self.tolerant = False
        self.indexable = ref is not None
        self.constrained = ref is not None or check is not None
        self.obsolete = False

    def ddl(self):
        text = "%s %s" % (self.name, self.type)
        if self.default is not None:
            text += " DEFAULT %s" % self.default
        if self.notnull:
            text += " NOT NULL"
        return text


class Table:
    def __init__(self, name, columns, pk):
        assert len(name) <= 25, name
        self.name = name
        self.columns = columns
        self.pk = pk
        self.pk_name = name + "_PK" if pk else None
        self.counters = {}
        self.checks = {}
        self.checks_base = []
        self.indexes_base = []
        self.tagged_indexes_base = []
        self.fks_base = []
        self.rows_base = []

    def column(self, name):
        for c in self.columns:
            if c.name == name:
                return c
        raise KeyError("%s.%s" % (self.name, name))

    def has(self, name):
        return any(c.name == name for c in self.columns)

    def next_name(self, kind):
        n = self.counters.get(kind, 0) + 1
        self.counters[kind] = n
        return "%s_%s%02d" % (self.name, kind, n)

    def pk_ddl(self):
        return "ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s);" % (
            self.name, self.pk_name, ", ".join(self.pk))


def pick(name, salt, n):
    return zlib.crc32(("%s/%s" % (name, salt)).encode()) % n


def id_column(noun):
    return "ID_" + noun


# --- baseline tables ------------------------------------------------------------------

SPECIAL = {
    "GER_DBVERSAO": lambda: Table("GER_DBVERSAO", [
        Column("VERSAO", "VARCHAR2(10)", True),
        Column("RELEASE_BANCO", "NUMBER(4)", True, "0"),
        Column("DTA_VIRADA_VERSAO", "TIMESTAMP")], ["VERSAO"]),
    "GER_SQL_EXECUTADO": lambda: Table("GER_SQL_EXECUTADO", [
        Column("GUID_SQL", "VARCHAR2(36)", True),
        Column("SQL_EXECUTADO", "CLOB"),
        Column("DTA_EXECUCAO", "TIMESTAMP", True)], []),
    "GER_SQL_AEXECUTAR": lambda: Table("GER_SQL_AEXECUTAR", [
        Column("ID_SQL", "NUMBER(9)", True),
        Column("DESCRICAO", "VARCHAR2(200)", True),
        Column("COMANDO", "CLOB"),
        Column("IND_EXECUTADO", "CHAR(1)", True, "'N'"),
        Column("DTA_CADASTRO", "DATE"),
        Column("DTA_EXECUCAO", "DATE")], ["ID_SQL"]),
}

MODULES = ["CTB", "FOR", "GER", "NIS", "VEI", "OFI", "FAT", "SCA", "MOB", "PEC", "CAC", "FIN",
           "SIS", "EFD", "VBD", "FIS", "EST", "COM", "PAT", "CRM", "PRD", "QLD", "AGR", "TRB",
           "CXA", "BCO", "CTE", "MDF", "NFE", "WMS", "RHP"]

MODULE_NAMES = {
    "CTB": "Contabilidade", "FOR": "Compras e Fornecedores", "GER": "Gerencial",
    "NIS": "Nota Fiscal de Serviço", "VEI": "Veículos", "OFI": "Oficina", "FAT": "Faturamento",
    "SCA": "Serviços de Comunicação", "MOB": "Mobilidade", "PEC": "Peças", "CAC": "Clientes",
    "FIN": "Financeiro", "SIS": "Sistema", "EFD": "Escrituração Fiscal Digital",
    "VBD": "Vendas", "FIS": "Fiscal", "EST": "Estoque", "COM": "Comercial",
    "PAT": "Patrimônio", "CRM": "Relacionamento", "PRD": "Produção", "QLD": "Qualidade",
    "AGR": "Agronegócio", "TRB": "Tributos", "CXA": "Caixa", "BCO": "Cobrança Bancária",
    "CTE": "Conhecimento de Transporte", "MDF": "Manifesto de Documentos",
    "NFE": "Nota Fiscal Eletrônica", "WMS": "Armazenagem", "RHP": "Recursos Humanos",
}

UFS = [("AC", "Acre"), ("AL", "Alagoas"), ("AP", "Amapá"), ("AM", "Amazonas"), ("BA", "Bahia"),
       ("CE", "Ceará"), ("DF", "Distrito Federal"), ("ES", "Espírito Santo"), ("GO", "Goiás"),
       ("MA", "Maranhão"), ("MT", "Mato Grosso"), ("MS", "Mato Grosso do Sul"),
       ("MG", "Minas Gerais"), ("PA", "Pará"), ("PB", "Paraíba"), ("PR", "Paraná"),
       ("PE", "Pernambuco"), ("PI", "Piauí"), ("RJ", "Rio de Janeiro"),
       ("RN", "Rio Grande do Norte"), ("RS", "Rio Grande do Sul"), ("RO", "Rondônia"),
       ("RR", "Roraima"), ("SC", "Santa Catarina"), ("SP", "São Paulo"), ("SE", "Sergipe"),
       ("TO", "Tocantins")]

# Parameters of 5.17; the first eight are retired by the update.
BASE_PARAMS = [
    ("USA_INTEGRACAO_LEGADA", "Integração com o sistema legado de faturamento", "N"),
    ("DIAS_EXPURGO_LOG_ANTIGO", "Dias de retenção do log de acesso antigo", "90"),
    ("IMPRIME_BOLETO_MATRICIAL", "Imprime boletos em impressora matricial", "N"),
    ("VERSAO_LEIAUTE_NFE_310", "Usa o leiaute 3.10 da NF-e", "N"),
    ("ENVIA_SPED_PIS_ANTIGO", "Gera o SPED PIS/COFINS no leiaute anterior a 2019", "N"),
    ("USA_CERTIFICADO_A3_LEGADO", "Usa o driver legado do certificado A3", "N"),
    ("EXPORTA_DBF", "Exporta movimentos em arquivos DBF", "N"),
    ("SENHA_NUMERICA", "Exige senha apenas numérica no acesso móvel", "N"),
    ("MOEDA_PADRAO", "Moeda padrão dos documentos", "BRL"),
    ("CASAS_DECIMAIS_QTD", "Casas decimais das quantidades", "3"),
    ("CASAS_DECIMAIS_VLR", "Casas decimais dos valores unitários", "2"),
    ("PERMITE_ESTOQUE_NEGATIVO", "Permite estoque negativo na baixa de peças", "N"),
    ("DIAS_VALIDADE_COTACAO", "Dias de validade das cotações de compra", "15"),
    ("EMAIL_SUPORTE", "Endereço de e-mail do suporte", "suporte@exemplo.com.br"),
    ("AMBIENTE_NFE", "Ambiente de emissão da NF-e (1 – produção, 2 – homologação)", "2"),
    ("INTERVALO_SINCRONIZACAO", "Intervalo de sincronização dos dispositivos (minutos)", "30"),
]

OLD_MENUS = [("RELLEGADO", "Relatórios do sistema legado"), ("EXPDBF", "Exportação para DBF"),
             ("IMPMATRICIAL", "Configuração da impressora matricial"),
             ("NFE310", "Leiaute 3.10 da NF-e")]


def _master_columns(prefix, noun):
    cols = [Column(id_column(noun), "NUMBER(9)", True)]
    if prefix != "GER":
        cols.append(Column("ID_EMPRESA", "NUMBER(9)", True, ref=COMPANY))
    return cols


def _generic_columns(table, prefix, noun, master, i):
    cols = [Column(id_column(noun), "NUMBER(9)", True)]
    if master is not None:
        cols.append(Column(id_column(master[len(prefix) + 1:]), "NUMBER(9)", ref=master))
    cols.append(Column("DESCRICAO", "VARCHAR2(60)", True))
    k = pick(table, "shape", 6)
    cols.append(Column("COD_EXTERNO", "VARCHAR2(20)"))
    cols.append(Column("IND_ATIVO", "CHAR(1)", True, "'S'", check=["S", "N"]))
    if k % 2 == 0:
        cols.append(Column("STATUS", "CHAR(1)", True, "'A'", check=["A", "I", "C"]))
    cols.append(Column("DTA_CADASTRO", "DATE"))
    if k in (1, 2, 4):
        cols.append(Column("VLR_LIMITE", "NUMBER(12,2)"))
    cols.append(Column("COMPLEMENTO", "VARCHAR2(40)"))
    if k in (0, 3, 5):
        cols.append(Column("NOME_CONTATO", "VARCHAR2(40)"))
    cols.append(Column("ID_USUARIO_CADASTRO", "NUMBER(9)", ref=USER))
    if noun == "FERIADO":
        cols.append(Column("DTA_FERIADO", "DATE"))
    if i % 3 == 1:
        cols.append(Column("CAMPO_LIVRE", "VARCHAR2(30)"))
        cols[-1].obsolete = True
    cols.append(Column("OBSERVACAO", "VARCHAR2(240)"))
    return cols


def _special_ger(name):
    if name == "GER_EMPRESA":
        t = Table(name, [Column("ID_EMPRESA", "NUMBER(9)", True),
                         Column("RAZAO_SOCIAL", "VARCHAR2(100)", True),
                         Column("CNPJ", "VARCHAR2(14)"),
                         Column("IND_ATIVO", "CHAR(1)", True, "'S'", check=["S", "N"])],
                  ["ID_EMPRESA"])
        t.rows_base.append({"ID_EMPRESA": 1, "RAZAO_SOCIAL": "Transportes Ipê Amarelo Ltda.",
                            "CNPJ": "12345678000190"})
        return t
    if name == "GER_FILIAL":
        t = Table(name, [Column("ID_FILIAL", "NUMBER(9)", True),
                         Column("ID_EMPRESA", "NUMBER(9)", True, ref=COMPANY),
                         Column("NOME", "VARCHAR2(60)", True),
                         Column("ID_MUNICIPIO", "NUMBER(9)")], ["ID_FILIAL"])
        t.rows_base += [{"ID_FILIAL": 1, "ID_EMPRESA": 1, "NOME": "Matriz – Goiânia"},
                        {"ID_FILIAL": 2, "ID_EMPRESA": 1, "NOME": "Filial – Anápolis"}]
        return t
    if name == "GER_USUARIO":
        t = Table(name, [Column("ID_USUARIO", "NUMBER(9)", True),
                         Column("LOGIN", "VARCHAR2(30)", True),
                         Column("NOME", "VARCHAR2(100)", True),
                         Column("IND_ATIVO", "CHAR(1)", True, "'S'", check=["S", "N"])],
                  ["ID_USUARIO"])
        t.rows_base += [{"ID_USUARIO": 1, "LOGIN": "ADMIN", "NOME": "Administrador do sistema"},
                        {"ID_USUARIO": 2, "LOGIN": "INTEGRACAO", "NOME": "Usuário de integração"}]
        return t
    if name == "GER_PARAMETRO":
        t = Table(name, [Column("ID_PARAMETRO", "NUMBER(9)", True),
                         Column("COD_PARAMETRO", "VARCHAR2(40)", True),
                         Column("DESCRICAO", "VARCHAR2(200)", True),
                         Column("VALOR", "VARCHAR2(200)"),
                         Column("TIPO_VALOR", "CHAR(1)", True, "'T'"),
                         Column("ID_MODULO", "NUMBER(9)", ref="SIS_MODULO")], ["ID_PARAMETRO"])
        for i, (code, desc, value) in enumerate(BASE_PARAMS):
            t.rows_base.append({"ID_PARAMETRO": i + 1, "COD_PARAMETRO": code, "DESCRICAO": desc,
                                "VALOR": value, "ID_MODULO": 3})
        return t
    if name == "GER_UF":
        t = Table(name, [Column("ID_UF", "NUMBER(9)", True), Column("SIGLA", "CHAR(2)", True),
                         Column("NOME", "VARCHAR2(40)", True)], ["ID_UF"])
        for i, (sigla, nome) in enumerate(UFS):
            t.rows_base.append({"ID_UF": i + 1, "SIGLA": sigla, "NOME": nome})
        return t
    return None


def baseline_schema():
    schema = Schema()
    for name in ("GER_DBVERSAO", "GER_SQL_EXECUTADO", "GER_SQL_AEXECUTAR"):
        schema.add(SPECIAL[name]())
    sis = Table("SIS_MODULO", [Column("ID_MODULO", "NUMBER(9)", True),
                               Column("SIGLA", "CHAR(3)", True),
                               Column("DESCRICAO", "VARCHAR2(60)", True)], ["ID_MODULO"])
    for i, m in enumerate(MODULES):
        sis.rows_base.append({"ID_MODULO": i + 1, "SIGLA": m, "DESCRICAO": MODULE_NAMES[m]})
    menu = Table("SIS_MENU", [Column("ID_MENU", "NUMBER(9)", True),
                              Column("ID_MODULO", "NUMBER(9)", True, ref="SIS_MODULO"),
                              Column("DESCRICAO", "VARCHAR2(80)", True),
                              Column("ACAO", "VARCHAR2(60)", True),
                              Column("ORDEM", "NUMBER(4)", True, "0")], ["ID_MENU"])
    for i, (acao, desc) in enumerate(OLD_MENUS):
        menu.rows_base.append({"ID_MENU": 900 + i, "ID_MODULO": 3, "DESCRICAO": desc,
                               "ACAO": acao, "ORDEM": i + 1})
    schema.add(sis)
    schema.add(menu)
    for name in ("GER_EMPRESA", "GER_USUARIO", "GER_FILIAL", "GER_UF", "GER_PARAMETRO"):
        schema.add(_special_ger(name))

    for prefix, nouns in BASE_TABLES:
        master = None
        for i, noun in enumerate(nouns):
            name = "%s_%s" % (prefix, noun)
            if name in schema.tables:
                continue
            if name in ("SIS_MODULO", "SIS_MENU"):
                continue
            if i == 0 and prefix != "GER":
                cols = _master_columns(prefix, noun) + [
                    Column("DESCRICAO", "VARCHAR2(60)", True),
                    Column("IND_ATIVO", "CHAR(1)", True, "'S'", check=["S", "N"]),
                    Column("STATUS", "CHAR(1)", True, "'A'", check=["A", "I", "C"]),
                    Column("REFERENCIA", "VARCHAR2(30)"),
                    Column("DTA_CADASTRO", "DATE")]
                t = Table(name, cols, [cols[0].name])
                t.rows_base.append({cols[0].name: 1, "ID_EMPRESA": 1,
                                    "DESCRICAO": "Registro padrão – %s" % MODULE_NAMES[prefix]})
                master = name
            else:
                t = Table(name, _generic_columns(name, prefix, noun, master, i), [id_column(noun)])
            schema.add(t)
    schema.finish_baseline()
    return schema


class Schema:
    def __init__(self):
        self.tables = {}
        self.order = []

    def add(self, table):
        self.tables[table.name] = table
        self.order.append(table.name)

    def ordinary(self):
        """Tables of the baseline that the update may change freely."""
        skip = {"GER_DBVERSAO", "GER_SQL_EXECUTADO", "GER_SQL_AEXECUTAR", "GER_EMPRESA",
                "GER_UF", "SIS_MODULO"}
        return [self.tables[n] for n in self.order if n not in skip and n in self.baseline_names]

    def touched(self):
        """The baseline tables that 5.18 changes: most of them, not all."""
        keep = {"SCA_KAFKA", "SCA_INTEGRACAO", "GER_FILIAL", "GER_USUARIO", "NIS_SERVICO"}
        return [t for t in self.ordinary() if t.name in keep or pick(t.name, "touch", 5) != 0]

    def referenced(self):
        return {c.ref for t in self.tables.values() for c in t.columns if c.ref}

    def finish_baseline(self):
        """Names the baseline's constraints and indexes."""
        self.baseline_names = set(self.order)
        self.tables["GER_SQL_EXECUTADO"].indexes_base.append(("GER_SQL_EXECUTADO_I01", ["GUID_SQL"]))
        self.tables["GER_SQL_EXECUTADO"].counters["I"] = 1
        for t in self.tables.values():
            for c in t.columns:
                if c.check:
                    t.checks_base.append((t.next_name("CK"), c.name, c.check))
                    t.checks[t.checks_base[-1][0]] = c.name
                if c.ref:
                    t.fks_base.append((t.next_name("FK"), c.name, self.tables[c.ref]))
            for c in t.columns:
                if c.name == "DTA_CADASTRO":
                    t.indexes_base.append((t.next_name("I"), [c.name]))
                    c.constrained = True
        # Indexes that 5.17 kept on Oracle and SQL Server only; the update retires them.
        tagged = [t for t in self.touched() if t.has("COD_EXTERNO")][:12]
        for i, t in enumerate(tagged):
            name = t.next_name("I")
            if i < 10:
                t.tagged_indexes_base.append(("{ORACLE}", name, ["COD_EXTERNO"]))
            t.tagged_indexes_base.append(("{SQLSERVER}", name, ["COD_EXTERNO"]))
            t.column("COD_EXTERNO").constrained = True

    # --- what the update does ----------------------------------------------------------

    def planned_additions(self, count):
        """Columns added to baseline tables, in script order."""
        tables = [t for t in self.touched() if t.name not in ("GER_PARAMETRO", "SIS_MENU")]
        referenced = self.referenced()
        leaves = [t for t in tables if t.name not in referenced and t.pk and len(t.pk) == 1]
        leaves.sort(key=lambda t: pick(t.name, "pk", 1000))
        self.pk_change_tables = leaves[:9]
        adds = []
        for t in self.pk_change_tables:
            c = Column("ID_FILIAL", "NUMBER(9)", True, "1",
                       comment="Filial dona do registro – parte da chave a partir da 5.18",
                       ref=BRANCH)
            adds.append((t, c))
        sca = self.tables["SCA_INTEGRACAO"]
        adds.append((sca, Column("XENTRY_URL", "VARCHAR2(100)")))
        n = 0
        while len(adds) < count:
            t = tables[n % len(tables)]
            proto = ADDED_COLUMNS[(n // len(tables) + n) % len(ADDED_COLUMNS)]
            n += 1
            c = proto.make(t)
            if c is None or t.has(c.name) or any(a is t and b.name == c.name for a, b in adds):
                continue
            adds.append((t, c))
        tolerant = 0
        for t, c in adds:
            if c.type.startswith("VARCHAR2") and not c.notnull and tolerant < 8 \
                    and c.name == "COD_INTEGRACAO":
                c.tolerant = True
                tolerant += 1
        # Nullable columns that existing rows should not leave empty.
        fills = 0
        for t, c in adds:
            if c.name in FILL and fills < 114:
                c.fill = FILL[c.name]
                fills += 1
        return adds

    def pk_changes(self, count):
        return [(t, "ID_FILIAL") for t in self.pk_change_tables[:count]]

    def fk_drops(self, count):
        out = []
        for t in self.touched():
            for name, col, ref in t.fks_base:
                if col == "ID_USUARIO_CADASTRO" and len(out) < count and pick(t.name, "fk", 3) == 0:
                    out.append((t, name))
        assert len(out) == count, len(out)
        return out

    def named_check_changes(self, count):
        out = []
        for t in self.touched():
            for name, col, values in t.checks_base:
                if col == "IND_ATIVO" and len(out) < count and pick(t.name, "ck", 4) == 1:
                    out.append((t, name, col, ["S", "N", "B"]))
        assert len(out) == count, len(out)
        return out

    def check_changes_by_column(self, count):
        out = [(self.tables["SCA_KAFKA"], "STATUS", ["A", "I", "C", "E"])]
        for t in self.touched():
            for name, col, values in t.checks_base:
                if col == "STATUS" and len(out) < count and t.name != "SCA_KAFKA" \
                        and pick(t.name, "st", 3) == 2:
                    out.append((t, col, ["A", "I", "C", "E"]))
        assert len(out) == count, len(out)
        return out

    def widenings(self, count):
        out = []
        for t in self.touched():
            for c in t.columns:
                if len(out) >= count or c.constrained or c.obsolete or c.notnull or c.default:
                    continue
                if c.name in ("COMPLEMENTO", "REFERENCIA") and pick(t.name, c.name, 4) == 0:
                    size = int(c.type[len("VARCHAR2("):-1])
                    out.append((t, c, "VARCHAR2(%d)" % (size * 2 + 20)))
                elif c.name == "VLR_LIMITE" and pick(t.name, "vl", 3) == 0:
                    out.append((t, c, "NUMBER(15,2)"))
        assert len(out) == count, len(out)
        return out

    def tagged_index_drops(self):
        out = []
        for t in self.touched():
            for tag, name, cols in t.tagged_indexes_base:
                out.append((t, tag, name))
        return out

    def sqlserver_indexes(self, count):
        out = []
        for t in self.touched():
            # A column under an index cannot change its type on SQL Server.
            if len(out) < count and t.has("VLR_LIMITE") and t.has("NOME_CONTATO") is False \
                    and t.has("STATUS") and t.column("VLR_LIMITE").type == "NUMBER(12,2)":
                out.append((t, ["STATUS", "VLR_LIMITE"]))
        assert len(out) == count, len(out)
        return out

    def obsolete_columns(self, count):
        out = []
        for t in self.touched():
            for c in t.columns:
                if c.obsolete and len(out) < count:
                    out.append((t, c))
        assert len(out) == count, len(out)
        return out

    def obsolete_rows(self, count):
        out = [("GER_PARAMETRO", "COD_PARAMETRO", p[0]) for p in BASE_PARAMS[:4]]
        out += [("SIS_MENU", "ACAO", m[0]) for m in OLD_MENUS]
        assert len(out) == count
        return out

    def reference_rows(self, shape, count):
        import reference_data
        rows = reference_data.rows(shape)
        assert len(rows) == count, (shape, len(rows), count)
        return rows


FILL = {"VLR_AJUSTE": 0, "QTD_TENTATIVAS": 0, "TXT_MOTIVO": "Migração para a versão 5.18",
        "PERC_DESCONTO": 0, "NUM_VERSAO_REGISTRO": 1, "VLR_FRETE": 0, "QTD_DIAS_PRAZO": 0,
        "QTD_PARCELAS": 1, "TIPO_ORIGEM": "M"}


class Proto:
    def __init__(self, name, type_, notnull=False, default=None, comment=None, check=None,
                 ref=None, index=False, when=None):
        self.args = (name, type_, notnull, default, comment, check, ref)
        self.index = index
        self.when = when

    def make(self, table):
        if self.when and not self.when(table):
            return None
        name, type_, notnull, default, comment, check, ref = self.args
        c = Column(name, type_, notnull, default, comment, check, ref)
        c.constrained = False
        c.indexable = self.index or ref is not None
        return c


ADDED_COLUMNS = [
    Proto("IND_INTEGRA_ERP", "CHAR(1)", True, "'N'",
          "Indica se o registro é enviado ao ERP (S – sim, N – não)", ["S", "N"]),
    Proto("COD_INTEGRACAO", "VARCHAR2(40)", comment="Código do registro na plataforma de integração",
          index=True),
    Proto("VLR_AJUSTE", "NUMBER(15,2)", comment="Valor de ajuste apurado na conferência"),
    Proto("QTD_TENTATIVAS", "NUMBER(6)", comment="Quantidade de tentativas de envio"),
    Proto("DTA_ULTIMA_ALTERACAO", "TIMESTAMP", comment="Data e hora da última alteração"),
    Proto("ID_USUARIO_ALTERACAO", "NUMBER(9)", comment="Usuário que fez a última alteração",
          ref=USER),
    Proto("TXT_MOTIVO", "VARCHAR2(255)", comment="Motivo informado pelo usuário na alteração"),
    Proto("JSON_INTEGRACAO", "CLOB", comment="Último retorno da integração, em JSON"),
    Proto("IND_LGPD_ANONIMIZADO", "CHAR(1)", True, "'N'",
          "Dados pessoais anonimizados conforme a LGPD (S – sim, N – não)", ["S", "N"]),
    Proto("PERC_DESCONTO", "NUMBER(7,4)", comment="Percentual de desconto concedido"),
    Proto("DTA_REFERENCIA", "DATE", comment="Data de referência do movimento"),
    Proto("ID_FILIAL_ORIGEM", "NUMBER(9)", comment="Filial de origem do registro", ref=BRANCH),
    Proto("NUM_VERSAO_REGISTRO", "NUMBER(9)", comment="Número de versão do registro – controle de concorrência"),
    Proto("VLR_FRETE", "NUMBER(15,2)", comment="Valor do frete rateado"),
    Proto("ID_USUARIO_APROVACAO", "NUMBER(9)", comment="Usuário que aprovou o registro", ref=USER),
    Proto("QTD_DIAS_PRAZO", "NUMBER(4)", comment="Prazo em dias para a conclusão"),
    Proto("QTD_PARCELAS", "NUMBER(4)", comment="Quantidade de parcelas"),
    Proto("TIPO_ORIGEM", "CHAR(1)", comment="Origem do registro (M – manual, I – integração)"),
    Proto("HASH_CONTEUDO", "VARCHAR2(64)", comment="Resumo do conteúdo para detectar alterações"),
]


def new_tables(schema):
    import new_tables as nt
    return nt.tables(schema)
