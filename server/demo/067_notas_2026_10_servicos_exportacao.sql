-- Further documents of company 1 in 10/2026: the export of series 3 with its container, a sale
-- with ST retained to PR, two more sales around a voided number, the contingency authorisation
-- of the series, a road freight note (model 08) with its freight record, a CT-e (model 57, series
-- 2) of a delivery to Guarulhos, and the telephone and data-link bills (models 22 and 21), whose ICMS an
-- industry does not credit.
set client_min_messages = warning;

insert into kardo_mat.natureza_operacao (cfop, nome) values
  ('1303', 'Aquisição de serviço de comunicação por estabelecimento industrial'),
  ('5352', 'Prestação de serviço de transporte a estabelecimento industrial'),
  ('5353', 'Prestação de serviço de transporte a estabelecimento comercial'),
  ('6401', 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto'),
  ('7101', 'Venda de produção do estabelecimento')
on conflict do nothing;

insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_ncm, id_tipo_item_efd, codigo_genero, aliquota_icms_interna, data_cadastro) values
  (121, 'Serviço de telefonia fixa e móvel', 'S', 'UN', null, 10, null, null, '2022-02-14 00:00:00'),
  (122, 'Serviço de comunicação de dados (link de internet)', 'S', 'UN', null, 10, null, null, '2022-02-14 00:00:00')
on conflict do nothing;

insert into kardo_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, codigo_ajuste_dif_aliquota) values
  (8, 'Serviços de comunicação', null)
on conflict do nothing;
insert into kardo_ven.categoria_pedido (sequencial_categoria_pedido, descricao) values
  (7, 'Venda para exportação')
on conflict do nothing;
update kardo_ven.categoria_pedido set operacao = 'V' where sequencial_categoria_pedido = 7 and operacao is null;

-- The telecom operator, the importer in China and the card operator of company 2's shop.
insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, nome_fantasia, tipo_pessoa, cpf_cnpj, rg_inscricao, simples_nacional, ramo_atividade, codigo_pais, cep, endereco, numero, bairro, codigo_cidade, uf, fone, e_mail, data_cadastro) values
  (41, 141, 'Conecta Paulista Telecomunicações S.A.', 'Conecta Paulista', 'J', '61840392000191', '114820939512', 0, 'SERV', '1058', '01305-100', 'Rua Augusta', '2690', 'Consolação', 1, 'SP', '(11) 3004-1515', 'empresas@conectapaulista.com.br', '2022-02-14 00:00:00'),
  (42, 142, 'Shenzhen Golden Harbor Food Trading Co., Ltd.', 'Golden Harbor', 'E', null, null, 0, 'COM', '1600', null, 'No. 88 Haibin Road', '88', 'Nanshan District', null, 'EX', '+86 755 2663 1180', 'import@goldenharborfood.cn', '2025-11-03 00:00:00'),
  (43, 143, 'Paulista Meios de Pagamento S.A.', 'Paulista Pagamentos', 'J', '27359164000166', 'ISENTO', 0, 'SERV', '1058', '01310-100', 'Avenida Paulista', '1374', 'Bela Vista', 1, 'SP', '(11) 4003-7720', 'credenciamento@paulistapagamentos.com.br', '2023-05-22 00:00:00')
on conflict do nothing;
insert into kardo_fin.cliente (codigo_cliente, id_entidade, situacao) values (41, 42, 'A') on conflict do nothing;
insert into kardo_mat.fornecedor (codigo_fornecedor, id_entidade, situacao) values (41, 41, 'A') on conflict do nothing;
update kardo_fin.cliente c set razao_social = e.nome, uf = e.uf
  from kardo_ven.entidade e where e.id_entidade = c.id_entidade and c.id_entidade = 42 and c.razao_social is null;
update kardo_mat.fornecedor f set razao_social = e.nome, uf = e.uf
  from kardo_ven.entidade e where e.id_entidade = f.id_entidade and f.id_entidade = 41 and f.razao_social is null;

-- Company 1 retains the ST of its sales to PR under its substitute registration there.
insert into kardo_fis.substituto_tributario (codigo_empresa, uf, inscricao_estadual) values (1, 'PR', '9087152410')
on conflict do nothing;

-- The authorisation of series 3's security forms (FS-DA), for notes issued in contingency.
insert into kardo_nfe.parametro_contingencia (id_parametro_contingencia, codigo_empresa, serie, numero_autorizacao) values
  (1, 1, '3', '35260001847')
