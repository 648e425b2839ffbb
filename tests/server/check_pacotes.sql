-- The invoice views and the tax packages of the assessment run. A small
-- world of two companies of one CNPJ in GO (9301, 9302) with invoices of
-- 03/2025 and 04/2025, plus the demonstration data. The expected figures are
-- worked out by hand in the comments. Everything is rolled back.
\set QUIET on
\set ON_ERROR_STOP on
\o /dev/null
begin;

-- ---------------------------------------------------------------- fixture
insert into kardo_mat.natureza_operacao (cfop, nome) values
  ('2202', 'Devolução de venda de mercadoria adquirida ou recebida de terceiros'),
  ('2410', 'Devolução de venda em operação com mercadoria sujeita ao regime de substituição tributária'),
  ('6401', 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária')
on conflict do nothing;

insert into kardo_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf) values
  (9301, 'Pacotes Goiás Ltda', 'J', '12345678000195', '101234567', 'GO'),
  (9302, 'Pacotes Goiás Ltda - Filial Comercial', 'J', '12345678000195', '101234567', 'GO'),
  (9303, 'Pacotes Inconsistentes Ltda', 'J', '98765432000198', '107654321', 'GO');

insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_pessoa, cpf_cnpj, rg_inscricao, uf) values
  (93001, 93001, 'Consumidora do Rio', 'F', '52998224725', null, 'RJ'),
  (93002, 93002, 'Atacado Mineiro Ltda', 'J', '11444777000161', '0623079040081', 'MG'),
  (93003, 93003, 'Consumidor Mineiro', 'F', '11144477735', null, 'MG'),
  (93004, 93004, 'Cliente Goiano Ltda', 'J', '04252011000110', '103456789', 'GO'),
  (93005, 93005, 'Consumidor do Amazonas', 'F', '39053344705', null, 'AM'),
  (93006, 93006, 'Fornecedor Goiano Ltda', 'J', '60701190000104', '104567890', 'GO');

insert into kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
  (9311, 'FEEF do fixture', 'D', 0, 1, 1),
  (9312, 'FUNDEINFRA do fixture', 'T', 0, 0, 1);

insert into kardo_fis.parametro_livros (codigo_empresa, calcula_feef, percentual_feef, competencia_inicio_feef,
                                        id_historico_icms, codigo_ajuste_feef, id_historico_fundersul,
                                        codigo_ajuste_fundersul) values
  (9301, 1, 10, '2025-01-01', 9311, 'GO000001', 9, 'GO000002');
insert into kardo_ven.parametros (codigo_empresa, gerar_contribuicao_fundeinfra, recolhimento_fundeinfra,
                                  dia_vencimento_fundeinfra) values
  (9301, 1, 'A', 20);
-- order category 1 of the demo pays FUNDEINFRA at 0.5 % in GO
insert into kardo_ven.categoria_ajustes_efd (sequencial_categoria_pedido, uf, finalidade, id_historico_icms,
                                             codigo_ajuste, aliquota) values
  (1, 'GO', 'FI', 9312, 'GO000010', 0.5);
insert into kardo_fis.aliquota_credito_presumido (codigo_ajuste, data_inicio, aliquota) values
  ('GO020001', '2024-01-01', 3),
  ('GO020001', '2025-04-01', 5);

-- An outbound note (model 55, with a key unless said otherwise) and its items.
create function pg_temp.saida(p_nota integer, p_empresa integer, p_entidade integer, p_emissao timestamp,
                              p_categoria integer default null, p_consumidor smallint default 0,
                              p_cod_sit text default '00', p_origem text default 'NS',
                              p_forma text default 'Normal', p_com_chave boolean default true)
  returns void language sql as $$
  insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe,
                                     cod_sit, forma_emissao)
  values (p_nota, 'S', 25, case when p_com_chave then lpad(p_nota::text, 44, '9') end,
          case when p_cod_sit in ('02', '03') then 'C' when p_cod_sit = '04' then 'G' else 'A' end, p_cod_sit, p_forma);
  insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida,
                                    serie, especie, origem, sequencial_categoria_pedido, consumidor_final,
                                    data_emissao, data_saida_entrada)
  values (p_nota, p_nota, p_empresa, p_entidade, p_nota, '1', 'NFE', p_origem, p_categoria, p_consumidor,
          p_emissao, p_emissao);
$$;

create function pg_temp.item_saida(p_nota integer, p_id integer, p_cfop text, p_base numeric, p_aliquota numeric,
                                   p_reducao numeric default 0, p_st numeric default 0,
                                   p_base_uf_destino numeric default 0, p_aliquota_interestadual numeric default 0,
                                   p_fundersul numeric default 0, p_credito_presumido numeric default 0,
                                   p_base_credito_presumido numeric default 0, p_cod_presumido text default null,
                                   p_hist_presumido integer default null, p_cst text default '000')
  returns void language sql as $$
  insert into kardo_nfe.item_nota (id_item_nota, tipo_item) values (p_id, 'P');
  insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, numero_item, codigo_produto,
                                            codigo_unidade_medida, quantidade, valor_unitario, valor_total,
                                            valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms,
                                            reducao_base_icms, valor_icms, base_calculo_icms_st, valor_icms_st,
                                            base_calculo_icms_uf_destino, aliquota_interestadual, valor_fundersul,
                                            valor_credito_presumido, base_credito_presumido,
                                            cod_ajuste_presumido_apuracao, id_historico_cred_presumido)
  values (p_id, p_nota, (select count(*) + 1 from kardo_ven.item_saida_produto where sequencial_nota_saida = p_nota),
          1002, 'KG', 1, p_base + p_reducao, p_base + p_reducao, p_base + p_reducao + p_st, p_cfop, p_cst, p_base,
          p_aliquota, p_reducao, round(p_base * p_aliquota / 100, 2), case when p_st > 0 then p_base * 1.5 else 0 end,
          p_st, p_base_uf_destino, p_aliquota_interestadual, p_fundersul, p_credito_presumido,
          p_base_credito_presumido, p_cod_presumido, p_hist_presumido);
