-- What the EFD files of layouts 002 to 004 read beyond the notes: the per-register switches of
-- the document categories, the tax rows of the notes and the ICMS totals of a note.
set client_min_messages = warning;

-- Every category carries one switch per register that selects its documents
-- (efd_registro<REG>, 0 by default: a new category enters no register until it is set) and
-- the book switch livro_fiscal (1 by default: the category's documents go to the books). A
-- document enters a register only when both are 1.
do $$
declare
  v_tabela text;
  v_registro text;
begin
  foreach v_tabela in array array['kardo_mat.categoria_nota_entrada', 'kardo_ven.categoria_pedido'] loop
    execute format('alter table %s add column if not exists livro_fiscal smallint not null default 1'
                   ' check (livro_fiscal in (0, 1))', v_tabela);
    foreach v_registro in array array[
        '0015', '0150', '0190', '0200', '0220', '0400', '0450', '0460',
        'c100', 'c110', 'c113', 'c114', 'c115', 'c120', 'c130', 'c140', 'c141', 'c160',
        'c170', 'c172', 'c176', 'c190', 'c300', 'c310', 'c320', 'c321', 'c350', 'c370',
        'c390', 'c400', 'c500', 'c510', 'c590',
        'd100', 'd110', 'd120', 'd130', 'd160', 'd162', 'd190', 'd500', 'd510', 'd590',
        '1105', '1400'] loop
      execute format('alter table %s add column if not exists efd_registro%s smallint not null default 0'
                     ' check (efd_registro%s in (0, 1))', v_tabela, v_registro, v_registro);
    end loop;
  end loop;
end
$$;

-- The registers a document's category switches on ('C100', '0150', ...; upper case), empty when
-- its livro_fiscal is 0 or the category does not exist: an inbound document's entry category
-- (tipo_documento 0), an outbound one's order category (1). The files of 002 to 004 choose their
-- documents by it.
create or replace function kardo_fis.registros_categoria(p_tipo_documento numeric, p_categoria numeric)
  returns text[]
  language sql stable parallel safe
as $$
  select coalesce((select array_agg(upper(substr(s.key, 13)) order by s.key)
                     from jsonb_each_text(c.linha) s
                    where s.key like 'efd\_registro%' and s.value = '1'
                      and c.linha ->> 'livro_fiscal' = '1'), '{}')
    from (select to_jsonb(e) as linha from kardo_mat.categoria_nota_entrada e
           where p_tipo_documento = 0 and e.sequencial_categoria_entrada = p_categoria
          union all
          select to_jsonb(o) from kardo_ven.categoria_pedido o
           where p_tipo_documento = 1 and o.sequencial_categoria_pedido = p_categoria
          union all
          select null::jsonb) c
   order by c.linha is null
   limit 1
$$;

-- The same for every category at once, for a source that asks it of many rows: one call per
-- category, not one per row (PL/pgSQL, so that the planner reads it once).
create or replace function kardo_fis.registros_das_categorias()
  returns table (tipo_documento integer, categoria numeric, registros text[])
  language plpgsql stable parallel safe rows 100
as $$
begin
  return query
    select 0, e.sequencial_categoria_entrada::numeric, kardo_fis.registros_categoria(0, e.sequencial_categoria_entrada)
      from kardo_mat.categoria_nota_entrada e
    union all
    select 1, o.sequencial_categoria_pedido::numeric, kardo_fis.registros_categoria(1, o.sequencial_categoria_pedido)
      from kardo_ven.categoria_pedido o;
end
$$;

-- The same for a document by its id, through its inbound or outbound note. The id is compared
-- as an integer, so that the notes' index on it serves (numeric against the integer column
-- read every note); a fractional id matches none.
create or replace function kardo_fis.registros_nota(p_id_nota_fiscal numeric)
  returns text[]
  language sql stable parallel safe
as $$
  select coalesce((select kardo_fis.registros_categoria(0, e.sequencial_categoria_entrada)
                     from kardo_mat.nota_entrada e
                    where e.id_nota_fiscal = p_id_nota_fiscal::bigint and p_id_nota_fiscal = trunc(p_id_nota_fiscal)),
                  (select kardo_fis.registros_categoria(1, s.sequencial_categoria_pedido)
                     from kardo_mat.nota_saida s
                    where s.id_nota_fiscal = p_id_nota_fiscal::bigint and p_id_nota_fiscal = trunc(p_id_nota_fiscal)),
                  '{}')
$$;

-- A book entry's observation as 0460 declares it: the text without carriage returns, line feeds
-- and accents, its first 247 characters trimmed; Null when nothing is left.
create or replace function kardo_fis.texto_observacao(p_texto text)
  returns text
  language sql immutable parallel safe
as $$
  select nullif(btrim(substr(kardo.tira_acento(translate(p_texto, e'\r\n', '')), 1, 247)), '')
$$;

