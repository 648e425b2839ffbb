-- Accounts of the demonstration items: sales revenue of the products, the
-- purchase accounts of raw material and packaging, and the asset categories.
set client_min_messages = warning;

insert into kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao,
                                      codigo_conta_pai, grupo_contas, tipo_classificacao, ativa) values
  (1020, 1, '3', '3', 'Receitas', null, '03', 'S', 1),
  (1021, 1, '31101', '3.1.1.01', 'Venda de produtos', 1020, '03', 'A', 1),
  (1022, 1, '31102', '3.1.1.02', 'Venda de mercadorias', 1020, '03', 'A', 1),
  (1030, 1, '13201', '1.3.2.01', 'Máquinas e equipamentos', null, '01', 'A', 1)
on conflict do nothing;

update kardo_mat.material set codigo_conta_contabil_venda = 1021
 where codigo_material between 102 and 107 and codigo_conta_contabil_venda is null;
update kardo_mat.material set codigo_conta_contabil_venda = 1022
 where codigo_material in (108, 109) and codigo_conta_contabil_venda is null;
update kardo_mat.material set codigo_conta_contabil_compra = 1004
 where codigo_material in (101, 111) and codigo_conta_contabil_compra is null;
update kardo_mat.material set codigo_conta_contabil_compra = 1005
 where codigo_material in (110, 112) and codigo_conta_contabil_compra is null;
update kardo_mat.categoria_nota_entrada set codigo_conta_contabil = 1003
 where sequencial_categoria_entrada = 2 and codigo_conta_contabil is null;

insert into kardo_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao) values
  (1, 'Máquinas e equipamentos industriais', 1030)
on conflict do nothing;