$$;

create function pg_temp.entrada(p_nota integer, p_empresa integer, p_entidade integer, p_emissao timestamp,
                                p_entrada timestamp, p_origem text default 'NE', p_emitente smallint default 1)
  returns void language sql as $$
  insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso)
  values (p_nota, 'E', 25, lpad(p_nota::text, 44, '8'));
  insert into kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade,
                                      nota_entrada, serie, especie, emitente, origem, data_emissao,
                                      data_saida_entrada)
  values (p_nota, p_nota, p_empresa, p_entidade, p_nota, '1', 'NFE', p_emitente, p_origem, p_emissao, p_entrada);
$$;

create function pg_temp.item_entrada(p_nota integer, p_id integer, p_cfop text, p_base numeric, p_aliquota numeric,
                                     p_st numeric default 0, p_cod_presumido text default null,
                                     p_hist_presumido integer default null)
  returns void language sql as $$
  insert into kardo_nfe.item_nota (id_item_nota, tipo_item) values (p_id, 'E');
  insert into kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, numero_item, codigo_material,
                                      codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_contabil,
                                      cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms,
                                      base_calculo_icms_st, valor_icms_st, cod_ajuste_presumido_apuracao,
                                      id_historico_cred_presumido)
  values (p_id, p_nota, (select count(*) + 1 from kardo_mat.item_entrada where sequencial_nota_entrada = p_nota),
          102, 'KG', 1, p_base, p_base, p_base + p_st, p_cfop, '000', p_base, p_aliquota,
          round(p_base * p_aliquota / 100, 2), case when p_st > 0 then p_base * 1.5 else 0 end, p_st,
          p_cod_presumido, p_hist_presumido);
$$;

-- The headers of the fixture's notes carry the sums of their items.
create function pg_temp.fecha_notas() returns void language sql as $$
  update kardo_mat.nota_saida n
     set valor_produtos = s.total, base_calculo_icms = s.base, valor_icms = s.icms, valor_icms_st = s.st,
         valor_total = s.total + s.st
    from (select sequencial_nota_saida, sum(valor_total) total, sum(base_calculo_icms) base, sum(valor_icms) icms,
                 sum(valor_icms_st) st
            from kardo_ven.item_saida_produto group by sequencial_nota_saida) s
   where s.sequencial_nota_saida = n.sequencial_nota_saida and n.sequencial_nota_saida >= 93000;
  update kardo_mat.nota_entrada n
     set valor_produtos = s.total, base_calculo_icms = s.base, valor_icms = s.icms, valor_icms_st = s.st,
         valor_total = s.total + s.st
    from (select sequencial_nota_entrada, sum(valor_total) total, sum(base_calculo_icms) base, sum(valor_icms) icms,
                 sum(valor_icms_st) st
            from kardo_mat.item_entrada group by sequencial_nota_entrada) s
   where s.sequencial_nota_entrada = n.sequencial_nota_entrada and n.sequencial_nota_entrada >= 93000;
$$;

-- 03/2025. A is 9301, B is 9302 (same CNPJ), consumers of RJ (93001) and MG (93003), a contributor
-- of MG (93002), a customer (93004) and a supplier (93006) of GO.
select pg_temp.saida(93101, 9301, 93001, '2025-03-10 10:00', 1, 1::smallint);
select pg_temp.item_saida(93101, 9310101, '6108', 1000.00, 12, p_base_uf_destino => 1000.00, p_aliquota_interestadual => 12);
-- issued on the period's last day in the evening
select pg_temp.saida(93102, 9302, 93001, '2025-03-31 18:30', 1, 1::smallint);
select pg_temp.item_saida(93102, 9310201, '6108', 250.00, 12);
select pg_temp.saida(93103, 9301, 93002, '2025-03-12 09:00', 2, 1::smallint);
select pg_temp.item_saida(93103, 9310301, '6401', 500.00, 12, p_st => 180.00);
select pg_temp.saida(93104, 9302, 93002, '2025-03-20 09:00');
select pg_temp.item_saida(93104, 9310401, '6401', 100.00, 12, p_st => 20.00);
select pg_temp.saida(93105, 9301, 93003, '2025-03-15 11:00', 1, 1::smallint);
select pg_temp.item_saida(93105, 9310501, '6108', 333.33, 12, p_base_uf_destino => 333.33, p_aliquota_interestadual => 12);
select pg_temp.saida(93106, 9301, 93001, '2025-03-18 11:00', 1, 1::smallint, '02');
select pg_temp.item_saida(93106, 9310601, '6108', 5000.00, 12, p_st => 70.00, p_fundersul => 50.00);
select pg_temp.saida(93107, 9301, 93004, '2025-03-05 08:00', 1);
select pg_temp.item_saida(93107, 9310701, '5101', 10000.00, 19, p_reducao => 1000.00, p_st => 50.00, p_fundersul => 12.34);
select pg_temp.saida(93108, 9302, 93004, '2025-03-06 08:00');
select pg_temp.item_saida(93108, 9310801, '5101', 2000.00, 19, p_fundersul => 7.66, p_credito_presumido => 30.00,
                          p_base_credito_presumido => 500.00, p_cod_presumido => 'GO020001', p_hist_presumido => 5);
