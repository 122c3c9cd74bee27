"""Reference rows that 5.18 writes on every system, grouped by the shape of their statement."""

PARAMS = [
    ("PIX_HABILITADO", "Habilita a cobrança por Pix nos títulos a receber", "N", "L", "FIN"),
    ("PIX_CHAVE_RECEBEDOR", "Chave Pix do recebedor – CNPJ, e-mail ou chave aleatória", "", "T", "FIN"),
    ("PIX_EXPIRACAO_MIN", "Minutos de validade da cobrança Pix imediata, contados da data de emissão", "60", "N", "FIN"),
    ("PIX_PSP_URL", "Endereço da API do prestador de serviços de pagamento", "", "T", "FIN"),
    ("CONCILIACAO_AUTOMATICA", "Concilia automaticamente os extratos importados", "S", "L", "FIN"),
    ("CONCILIACAO_TOLERANCIA", "Tolerância em reais na conciliação automática", "0,05", "N", "FIN"),
    ("LGPD_DIAS_RETENCAO", "Dias de retenção de dados pessoais contados da data do fim da relação", "1825", "N", "GER"),
    ("LGPD_ANONIMIZA_AUTO", "Anonimiza automaticamente dados vencidos", "N", "L", "GER"),
    ("LGPD_EMAIL_ENCARREGADO", "E-mail do encarregado de dados – DPO", "", "T", "GER"),
    ("NOTIFICACAO_EMAIL", "Envia notificações por e-mail", "S", "L", "GER"),
    ("NOTIFICACAO_PUSH", "Envia notificações aos dispositivos móveis", "N", "L", "MOB"),
    ("API_TOKEN_VALIDADE_H", "Horas de validade dos tokens de acesso à API", "24", "N", "GER"),
    ("API_LIMITE_REQ_MIN", "Limite de requisições por minuto de cada token", "120", "N", "GER"),
    ("REINF_AMBIENTE", "Ambiente da EFD-Reinf (1 – produção, 2 – produção restrita)", "2", "N", "EFD"),
    ("REINF_LEIAUTE", "Versão do leiaute da EFD-Reinf", "2.1.2", "T", "EFD"),
    ("REINF_CERTIFICADO", "Apelido do certificado digital usado na EFD-Reinf", "", "T", "EFD"),
    ("NFSE_PADRAO_NACIONAL", "Emite a NFS-e no padrão nacional", "N", "L", "NIS"),
    ("NFSE_RETEM_ISS", "Calcula a retenção do ISS na NFS-e", "S", "L", "NIS"),
    ("NFSE_SERIE_DPS", "Série da declaração de prestação de serviço", "1", "T", "NIS"),
    ("RASTREADOR_INTERVALO", "Intervalo de leitura dos rastreadores, em segundos", "60", "N", "VEI"),
    ("RASTREADOR_URL", "Endereço do serviço de rastreamento", "", "T", "VEI"),
    ("MULTA_AVISA_CONDUTOR", "Avisa o condutor quando uma multa é lançada", "S", "L", "VEI"),
    ("GARANTIA_DIAS_PADRAO", "Dias de garantia dos serviços de oficina", "90", "N", "OFI"),
    ("GARANTIA_KM_PADRAO", "Quilometragem de garantia dos serviços de oficina", "5000", "N", "OFI"),
    ("OS_EXIGE_CHECKLIST", "Exige o checklist de entrada na abertura da ordem de serviço", "N", "L", "OFI"),
    ("KIT_BAIXA_COMPONENTES", "Baixa os componentes do kit na venda de peças", "S", "L", "PEC"),
    ("INVENTARIO_BLOQUEIA", "Bloqueia movimentos com data anterior ao inventário", "S", "L", "EST"),
    ("INVENTARIO_CONTAGENS", "Número de contagens do inventário", "2", "N", "EST"),
    ("CRM_FUNIL_PADRAO", "Funil padrão das novas oportunidades", "1", "N", "CRM"),
    ("CRM_DIAS_INATIVIDADE", "Dias sem atividade até a oportunidade ser marcada como fria", "30", "N", "CRM"),
    ("ROTEIRO_APONTA_AUTO", "Aponta automaticamente as operações do roteiro", "N", "L", "PRD"),
    ("NFE_EVENTO_EPEC", "Usa o evento prévio de emissão em contingência", "N", "L", "NFE"),
    ("NFE_VERSAO_LEIAUTE", "Versão do leiaute da NF-e", "4.00", "T", "NFE"),
    ("WMS_ENDERECAMENTO", "Controla o endereçamento das posições do armazém", "N", "L", "WMS"),
    ("BENEFICIO_DESCONTA_VT", "Desconta o vale-transporte na folha", "S", "L", "RHP"),
    ("CTE_COMPONENTES", "Detalha os componentes do valor da prestação no CT-e", "S", "L", "CTE"),
    ("CAMPANHA_LIMITE_DESC", "Desconto máximo das campanhas comerciais, em percentual", "10", "N", "COM"),
    ("KAFKA_TOPICO_PADRAO", "Tópico padrão das mensagens de integração", "erp.eventos", "T", "SCA"),
    ("KAFKA_REENVIO_MAX", "Número máximo de reenvios de uma mensagem", "5", "N", "SCA"),
    ("PLANO_REFERENCIAL_ANO", "Ano do plano de contas referencial em uso", "2024", "N", "CTB"),
]

