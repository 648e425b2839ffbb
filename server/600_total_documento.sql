-- Sums of every invoice's items, kept per document as the items are written, so
-- that the assessment and its checks read one row per document instead of its
-- items. KARDO_FIS.TOTAL_DOCUMENTO holds, per inbound (E) or outbound (S) note,
-- the number of items, the sums of their value, ICMS, ICMS ST and IPI, the
-- items without ICMS CST and the items by the first digit of their CFOP.
-- Statement triggers on the three item tables add what a statement inserted and
-- take off what it deleted (an update does both); a note whose items are all
-- gone loses its row, and reads as the sums of no items: 0.
set client_min_messages = warning;

do $$
declare
  v_nova boolean := to_regclass('kardo_fis.total_documento') is null;
begin
  create table if not exists kardo_fis.total_documento (
    -- E kardo_mat.nota_entrada, S kardo_mat.nota_saida
    tipo_nota       char(1) not null check (tipo_nota in ('E', 'S')),
    sequencial_nota integer not null,
    itens           integer not null,
    valor_total     numeric not null,
    valor_icms      numeric not null,
    valor_icms_st   numeric not null,
    valor_ipi       numeric not null,
    itens_sem_cst   integer not null,
    -- items whose CFOP starts with 1, 2, 3 (inbound) and 5, 6, 7 (outbound)
    itens_cfop_1    integer not null,
    itens_cfop_2    integer not null,
    itens_cfop_3    integer not null,
    itens_cfop_5    integer not null,
    itens_cfop_6    integer not null,
    itens_cfop_7    integer not null,
    primary key (tipo_nota, sequencial_nota)
  );
  if v_nova then
    -- One-off: the notes written before the triggers existed.
    insert into kardo_fis.total_documento
    select 'E', i.sequencial_nota_entrada, count(*), sum(i.valor_total), sum(i.valor_icms), sum(i.valor_icms_st),
           sum(i.valor_ipi), count(*) filter (where coalesce(btrim(i.cst_icms), '') = ''),
           count(*) filter (where left(i.cfop, 1) = '1'), count(*) filter (where left(i.cfop, 1) = '2'),
           count(*) filter (where left(i.cfop, 1) = '3'), count(*) filter (where left(i.cfop, 1) = '5'),
           count(*) filter (where left(i.cfop, 1) = '6'), count(*) filter (where left(i.cfop, 1) = '7')
      from kardo_mat.item_entrada i
     group by i.sequencial_nota_entrada;
    insert into kardo_fis.total_documento
    select 'S', i.sequencial_nota_saida, count(*), sum(i.valor_total), sum(i.valor_icms), sum(i.valor_icms_st),
           sum(i.valor_ipi), count(*) filter (where coalesce(btrim(i.cst_icms), '') = ''),
           count(*) filter (where left(i.cfop, 1) = '1'), count(*) filter (where left(i.cfop, 1) = '2'),
           count(*) filter (where left(i.cfop, 1) = '3'), count(*) filter (where left(i.cfop, 1) = '5'),
           count(*) filter (where left(i.cfop, 1) = '6'), count(*) filter (where left(i.cfop, 1) = '7')
      from (select sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, valor_ipi, cst_icms, cfop
              from kardo_ven.item_saida_produto
            union all
            select sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, 0, cst_icms, cfop
              from kardo_mat.item_nota_servico) i
     group by i.sequencial_nota_saida;
  end if;
end $$;

-- The statement trigger of an item table. Arguments: the kind of note (E, S),
-- the item's note column and the item's IPI expression (the service items have
-- no IPI). The transition tables are "novos" (inserted, updated to) and
-- "velhos" (deleted, updated from).
create or replace function kardo_fis.soma_itens_documento() returns trigger
  language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
declare
  v_partes text[] := '{}';
  v_vazias integer[];
  v_linha constant text :=
    'select %2$s as sequencial, %4$s as sinal, valor_total, valor_icms, valor_icms_st, %3$s as valor_ipi,'
    ' cst_icms, cfop from %1$s';