on conflict do nothing;
select setval('kardo_nfe.sq_parametro_contingencia',
              greatest((select max(id_parametro_contingencia) from kardo_nfe.parametro_contingencia),
                       (select last_value from kardo_nfe.sq_parametro_contingencia)));

insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe, cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest, id_parametro_contingencia) values
  (1701, 'S', 25, '35261045723174000110550030000000011417302861', 'A', '00', 'Normal', null, null, null),
  (1702, 'S', 25, '35261045723174000110550030000000021528719040', 'A', '00', 'Normal', '24159738000164', '1062841300', null),
  (1703, 'S', 25, '35261045723174000110550030000000031630194757', 'A', '00', 'Normal', '30541872000128', '336719044283', null),
  (1704, 'S', 25, '35261045723174000110550030000000051704623189', 'A', '00', 'Normal', '07326185000178', '112486303576', null),
  (1705, 'S', 9, null, 'A', '00', 'Normal', '14385269000148', '244187631127', null),
  (1706, 'S', 26, '35261045723174000110570020000003011528374167', 'A', '00', 'Normal', '30541872000128', '336719044283', null),
  (1707, 'E', 20, null, 'A', '00', 'Normal', '61840392000191', '114820939512', null),
  (1708, 'E', 19, null, 'A', '00', 'Normal', '61840392000191', '114820939512', null)
on conflict do nothing;

insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido, usuario_conferido, data_conferido) values
  (1701, 'P', 0, null, null),
  (1702, 'P', 0, null, null),
  (1703, 'P', 0, null, null),
  (1704, 'P', 0, null, null),
  (1705, 'S', 0, null, null),
  (1706, 'S', 0, null, null),
  (1707, 'E', 0, null, null),
  (1708, 'E', 0, null, null)
on conflict do nothing;

-- outbound notes
insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie, especie, origem, sequencial_categoria_pedido, consumidor_final, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (1701, 1701, 1, 42, 1, '3', 'NFE', 'NS', 7, 0, '2026-10-06 09:15:20', '2026-10-06 09:15:20', 388800.00, 0, 0, 0, 0, 0, 0, 0, 388800.00, 0, 1200, 12600.00, 12000, 'EZT4H19', 'SP', null, null, 'Exportação para Shenzhen (China), embarque no Porto de Santos, contêiner MSKU7741283'),
  (1702, 1702, 1, 21, 2, '3', 'NFE', 'NS', 3, 0, '2026-10-19 10:40:05', '2026-10-19 10:40:05', 11760.00, 0, 0, 11760.00, 1411.20, 15876.00, 1446.48, 0, 13206.48, 0, 60, 624.00, 600, null, null, null, null, 'ICMS ST retido em favor do PR, inscrição de substituto 90871524-10'),
  (1703, 1703, 1, 18, 3, '3', 'NFE', 'NS', 2, 0, '2026-10-23 14:05:41', '2026-10-23 14:05:41', 5992.00, 0, 0, 5992.00, 1078.56, 0, 0, 0, 5992.00, 0, 8, 83.20, 80, null, null, null, null, null),
  (1704, 1704, 1, 17, 5, '3', 'NFE', 'NS', 1, 0, '2026-10-23 15:30:12', '2026-10-23 15:30:12', 2294.40, 0, 0, 2294.40, 412.99, 0, 0, 0, 2294.40, 0, 8, 101.00, 96, null, null, null, null, null),
  (1705, 1705, 1, 9, 1201, '1', 'CTRC', 'NS', 6, 0, '2026-10-22 17:50:30', '2026-10-22 17:50:30', 380.00, 0, 0, 380.00, 45.60, 0, 0, 0, 380.00, 1, null, null, null, 'EZT4H19', 'SP', '3550308', '3509502', 'Frete da devolução da NF-e 20477 a Campinas'),
  (1706, 1706, 1, 18, 301, '2', 'CTE', 'NS', 6, 0, '2026-10-20 15:10:48', '2026-10-20 15:10:48', 260.00, 0, 0, 260.00, 31.20, 0, 0, 0, 260.00, 1, null, null, null, 'DKR7C42', 'SP', '3550308', '3518800', 'Entrega da NF-e 20475 em Guarulhos')
