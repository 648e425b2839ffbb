-- Production of the slaughterhouse (company 1) in 10/2026, every order closed
-- within the month: a slaughter of four bovines with its offal, a joint
-- deboning of half carcasses into three cuts, a deboning of rump with a
-- leftover weighed back, a batch of sausage with its requisition, a
-- transformation of picanha into frozen rump and striploin cut from two
-- carcasses quartered on the rail. The lots enter the cold store
-- and leave it on 01/11, so only the month's end holds them. No document and
-- no ICMS total changes.
set client_min_messages = warning;

insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario, ordem_custo) values
  (601, 'Carnes bovinas', 1, 1), (602, 'Embutidos', 1, 2), (603, 'Miúdos bovinos', 1, 3), (604, 'Insumos', 1, null)
on conflict do nothing;
update kardo_mat.material set codigo_familia = 601 where codigo_material in (102, 103, 104, 105) and codigo_familia is null;
update kardo_mat.material set codigo_familia = 602 where codigo_material in (106, 107) and codigo_familia is null;
update kardo_mat.material set codigo_familia = 604 where codigo_material in (110, 111) and codigo_familia is null;

insert into kardo_mat.ncm (codigo_ncm, descricao, aliquota_ipi) values
  ('0206.29.90', 'Outras miudezas comestíveis de bovino, congeladas', null)
on conflict do nothing;
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_ncm, id_tipo_item_efd,
                                codigo_genero, aliquota_icms_interna, codigo_familia, data_cadastro) values
  (115, 'Miúdos bovinos congelados', 'P', 'KG', '0206.29.90', 6, '02', 18, 603, '2022-01-10 00:00:00')
on conflict do nothing;
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, descricao_faturamento, principal, codigo_unidade_medida,
                               codigo_ncm, peso_liquido, data_cadastro) values
  (1010, 115, 'Miúdos bovinos congelados', 'MIÚDOS BOVINOS CONGELADOS', 1, 'KG', '0206.29.90', 1, '2022-01-10 00:00:00')
on conflict do nothing;

-- Product groups: the cuts debone carcasses.
insert into kardo_ven.grupo_produto (codigo_grupo, descricao, codigo_familia, apuracao_rendimento) values
  (601, 'Carcaças bovinas', 601, 'P'), (602, 'Cortes bovinos', 601, 'P'), (603, 'Miúdos bovinos', 603, null),
  (604, 'Embutidos', 602, null)
on conflict do nothing;
insert into kardo_pcp.grupo_materia_prima values (602, 601) on conflict do nothing;
update kardo_ven.produto set codigo_grupo = 601 where codigo_produto = 1001 and codigo_grupo is null;
update kardo_ven.produto set codigo_grupo = 602 where codigo_produto in (1002, 1003, 1004) and codigo_grupo is null;
update kardo_ven.produto set codigo_grupo = 604 where codigo_produto in (1005, 1006) and codigo_grupo is null;
update kardo_ven.produto set codigo_grupo = 603 where codigo_produto = 1010 and codigo_grupo is null;

-- Production lines; the slaughter line works for the offal group.
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, dias_producao, codigo_grupo) values
  (601, 1, 'Abate bovino', null, 1, 603), (602, 1, 'Desossa', null, 1, 602), (603, 1, 'Embutidos', null, 1, 604)
on conflict do nothing;

-- The technical sheet of the sausage: the vacuum bag may be replaced by the bag sold as a product.
insert into kardo_pcp.ficha_tecnica_item_sub values (1005, 'M110', '1009') on conflict do nothing;

insert into kardo_pcp.parametro_lote values (601, 'Abate', 'M', 1, 0), (602, 'Sobra de produção', 'P', 1, 1)
on conflict do nothing;
insert into kardo_pec.especie values (601, 'Bovino', 1001) on conflict do nothing;

insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_encerramento, data_fechamento,
                                  operacao, origem, codigo_produto, producao_conjunta) values
  (601, 601, '2026-10-05 06:00:00', '2026-10-05 17:30:00', '2026-10-05 18:00:00', 'P', 'M', 1001, 0),
  (602, 601, '2026-10-05 07:00:00', '2026-10-05 17:30:00', '2026-10-05 18:00:00', 'P', 'M', 1010, 0),
  (603, 602, '2026-10-06 06:00:00', '2026-10-06 16:30:00', '2026-10-06 17:00:00', 'P', 'M', 1002, 1),
  (604, 602, '2026-10-07 06:00:00', '2026-10-07 16:30:00', '2026-10-07 17:00:00', 'P', 'M', 1004, 0),
  (605, 603, '2026-10-08 06:00:00', '2026-10-08 15:30:00', '2026-10-08 16:00:00', 'P', 'M', 1005, 0),
  (606, 602, '2026-10-09 06:00:00', '2026-10-09 14:30:00', '2026-10-09 15:00:00', 'T', 'M', 1004, 0),
  (607, 602, '2026-10-10 06:00:00', '2026-10-10 15:30:00', '2026-10-10 16:00:00', 'P', 'M', 1002, 0)
on conflict do nothing;

-- The slaughter of 05/10: four carcasses, weighed as two halves each.
insert into kardo_pec.lote_abate values (601, 601, 601, '2026-10-05 06:30:00', '2026-10-05 18:00:00', 'MCOSTA')
on conflict do nothing;
insert into kardo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2) values
  (601, 601, 130.5, 128.0), (602, 601, 127.0, 126.5), (603, 601, 133.0, 131.5), (604, 601, 125.5, 124.0)
on conflict do nothing;

insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, data_producao, peso,
                                    quantidade, id_parametro_lote) values
  (601, 602, 1010, 'PRD', '2026-10-05 16:00:00', 42.0, 14, 601),
  (602, 603, 1002, 'PRD', '2026-10-06 15:00:00', 180.0, 36, null),
  (603, 603, 1003, 'PRD', '2026-10-06 15:10:00', 45.0, 30, null),
  (604, 603, 1004, 'PRD', '2026-10-06 15:20:00', 150.0, 30, null),
  (605, 604, 1004, 'PRD', '2026-10-07 15:00:00', 100.0, 20, null),
  (606, 604, 1004, 'PRD', '2026-10-07 15:30:00', 5.0, 1, 602),
  (607, 605, 1005, 'PRD', '2026-10-08 15:00:00', 120.0, 240, null),
  (608, 606, 1004, 'TRF', '2026-10-09 14:00:00', 30.0, 6, null),
  (609, 607, 1002, 'PRD', '2026-10-10 15:00:00', 160.0, 32, null)
on conflict do nothing;

-- Two carcasses quartered on the rail into striploin.
insert into kardo_pcp.quarteio (id_quarteio, id_carcaca_pesagem, id_lote_entrada) values (601, 603, 609), (602, 604, 609)
on conflict do nothing;

-- Half carcasses into the deboning; the 5 kg of rump left over weighed back.
insert into kardo_pec.pesagem_desossa (id_pesagem_desossa, id_tabela_pcp, id_linha_producao, codigo_produto, data_pesagem, peso,
                                       id_lote_entrada) values
  (601, 603, 602, 1001, '2026-10-06 07:00:00', 520.0, null),
  (602, 604, 602, 1001, '2026-10-07 07:00:00', 260.0, null),
  (603, 604, 602, 1004, '2026-10-07 15:45:00', 5.0, 606)
on conflict do nothing;

-- Picanha frozen as rump.
insert into kardo_pcp.transformacao_produto (id_transformacao_produto, id_linha_producao, codigo_produto_origem,
                                             codigo_produto_destino, id_lote_entrada, data_fechamento) values
  (601, 602, 1003, 1004, 608, '2026-10-09 15:00:00')
on conflict do nothing;

-- The cold store and the store of inputs.
insert into kardo_mat.almoxarifado values
  (601, 1, 'Câmara de produtos acabados', 0, null), (602, 1, 'Almoxarifado de insumos', 0, null)