-- The observation of a document's book entry by the document's id, as 0460 of 002 and 003
-- declares it and their analytic lines point to it: its note's text as texto_observacao gives it;
-- Null when nothing is left or the category does not switch 0460 on.
create or replace function kardo_fis.observacao_nota(p_id_nota_fiscal numeric)
  returns text
  language sql stable parallel safe
as $$
  select kardo_fis.texto_observacao(n.observacao)
    from (select e.observacao from kardo_mat.nota_entrada e
           where e.id_nota_fiscal = p_id_nota_fiscal::bigint and p_id_nota_fiscal = trunc(p_id_nota_fiscal)
          union all
          select s.observacao from kardo_mat.nota_saida s
           where s.id_nota_fiscal = p_id_nota_fiscal::bigint and p_id_nota_fiscal = trunc(p_id_nota_fiscal)) n
   where kardo_fis.registros_nota(p_id_nota_fiscal) @> array['0460']
   limit 1
$$;

-- The tax rows of a note: one row per tax (codigo_tipo_imposto 1 ICMS, 2 IPI, and on outbound
-- notes the withholdings 5 IRRF, 6 social security, 11 ISSQN of kardo_fis.tributacao_saida),
-- book column (codigo_tipo_tributacao: 1 taxed, with its base and tax; 2 exempt or not taxed;
-- 3 other; 5 ICMS retained by substitution), CFOP (codigo_natureza_operacao) and rate. The ICMS
-- and IPI rows are the items' own columns summed, so they always agree with the items and the
-- note's totals; aliquota_icms_corresp is the items' ICMS rate on every ICMS row.
create or replace function kardo_fis.linhas_tributacao(
    p_cfop text, p_base_icms numeric, p_aliquota_icms numeric, p_valor_icms numeric,
    p_isentas_icms numeric, p_outras_icms numeric,
    p_base_st numeric, p_aliquota_st numeric, p_valor_st numeric,
    p_base_ipi numeric, p_aliquota_ipi numeric, p_valor_ipi numeric,
    p_isentas_ipi numeric, p_outras_ipi numeric)
  returns table (codigo_tipo_imposto smallint, codigo_tipo_tributacao smallint,
                 codigo_natureza_operacao numeric, aliquota numeric, aliquota_icms_corresp numeric,
                 base_calculo numeric, imposto numeric)
  language sql immutable parallel safe
as $$
  select l.imposto::smallint, l.tributacao::smallint, p_cfop::numeric, l.aliquota,
         case when l.imposto = 1 then p_aliquota_icms end, l.base, l.valor
    from (values (1, 1, p_aliquota_icms, p_base_icms, p_valor_icms),
                 (1, 2, 0::numeric, p_isentas_icms, 0::numeric),
                 (1, 3, 0::numeric, p_outras_icms, 0::numeric),
                 (1, 5, p_aliquota_st, p_base_st, p_valor_st),
                 (2, 1, p_aliquota_ipi, p_base_ipi, p_valor_ipi),
                 (2, 2, 0::numeric, p_isentas_ipi, 0::numeric),
                 (2, 3, 0::numeric, p_outras_ipi, 0::numeric)) l (imposto, tributacao, aliquota, base, valor)
   where l.base <> 0 or l.valor <> 0
$$;

-- The ICMS and IPI rows of every item table: E the inbound items, S the product and service
-- items of outbound notes (a service item has no IPI), by the note of their side.
create or replace view kardo_fis.v_tributacao_itens as
select x.lado, x.sequencial_nota, t.codigo_tipo_imposto, t.codigo_tipo_tributacao, t.codigo_natureza_operacao,
       t.aliquota, t.aliquota_icms_corresp, sum(t.base_calculo) as base_calculo, sum(t.imposto) as imposto
  from (select 'E' as lado, it.sequencial_nota_entrada as sequencial_nota, it.cfop, it.base_calculo_icms,
               it.aliquota_icms, it.valor_icms, it.valor_isentas_icms, it.valor_outras_icms, it.base_calculo_icms_st,
               it.aliquota_icms_st, it.valor_icms_st, it.base_calculo_ipi, it.aliquota_ipi, it.valor_ipi,
               it.valor_isentas_ipi, it.valor_outras_ipi
          from kardo_mat.item_entrada it
        union all
        select 'S', it.sequencial_nota_saida, it.cfop, it.base_calculo_icms, it.aliquota_icms, it.valor_icms,
               it.valor_isentas_icms, it.valor_outras_icms, it.base_calculo_icms_st, it.aliquota_icms_st,
               it.valor_icms_st, it.base_calculo_ipi, it.aliquota_ipi, it.valor_ipi, it.valor_isentas_ipi,
               it.valor_outras_ipi
          from kardo_ven.item_saida_produto it
        union all
        select 'S', it.sequencial_nota_saida, it.cfop, it.base_calculo_icms, it.aliquota_icms, it.valor_icms,
               it.valor_isentas_icms, it.valor_outras_icms, it.base_calculo_icms_st, it.aliquota_icms_st,
               it.valor_icms_st, 0, 0, 0, 0, 0
          from kardo_mat.item_nota_servico it) x
 cross join lateral kardo_fis.linhas_tributacao(
         x.cfop, x.base_calculo_icms, x.aliquota_icms, x.valor_icms, x.valor_isentas_icms,
         x.valor_outras_icms, x.base_calculo_icms_st, x.aliquota_icms_st, x.valor_icms_st,
         x.base_calculo_ipi, x.aliquota_ipi, x.valor_ipi, x.valor_isentas_ipi, x.valor_outras_ipi) t
 group by x.lado, x.sequencial_nota, t.codigo_tipo_imposto, t.codigo_tipo_tributacao, t.codigo_natureza_operacao,
          t.aliquota, t.aliquota_icms_corresp;