select pg_temp.saida(93109, 9301, 93006, '2025-03-07 08:00', p_origem => 'DE');
select pg_temp.item_saida(93109, 9310901, '5202', 300.00, 19, p_st => 99.00);
select pg_temp.saida(93110, 9301, 93002, '2025-03-25 08:00', 1, p_cod_sit => '04');
select pg_temp.item_saida(93110, 9311001, '6401', 700.00, 12, p_st => 70.00);
select pg_temp.entrada(93201, 9301, 93001, '2025-03-22 10:00', '2025-03-22 10:00', 'DS', 0::smallint);
select pg_temp.item_entrada(93201, 9320101, '2202', 100.00, 12);
select pg_temp.entrada(93202, 9301, 93002, '2025-03-21 10:00', '2025-03-23 10:00', 'DS');
select pg_temp.item_entrada(93202, 9320201, '2410', 200.00, 12, p_st => 30.00);
select pg_temp.entrada(93203, 9301, 93006, '2025-03-08 10:00', '2025-03-09 10:00');
select pg_temp.item_entrada(93203, 9320301, '1101', 2000.00, 19, p_cod_presumido => 'GO020001', p_hist_presumido => 5);
select pg_temp.item_entrada(93203, 9320302, '1101', 400.00, 19, p_cod_presumido => 'GO029999', p_hist_presumido => 5);
-- entered in April: another period
select pg_temp.entrada(93204, 9301, 93006, '2025-03-28 10:00', '2025-04-02 10:00');
select pg_temp.item_entrada(93204, 9320401, '1101', 9000.00, 19, p_cod_presumido => 'GO020001', p_hist_presumido => 5);
-- 04/2025: two sales of A with base reductions, before and inside the partial period 16-30/04
select pg_temp.saida(93111, 9301, 93004, '2025-04-10 08:00');
select pg_temp.item_saida(93111, 9311101, '5101', 1000.00, 19, p_reducao => 500.00);
select pg_temp.saida(93112, 9301, 93004, '2025-04-20 08:00');
select pg_temp.item_saida(93112, 9311201, '5101', 1000.00, 19, p_reducao => 200.00);
select pg_temp.fecha_notas();

-- assessments: 02/2025 closed, with the balances it carries; 03/2025 open; 04/2025 with its partial
insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                                     usuario_fechamento, data_fechamento) values
  (9300900, 9301, 'P', '2025-02-01', '2025-02-28', 'MCOSTA', '2025-03-12 10:00'),
  (9301000, 9301, 'P', '2025-03-01', '2025-03-31', null, null),
  (9302000, 9301, 'P', '2025-04-01', '2025-04-30', null, null),
  (9302100, 9301, 'P', '2025-04-16', '2025-04-30', null, null);
-- outbound presumed credit booked in other credits (the new row's default)
update kardo_fis.apuracao_icms set saida_credito_registro_e110 = 1 where codigo_empresa = 9301;
insert into kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial,
                                                    id_apuracao_icms_principal) values
  (9302100, 9302100, 9302000);
insert into kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, saldo_credor_transportar) values
  (9300901, 9300900, 'MG', 5.00);
insert into kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, saldo_credor_transportar) values
  (9300901, 9300900, 'RJ', 'D', 15.00);
-- entries typed by the user in 03/2025
insert into kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem,
                                          automatico, codigo_ajuste) values
  (9301001, 9301000, 1, 1.00, 'M', 0, 'GO009999'),
  (9301002, 9301000, 9311, 2.00, null, null, 'GO009998');

-- Runs every step of the run on 03/2025 in the window's order.
create function pg_temp.apura_marco() returns void language sql as $$
  select pkg_apuracao_icms.apurar_feef(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);
  select pkg_apuracao_icms.apurar_fundersul(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);
  select pkg_apuracao_icms.apurar_fundeinfra(9301, '2025-03-01', '2025-03-31', 9301000, 0, null);
  select pkg_apuracao_icms_st.apurar_icms_st(9301000);
  select pkg_apuracao_difal.apurar_difal(9301000);
  select pkg_apuracao_icms.apurar_credito_presumido(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);
$$;

-- The automatic entries of an assessment: "origin kind history code value;..." in a fixed order
create function pg_temp.automaticos(p_id integer) returns text language sql as $$
  select string_agg(concat_ws(' ', i.origem, i.tipo_ajuste, i.id_historico_icms, i.codigo_ajuste, i.valor,
                              case when i.id_apuracao_icms_item_parcial is not null then 'copia' end),
                    ';' order by i.origem, i.tipo_ajuste, i.id_apuracao_icms_item_parcial nulls first, i.valor)
    from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = p_id and i.automatico = 1
$$;

-- ---------------------------------------------------------------- views
do $$
declare
  v_a numeric;
  v_b numeric;
