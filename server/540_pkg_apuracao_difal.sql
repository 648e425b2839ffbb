-- Package PKG_APURACAO_DIFAL: the DIFAL and FCP owed to the states of
-- destination on sales to final consumers who are not ICMS contributors (EC
-- 87/2015), one row of kardo_fis.apuracao_difal per state and kind (ORIGEM D
-- DIFAL, F FCP).
set client_min_messages = warning;

-- Over the invoices of the period (a main assessment leaves the days of its
-- partial assessments to them) of every company of the CNPJ, cancelled
-- and denied ones left out, for participants of another state who are
-- natural persons or have no state registration (or "ISENTO"):
--   outbound items of notes to the final consumer (by issue date): DIFAL =
--   base x (internal rate of the state of destination - interstate rate),
--   FCP = base x the state's FCP rate, each rounded per item; the base is the
--   item's base for the state of destination, else its ICMS base; the
--   interstate rate the item's, else its ICMS rate; the state's rates those in
--   force on the issue date (kardo_fis.aliquota_interna_uf);
--   returns of such sales (inbound notes of origin DS, by entry date): the same
--   over the return's ICMS base and rate, credited back.
-- D rows carry the DIFAL in valor_saida_difal and its credits in
-- valor_entrada_difal, F rows the FCP in valor_saida_fcp and valor_entrada_fcp;
-- saldo_credor_periodo_anterior is the credit carried by the same row of the
-- main assessment one month earlier. Rows without movement keep their place
-- while they hold entries or payment fields. The balances of every row are
-- stored as the DIFAL and FCP summaries read them, with the row's entries
-- (kardo_fis.apuracao_difal_item): debit D = outbound + credit reversals +
-- other debits, credit C = credits + debit reversals + other credits + previous
-- balance + returns, imposto_recolher = D - C - deductions (negative for a
-- credit balance), saldo_devedor = D - C when positive, saldo_credor_transportar
-- = -imposto_recolher when that is not positive. The payment fields are never
-- touched. A state of destination without internal rate stops the step.
create or replace function pkg_apuracao_difal.apurar_difal(p_id_apuracao_icms numeric) returns void
  language plpgsql
as $$
declare
  v_ap          record;
  v_anterior    integer;
  v_inicio      timestamp;
  v_fim         timestamp;
  v_dias        tsmultirange;
  v_ufs         text[];
  v_origens     text[];
  v_saidas      numeric[];
  v_entradas    numeric[];
  v_anteriores  numeric[];
  v_sem_aliquota text;
