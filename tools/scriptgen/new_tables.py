"""Tables that the 5.18 update creates."""

from schema import BRANCH, USER, Column, Table

# Lines of the CREATE TABLE statements of the generated tables: one line for the head and
# one a column. Together with the tables written out below they give the update's figures.
GENERIC_LINES = [24, 7, 8, 9, 10, 6, 8, 9, 8, 9, 7, 8, 5, 9, 10, 10, 8, 7, 6, 9, 11, 9]

GENERIC = [
    ("FOR_PEDIDO_APROVACAO", "FOR_PEDIDO"), ("FOR_HOMOLOGACAO", "FOR_FORNECEDOR"),
    ("GER_LGPD_CONSENTIMENTO", "GER_USUARIO"), ("GER_NOTIFICACAO", "GER_USUARIO"),
    ("GER_API_TOKEN", "GER_FILIAL"), ("NIS_RETENCAO", "NIS_NOTA_SERVICO"),
    ("NIS_CANCELAMENTO", "NIS_NOTA_SERVICO"), ("VEI_RASTREADOR", "VEI_VEICULO"),
    ("VEI_MULTA", "VEI_VEICULO"), ("OFI_GARANTIA", "OFI_ORDEM_SERVICO"),
    ("FAT_PIX", "FAT_NOTA_FISCAL"), ("PEC_KIT", "PEC_PECA"),
    ("FIN_PIX_COBRANCA", "FIN_TITULO_RECEBER"), ("FIN_CONCILIACAO", "FIN_CONTA_CORRENTE"),
    ("EST_INVENTARIO", "EST_PRODUTO"), ("CRM_OPORTUNIDADE", "CRM_LEAD"),
    ("PRD_ROTEIRO", "PRD_ORDEM_PRODUCAO"), ("NFE_EVENTO", "NFE_NFE"),
    ("WMS_ENDERECO", "WMS_ARMAZEM"), ("RHP_BENEFICIO", "RHP_FUNCIONARIO"),
    ("CTE_COMPONENTE", "CTE_CONHECIMENTO"), ("COM_CAMPANHA", "COM_REPRESENTANTE"),
]

# Columns the generated tables draw on, in this order, after their key and their parent.
POOL = [
    ("DESCRICAO", "VARCHAR2(100)", True, None, "Descrição", None, None),
    ("STATUS", "CHAR(1)", True, "'P'", "Situação (P – pendente, A – aprovado, C – cancelado)",
     ["P", "A", "C"], None),
    ("DTA_INCLUSAO", "TIMESTAMP", False, None, "Data e hora da inclusão", None, None),
    ("ID_USUARIO_INCLUSAO", "NUMBER(9)", False, None, "Usuário que incluiu o registro", None, USER),
    ("VLR_TOTAL", "NUMBER(15,2)", False, None, "Valor total", None, None),
    ("OBSERVACAO", "VARCHAR2(400)", False, None, "Observações do usuário", None, None),
    ("DTA_INICIO", "DATE", False, None, "Data de início da vigência", None, None),
    ("DTA_FIM", "DATE", False, None, "Data de fim da vigência – vazia quando indeterminada", None, None),
    ("PROTOCOLO", "VARCHAR2(50)", False, None, "Número do protocolo de retorno", None, None),
    ("JSON_RETORNO", "CLOB", False, None, "Conteúdo completo do retorno, em JSON", None, None),
    ("ID_FILIAL", "NUMBER(9)", False, None, "Filial do registro", None, BRANCH),
    ("IND_NOTIFICADO", "CHAR(1)", True, "'N'", "Indica se o responsável já foi notificado (S – sim, N – não)",
     ["S", "N"], None),
    ("PERC_ALIQUOTA", "NUMBER(7,4)", False, None, "Percentual da alíquota aplicada", None, None),
    ("QTD_ITENS", "NUMBER(6)", False, None, "Quantidade de itens", None, None),
    ("EMAIL", "VARCHAR2(120)", False, None, "Endereço de e-mail para avisos", None, None),
    ("TELEFONE", "VARCHAR2(20)", False, None, "Telefone de contato", None, None),
    ("ORDEM", "NUMBER(4)", True, "0", "Ordem de apresentação", None, None),
    ("URL_RETORNO", "VARCHAR2(250)", False, None, "Endereço de retorno do serviço", None, None),
    ("HASH_ARQUIVO", "VARCHAR2(64)", False, None, "Resumo criptográfico do arquivo enviado", None, None),
    ("MOTIVO", "VARCHAR2(255)", False, None, "Motivo informado", None, None),
    ("NUM_TENTATIVAS", "NUMBER(4)", True, "0", "Número de tentativas de processamento", None, None),
    ("DTA_PROCESSAMENTO", "TIMESTAMP", False, None, "Data e hora do processamento", None, None),
    ("COD_RETORNO", "VARCHAR2(10)", False, None, "Código de retorno do serviço", None, None),
    ("MENSAGEM_RETORNO", "VARCHAR2(500)", False, None, "Mensagem de retorno do serviço", None, None),
    ("LATITUDE", "NUMBER(10,6)", False, None, "Latitude da posição", None, None),
    ("LONGITUDE", "NUMBER(10,6)", False, None, "Longitude da posição", None, None),
]


def col(name, type_, notnull=False, default=None, comment=None, check=None, ref=None):
    return Column(name, type_, notnull, default, comment, check, ref)