MENUS = [
    ("FIN", "Cobrança por Pix", "FrmPixCobranca"), ("FIN", "Conciliação bancária automática", "FrmConciliacao"),
    ("FIN", "Consulta de cobranças Pix", "FrmPixConsulta"), ("GER", "Consentimentos – LGPD", "FrmLgpdConsentimento"),
    ("GER", "Central de notificações", "FrmNotificacao"), ("GER", "Tokens de acesso à API", "FrmApiToken"),
    ("GER", "Anonimização de dados pessoais", "FrmLgpdAnonimizacao"), ("EFD", "Eventos da EFD-Reinf", "FrmReinfEvento"),
    ("EFD", "Envio da EFD-Reinf", "FrmReinfEnvio"), ("NIS", "Retenções da NFS-e", "FrmNfseRetencao"),
    ("NIS", "Cancelamento de NFS-e", "FrmNfseCancelamento"), ("VEI", "Rastreadores", "FrmRastreador"),
    ("VEI", "Multas de trânsito", "FrmMulta"), ("VEI", "Mapa da frota", "FrmMapaFrota"),
    ("OFI", "Tipos de serviço", "FrmTipoServico"), ("OFI", "Garantias de serviço", "FrmGarantia"),
    ("FAT", "Motivos de cancelamento", "FrmMotivoCancelamento"), ("FAT", "Pix na nota fiscal", "FrmNotaPix"),
    ("PEC", "Kits de peças", "FrmKitPeca"), ("CAC", "Interesses dos clientes", "FrmInteresse"),
    ("EST", "Inventário", "FrmInventario"), ("EST", "Contagem do inventário", "FrmContagem"),
    ("CRM", "Oportunidades", "FrmOportunidade"), ("CRM", "Funil de vendas", "FrmFunilVendas"),
    ("PRD", "Roteiros de produção", "FrmRoteiro"), ("NFE", "Eventos da NF-e", "FrmNfeEvento"),
    ("WMS", "Endereços do armazém", "FrmWmsEndereco"), ("RHP", "Benefícios", "FrmBeneficio"),
    ("CTE", "Componentes do CT-e", "FrmCteComponente"), ("COM", "Campanhas comerciais", "FrmCampanha"),
    ("SCA", "Tópicos de integração", "FrmKafkaTopico"), ("MOB", "Países", "FrmPais"),
    ("FIS", "Relação NCM × CEST", "FrmNcmCest"), ("CTB", "Plano de contas referencial", "FrmPlanoReferencial"),
    ("CTB", "Mapeamento para o plano referencial", "FrmMapeamentoReferencial"),
    ("FOR", "Aprovação de pedidos de compra", "FrmPedidoAprovacao"),
]

