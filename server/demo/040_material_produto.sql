-- Items of the demonstration invoices: units, NCM and CFOP codes, materials, products and the
-- categories of the notes.
set client_min_messages = warning;

insert into kardo_mat.unidade_medida (codigo_unidade_medida, descricao) values
  ('KG', 'Quilograma'),
  ('UN', 'Unidade'),
  ('CX', 'Caixa'),
  ('PCT', 'Pacote'),
  ('SC', 'Saco'),
  ('MIL', 'Milheiro'),
  ('PAR', 'Par'),
  ('CAB', 'Cabeça')
on conflict do nothing;

insert into kardo_mat.ncm (codigo_ncm, descricao, aliquota_ipi) values
  ('0102.29.90', 'Outros bovinos vivos', 0),
  ('0201.10.00', 'Carcaças e meias-carcaças de bovino, frescas ou refrigeradas', null),
  ('0201.30.00', 'Carnes de bovino desossadas, frescas ou refrigeradas', null),
  ('0202.30.00', 'Carnes de bovino desossadas, congeladas', null),
  ('0210.11.00', 'Pernas, pás e seus pedaços, não desossados, de suíno, salgados ou defumados', null),
  ('1601.00.00', 'Enchidos e produtos semelhantes, de carne, de miudezas ou de sangue', 0),
  ('2103.90.21', 'Condimentos e temperos compostos', 0),
  ('2501.00.19', 'Sal a granel, sem agregados - outros', 0),
  ('3901.10.10', 'Polietileno linear de densidade inferior a 0,94, em formas primárias', '3.25'),
  ('3923.21.90', 'Sacos e bolsas de polímeros de etileno - outros', '9.75'),
  ('4402.90.00', 'Carvão vegetal - outros', 0),
  ('6401.92.00', 'Calçados impermeáveis cobrindo o tornozelo, de borracha ou plástico', 0)
on conflict do nothing;

