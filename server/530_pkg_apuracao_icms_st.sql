-- Package PKG_APURACAO_ICMS_ST: the ICMS ST assessment, one row of
-- kardo_fis.apuracao_icms_st per state.
set client_min_messages = warning;

-- Per state of the participant (the company's own state for a consumer
-- without identification), over the invoices of the period of every company
-- of the CNPJ, cancelled and denied ones left out:
--   valor_saida: the ST retained on outbound items (returns of purchases left out);
--   valor_devolucao_icms_st: the ST of the returns of those sales (inbound
--   notes of origin DS, by entry date), which the state credits back;
--   valor_entrada: the other ST credits of the invoices: none;
--   saldo_credor_periodo_anterior: the credit carried by the state's row of
--   the main assessment one month earlier.
-- A state that had a row keeps it while it holds entries or payment fields;
-- its amounts go to 0. The balances of every row are computed as the ST
-- summary shows them, with its entries (kardo_fis.apuracao_icms_st_item):
-- debit = retained + credit reversals + other debits, credit = credits + debit
-- reversals + other credits + previous balance + returns, R = debit - credit,
-- saldo_devedor = R when positive, imposto_recolher = R - deductions when R is
-- positive (else 0), saldo_credor_transportar = -R when R is not positive.
-- The payment fields (due date, revenue code, obligation) are never touched.
create or replace function pkg_apuracao_icms_st.apurar_icms_st(p_id_apuracao_icms numeric) returns void
  language plpgsql
as $$
declare
  v_ap       record;
  v_anterior integer;
  v_inicio   timestamp;
  v_fim      timestamp;
  v_empresas  integer[];
  v_notas_s   integer[];
  v_notas_e   integer[];
  v_ufs        text[];
  v_saidas     numeric[];
  v_devolucoes numeric[];
  v_anteriores numeric[];