on conflict do nothing;
insert into kardo_mat.estoque values (601, 104), (601, 105), (601, 106), (602, 110), (602, 111) on conflict do nothing;
insert into kardo_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data_movimento, quantidade,
                                         valor) values
  (601, 602, 111, '2026-10-01 08:00:00', 50, 60.00),
  (602, 602, 110, '2026-10-01 08:00:00', 1.5, 270.00),
  (603, 601, 104, '2026-10-06 15:10:00', 45, 0),
  (604, 601, 105, '2026-10-07 15:00:00', 250, 0),
  (605, 601, 106, '2026-10-08 15:00:00', 120, 0),
  (606, 602, 111, '2026-10-08 07:00:00', -2.4, 0),
  (607, 602, 110, '2026-10-08 07:00:00', -0.12, 0),
  (608, 601, 104, '2026-11-01 07:00:00', -45, 0),
  (609, 601, 105, '2026-11-01 07:00:00', -250, 0),
  (610, 601, 106, '2026-11-01 07:00:00', -120, 0),
  (611, 602, 111, '2026-11-01 07:00:00', -47.6, 0),
  (612, 602, 110, '2026-11-01 07:00:00', -1.38, 0)
on conflict do nothing;

-- What the sausage and the joint deboning took from the store of inputs.
insert into kardo_mat.requisicao (id_requisicao, id_tabela_pcp, codigo_almoxarifado, data_requisicao) values
  (601, 605, 602, '2026-10-08 07:00:00'), (602, 603, 602, '2026-10-06 07:30:00')
on conflict do nothing;
insert into kardo_mat.item_requisicao (id_requisicao, codigo_material, quantidade)
select v.* from (values (601, 111, 2.4), (601, 110, 0.12), (602, 110, 0.06)) as v(id_requisicao, codigo_material, quantidade)
 where not exists (select 1 from kardo_mat.item_requisicao i where i.id_requisicao = v.id_requisicao
                      and i.codigo_material = v.codigo_material);

select setval('kardo_mat.sq_material', greatest((select max(codigo_material) from kardo_mat.material),
                                                (select last_value from kardo_mat.sq_material)));
select setval('kardo_ven.sq_produto', greatest((select max(codigo_produto) from kardo_ven.produto),
                                               (select last_value from kardo_ven.sq_produto)));
select setval('kardo_pcp.sq_tabela_pcp', greatest((select max(id_tabela_pcp) from kardo_pcp.tabela_pcp),
                                                  (select last_value from kardo_pcp.sq_tabela_pcp)));
select setval('kardo_pcp.sq_lote_entrada', greatest((select max(id_lote_entrada) from kardo_pcp.lote_entrada),
                                                    (select last_value from kardo_pcp.sq_lote_entrada)));
select setval('kardo_pec.sq_pesagem_desossa', greatest((select max(id_pesagem_desossa) from kardo_pec.pesagem_desossa),
                                                       (select last_value from kardo_pec.sq_pesagem_desossa)));
select setval('kardo_pec.sq_carcaca_pesagem', greatest((select max(id_carcaca_pesagem) from kardo_pec.carcaca_pesagem),
                                                       (select last_value from kardo_pec.sq_carcaca_pesagem)));
select setval('kardo_pcp.sq_quarteio', greatest((select max(id_quarteio) from kardo_pcp.quarteio),
                                                (select last_value from kardo_pcp.sq_quarteio)));
select setval('kardo_pcp.sq_transformacao_produto',
              greatest((select max(id_transformacao_produto) from kardo_pcp.transformacao_produto),
                       (select last_value from kardo_pcp.sq_transformacao_produto)));
select setval('kardo_mat.sq_movimento_estoque', greatest((select max(id_movimento_estoque) from kardo_mat.movimento_estoque),
                                                         (select last_value from kardo_mat.sq_movimento_estoque)));
select setval('kardo_mat.sq_requisicao', greatest((select max(id_requisicao) from kardo_mat.requisicao),
                                                  (select last_value from kardo_mat.sq_requisicao)));