begin
  perform pkg_apuracao_icms.apuracao_em_aberto(null, p_id_apuracao_icms, 0);
  select a.id_apuracao_icms, a.codigo_empresa, a.data_inicial, a.data_final into v_ap
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms;
  v_inicio := date_trunc('day', v_ap.data_inicial);
  v_fim := date_trunc('day', v_ap.data_final) + interval '1 day';
  v_anterior := pkg_apuracao_icms.apuracao_anterior(p_id_apuracao_icms);
  -- a main assessment leaves its partials' days to them
  v_dias := pkg_apuracao_icms.dias_da_apuracao(p_id_apuracao_icms, v_ap.data_inicial, v_ap.data_final);

  with empresas as (
    select g.codigo_empresa from pkg_apuracao_icms.empresas_consolidadas(v_ap.codigo_empresa, 1) g
  ), operacoes as (
    select 'S' as sentido, v.uf, v.data_emissao,
           case when v.base_calculo_icms_uf_destino > 0 then v.base_calculo_icms_uf_destino
                else v.base_calculo_icms end as base,
           case when v.aliquota_icms_interestadual > 0 then v.aliquota_icms_interestadual
                else v.aliquota_icms end as interestadual
      from kardo_fis.v_nota_saida_icms v
     where v.codigo_empresa = any (array(select codigo_empresa from empresas))
       and v.data_emissao >= v_inicio and v.data_emissao < v_fim and v.data_emissao <@ v_dias
       and v.cod_sit not in ('02', '03', '04', '05')
       and v.consumidor_final = 1
       and v.uf <> v.uf_empresa and v.uf <> 'EX'
       and (v.tipo_pessoa = 'F' or coalesce(upper(btrim(v.rg_inscricao)), '') in ('', 'ISENTO'))
    union all
    select 'E', v.uf, v.data_emissao, v.base_calculo_icms, v.aliquota_icms
      from kardo_fis.v_nota_entrada_icms v
     where v.codigo_empresa = any (array(select codigo_empresa from empresas))
       and v.data_saida_entrada >= v_inicio and v.data_saida_entrada < v_fim
       and v.data_saida_entrada <@ v_dias
       and v.cod_sit not in ('02', '03', '04', '05')
       and v.origem = 'DS'
       and v.uf <> v.uf_empresa and v.uf <> 'EX'
       and (v.tipo_pessoa = 'F' or coalesce(upper(btrim(v.rg_inscricao)), '') in ('', 'ISENTO'))
  ), calculo as (
    select o.sentido, o.uf, o.data_emissao, r.aliquota_icms,
           round(o.base * greatest(r.aliquota_icms - o.interestadual, 0) / 100, 2) as difal,
           round(o.base * r.aliquota_fcp / 100, 2) as fcp
      from operacoes o
      left join lateral (select x.aliquota_icms, x.aliquota_fcp
                           from kardo_fis.aliquota_interna_uf x
                          where x.uf = o.uf and x.data_inicio <= o.data_emissao
                          order by x.data_inicio desc
                          limit 1) r on true
  ), movimento as (
    select c.uf, 'D' as origem, coalesce(sum(c.difal) filter (where c.sentido = 'S'), 0) as saida,
           coalesce(sum(c.difal) filter (where c.sentido = 'E'), 0) as entrada, 0 as anterior
      from calculo c
     group by c.uf
    union all
    select c.uf, 'F', coalesce(sum(c.fcp) filter (where c.sentido = 'S'), 0),
           coalesce(sum(c.fcp) filter (where c.sentido = 'E'), 0), 0
      from calculo c
     group by c.uf
    union all
    select d.uf, d.origem, 0, 0, d.saldo_credor_transportar
      from kardo_fis.apuracao_difal d
     where d.id_apuracao_icms = v_anterior
       and d.saldo_credor_transportar > 0
  ), linhas as (
    select m.uf, m.origem, sum(m.saida) as saida, sum(m.entrada) as entrada, sum(m.anterior) as anterior
      from movimento m
     group by m.uf, m.origem
    having sum(m.saida) > 0 or sum(m.entrada) > 0 or sum(m.anterior) > 0
  )
  select (select array_agg(l.uf order by l.uf, l.origem) from linhas l),
         (select array_agg(l.origem order by l.uf, l.origem) from linhas l),
         (select array_agg(l.saida order by l.uf, l.origem) from linhas l),
         (select array_agg(l.entrada order by l.uf, l.origem) from linhas l),
         (select array_agg(l.anterior order by l.uf, l.origem) from linhas l),
         (select string_agg(distinct c.uf || ' em ' || to_char(c.data_emissao, 'DD/MM/YYYY'), ', ')
            from calculo c where c.aliquota_icms is null)
    into v_ufs, v_origens, v_saidas, v_entradas, v_anteriores, v_sem_aliquota;
  if v_sem_aliquota is not null then
    raise exception 'Alíquota interna do ICMS não cadastrada para a UF de destino: %.', v_sem_aliquota;
  end if;
  v_ufs := coalesce(v_ufs, '{}');
  v_origens := coalesce(v_origens, '{}');

  -- rows without movement: those without entries or payment fields go, the others stay with 0
  delete from kardo_fis.apuracao_difal d
   where d.id_apuracao_icms = p_id_apuracao_icms
     and (d.uf, d.origem) not in (select t.uf, t.origem from unnest(v_ufs, v_origens) as t(uf, origem))
     and not exists (select 1 from kardo_fis.apuracao_difal_item i where i.id_apuracao_difal = d.id_apuracao_difal)
     and d.data_vencimento_recolher is null and d.codigo_receita_efd is null and d.id_tabela_obrigacao_icms is null;
  update kardo_fis.apuracao_difal d
     set valor_saida_difal = 0, valor_saida_fcp = 0, valor_entrada_difal = 0, valor_entrada_fcp = 0,
         saldo_credor_periodo_anterior = 0
   where d.id_apuracao_icms = p_id_apuracao_icms
     and (d.uf, d.origem) not in (select t.uf, t.origem from unnest(v_ufs, v_origens) as t(uf, origem));

  insert into kardo_fis.apuracao_difal
         (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal, valor_saida_fcp,
          valor_entrada_difal, valor_entrada_fcp, saldo_credor_periodo_anterior)
  select nextval('kardo_fis.sq_apuracao_difal'), p_id_apuracao_icms, t.uf, t.origem,
         case t.origem when 'D' then t.saida else 0 end, case t.origem when 'F' then t.saida else 0 end,
         case t.origem when 'D' then t.entrada else 0 end, case t.origem when 'F' then t.entrada else 0 end,
         t.anterior
    from unnest(v_ufs, v_origens, v_saidas, v_entradas, v_anteriores) as t(uf, origem, saida, entrada, anterior)
  on conflict (id_apuracao_icms, uf, origem) do update
     set valor_saida_difal = excluded.valor_saida_difal,
         valor_saida_fcp = excluded.valor_saida_fcp,
         valor_entrada_difal = excluded.valor_entrada_difal,
         valor_entrada_fcp = excluded.valor_entrada_fcp,
         saldo_credor_periodo_anterior = excluded.saldo_credor_periodo_anterior;

  update kardo_fis.apuracao_difal d
     set total_debito = b.debito,
         total_credito = b.credito,
         outro_debito = b.od,
         outro_credito = b.oc,
         estorno_credito = b.ec,
         estorno_debito = b.ed,
         deducao = b.ded,
         saldo_devedor = greatest(b.debito - b.credito, 0),
         imposto_recolher = b.debito - b.credito - b.ded,
         saldo_credor_transportar = greatest(b.credito + b.ded - b.debito, 0)
    from (select x.id_apuracao_difal,
                 coalesce(x.valor_saida_difal, 0) + coalesce(x.valor_saida_fcp, 0) + e.ec + e.od as debito,
                 case x.origem when 'D' then coalesce(x.valor_entrada_difal, 0) else coalesce(x.valor_entrada_fcp, 0) end
                   + e.ed + e.oc + coalesce(x.saldo_credor_periodo_anterior, 0)
                   + coalesce(x.valor_devolucao_difal, 0) as credito,
                 e.od, e.oc, e.ec, e.ed, e.ded
            from kardo_fis.apuracao_difal x
            cross join lateral (
              select coalesce(sum(i.valor) filter (where h.tipo = 'D' and coalesce(h.estorno, 0) = 0), 0) as od,
                     coalesce(sum(i.valor) filter (where h.tipo = 'C' and h.estorno = 1), 0) as ec,
                     coalesce(sum(i.valor) filter (where h.tipo = 'C' and coalesce(h.estorno, 0) = 0), 0) as oc,
                     coalesce(sum(i.valor) filter (where h.tipo = 'D' and h.estorno = 1), 0) as ed,
                     coalesce(sum(i.valor) filter (where h.tipo = 'E' and coalesce(h.estorno, 0) = 0), 0) as ded
                from kardo_fis.apuracao_difal_item i
                join kardo_fis.historico_icms h on h.id_historico_icms = i.id_historico_icms
               where i.id_apuracao_difal = x.id_apuracao_difal) e
           where x.id_apuracao_icms = p_id_apuracao_icms) b
   where d.id_apuracao_difal = b.id_apuracao_difal;
end
$$;
