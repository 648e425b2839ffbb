-- Invoices of 09 and 10/2026 of company 6 (Mato Grosso) and company 7 (Pará), with their
-- participants. Company 6 buys charcoal and frozen rump from São Paulo and sells them to São
-- Paulo and to a final consumer of Goiânia, with the DIFAL of GO (19 % less 12 %; one sale
-- cancelled); company 7 buys rump from Amapá
-- and charcoal under tax substitution inside Pará (1403), resells the charcoal as a substituted
-- taxpayer (5405) and the rump to Amapá (one sale cancelled). Both months end with a credit
-- carried: nothing to pay. The two companies are entities as well, as every company is.
set client_min_messages = warning;

insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, nome_fantasia, tipo_pessoa, cpf_cnpj, rg_inscricao, simples_nacional, ramo_atividade, cep, endereco, numero, bairro, codigo_cidade, uf, fone, e_mail, data_cadastro) values
  (66, 166, 'Atacadão Paulista S.A.', 'Atacadão Paulista', 'J', '61283745000108', '110293846114', 0, 'COM', '04010-100', 'Rua Domingos de Morais', '1450', 'Vila Mariana', 1, 'SP', '(11) 5081-2200', 'nfe@atacadaopaulista.com.br', '2025-02-10 00:00:00'),
  (67, 167, 'Marcos Tavares Rocha', null, 'F', '41729385079', null, 0, null, '74043-011', 'Avenida Anhanguera', '3120', 'Setor Central', 20, 'GO', '(62) 99204-3318', 'marcos.tavares@gmail.com', '2025-03-04 00:00:00'),
  (68, 168, 'Frigorífico Tapajós Ltda', 'Frigorífico Tapajós', 'J', '27384910000171', '153928476', 0, 'IND', '66035-000', 'Avenida Nazaré', '532', 'Nazaré', 23, 'PA', '(91) 3241-7700', 'fiscal@frigotapajos.com.br', '2025-04-15 00:00:00'),
  (69, 169, 'Distribuidora Amapá Alimentos Ltda', 'Amapá Alimentos', 'J', '31927465000116', '030184726', 0, 'COM', '68900-073', 'Avenida FAB', '1200', 'Central', 25, 'AP', '(96) 3222-4810', 'compras@amapaalimentos.com.br', '2025-05-20 00:00:00'),
  (70, 170, 'Raimundo Ferreira Costa', null, 'F', '52918374628', null, 0, null, '67030-000', 'Rodovia BR-316', 'km 8', 'Centro', 24, 'PA', '(91) 98117-5524', null, '2025-06-02 00:00:00'),
  (71, 171, 'Grãos do Cerrado Ltda', 'Grãos do Cerrado', 'J', '05883571000135', '131245678', 0, 'COM', '78005-000', 'Avenida Getúlio Vargas', '1200', 'Centro', 22, 'MT', '(65) 3321-4455', 'fiscal@graosdocerrado.com.br', '2025-01-20 00:00:00'),
  (72, 172, 'Pescados do Guamá Ltda', 'Pescados do Guamá', 'J', '14392058000132', '152634878', 0, 'COM', '66010-000', 'Avenida Presidente Vargas', '640', 'Campina', 23, 'PA', '(91) 3224-5566', 'fiscal@pescadosguama.com.br', '2025-01-20 00:00:00')
on conflict do nothing;
insert into kardo_fin.cliente (codigo_cliente, id_entidade, situacao) values
  (42, 66, 'A'),
  (43, 67, 'A'),
  (44, 68, 'A'),
  (45, 69, 'A'),
  (46, 70, 'A')
on conflict do nothing;
insert into kardo_mat.fornecedor (codigo_fornecedor, id_entidade, situacao) values
  (42, 66, 'A'),
  (43, 68, 'A'),
  (44, 69, 'A')
on conflict do nothing;
select setval('kardo_ven.sq_entidade',
              greatest((select max(id_entidade) from kardo_ven.entidade),
                       (select last_value from kardo_ven.sq_entidade)));

insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe, cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest) values
  (801, 'E', 25, '35260961283745000108550010000003011409173263', 'A', '00', 'Normal', '61283745000108', '110293846114'),
  (802, 'S', 25, '51260905883571000135550010000080011730164520', 'A', '00', 'Normal', '61283745000108', '110293846114'),
  (803, 'E', 25, '35261061283745000108550010000003021518290349', 'A', '00', 'Normal', '61283745000108', '110293846114'),
  (804, 'S', 25, '51261005883571000135550010000080021628391072', 'A', '00', 'Normal', '61283745000108', '110293846114'),
  (805, 'S', 25, '51261005883571000135550010000080031193746201', 'A', '00', 'Normal', '41729385079', null),
  (806, 'S', 25, '51261005883571000135550010000080041842619539', 'C', '02', 'Normal', '61283745000108', '110293846114'),
  (811, 'E', 25, '16260931927465000116550010000005021307482159', 'A', '00', 'Normal', '31927465000116', '030184726'),
  (812, 'S', 25, '15260914392058000132550010000090011471902830', 'A', '00', 'Normal', '31927465000116', '030184726'),
  (813, 'E', 25, '15261027384910000171550010000005011260583916', 'A', '00', 'Normal', '27384910000171', '153928476'),
  (814, 'S', 25, '15261014392058000132550010000090021915360470', 'A', '00', 'Normal', '52918374628', null),
  (815, 'S', 25, '15261014392058000132550010000090031584027165', 'A', '00', 'Normal', '27384910000171', '153928476'),
  (816, 'S', 25, '15261014392058000132550010000090041703641594', 'A', '00', 'Normal', '31927465000116', '030184726'),
  (817, 'S', 25, '15261014392058000132550010000090051368179240', 'C', '02', 'Normal', '31927465000116', '030184726')
on conflict do nothing;

insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido, usuario_conferido, data_conferido) values
  (801, 'E', 0, null, null),
  (802, 'P', 0, null, null),
  (803, 'E', 0, null, null),
  (804, 'P', 0, null, null),
  (805, 'P', 0, null, null),
  (806, 'P', 0, null, null),
  (811, 'E', 0, null, null),
  (812, 'P', 0, null, null),
  (813, 'E', 0, null, null),
  (814, 'P', 0, null, null),
  (815, 'P', 0, null, null),
  (816, 'P', 0, null, null),
  (817, 'P', 0, null, null)
on conflict do nothing;

-- The substituted charcoal of 813: supplier's ICMS 1,900.00 (19 % of 10,000.00) and ST 570.00
-- (19 % of the base of 13,000.00 with its 30 % margin, less that ICMS); no credit for the buyer.
insert into kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade, nota_entrada, serie, especie, emitente, origem, sequencial_categoria_entrada, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (801, 801, 6, 66, 301, '1', 'NFE', 1, 'NE', 2, '2026-09-14 09:00:00', '2026-09-15 10:00:00', 10000.00, 0, 0, 10000.00, 700.00, 0, 0, 0, 10000.00, 0, 1000, 5100.00, 5000, null, null, null, null, null),
  (803, 803, 6, 66, 302, '1', 'NFE', 1, 'NE', 2, '2026-10-04 09:00:00', '2026-10-05 10:00:00', 5000.00, 0, 0, 5000.00, 350.00, 0, 0, 0, 5000.00, 0, 20, 204.00, 200, null, null, null, null, null),
  (811, 811, 7, 69, 502, '1', 'NFE', 1, 'NE', 2, '2026-09-08 09:00:00', '2026-09-09 10:00:00', 20000.00, 0, 0, 20000.00, 2400.00, 0, 0, 0, 20000.00, 0, 80, 816.00, 800, null, null, null, null, null),
  (813, 813, 7, 68, 501, '1', 'NFE', 1, 'NE', 2, '2026-10-02 09:00:00', '2026-10-03 10:00:00', 10000.00, 0, 0, 0, 0, 13000.00, 570.00, 0, 10570.00, 0, 700, 3570.00, 3500, null, null, null, null, null)
on conflict do nothing;
insert into kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, codigo_material, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, diferencial_aliquota_icms, base_calculo_difal, valor_icms_diferencial) values
  (801, 801, 109, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 1000, 10, 10000.00, 0, 0, 10000.00, '2102', '000', 10000.00, 7, 700.00, 0, 0, 0, 0, 0, '03', 0, 0, 0, 0, 0, '73', 0, 0, 0, '73', 0, 0, 0, 0, 0, 0),
  (803, 803, 105, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 200, 25, 5000.00, 0, 0, 5000.00, '2102', '000', 5000.00, 7, 350.00, 0, 0, 0, 0, 0, '03', 0, 0, 0, 0, 0, '73', 0, 0, 0, '73', 0, 0, 0, 0, 0, 0),
  (811, 811, 105, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 800, 25, 20000.00, 0, 0, 20000.00, '2102', '000', 20000.00, 12, 2400.00, 0, 0, 0, 0, 0, '03', 0, 0, 0, 0, 0, '73', 0, 0, 0, '73', 0, 0, 0, 0, 0, 0),
  (813, 813, 109, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 700, 14.285714, 10000.00, 0, 0, 10570.00, '1403', '010', 0, 0, 0, 0, 10570.00, 13000.00, 19, 570.00, '03', 0, 0, 0, 0, 0, '73', 0, 0, 0, '73', 0, 0, 0, 0, 0, 0)
on conflict do nothing;

insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie, especie, origem, sequencial_categoria_pedido, consumidor_final, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (802, 802, 6, 66, 8001, '1', 'NFE', 'NS', 3, 0, '2026-09-22 08:00:00', '2026-09-22 08:00:00', 2000.00, 0, 0, 2000.00, 240.00, 0, 0, 0, 2000.00, 0, 200, 1020.00, 1000, null, null, null, null, null),
  (804, 804, 6, 66, 8002, '1', 'NFE', 'NS', 3, 0, '2026-10-12 08:00:00', '2026-10-12 08:00:00', 3000.00, 0, 0, 3000.00, 360.00, 0, 0, 0, 3000.00, 0, 10, 102.00, 100, null, null, null, null, null),
  (805, 805, 6, 67, 8003, '1', 'NFE', 'NS', 4, 1, '2026-10-20 08:00:00', '2026-10-20 08:00:00', 800.00, 0, 0, 800.00, 96.00, 0, 0, 0, 800.00, 9, 80, 408.00, 400, null, null, null, null, null),
  (806, 806, 6, 66, 8004, '1', 'NFE', 'NS', 3, 0, '2026-10-22 08:00:00', '2026-10-22 08:00:00', 777.00, 0, 0, 777.00, 93.24, 0, 0, 0, 777.00, 0, 70, 357.00, 350, null, null, null, null, null),
  (812, 812, 7, 69, 9001, '1', 'NFE', 'NS', 3, 0, '2026-09-18 08:00:00', '2026-09-18 08:00:00', 12000.00, 0, 0, 12000.00, 1440.00, 0, 0, 0, 12000.00, 0, 30, 306.00, 300, null, null, null, null, null),
  (814, 814, 7, 70, 9002, '1', 'NFE', 'NS', 4, 1, '2026-10-14 08:00:00', '2026-10-14 08:00:00', 3000.00, 0, 0, 0, 0, 0, 0, 0, 3000.00, 9, 150, 765.00, 750, null, null, null, null, null),
  (815, 815, 7, 68, 9003, '1', 'NFE', 'NS', 1, 0, '2026-10-16 08:00:00', '2026-10-16 08:00:00', 10000.00, 0, 0, 0, 0, 0, 0, 0, 10000.00, 0, 500, 2550.00, 2500, null, null, null, null, null),
  (816, 816, 7, 69, 9004, '1', 'NFE', 'NS', 3, 0, '2026-10-21 08:00:00', '2026-10-21 08:00:00', 6000.00, 0, 0, 6000.00, 720.00, 0, 0, 0, 6000.00, 0, 15, 153.00, 150, null, null, null, null, null),
  (817, 817, 7, 69, 9005, '1', 'NFE', 'NS', 3, 0, '2026-10-23 08:00:00', '2026-10-23 08:00:00', 999.00, 0, 0, 999.00, 119.88, 0, 0, 0, 999.00, 0, 3, 25.50, 25, null, null, null, null, null)
on conflict do nothing;
insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, base_calculo_icms_uf_destino, aliquota_interna_uf_destino, aliquota_interestadual, aliquota_fcp_uf_destino, valor_icms_uf_remetente, valor_icms_uf_destino, valor_fcp_uf_destino) values
  (802, 802, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 200, 10, 2000.00, 0, 0, 2000.00, '6102', '000', 2000.00, 12, 240.00, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (804, 804, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 100, 30, 3000.00, 0, 0, 3000.00, '6102', '000', 3000.00, 12, 360.00, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (805, 805, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 80, 10, 800.00, 0, 0, 800.00, '6108', '000', 800.00, 12, 96.00, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 800.00, 19, 12, 0, 0, 56.00, 0),
  (806, 806, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 70, 11.10, 777.00, 0, 0, 777.00, '6102', '000', 777.00, 12, 93.24, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (812, 812, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 300, 40, 12000.00, 0, 0, 12000.00, '6102', '000', 12000.00, 12, 1440.00, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (814, 814, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 150, 20, 3000.00, 0, 0, 3000.00, '5405', '060', 0, 0, 0, 0, 3000.00, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (815, 815, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 500, 20, 10000.00, 0, 0, 10000.00, '5405', '060', 0, 0, 0, 0, 10000.00, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (816, 816, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 150, 40, 6000.00, 0, 0, 6000.00, '6102', '000', 6000.00, 12, 720.00, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (817, 817, 1004, 1, 'Alcatra bovina congelada', '0202.30.00', '7898412001035', 'KG', 25, 39.96, 999.00, 0, 0, 999.00, '6102', '000', 999.00, 12, 119.88, 0, 0, 0, 0, 0, '53', 0, 0, 0, 0, 0, '06', 0, 0, 0, '06', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
on conflict do nothing;