begin
  -- every item of the invoice tables is one row of a view, none lost by a join, none repeated
  assert (select count(*) from kardo_fis.v_nota_saida_icms)
       = (select count(*) from kardo_ven.item_saida_produto) + (select count(*) from kardo_mat.item_nota_servico),
         'one outbound row per product and service item';
  assert (select count(*) from kardo_fis.v_nota_entrada_icms) = (select count(*) from kardo_mat.item_entrada),
         'one inbound row per item';
  assert (select count(distinct id_item_nota) from kardo_fis.v_nota_saida_icms)
       = (select count(*) from kardo_fis.v_nota_saida_icms), 'outbound item ids unique';
  -- dates are whole days: a note issued at 18:30 on the last day belongs to the period
  assert (select data_emissao from kardo_fis.v_nota_saida_icms where id_item_nota = 9310201) = '2025-03-31',
         'issue date as a day';
  assert (select count(*) from kardo_fis.v_nota_saida_icms
           where codigo_empresa = 9302 and data_emissao between '2025-03-01' and '2025-03-31') = 3,
         'between takes the last day';
  assert (select data_saida_entrada from kardo_fis.v_nota_entrada_icms where id_item_nota = 9320201) = '2025-03-23',
         'entry date as a day';
  -- the demo's own figures: company 1, 09/2026, debits 73,740.57, credits 75,110.78 and IPI credit 1,662.38;
  -- with company 2 (same CNPJ) the first assessment's 74,050.31 and 75,496.34
  select sum(valor_icms) into v_a from kardo_fis.v_nota_saida_icms
   where codigo_empresa = 1 and data_emissao between '2026-09-01' and '2026-09-30'
     and cod_sit not in ('02', '03', '04', '05');
  assert v_a = 73740.57, 'demo debits 09/2026: ' || v_a;
  select sum(valor_icms), sum(vlr_ipi_item) into v_a, v_b from kardo_fis.v_nota_entrada_icms
   where codigo_empresa = 1 and data_saida_entrada between '2026-09-01' and '2026-09-30'
     and cod_sit not in ('02', '03', '04', '05');
  assert v_a = 75110.78 and v_b = 1662.38, format('demo credits 09/2026: %s, IPI %s', v_a, v_b);
  assert (select sum(valor_icms) from kardo_fis.v_nota_saida_icms
           where codigo_empresa in (select codigo_empresa from pkg_apuracao_icms.empresas_consolidadas(1, 1))
             and data_emissao between '2026-09-01' and '2026-09-30'
             and cod_sit not in ('02', '03', '04', '05')) = 74050.31, 'demo debits 09/2026 of the CNPJ';
  assert (select sum(valor_icms) from kardo_fis.v_nota_entrada_icms
           where codigo_empresa in (select codigo_empresa from pkg_apuracao_icms.empresas_consolidadas(1, 1))
             and data_saida_entrada between '2026-09-01' and '2026-09-30'
             and cod_sit not in ('02', '03', '04', '05')) = 75496.34, 'demo credits 09/2026 of the CNPJ';
  -- the classification columns
  assert (select string_agg(format('%s:%s', m, kardo_fis.registro_efd_modelo(m)), ' ' order by m)
            from unnest(array['01', '04', '06', '21', '2D', '55', '57', '59', '63', '65', '67', '99']) m)
       = '01:C100 04:C100 06:C500 21:D500 2D:C400 55:C100 57:D100 59:C800 63:D100 65:C100 67:D100 99:',
         'EFD register of the models';
  assert (select geraregistroitem from kardo_fis.v_nota_saida_icms where id_item_nota = 9310101) = 0
     and (select geraregistroitem from kardo_fis.v_nota_entrada_icms where id_item_nota = 9320201) = 1
     and (select geraregistroitem from kardo_fis.v_nota_entrada_icms where id_item_nota = 9320101) = 0,
         'item registers: not for own electronic documents (outbound, or inbound of own issue)';
  assert (select format('%s %s %s %s %s', emitente, uf, uf_empresa, situacao, tipo_documento)
            from kardo_fis.v_nota_entrada_icms where id_item_nota = 9320201) = '1 MG GO A 0', 'inbound columns';
  assert (select format('%s %s %s %s', cod_sit, situacao_nfe, descricao_consumidor_final, produto)
            from kardo_fis.v_nota_saida_icms where id_item_nota = 9310601) = '02 C Sim 1002', 'outbound columns';
  assert (select count(*) from kardo_fis.v_nota_saida_icms where produto like 'M%' and tipo_item = 'S')
       = (select count(*) from kardo_mat.item_nota_servico), 'service items carry M and the material';
end $$;

-- ---------------------------------------------------------------- the run of 03/2025
-- stale rows from an earlier run: PR without anything goes, SC with a revenue code stays with 0
insert into kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, codigo_receita_efd) values
  (9301091, 9301000, 'PR', 40.00, null),
  (9301092, 9301000, 'SC', 40.00, '100099');
insert into kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal) values
  (9301091, 9301000, 'PR', 'D', 40.00);
select pg_temp.apura_marco();

do $$
begin
  -- FEEF: 10 % of the benefit of the CNPJ's outbound items: A's reduction 1,000.00 x 19 % = 190.00
  -- plus B's presumed credit 30.00 = 220.00 -> 22.00
  -- FUNDERSUL: 12.34 (A) + 7.66 (B) = 20.00; the cancelled note's 50.00 left out
  -- FUNDEINFRA (A alone, category 1 at 0.5 %): 1,000.00 + 333.33 + 11,050.00 = 12,383.33 -> 61.92; the
  -- cancelled and the denied notes and B's note left out; due 20/04/2025
  -- presumed credit (code GO020001 at 3 %): A's purchase 2,000.00 -> 60.00 and B's sale on its presumed
  -- base 500.00 -> 15.00 = 75.00; GO029999 has no rate; the note entered in April is April's
  assert pg_temp.automaticos(9301000) = 'F FE 9311 GO000001 22.00;I FI 9312 GO000010 61.92;M CP 5 GO020001 75.00;U FU 9 GO000002 20.00',
         'automatic entries of 03/2025: ' || pg_temp.automaticos(9301000);
  assert (select data_vencimento from kardo_fis.apuracao_icms_item
           where id_apuracao_icms = 9301000 and origem = 'I') = '2025-04-20', 'FUNDEINFRA due date';
  assert (select count(*) from kardo_fis.apuracao_icms_item where id_apuracao_icms_item in (9301001, 9301002)) = 2,
         'the typed entries stay';
