-- What the fiscal book parameters of the demonstration companies point at:
-- the kinds of the order categories, the ICMS groups of the order items, a
-- small chart of accounts per company, and a few register 1400 categories and
-- technical notes of company 1.
set client_min_messages = warning;

update kardo_ven.categoria_pedido set operacao = case when sequencial_categoria_pedido = 5 then 'D' else 'V' end
 where operacao is null;

insert into kardo_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms, descricao) values
  (1, '01', 'Carnes bovinas'),
  (2, '02', 'Embutidos'),
  (3, '03', 'Devoluções')
on conflict do nothing;
select setval('kardo_ven.sq_grupo_icms', greatest(3, (select last_value from kardo_ven.sq_grupo_icms)));

insert into kardo_ven.item_grupo_icms (sequencial_item_grupo_icms, sequencial_grupo_icms, destino,
                                       sequencial_categoria_pedido, codigo_natureza_operacao,
                                       codigo_situacao_tributaria, aliquota, reducao) values
  (1, 1, 'D', 1, '5101', '000', 18, 0),
  (2, 1, 'F', 3, '6101', '000', 12, 0),
  (3, 1, 'D', 4, '5101', '020', 18, 33.3333),
  (4, 2, 'D', 1, '5102', '000', 18, 0),
  (5, 2, 'F', 3, '6102', '000', 12, 0),
  (6, 3, 'D', 5, '5202', '000', 18, 0)
on conflict do nothing;
select setval('kardo_ven.sq_item_grupo_icms', greatest(6, (select last_value from kardo_ven.sq_item_grupo_icms)));

insert into kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao,
                                      codigo_conta_pai, grupo_contas, tipo_classificacao, ativa) values
  (1001, 1, '1', '1', 'Ativo', null, '01', 'S', 1),
  (1002, 1, '113', '1.1.3', 'Estoques', 1001, '01', 'S', 1),
  (1003, 1, '11301', '1.1.3.01', 'Estoque de mercadorias', 1002, '01', 'A', 1),
  (1004, 1, '11302', '1.1.3.02', 'Estoque de matérias-primas', 1002, '01', 'A', 1),
  (1005, 1, '11303', '1.1.3.03', 'Estoque de embalagens', 1002, '01', 'A', 0),
  (1010, 1, '4', '4', 'Despesas', null, '04', 'S', 1),
  (1011, 1, '41101', '4.1.1.01', 'Energia elétrica', 1010, '04', 'D', 1),
  (1012, 1, '41102', '4.1.1.02', 'Água e esgoto', 1010, '04', 'D', 1),
  (1013, 1, '41103', '4.1.1.03', 'Telefone e internet', 1010, '04', 'D', 1),
  (1014, 1, '41104', '4.1.1.04', 'Aluguel do depósito', 1010, '04', 'D', 1),
  (3001, 3, '4', '4', 'Despesas', null, '04', 'S', 1),
  (3011, 3, '41101', '4.1.1.01', 'Energia elétrica', 3001, '04', 'D', 1),
  (3012, 3, '41102', '4.1.1.02', 'Fretes sobre vendas', 3001, '04', 'D', 1),
  (3021, 3, '11301', '1.1.3.01', 'Estoque de produtos acabados', null, '01', 'A', 1)
on conflict do nothing;

insert into kardo_fis.parametro_dipam (id_parametro_dipam, id_parametro_livro, sequencial_categoria_pedido,
                                       sequencial_categoria_entrada, codigo_ipm) values
  (1, 1, 1, null, 'SPDIPAM22'),
  (2, 1, null, 1, 'SPDIPAM11')
on conflict do nothing;
select setval('kardo_fis.sq_parametro_dipam', greatest(2, (select last_value from kardo_fis.sq_parametro_dipam)));

insert into kardo_fis.parametro_nota_tecnica (id_parametro, codigo, nome, versao, modelo_doc, data_homologacao,
                                              data_producao, id_parametro_livro, codigo_empresa)
select 1, '2023.001', 'Grupo de rastreabilidade e produtos agropecuários', 1.2, m.id_modelo_documento_efd,
       '2023-09-04', '2024-01-01', 1, 1
  from kardo_fis.modelo_documento_efd m where m.codigo = '55'
on conflict do nothing;
select setval('kardo_fis.sq_parametro_nota_tecnica',
              greatest(1, (select last_value from kardo_fis.sq_parametro_nota_tecnica)));