create or replace view kardo_mat.v_tributacao_entrada as
select t.sequencial_nota as sequencial_nota_entrada, t.codigo_tipo_imposto, t.codigo_tipo_tributacao,
       t.codigo_natureza_operacao, t.aliquota, t.aliquota_icms_corresp, t.base_calculo, t.imposto as imposto_creditado
  from kardo_fis.v_tributacao_itens t
 where t.lado = 'E';

create or replace view kardo_fis.v_tributacao_saida as
select t.sequencial_nota as sequencial_nota_saida, t.codigo_tipo_imposto, t.codigo_tipo_tributacao,
       t.codigo_natureza_operacao, t.aliquota, t.aliquota_icms_corresp, t.base_calculo, t.imposto as imposto_debitado
  from kardo_fis.v_tributacao_itens t
 where t.lado = 'S'
union all
select r.sequencial_nota_saida, r.codigo_tipo_imposto, null::smallint, null::numeric, null::numeric,
       null::numeric, sum(r.base_calculo), sum(r.imposto_debitado)
  from kardo_fis.tributacao_saida r
 group by r.sequencial_nota_saida, r.codigo_tipo_imposto;

-- The ICMS of a note as its totals hold it: the base and the tax of the note's row, and its rate,
-- the highest rate of its taxed items (0 when none is taxed); no row for a note that does not
-- exist. An outbound note by its sequencial_nota_saida, an inbound one by its
-- sequencial_nota_entrada.
create or replace function kardo_fis.icms_nota(p_saida boolean, p_sequencial numeric)
  returns table (base numeric, valor numeric, aliquota numeric)
  language sql stable parallel safe
as $$
  select n.base_calculo_icms, n.valor_icms,
         coalesce((select max(t.aliquota) from kardo_fis.v_tributacao_saida t
                    where t.sequencial_nota_saida = n.sequencial_nota_saida
                      and t.codigo_tipo_imposto = 1 and t.codigo_tipo_tributacao = 1), 0)
    from kardo_mat.nota_saida n
   where p_saida and n.sequencial_nota_saida = p_sequencial
  union all
  select n.base_calculo_icms, n.valor_icms,
         coalesce((select max(t.aliquota) from kardo_mat.v_tributacao_entrada t
                    where t.sequencial_nota_entrada = n.sequencial_nota_entrada
                      and t.codigo_tipo_imposto = 1 and t.codigo_tipo_tributacao = 1), 0)
    from kardo_mat.nota_entrada n
   where not p_saida and n.sequencial_nota_entrada = p_sequencial
$$;

-- The system's names: kardo_fis.* of an outbound note, kardo_mat.f_* of an inbound one; Null for
-- a note that does not exist.
create or replace function kardo_fis.base_icms(p_sequencial_nota_saida numeric) returns numeric
  language sql stable parallel safe
as $$ select base from kardo_fis.icms_nota(true, p_sequencial_nota_saida) $$;
create or replace function kardo_fis.valor_icms(p_sequencial_nota_saida numeric) returns numeric
  language sql stable parallel safe
as $$ select valor from kardo_fis.icms_nota(true, p_sequencial_nota_saida) $$;
create or replace function kardo_fis.aliquota_icms(p_sequencial_nota_saida numeric) returns numeric
  language sql stable parallel safe
as $$ select aliquota from kardo_fis.icms_nota(true, p_sequencial_nota_saida) $$;
create or replace function kardo_mat.f_base_icms(p_sequencial_nota_entrada numeric) returns numeric
  language sql stable parallel safe
as $$ select base from kardo_fis.icms_nota(false, p_sequencial_nota_entrada) $$;
create or replace function kardo_mat.f_valor_icms(p_sequencial_nota_entrada numeric) returns numeric
  language sql stable parallel safe
as $$ select valor from kardo_fis.icms_nota(false, p_sequencial_nota_entrada) $$;
create or replace function kardo_mat.f_aliquota_icms(p_sequencial_nota_entrada numeric) returns numeric
  language sql stable parallel safe
as $$ select aliquota from kardo_fis.icms_nota(false, p_sequencial_nota_entrada) $$;
