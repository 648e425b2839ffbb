-- Documents of the utility-bill and SAT-coupon registers of the EFD file, in company 1's closed
-- month 10/2026 and without ICMS or IPI of their own, so the closed totals stay as they are: a
-- water bill (model 29, inbound) and a SAT coupon (model 59) of charcoal resold under ST.
set client_min_messages = warning;

insert into kardo_mat.unidade_medida (codigo_unidade_medida, descricao) values ('M3', 'Metro cúbico')
on conflict do nothing;
insert into kardo_mat.ncm (codigo_ncm, descricao, aliquota_ipi) values ('2201.90.00', 'Outras águas', 0)
on conflict do nothing;
insert into kardo_mat.natureza_operacao (cfop, nome) values ('1556', 'Compra de material para uso ou consumo')
on conflict do nothing;
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_ncm, id_tipo_item_efd, codigo_genero, aliquota_icms_interna, data_cadastro) values
  (151, 'Água tratada', 'M', 'M3', '2201.90.00', 8, '22', 0, '2021-06-12 00:00:00')
on conflict do nothing;

insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, nome_fantasia, tipo_pessoa, cpf_cnpj, rg_inscricao, simples_nacional, ramo_atividade, cep, endereco, numero, bairro, codigo_cidade, uf, fone, e_mail, data_cadastro) values
  (65, 165, 'Companhia de Águas do Alto Tietê S.A.', 'Águas do Alto Tietê', 'J', '62894037000168', '110248353001', 0, 'SERV', '01310-100', 'Avenida Paulista', '1200', 'Bela Vista', 1, 'SP', '(11) 3388-0195', 'contas@aguasaltotiete.com.br', '2021-06-01 00:00:00')
on conflict do nothing;

-- The water bill: 40 m3 at 10.315, entered the day after its issue.
insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe, cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest) values
  (651, 'E', 24, null, 'A', '00', 'Normal', '62894037000168', '110248353001')
on conflict do nothing;
insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido, usuario_conferido, data_conferido) values
  (6511, 'E', 0, null, null)
on conflict do nothing;
insert into kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade, nota_entrada, serie, especie, emitente, origem, sequencial_categoria_entrada, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (651, 651, 1, 65, 884120, '1', 'NFAG', 1, 'NE', 7, '2026-10-07 09:12:00', '2026-10-08 09:12:00', 412.60, 0, 0, 0, 0, 0, 0, 0, 412.60, 9, null, null, null, null, null, null, null, null)
on conflict do nothing;
insert into kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, codigo_material, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, diferencial_aliquota_icms, base_calculo_difal, valor_icms_diferencial) values
  (6511, 651, 151, null, 1, 'Água tratada', '2201.90.00', null, 'M3', 40, 10.315, 412.60, 0, 0, 412.60, '1556', '041', 0, 0, 0, 412.60, 0, 0, 0, 0, '03', 0, 0, 0, 412.60, 0, '70', 0, 0, 0, '70', 0, 0, 0, 0, 0, 0)
on conflict do nothing;

-- The SAT equipment of company 1's shop and its coupon of 24/10/2026 to an unidentified consumer:
-- 3 bags of charcoal, ICMS retained earlier by ST (CST 060). The CF-e key: state, year and month,
-- CNPJ, model 59, the equipment's serial number, the coupon number (6 digits), a code of 6 and
-- the modulo 11 check digit.
insert into kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, serie_nota, id_modelo_documento_efd, modelo_equipamento, numero_serie_equipamento) values
  (651, 1, '010', null, 27, 'SAT-2000', '900004521')
on conflict do nothing;
insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe, cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest) values
  (652, 'S', 27, '35261045723174000110599000045210000154820194', 'A', '00', 'Normal', null, null)
on conflict do nothing;
insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido, usuario_conferido, data_conferido) values
  (6521, 'P', 0, null, null)
on conflict do nothing;
insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie, especie, origem, sequencial_categoria_pedido, consumidor_final, sequencial_pdv, data_emissao, data_saida_entrada, valor_produtos, valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete, quantidade_volumes, peso_bruto, peso_liquido, placa_veiculo, uf_veiculo, codigo_municipio_origem, codigo_municipio_destino, observacao) values
  (651, 652, 1, null, 15, '1', 'CFE', 'NS', 4, 1, 651, '2026-10-24 10:31:07', '2026-10-24 10:31:07', 89.70, 0, 0, 0, 0, 0, 0, 0, 89.70, 9, null, null, null, null, null, null, null, null)
on conflict do nothing;
insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao, codigo_ncm, gtin, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, base_calculo_icms_uf_destino, aliquota_interna_uf_destino, aliquota_interestadual, aliquota_fcp_uf_destino, valor_icms_uf_remetente, valor_icms_uf_destino, valor_fcp_uf_destino) values
  (6521, 651, 1008, 1, 'Carvão vegetal 5 kg', '4402.90.00', '7898412001073', 'SC', 3, 29.90, 89.70, 0, 0, 89.70, '5405', '060', 0, 0, 0, 0, 89.70, 0, 0, 0, '53', 0, 0, 0, 89.70, 0, '01', 89.70, 1.65, 1.48, '01', 89.70, 7.60, 6.82, 0, 0, 0, 0, 0, 0, 0)
on conflict do nothing;
select setval('kardo_fin.sq_pdv',
              greatest((select max(sequencial_pdv) from kardo_fin.pdv), (select last_value from kardo_fin.sq_pdv)));

select setval('kardo_ven.sq_entidade',
              greatest((select max(id_entidade) from kardo_ven.entidade), (select last_value from kardo_ven.sq_entidade)));
select setval('kardo_mat.sq_material',
              greatest((select max(codigo_material) from kardo_mat.material), (select last_value from kardo_mat.sq_material)));
