-- The fixed asset behind the CIAP entries of the assessments (the band saw for carcasses,
-- acquired in 04/2026 with 60,000.00 of ICMS in 48 instalments of 1,250.00), its account,
-- category and cost object; the stock of companies 1 and 2 at the end of 10/2026 by
-- warehouse, at a customer's and of a third party kept here, sold in 11/2026. None of it
-- changes the closed ICMS totals.
set client_min_messages = warning;

insert into kardo_ger.objeto_custo (codigo_objeto_custo, descricao, ativo, data_criacao) values
  (10, 'Desossa e serra de carcaças', 1, '2019-03-01 00:00:00')
on conflict do nothing;

-- The asset's account and the account of the inventory lines (the accounts of server/demo/100
-- come after this script, so these two stand on their own).
insert into kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao,
                                      codigo_conta_pai, grupo_contas, tipo_classificacao, ativa, data_criacao) values
  (1006, 1, '11304', '1.1.3.04', 'Estoque de produtos acabados', null, '01', 'A', 1, '2019-03-01 00:00:00'),
  (1031, 1, '13202', '1.3.2.02', 'Máquinas e equipamentos de abate e desossa', null, '01', 'A', 1,
   '2019-03-01 00:00:00')
on conflict do nothing;

insert into kardo_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao) values
  (2, 'Máquinas e equipamentos de abate e desossa', 1031)
on conflict do nothing;

insert into kardo_fis.bem (id_bem, codigo_empresa, codigo_bem, descricao, data_aquisicao, data_baixa, id_item_nota,
                           valor_original_ciap, id_categoria, codigo_objeto_custo, localizacao, vida_util) values
  (1, 1, 'IMB-0117', 'Serra de fita para carcaças', '2026-04-06 00:00:00', null, null, 60000.00, 2, 10,
   'Sala de desossa, linha 1', 10)
on conflict do nothing;

-- One instalment a month from 04/2026: 7/48 in 10/2026, 8/48 in 11/2026.
insert into kardo_fis.conta_corrente_ciap (id_conta_corrente_ciap, id_bem, data_referencia, numero_parcela,
                                           valor_parcela, ativo)
select p, 1, (date '2026-04-01' + (p - 1) * interval '1 month' + interval '1 month' - interval '1 day')::timestamp(0),
       p, 1250.00, 1
  from generate_series(1, 8) p
on conflict do nothing;

insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario) values
  (1, 'Carnes e derivados', 1),
  (2, 'Insumos e embalagens', 1),
  (3, 'Mercadorias para revenda', 1),
  (4, 'Uso e consumo', 0)
on conflict do nothing;
update kardo_mat.material set codigo_familia = 1 where codigo_material between 101 and 107 and codigo_familia is null;
update kardo_mat.material set codigo_familia = 2
 where codigo_material in (110, 111, 112) and codigo_familia is null;
update kardo_mat.material set codigo_familia = 3 where codigo_material in (108, 109) and codigo_familia is null;
update kardo_mat.material set codigo_familia = 4 where codigo_material = 113 and codigo_familia is null;

-- Warehouses: 3 is stock of company 1 kept at a customer's, 4 a supplier's stock kept here.
insert into kardo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao, terceiros, id_entidade_relacionada) values
  (1, 1, 'Câmara de resfriados', 0, null),
  (2, 2, 'Câmara de congelados', 0, null),
  (3, 1, 'Câmara do Supermercado Bandeirantes', 1, 17),
  (4, 1, 'Câmara de terceiros - Oeste Alimentos', 2, 28)
on conflict do nothing;

insert into kardo_mat.estoque (codigo_almoxarifado, codigo_material) values
  (1, 103), (1, 104), (1, 106), (1, 111), (2, 105), (3, 103), (4, 107)
on conflict do nothing;

-- Entries of 10/2026 with their cost, the month's exits, and the November sales that empty
-- the warehouses.
insert into kardo_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data_movimento,
                                         quantidade, valor) values
  (1, 1, 103, '2026-10-20 07:30:00', 500.000, 16000.00),
  (2, 1, 103, '2026-10-28 15:10:00', -79.500, 0),
  (3, 1, 104, '2026-10-20 07:30:00', 180.250, 9012.50),
  (4, 1, 106, '2026-10-22 09:00:00', 120.000, 2160.00),
  (5, 1, 106, '2026-10-30 11:45:00', -25.000, 0),
  (6, 1, 111, '2026-10-05 08:00:00', 250.000, 212.50),
  (7, 2, 105, '2026-10-24 10:20:00', 310.000, 11470.00),
  (8, 3, 103, '2026-10-26 16:00:00', 60.000, 1920.00),
  (9, 4, 107, '2026-10-27 14:00:00', 45.000, 1530.00),
  (10, 1, 103, '2026-11-04 08:00:00', -420.500, 0),
  (11, 1, 104, '2026-11-04 08:00:00', -180.250, 0),
  (12, 1, 106, '2026-11-06 08:00:00', -95.000, 0),
  (13, 1, 111, '2026-11-09 08:00:00', -250.000, 0),
  (14, 2, 105, '2026-11-10 08:00:00', -310.000, 0),
  (15, 3, 103, '2026-11-12 08:00:00', -60.000, 0),
  (16, 4, 107, '2026-11-13 08:00:00', -45.000, 0)
on conflict do nothing;

select setval('kardo_fis.sq_bem', greatest((select max(id_bem) from kardo_fis.bem),
                                           (select last_value from kardo_fis.sq_bem)));
select setval('kardo_fis.sq_conta_corrente_ciap',
              greatest((select max(id_conta_corrente_ciap) from kardo_fis.conta_corrente_ciap),
                       (select last_value from kardo_fis.sq_conta_corrente_ciap)));
select setval('kardo_mat.sq_movimento_estoque',
              greatest((select max(id_movimento_estoque) from kardo_mat.movimento_estoque),
                       (select last_value from kardo_mat.sq_movimento_estoque)));