end $$;

-- with "Gera ajuste automático em Outros Créditos" off, B's sale books no presumed credit: 60.00 alone
update kardo_fis.apuracao_icms set saida_credito_registro_e110 = 0 where id_apuracao_icms = 9301000;
select pkg_apuracao_icms.apurar_credito_presumido(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);
do $$
begin
  assert (select string_agg(valor::text, ';') from kardo_fis.apuracao_icms_item
           where id_apuracao_icms = 9301000 and tipo_ajuste = 'CP') = '60.00',
         'presumed credit without the outbound switch';
end $$;
update kardo_fis.apuracao_icms set saida_credito_registro_e110 = 1 where id_apuracao_icms = 9301000;
select pkg_apuracao_icms.apurar_credito_presumido(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);

-- ST: MG retained 180.00 (A) + 20.00 (B) = 200.00; the return of purchase (99.00) and the denied
-- note (70.00) left out; MG's return of sale 30.00; MG's credit of 02/2025 5.00
-- -> R = 200.00 - (30.00 + 5.00) = 165.00; GO 50.00; SC kept with 0, PR removed
create function pg_temp.st() returns text language sql as $$
  select string_agg(format('%s %s %s %s %s | %s %s %s %s', uf, valor_saida, valor_entrada, valor_devolucao_icms_st,
                           saldo_credor_periodo_anterior, total_debito, total_credito, imposto_recolher,
                           saldo_credor_transportar), '; ' order by uf)
    from kardo_fis.apuracao_icms_st where id_apuracao_icms = 9301000
$$;
-- DIFAL (EC 87/2015): RJ 1,000.00 x (20 - 12) % = 80.00 and B's 250.00 on its ICMS base and rate x 8 % = 20.00;
-- RJ FCP 2 %: 20.00 + 5.00; MG 333.33 x (18 - 12) % = 20.00 (FCP 0: no FCP row); the MG contributor
-- and the cancelled note left out; the RJ return 100.00 credits 8.00 DIFAL and 2.00 FCP; RJ's DIFAL
-- credit of 02/2025 15.00 -> RJ D 100.00 - 8.00 - 15.00 = 77.00, RJ F 25.00 - 2.00 = 23.00
create function pg_temp.difal() returns text language sql as $$
  select string_agg(format('%s%s %s %s %s %s %s | %s %s %s %s', uf, origem, valor_saida_difal, valor_saida_fcp,
                           valor_entrada_difal, valor_entrada_fcp, saldo_credor_periodo_anterior, saldo_devedor,
                           deducao, imposto_recolher, saldo_credor_transportar), '; ' order by uf, origem)
    from kardo_fis.apuracao_difal where id_apuracao_icms = 9301000
$$;
do $$
begin
  assert pg_temp.st() = 'GO 50.00 0.00 0.00 0.00 | 50.00 0.00 50.00 0.00; MG 200.00 0.00 30.00 5.00 | 200.00 35.00 165.00 0.00; SC 0.00 0.00 0.00 0.00 | 0.00 0.00 0.00 0.00',
         'ST rows: ' || pg_temp.st();
  assert pg_temp.difal() = 'MGD 20.00 0.00 0.00 0.00 0.00 | 20.00 0.00 20.00 0.00; RJD 100.00 0.00 8.00 0.00 15.00 | 77.00 0.00 77.00 0.00; RJF 0.00 25.00 0.00 2.00 0.00 | 23.00 0.00 23.00 0.00',
         'DIFAL rows: ' || pg_temp.difal();
end $$;

-- The user types payment fields, a due date, ST and DIFAL entries; an invoice changes; the run again.
update kardo_fis.apuracao_icms_st set codigo_receita_efd = '100013', data_vencimento_recolher = '2025-04-09'
 where id_apuracao_icms = 9301000 and uf = 'MG';
update kardo_fis.apuracao_difal set codigo_receita_efd = '100102', id_tabela_obrigacao_icms = 3
 where id_apuracao_icms = 9301000 and uf = 'RJ' and origem = 'F';
update kardo_fis.apuracao_icms_item set data_vencimento = '2025-04-10' where id_apuracao_icms = 9301000 and origem = 'U';
insert into kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
                                             id_historico_icms, valor, codigo_ajuste)
select 9301001, id_apuracao_icms_st, 9301000, 1, 10.00, 'GO900001'
  from kardo_fis.apuracao_icms_st where id_apuracao_icms = 9301000 and uf = 'GO';
insert into kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor, codigo_ajuste)
select 9301001, id_apuracao_difal, 8, 100.00, 'GO800001'
  from kardo_fis.apuracao_difal where id_apuracao_icms = 9301000 and uf = 'RJ' and origem = 'D';
create temporary table chaves_antes as
  select 'st' as t, uf, id_apuracao_icms_st as id from kardo_fis.apuracao_icms_st where id_apuracao_icms = 9301000
  union all select 'difal', uf || origem, id_apuracao_difal from kardo_fis.apuracao_difal where id_apuracao_icms = 9301000
  union all select 'item', origem, id_apuracao_icms_item from kardo_fis.apuracao_icms_item
   where id_apuracao_icms = 9301000 and origem = 'U';
update kardo_ven.item_saida_produto set valor_fundersul = 22.34 where id_item_nota = 9310701;
select pg_temp.apura_marco();
select pg_temp.apura_marco();