def written_out():
    """Tables whose rows the update also writes, in the order they are created."""
    small = [
        Table("FAT_MOTIVO_CANCEL", [
            col("ID_MOTIVO_CANCEL", "NUMBER(9)", True),
            col("DESCRICAO", "VARCHAR2(100)", True, None, "Descrição do motivo de cancelamento"),
            col("IND_ATIVO", "CHAR(1)", True, "'S'", "Motivo disponível para uso (S – sim, N – não)")],
            ["ID_MOTIVO_CANCEL"]),
        Table("CAC_INTERESSE", [
            col("ID_INTERESSE", "NUMBER(9)", True),
            col("DESCRICAO", "VARCHAR2(100)", True, None, "Área de interesse do cliente"),
            col("IND_ATIVO", "CHAR(1)", True, "'S'", "Interesse disponível para uso (S – sim, N – não)")],
            ["ID_INTERESSE"]),
        Table("SCA_KAFKA_TOPICO", [
            col("ID_TOPICO", "NUMBER(9)", True),
            col("ID_KAFKA", "NUMBER(9)", True, None, None, None, "SCA_KAFKA"),
            col("NOME_TOPICO", "VARCHAR2(120)", True, None, "Nome do tópico no servidor de mensagens")],
            ["ID_TOPICO"]),
    ]
    big = [
        Table("MOB_PAIS", [
            col("ID_PAIS", "NUMBER(9)", True),
            col("COUNTRY_CODE", "CHAR(2)", True, None, "Código do país – ISO 3166-1 alfa-2"),
            col("COUNTRY_NAME", "VARCHAR2(60)", True, None, "Nome do país em inglês, como o serviço de mapas o devolve"),
            col("NOME_PT", "VARCHAR2(60)", True, None, "Nome do país em português"),
            col("COD_BACEN", "NUMBER(5)", False, None, "Código do país na tabela do Banco Central")],
            ["ID_PAIS"]),
        Table("OFI_TIPO_SERVICO", [
            col("ID_TIPO_SERVICO", "NUMBER(9)", True),
            col("DESCRICAO", "VARCHAR2(100)", True, None, "Descrição do tipo de serviço da oficina"),
            col("TEMPO_PADRAO_MIN", "NUMBER(6)", False, None, "Tempo padrão de execução, em minutos"),
            col("IND_GARANTIA", "CHAR(1)", True, "'N'", "Serviço coberto pela garantia (S – sim, N – não)", ["S", "N"]),
            col("IND_ATIVO", "CHAR(1)", True, "'S'", "Tipo disponível para uso (S – sim, N – não)"),
            col("ORDEM", "NUMBER(4)", True, "0", "Ordem de apresentação")],
            ["ID_TIPO_SERVICO"]),
        Table("EFD_REINF_EVENTO", [
            col("ID_EVENTO", "NUMBER(9)", True),
            col("COD_EVENTO", "VARCHAR2(10)", True, None, "Código do evento da EFD-Reinf"),
            col("DESCRICAO", "VARCHAR2(200)", True, None, "Descrição do evento"),
            col("LEIAUTE", "VARCHAR2(10)", True, None, "Versão do leiaute em que o evento foi definido"),
            col("IND_PERIODICO", "CHAR(1)", True, "'S'", "Evento periódico (S) ou não periódico (N)", ["S", "N"]),
            col("IND_ATIVO", "CHAR(1)", True, "'S'", "Evento em uso (S – sim, N – não)")],
            ["ID_EVENTO"]),
        Table("FIS_NCM_CEST", [
            col("ID_NCM_CEST", "NUMBER(9)", True),
            col("COD_NCM", "VARCHAR2(8)", True, None, "Código NCM da mercadoria"),
            col("COD_CEST", "VARCHAR2(7)", True, None, "Código especificador da substituição tributária"),
            col("DESCRICAO", "VARCHAR2(400)", True, None, "Descrição do segmento e do item"),
            col("SEGMENTO", "VARCHAR2(100)", False, None, "Segmento do convênio ICMS"),
            col("DTA_INI_VIGENCIA", "DATE", False, None, "Data de início da vigência"),
            col("IND_ATIVO", "CHAR(1)", True, "'S'", "Relação em vigor (S – sim, N – não)")],
            ["ID_NCM_CEST"]),
    ]
    return small, big


def generic(name, parent, lines):
    noun = name[4:]
    parent_noun = parent[4:]
    cols = [col("ID_" + noun, "NUMBER(9)", True),
            col("ID_" + parent_noun, "NUMBER(9)", True, None, None, None, parent)]
    for entry in POOL:
        if len(cols) >= lines - 1:
            break
        cols.append(col(*entry))
    assert len(cols) == lines - 1, (name, len(cols), lines)
    return Table(name, cols, ["ID_" + noun])


def tables(schema):
    small, big = written_out()
    assert len(GENERIC) == len(GENERIC_LINES)
    out = []
    gen = [generic(n, p, lines) for (n, p), lines in zip(GENERIC, GENERIC_LINES)]
    # Interleave so that the new tables come in the order a team would have added them.
    rest = big + small
    for i, t in enumerate(gen):
        out.append(t)
        if i % 3 == 2 and rest:
            out.append(rest.pop(0))
    out.extend(rest)
    import reference
    out.append(reference.table())
    for t in out:
        assert t.name not in schema.tables, t.name
    return out
