-- Assessments of company 1 (with company 2, which shares its CNPJ): 09/2026 and 10/2026 closed,
-- 11/2026 run but open. The closed totals are those of the invoices of companies 1 and 2 and of
-- the entries below. Companies 3, 4 and 5 have none.
set client_min_messages = warning;

insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes, tipo_escrituracao, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, atividade_preponderante, efd_clas_estab_ind, gera_bloco_1400, gera_bloco_k, bloco_k_completo, tipo_doc_bloco_k, utiliza_data_averbacao_1100, considera_nota_cancelada_1100, gera_registro_c197, saida_credito_registro_e110, saida_registro_e111, devolucao_saida_debito_e110, devolucao_saida_credito_e110, devolucao_saida_e111, id_historico_icms, total_debito, total_credito, saldo_devedor, imposto_recolher, deducao, estorno_credito, estorno_debito, valor_saida, valor_entrada, saldo_credor_periodo_anterior, saldo_credor_transportar, valor_saida_subst, valor_entrada_subst, id_tabela_obrigacao_icms, codigo_receita_efd, data_vencimento_recolher, usuario_apuracao, data_apuracao, usuario_fechamento, data_fechamento) values
  (1, 1, 'P', '2026-09-01 00:00:00', '2026-09-30 00:00:00', 2026, 9, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 0, '00', '0', 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 75177.11, 75496.34, 0, 0, 0, 1126.80, 0, 74050.31, 75496.34, 0, 319.23, 0, 0, null, null, null, 'MCOSTA', '2026-10-14 09:32:10', 'MCOSTA', '2026-10-14 16:05:44'),
  (2, 1, 'P', '2026-10-01 00:00:00', '2026-10-31 00:00:00', 2026, 10, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 0, '00', '1', 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 74801.21, 61475.81, 13325.40, 13325.40, 0, 683.45, 0, 74117.76, 60420.08, 319.23, 0, 0, 0, 1000, '046-2', '2026-11-20 00:00:00', 'MCOSTA', '2026-11-12 10:48:03', 'MCOSTA', '2026-11-12 17:40:21'),
  (3, 1, 'P', '2026-11-01 00:00:00', '2026-11-30 00:00:00', 2026, 11, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 0, '00', '0', 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, null, null, null, 'MCOSTA', '2026-12-05 10:15:37', null, null)
on conflict (id_apuracao_icms) do nothing;

-- The CIAP credit of a month is the appropriated amount: the month's instalments times the share
-- of taxed and exported exits in its exits (0,5892 in 10/2026, 0,9782 in 11/2026).
insert into kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, codigo_ajuste, observacao, origem, automatico) values
  (1, 1, 6, 1126.80, 'SP010399', 'Estorno de crédito: 312,40 kg de contrafilé descartados por quebra da cadeia de frio', 'M', 0),
  (2, 2, 4, 736.50, 'SP020799', 'CIAP: parcela 7/48 da serra de fita para carcaças (NF-e 3318), 1.250,00 x índice de saídas 0,5892', 'M', 0),
  (3, 2, 6, 683.45, 'SP010399', 'Estorno de crédito: 189,10 kg de linguiça toscana vencida', 'M', 0),
  (4, 3, 4, 1222.75, 'SP020799', 'CIAP: parcela 8/48 da serra de fita para carcaças (NF-e 3318), 1.250,00 x índice de saídas 0,9782', 'M', 0)
on conflict do nothing;

insert into kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, estorno_debito, estorno_credito, saldo_credor_periodo_anterior, deducao, imposto_recolher, saldo_credor_transportar, valor_saida, valor_entrada, saldo_devedor, total_debito, total_credito, ano, mes, data_inicial, data_final, tipo_escrituracao, atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, usuario_apuracao, data_apuracao, usuario_fechamento, data_fechamento) values
  (1, 1, 0, 1163.67, 0, 0, 0, 498.71, 0, 1662.38, 0, 1163.67, 1662.38, 2026, 9, '2026-09-01 00:00:00', '2026-09-30 00:00:00', 0, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 'MCOSTA', '2026-10-14 00:00:00', 'MCOSTA', '2026-10-14 16:05:44'),
  (2, 1, 0, 1175.30, 498.71, 0, 0, 1145.69, 0, 1679.00, 0, 1175.30, 2320.99, 2026, 10, '2026-10-01 00:00:00', '2026-10-31 00:00:00', 0, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 'MCOSTA', '2026-11-12 00:00:00', 'MCOSTA', '2026-11-12 17:40:21'),
  (3, 1, 0, 1828.01, 1145.69, 0, 0, 1929.12, 0, 2611.44, 0, 1828.01, 3757.13, 2026, 11, '2026-11-01 00:00:00', '2026-11-30 00:00:00', 0, 0, 'Marcos Antônio Ferreira', 31827465964, '1SP234518/O-3', 1, 'MCOSTA', '2026-12-05 00:00:00', null, null)
on conflict do nothing;

insert into kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, valor, observacao) values
  (1, 1, 4, 1163.67, 'Estorno de 70% do crédito das embalagens aplicadas em carnes (NT)'),
  (2, 2, 4, 1175.30, 'Estorno de 70% do crédito das embalagens aplicadas em carnes (NT)'),
  (3, 3, 4, 1828.01, 'Estorno de 70% do crédito das embalagens aplicadas em carnes (NT)'),
  (4, 2, 6, 143.28, 'Crédito extemporâneo: IPI da NF-e 55098 de 24/08/2026 (sacos para vácuo), escriturada sem o crédito')
