-- What the closed month 10/2026 of company 1 declares besides its documents: the card sales of
-- company 2's factory shop and the bank credits of company 1's receipts (register 1601), and the
-- switches of the companies that report them, and the IPI history of an extemporaneous credit.
set client_min_messages = warning;

insert into kardo_pdv.cartao_tarifa (id_cartao_tarifa, descricao, id_entidade_operadora, tipo) values
  (1, 'Paulista Pagamentos - Crédito', 43, 'C'),
  (2, 'Paulista Pagamentos - Débito', 43, 'D')
on conflict do nothing;
select setval('kardo_pdv.sq_cartao_tarifa',
              greatest((select max(id_cartao_tarifa) from kardo_pdv.cartao_tarifa), (select last_value from kardo_pdv.sq_cartao_tarifa)));

-- Coupons of the factory shop (company 2); the cancelled one is not a card sale of the month.
insert into kardo_pdv.cupom (id_cupom, codigo_empresa, data_emissao, situacao, tipo_contingencia, sequencial_categoria_pedido, valor_total) values
  (1, 2, '2026-10-09 11:42:10', 'A', 0, 2, 318.40),
  (2, 2, '2026-10-16 17:05:33', 'A', 0, 2, 512.75),
  (3, 2, '2026-10-16 17:20:02', 'D', 1, 2, 96.20),
  (4, 2, '2026-10-30 10:18:47', 'A', 0, 2, 227.10)
on conflict do nothing;
insert into kardo_pdv.cupom_recebimento (id_cupom_recebimento, id_cupom, id_cartao_tarifa, valor, id_entidade_operadora) values
  (1, 1, 1, 318.40, 43),
  (2, 2, 2, 412.75, 43),
  (3, 2, null, 100.00, null),
  (4, 3, 1, 96.20, 43),
  (5, 4, 1, 227.10, 43)
on conflict do nothing;
select setval('kardo_pdv.sq_cupom', greatest((select max(id_cupom) from kardo_pdv.cupom), (select last_value from kardo_pdv.sq_cupom)));
select setval('kardo_pdv.sq_cupom_recebimento',
              greatest((select max(id_cupom_recebimento) from kardo_pdv.cupom_recebimento),
                       (select last_value from kardo_pdv.sq_cupom_recebimento)));

-- Company 1's account at the Avenida Paulista agency and the customers' payments credited there.
insert into kardo_fin.agencia (id_agencia, codigo_banco, codigo_agencia, nome, cnpj, cep, endereco, numero, bairro, codigo_cidade) values
  (1, '001', 1912, 'Banco do Brasil - Avenida Paulista', '00.000.000/1912-72', '01310-100', 'Avenida Paulista', '2163', 'Bela Vista', 1)
on conflict do nothing;
update kardo_fin.agencia set cep = '01310-100', endereco = 'Avenida Paulista', numero = '2163', bairro = 'Bela Vista', codigo_cidade = 1
 where id_agencia = 1 and codigo_cidade is null;
insert into kardo_fin.conta_corrente (id_conta_corrente, id_agencia, codigo_empresa, numero_conta) values
  (1, 1, 1, '41873-5')
on conflict do nothing;
insert into kardo_fin.tipo_movimento (id_tipo_movimento, descricao, tipo) values
  (1, 'Crédito', 'C'),
  (2, 'Débito', 'D')
on conflict do nothing;
insert into kardo_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico) values (1, 210)
on conflict do nothing;
insert into kardo_fin.movimento_bancario (id_movimento_bancario, id_conta_corrente, codigo_empresa, data_movimento, origem, id_tipo_movimento, codigo_historico, valor) values
  (1, 1, 1, '2026-10-13 00:00:00', 'R', 1, 210, 32028.95),
  (2, 1, 1, '2026-10-22 00:00:00', 'R', 1, 210, 26681.60),
  (3, 1, 1, '2026-10-22 00:00:00', 'R', 1, 215, 1850.00),
  (4, 1, 1, '2026-10-26 00:00:00', 'R', 2, 210, 412.30)
on conflict do nothing;
select setval('kardo_fin.sq_movimento_bancario',
              greatest((select max(id_movimento_bancario) from kardo_fin.movimento_bancario),
                       (select last_value from kardo_fin.sq_movimento_bancario)));

update kardo_fis.empresa set gerar_registro_1601 = 1 where codigo_empresa = 1 and gerar_registro_1601 is distinct from 1;

-- The IPI history of the extemporaneous credit entered in 10/2026.
insert into kardo_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, codigo_subitem, descricao_fundamentacao_legal, codigo_ajuste) values
  (6, 'Outros créditos de IPI - Crédito extemporâneo', 'C', 0, null, 'Art. 268 do RIPI (Decreto 7.212/2010)', '099')
on conflict do nothing;
