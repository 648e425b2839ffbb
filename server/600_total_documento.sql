-- Sums of every invoice's items, kept per document as the items are written, so
-- that the assessment and its checks read one row per document instead of its
-- items. KARDO_FIS.TOTAL_DOCUMENTO holds, per inbound (E) or outbound (S) note,
-- what the books select it by (company, book date as a whole day: outbound the
-- issue, inbound the entry; situation code), the number of items, the sums of
-- their value, ICMS, ICMS ST and IPI, the items without ICMS CST, the items
-- by the first digit of their CFOP, and the items with ICMS ST, with a
-- presumed-credit history and with a rate difference (so that the steps that
-- read only those items go to their notes alone).
-- Statement triggers on the three item tables add what a statement inserted and
-- take off what it deleted (an update does both); a note whose items are all
-- gone loses its row, and reads as the sums of no items: 0. Row triggers on the
-- notes and on the fiscal documents carry a change of company, date or
-- situation over to the row.
set client_min_messages = warning;

do $$
declare
  v_nova boolean := to_regclass('kardo_fis.total_documento') is null;
begin
  create table if not exists kardo_fis.total_documento (
    -- E kardo_mat.nota_entrada, S kardo_mat.nota_saida
    tipo_nota       char(1) not null check (tipo_nota in ('E', 'S')),
    sequencial_nota integer not null,
    codigo_empresa  integer not null,
    data_livro      timestamp(0) not null,
    cod_sit         char(2) not null,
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
    -- items with ICMS ST (valor_icms_st > 0), with a presumed-credit history,
    -- with a rate difference (diferencial_aliquota_icms > 0: inbound items only)
    itens_st        integer not null,
    itens_cred_presumido integer not null,
    itens_difal     integer not null,
    primary key (tipo_nota, sequencial_nota)
  );
  if v_nova then
    -- One-off: the notes written before the triggers existed.
    insert into kardo_fis.total_documento
    select i.tipo_nota, i.sequencial, min(n.codigo_empresa), min(n.data_livro), min(nf.cod_sit), count(*),
           sum(i.valor_total), sum(i.valor_icms), sum(i.valor_icms_st), sum(i.valor_ipi),
           count(*) filter (where coalesce(btrim(i.cst_icms), '') = ''),
           count(*) filter (where left(i.cfop, 1) = '1'), count(*) filter (where left(i.cfop, 1) = '2'),
           count(*) filter (where left(i.cfop, 1) = '3'), count(*) filter (where left(i.cfop, 1) = '5'),
           count(*) filter (where left(i.cfop, 1) = '6'), count(*) filter (where left(i.cfop, 1) = '7'),
           count(*) filter (where i.valor_icms_st > 0), count(*) filter (where i.id_historico_cred_presumido is not null),
           count(*) filter (where i.diferencial_aliquota_icms > 0)
      from (select 'E'::char(1) as tipo_nota, sequencial_nota_entrada as sequencial, valor_total, valor_icms,
                   valor_icms_st, valor_ipi, cst_icms, cfop, id_historico_cred_presumido, diferencial_aliquota_icms
              from kardo_mat.item_entrada
            union all
            select 'S', sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, valor_ipi, cst_icms, cfop,
                   id_historico_cred_presumido, 0
              from kardo_ven.item_saida_produto
            union all
            select 'S', sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, 0, cst_icms, cfop,
                   id_historico_cred_presumido, 0
              from kardo_mat.item_nota_servico) i
      join (select 'E'::char(1) as tipo_nota, sequencial_nota_entrada as sequencial, codigo_empresa,
                   date_trunc('day', data_saida_entrada) as data_livro, id_nota_fiscal
              from kardo_mat.nota_entrada
            union all
            select 'S', sequencial_nota_saida, codigo_empresa, date_trunc('day', data_emissao), id_nota_fiscal
              from kardo_mat.nota_saida) n on n.tipo_nota = i.tipo_nota and n.sequencial = i.sequencial
      join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = n.id_nota_fiscal
     group by i.tipo_nota, i.sequencial;
  end if;
