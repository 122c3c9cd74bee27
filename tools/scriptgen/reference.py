"""The referential chart of accounts that 5.18 brings, written for Oracle and SQL Server."""

from schema import Column, Table
from sqltext import Raw, sql_value

TABLE = "CTB_PLANO_REFERENCIAL"
ROWS = 724
TABLE_COMMENT = ("Plano de contas referencial – tabela de mapeamento das contas contábeis da "
                 "empresa para a escrituração contábil digital")

# Columns the rows fill; the orientation text is written by the chart's maintenance screen.
COLUMNS = ["ID_CONTA_REF", "COD_CONTA", "DESCRICAO", "TIPO_CONTA", "NIVEL", "COD_CONTA_SUPERIOR",
           "NATUREZA", "IND_DEBITO_CREDITO", "DTA_INI_VALIDADE", "DTA_FIM_VALIDADE", "IND_ATIVO"]


def table():
    return Table(TABLE, [
        Column("ID_CONTA_REF", "NUMBER(9)", True),
        Column("COD_CONTA", "VARCHAR2(30)", True),
        Column("DESCRICAO", "VARCHAR2(150)", True),
        Column("TIPO_CONTA", "CHAR(1)", True),
        Column("NIVEL", "NUMBER(2)", True),
        Column("COD_CONTA_SUPERIOR", "VARCHAR2(30)"),
        Column("NATUREZA", "CHAR(2)", True),
        Column("IND_DEBITO_CREDITO", "CHAR(1)", True),
        Column("DTA_INI_VALIDADE", "DATE", True),
        Column("DTA_FIM_VALIDADE", "DATE"),
        Column("ORIENTACAO", "VARCHAR2(400)"),
        Column("IND_ATIVO", "CHAR(1)", True, "'S'"),
    ], ["ID_CONTA_REF"])


# Groups of the chart: (code, description, nature, debit or credit, children).
TREE = [
    ("1", "ATIVO", "01", "D", [
        ("1.01", "ATIVO CIRCULANTE", [
            ("Disponibilidades", ["Caixa", "Bancos Conta Movimento", "Aplicações Financeiras de Liquidez Imediata",
                                  "Numerários em Trânsito"]),
            ("Créditos", ["Clientes", "Duplicatas Descontadas", "Cheques em Cobrança", "Cartões de Crédito a Receber",
                          "Adiantamentos a Fornecedores", "Adiantamentos a Empregados",
                          "Provisão para Créditos de Liquidação Duvidosa"]),
            ("Tributos a Recuperar", ["ICMS a Recuperar", "PIS a Recuperar", "COFINS a Recuperar", "IPI a Recuperar",
                                      "IRRF a Compensar", "CSLL a Compensar"]),
            ("Estoques", ["Mercadorias para Revenda", "Matérias-Primas", "Produtos em Elaboração",
                          "Produtos Acabados", "Peças de Reposição", "Combustíveis e Lubrificantes"]),
            ("Despesas do Exercício Seguinte", ["Seguros a Apropriar", "Assinaturas a Apropriar",
                                                "Encargos Financeiros a Apropriar"]),
        ]),
        ("1.02", "ATIVO NÃO CIRCULANTE", [
            ("Realizável a Longo Prazo", ["Depósitos Judiciais", "Créditos com Partes Relacionadas",
                                          "Tributos Diferidos", "Títulos a Receber de Longo Prazo"]),
            ("Investimentos", ["Participações em Controladas", "Participações em Coligadas",
                               "Propriedades para Investimento"]),
            ("Imobilizado", ["Terrenos", "Edificações", "Máquinas e Equipamentos", "Veículos",
                             "Móveis e Utensílios", "Equipamentos de Informática",
                             "Depreciação Acumulada"]),
            ("Intangível", ["Marcas e Patentes", "Programas de Computador", "Direitos de Uso",
                            "Amortização Acumulada"]),
        ]),
    ]),
    ("2", "PASSIVO", "02", "C", [
        ("2.01", "PASSIVO CIRCULANTE", [
            ("Obrigações Trabalhistas", ["Salários a Pagar", "Férias a Pagar", "Décimo Terceiro a Pagar",
                                         "INSS a Recolher", "FGTS a Recolher"]),
            ("Obrigações Tributárias", ["ICMS a Recolher", "PIS a Recolher", "COFINS a Recolher",
                                        "ISS a Recolher", "IRPJ a Recolher", "CSLL a Recolher"]),
            ("Fornecedores", ["Fornecedores Nacionais", "Fornecedores Estrangeiros", "Fretes a Pagar"]),
            ("Empréstimos e Financiamentos", ["Empréstimos Bancários", "Financiamentos de Veículos",
                                              "Arrendamento Mercantil"]),
        ]),
        ("2.02", "PASSIVO NÃO CIRCULANTE", [
            ("Exigível a Longo Prazo", ["Empréstimos de Longo Prazo", "Parcelamentos Tributários",
                                        "Provisões para Contingências"]),
        ]),
    ]),
    ("3", "PATRIMÔNIO LÍQUIDO", "03", "C", [
        ("3.01", "CAPITAL E RESERVAS", [
            ("Capital Social", ["Capital Subscrito", "Capital a Integralizar"]),
            ("Reservas", ["Reserva Legal", "Reserva de Lucros", "Reserva de Incentivos Fiscais"]),
            ("Resultados Acumulados", ["Lucros Acumulados", "Prejuízos Acumulados"]),
        ]),
    ]),
    ("4", "CONTAS DE RESULTADO", "04", "C", [
        ("4.01", "RECEITAS", [
            ("Receita Bruta", ["Venda de Mercadorias", "Prestação de Serviços", "Locação de Veículos",
                               "Serviços de Oficina"]),
            ("Deduções da Receita", ["Devoluções de Vendas", "Descontos Incondicionais",
                                     "Tributos sobre Vendas"]),
            ("Outras Receitas", ["Receitas Financeiras", "Ganho na Venda de Imobilizado",
                                 "Recuperação de Despesas"]),
        ]),
        ("4.02", "CUSTOS E DESPESAS", [
            ("Custos", ["Custo das Mercadorias Vendidas", "Custo dos Serviços Prestados",
                        "Custo das Peças Aplicadas"]),
            ("Despesas Operacionais", ["Despesas com Pessoal", "Despesas Administrativas",
                                       "Despesas Comerciais", "Despesas Tributárias",
                                       "Despesas com Veículos"]),
            ("Despesas Financeiras", ["Juros Passivos", "Tarifas Bancárias", "Variação Cambial Passiva"]),
        ]),
    ]),
]

