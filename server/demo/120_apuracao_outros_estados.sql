-- Closed assessments of 09/2026 and 10/2026 of companies 3 (MS), 4 (SC), 5 (BA), 6 (MT) and 7
-- (PA), written as
-- the module writes them: an open row, the run's packages (FEEF, FUNDERSUL, FUNDEINFRA, ICMS ST,
-- DIFAL and the presumed credit), the own-operation and IPI totals of the invoices and entries
-- as the assessment's summary adds them, then the close with its stamps. The accountants and
-- the companies' return columns as well.
set client_min_messages = warning;

update kardo_fis.empresa set versao_front_end = v.versao, cnae = v.cnae, tipo_contribuinte = v.tipo,
                             codigo_inspetoria = v.inspetoria
  from (values (1, '0100', '1011-2/01', '1', '13'),
               (2, '0100', '4634-6/01', '1', '13'),
               (3, '0100', '1011-2/01', '1', '01'),
               (4, null, '2222-6/00', '1', '05'),
               (5, null, '4634-6/01', '1', '51'),
               (6, '2.1.0', '0115-6/00', '3', null),
               (7, null, '4634-6/03', '1', '02')) as v (codigo, versao, cnae, tipo, inspetoria)
 where empresa.codigo_empresa = v.codigo and empresa.cnae is null;

update kardo_fin.cidade set codigo_gia = v.gia
  from (values (6, '9001'), (7, '9007'), (8, '9015'), (9, '9002'), (12, '3849'), (13, '3701'), (14, '3297'),
               (22, '9067'), (23, '427'), (24, '41'))
       as v (id, gia)
 where cidade.id_cidade = v.id and cidade.codigo_gia is null;

insert into kardo_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
                                              contador_nome, contador_cpf, contador_crc, contador_email,
                                              contador_fone, contador_uf, cep_escritorio_contabil) values
  (1, 1, '2026-01-01', '2026-12-31', 'Marcos Antônio Ferreira', '31827465964', '1SP234518/O-3',
   'marcos.ferreira@contabilferreira.com.br', '(11) 3258-1190', 'SP', '01305-100'),
  (2, 3, '2026-01-01', '2026-12-31', 'Luciana Barbosa Rezende', '52847391673', 'MS008412/O-6',
   'luciana@rezendecontabil.com.br', '(67) 3324-5570', 'MS', '79002-333'),
  (3, 4, '2026-01-01', '2026-12-31', 'Rafael Schmitt Kohler', '73610428562', 'SC031775/O-2',
   'rafael@kohlercontadores.com.br', '(47) 3433-2081', 'SC', '89219-600'),
  (4, 5, '2026-01-01', '2026-12-31', 'Tatiane Moura Santana', '41729506399', 'BA027563/O-9',
   'tatiane@santanacontabilidade.com.br', '(71) 3012-4466', 'BA', '40060-001'),
  (5, 6, '2025-01-01', '2025-12-31', 'Jorge Henrique Saldanha', '81526394782', 'MT001111/O-1',
   'jorge@saldanhacontabil.com.br', '(65) 3321-0090', 'MT', '78043-000'),
  (6, 6, '2026-01-01', '2026-12-31', 'Helena Vasconcelos Prado', '60481729313', 'MT012345/O-7',
   'helena@pradocontabil.com.br', '(65) 3624-1180', 'MT', '78043-000'),
  (7, 7, '2026-01-01', '2026-12-31', 'Otávio Nascimento Lobato', '27463591891', 'PA004567/O-0',
   'otavio@lobatocontabil.com.br', '(91) 98123-4567', 'PA', '66035-000')
on conflict do nothing;
select setval('kardo_fis.sq_configuracao_exercicio',
              greatest((select max(id_configuracao_exercicio) from kardo_fis.configuracao_exercicio),
                       (select last_value from kardo_fis.sq_configuracao_exercicio)));