begin
  perform pkg_apuracao_icms.apuracao_em_aberto(null, p_id_apuracao_icms, 0);
  select a.id_apuracao_icms, a.codigo_empresa, a.data_inicial, a.data_final into v_ap
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms;
  v_inicio := date_trunc('day', v_ap.data_inicial);
  v_fim := date_trunc('day', v_ap.data_final) + interval '1 day';
  v_anterior := pkg_apuracao_icms.apuracao_anterior(p_id_apuracao_icms);
  v_empresas := array(select g.codigo_empresa from pkg_apuracao_icms.empresas_consolidadas(v_ap.codigo_empresa, 1) g);
  -- the period's notes that have items with ST and are not cancelled, denied or
  -- unused, from the item counts and situations kept per note
  -- (600_total_documento.sql): the items are read by note, whatever the history,
  -- and the fiscal documents not at all
  select coalesce(array_agg(t.sequencial_nota) filter (where t.tipo_nota = 'S'), '{}'),
         coalesce(array_agg(t.sequencial_nota) filter (where t.tipo_nota = 'E'), '{}')
    into v_notas_s, v_notas_e
    from kardo_fis.total_documento t
   where t.codigo_empresa = any (v_empresas)
     and t.data_livro >= v_inicio and t.data_livro < v_fim
     and t.cod_sit not in ('02', '03', '04', '05')
     and t.itens_st > 0;

  -- the state rows of this run
  with movimento as (
    select v.uf, v.valor_icms_st as saida, 0 as devolucao, 0 as anterior
      from kardo_fis.v_nota_saida_icms v
     where v.sequencial_nota = any (v_notas_s)
       and v.codigo_empresa = any (v_empresas)
       and v.data_emissao >= v_inicio and v.data_emissao < v_fim
       and v.origem <> 'DE'
       and v.valor_icms_st > 0
    union all
    select v.uf, 0, v.valor_icms_st, 0
      from kardo_fis.v_nota_entrada_icms v
     where v.sequencial_nota = any (v_notas_e)
       and v.codigo_empresa = any (v_empresas)
       and v.data_saida_entrada >= v_inicio and v.data_saida_entrada < v_fim
       and v.origem = 'DS'
       and v.valor_icms_st > 0
    union all
    select s.uf, 0, 0, s.saldo_credor_transportar
      from kardo_fis.apuracao_icms_st s
     where s.id_apuracao_icms = v_anterior
       and s.saldo_credor_transportar > 0
  )
  select array_agg(m.uf order by m.uf), array_agg(m.saida order by m.uf), array_agg(m.devolucao order by m.uf),
         array_agg(m.anterior order by m.uf)
    into v_ufs, v_saidas, v_devolucoes, v_anteriores
    from (select uf, sum(saida) as saida, sum(devolucao) as devolucao, sum(anterior) as anterior
            from movimento
           group by uf) m;
  v_ufs := coalesce(v_ufs, '{}');

  -- states without movement: rows without entries or payment fields go, the others stay with 0
  delete from kardo_fis.apuracao_icms_st s
   where s.id_apuracao_icms = p_id_apuracao_icms
     and s.uf <> all (v_ufs)
     and not exists (select 1 from kardo_fis.apuracao_icms_st_item i where i.id_apuracao_icms_st = s.id_apuracao_icms_st)
     and s.data_vencimento_recolher is null and s.codigo_receita_efd is null and s.id_tabela_obrigacao_icms is null;
  update kardo_fis.apuracao_icms_st s
     set valor_saida = 0, valor_entrada = 0, valor_devolucao_icms_st = 0, saldo_credor_periodo_anterior = 0
   where s.id_apuracao_icms = p_id_apuracao_icms
     and s.uf <> all (v_ufs);

  insert into kardo_fis.apuracao_icms_st as s
         (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada, valor_devolucao_icms_st,
          saldo_credor_periodo_anterior)
  select nextval('kardo_fis.sq_apuracao_icms_st'), p_id_apuracao_icms, t.uf, t.saida, 0, t.devolucao, t.anterior
    from unnest(v_ufs, v_saidas, v_devolucoes, v_anteriores) as t(uf, saida, devolucao, anterior)
  on conflict (id_apuracao_icms, uf) do update
     set valor_saida = excluded.valor_saida,
         valor_entrada = excluded.valor_entrada,
         valor_devolucao_icms_st = excluded.valor_devolucao_icms_st,
         saldo_credor_periodo_anterior = excluded.saldo_credor_periodo_anterior;

  update kardo_fis.apuracao_icms_st s
     set total_debito = b.debito,
         total_credito = b.credito,
         outro_debito = b.od,
         outro_credito = b.oc,
         estorno_credito = b.ec,
         estorno_debito = b.ed,
         deducao = b.ded,
         saldo_devedor = greatest(b.debito - b.credito, 0),
         imposto_recolher = case when b.debito - b.credito > 0 then b.debito - b.credito - b.ded else 0 end,
         saldo_credor_transportar = case when b.debito - b.credito > 0 then 0 else b.credito - b.debito end
    from (select x.id_apuracao_icms_st,
                 x.valor_saida + e.ec + e.od as debito,
                 x.valor_entrada + e.ed + e.oc + x.saldo_credor_periodo_anterior + x.valor_devolucao_icms_st as credito,
                 e.od, e.oc, e.ec, e.ed, e.ded
            from kardo_fis.apuracao_icms_st x
            cross join lateral (
              select coalesce(sum(i.valor) filter (where h.tipo = 'D' and coalesce(h.estorno, 0) = 0), 0) as od,
                     coalesce(sum(i.valor) filter (where h.tipo = 'C' and h.estorno = 1), 0) as ec,
                     coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 0), 0) as oc,
                     coalesce(sum(i.valor) filter (where h.tipo = 'D' and h.estorno = 1), 0) as ed,
                     coalesce(sum(i.valor) filter (where h.tipo = 'E' and coalesce(h.estorno, 0) = 0), 0) as ded
                from kardo_fis.apuracao_icms_st_item i
                join kardo_fis.historico_icms h on h.id_historico_icms = i.id_historico_icms
               where i.id_apuracao_icms_st = x.id_apuracao_icms_st) e
           where x.id_apuracao_icms = p_id_apuracao_icms) b
   where s.id_apuracao_icms_st = b.id_apuracao_icms_st;
end
$$;
