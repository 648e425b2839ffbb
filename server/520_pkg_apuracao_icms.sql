-- Package PKG_APURACAO_ICMS: the steps of the assessment run that write
-- automatic adjustment entries (FEEF, FUNDERSUL, FUNDEINFRA, presumed credit),
-- the FUNDEINFRA due date, and the helpers the ST and DIFAL packages share.
-- Every step replaces the automatic entries of its own kind and leaves the
-- entries typed by the users alone.
set client_min_messages = warning;

-- Amount as the messages and observations show it: two decimals, decimal comma
create or replace function pkg_apuracao_icms.formata_valor(p_valor numeric) returns text
  language sql immutable
as $$
  select replace(to_char(p_valor, 'FM999999999999990.00'), '.', ',')
$$;

-- Companies whose invoices an assessment of the company takes: with
-- consolidation 1 every company of the same CNPJ, else the company alone.
create or replace function pkg_apuracao_icms.empresas_consolidadas(p_codigo_empresa numeric, p_consolidar numeric)
  returns table (codigo_empresa integer)
  language sql stable
as $$
  select e.codigo_empresa
    from kardo_fis.empresa e
   where e.codigo_empresa = p_codigo_empresa
      or (p_consolidar = 1
          and btrim(e.cgc) = (select btrim(x.cgc)
                                from kardo_fis.empresa x
                               where x.codigo_empresa = p_codigo_empresa
                                 and btrim(x.cgc) <> ''))
$$;

-- Locks the assessment for the step and refuses one that does not exist, is
-- of another company or is closed, and a partial id that is not a partial of
-- it. Returns the assessment that receives the step's rows: the partial one
-- when given, else the assessment itself.
create or replace function pkg_apuracao_icms.apuracao_em_aberto(p_codigo_empresa numeric,
                                                               p_id_apuracao_icms numeric,
                                                               p_id_apuracao_parcial numeric default 0)
  returns integer
  language plpgsql
as $$
declare
  v_empresa    integer;
  v_fechamento timestamp;
begin
  select a.codigo_empresa, a.data_fechamento
    into v_empresa, v_fechamento
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms
     for update;
  if not found then
    raise exception 'Apuração % não encontrada.', p_id_apuracao_icms;
  end if;
  if v_empresa <> p_codigo_empresa then
    raise exception 'Apuração % não encontrada para a empresa %.', p_id_apuracao_icms, p_codigo_empresa;
  end if;
  if v_fechamento is not null then
    raise exception 'A apuração % está fechada.', p_id_apuracao_icms;
  end if;
  if coalesce(p_id_apuracao_parcial, 0) = 0 then
    return p_id_apuracao_icms;
  end if;
  if not exists (select 1
                   from kardo_fis.relacionamento_apuracao_icms r
                  where r.id_apuracao_icms_parcial = p_id_apuracao_parcial
                    and r.id_apuracao_icms_principal = p_id_apuracao_icms) then
    raise exception 'A apuração % não é uma apuração parcial da apuração %.', p_id_apuracao_parcial, p_id_apuracao_icms;
  end if;
  select a.data_fechamento into v_fechamento
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_parcial
     for update;
  if v_fechamento is not null then
    raise exception 'A apuração % está fechada.', p_id_apuracao_parcial;
  end if;
  return p_id_apuracao_parcial;
end
$$;

-- The days an assessment takes, [start, end + 1 day): a main assessment
-- leaves the days of its partial assessments to them, so that no invoice is
-- counted twice in the main's totals.
create or replace function pkg_apuracao_icms.dias_da_apuracao(p_id_apuracao numeric, p_data_inicio timestamp,
                                                             p_data_fim timestamp)
  returns tsmultirange
  language sql stable