do $$
begin
  -- FUNDERSUL 22.34 + 7.66 = 30.00, same entry, the typed due date kept; the rest as before
  assert pg_temp.automaticos(9301000) = 'F FE 9311 GO000001 22.00;I FI 9312 GO000010 61.92;M CP 5 GO020001 75.00;U FU 9 GO000002 30.00',
         'automatic entries after two more runs: ' || pg_temp.automaticos(9301000);
  assert (select data_vencimento from kardo_fis.apuracao_icms_item where id_apuracao_icms = 9301000 and origem = 'U')
       = '2025-04-10', 'FUNDERSUL due date typed by the user';
  assert (select count(*) from kardo_fis.apuracao_icms_item where id_apuracao_icms_item in (9301001, 9301002)) = 2,
         'the typed entries stay';
  -- GO: 50.00 + the other debit 10.00 = 60.00; RJ D: 77.00 - the deduction 100.00 = -23.00, a credit of 23.00
  assert pg_temp.st() = 'GO 50.00 0.00 0.00 0.00 | 60.00 0.00 60.00 0.00; MG 200.00 0.00 30.00 5.00 | 200.00 35.00 165.00 0.00; SC 0.00 0.00 0.00 0.00 | 0.00 0.00 0.00 0.00',
         'ST rows after the runs: ' || pg_temp.st();
  assert pg_temp.difal() = 'MGD 20.00 0.00 0.00 0.00 0.00 | 20.00 0.00 20.00 0.00; RJD 100.00 0.00 8.00 0.00 15.00 | 77.00 100.00 -23.00 23.00; RJF 0.00 25.00 0.00 2.00 0.00 | 23.00 0.00 23.00 0.00',
         'DIFAL rows after the runs: ' || pg_temp.difal();
  assert (select codigo_receita_efd || ' ' || data_vencimento_recolher::date from kardo_fis.apuracao_icms_st
           where id_apuracao_icms = 9301000 and uf = 'MG') = '100013 2025-04-09', 'ST payment fields';
  assert (select codigo_receita_efd || ' ' || id_tabela_obrigacao_icms from kardo_fis.apuracao_difal
           where id_apuracao_icms = 9301000 and uf = 'RJ' and origem = 'F') = '100102 3', 'FCP payment fields';
  assert not exists (select 1 from chaves_antes c
                      where c.id not in (select id_apuracao_icms_st from kardo_fis.apuracao_icms_st where c.t = 'st'
                                         union all select id_apuracao_difal from kardo_fis.apuracao_difal where c.t = 'difal'
                                         union all select id_apuracao_icms_item from kardo_fis.apuracao_icms_item
                                          where c.t = 'item')),
         'the rows of a run are updated in place';
end $$;

-- FUNDEINFRA: a due date given wins; without the company's parameter the step writes nothing and
-- takes back its entries; FEEF from a later first month writes nothing either
select pkg_apuracao_icms.apurar_fundeinfra(9301, '2025-03-01', '2025-03-31', 9301000, 0, '2025-04-15 14:00');
do $$ begin
  assert (select data_vencimento from kardo_fis.apuracao_icms_item where id_apuracao_icms = 9301000 and origem = 'I')
       = '2025-04-15', 'FUNDEINFRA due date given by the window';
end $$;
update kardo_ven.parametros set recolhimento_fundeinfra = 'O' where codigo_empresa = 9301;
select pkg_apuracao_icms.apurar_fundeinfra(9301, '2025-03-01', '2025-03-31', 9301000, 0, null);
update kardo_ven.parametros set recolhimento_fundeinfra = 'A', gerar_contribuicao_fundeinfra = 0 where codigo_empresa = 9301;
select pkg_apuracao_icms.apurar_fundeinfra(9301, '2025-03-01', '2025-03-31', 9301000, 0, null);
update kardo_fis.parametro_livros set competencia_inicio_feef = '2025-04-01' where codigo_empresa = 9301;
select pkg_apuracao_icms.apurar_feef(9301, '2025-03-01', '2025-03-31', 9301000, 0, 1);
do $$ begin
  assert pg_temp.automaticos(9301000) = 'M CP 5 GO020001 75.00;U FU 9 GO000002 30.00',
         'without FUNDEINFRA and FEEF: ' || pg_temp.automaticos(9301000);
end $$;
update kardo_fis.parametro_livros set competencia_inicio_feef = '2025-01-01' where codigo_empresa = 9301;
update kardo_ven.parametros set gerar_contribuicao_fundeinfra = 1 where codigo_empresa = 9301;
-- FEEF without consolidation: A's benefit alone, 190.00 -> 19.00
select pkg_apuracao_icms.apurar_feef(9301, '2025-03-01', '2025-03-31', 9301000, 0, 0);
do $$ begin
  assert pg_temp.automaticos(9301000) = 'F FE 9311 GO000001 19.00;M CP 5 GO020001 75.00;U FU 9 GO000002 30.00',
         'FEEF of the company alone: ' || pg_temp.automaticos(9301000);
end $$;