end $$;

-- The counts of the items with ST, with a presumed-credit history and with a
-- rate difference came later: a table made before them gets them filled once
-- from the items.
do $$
begin
  if not exists (select 1 from pg_attribute
                  where attrelid = 'kardo_fis.total_documento'::regclass and attname = 'itens_st' and not attisdropped) then
    alter table kardo_fis.total_documento add column itens_st integer not null default 0,
                                          add column itens_cred_presumido integer not null default 0,
                                          add column itens_difal integer not null default 0;
    alter table kardo_fis.total_documento alter column itens_st drop default,
                                          alter column itens_cred_presumido drop default,
                                          alter column itens_difal drop default;
    update kardo_fis.total_documento t
       set itens_st = c.st, itens_cred_presumido = c.cp, itens_difal = c.difal
      from (select i.tipo_nota, i.sequencial, count(*) filter (where i.valor_icms_st > 0) as st,
                   count(*) filter (where i.id_historico_cred_presumido is not null) as cp,
                   count(*) filter (where i.diferencial_aliquota_icms > 0) as difal
              from (select 'E'::char(1) as tipo_nota, sequencial_nota_entrada as sequencial, valor_icms_st,
                           id_historico_cred_presumido, diferencial_aliquota_icms
                      from kardo_mat.item_entrada
                    union all
                    select 'S', sequencial_nota_saida, valor_icms_st, id_historico_cred_presumido, 0
                      from kardo_ven.item_saida_produto
                    union all
                    select 'S', sequencial_nota_saida, valor_icms_st, id_historico_cred_presumido, 0
                      from kardo_mat.item_nota_servico) i
             group by i.tipo_nota, i.sequencial) c
     where t.tipo_nota = c.tipo_nota and t.sequencial_nota = c.sequencial
       and (c.st, c.cp, c.difal) <> (0, 0, 0);
  end if;
end $$;
create index if not exists ix_total_documento_livro on kardo_fis.total_documento (codigo_empresa, data_livro);

-- The statement triggers of the three item tables add what a statement wrote
-- to the sums of its notes and take off what it took away. One function per
-- table and event, so that its statement keeps its plan, all made from one
-- text: the note's kind, the item's note column, its IPI (the service items
-- have none), the note's table and book date, its rate difference (inbound
-- items only). The transition tables are
-- "novos" (inserted, updated to) and "velhos" (deleted, updated from). A
-- delete only ever lowers rows that are there (the note may be gone already,
-- when its delete took its items along); an insert or update may add a note's
-- first row, with what the note says.
do $$
declare
  t record;
  e record;
  v_parcela text;
  -- the sums of the changed rows per note (%1$s: the shares of the rows)
  v_delta constant text := $d$
    with delta as (
      select x.sequencial_nota, sum(x.sinal) as itens, sum(x.sinal * x.valor_total) as valor_total,
             sum(x.sinal * x.valor_icms) as valor_icms, sum(x.sinal * x.valor_icms_st) as valor_icms_st,
             sum(x.sinal * x.valor_ipi) as valor_ipi,
             coalesce(sum(x.sinal) filter (where coalesce(btrim(x.cst_icms), '') = ''), 0) as sem_cst,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '1'), 0) as c1,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '2'), 0) as c2,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '3'), 0) as c3,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '5'), 0) as c5,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '6'), 0) as c6,
             coalesce(sum(x.sinal) filter (where left(x.cfop, 1) = '7'), 0) as c7,
             coalesce(sum(x.sinal) filter (where x.valor_icms_st > 0), 0) as st,
             coalesce(sum(x.sinal) filter (where x.id_historico_cred_presumido is not null), 0) as cp,
             coalesce(sum(x.sinal) filter (where x.diferencial_aliquota_icms > 0), 0) as difal
        from (%1$s) x
       group by x.sequencial_nota
    )$d$;
  v_soma constant text := $d$
           itens = t.itens + %1$s.itens, valor_total = t.valor_total + %1$s.valor_total,
           valor_icms = t.valor_icms + %1$s.valor_icms, valor_icms_st = t.valor_icms_st + %1$s.valor_icms_st,
           valor_ipi = t.valor_ipi + %1$s.valor_ipi, itens_sem_cst = t.itens_sem_cst + %1$s.%2$s,
           itens_cfop_1 = t.itens_cfop_1 + %1$s.%3$s1, itens_cfop_2 = t.itens_cfop_2 + %1$s.%3$s2,
           itens_cfop_3 = t.itens_cfop_3 + %1$s.%3$s3, itens_cfop_5 = t.itens_cfop_5 + %1$s.%3$s5,
           itens_cfop_6 = t.itens_cfop_6 + %1$s.%3$s6, itens_cfop_7 = t.itens_cfop_7 + %1$s.%3$s7,
           itens_st = t.itens_st + %1$s.%4$s, itens_cred_presumido = t.itens_cred_presumido + %1$s.%5$s,
           itens_difal = t.itens_difal + %1$s.%6$s$d$;
  v_grava text;