as $$
  select tsmultirange(tsrange(date_trunc('day', p_data_inicio), date_trunc('day', p_data_fim) + interval '1 day'))
         - coalesce((select range_agg(tsrange(date_trunc('day', p.data_inicial),
                                              date_trunc('day', p.data_final) + interval '1 day'))
                       from kardo_fis.relacionamento_apuracao_icms r
                       join kardo_fis.apuracao_icms p on p.id_apuracao_icms = r.id_apuracao_icms_parcial
                      where r.id_apuracao_icms_principal = p_id_apuracao), '{}'::tsmultirange)
$$;

-- The main assessment of the same company and kind that starts one month
-- before a main assessment, whose balances it carries (a partial assessment
-- neither has nor is one)
create or replace function pkg_apuracao_icms.apuracao_anterior(p_id_apuracao numeric) returns integer
  language sql stable
as $$
  select ant.id_apuracao_icms
    from kardo_fis.apuracao_icms a
    join kardo_fis.apuracao_icms ant
      on ant.codigo_empresa = a.codigo_empresa
     and ant.tipo = a.tipo
     and date_trunc('day', ant.data_inicial) = date_trunc('day', a.data_inicial) - interval '1 month'
   where a.id_apuracao_icms = p_id_apuracao
     and not exists (select 1 from kardo_fis.relacionamento_apuracao_icms r
                      where r.id_apuracao_icms_parcial in (a.id_apuracao_icms, ant.id_apuracao_icms))
   order by ant.id_apuracao_icms
   limit 1
$$;

-- Due date of the FUNDEINFRA of the period that ends on the date: the
-- company's due day (20 by default) of the following month, the month's last
-- day when the month is shorter.
create or replace function pkg_apuracao_icms.calcula_vencimento_fundeinfra(p_codigo_empresa numeric, p_data timestamp)
  returns timestamp
  language sql stable
as $$
  select (m.mes + (least(coalesce(p.dia_vencimento_fundeinfra, 20),
                         extract(day from m.mes + interval '1 month' - interval '1 day')::integer) - 1)
                  * interval '1 day')::timestamp(0)
    from (select date_trunc('month', p_data) + interval '1 month' as mes) m
    left join kardo_ven.parametros p on p.codigo_empresa = p_codigo_empresa
   where p_data is not null
$$;

-- FEEF: the percentage of the company's book parameters over the ICMS benefit
-- of the period, the ICMS that base reductions left uncharged (reduction x
-- rate) plus the presumed credit of the outbound items not cancelled, for
-- companies whose parameters ask for it from the first month set there. One
-- entry of origin F under the FEEF history.
create or replace function pkg_apuracao_icms.apurar_feef(codigo_empresa numeric, p_data_inicio timestamp,
                                                        p_data_fim timestamp, p_id_apuracao_icms numeric,
                                                        p_id_apuracao_parcial numeric,
                                                        p_consolidar_empresa_cnpj numeric)
  returns void
  language plpgsql
as $$
declare
  v_empresa    constant integer := apurar_feef.codigo_empresa;
  v_alvo       integer;
  v_dias       tsmultirange;
  v_par        record;
  v_beneficio  numeric;
  v_valor      numeric;