-- ---------------------------------------------------------------- partial assessments (04/2025)
-- A's April sales: 10/04 reduction 500.00 x 19 % = 95.00, 20/04 (inside the partial 16-30/04) 200.00 x 19 % = 38.00.
-- The main takes 10 % of 95.00 = 9.50, the partial 3.80, with its copy in the main; the main's totals,
-- which sum the main's and the partial's entries but not the copies, make 13.30.
select pkg_apuracao_icms.apurar_feef(9301, '2025-04-01', '2025-04-30', 9302000, 0, 1);
select pkg_apuracao_icms.apurar_feef(9301, '2025-04-16', '2025-04-30', 9302000, 9302100, 1);
select pkg_apuracao_icms.apurar_feef(9301, '2025-04-16', '2025-04-30', 9302000, 9302100, 1);
select pkg_apuracao_icms.apurar_feef(9301, '2025-04-01', '2025-04-30', 9302000, 0, 1);
-- presumed credit in April: the purchase entered 02/04 (9,000.00 at the new rate of 5 % from 01/04) = 450.00
select pkg_apuracao_icms.apurar_credito_presumido(9301, '2025-04-01', '2025-04-30', 9302000, 0, 1);
do $$ begin
  assert pg_temp.automaticos(9302000) = 'F FE 9311 GO000001 9.50;F FE 9311 GO000001 3.80 copia;M CP 5 GO020001 450.00',
         'main of 04/2025: ' || pg_temp.automaticos(9302000);
  assert pg_temp.automaticos(9302100) = 'F FE 9311 GO000001 3.80', 'partial of 04/2025: ' || pg_temp.automaticos(9302100);
  assert (select sum(valor) from kardo_fis.apuracao_icms_item
           where id_apuracao_icms in (9302000, 9302100) and origem = 'F' and id_apuracao_icms_item_parcial is null) = 13.30,
         'FEEF of the month counted once';
  assert (select c.id_apuracao_icms_item_parcial from kardo_fis.apuracao_icms_item c
           where c.id_apuracao_icms = 9302000 and c.id_apuracao_icms_item_parcial is not null)
       = (select p.id_apuracao_icms_item from kardo_fis.apuracao_icms_item p where p.id_apuracao_icms = 9302100),
         'the copy names the partial entry';
end $$;

-- ---------------------------------------------------------------- refusals
do $$
declare
  r record;
  v_erro text;
begin
  for r in select * from (values
      ('select pkg_apuracao_icms.apurar_feef(9301, ''2025-02-01'', ''2025-02-28'', 9300900, 0, 1)',
       'A apuração 9300900 está fechada.'),
      ('select pkg_apuracao_icms_st.apurar_icms_st(9300900)', 'A apuração 9300900 está fechada.'),
      ('select pkg_apuracao_difal.apurar_difal(9300900)', 'A apuração 9300900 está fechada.'),
      ('select pkg_apuracao_icms.apurar_fundeinfra(9302, ''2025-03-01'', ''2025-03-31'', 9301000, 0, null)',
       'Apuração 9301000 não encontrada para a empresa 9302.'),
      ('select pkg_apuracao_icms_st.apurar_icms_st(9399999)', 'Apuração 9399999 não encontrada.'),
      ('select pkg_apuracao_icms.apurar_credito_presumido(9301, ''2025-04-16'', ''2025-04-30'', 9301000, 9302100, 1)',
       'A apuração 9302100 não é uma apuração parcial da apuração 9301000.'),
      ('select pkg_apuracao_icms.apurar_fundersul(9301, ''2025-04-16'', ''2025-04-30'', 9302000, 9302100, 1)',
       'O FUNDERSUL é apurado somente na apuração principal.'),
      -- a FUNDERSUL value without a FUNDERSUL history in the book parameters
      ('update kardo_fis.parametro_livros set id_historico_fundersul = null where codigo_empresa = 9301;
        select pkg_apuracao_icms.apurar_fundersul(9301, ''2025-03-01'', ''2025-03-31'', 9301000, 0, 1)',
       'Histórico do FUNDERSUL não informado nos Parâmetros Livros Fiscais da empresa 9301.'),
      -- a sale to a consumer of a state without internal rate
      ('select pg_temp.saida(93113, 9301, 93005, ''2025-03-26 08:00'', null, 1::smallint);
        select pg_temp.item_saida(93113, 9311301, ''6108'', 100.00, 12);
        select pkg_apuracao_difal.apurar_difal(9301000)',
       'Alíquota interna do ICMS não cadastrada para a UF de destino: AM em 26/03/2025.'),
      -- an ST entry that names no assessment
      ('insert into kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_historico_icms, valor)
        values (9301002, 9301092, 1, 1.00)',
       'null value in column "id_apuracao_icms" of relation "apuracao_icms_st_item" violates not-null constraint'))
      as t(comando, mensagem)
  loop
    v_erro := null;
    begin
      execute r.comando;
    exception when others then
      v_erro := sqlerrm;
    end;
    assert v_erro is not distinct from r.mensagem,
           format('%s: %s', r.comando, coalesce(v_erro, 'no error'));
  end loop;
  -- the refused steps changed nothing
  assert pg_temp.automaticos(9301000) = 'F FE 9311 GO000001 19.00;M CP 5 GO020001 75.00;U FU 9 GO000002 30.00',
         'after the refusals: ' || pg_temp.automaticos(9301000);
end $$;

-- ---------------------------------------------------------------- FUNDEINFRA due date
do $$
declare
  r record;
begin
  for r in select * from (values
      (9301, 20, '2025-03-31'::timestamp, '2025-04-20'::timestamp),
      (9301, 31, '2025-01-31', '2025-02-28'),
      (9301, 31, '2024-01-15', '2024-02-29'),
      (9301, 5, '2025-12-31 23:00', '2026-01-05'),
      (9302, null, '2025-03-31', '2025-04-20')) as t(empresa, dia, data, vencimento)
  loop
    update kardo_ven.parametros set dia_vencimento_fundeinfra = coalesce(r.dia, 20) where codigo_empresa = 9301;
    assert pkg_apuracao_icms.calcula_vencimento_fundeinfra(r.empresa, r.data) = r.vencimento,
           format('due date for day %s and %s: %s', r.dia, r.data,
                  pkg_apuracao_icms.calcula_vencimento_fundeinfra(r.empresa, r.data));
  end loop;
  assert pkg_apuracao_icms.calcula_vencimento_fundeinfra(9301, null) is null, 'no date, no due date';