begin
  for t in select * from (values ('kardo_mat.item_entrada', 'item_entrada', 'E', 'sequencial_nota_entrada', 'valor_ipi',
                                  'kardo_mat.nota_entrada', 'data_saida_entrada', 'diferencial_aliquota_icms'),
                                 ('kardo_ven.item_saida_produto', 'item_saida_produto', 'S', 'sequencial_nota_saida', 'valor_ipi',
                                  'kardo_mat.nota_saida', 'data_emissao', '0'),
                                 ('kardo_mat.item_nota_servico', 'item_nota_servico', 'S', 'sequencial_nota_saida', '0',
                                  'kardo_mat.nota_saida', 'data_emissao', '0'))
                    x (tabela, nome, tipo, nota, ipi, cabecalho, data, difal) loop
    -- one item's share: sign 1 for a row written, -1 for a row taken away
    v_parcela := format('select %s as sequencial_nota, %%s as sinal, valor_total, valor_icms, valor_icms_st,'
                        ' %s as valor_ipi, cst_icms, cfop, id_historico_cred_presumido, %s as diferencial_aliquota_icms from %%s',
                        t.nota, t.ipi, t.difal);
    for e in select * from (values ('insert', 'new table as novos', format(v_parcela, '1', 'novos')),
                                   ('update', 'old table as velhos new table as novos',
                                    format(v_parcela, '1', 'novos') || ' union all ' || format(v_parcela, '-1', 'velhos')),
                                   ('delete', 'old table as velhos', format(v_parcela, '-1', 'velhos')))
                      y (evento, tabelas, parcelas) loop
      if e.evento = 'delete' then
        v_grava := format($g$
          update kardo_fis.total_documento t
             set %3$s
            from delta d
           where t.tipo_nota = %1$L and t.sequencial_nota = d.sequencial_nota
          returning t.sequencial_nota, t.itens$g$, t.tipo, null, format(v_soma, 'd', 'sem_cst', 'c', 'st', 'cp', 'difal'));
      else
        v_grava := format($g$
          insert into kardo_fis.total_documento as t
          select %1$L, d.sequencial_nota, n.codigo_empresa, date_trunc('day', n.%4$s), nf.cod_sit, d.itens,
                 d.valor_total, d.valor_icms, d.valor_icms_st, d.valor_ipi, d.sem_cst, d.c1, d.c2, d.c3, d.c5, d.c6, d.c7,
                 d.st, d.cp, d.difal
            from delta d
            join %2$s n on n.%3$s = d.sequencial_nota
            join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = n.id_nota_fiscal
           order by d.sequencial_nota
          on conflict (tipo_nota, sequencial_nota) do update
             set %5$s
          returning t.sequencial_nota, t.itens$g$, t.tipo, t.cabecalho, t.nota, t.data,
          format(v_soma, 'excluded', 'itens_sem_cst', 'itens_cfop_', 'itens_st', 'itens_cred_presumido',
                 'itens_difal'));
      end if;
      execute format($f$
        create or replace function kardo_fis.tg_total_%1$s_%2$s() returns trigger
          language plpgsql security definer set search_path = pg_catalog, pg_temp
        as $b$
        declare
          v_vazias integer[];
        begin
          %3$s, gravados as (%4$s
          )
          select array_agg(g.sequencial_nota) filter (where g.itens = 0) into v_vazias from gravados g;
          -- a note left without items loses its row; a second statement, as one
          -- statement does not see the rows it changed itself
          if v_vazias is not null then
            delete from kardo_fis.total_documento t
             where t.tipo_nota = %5$L and t.sequencial_nota = any (v_vazias);
          end if;
          return null;
        end $b$ $f$, t.nome, e.evento, format(v_delta, e.parcelas), v_grava, t.tipo);
      execute format('drop trigger if exists tg_total_documento_%s on %s', e.evento, t.tabela);
      execute format('create trigger tg_total_documento_%s after %s on %s referencing %s for each statement'
                     ' execute function kardo_fis.tg_total_%s_%s()', e.evento, e.evento, t.tabela, e.tabelas, t.nome,
                     e.evento);
    end loop;
  end loop;