on conflict do nothing;

insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, base_calculo_icms_uf_destino, aliquota_interna_uf_destino, aliquota_interestadual, aliquota_fcp_uf_destino, valor_icms_uf_remetente, valor_icms_uf_destino, valor_fcp_uf_destino) values
  (1701, 1701, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 12000, 32.40, 388800.00, 0, 0, 388800.00, '7101', '041', 0, 0, 0, 388800.00, 0, 0, 0, 0, '53', 0, 0, 0, 388800.00, 0, '08', 0, 0, 0, '08', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (1702, 1702, 1005, 1, 'Linguiça toscana', '1601.00.00', '7898412001042', 'KG', 600, 19.60, 11760.00, 0, 0, 13206.48, '6401', '010', 11760.00, 12, 1411.20, 0, 0, 15876.00, 18, 1446.48, '51', 0, 0, 0, 11760.00, 0, '01', 10348.80, 1.65, 170.76, '01', 10348.80, 7.60, 786.51, 0, 0, 0, 0, 0, 0, 0),
  (1703, 1703, 1003, 1, 'Picanha bovina resfriada', '0201.30.00', '7898412001028', 'KG', 80, 74.90, 5992.00, 0, 0, 5992.00, '5101', '000', 5992.00, 18, 1078.56, 0, 0, 0, 0, 0, '53', 0, 0, 0, 5992.00, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (1704, 1704, 1007, 1, 'Tempero para churrasco 1 kg', '2103.90.21', '7898412001066', 'UN', 96, 23.90, 2294.40, 0, 0, 2294.40, '5102', '000', 2294.40, 18, 412.99, 0, 0, 0, 0, 0, '53', 0, 0, 0, 2294.40, 0, '01', 1881.41, 1.65, 31.04, '01', 1881.41, 7.60, 142.99, 0, 0, 0, 0, 0, 0, 0)
on conflict do nothing;

insert into kardo_mat.item_nota_servico (id_item_nota, sequencial_nota_saida, codigo_material, numero_item, descricao, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, base_calculo_icms_uf_destino, aliquota_interna_uf_destino, aliquota_interestadual, aliquota_fcp_uf_destino, valor_icms_uf_remetente, valor_icms_uf_destino, valor_fcp_uf_destino) values
  (1705, 1705, 114, 1, 'Serviço de transporte rodoviário de cargas', 'UN', 1, 380.00, 380.00, 0, 380.00, '5352', '000', 380.00, 12, 45.60, 0, 0, '01', 334.40, 1.65, 5.52, '01', 334.40, 7.60, 25.41, 0, 0, 0, 0, 0, 0, 0),
  (1706, 1706, 114, 1, 'Serviço de transporte rodoviário de cargas', 'UN', 1, 260.00, 260.00, 0, 260.00, '5353', '000', 260.00, 12, 31.20, 0, 0, '01', 228.80, 1.65, 3.78, '01', 228.80, 7.60, 17.39, 0, 0, 0, 0, 0, 0, 0)
on conflict do nothing;

-- The freight record of the road freight note: the goods note it carries.
insert into kardo_pec.frete_ctrc (id_frete_ctrc, id_nota_fiscal, sequencial_nota_saida, id_entidade_remetente, id_entidade_destinatario, id_cidade_coleta, id_cidade_entrega, placa_veiculo, uf_veiculo, codigo_pagador_frete, valor_frete, valor_sec_cat, valor_despacho, valor_pedagio, valor_outros) values
  (1, 1705, 55, 4, 9, 1, 3, 'EZT4H19', 'SP', 1, 380.00, 0, 0, 0, 0)
on conflict do nothing;

-- The CT-e row of the delivery: São Paulo to Guarulhos, authorised.
insert into kardo_fis.cte (id_cte, id_nota_fiscal, chave_acesso, situacao, id_cidade_inicio, id_cidade_fim)
select 3, f.id_nota_fiscal, f.chave_acesso, 'A', 1, 2
  from kardo_nfe.nota_fiscal f
 where f.id_nota_fiscal = 1706 and f.chave_acesso is not null
on conflict do nothing;
select setval('kardo_fis.sq_cte', greatest((select max(id_cte) from kardo_fis.cte), (select last_value from kardo_fis.sq_cte)));
select setval('kardo_pec.sq_frete_ctrc',
              greatest((select max(id_frete_ctrc) from kardo_pec.frete_ctrc), (select last_value from kardo_pec.sq_frete_ctrc)));

-- inbound bills of communication
insert into kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade, nota_entrada, serie, especie, emitente, origem, sequencial_categoria_entrada, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (1701, 1707, 1, 41, 4418273, '1', 'NFST', 1, 'NE', 8, '2026-10-05 00:00:00', '2026-10-08 00:00:00', 1284.90, 0, 0, 0, 0, 0, 0, 0, 1284.90, 9, null, null, null, null, null, null, null, 'Telefonia fixa e móvel, referência 09/2026'),
  (1702, 1708, 1, 41, 118604, '1', 'NFSC', 1, 'NE', 8, '2026-10-05 00:00:00', '2026-10-08 00:00:00', 749.00, 0, 0, 0, 0, 0, 0, 0, 749.00, 9, null, null, null, null, null, null, null, 'Link dedicado de internet 200 Mbps, referência 09/2026')
on conflict do nothing;

insert into kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, codigo_material, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, diferencial_aliquota_icms, base_calculo_difal, valor_icms_diferencial) values
  (1707, 1701, 121, null, 1, 'Serviço de telefonia fixa e móvel', null, null, 'UN', 1, 1284.90, 1284.90, 0, 0, 1284.90, '1303', '090', 0, 0, 0, 0, 1284.90, 0, 0, 0, null, 0, 0, 0, 0, 0, '70', 0, 0, 0, '70', 0, 0, 0, 0, 0, 0),
  (1708, 1702, 122, null, 1, 'Serviço de comunicação de dados (link de internet)', null, null, 'UN', 1, 749.00, 749.00, 0, 0, 749.00, '1303', '090', 0, 0, 0, 0, 749.00, 0, 0, 0, null, 0, 0, 0, 0, 0, '70', 0, 0, 0, '70', 0, 0, 0, 0, 0, 0)
on conflict do nothing;

-- The export: its order, declaration (DU-E), bill of lading and clearance, and the container.
insert into kardo_ven.ordem_venda (id_ordem_venda, codigo_empresa) values (14, 1)
on conflict do nothing;
insert into kardo_ven.invoice (id_invoice, numero_invoice, tipo_declaracao_exp, numero_declaracao, data_declaracao, numero_re, numero_bl, data_bl, data_averbacao_sd, codigo_pais_destino, id_ordem_venda) values
  (1, 'VT-2026/014', 2, '26BR0014728365', '2026-10-07 00:00:00', null, 'MSCUSN2610418', '2026-10-14 00:00:00', '2026-10-16 00:00:00', '1600', 14)
on conflict do nothing;
insert into kardo_ven.container (id_container, id_invoice, numero_container, sequencial_nota_saida, situacao, exportacao_indireta, codigo_fornecedor_ind) values
  (1, 1, 'MSKU7741283', 1701, 'F', 0, null)
on conflict do nothing;
select setval('kardo_ven.sq_ordem_venda', greatest((select max(id_ordem_venda) from kardo_ven.ordem_venda), (select last_value from kardo_ven.sq_ordem_venda)));
select setval('kardo_ven.sq_invoice', greatest((select max(id_invoice) from kardo_ven.invoice), (select last_value from kardo_ven.sq_invoice)));
select setval('kardo_ven.sq_container', greatest((select max(id_container) from kardo_ven.container), (select last_value from kardo_ven.sq_container)));

-- Number 4 of series 3 was voided: the issuing program skipped it.
insert into kardo_mat.inutilizacao_nfe (id_inutilizacao_nfe, codigo_empresa, serie, numero_inicial, numero_final, data_criacao) values
  (1, 1, '3', 4, 4, '2026-10-23 15:12:00')
on conflict do nothing;
select setval('kardo_mat.sq_inutilizacao_nfe',
              greatest((select max(id_inutilizacao_nfe) from kardo_mat.inutilizacao_nfe), (select last_value from kardo_mat.sq_inutilizacao_nfe)));

select setval('kardo_ven.sq_entidade',
              greatest((select max(id_entidade) from kardo_ven.entidade), (select last_value from kardo_ven.sq_entidade)));
select setval('kardo_mat.sq_material',
              greatest((select max(codigo_material) from kardo_mat.material), (select last_value from kardo_mat.sq_material)));
