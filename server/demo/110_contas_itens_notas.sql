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

-- The accounts of the items of company 1's notes: a communication bill's is the telephone expense,
-- a transport document's the freight expense or revenue; an inbound item's other one the entry
-- category's account, else the material's purchase account, an outbound one the material's sales
-- account. Dated, so that the EFD declares them as created on that day.
insert into kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao,
                                      codigo_conta_pai, grupo_contas, tipo_classificacao, ativa, data_criacao) values
  (1015, 1, '41105', '4.1.1.05', 'Fretes sobre compras', 1010, '04', 'D', 1, '2019-03-01 00:00:00'),
  (1023, 1, '31103', '3.1.1.03', 'Receita de fretes', 1020, '04', 'A', 1, '2019-03-01 00:00:00')
on conflict do nothing;
update kardo_fis.conta_contabil set data_criacao = '2019-03-01 00:00:00'
 where codigo_conta_contabil in (1003, 1004, 1005, 1013, 1021, 1022) and data_criacao is null;

update kardo_mat.item_entrada it
   set codigo_conta_contabil = c.conta
  from (select v.id_item_nota,
               case v.registro_efd when 'D500' then 1013 when 'D100' then 1015
                 else coalesce(cat.codigo_conta_contabil, m.codigo_conta_contabil_compra) end as conta
          from kardo_fis.v_nota_entrada_icms v
          left join kardo_mat.categoria_nota_entrada cat on cat.sequencial_categoria_entrada = v.categoria
          left join kardo_mat.material m on m.codigo_material = v.codigo_material
         where v.codigo_empresa = 1) c
 where c.id_item_nota = it.id_item_nota and it.codigo_conta_contabil is null;

-- Product and service items of the outbound notes alike.
with c as (
  select v.id_item_nota,
         case v.registro_efd when 'D100' then 1023 else m.codigo_conta_contabil_venda end as conta
    from kardo_fis.v_nota_saida_icms v
    left join kardo_mat.material m on m.codigo_material = v.codigo_material
   where v.codigo_empresa = 1),
produtos as (
  update kardo_ven.item_saida_produto it
     set codigo_conta_contabil = c.conta
    from c
   where c.id_item_nota = it.id_item_nota and it.codigo_conta_contabil is null)
update kardo_mat.item_nota_servico it
   set codigo_conta_contabil = c.conta
  from c
 where c.id_item_nota = it.id_item_nota and it.codigo_conta_contabil is null;