end $$;

-- ---------------------------------------------------------------- the demo's DIFAL
-- Assessment 3 (11/2026, companies 1 and 2): the sale to the RJ consumer, 286.80 x (20 - 12) % = 22.94
-- and FCP 2 % = 5.74; no ST in the month
select pkg_apuracao_difal.apurar_difal(3);
select pkg_apuracao_icms_st.apurar_icms_st(3);
do $$ begin
  assert (select string_agg(format('%s%s %s %s %s', uf, origem, valor_saida_difal, valor_saida_fcp, imposto_recolher),
                            '; ' order by uf, origem)
            from kardo_fis.apuracao_difal where id_apuracao_icms = 3) = 'RJD 22.94 0.00 22.94; RJF 0.00 5.74 5.74',
         'demo DIFAL of 11/2026';
  assert not exists (select 1 from kardo_fis.apuracao_icms_st where id_apuracao_icms = 3), 'demo ST of 11/2026';
end $$;

-- ---------------------------------------------------------------- fiscal inconsistencies
-- Company 9303, 03/2025: one fault per document
select pg_temp.saida(93301, 9303, 93004, '2025-03-03 08:00');
select pg_temp.item_saida(93301, 9330101, '5101', 90.00, 19);
select pg_temp.saida(93302, 9303, 93004, '2025-03-04 08:00');
select pg_temp.item_saida(93302, 9330201, '5101', 100.00, 19, p_cst => null);
select pg_temp.saida(93303, 9303, 93001, '2025-03-05 08:00');
select pg_temp.item_saida(93303, 9330301, '5101', 100.00, 19);
select pg_temp.entrada(93304, 9303, 93006, '2025-03-05 08:00', '2025-03-06 08:00');
select pg_temp.item_entrada(93304, 9330401, '5101', 100.00, 19);
select pg_temp.saida(93305, 9303, 93004, '2025-03-07 08:00', p_forma => 'FS-DA');
select pg_temp.item_saida(93305, 9330501, '5101', 100.00, 19);
select pg_temp.saida(93306, 9303, 93004, '2025-03-31 23:59', p_com_chave => false);
select pg_temp.item_saida(93306, 9330601, '5101', 100.00, 19);
-- cancelled with headers that do not add up, and faulty notes of April (an entry counts by its
-- entry date): not listed
select pg_temp.saida(93307, 9303, 93004, '2025-03-08 08:00', p_cod_sit => '02');
select pg_temp.item_saida(93307, 9330701, '5101', 100.00, 19);
select pg_temp.saida(93308, 9303, 93004, '2025-04-01 00:00', p_forma => 'SCAN');
select pg_temp.item_saida(93308, 9330801, '6101', 100.00, 19);
select pg_temp.entrada(93310, 9303, 93006, '2025-03-28 08:00', '2025-04-01 00:00');
select pg_temp.item_entrada(93310, 9331001, '5101', 100.00, 19);
-- a note whose items were never typed
select pg_temp.saida(93309, 9303, 93004, '2025-03-09 08:00');
select pg_temp.fecha_notas();
update kardo_mat.nota_saida set valor_produtos = 100.00, valor_total = 100.00 where sequencial_nota_saida = 93301;
update kardo_mat.nota_saida set valor_produtos = 80.00, valor_total = 80.00 where sequencial_nota_saida = 93309;
update kardo_mat.nota_saida set valor_icms = 0 where sequencial_nota_saida = 93307;

do $$
declare
  v_linhas text;
begin
  select string_agg(format('%s %s %s %s %s', tipo, documento, bloco_efd, forma_emissao, descricao_inconsistencia),
                    '; ' order by documento, descricao_inconsistencia)
    into v_linhas
    from pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(9303, '2025-03-01', '2025-03-31')
   where apuracao = 'ICMS/IPI';
  assert v_linhas = 'Saída 93301 C100 Normal Total dos produtos do documento (100,00) difere da soma dos itens (90,00).; '
                    'Saída 93302 C100 Normal Item 1 sem CST do ICMS.; '
                    'Saída 93303 C100 Normal Item 1 com CFOP 5101 incompatível com a UF do participante (RJ).; '
                    'Entrada 93304 C100 Normal Item 1 com CFOP 5101 incompatível com um documento de entrada.; '
                    'Saída 93305 C100 FS-DA Documento emitido em contingência (FS-DA).; '
                    'Saída 93306 C100 Normal Documento eletrônico sem chave de acesso.; '
                    'Saída 93309 C100 Normal Total dos produtos do documento (80,00) difere da soma dos itens (0,00).',
         'inconsistencies: ' || v_linhas;
  -- the counts of the run and the file launch: all, without contingency, only contingency
  assert (select format('%s %s %s', count(*),
                        count(*) filter (where forma_emissao not in ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')),
                        count(*) filter (where forma_emissao in ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')))
            from pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(9303, '2025-03-01', '2025-03-31', 1)
           where apuracao = 'ICMS/IPI') = '7 6 1', 'counts';
  -- the companies of a CNPJ: 9301's consolidated period holds only sound documents
  assert not exists (select 1 from pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(9301, '2025-03-01', '2025-04-30')),
         'the fixture of 9301 and 9302 is sound';
  assert not exists (select 1 from generate_series(1, 5) c
                       cross join lateral pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(c, '2026-09-01', '2026-12-31')),
         'the demo documents are sound';
end $$;

rollback;