SERVICES = [
    ("01.01", "Análise e desenvolvimento de sistemas."), ("01.02", "Programação."),
    ("01.03", "Processamento, armazenamento ou hospedagem de dados."),
    ("01.04", "Elaboração de programas de computadores."),
    ("01.05", "Licenciamento ou cessão de direito de uso de programas."),
    ("01.06", "Assessoria e consultoria em informática."),
    ("01.07", "Suporte técnico em informática."),
    ("01.08", "Confecção e manutenção de páginas eletrônicas."),
    ("01.09", "Conteúdo de áudio e vídeo pela internet."),
    ("07.02", "Obras de construção civil – por empreitada."),
    ("07.05", "Reparação, conservação e reforma de edifícios."),
    ("07.10", "Limpeza, manutenção e conservação de vias."),
    ("07.13", "Dedetização, desinfecção e desratização."),
    ("10.01", "Agenciamento e corretagem de câmbio e seguros."),
    ("10.02", "Agenciamento e corretagem de títulos em geral."),
    ("10.05", "Agenciamento e corretagem de bens móveis."),
    ("11.01", "Guarda e estacionamento de veículos."),
    ("11.02", "Vigilância e segurança de bens e pessoas."),
    ("11.04", "Armazenamento, depósito e guarda de bens."),
    ("14.01", "Lubrificação, limpeza e revisão de máquinas e veículos."),
    ("14.02", "Assistência técnica."), ("14.03", "Recondicionamento de motores."),
    ("14.04", "Recauchutagem ou regeneração de pneus."),
    ("14.05", "Restauração, recondicionamento e pintura de objetos."),
    ("14.06", "Instalação e montagem de aparelhos e máquinas."),
    ("14.09", "Alfaiataria e costura."), ("14.10", "Tinturaria e lavanderia."),
    ("14.12", "Funilaria e lanternagem."), ("14.13", "Carpintaria e serralheria."),
    ("14.14", "Guincho, guindaste e içamento."),
    ("16.01", "Transporte coletivo municipal de passageiros."),
    ("16.02", "Outros serviços de transporte de natureza municipal."),
    ("17.01", "Assessoria ou consultoria de qualquer natureza."),
    ("17.02", "Datilografia, digitação e apoio administrativo."),
    ("17.05", "Fornecimento de mão de obra temporária."),
    ("17.06", "Propaganda e publicidade."), ("17.12", "Administração em geral."),
    ("17.14", "Advocacia."), ("17.16", "Auditoria."), ("17.19", "Contabilidade."),
    ("17.20", "Consultoria e assessoria econômica ou financeira."),
    ("20.01", "Serviços portuários – atracação e armazenagem."),
    ("25.01", "Funerais e translado de corpos."), ("26.01", "Coleta e entrega de documentos."),
    ("28.01", "Avaliação de bens e serviços."), ("31.01", "Serviços técnicos em engenharia."),
    ("33.01", "Despacho aduaneiro e comissaria."),
]

COUNTRIES = [
    ("BR", "Brazil", "Brasil", 1058), ("AR", "Argentina", "Argentina", 639),
    ("UY", "Uruguay", "Uruguai", 8451), ("PY", "Paraguay", "Paraguai", 5860),
    ("CL", "Chile", "Chile", 1589), ("BO", "Bolivia", "Bolívia", 973),
    ("PE", "Peru", "Peru", 5894), ("CO", "Colombia", "Colômbia", 1694),
    ("MX", "Mexico", "México", 4936), ("US", "United States", "Estados Unidos", 2496),
    ("CA", "Canada", "Canadá", 1490), ("PT", "Portugal", "Portugal", 6076),
    ("ES", "Spain", "Espanha", 2453), ("DE", "Germany", "Alemanha", 230),
    ("FR", "France", "França", 2755), ("IT", "Italy", "Itália", 3867),
    ("CN", "China", "China", 1600), ("JP", "Japan", "Japão", 3999),
]

SERVICE_TYPES = [
    ("Revisão periódica", 120, "N"), ("Troca de óleo e filtros", 40, "N"), ("Alinhamento e balanceamento", 60, "N"),
    ("Diagnóstico eletrônico", 45, "N"), ("Reparo de freios", 90, "S"), ("Reparo de suspensão", 150, "S"),
    ("Funilaria e pintura", 480, "N"), ("Troca de embreagem", 240, "S"), ("Higienização do ar-condicionado", 60, "N"),
    ("Reparo elétrico", 120, "S"), ("Retífica de motor", 1440, "S"), ("Troca de correia dentada", 180, "S"),
    ("Inspeção veicular", 30, "N"), ("Instalação de acessórios", 90, "N"), ("Polimento e cristalização", 240, "N"),
    ("Reparo em garantia de fábrica – recall", 120, "S"),
]

CANCEL_REASONS = ["Erro na emissão – dados do destinatário", "Erro na emissão – data de saída, valores ou impostos",
                  "Desistência do cliente", "Mercadoria não entregue", "Duplicidade de emissão",
                  "Operação não realizada", "Devolução total antes da entrega",
                  "Cancelamento por ordem judicial", "Troca de natureza da operação",
                  "Outros – descrever na observação"]

REINF_EVENTS = [
    ("R-1000", "Informações do contribuinte", "N"), ("R-1050", "Tabela de entidades ligadas", "N"),
    ("R-1070", "Tabela de processos administrativos e judiciais", "N"),
    ("R-2010", "Retenção de contribuição previdenciária – serviços tomados", "S"),
    ("R-2020", "Retenção de contribuição previdenciária – serviços prestados", "S"),
    ("R-2030", "Recursos recebidos por associação desportiva", "S"),
    ("R-2040", "Recursos repassados para associação desportiva", "S"),
    ("R-2050", "Comercialização da produção por produtor rural PJ ou agroindústria", "S"),
    ("R-2055", "Aquisição de produção rural", "S"), ("R-2060", "Contribuição previdenciária sobre a receita bruta – CPRB", "S"),
    ("R-2098", "Reabertura dos eventos periódicos", "S"), ("R-2099", "Fechamento dos eventos periódicos", "S"),
    ("R-4010", "Pagamentos ou créditos a beneficiário pessoa física", "S"),
    ("R-4020", "Pagamentos ou créditos a beneficiário pessoa jurídica", "S"),
]