insert into kardo_mat.natureza_operacao (cfop, nome) values
  ('1101', 'Compra para industrialização'),
  ('1102', 'Compra para comercialização'),
  ('1201', 'Devolução de venda de produção do estabelecimento'),
  ('1202', 'Devolução de venda de mercadoria adquirida ou recebida de terceiros'),
  ('1403', 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária'),
  ('2101', 'Compra para industrialização'),
  ('2102', 'Compra para comercialização'),
  ('2352', 'Aquisição de serviço de transporte por estabelecimento industrial'),
  ('2556', 'Compra de material para uso ou consumo'),
  ('5101', 'Venda de produção do estabelecimento'),
  ('5102', 'Venda de mercadoria adquirida ou recebida de terceiros'),
  ('5202', 'Devolução de compra para comercialização'),
  ('5405', 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído'),
  ('6101', 'Venda de produção do estabelecimento'),
  ('6102', 'Venda de mercadoria adquirida ou recebida de terceiros'),
  ('6108', 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte'),
  ('6353', 'Prestação de serviço de transporte a estabelecimento comercial')
on conflict do nothing;

insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_ncm, id_tipo_item_efd, codigo_genero, aliquota_icms_interna, data_cadastro) values
  (101, 'Bovino vivo para abate', 'M', 'KG', '0102.29.90', 2, '01', 17, '2021-06-12 00:00:00'),
  (102, 'Meia carcaça bovina resfriada', 'P', 'KG', '0201.10.00', 5, '02', 18, '2021-06-23 00:00:00'),
  (103, 'Contrafilé bovino resfriado', 'P', 'KG', '0201.30.00', 5, '02', 18, '2021-07-04 00:00:00'),
  (104, 'Picanha bovina resfriada', 'P', 'KG', '0201.30.00', 5, '02', 18, '2021-07-15 00:00:00'),
  (105, 'Alcatra bovina congelada', 'P', 'KG', '0202.30.00', 5, '02', 18, '2021-07-26 00:00:00'),
  (106, 'Linguiça toscana', 'P', 'KG', '1601.00.00', 5, '16', 18, '2021-08-06 00:00:00'),
  (107, 'Presunto cru curado', 'P', 'KG', '0210.11.00', 5, '02', 18, '2021-08-17 00:00:00'),
  (108, 'Tempero para churrasco 1 kg', 'P', 'UN', '2103.90.21', 1, '21', 18, '2021-08-28 00:00:00'),
  (109, 'Carvão vegetal 5 kg', 'P', 'SC', '4402.90.00', 1, '44', 18, '2021-09-08 00:00:00'),
  (110, 'Saco plástico para vácuo 30x40 cm', 'P', 'MIL', '3923.21.90', 5, '39', 17, '2021-09-19 00:00:00'),
  (111, 'Sal grosso', 'M', 'KG', '2501.00.19', 2, '25', 18, '2021-09-30 00:00:00'),
  (112, 'Polietileno linear de baixa densidade', 'M', 'KG', '3901.10.10', 2, '39', 17, '2021-10-11 00:00:00'),
  (113, 'Bota de PVC branca cano médio', 'M', 'PAR', '6401.92.00', 8, '64', 18, '2021-10-22 00:00:00'),
  (114, 'Serviço de transporte rodoviário de cargas', 'S', 'UN', null, 10, null, null, '2021-11-02 00:00:00')
on conflict do nothing;

insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, descricao_faturamento, principal, codigo_barras, codigo_unidade_medida, codigo_ncm, peso_liquido, data_cadastro) values
  (1001, 102, 'Meia carcaça bovina resfriada', 'MEIA CARCAÇA BOVINA RESFRIADA', 1, '7898412001004', 'KG', '0201.10.00', 1, '2021-06-23 00:00:00'),
  (1002, 103, 'Contrafilé bovino resfriado', 'CONTRAFILÉ BOVINO RESFRIADO', 1, '7898412001011', 'KG', '0201.30.00', 1, '2021-07-04 00:00:00'),
  (1003, 104, 'Picanha bovina resfriada', 'PICANHA BOVINA RESFRIADA', 1, '7898412001028', 'KG', '0201.30.00', 1, '2021-07-15 00:00:00'),
  (1004, 105, 'Alcatra bovina congelada', 'ALCATRA BOVINA CONGELADA', 1, '7898412001035', 'KG', '0202.30.00', 1, '2021-07-26 00:00:00'),
  (1005, 106, 'Linguiça toscana', 'LINGUIÇA TOSCANA', 1, '7898412001042', 'KG', '1601.00.00', 1, '2021-08-06 00:00:00'),
  (1006, 107, 'Presunto cru curado', 'PRESUNTO CRU CURADO', 1, '7898412001059', 'KG', '0210.11.00', 1, '2021-08-17 00:00:00'),
  (1007, 108, 'Tempero para churrasco 1 kg', 'TEMPERO PARA CHURRASCO 1 KG', 1, '7898412001066', 'UN', '2103.90.21', 1, '2021-08-28 00:00:00'),
  (1008, 109, 'Carvão vegetal 5 kg', 'CARVÃO VEGETAL 5 KG', 1, '7898412001073', 'SC', '4402.90.00', 5, '2021-09-08 00:00:00'),
  (1009, 110, 'Saco plástico para vácuo 30x40 cm', 'SACO PLÁSTICO PARA VÁCUO 30X40 CM', 1, '7898033001018', 'MIL', '3923.21.90', 18, '2021-09-19 00:00:00')
on conflict do nothing;

insert into kardo_mat.conversao_unidade (codigo_material, codigo_unidade_medida, fator_conversao) values
  (106, 'CX', 5),
  (108, 'CX', 12),
  (110, 'UN', 0.001)
on conflict do nothing;

insert into kardo_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, codigo_ajuste_dif_aliquota) values
  (1, 'Compra de matéria-prima', null),
  (2, 'Compra de mercadoria para revenda', null),
  (3, 'Compra de embalagens', null),
  (4, 'Devolução de venda', null),
  (5, 'Frete sobre compras', null),
  (6, 'Material de uso e consumo - MS', 'MS70000001'),
  (7, 'Material de uso e consumo', null)
on conflict do nothing;

insert into kardo_ven.categoria_pedido (sequencial_categoria_pedido, descricao) values
  (1, 'Venda atacado'),
  (2, 'Venda varejo'),
  (3, 'Venda interestadual'),
  (4, 'Venda a consumidor final'),
  (5, 'Devolução de compra'),
  (6, 'Prestação de serviço de transporte')
on conflict do nothing;

select setval('kardo_mat.sq_material',
              greatest((select max(codigo_material) from kardo_mat.material),
                       (select last_value from kardo_mat.sq_material)));

select setval('kardo_ven.sq_produto',
              greatest((select max(codigo_produto) from kardo_ven.produto),
                       (select last_value from kardo_ven.sq_produto)));