end $$;

-- A note's company, book date or fiscal document changed, or a document's
-- situation: its row follows.
do $$
declare
  t record;
begin
  for t in select * from (values ('nota_entrada', 'E', 'sequencial_nota_entrada', 'data_saida_entrada'),
                                 ('nota_saida', 'S', 'sequencial_nota_saida', 'data_emissao')) x (nome, tipo, nota, data) loop
    execute format($f$
      create or replace function kardo_fis.tg_total_%1$s() returns trigger
        language plpgsql security definer set search_path = pg_catalog, pg_temp
      as $b$
      begin
        update kardo_fis.total_documento t
           set codigo_empresa = new.codigo_empresa, data_livro = date_trunc('day', new.%4$s),
               cod_sit = (select nf.cod_sit from kardo_nfe.nota_fiscal nf where nf.id_nota_fiscal = new.id_nota_fiscal)
         where t.tipo_nota = %2$L and t.sequencial_nota = new.%3$s;
        return null;
      end $b$ $f$, t.nome, t.tipo, t.nota, t.data);
    execute format('drop trigger if exists tg_total_documento on kardo_mat.%s', t.nome);
    execute format('create trigger tg_total_documento after update of codigo_empresa, %1$s, id_nota_fiscal'
                   ' on kardo_mat.%2$s for each row'
                   ' when ((old.codigo_empresa, old.%1$s, old.id_nota_fiscal) is distinct from'
                   ' (new.codigo_empresa, new.%1$s, new.id_nota_fiscal))'
                   ' execute function kardo_fis.tg_total_%2$s()', t.data, t.nome);
  end loop;
end $$;

create or replace function kardo_fis.tg_total_nota_fiscal() returns trigger
  language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
  update kardo_fis.total_documento t
     set cod_sit = new.cod_sit
   where (t.tipo_nota, t.sequencial_nota) in (select 'E', ne.sequencial_nota_entrada from kardo_mat.nota_entrada ne
                                               where ne.id_nota_fiscal = new.id_nota_fiscal
                                              union all
                                              select 'S', ns.sequencial_nota_saida from kardo_mat.nota_saida ns
                                               where ns.id_nota_fiscal = new.id_nota_fiscal);
  return null;
end $$;
drop trigger if exists tg_total_documento on kardo_nfe.nota_fiscal;
create trigger tg_total_documento after update of cod_sit on kardo_nfe.nota_fiscal
  for each row when (old.cod_sit is distinct from new.cod_sit) execute function kardo_fis.tg_total_nota_fiscal();

-- The notes of the books with the sums of their items: one row per note, with
-- the sums the invoice views would give over its items.
create or replace view kardo_fis.v_total_nota_icms as
select t.tipo_nota, t.sequencial_nota, t.codigo_empresa, t.data_livro, t.cod_sit, t.itens, t.valor_total,
       t.valor_icms, t.valor_icms_st, t.valor_ipi
  from kardo_fis.total_documento t;