begin
  v_alvo := pkg_apuracao_icms.apuracao_em_aberto(v_empresa, p_id_apuracao_icms, p_id_apuracao_parcial);
  delete from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = v_alvo
     and i.origem = 'F'
     and i.automatico = 1
     and i.id_apuracao_icms_item_parcial is null;

  select pl.calcula_feef, pl.percentual_feef, pl.competencia_inicio_feef, pl.id_historico_icms, pl.codigo_ajuste_feef
    into v_par
    from kardo_fis.parametro_livros pl
   where pl.codigo_empresa = v_empresa;
  if not found or v_par.calcula_feef <> 1 or coalesce(v_par.percentual_feef, 0) <= 0
     or date_trunc('month', p_data_inicio) < date_trunc('month', coalesce(v_par.competencia_inicio_feef, p_data_inicio)) then
    return;
  end if;

  v_dias := pkg_apuracao_icms.dias_da_apuracao(v_alvo, p_data_inicio, p_data_fim);
  select coalesce(sum(round(v.reducao_icms * v.aliquota_icms / 100, 2) + v.valor_credito_presumido), 0)
    into v_beneficio
    from kardo_fis.v_nota_saida_icms v
   where v.codigo_empresa = any (array(select g.codigo_empresa
                                  from pkg_apuracao_icms.empresas_consolidadas(v_empresa, p_consolidar_empresa_cnpj) g))
     and v.data_emissao >= date_trunc('day', p_data_inicio)
     and v.data_emissao < date_trunc('day', p_data_fim) + interval '1 day'
     and v.data_emissao <@ v_dias
     and v.cod_sit not in ('02', '03', '04', '05');
  v_valor := round(v_beneficio * v_par.percentual_feef / 100, 2);
  if v_valor <= 0 then
    return;
  end if;
  if v_par.id_historico_icms is null then
    raise exception 'Histórico ICMS do FEEF não informado nos Parâmetros Livros Fiscais da empresa %.', v_empresa;
  end if;
  perform pkg_apuracao_icms.grava_lancamentos(
    p_id_apuracao_icms, v_alvo, 'F', 'FE', null,
    array[v_par.id_historico_icms], array[v_valor], array[v_par.codigo_ajuste_feef::text],
    array[format('FEEF: %s%% sobre o benefício fiscal de %s', pkg_apuracao_icms.formata_valor(v_par.percentual_feef),
                 pkg_apuracao_icms.formata_valor(v_beneficio))]);
end
$$;

-- Writes automatic entries into the assessment that takes them and, for a
-- partial assessment, their copies into its main assessment (each copy names
-- its entry in id_apuracao_icms_item_parcial and goes with it).
create or replace function pkg_apuracao_icms.grava_lancamentos(p_id_principal numeric, p_id_apuracao numeric,
                                                              p_origem text, p_tipo_ajuste text,
                                                              p_data_vencimento timestamp,
                                                              p_historicos integer[], p_valores numeric[],
                                                              p_codigos text[], p_observacoes text[])
  returns void
  language sql
as $$
  with novos as (
    insert into kardo_fis.apuracao_icms_item
           (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, codigo_ajuste, observacao,
            origem, automatico, tipo_ajuste, data_vencimento)
    select nextval('kardo_fis.sq_apuracao_icms_item'), p_id_apuracao, l.historico, l.valor, l.codigo,
           l.observacao, p_origem, 1, p_tipo_ajuste, p_data_vencimento
      from unnest(p_historicos, p_valores, p_codigos, p_observacoes) as l(historico, valor, codigo, observacao)
    returning *
  )
  insert into kardo_fis.apuracao_icms_item
         (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, codigo_ajuste, observacao,
          origem, automatico, tipo_ajuste, data_vencimento, id_apuracao_icms_item_parcial)
  select nextval('kardo_fis.sq_apuracao_icms_item'), p_id_principal, n.id_historico_icms, n.valor, n.codigo_ajuste,
         n.observacao, n.origem, 1, n.tipo_ajuste, n.data_vencimento, n.id_apuracao_icms_item
    from novos n
   where p_id_principal <> p_id_apuracao
$$;

-- FUNDERSUL: the FUNDERSUL values of the outbound items of the period not
-- cancelled, one entry of origin U under the company's FUNDERSUL history. The
-- entry keeps the due date the user typed across runs. FUNDERSUL is assessed
-- on the main assessment only.
create or replace function pkg_apuracao_icms.apurar_fundersul(codigo_empresa numeric, p_data_inicio timestamp,
                                                             p_data_fim timestamp, p_id_apuracao_icms numeric,
                                                             p_id_apuracao_parcial numeric,
                                                             p_consolidar_empresa_cnpj numeric)
  returns void
  language plpgsql