begin
  if tg_op in ('INSERT', 'UPDATE') then
    v_partes := v_partes || format(v_linha, 'novos', tg_argv[1], tg_argv[2], '1');
  end if;
  if tg_op in ('DELETE', 'UPDATE') then
    v_partes := v_partes || format(v_linha, 'velhos', tg_argv[1], tg_argv[2], '-1');
  end if;
  -- The upsert and the delete of the notes left without items are two statements:
  -- one statement does not see the rows it changed itself.
  execute format($f$
    with delta as (
      select x.sequencial, sum(x.sinal) as itens, sum(x.sinal * x.valor_total) as valor_total,
             sum(x.sinal * x.valor_icms) as valor_icms, sum(x.sinal * x.valor_icms_st) as valor_icms_st,
             sum(x.sinal * x.valor_ipi) as valor_ipi,
             sum(x.sinal) filter (where coalesce(btrim(x.cst_icms), '') = '') as sem_cst,
             sum(x.sinal) filter (where left(x.cfop, 1) = '1') as c1, sum(x.sinal) filter (where left(x.cfop, 1) = '2') as c2,
             sum(x.sinal) filter (where left(x.cfop, 1) = '3') as c3, sum(x.sinal) filter (where left(x.cfop, 1) = '5') as c5,
             sum(x.sinal) filter (where left(x.cfop, 1) = '6') as c6, sum(x.sinal) filter (where left(x.cfop, 1) = '7') as c7
        from (%s) x
       group by x.sequencial
    ), gravados as (
      insert into kardo_fis.total_documento as t
      select %L, d.sequencial, d.itens, d.valor_total, d.valor_icms, d.valor_icms_st, d.valor_ipi,
             coalesce(d.sem_cst, 0), coalesce(d.c1, 0), coalesce(d.c2, 0), coalesce(d.c3, 0), coalesce(d.c5, 0),
             coalesce(d.c6, 0), coalesce(d.c7, 0)
        from delta d
       order by d.sequencial
      on conflict (tipo_nota, sequencial_nota) do update
         set itens = t.itens + excluded.itens, valor_total = t.valor_total + excluded.valor_total,
             valor_icms = t.valor_icms + excluded.valor_icms, valor_icms_st = t.valor_icms_st + excluded.valor_icms_st,
             valor_ipi = t.valor_ipi + excluded.valor_ipi, itens_sem_cst = t.itens_sem_cst + excluded.itens_sem_cst,
             itens_cfop_1 = t.itens_cfop_1 + excluded.itens_cfop_1, itens_cfop_2 = t.itens_cfop_2 + excluded.itens_cfop_2,
             itens_cfop_3 = t.itens_cfop_3 + excluded.itens_cfop_3, itens_cfop_5 = t.itens_cfop_5 + excluded.itens_cfop_5,
             itens_cfop_6 = t.itens_cfop_6 + excluded.itens_cfop_6, itens_cfop_7 = t.itens_cfop_7 + excluded.itens_cfop_7
      returning t.sequencial_nota, t.itens
    )
    select array_agg(g.sequencial_nota) filter (where g.itens = 0) from gravados g
    $f$, array_to_string(v_partes, ' union all '), tg_argv[0]) into v_vazias;
  if v_vazias is not null then
    delete from kardo_fis.total_documento t
     where t.tipo_nota = tg_argv[0] and t.sequencial_nota = any (v_vazias);
  end if;
  return null;
end $$;

do $$
declare
  t record;
  e record;
begin
  for t in select * from (values ('kardo_mat.item_entrada', 'E', 'sequencial_nota_entrada', 'valor_ipi'),
                                 ('kardo_ven.item_saida_produto', 'S', 'sequencial_nota_saida', 'valor_ipi'),
                                 ('kardo_mat.item_nota_servico', 'S', 'sequencial_nota_saida', '0')) x (tabela, tipo, nota, ipi) loop
    for e in select * from (values ('insert', 'new table as novos'), ('update', 'old table as velhos new table as novos'),
                                   ('delete', 'old table as velhos')) y (evento, tabelas) loop
      execute format('drop trigger if exists tg_total_documento_%s on %s', e.evento, t.tabela);
      execute format('create trigger tg_total_documento_%s after %s on %s referencing %s for each statement'
                     ' execute function kardo_fis.soma_itens_documento(%L, %L, %L)',
                     e.evento, e.evento, t.tabela, e.tabelas, t.tipo, t.nota, t.ipi);
    end loop;
  end loop;
end $$;

-- The notes of the books with the sums of their items: one row per note, the
-- date the books take it on (outbound the issue, inbound the entry, as whole
-- days, as in the invoice views) and the sums the invoice views would give over
-- its items.
create or replace view kardo_fis.v_total_nota_icms as
select 'S'::char(1) as tipo_nota, ns.sequencial_nota_saida as sequencial_nota, ns.codigo_empresa,
       date_trunc('day', ns.data_emissao) as data_livro, nf.cod_sit, t.itens, t.valor_total, t.valor_icms,
       t.valor_icms_st, t.valor_ipi
  from kardo_mat.nota_saida ns
  join kardo_fis.total_documento t on t.tipo_nota = 'S' and t.sequencial_nota = ns.sequencial_nota_saida
  left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal
union all
select 'E', ne.sequencial_nota_entrada, ne.codigo_empresa, date_trunc('day', ne.data_saida_entrada), nf.cod_sit,
       t.itens, t.valor_total, t.valor_icms, t.valor_icms_st, t.valor_ipi
  from kardo_mat.nota_entrada ne
  join kardo_fis.total_documento t on t.tipo_nota = 'E' and t.sequencial_nota = ne.sequencial_nota_entrada
  left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ne.id_nota_fiscal;