-- The accountants of 2026 of companies 3 to 7 as entities: 0100 takes the e-mail of the entity
-- with the accountant's CPF.
insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_pessoa, cpf_cnpj, cep, codigo_cidade, uf, fone,
                                e_mail, data_cadastro)
select v.id, v.id + 100, c.contador_nome, 'F', c.contador_cpf, e.cep, p.codigo_cidade, c.contador_uf, c.contador_fone,
       c.contador_email, timestamp '2026-01-05 00:00:00'
  from (values (9601, 3), (9602, 4), (9603, 5), (9604, 6), (9605, 7)) as v (id, empresa)
  join kardo_fis.configuracao_exercicio c on c.codigo_empresa = v.empresa and c.data_inicio = date '2026-01-01'
  join kardo_fis.empresa e on e.codigo_empresa = v.empresa
  join kardo_fin.cep p on p.cep = e.cep
on conflict do nothing;
select setval('kardo_ven.sq_entidade',
              greatest((select max(id_entidade) from kardo_ven.entidade),
                       (select last_value from kardo_ven.sq_entidade)));

do $$
declare
  r record;
  t record;
  v_inicio timestamp;
  v_fim timestamp;
begin
  for r in
    select * from (values
      (40, 3, date '2026-09-01', timestamp '2026-10-13 09:10:00', timestamp '2026-10-13 15:22:00', '310'),
      (41, 3, date '2026-10-01', timestamp '2026-11-11 09:40:00', timestamp '2026-11-11 16:05:00', '310'),
      (42, 4, date '2026-09-01', timestamp '2026-10-09 10:02:00', timestamp '2026-10-09 14:31:00', '1012'),
      (43, 4, date '2026-10-01', timestamp '2026-11-10 08:55:00', timestamp '2026-11-10 11:47:00', '1012'),
      (44, 5, date '2026-09-01', timestamp '2026-10-08 13:20:00', timestamp '2026-10-08 17:12:00', '0759'),
      (45, 5, date '2026-10-01', timestamp '2026-11-09 14:03:00', timestamp '2026-11-09 17:35:00', '0759'),
      (46, 6, date '2026-09-01', timestamp '2026-10-14 10:20:00', timestamp '2026-10-14 15:40:00', null),
      (47, 6, date '2026-10-01', timestamp '2026-11-12 09:15:00', timestamp '2026-11-12 14:50:00', null),
      (48, 7, date '2026-09-01', timestamp '2026-10-13 08:45:00', timestamp '2026-10-13 13:30:00', null),
      (49, 7, date '2026-10-01', timestamp '2026-11-11 10:05:00', timestamp '2026-11-11 16:20:00', null))
      as x (id, empresa, inicio, apuracao, fechamento, receita)
     order by empresa, inicio
  loop
    -- Already written by an earlier load.
    continue when exists (select 1 from kardo_fis.apuracao_icms where id_apuracao_icms = r.id);
    v_inicio := r.inicio;
    v_fim := r.inicio + interval '1 month - 1 day';
    insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes,
                                         tipo_escrituracao, nome_contador, cpf_contador, crc_contador,
                                         atividade_preponderante, gera_bloco_1400, gera_bloco_k, bloco_k_completo,
                                         tipo_doc_bloco_k, utiliza_data_averbacao_1100, id_historico_icms,
                                         usuario_apuracao, data_apuracao)
    select r.id, r.empresa, 'P', v_inicio, v_fim, extract(year from v_inicio), extract(month from v_inicio), 0,
           c.contador_nome, c.contador_cpf::numeric, c.contador_crc, 0, 0, 0, 0, 0, 0, 1, 'MCOSTA', r.apuracao
      from kardo_fis.configuracao_exercicio c
     where c.codigo_empresa = r.empresa and v_inicio between c.data_inicio and c.data_final;
    -- The run's packages, in the window's order.
    perform pkg_apuracao_icms.apurar_feef(r.empresa, v_inicio, v_fim, r.id, 0, 1);
    perform pkg_apuracao_icms.apurar_fundersul(r.empresa, v_inicio, v_fim, r.id, 0, 1);
    perform pkg_apuracao_icms.apurar_fundeinfra(r.empresa, v_inicio, v_fim, r.id, 0, null);
    perform pkg_apuracao_icms_st.apurar_icms_st(r.id);
    perform pkg_apuracao_difal.apurar_difal(r.id);
    perform pkg_apuracao_icms.apurar_credito_presumido(r.empresa, v_inicio, v_fim, r.id, 0, 1);
    -- The payment fields the clerk types on a DIFAL row the run wrote: the GNRE revenue code by
    -- assessment and the due date, the 9th of the next month.
    update kardo_fis.apuracao_difal d
       set codigo_receita_efd = case d.origem when 'F' then '100137' else '100110' end,
           data_vencimento_recolher = v_fim + interval '9 days'
     where d.id_apuracao_icms = r.id and d.codigo_receita_efd is null;
    -- The summary of the run: the group's notes by book date (cancelled, denied and unused ones
    -- left out), the entries by class, the credit carried from the month before.
    select x.*,
           x.saida + x.outros_debitos + x.estornos_credito as total_debito,
           x.entrada + x.outros_creditos + x.estornos_debito + x.anterior as total_credito,
           x.saida_ipi + x.ipi_outros_debitos + x.ipi_estornos_credito as ipi_total_debito,
           x.entrada_ipi + x.ipi_outros_creditos + x.ipi_estornos_debito + x.anterior_ipi as ipi_total_credito
      into t
      from (select coalesce(sum(v.valor_icms) filter (where v.tipo_nota = 'S'), 0) as saida,
                   coalesce(sum(v.valor_icms) filter (where v.tipo_nota = 'E'), 0) as entrada,
                   coalesce(sum(v.valor_ipi) filter (where v.tipo_nota = 'S'), 0) as saida_ipi,
                   coalesce(sum(v.valor_ipi) filter (where v.tipo_nota = 'E'), 0) as entrada_ipi,
                   l.*, p.*,
                   coalesce((select a.saldo_credor_transportar from kardo_fis.apuracao_icms a
                              where a.codigo_empresa = r.empresa and a.data_inicial = v_inicio - interval '1 month'), 0) as anterior,
                   coalesce((select b.saldo_credor_transportar from kardo_fis.apuracao_ipi b
                              where b.codigo_empresa = r.empresa and b.data_inicial = v_inicio - interval '1 month'), 0) as anterior_ipi
              from kardo_fis.v_total_nota_icms v
             cross join (select coalesce(sum(i.valor) filter (where coalesce(i.origem, 'M') <> 'F' and h.tipo = 'D'
                                                              and coalesce(h.estorno, 0) = 0 and coalesce(h.extra_apuracao, 0) = 0), 0) as outros_debitos,
                                coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 1), 0) as estornos_credito,
                                coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 0), 0) as outros_creditos,
                                coalesce(sum(i.valor) filter (where h.tipo = 'D' and coalesce(h.estorno, 0) = 1), 0) as estornos_debito,
                                coalesce(sum(i.valor) filter (where h.tipo = 'E' and coalesce(h.estorno, 0) = 0
                                                              and i.origem is not null and i.origem <> 'U'), 0) as deducao
                           from kardo_fis.apuracao_icms_item i
                           join kardo_fis.historico_icms h using (id_historico_icms)
                          where i.id_apuracao_icms = r.id and i.id_apuracao_icms_item_parcial is null) l
             cross join (select coalesce(sum(i.valor) filter (where h.tipo = 'D' and coalesce(h.estorno, 0) = 0), 0) as ipi_outros_debitos,
                                coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 1), 0) as ipi_estornos_credito,
                                coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 0), 0) as ipi_outros_creditos,
                                coalesce(sum(i.valor) filter (where h.tipo = 'D' and coalesce(h.estorno, 0) = 1), 0) as ipi_estornos_debito,
                                coalesce(sum(i.valor) filter (where h.tipo = 'E' and coalesce(h.estorno, 0) = 0), 0) as ipi_deducao
                           from kardo_fis.apuracao_ipi_item i
                           join kardo_fis.historico_ipi h using (id_historico_ipi)
                          where i.id_apuracao_ipi = r.id) p
             where v.codigo_empresa in (select e.codigo_empresa from kardo_fis.empresa e
                                         where e.codigo_empresa = r.empresa
                                            or nullif(btrim(e.cgc), '') = (select nullif(btrim(x.cgc), '') from kardo_fis.empresa x
                                                                            where x.codigo_empresa = r.empresa))
               and v.data_livro >= v_inicio and v.data_livro < v_fim + interval '1 day'
               and coalesce(v.cod_sit, '00') not in ('02', '03', '04', '05')
             group by l.outros_debitos, l.estornos_credito, l.outros_creditos, l.estornos_debito, l.deducao,
                      p.ipi_outros_debitos, p.ipi_estornos_credito, p.ipi_outros_creditos, p.ipi_estornos_debito,
                      p.ipi_deducao) x;
    insert into kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, estorno_credito, estorno_debito,
                                        saldo_credor_periodo_anterior, deducao, imposto_recolher, saldo_credor_transportar,
                                        valor_saida, valor_entrada, saldo_devedor, total_debito, total_credito, ano, mes,
                                        data_inicial, data_final, tipo_escrituracao, atividade_preponderante, nome_contador,
                                        cpf_contador, crc_contador, usuario_apuracao, data_apuracao, usuario_fechamento,
                                        data_fechamento)
    select r.id, r.empresa, t.ipi_estornos_credito, t.ipi_estornos_debito, t.anterior_ipi, t.ipi_deducao,
           greatest(t.ipi_total_debito - t.ipi_total_credito, 0) - t.ipi_deducao,
           greatest(t.ipi_total_credito - t.ipi_total_debito, 0), t.saida_ipi, t.entrada_ipi,
           greatest(t.ipi_total_debito - t.ipi_total_credito, 0), t.ipi_total_debito, t.ipi_total_credito, a.ano, a.mes,
           a.data_inicial, a.data_final, a.tipo_escrituracao, a.atividade_preponderante, a.nome_contador, a.cpf_contador,
           a.crc_contador, 'MCOSTA', r.apuracao::date, 'MCOSTA', r.fechamento
      from kardo_fis.apuracao_icms a
     where a.id_apuracao_icms = r.id;
    -- The close copies the summary; the payment fields are typed only when there is tax to pay.
    update kardo_fis.apuracao_icms a
       set valor_saida = t.saida, valor_entrada = t.entrada, estorno_credito = t.estornos_credito,
           estorno_debito = t.estornos_debito, deducao = t.deducao, saldo_credor_periodo_anterior = t.anterior,
           total_debito = t.total_debito, total_credito = t.total_credito,
           saldo_devedor = greatest(t.total_debito - t.total_credito, 0),
           imposto_recolher = greatest(t.total_debito - t.total_credito - t.deducao, 0),
           saldo_credor_transportar = greatest(t.total_credito + t.deducao - t.total_debito, 0),
           id_tabela_obrigacao_icms = case when t.total_debito - t.total_credito - t.deducao > 0 then 1000 end,
           codigo_receita_efd = case when t.total_debito - t.total_credito - t.deducao > 0 then r.receita end,
           data_vencimento_recolher = case when t.total_debito - t.total_credito - t.deducao > 0
                                           then v_fim + interval '20 days' end,
           usuario_fechamento = 'MCOSTA', data_fechamento = r.fechamento
     where a.id_apuracao_icms = r.id;
  end loop;
end
$$;

select setval('kardo_fis.sq_apuracao_icms',
              greatest((select max(id_apuracao_icms) from kardo_fis.apuracao_icms),
                       (select last_value from kardo_fis.sq_apuracao_icms)));