as $$
declare
  v_empresa  constant integer := apurar_fundersul.codigo_empresa;
  v_alvo     integer;
  v_total    numeric;
  v_itens    integer;
  v_id       integer;
  v_par      record;
begin
  if coalesce(p_id_apuracao_parcial, 0) <> 0 then
    raise exception 'O FUNDERSUL é apurado somente na apuração principal.';
  end if;
  v_alvo := pkg_apuracao_icms.apuracao_em_aberto(v_empresa, p_id_apuracao_icms, 0);

  select coalesce(sum(v.valor_fundersul), 0), count(*)
    into v_total, v_itens
    from kardo_fis.v_nota_saida_icms v
   where v.codigo_empresa = any (array(select g.codigo_empresa
                                  from pkg_apuracao_icms.empresas_consolidadas(v_empresa, p_consolidar_empresa_cnpj) g))
     and v.data_emissao >= date_trunc('day', p_data_inicio)
     and v.data_emissao < date_trunc('day', p_data_fim) + interval '1 day'
     and v.cod_sit not in ('02', '03', '04', '05')
     and v.valor_fundersul > 0;

  -- the entry of the last run, if any, is kept with its due date
  select min(i.id_apuracao_icms_item) into v_id
    from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = v_alvo and i.origem = 'U' and i.automatico = 1
     and i.id_apuracao_icms_item_parcial is null;
  delete from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = v_alvo and i.origem = 'U' and i.automatico = 1
     and i.id_apuracao_icms_item_parcial is null
     and (v_total <= 0 or i.id_apuracao_icms_item <> v_id);
  if v_total <= 0 then
    return;
  end if;

  select pl.id_historico_fundersul, pl.codigo_ajuste_fundersul into v_par
    from kardo_fis.parametro_livros pl
   where pl.codigo_empresa = v_empresa;
  if v_par.id_historico_fundersul is null then
    raise exception 'Histórico do FUNDERSUL não informado nos Parâmetros Livros Fiscais da empresa %.', v_empresa;
  end if;
  if v_id is null then
    perform pkg_apuracao_icms.grava_lancamentos(
      v_alvo, v_alvo, 'U', 'FU', null, array[v_par.id_historico_fundersul], array[v_total],
      array[v_par.codigo_ajuste_fundersul::text], array[format('FUNDERSUL de %s itens de saída', v_itens)]);
  else
    update kardo_fis.apuracao_icms_item i
       set id_historico_icms = v_par.id_historico_fundersul,
           valor = v_total,
           codigo_ajuste = v_par.codigo_ajuste_fundersul,
           observacao = format('FUNDERSUL de %s itens de saída', v_itens)
     where i.id_apuracao_icms_item = v_id;
  end if;
end
$$;

-- FUNDEINFRA, only for a company whose commercial parameters ask for the
-- contribution paid on the assessment: the outbound items of the period not
-- cancelled or denied whose order category has a FUNDEINFRA adjustment
-- category of the company's state, their accounting value times its rate;
-- one entry of origin I per history and adjustment code, due on the given
-- date, else on the company's FUNDEINFRA due date.
create or replace function pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa numeric, p_data_inicio timestamp,
                                                              p_data_fim timestamp, p_id_apuracao_icms numeric,
                                                              p_id_apuracao_parcial numeric,
                                                              p_data_vencimento timestamp)
  returns void
  language plpgsql
as $$
declare
  v_empresa constant integer := apurar_fundeinfra.codigo_empresa;
  v_alvo    integer;
  v_dias    tsmultirange;
  v_grupos  record;