INTERESTS = ["Veículos novos", "Veículos seminovos", "Peças e acessórios", "Serviços de oficina",
             "Consórcio", "Seguro automotivo", "Locação de frota", "Financiamento",
             "Eventos e lançamentos", "Programa de fidelidade"]

NCM_CEST = [
    ("87089990", "0107500", "Autopeças – outras partes e acessórios de veículos automóveis", "Autopeças"),
    ("40111000", "1600100", "Pneumáticos novos de borracha – dos tipos utilizados em automóveis", "Pneumáticos"),
    ("27101932", "0600500", "Óleos lubrificantes – base mineral", "Combustíveis e lubrificantes"),
    ("85071000", "0100100", "Acumuladores elétricos de chumbo – baterias de partida", "Autopeças"),
    ("84212300", "0101200", "Filtros de óleo ou de combustível para motores", "Autopeças"),
    ("84213100", "0101300", "Filtros de entrada de ar para motores", "Autopeças"),
    ("87083090", "0104300", "Freios e servofreios e suas partes – outros", "Autopeças"),
    ("87088000", "0104800", "Sistemas de suspensão e suas partes – amortecedores", "Autopeças"),
    ("70091000", "0106800", "Espelhos retrovisores para veículos", "Autopeças"),
    ("85122011", "0105600", "Faróis e projetores para veículos", "Autopeças"),
]


def _params():
    from schema import MODULES
    out = []
    for i, (code, desc, value, kind, module) in enumerate(PARAMS):
        out.append(("GER_PARAMETRO",
                    ["ID_PARAMETRO", "COD_PARAMETRO", "DESCRICAO", "VALOR", "TIPO_VALOR", "ID_MODULO"],
                    [101 + i, code, desc, value if value else None, kind, MODULES.index(module) + 1]))
    return out


def _menus():
    from schema import MODULES
    out = []
    order = {}
    for i, (module, desc, action) in enumerate(MENUS):
        order[module] = order.get(module, 0) + 10
        out.append(("SIS_MENU", ["ID_MENU", "ID_MODULO", "DESCRICAO", "ACAO", "ORDEM"],
                    [1001 + i, MODULES.index(module) + 1, desc, action, order[module]]))
    return out


def rows(shape):
    if shape == 4:
        return _params() + _menus()
    if shape == 3:
        return [("NIS_SERVICO", ["ID_SERVICO", "COD_EXTERNO", "DESCRICAO"], [i + 1, code, desc])
                for i, (code, desc) in enumerate(SERVICES)]
    out = []
    for i, (code, name, nome, bacen) in enumerate(COUNTRIES):
        out.append(("MOB_PAIS", ["ID_PAIS", "COUNTRY_CODE", "COUNTRY_NAME", "NOME_PT", "COD_BACEN"],
                    [i + 1, code, name, nome, bacen]))
    for i, (desc, minutes, warranty) in enumerate(SERVICE_TYPES):
        out.append(("OFI_TIPO_SERVICO", ["ID_TIPO_SERVICO", "DESCRICAO", "TEMPO_PADRAO_MIN", "IND_GARANTIA", "ORDEM"],
                    [i + 1, desc, minutes, warranty, (i + 1) * 10]))
    for i, desc in enumerate(CANCEL_REASONS):
        out.append(("FAT_MOTIVO_CANCEL", ["ID_MOTIVO_CANCEL", "DESCRICAO"], [i + 1, desc]))
    for i, (code, desc, periodic) in enumerate(REINF_EVENTS):
        out.append(("EFD_REINF_EVENTO", ["ID_EVENTO", "COD_EVENTO", "DESCRICAO", "LEIAUTE", "IND_PERIODICO"],
                    [i + 1, code, desc, "2.1.2", periodic]))
    for i, desc in enumerate(INTERESTS):
        out.append(("CAC_INTERESSE", ["ID_INTERESSE", "DESCRICAO"], [i + 1, desc]))
    for i, (ncm, cest, desc, seg) in enumerate(NCM_CEST):
        out.append(("FIS_NCM_CEST", ["ID_NCM_CEST", "COD_NCM", "COD_CEST", "DESCRICAO", "SEGMENTO"],
                    [i + 1, ncm, cest, desc, seg]))
    return out