on conflict do nothing;

-- What the E111 entries of 10/2026 are based on: the CIAP book of the asset, and the inutilisation
-- of the expired sausage with the purchase whose credit is reversed.
insert into kardo_fis.historico_icms_inf_adicionais (id_hist_icms_adicionais, id_apuracao_icms_item, documento_arrecadacao,
                                                     numero_processo, origem_processo, descricao, descricao_complementar) values
  (701, 2, null, null, 9, 'Controle de Crédito de ICMS do Ativo Permanente (CIAP)', 'Bem 0012: serra de fita para carcaças, NF-e 3318 de 14/03/2026'),
  (702, 3, null, '118/2026', 9, 'Termo de inutilização de mercadorias', 'Inutilização de 189,10 kg de linguiça toscana vencida em 28/10/2026')
on conflict do nothing;
insert into kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, id_entidade_emitente, numero_documento,
                                          tipo, serie, subserie, emissao, chave_acesso, modelo) values
  (701, 3, 5, 8850, 'E', '1', null, '2026-10-05 17:10:58', '50261031845207000190550010000088501667765069', 25)
on conflict do nothing;
insert into kardo_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste) values
  (701, 701, 102, 683.45)
on conflict do nothing;
select setval('kardo_fis.sq_hist_icms_inf_adicional',
              greatest((select max(id_hist_icms_adicionais) from kardo_fis.historico_icms_inf_adicionais),
                       (select last_value from kardo_fis.sq_hist_icms_inf_adicional)));
select setval('kardo_fis.sq_hist_icms_docs',
              greatest((select max(id_historico_icms_doc) from kardo_fis.historico_icms_doc),
                       (select last_value from kardo_fis.sq_hist_icms_docs)));
select setval('kardo_fis.sq_hist_icms_doc_itens',
              greatest((select max(id_doc_item) from kardo_fis.historico_icms_doc_itens),
                       (select last_value from kardo_fis.sq_hist_icms_doc_itens)));

-- The DIFAL and FCP rows of the closed months as the DIFAL step wrote them (sales to final
-- consumers in RJ, outbound note 16, and MG, outbound note 45), with the payment fields the
-- clerk typed: the due date and the GNRE revenue code by assessment (DIFAL 100110, FCP 100137).
insert into kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal, valor_saida_fcp, valor_entrada_difal, valor_entrada_fcp, saldo_credor_periodo_anterior, total_debito, outro_debito, total_credito, outro_credito, estorno_credito, estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar, deducao, data_vencimento_recolher, codigo_receita_efd) values
  (1, 1, 'RJ', 'D', 36.94, 0, 0, 0, 0, 36.94, 0, 0, 0, 0, 0, 36.94, 36.94, 0, 0, '2026-10-09 00:00:00', '100110'),
  (2, 1, 'RJ', 'F', 0, 9.23, 0, 0, 0, 9.23, 0, 0, 0, 0, 0, 9.23, 9.23, 0, 0, '2026-10-09 00:00:00', '100137'),
  (3, 2, 'MG', 'D', 26.08, 0, 0, 0, 0, 26.08, 0, 0, 0, 0, 0, 26.08, 26.08, 0, 0, '2026-11-09 00:00:00', '100110')
on conflict do nothing;

-- The ST row of 10/2026 as the ST step wrote it (the sale to PR under the substitute
-- registration, outbound note 3/2), with the payment fields the clerk typed: the GNRE revenue
-- code of ST by assessment, due on the 9th of the next month.
insert into kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada, saldo_credor_periodo_anterior, valor_devolucao_icms_st, total_debito, outro_debito, total_credito, outro_credito, estorno_credito, estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar, deducao, codigo_receita_efd, data_vencimento_recolher, id_tabela_obrigacao_icms) values
  (1, 2, 'PR', 1446.48, 0, 0, 0, 1446.48, 0, 0, 0, 0, 0, 1446.48, 1446.48, 0, 0, '100048', '2026-11-09 00:00:00', 999)
on conflict do nothing;

select setval('kardo_fis.sq_apuracao_icms_st',
              greatest((select max(id_apuracao_icms_st) from kardo_fis.apuracao_icms_st),
                       (select last_value from kardo_fis.sq_apuracao_icms_st)));

select setval('kardo_fis.sq_apuracao_difal',
              greatest((select max(id_apuracao_difal) from kardo_fis.apuracao_difal),
                       (select last_value from kardo_fis.sq_apuracao_difal)));

select setval('kardo_fis.sq_apuracao_icms',
              greatest((select max(id_apuracao_icms) from kardo_fis.apuracao_icms),
                       (select last_value from kardo_fis.sq_apuracao_icms)));

select setval('kardo_fis.sq_apuracao_icms_item',
              greatest((select max(id_apuracao_icms_item) from kardo_fis.apuracao_icms_item),
                       (select last_value from kardo_fis.sq_apuracao_icms_item)));

select setval('kardo_fis.sq_apuracao_ipi_item',
              greatest((select max(id_apuracao_ipi_item) from kardo_fis.apuracao_ipi_item),
                       (select last_value from kardo_fis.sq_apuracao_ipi_item)));