begin
  v_alvo := pkg_apuracao_icms.apuracao_em_aberto(v_empresa, p_id_apuracao_icms, p_id_apuracao_parcial);
  delete from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = v_alvo
     and i.origem = 'I'
     and i.automatico = 1
     and i.id_apuracao_icms_item_parcial is null;
  if not exists (select 1 from kardo_ven.parametros p
                  where p.codigo_empresa = v_empresa
                    and p.gerar_contribuicao_fundeinfra = 1
                    and p.recolhimento_fundeinfra = 'A') then
    return;
  end if;

  v_dias := pkg_apuracao_icms.dias_da_apuracao(v_alvo, p_data_inicio, p_data_fim);
  select array_agg(g.id_historico_icms order by g.id_historico_icms, g.codigo_ajuste) as historicos,
         array_agg(g.valor order by g.id_historico_icms, g.codigo_ajuste) as valores,
         array_agg(g.codigo_ajuste::text order by g.id_historico_icms, g.codigo_ajuste) as codigos,
         array_agg(format('FUNDEINFRA sobre %s de %s itens de saída', pkg_apuracao_icms.formata_valor(g.base), g.itens)
                   order by g.id_historico_icms, g.codigo_ajuste) as observacoes
    into v_grupos
    from (select c.id_historico_icms, c.codigo_ajuste,
                 round(sum(v.valor_contabil * c.aliquota / 100), 2) as valor,
                 sum(v.valor_contabil) as base, count(*) as itens
            from kardo_fis.v_nota_saida_icms v
            join kardo_ven.categoria_ajustes_efd c
              on c.sequencial_categoria_pedido = v.categoria
             and c.uf = v.uf_empresa
             and c.finalidade = 'FI'
           where v.codigo_empresa = v_empresa
             and v.data_emissao >= date_trunc('day', p_data_inicio)
             and v.data_emissao < date_trunc('day', p_data_fim) + interval '1 day'
             and v.data_emissao <@ v_dias
             and v.situacao_nfe not in ('C', 'G')
             and v.cod_sit not in ('02', '03', '04', '05')
           group by c.id_historico_icms, c.codigo_ajuste) g
   where g.valor > 0;
  if v_grupos.historicos is null then
    return;
  end if;
  perform pkg_apuracao_icms.grava_lancamentos(
    p_id_apuracao_icms, v_alvo, 'I', 'FI',
    coalesce(date_trunc('day', p_data_vencimento),
             pkg_apuracao_icms.calcula_vencimento_fundeinfra(v_empresa, p_data_fim)),
    v_grupos.historicos, v_grupos.valores, v_grupos.codigos, v_grupos.observacoes);
end
$$;

-- Presumed credit: the period's items, inbound by entry date and outbound by
-- issue date, not cancelled, that carry a presumed-credit assessment code and
-- history; each item's presumed-credit base (else its ICMS base) times the
-- rate of its code in force on that date. One automatic entry (kind
-- CP) per history and code.
create or replace function pkg_apuracao_icms.apurar_credito_presumido(p_codigo_empresa numeric,
                                                                     p_data_inicio timestamp,
                                                                     p_data_final timestamp,
                                                                     p_id_apuracao_icms numeric,
                                                                     p_id_apuracao_parcial numeric,
                                                                     p_consolidar_empresa_cnpj numeric)
  returns void
  language plpgsql
as $$
declare
  v_alvo   integer;
  v_dias   tsmultirange;
  v_inicio constant timestamp := date_trunc('day', p_data_inicio);
  v_fim    constant timestamp := date_trunc('day', p_data_final) + interval '1 day';
  v_grupos record;
  v_saidas boolean;
  v_empresas integer[];
  v_notas_s  integer[];
  v_notas_e  integer[];