QUALIFIERS = ["Mercado Interno", "Mercado Externo", "Partes Relacionadas", "Matriz", "Filiais",
              "Operações em Contingência", "Regime Especial", "Exercícios Anteriores"]

START_DATES = ["01/01/2014", "01/01/2019", "01/01/2021", "01/01/2024"]


def rows():
    out = []

    def add(code, desc, kind, level, parent, nature, dc, start, end=None):
        out.append({"ID_CONTA_REF": len(out) + 1, "COD_CONTA": code, "DESCRICAO": desc,
                    "TIPO_CONTA": kind, "NIVEL": level, "COD_CONTA_SUPERIOR": parent,
                    "NATUREZA": nature, "IND_DEBITO_CREDITO": dc, "DTA_INI_VALIDADE": start,
                    "DTA_FIM_VALIDADE": end,
                    "IND_ATIVO": "S" if end is None else "N"})

    leaves = []
    for code1, desc1, nature, dc, groups in TREE:
        add(code1, desc1, "S", 1, None, nature, dc, START_DATES[0])
        for code2, desc2, subgroups in groups:
            add(code2, desc2, "S", 2, code1, nature, dc, START_DATES[0])
            for i, (desc3, items) in enumerate(subgroups):
                code3 = "%s.%02d" % (code2, i + 1)
                add(code3, desc3, "S", 3, code2, nature, dc, START_DATES[0])
                for j, desc4 in enumerate(items):
                    code4 = "%s.%02d" % (code3, j + 1)
                    add(code4, desc4, "S", 4, code3, nature, dc, START_DATES[1])
                    leaves.append((code4, desc4, nature, dc))
    # Analytic accounts under every level-4 group, one qualifier after another, until the
    # chart has its size.
    q = 0
    while len(out) < ROWS:
        for code4, desc4, nature, dc in leaves:
            if len(out) >= ROWS:
                break
            qual = QUALIFIERS[q % len(QUALIFIERS)]
            code5 = "%s.%02d" % (code4, q + 1)
            start = START_DATES[(len(out) // 7) % len(START_DATES)]
            end = "31/12/2023" if (len(out) % 53) == 0 and start < "01/01/2024" else None
            add(code5, "%s – %s" % (desc4, qual), "A", 5, code4, nature, dc, start, end)
        q += 1
    return out


def oracle_date(text):
    return "TO_DATE('%s', 'DD/MM/YYYY')" % text


def sqlserver_date(text):
    return "CONVERT(DATETIME, '%s', 103)" % text


def _values(row, date):
    vals = []
    for c in COLUMNS:
        v = row.get(c)
        if c.startswith("DTA_") and v is not None:
            v = Raw(date(v))
        vals.append(v)
    return vals


def insert(row, date):
    return ["INSERT INTO %s (%s)" % (TABLE, ", ".join(COLUMNS)),
            "  VALUES (%s);" % ", ".join(sql_value(v) for v in _values(row, date))]


HOLIDAYS = [(501, "Dia Nacional de Zumbi e da Consciência Negra", "20/11/2024"),
            (502, "Dia Nacional de Zumbi e da Consciência Negra", "20/11/2025")]


def holidays():
    return HOLIDAYS


def holiday_insert(row, date):
    ident, desc, day = row
    return ["INSERT INTO GER_FERIADO (ID_FERIADO, DESCRICAO, DTA_FERIADO)",
            "  VALUES (%d, '%s', %s);" % (ident, desc, date(day))]