begin
  v_alvo := pkg_apuracao_icms.apuracao_em_aberto(p_codigo_empresa, p_id_apuracao_icms, p_id_apuracao_parcial);
  -- The outbound presumed credit is booked in other credits only where the period asks for it.
  select coalesce(a.saida_credito_registro_e110, 0) = 1 into v_saidas
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms;
  delete from kardo_fis.apuracao_icms_item i
   where i.id_apuracao_icms = v_alvo
     and i.automatico = 1
     and i.tipo_ajuste = 'CP'
     and i.id_apuracao_icms_item_parcial is null;
  v_dias := pkg_apuracao_icms.dias_da_apuracao(v_alvo, p_data_inicio, p_data_final);
  v_empresas := array(select g.codigo_empresa
                        from pkg_apuracao_icms.empresas_consolidadas(p_codigo_empresa, p_consolidar_empresa_cnpj) g);
  -- the period's notes that have items with a presumed-credit history and are not
  -- cancelled, denied or unused, from the item counts and situations kept per note
  -- (600_total_documento.sql): the items are read by note, the fiscal documents not at all
  select coalesce(array_agg(t.sequencial_nota) filter (where t.tipo_nota = 'S'), '{}'),
         coalesce(array_agg(t.sequencial_nota) filter (where t.tipo_nota = 'E'), '{}')
    into v_notas_s, v_notas_e
    from kardo_fis.total_documento t
   where t.codigo_empresa = any (v_empresas)
     and t.data_livro >= v_inicio and t.data_livro < v_fim
     and t.cod_sit not in ('02', '03', '04', '05')
     and t.itens_cred_presumido > 0;

  with itens as (
    select v.id_historico_cred_presumido, btrim(v.cod_ajuste_presumido_apuracao) as codigo,
           v.data_saida_entrada as data_livro, v.base_calculo_credito_presumido, v.base_calculo_icms
      from kardo_fis.v_nota_entrada_icms v
     where v.sequencial_nota = any (v_notas_e)
       and v.codigo_empresa = any (v_empresas)
       and v.data_saida_entrada >= v_inicio and v.data_saida_entrada < v_fim
       and v.data_saida_entrada <@ v_dias
       and v.id_historico_cred_presumido is not null
       and btrim(v.cod_ajuste_presumido_apuracao) <> ''
    union all
    select v.id_historico_cred_presumido, btrim(v.cod_ajuste_presumido_apuracao),
           v.data_emissao, v.base_calculo_credito_presumido, v.base_calculo_icms
      from kardo_fis.v_nota_saida_icms v
     where v_saidas
       and v.sequencial_nota = any (v_notas_s)
       and v.codigo_empresa = any (v_empresas)
       and v.data_emissao >= v_inicio and v.data_emissao < v_fim
       and v.data_emissao <@ v_dias
       and v.id_historico_cred_presumido is not null
       and btrim(v.cod_ajuste_presumido_apuracao) <> ''
  ), creditos as (
    select i.id_historico_cred_presumido as historico, i.codigo,
           round(case when i.base_calculo_credito_presumido > 0 then i.base_calculo_credito_presumido
                      else i.base_calculo_icms end * a.aliquota / 100, 2) as valor
      from itens i
      cross join lateral (select x.aliquota
                            from kardo_fis.aliquota_credito_presumido x
                           where x.codigo_ajuste = i.codigo
                             and x.data_inicio <= i.data_livro
                           order by x.data_inicio desc
                           limit 1) a
  ), grupos as (
    select c.historico, c.codigo, sum(c.valor) as valor, count(*) as itens
      from creditos c
     group by c.historico, c.codigo
    having sum(c.valor) > 0
  )
  select array_agg(g.historico order by g.historico, g.codigo) as historicos,
         array_agg(g.valor order by g.historico, g.codigo) as valores,
         array_agg(g.codigo order by g.historico, g.codigo) as codigos,
         array_agg(format('Crédito presumido de %s itens', g.itens) order by g.historico, g.codigo) as observacoes
    into v_grupos
    from grupos g;
  if v_grupos.historicos is null then
    return;
  end if;
  perform pkg_apuracao_icms.grava_lancamentos(p_id_apuracao_icms, v_alvo, 'M', 'CP', null,
                                             v_grupos.historicos, v_grupos.valores, v_grupos.codigos,
                                             v_grupos.observacoes);
end
$$;
